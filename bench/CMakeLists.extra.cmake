# The yardstick of the start-up benchmark, a program of its own.
add_executable(minimal_window "${CMAKE_CURRENT_SOURCE_DIR}/minimal_window.cpp")
target_link_libraries(minimal_window PRIVATE Qt6::Gui)
if(TARGET bench_app_startup)
  target_link_libraries(bench_app_startup PRIVATE SQLite::SQLite3)
  add_dependencies(bench_app_startup minimal_window)
  target_compile_definitions(bench_app_startup PRIVATE TAMRIL_MINIMAL_WINDOW="$<TARGET_FILE:minimal_window>")
  # It ends the program at its first frame through the test build's seam.
  if(TARGET tamril_test_program)
    add_dependencies(bench_app_startup tamril_test_program)
  endif()
endif()
# The idle agent and the idle window are the built program.
foreach(idle bench_app_agent_idle bench_app_window_idle)
  if(TARGET ${idle} AND TARGET tamril)
    add_dependencies(${idle} tamril)
  endif()
endforeach()
# The sound's latency is heard back through a recording stream of the sink's monitor.
if(TARGET bench_qt_sound)
  pkg_check_modules(PULSE_SIMPLE REQUIRED IMPORTED_TARGET libpulse-simple)
  target_link_libraries(bench_qt_sound PRIVATE PkgConfig::PULSE_SIMPLE)
endif()

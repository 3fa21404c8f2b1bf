# The end-to-end and agent tests run the real program: in this process through the Qt host, and
# as the built executable.
foreach(test test_app_EndToEndTest test_app_AgentTest)
  if(TARGET ${test} AND TARGET ui_qt)
    target_link_libraries(${test} PRIVATE ui_qt)
  endif()
  if(TARGET ${test} AND TARGET tamril_test_program)
    add_dependencies(${test} tamril_test_program)
  endif()
endforeach()

# `tamril today`, `screenshot`, `month`, `reminders` and `cities` are tested on the built program; the screenshot test
# reads the PNG back with Qt.
foreach(test test_app_TodayCommandTest test_app_ScreenshotCommandTest test_app_MonthCommandTest test_app_RemindersCommandTest
    test_app_CitiesCommandTest test_app_CitiesSearchCommandTest
    test_app_ProgramConventionsTest)
  if(TARGET ${test} AND TARGET tamril_test_program)
    add_dependencies(${test} tamril_test_program)
  endif()
endforeach()
foreach(test test_app_ScreenshotCommandTest test_app_MonthCommandTest)
  if(TARGET ${test})
    target_link_libraries(${test} PRIVATE Qt6::Gui)
  endif()
endforeach()

# Names are measured with the fonts Qt draws them with.
if(TARGET test_app_NamesFitTest AND TARGET ui_qt)
  target_link_libraries(test_app_NamesFitTest PRIVATE ui_qt)
endif()

# The autostart entry is installed by the build's own install script.
if(TARGET test_app_AutostartTest)
  target_compile_definitions(test_app_AutostartTest PRIVATE TAMRIL_TEST_CMAKE_COMMAND="${CMAKE_COMMAND}")
endif()

# The end-to-end test waits on the real event loop as the Qt tests do.
if(TARGET test_app_EndToEndTest AND TARGET ui_qt)
  target_sources(test_app_EndToEndTest PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/ui/qt/QtTestSupport.cpp")
endif()

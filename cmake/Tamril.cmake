# A layer is one static library made of every .cpp in its folder and in the sub-folders named
# by FOLDERS (a sub-folder not named is a library of its own, as ui/qt is).
function(tamril_layer name)
  cmake_parse_arguments(ARG "" "" "FOLDERS;DEPS" ${ARGN})
  set(patterns "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  foreach(folder ${ARG_FOLDERS})
    list(APPEND patterns "${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp")
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${patterns})
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  # Every layer may check its invariants and hand out badges (src/base).
  if(NOT name STREQUAL "base")
    target_link_libraries(${name} PUBLIC base)
  endif()
endfunction()

# Every generated resource hangs off this target, so the program and the tests can wait for all of it.
if(NOT TARGET tamril_resources)
  add_custom_target(tamril_resources ALL)
endif()

# IncludeLayers.cmake on a small tree of its own: it passes the includes that run downward or
# stay in their folder, and names each kind of one that does not.
#   cmake -DCHECK=<IncludeLayers.cmake> -DWORK_DIR=<empty folder to use> -P IncludeLayersSelfTest.cmake
cmake_minimum_required(VERSION 3.25)

set(folders "text,graphics,views")

# file | what it includes | what the check says of it ("" for nothing)
set(cases
  "ui/text/Low.h|ui/text/Other.h|"
  "ui/views/High.h|ui/text/Low.h|"
  "ui/views/High.cpp|ui/views/High.h|"
  "ui/qt/Backend.cpp|ui/views/High.h|"
  "app/Screen.cpp|ui/qt/Backend.h|"
  "ui/text/Upward.h|ui/views/High.h|src/ui/text/Upward.h: \"ui/views/High.h\" runs upward, to a later folder"
  "ui/graphics/Flat.cpp|ui/High.h|src/ui/graphics/Flat.cpp: \"ui/High.h\" names no folder of the toolkit"
  "ui/views/Backend.cpp|ui/qt/Backend.h|src/ui/views/Backend.cpp: \"ui/qt/Backend.h\" runs upward, to a later layer"
  "store/Rows.cpp|app/Screen.h|src/store/Rows.cpp: \"app/Screen.h\" runs upward, to a later layer"
  "ui/qt/Tray.cpp|app/Screen.h|src/ui/qt/Tray.cpp: \"app/Screen.h\" runs upward, to a later layer"
  "ui/Loose.h|ui/text/Low.h|src/ui/Loose.h: lies in src/ui itself, outside the folders"
  "ui/widgets/Gauge.h|ui/text/Low.h|src/ui/widgets/Gauge.h: its folder is not in the order"
)

function(run_check expect_failure)
  execute_process(COMMAND "${CMAKE_COMMAND}" "-DSOURCE_DIR=${WORK_DIR}" "-DUI_FOLDERS=${folders}" -P "${CHECK}"
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(expect_failure AND result EQUAL 0)
    message(FATAL_ERROR "The check passed a tree with includes against the layers:\n${out}")
  elseif(NOT expect_failure AND NOT result EQUAL 0)
    message(FATAL_ERROR "The check failed a tree that keeps the layers:\n${out}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE "${WORK_DIR}")
set(said "")
foreach(case ${cases})
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 file)
  list(GET fields 1 header)
  list(LENGTH fields n)
  set(message "")
  if(n GREATER 2)
    list(GET fields 2 message)
  endif()
  if(message STREQUAL "")
    file(WRITE "${WORK_DIR}/src/${file}" "#pragma once\n\n#include \"${header}\"\n#include <string>\n")
  else()
    list(APPEND said "${message}")
  endif()
endforeach()
run_check(FALSE)

foreach(case ${cases})
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 file)
  list(GET fields 1 header)
  file(WRITE "${WORK_DIR}/src/${file}" "#pragma once\n\n#include \"${header}\"\n#include <string>\n")
endforeach()
run_check(TRUE)
foreach(message ${said})
  string(FIND "${out}" "${message}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "The check did not say \"${message}\":\n${out}")
  endif()
endforeach()
string(REGEX MATCHALL "\n?src/[^\n]*" lines "${out}")
list(LENGTH said expected)
list(LENGTH lines got)
if(NOT got EQUAL expected)
  message(FATAL_ERROR "The check said ${got} things, ${expected} expected:\n${out}")
endif()
file(REMOVE_RECURSE "${WORK_DIR}")

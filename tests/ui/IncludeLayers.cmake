# No include runs upward: between the layers of src/ (base lowest, app highest, as the top
# CMakeLists.txt adds them) and between the folders of src/ui (UI_FOLDERS, lowest first). Every file
# of src/ui lies in one of those folders or in qt.
#   cmake -DSOURCE_DIR=<checkout> -DUI_FOLDERS=text,graphics,... -P IncludeLayers.cmake
cmake_minimum_required(VERSION 3.25)

set(layers base calendar times places store ui ui/qt app)
string(REPLACE "," ";" folders "${UI_FOLDERS}")
set(problems 0)

macro(problem text)
  message("${text}")
  math(EXPR problems "${problems} + 1")
endmacro()

# Where the part of `path` that `pattern` captures stands in the list `names`: -1 when it is not
# in it, -2 when the path has no such part.
function(index_of pattern names path out)
  set(index -2)
  if(path MATCHES "${pattern}")
    list(FIND ${names} "${CMAKE_MATCH_1}" index)
  endif()
  set(${out} ${index} PARENT_SCOPE)
endfunction()
set(layer_part "^(ui/qt|[a-z]+)/") # ui/qt before ui
set(folder_part "^ui/([^/]+)/")

file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${SOURCE_DIR}/src" "${SOURCE_DIR}/src/*.h" "${SOURCE_DIR}/src/*.cpp")
foreach(file ${files})
  index_of("${layer_part}" layers "${file}" layer)
  if(layer LESS 0)
    continue()
  endif()
  set(folder -2)
  if(file MATCHES "^ui/" AND NOT file MATCHES "^ui/qt/")
    index_of("${folder_part}" folders "${file}" folder)
    if(folder EQUAL -2)
      problem("src/${file}: lies in src/ui itself, outside the folders")
    elseif(folder EQUAL -1)
      problem("src/${file}: its folder is not in the order of src/ui/CMakeLists.txt")
    endif()
  endif()
  file(STRINGS "${SOURCE_DIR}/src/${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line ${lines})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" header "${line}")
    index_of("${layer_part}" layers "${header}" to)
    if(to GREATER layer)
      problem("src/${file}: \"${header}\" runs upward, to a later layer")
    elseif(folder GREATER_EQUAL 0 AND to EQUAL layer)
      index_of("${folder_part}" folders "${header}" toFolder)
      if(toFolder LESS 0)
        problem("src/${file}: \"${header}\" names no folder of the toolkit")
      elseif(toFolder GREATER folder)
        problem("src/${file}: \"${header}\" runs upward, to a later folder")
      endif()
    endif()
  endforeach()
endforeach()

if(problems GREATER 0)
  message(FATAL_ERROR "${problems} file(s) or include(s) against the layers")
endif()

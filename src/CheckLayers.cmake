# Build step: checks every include of a game header against the layers of Layers.cmake, in src/ and
# in the tests, tools and benchmarks, and that every source file of src/ belongs somewhere.
# Usage: cmake -DSRC=<src dir> [-DTESTS=<dir>] [-DTOOLS=<dir>] [-DBENCH=<dir>] -DSTAMP=<file> -P CheckLayers.cmake
#
# Where a file stands:
#   engine/        includes the engine only
#   platform/      the engine and the platform
#   server/        the local services program: itself only (no engine, platform or game)
#   a layer        the engine, the platform and the layers up to its own
#   app/, tools/, bench/, tests/support/
#                  everything in src/
#   tests/<path>   as src/<path> (the code it tests); tests/engine/<module> as the engine. Every
#                  game test may also include the layers of QV_TEST_FIXTURES and those its folder
#                  lists in QV_TEST_USES_<folder>, and every test the local services program (its
#                  real peer over loopback)
# Any other source file of src/ fails the check, as does an include of a game header by a relative
# path ("../x.h"). Includes in quotes and in angle brackets, indented or not, are all read.
cmake_minimum_required(VERSION 3.25)
include(${SRC}/Layers.cmake)

list(LENGTH QV_LAYERS qv_top)  # the index above every layer: app, tools, benchmarks, test support
set(index 0)
foreach(layer ${QV_LAYERS})
  set(qv_index_${layer} ${index})
  math(EXPR index "${index} + 1")
endforeach()

# The standing of a path relative to src/: engine, platform, server, a layer's index, or -1.
function(qv_standing_of path out)
  set(${out} -1 PARENT_SCOPE)
  if(NOT path MATCHES "^([^/]+)/")
    return()  # a file directly in src/
  endif()
  set(top "${CMAKE_MATCH_1}")
  if(top MATCHES "^(engine|platform|server)$")
    set(${out} ${top} PARENT_SCOPE)
  elseif(top STREQUAL "app")
    set(${out} ${qv_top} PARENT_SCOPE)
  elseif(top STREQUAL "ui")
    if(path MATCHES "^(ui/[^/]+)/")
      set(sub "${CMAKE_MATCH_1}")  # the match is read before the condition: look it up apart
      if(DEFINED qv_index_${sub})
        set(${out} ${qv_index_${sub}} PARENT_SCOPE)
      endif()
    endif()
  elseif(DEFINED qv_index_${top})
    set(${out} ${qv_index_${top}} PARENT_SCOPE)
  endif()
endfunction()

function(qv_name_of standing out)
  if(standing MATCHES "^[0-9]+$")
    if(standing LESS qv_top)
      list(GET QV_LAYERS ${standing} name)
    else()
      set(name "the programs")
    endif()
  else()
    set(name "the ${standing}")
  endif()
  set(${out} "${name}" PARENT_SCOPE)
endfunction()

set(errors "")

# Checks the includes of one file. own: its standing; dir: its folder; shown: its name in messages;
# also: for a test, the layers it may use besides its own and those below ("" for other files).
function(qv_check_file file own dir shown test also)
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  set(found "")
  foreach(line ${lines})
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"]")
      continue()
    endif()
    set(spelled "${CMAKE_MATCH_1}")
    # A relative path that leads into src/ names a game header the long way round.
    if(spelled MATCHES "(^|/)\\.\\.(/|$)")
      get_filename_component(resolved "${dir}/${spelled}" ABSOLUTE)
      string(FIND "${resolved}/" "${SRC}/" at)
      if(at EQUAL 0)
        list(APPEND found "${shown} includes ${spelled}: a game header is included by its path from src/, not by a relative one")
      endif()
      continue()
    endif()
    # Only headers of src/ are checked; a header beside the file stands where the file stands.
    if(NOT EXISTS ${SRC}/${spelled} OR NOT spelled MATCHES "/")
      continue()
    endif()
    qv_standing_of("${spelled}" target)
    if(target STREQUAL "-1" OR target STREQUAL own)
      continue()
    endif()
    set(allowed OFF)
    if(own STREQUAL "engine")
      # the engine includes only the engine
    elseif(own STREQUAL "platform")
      if(target STREQUAL "engine")
        set(allowed ON)
      endif()
    elseif(own STREQUAL "server")
      # the local services program includes only itself
    elseif(target STREQUAL "server")
      if(test OR own EQUAL qv_top)
        set(allowed ON)
      endif()
    elseif(target MATCHES "^(engine|platform)$")
      set(allowed ON)
    elseif(NOT target GREATER own OR target IN_LIST also)
      set(allowed ON)
    endif()
    if(NOT allowed)
      qv_name_of(${own} own_name)
      qv_name_of(${target} target_name)
      list(APPEND found "${shown} includes ${spelled}: ${own_name} may not include ${target_name}")
    endif()
  endforeach()
  set(errors "${errors};${found}" PARENT_SCOPE)
endfunction()

# src/: every source file stands somewhere.
file(GLOB_RECURSE files RELATIVE ${SRC} ${SRC}/*.h ${SRC}/*.cpp)
foreach(file ${files})
  qv_standing_of("${file}" own)
  if(own STREQUAL "-1")
    list(APPEND errors "src/${file} belongs to no layer: add its folder to src/Layers.cmake")
    continue()
  endif()
  get_filename_component(dir ${SRC}/${file} DIRECTORY)
  qv_check_file(${SRC}/${file} ${own} ${dir} "src/${file}" OFF "")
endforeach()

# The tests stand with what they test; their shared support and the programs stand on top.
if(TESTS)
  file(GLOB_RECURSE files RELATIVE ${TESTS} ${TESTS}/*.h ${TESTS}/*.cpp)
  foreach(file ${files})
    set(folder "")
    if(file MATCHES "^([^/]+)/")
      set(folder "${CMAKE_MATCH_1}")
    endif()
    if(folder STREQUAL "support")
      set(own ${qv_top})
    elseif(DEFINED QV_TEST_LAYER_${folder})
      set(own ${qv_index_${QV_TEST_LAYER_${folder}}})
    else()
      qv_standing_of("${file}" own)
    endif()
    if(own STREQUAL "-1")
      list(APPEND errors "tests/${file} tests no layer: mirror the folder of src/ it tests")
      continue()
    endif()
    set(also "")
    if(own MATCHES "^[0-9]+$")
      foreach(layer ${QV_TEST_FIXTURES} ${QV_TEST_USES_${folder}})
        list(APPEND also ${qv_index_${layer}})
      endforeach()
    endif()
    get_filename_component(dir ${TESTS}/${file} DIRECTORY)
    qv_check_file(${TESTS}/${file} ${own} ${dir} "tests/${file}" ON "${also}")
  endforeach()
endif()
foreach(programs TOOLS BENCH)
  if(${programs})
    file(GLOB_RECURSE files RELATIVE ${${programs}} ${${programs}}/*.h ${${programs}}/*.cpp)
    string(TOLOWER ${programs} folder)
    foreach(file ${files})
      get_filename_component(dir ${${programs}}/${file} DIRECTORY)
      qv_check_file(${${programs}}/${file} ${qv_top} ${dir} "${folder}/${file}" OFF "")
    endforeach()
  endif()
endforeach()

list(REMOVE_ITEM errors "")
if(errors)
  list(JOIN errors "\n  " text)
  message(FATAL_ERROR "Includes against the layer order (src/Layers.cmake):\n  ${text}")
endif()
file(TOUCH ${STAMP})

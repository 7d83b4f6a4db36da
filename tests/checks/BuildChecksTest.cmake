# The build's own checks against planted files: each case builds a small tree with the real layer
# list and check, plants one file, and expects the check to pass or to fail naming the fault.
# Usage: cmake -DROOT=<repository> -DWORK=<scratch folder> -P BuildChecksTest.cmake
cmake_minimum_required(VERSION 3.25)
set(failures "")

# A tree with one clean file in a few layers, the engine, the server, a test and a tool.
function(qv_fresh_tree)
  file(REMOVE_RECURSE ${WORK})
  file(COPY ${ROOT}/src/Layers.cmake DESTINATION ${WORK}/src)
  file(WRITE ${WORK}/src/engine/core/Object.h "#pragma once\n")
  file(WRITE ${WORK}/src/core/Log.h "#pragma once\n#include \"engine/core/Object.h\"\n")
  file(WRITE ${WORK}/src/profile/Wallet.h "#pragma once\n#include \"core/Log.h\"\n")
  file(WRITE ${WORK}/src/race/Car.h "#pragma once\n#include \"profile/Wallet.h\"\n")
  file(WRITE ${WORK}/src/server/Store.h "#pragma once\n#include <string>\n")
  file(WRITE ${WORK}/src/app/Game.cpp "#include \"race/Car.h\"\n#include \"server/Store.h\"\n")
  file(WRITE ${WORK}/tests/profile/WalletTest.cpp "#include \"profile/Wallet.h\"\n#include \"server/Store.h\"\n")
  file(WRITE ${WORK}/tools/walk.cpp "#include \"race/Car.h\"\n")
  file(MAKE_DIRECTORY ${WORK}/bench)
endfunction()

# Runs the layer check on the tree; expect: "" to pass, else a text the failure must name.
function(qv_expect_layer_check name expect)
  execute_process(COMMAND ${CMAKE_COMMAND} -DSRC=${WORK}/src -DTESTS=${WORK}/tests -DTOOLS=${WORK}/tools
                          -DBENCH=${WORK}/bench -DSTAMP=${WORK}/checked -P ${ROOT}/src/CheckLayers.cmake
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
  string(REGEX REPLACE "[ \t\r\n]+" " " out "${out}")
  if(expect STREQUAL "" AND NOT result EQUAL 0)
    list(APPEND failures "${name}: the check failed on a clean tree: ${out}")
  elseif(NOT expect STREQUAL "" AND result EQUAL 0)
    list(APPEND failures "${name}: the check passed")
  elseif(NOT expect STREQUAL "")
    string(FIND "${out}" "${expect}" at)
    if(at EQUAL -1)
      list(APPEND failures "${name}: the check failed without naming '${expect}': ${out}")
    endif()
  endif()
  set(failures "${failures}" PARENT_SCOPE)
endfunction()

# name | planted file | its text (no semicolons) | what the failure names ("" for a pass)
set(cases
  "clean tree|||"
  "new folder of no layer|src/rewards/Reward.cpp|#pragma once\n|src/rewards/Reward.cpp belongs to no layer"
  "file directly in src|src/Loose.h|#pragma once\n|src/Loose.h belongs to no layer"
  "upward include|src/core/Up.cpp|#include \"race/Car.h\"\n|src/core/Up.cpp includes race/Car.h: core may not include race"
  "indented upward include|src/core/Up.cpp|  #  include \"race/Car.h\"\n|src/core/Up.cpp includes race/Car.h"
  "angle-bracket upward include|src/core/Up.cpp|#include <race/Car.h>\n|src/core/Up.cpp includes race/Car.h"
  "relative include of a game header|src/race/Rel.cpp|#include \"../core/Log.h\"\n|by its path from src/, not by a relative one"
  "engine includes the game|src/engine/core/Bad.cpp|#include \"core/Log.h\"\n|the engine may not include core"
  "game includes the server|src/race/Net.cpp|#include \"server/Store.h\"\n|race may not include the server"
  "server includes the engine|src/server/Bad.cpp|#include \"engine/core/Object.h\"\n|the server may not include the engine"
  "test above its layer|tests/store/UpTest.cpp|#include \"race/Car.h\"\n|tests/store/UpTest.cpp includes race/Car.h: store may not include race"
  "test of no layer|tests/rewards/RewardTest.cpp|#pragma once\n|tests/rewards/RewardTest.cpp tests no layer"
  "test uses its declared layers|tests/core/SetTest.cpp|#include \"race/Car.h\"\n|"
  "tool includes the game|tools/other.cpp|#include \"race/Car.h\"\n|")
foreach(case ${cases})
  string(REPLACE "|" ";" fields "${case}")
  list(LENGTH fields count)
  while(count LESS 4)
    list(APPEND fields "")
    math(EXPR count "${count} + 1")
  endwhile()
  list(GET fields 0 name)
  list(GET fields 1 planted)
  list(GET fields 2 text)
  list(GET fields 3 expect)
  qv_fresh_tree()
  if(planted)
    string(REPLACE "\\n" "\n" text "${text}")
    file(WRITE ${WORK}/${planted} "${text}")
  endif()
  qv_expect_layer_check("${name}" "${expect}")
endforeach()

# The tests' configure check: a test source that no program took fails it by name.
qv_fresh_tree()
file(WRITE ${WORK}/tests/race/car/CarTest.cpp "int car;\n")
file(WRITE ${WORK}/tests/race/newarea/NewTest.cpp "int fresh;\n")
file(WRITE ${WORK}/check-sources.cmake
     "cmake_minimum_required(VERSION 3.25)\ninclude(${ROOT}/tests/TestSources.cmake)\n"
     "qv_note_test_sources(${WORK}/tests/race/car/CarTest.cpp ${WORK}/tests/profile/WalletTest.cpp)\n"
     "qv_check_test_sources(${WORK}/tests)\n")
execute_process(COMMAND ${CMAKE_COMMAND} -P ${WORK}/check-sources.cmake RESULT_VARIABLE result
                OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(result EQUAL 0 OR NOT out MATCHES "race/newarea/NewTest.cpp" OR out MATCHES "CarTest.cpp")
  list(APPEND failures "unbuilt test source: expected a failure naming race/newarea/NewTest.cpp only: ${out}")
endif()

file(REMOVE_RECURSE ${WORK})
if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "Build checks:\n  ${text}")
endif()
message(STATUS "build checks: every planted file was caught")

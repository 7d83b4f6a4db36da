# Every test source must be built by some test program: a file in a folder that no program globs
# would otherwise be skipped without notice. The programs note their sources here, and the check at
# the end of the tests' configure step fails on any .cpp under the tests that none of them took.

function(qv_note_test_sources)
  foreach(source ${ARGN})
    get_filename_component(source "${source}" ABSOLUTE)
    set_property(GLOBAL APPEND PROPERTY QV_BUILT_TEST_SOURCES "${source}")
  endforeach()
endfunction()

# Fails the configure step naming the sources under root that no program noted.
function(qv_check_test_sources root)
  if(CMAKE_SCRIPT_MODE_FILE)
    file(GLOB_RECURSE all ${root}/*.cpp)
  else()
    file(GLOB_RECURSE all CONFIGURE_DEPENDS ${root}/*.cpp)
  endif()
  get_property(built GLOBAL PROPERTY QV_BUILT_TEST_SOURCES)
  set(unbuilt "")
  foreach(source ${all})
    if(NOT source IN_LIST built)
      file(RELATIVE_PATH shown ${root} ${source})
      list(APPEND unbuilt "${shown}")
    endif()
  endforeach()
  if(unbuilt)
    list(JOIN unbuilt "\n  " text)
    message(FATAL_ERROR "Test sources that no test program builds (add them to a program in tests/CMakeLists.txt):\n  ${text}")
  endif()
endfunction()

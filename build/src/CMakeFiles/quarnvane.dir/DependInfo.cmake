
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/main/src/app/CommandLine.cpp" "src/CMakeFiles/quarnvane.dir/app/CommandLine.cpp.o" "gcc" "src/CMakeFiles/quarnvane.dir/app/CommandLine.cpp.o.d"
  "/work/main/src/app/main.cpp" "src/CMakeFiles/quarnvane.dir/app/main.cpp.o" "gcc" "src/CMakeFiles/quarnvane.dir/app/main.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/main/build/src/engine/CMakeFiles/qv_engine_math.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")

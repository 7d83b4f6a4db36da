
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/main/src/engine/math/Matrix4x4.cpp" "src/engine/CMakeFiles/qv_engine_math.dir/math/Matrix4x4.cpp.o" "gcc" "src/engine/CMakeFiles/qv_engine_math.dir/math/Matrix4x4.cpp.o.d"
  "/work/main/src/engine/math/Quaternion.cpp" "src/engine/CMakeFiles/qv_engine_math.dir/math/Quaternion.cpp.o" "gcc" "src/engine/CMakeFiles/qv_engine_math.dir/math/Quaternion.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")

file(REMOVE_RECURSE
  "CMakeFiles/qv_engine_math.dir/math/Matrix4x4.cpp.o"
  "CMakeFiles/qv_engine_math.dir/math/Matrix4x4.cpp.o.d"
  "CMakeFiles/qv_engine_math.dir/math/Quaternion.cpp.o"
  "CMakeFiles/qv_engine_math.dir/math/Quaternion.cpp.o.d"
  "libqv_engine_math.a"
  "libqv_engine_math.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/qv_engine_math.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()

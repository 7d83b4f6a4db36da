file(REMOVE_RECURSE
  "CMakeFiles/quarnvane.dir/app/CommandLine.cpp.o"
  "CMakeFiles/quarnvane.dir/app/CommandLine.cpp.o.d"
  "CMakeFiles/quarnvane.dir/app/main.cpp.o"
  "CMakeFiles/quarnvane.dir/app/main.cpp.o.d"
  "quarnvane"
  "quarnvane.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/quarnvane.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()

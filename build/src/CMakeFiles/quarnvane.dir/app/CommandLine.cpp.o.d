src/CMakeFiles/quarnvane.dir/app/CommandLine.cpp.o: \
 /work/main/src/app/CommandLine.cpp /usr/include/stdc-predef.h

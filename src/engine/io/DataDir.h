#pragma once
// The designer data folder of the source tree this program was built from; the game's --data-dir
// and the QV_TEST_DATA / QV_DATA variables of tests and benchmarks override it. It is compiled
// into one source file only, so that the absolute path does not reach every file's command line
// (which would defeat the compiler cache between checkouts).
namespace Engine {

const char* DefaultDataDir();

}  // namespace Engine

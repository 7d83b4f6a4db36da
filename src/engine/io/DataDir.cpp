/*
 * Returns the data folder path fixed at compile time by QV_DATA_DIR.
 */
#include "engine/io/DataDir.h"

namespace Engine {

const char* DefaultDataDir() {
    return QV_DATA_DIR;
}

}  // namespace Engine

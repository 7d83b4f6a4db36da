#pragma once
// The OpenGL 3.3 core functions, taken straight from libOpenGL (no loader). Only the gl and window
// modules include this.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>

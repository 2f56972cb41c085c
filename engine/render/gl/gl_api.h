#pragma once
// WebGL 2 builds call OpenGL ES 3.0 directly; desktop builds load the entry points through libepoxy.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

// Placed first on the include path of the engine, the start-up code and the game. The game's GL
// work includes platform/gl/GL.h, which marks the include as allowed; any other include of the
// GLES2 header from these layers is a build error.
#ifndef KESTRUNE_GL_HEADER
#error "GLES2/gl2.h is wrapped by platform/gl: include platform/gl/GL.h"
#endif
#include_next <GLES2/gl2.h>

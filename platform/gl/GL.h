#pragma once
// The GLES2 API for code above the platform that draws with GL itself (the game's post-processing
// view and its shader), with the checking macro every call goes through.
#define KESTRUNE_GL_HEADER 1
#include <GLES2/gl2.h>

#include "kestrune/platform/gl/GLCheck.h"

// Built only by the layering tests, with the include path of a layer above the platform: each
// variant includes one wrapped library's header and must fail with the layering error.
#if defined(PROBE_CAIRO)
#include <cairo.h>
#elif defined(PROBE_SDL)
#include <SDL2/SDL.h>
#elif defined(PROBE_GLES2)
#include <GLES2/gl2.h>
#elif defined(PROBE_BOX2D)
#include <box2d/box2d.h>
#elif defined(PROBE_VORBIS)
#include <vorbis/vorbisfile.h>
#endif

int layeringProbe() { return 0; }

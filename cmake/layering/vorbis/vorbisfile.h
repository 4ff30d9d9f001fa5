// Placed first on the include path of the engine, the start-up code and the game: vorbis/vorbisfile.h belongs
// to the layer that wraps it (platform/ or physics/), and reaching it from here is a build error.
#error "vorbis/vorbisfile.h is wrapped by a lower layer: use that layer's own types and functions"

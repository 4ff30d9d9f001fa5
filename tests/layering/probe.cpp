// Built only by the layering tests, with the include path of a layer above the platform: each
// probe includes one header of a wrapped library and must fail with that header's layering error.
#include KESTRUNE_PROBE_HEADER

int layeringProbe() { return 0; }

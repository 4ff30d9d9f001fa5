# The layers point one way: platform/ and physics/ wrap the third-party libraries, and the engine,
# the start-up code and the game above them see only their types. The libraries are linked
# PRIVATE to the layer that wraps them, and kestrune_layering(target) puts cmake/layering/ first
# on a target's include path: its headers stand in for SDL, the GLES2 API, Cairo and Box2D and
# stop the build with an error naming the layer to go through.
function(kestrune_layering target)
  target_include_directories(${target} SYSTEM BEFORE PRIVATE ${PROJECT_SOURCE_DIR}/cmake/layering)
endfunction()

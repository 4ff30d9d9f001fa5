# The web page: the browser calls the frame step once per animation frame, so the native frame
# loop of platform/os/desktop/ is left out (platform/os/emscripten/sdl/ drives the loop).
set(KESTRUNE_OS_FOLDERS emscripten)

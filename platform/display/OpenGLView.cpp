/*
 * Keeps one process-wide flag for GL support, false until setSupported changes it.
 */
#include "kestrune/platform/display/OpenGLView.h"

namespace platform {

namespace {
bool& supported() {
    static bool value = false;
    return value;
}
}  // namespace

bool OpenGLView::get_isSupported() { return supported(); }
void OpenGLView::setSupported(bool s) { supported() = s; }

}  // namespace platform

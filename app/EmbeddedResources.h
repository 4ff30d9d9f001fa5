#pragma once
// The resource table compiled into the program from the committed files under assets/ (the
// build generates its definition). Constant data: usable before any static initialiser runs.
#include <span>

#include "kestrune/platform/app/Resources.h"

std::span<const platform::Resource> embeddedResources();

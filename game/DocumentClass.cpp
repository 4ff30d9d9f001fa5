/*
 * Asks the display root for its stage on every call and stores none.
 */
#include "game/DocumentClass.h"

#include "kestrune/platform/app/Lib.h"

platform::Stage* DocumentClass::get_stage() const { return platform::Lib::get_current()->get_stage(); }

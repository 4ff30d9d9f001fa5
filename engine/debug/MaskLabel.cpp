/*
 * Hands the row's newly flipped state to the console as its debug drawing setting on each click,
 * then has the console update.
 */
#include "kestrune/engine/debug/MaskLabel.h"

#include "kestrune/engine/Kes.h"
#include "kestrune/engine/debug/Console.h"

namespace kestrune::debug {

MaskLabel::MaskLabel(const platform::TextFormat& textFormat) : VisibleLabel(textFormat) {
    label->set_text("Masks");
}

void MaskLabel::onClick(platform::Event& event) {
    VisibleLabel::onClick(event);
    auto console = Kes::get_console();
    console->set_debugDraw(display);
    console->update();
}

}  // namespace kestrune::debug

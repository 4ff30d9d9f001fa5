#include "kestrune/engine/debug/VisibleLabel.h"

#include "kestrune/platform/app/Assets.h"
#include "kestrune/platform/events/MouseEvent.h"

namespace kestrune::debug {

VisibleLabel::VisibleLabel(const platform::TextFormat& textFormat) {
    display = true;
    active = std::make_shared<platform::Bitmap>(
        platform::Assets::getBitmapData("graphics/debug/console_visible.png"));
    inactive = std::make_shared<platform::Bitmap>(
        platform::Assets::getBitmapData("graphics/debug/console_hidden.png"));
    label = std::make_shared<platform::TextField>();
    label->set_defaultTextFormat(textFormat);
    label->selectable = false;
    label->set_width(150);
    label->set_height(14);
    label->x = 24;
    label->y = 2;
    x = 6;
    addChild(active);
    addChild(label);
    // Listening at the target phase: a click on the icon or the label both toggle the row. The
    // handler captures the row itself, not a shared pointer to it, which would keep it alive.
    addEventListener(platform::MouseEvent::CLICK, [this](platform::Event& e) { onClick(e); });
}

bool VisibleLabel::set_display(bool value) {
    if (value != display) {
        display = value;
        if (value) {
            removeChild(inactive);
            addChild(active);
        } else {
            removeChild(active);
            addChild(inactive);
        }
    }
    return value;
}

void VisibleLabel::onClick(platform::Event&) { set_display(!display); }

}  // namespace kestrune::debug

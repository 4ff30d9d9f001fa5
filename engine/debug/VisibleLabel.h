#pragma once
// A clickable row of the layer list: an eye icon showing whether what the row controls is shown,
// and a text. A click anywhere on the row toggles it.
#include <memory>

#include "kestrune/platform/display/Bitmap.h"
#include "kestrune/platform/display/Sprite.h"
#include "kestrune/platform/display/TextField.h"
#include "kestrune/platform/display/TextFormat.h"
#include "kestrune/platform/events/Event.h"

namespace kestrune::debug {

class VisibleLabel : public platform::Sprite {
public:
    bool display = true;
    std::shared_ptr<platform::Bitmap> active;
    std::shared_ptr<platform::Bitmap> inactive;
    std::shared_ptr<platform::TextField> label;

    explicit VisibleLabel(const platform::TextFormat& textFormat);
    bool set_display(bool value);
    virtual void onClick(platform::Event& event);
};

}  // namespace kestrune::debug

/*
 * Builds the table that exposes a graphic's fields by name, with x, y and visible going through
 * their virtual accessors and the rest bound straight to the data members.
 */
#include "kestrune/engine/Graphic.h"

namespace kestrune {

const platform::FieldTable* Graphic::fieldTable() const {
    // Built once, on the first call, so the returned pointer stays valid afterwards.
    static const platform::FieldTable table =
        platform::FieldTable()
            .property("x", &Graphic::get_x, &Graphic::set_x)
            .property("y", &Graphic::get_y, &Graphic::set_y)
            .property("visible", &Graphic::get_visible, &Graphic::set_visible)
            .member("active", &Graphic::active)
            .member("scrollX", &Graphic::scrollX)
            .member("scrollY", &Graphic::scrollY)
            .member("relative", &Graphic::relative)
            .member("blit", &Graphic::blit);
    return &table;
}

}  // namespace kestrune

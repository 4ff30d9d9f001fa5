/*
 * Carries a click on a layer's row through to the scene: the base class flips the row's state
 * first, the scene then receives the new state, and the engine and console redraw.
 */
#include "kestrune/engine/debug/LayerLabel.h"

#include "kestrune/engine/Engine.h"
#include "kestrune/engine/Kes.h"
#include "kestrune/engine/Scene.h"
#include "kestrune/engine/debug/Console.h"

namespace kestrune::debug {

LayerLabel::LayerLabel(int32_t layer_, const platform::TextFormat& textFormat)
    : VisibleLabel(textFormat), layer(layer_) {
    set_count(0);
}

int32_t LayerLabel::set_count(int32_t value) {
    // Layer 3 with 12 entities reads "Layer 3 [12]".
    label->set_text("Layer " + std::to_string(layer) + " [" + std::to_string(value) + "]");
    return value;
}

void LayerLabel::onClick(platform::Event& event) {
    VisibleLabel::onClick(event);
    if (auto scene = Kes::get_scene()) scene->showLayer(layer, display);
    if (Kes::engine) Kes::engine->render();
    // Recomputes the on-screen list and redraws the markers without the hidden layer.
    auto console = Kes::get_console();
    console->set_debugDraw(console->get_debugDraw());
}

}  // namespace kestrune::debug

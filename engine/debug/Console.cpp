/*
 * Draws a debug overlay on the stage with a log, frame and memory figures, an entity count and a
 * layer list, and lets a paused scene be inspected and edited. enable must come first, since it
 * loads the buttons, attaches the panels and opens the guards in the other methods; update then
 * drives everything. _paused and _debug choose the mode: a one-line log while running, a
 * scrollable log when paused without debug, and entity markers when paused with it. ENTITY_LIST
 * holds what was fetched from the scene, SCREEN_LIST the part of it in view, and SELECT_LIST what
 * was picked from that.
 */
#include "kestrune/engine/debug/Console.h"

#include <algorithm>
#include <cmath>
#include <iostream>

#include "kestrune/engine/Engine.h"
#include "kestrune/engine/Entity.h"
#include "kestrune/engine/Graphic.h"
#include "kestrune/engine/Kes.h"
#include "kestrune/engine/Mask.h"
#include "kestrune/engine/Scene.h"
#include "kestrune/engine/Screen.h"
#include "kestrune/engine/debug/LayerList.h"
#include "kestrune/engine/utils/Input.h"
#include "kestrune/engine/utils/Key.h"
#include "kestrune/platform/app/Assets.h"
#include "kestrune/platform/display/Stage.h"
#include "kestrune/platform/events/Event.h"
#include "kestrune/platform/geom/ColorTransform.h"
#include "kestrune/platform/os/System.h"
#include "kestrune/platform/runtime/Float.h"

namespace kestrune::debug {

using platform::Bitmap;
using platform::Rectangle;
using platform::Sprite;
using platform::TextField;
using utils::Input;
using utils::Key;

// When set, this function supplies the byte count for the memory read-out in place of the
// platform's own figure.
Console::MemorySource Console::memorySource = nullptr;

std::string consoleFontName() {
    auto font = platform::Assets::getFont("font/04B_03__.ttf");
    if (!font) font = platform::Assets::getFont(Kes::defaultFont);
    // Without either font the text still shows, in the kit's own default face.
    return font ? font->fontName : std::string("_sans");
}

namespace {

std::string intText(int32_t v) { return std::to_string(v); }

// Adds a caption tab to a fill that the caller has already begun. With w0 = 80 it is a rectangle
// from 0 to 60 and a curve from (60, 0) down to (80, 20), bent towards the corner (80, 0).
void drawCaptionTab(platform::Graphics& g, double w0) {
    g.drawRect(0, 0, w0 - 20, 20);
    g.moveTo(w0, 20);
    g.lineTo(w0 - 20, 20);
    g.lineTo(w0 - 20, 0);
    g.curveTo(w0, 0, w0, 20);
}

// The mouse is taken in the button's own coordinates, so its place in the panel does not matter.
// Visibility is not looked at, and a button without pixels is not hovered.
bool hovered(const Bitmap& button) {
    if (!button.bitmapData) return false;
    return button.bitmapData->get_rect().contains(button.get_mouseX(), button.get_mouseY());
}

bool layerShown(int32_t layer) {
    auto scene = Kes::get_scene();
    return !scene || scene->layerVisible(layer);
}

// A watched field as stored: the position without the camera, and no accessor-only values.
std::optional<std::string> watchedField(const Entity& e, const std::string& name) {
    if (name == "x" || name == "y") {
        double v = name == "x" ? e.get_x() : e.get_y();
        if (e.followCamera && Kes::camera) v -= name == "x" ? Kes::camera->x : Kes::camera->y;
        return platform::floatToString(v);
    }
    if (name == "layer") return std::nullopt;  // an accessor over _layer, not a field
    return e.getText(name);
}

}  // namespace

Console::Console() {
    // Written straight to the field: set_debugDraw would draw on sprites that init has yet to
    // create.
    debugDraw_ = true;
    init();
    Input::define("_ARROWS", {Key::RIGHT, Key::LEFT, Key::DOWN, Key::UP});
}

// The resize listener and the trace function both hold a plain this, so they have to go before the
// console does. The stage is held weakly and may already be gone.
Console::~Console() {
    if (auto stage = listenedStage_.lock())
        static_cast<platform::Stage&>(*stage).removeEventListener(platform::Event::RESIZE, resizeListener_);
    if (traceCaptured_) platform::setTraceFunction(previousTrace_);
}

// Creates the parts without attaching them; enable builds the tree. The buttons are not among
// them, which is why updateButtons tests for null.
void Console::init() {
    _sprite = std::make_shared<Sprite>();
    _format = std::make_shared<platform::TextFormat>(consoleFontName(), 8, 0xFFFFFF);
    _back = std::make_shared<Bitmap>();
    _fpsRead = std::make_shared<Sprite>();
    _fpsReadText = std::make_shared<TextField>();
    _fpsInfo = std::make_shared<Sprite>();
    _fpsInfoText0 = std::make_shared<TextField>();
    _fpsInfoText1 = std::make_shared<TextField>();
    _memReadText = std::make_shared<TextField>();
    _layerList = std::make_shared<LayerList>();
    _logRead = std::make_shared<Sprite>();
    _logReadText0 = std::make_shared<TextField>();
    _logReadText1 = std::make_shared<TextField>();
    _logScroll = 0;
    _logLines = 33;
    _entRead = std::make_shared<Sprite>();
    _entReadText = std::make_shared<TextField>();
    _debRead = std::make_shared<Sprite>();
    _debReadText0 = std::make_shared<TextField>();
    _debReadText1 = std::make_shared<TextField>();
    _butRead = std::make_shared<Sprite>();
    _entScreen = std::make_shared<Sprite>();
    _entSelect = std::make_shared<Sprite>();
    _entRect = std::make_shared<Rectangle>();
    LOG.clear();
    LAYER_LIST.clear();
    ENTITY_LIST.clear();
    SCREEN_LIST.clear();
    SELECT_LIST.clear();
    WATCH_LIST = {"x", "y"};
}

// A line reads like "Foo(12): text", or "?(0): text" without a position record.
void Console::traceLog(const std::string& value, const platform::PosInfos* infos) {
    // A trace without a position record names no place, as the default trace does.
    std::string line = (infos ? infos->className : std::string("?")) + "(" +
                       intText(infos ? infos->lineNumber : 0) + "): " + value;
    LOG.push_back(line);
    std::cout << line << "\n";
    std::cout.flush();
    if (_enabled && _sprite->visible) updateLog();
}

// Joins the parts with spaces and then splits at line breaks, because updateLog counts entries as
// lines. {"a", "b\nc"} gives the entries "a b" and "c", and an empty list gives one empty entry.
void Console::log(const std::vector<std::string>& data) {
    std::string text;
    for (size_t i = 0; i < data.size(); ++i) {
        if (i) text += " ";
        text += data[i];
    }
    size_t start = 0;
    for (;;) {
        size_t nl = text.find('\n', start);
        if (nl == std::string::npos) {
            LOG.push_back(text.substr(start));
            break;
        }
        LOG.push_back(text.substr(start, nl - start));
        start = nl + 1;
    }
    if (_enabled && _sprite->visible) updateLog();
}

void Console::watch(const std::vector<std::string>& properties) {
    if (properties.size() > 1) {
        WATCH_LIST.insert(WATCH_LIST.end(), properties.begin(), properties.end());
    } else {
        WATCH_LIST.push_back(properties.empty() ? std::string() : properties[0]);
    }
}

// _visible tells whether the overlay is on the stage, which is separate from _sprite->visible as
// changed by set_visible. While it is false, update returns at once, so the toggle key does
// nothing either.
void Console::show() {
    if (!_visible && Kes::stage) {
        Kes::stage->addChild(_sprite);
        _visible = true;
    }
}

void Console::hide() {
    if (_visible && Kes::stage) {
        Kes::stage->removeChild(_sprite);
        _visible = false;
    }
}

void Console::enable(TraceCapture trace, int32_t key) {
    // Stored ahead of the checks, so a later call can still change the key although the rest is
    // skipped.
    toggleKey = key;
    if (_enabled) return;
    if (!Kes::stage) return;  // nowhere to show the overlay yet

    loadButtons();
    // Must be set before set_debug and set_paused below, which return without effect while the
    // console is not enabled.
    _enabled = true;
    _visible = true;
    Kes::stage->addChild(_sprite);

    // The panels, bottom to top in the order they are added.
    _sprite->addChild(_back);
    _sprite->addChild(_entScreen);
    _entScreen->addChild(_entSelect);
    buildEntityPanel();
    buildFpsPanel();  // with the layer list and, in the big layout, the timing panel
    buildLogPanel();
    buildDebugPanel();
    buildButtonPanel();
    layOutLog();

    // Comes after the panels are built, because the buttons take their place from the timing
    // fields and the entity count.
    updateButtons();
    _butRead->graphics->clear();
    _butRead->graphics->beginFill(0x000000, 0.75);
    _butRead->graphics->drawRoundRect(-20, -20, 100, 40, 40, 40);

    set_debug(true);

    listenedStage_ = Kes::stage->weak_from_this();
    resizeListener_ =
        Kes::stage->addEventListener(platform::Event::RESIZE, [this](platform::Event&) { onResize(); });
    // No resize event has come yet, so the background is painted by a direct call.
    onResize();

    // Hides the debug panel and shows the one-line log, but leaves _debug true, so the first pause
    // opens in debug mode.
    set_paused(false);
    if (trace == TraceCapture::Yes) captureTrace();

    LOG.push_back("-- Kestrune v2.5.3 --");
    if (_enabled && _sprite->visible) updateLog();
}

void Console::loadButtons() {
    auto bitmap = [](const char* id) {
        return std::make_shared<Bitmap>(platform::Assets::getBitmapData(id));
    };
    _bmpLogo = bitmap("graphics/debug/console_logo.png");
    _butDebug = bitmap("graphics/debug/console_debug.png");
    _butOutput = bitmap("graphics/debug/console_output.png");
    _butPlay = bitmap("graphics/debug/console_play.png");
    _butPause = bitmap("graphics/debug/console_pause.png");
    _butStep = bitmap("graphics/debug/console_step.png");
}

// The entity count, top right.
void Console::buildEntityPanel() {
    const int32_t width = get_width();
    _sprite->addChild(_entRead);
    _entRead->addChild(_entReadText);
    _entReadText->set_defaultTextFormat(*format(16, 0xFFFFFF, "right"));
    _entReadText->set_width(100);
    _entReadText->set_height(20);
    _entRead->x = width - _entReadText->get_width();
    _entRead->graphics->clear();
    _entRead->graphics->beginFill(0x000000, 0.5);
    // Starts 20 above the window and runs 20 past its right edge, which leaves the lower left
    // round corner in sight.
    _entRead->graphics->drawRoundRect(0, -20, _entReadText->get_width() + 20, 40, 40, 40);
}

// The frame rate and memory, top left; the timings beside them only in the big layout.
void Console::buildFpsPanel() {
    const bool big = bigLayout();
    _sprite->addChild(_fpsRead);
    _fpsRead->addChild(_fpsReadText);
    _fpsReadText->set_defaultTextFormat(*format(16));
    _fpsReadText->set_width(70);
    _fpsReadText->set_height(20);
    _fpsReadText->x = 2;
    _fpsReadText->y = 1;
    _fpsRead->x = 0;
    _fpsRead->y = 0;
    _fpsRead->graphics->clear();
    _fpsRead->graphics->beginFill(0x000000, 0.75);
    // With the start at -20, the visible part ends at x = 160, or at 320 in the big layout.
    _fpsRead->graphics->drawRoundRect(-20, -20, big ? 340 : 180, 40, 40, 40);

    _sprite->addChild(_layerList);

    _fpsInfo->addChild(_fpsInfoText0);
    _fpsInfo->addChild(_fpsInfoText1);
    // Set up in both layouts, although the panel is attached just in the big one: updateFPSRead
    // writes to these fields either way, and the memory field takes its x from _fpsInfo.
    _fpsInfoText0->set_defaultTextFormat(*format(8, 0xAAAAAA));
    _fpsInfoText1->set_defaultTextFormat(*format(8, 0xAAAAAA));
    _fpsInfoText0->set_width(60);
    _fpsInfoText1->set_width(60);
    _fpsInfoText0->set_height(20);
    _fpsInfoText1->set_height(20);
    _fpsInfoText1->x = 60;
    _fpsInfo->x = 75;
    // The panel's width is the sum of its two fields, which is what its children span already.
    if (big) _sprite->addChild(_fpsInfo);

    _fpsRead->addChild(_memReadText);
    _memReadText->set_defaultTextFormat(*format(16));
    _memReadText->embedFonts = true;
    _memReadText->set_width(110);
    _memReadText->set_height(20);
    // This gives 75 + 60 + 60 + 5 = 200 in the big layout and 75 + 9 = 84 otherwise.
    _memReadText->x =
        big ? _fpsInfo->x + _fpsInfoText0->get_width() + _fpsInfoText1->get_width() + 5 : _fpsInfo->x + 9;
    _memReadText->y = 1;
}

// Sets the parts that stay the same in both log layouts. The position of the panel and the height
// of its text depend on _paused and are left to updateLog.
void Console::buildLogPanel() {
    const bool big = bigLayout();
    const int32_t width = get_width();
    _sprite->addChild(_logRead);
    _logRead->addChild(_logReadText0);
    _logRead->addChild(_logReadText1);
    _logReadText0->set_defaultTextFormat(*format(16, 0xFFFFFF));
    _logReadText0->selectable = false;
    _logReadText0->set_width(80);
    _logReadText0->set_height(20);
    _logReadText0->x = 2;
    _logReadText0->y = 3;
    _logReadText0->set_text("OUTPUT:");
    _logReadText1->set_defaultTextFormat(*format(big ? 16 : 8, 0xFFFFFF));
    _logReadText1->set_width(width);
}

// The mouse, camera and selection read-out, bottom left.
void Console::buildDebugPanel() {
    const int32_t height = get_height();
    _sprite->addChild(_debRead);
    _debRead->addChild(_debReadText0);
    _debRead->addChild(_debReadText1);
    _debReadText0->set_defaultTextFormat(*format(16, 0xFFFFFF));
    _debReadText0->selectable = false;
    _debReadText0->set_width(80);
    _debReadText0->set_height(20);
    _debReadText0->x = 2;
    _debReadText0->y = 3;
    _debReadText0->set_text("DEBUG:");
    _debReadText1->set_defaultTextFormat(*format(8, 0xFFFFFF));
    _debReadText1->set_width(160);
    _debReadText1->set_height(platform::toInt(height * 0.25));
    _debReadText1->x = 2;
    _debReadText1->y = 24;
    // A first placement: in a window 480 high the text gets 120, and the panel starts at 480 - (24
    // + 120) = 336. updateDebugRead later fits it to the actual text.
    _debRead->y = height - (_debReadText1->y + _debReadText1->get_height());
}

void Console::buildButtonPanel() {
    _sprite->addChild(_butRead);
    _butRead->addChild(_butDebug);
    _butRead->addChild(_butOutput);
    _butRead->addChild(_butPlay);
    _butRead->addChild(_butPause);
    _butRead->addChild(_butStep);
    // Debug and output share one place, as do play and pause; updateButtons shows at most one of
    // each pair.
    _butDebug->x = 0;
    _butOutput->x = 0;
    _butPlay->x = 20;
    _butPause->x = 20;
    _butStep->x = 40;
}

// The log's height, its scroll bar and how many lines it shows.
void Console::layOutLog() {
    const bool big = bigLayout();
    const int32_t height = get_height();
    _logHeight = height - 60;
    _logBar = std::make_shared<Rectangle>(8, 24, 16, height - 68);
    // The bar is in the log panel's coordinates. The global copy adds 40, the panel's y while
    // paused, so that startScrolling can compare it with the window mouse position.
    _logBarGlobal = _logBar->clone();
    _logBarGlobal->y += 40;
    // In a window 480 high the log is 420 high, which gives 25 lines in the big layout and 49 in
    // the small one.
    _logLines = platform::toInt(_logHeight / (big ? 16.5 : 8.5));
}

void Console::captureTrace() {
    // A second capture would store the console's own function as the previous one, and the
    // destructor would then put that back.
    if (traceCaptured_) return;
    previousTrace_ = platform::getTraceFunction();
    traceCaptured_ = true;
    platform::setTraceFunction(
        [this](const std::string& value, const platform::PosInfos* pos) { traceLog(value, pos); });
}

void Console::onResize() {
    const int32_t width = get_width(), height = get_height();
    // A window without area (minimised) keeps the last background.
    if (width <= 0 || height <= 0) return;
    if (_back->bitmapData) _back->bitmapData->dispose();
    // The steps build on each other: the logo is multiplied onto white and so keeps its colours,
    // the inversion turns the white to black, and the halved alpha lets the game show through.
    _back->bitmapData = Kes::createBitmap(width, height, true, 0xFFFFFFFF);
    auto& bmp = *_back->bitmapData;
    auto& m = *Kes::matrix;
    // Kes::matrix is a shared scratch object and may hold values from an earlier use.
    m.identity();
    if (_bmpLogo && _bmpLogo->bitmapData) {
        const auto& logo = *_bmpLogo->bitmapData;
        // Centres the logo: 640 against 200 gives 220. A logo larger than the window starts at the
        // corner instead of at a negative place.
        m.tx = std::max(0.0, (bmp.get_width() - logo.get_width()) / 2.0);
        m.ty = std::max(0.0, (bmp.get_height() - logo.get_height()) / 2.0);
        m.scale(std::min(1.0, double(width) / bmp.get_width()),
                std::min(1.0, double(height) / bmp.get_height()));
        bmp.draw(logo, &m, nullptr, platform::BlendMode::MULTIPLY);
    }
    bmp.draw(bmp, nullptr, nullptr, platform::BlendMode::INVERT);
    bmp.colorTransform(bmp.get_rect(), platform::ColorTransform(1, 1, 1, 0.5));
    updateLog();
}

bool Console::get_visible() const { return _sprite->visible; }

bool Console::set_visible(bool value) {
    _sprite->visible = value;
    if (_enabled && value) updateLog();
    return _sprite->visible;
}

bool Console::set_debugDraw(bool value) {
    debugDraw_ = value;
    // With false the fetched entities and the layer counts stay, and SCREEN_LIST alone is filtered
    // again.
    updateEntityLists(false);
    renderEntities();
    return value;
}

int32_t Console::get_width() const { return Kes::windowWidth; }
int32_t Console::get_height() const { return Kes::windowHeight; }

std::shared_ptr<platform::TextFormat> Console::format(int32_t size, uint32_t color,
                                                      const std::string& align) {
    // Every caller gets the same object, changed in place, so a result has to be used before the
    // next call. An unknown align name leaves the former alignment.
    _format->size = size;
    _format->color = color;
    if (align == "left" || align == "right" || align == "center" || align == "justify")
        _format->align = align;
    return _format;
}

void Console::update() {
    if (!_enabled || !_visible) return;
    const int32_t width = get_width(), height = get_height();
    // Placed again on each update, since the window width may have changed.
    _entRead->x = width - _entReadText->get_width();
    _layerList->x = width - _layerList->get_width() - 20;
    _layerList->y = (height - _layerList->get_height()) * 0.5;
    _layerList->visible = Kes::engine && Kes::engine->paused && _debug;

    if (_butRead->visible) updateButtons();

    if (!_paused) {
        updateFPSRead();
        updateEntityCount();
    }

    if (_paused && _debug) {
        auto scene = Kes::get_scene();
        // Fetches the entities again when the scene's count differs from the list's size;
        // otherwise it just filters the list by camera and layer.
        updateEntityLists(scene && scene->get_count() != int32_t(ENTITY_LIST.size()));
        // The play button can set the engine running while the console stays paused. The markers
        // and read-outs then follow the moving scene, and the mouse does not edit it.
        if (Kes::engine && Kes::engine->paused) {
            updatePausedInteraction();
        } else {
            renderEntities();
            updateFPSRead();
            updateEntityCount();
            updateDebugRead();
        }
    }

    if (_paused && !_debug) {
        if (_scrolling) {
            updateScrolling();
        } else if (Input::mousePressed) {
            startScrolling();
        }
    }

    // Comes last, so that the branches above see one value of _paused throughout an update.
    if (Input::pressed(toggleKey)) set_paused(!_paused);
}

// The mouse and keys over a paused engine in debug mode: selecting, dragging, panning, moving the
// selection with the arrows, and the debug read-out.
void Console::updatePausedInteraction() {
    const bool shift = Input::check(Key::SHIFT);
    // Press and release can come in one frame. A release before the press ends the
    // running gesture first; one after it (the button is up again) ends the new gesture
    // at once, so that a quick click leaves nothing running.
    const bool releasedFirst = Input::mousePressed && Input::mouseReleased && Input::mouseDown;
    if (!Input::mousePressed || releasedFirst) updateGestures();
    // Leaves out clicks on the top strip and on the debug panel. With that panel's text 160 wide
    // and its top at 336, a click at (100, 400) is ignored, while (200, 400) and (100, 300) start
    // a gesture.
    if (Input::mousePressed && Input::get_mouseFlashY() > 20 &&
        (Input::get_mouseFlashX() > _debReadText1->get_width() || Input::get_mouseFlashY() < _debRead->y)) {
        // A plain press draws a selection frame; with Shift it drags the selection, or pans the
        // camera when nothing is selected.
        if (!shift) {
            startSelection();
        } else if (!SELECT_LIST.empty()) {
            startDragging();
        } else {
            startPanning();
        }
        if (Input::mouseReleased && !Input::mouseDown) updateGestures();
    }
    if (Input::pressed(Key::A)) selectAll();
    if (!shift) {
        updateDebugRead();
    } else if (!SELECT_LIST.empty()) {
        // Moving takes one step per key press, while panning below goes on as long as a key is
        // held.
        if (Input::pressed(std::string("_ARROWS"))) updateKeyMoving();
        updateDebugRead();
    } else {
        if (Input::check(std::string("_ARROWS"))) updateKeyPanning();
        updateDebugRead();
    }
}

bool Console::set_paused(bool value) {
    if (!_enabled) return false;
    // Set before the panels are refreshed, because updateLog picks its layout from it.
    _paused = value;
    if (Kes::engine) Kes::engine->paused = value;
    _back->visible = value;
    _entScreen->visible = value;
    _butRead->visible = value;
    if (value) {
        if (_debug) {
            set_debug(true);
        } else {
            updateLog();
        }
    } else {
        _debRead->visible = false;
        _logRead->visible = true;
        updateLog();
        // The selection does not outlive the pause; the next pause in debug mode builds the lists
        // anew.
        ENTITY_LIST.clear();
        SCREEN_LIST.clear();
        SELECT_LIST.clear();
    }
    return _paused;
}

bool Console::set_debug(bool value) {
    if (!_enabled) return false;
    _debug = value;
    _debRead->visible = value;
    // The log and the debug panel take turns: showing one hides the other.
    _logRead->visible = !value;
    if (value) {
        updateEntityLists();
    } else {
        updateLog();
    }
    renderEntities();
    return _debug;
}

// Runs one update and one render by hand, then refreshes the count, the lists and the markers,
// since the step may have added, removed or moved entities.
void Console::stepFrame() {
    if (Kes::engine) {
        Kes::engine->update();
        Kes::engine->render();
    }
    updateEntityCount();
    updateEntityLists();
    renderEntities();
}

void Console::updateGestures() {
    if (_selecting) updateSelection();
    if (_dragging) updateDragging();
    if (_panning) updatePanning();
}

void Console::startDragging() {
    _dragging = true;
    // During a drag or a pan _entRect holds the mouse position of the previous step, not a frame.
    _entRect->x = Input::get_mouseX();
    _entRect->y = Input::get_mouseY();
}

void Console::updateDragging() {
    moveSelected(platform::toInt(Input::get_mouseX() - _entRect->x),
                 platform::toInt(Input::get_mouseY() - _entRect->y));
    // Moves the reference point along, so that a distance already applied is not added again: from
    // 100 to 107 moves by 7, and the next step counts from 107.
    _entRect->x = Input::get_mouseX();
    _entRect->y = Input::get_mouseY();
    // Tested after the move, so the motion made up to the release still counts.
    if (Input::mouseReleased) _dragging = false;
}

void Console::moveSelected(int32_t xDelta, int32_t yDelta) {
    // The deltas arrive by value: rendering reuses the shared scratch point they may come from.
    // The delta goes onto the stored position: reading a camera-following entity adds the camera,
    // which writing the read value back would add again on every step.
    const double camX = Kes::camera ? Kes::camera->x : 0, camY = Kes::camera ? Kes::camera->y : 0;
    for (auto& e : SELECT_LIST) {
        // With the camera at 50, a following entity stored at 10 reads as 60; a delta of 3 writes
        // 60 - 50 + 3 = 13.
        e->set_x(e->get_x() - (e->followCamera ? camX : 0) + xDelta);
        e->set_y(e->get_y() - (e->followCamera ? camY : 0) + yDelta);
    }
    if (Kes::engine) Kes::engine->render();
    renderEntities();
    updateEntityLists();
}

void Console::startPanning() {
    _panning = true;
    _entRect->x = Input::get_mouseX();
    _entRect->y = Input::get_mouseY();
}

void Console::updatePanning() {
    if (Input::mouseReleased) _panning = false;
    // Old minus new, the reverse of dragging: a mouse moving 7 to the right shifts the camera by
    // -7, and the scene follows the hand.
    panCamera(platform::toInt(_entRect->x - Input::get_mouseX()),
              platform::toInt(_entRect->y - Input::get_mouseY()));
    _entRect->x = Input::get_mouseX();
    _entRect->y = Input::get_mouseY();
}

void Console::panCamera(int32_t xDelta, int32_t yDelta) {
    if (Kes::camera) {
        Kes::camera->x += xDelta;
        Kes::camera->y += yDelta;
    }
    if (Kes::engine) Kes::engine->render();
    updateEntityLists();
    renderEntities();
}

void Console::setCamera(int32_t x, int32_t y) {
    if (Kes::camera) {
        Kes::camera->x = x;
        Kes::camera->y = y;
    }
    if (Kes::engine) Kes::engine->render();
    updateEntityLists();
    renderEntities();
}

void Console::startSelection() {
    _selecting = true;
    // Uses the unscaled mouse position, because selectEntities multiplies the entity positions by
    // the full scale before comparing.
    _entRect->x = Input::get_mouseFlashX();
    _entRect->y = Input::get_mouseFlashY();
    _entRect->width = 0;
    _entRect->height = 0;
}

void Console::updateSelection() {
    // The size turns negative when the mouse goes left or up of the start; selectEntities sorts
    // that out on release.
    _entRect->width = Input::get_mouseFlashX() - _entRect->x;
    _entRect->height = Input::get_mouseFlashY() - _entRect->y;
    if (Input::mouseReleased) {
        selectEntities(*_entRect);
        renderEntities();
        _selecting = false;
        _entSelect->graphics->clear();
    } else {
        _entSelect->graphics->clear();
        _entSelect->graphics->lineStyle(1, 0xFFFFFF);
        _entSelect->graphics->drawRect(_entRect->x, _entRect->y, _entRect->width, _entRect->height);
    }
}

void Console::selectEntities(Rectangle& rect) {
    // Turns the caller's rectangle the right way round in place: x = 100 with width -30 becomes x
    // = 70 with width 30. A size of zero becomes 1, so that a plain click can still hit a marker.
    if (rect.width < 0) {
        rect.x += rect.width;
        rect.width = -rect.width;
    } else if (rect.width == 0) {
        rect.width = 1;
    }
    if (rect.height < 0) {
        rect.y += rect.height;
        rect.height = -rect.height;
    } else if (rect.height == 0) {
        rect.height = 1;
    }
    auto& square = *Kes::rect;
    square.width = 6;
    square.height = 6;
    // Without Control the new frame replaces the selection. With it the list stays, and the loop
    // below flips each entity it hits: a selected one is dropped and another one is added.
    if (!Input::check(Key::CONTROL)) SELECT_LIST.clear();
    const double camX = Kes::camera ? Kes::camera->x : 0, camY = Kes::camera ? Kes::camera->y : 0;
    for (auto& e : SCREEN_LIST) {
        // Around the marker dot as renderEntities draws it, scroll factors included.
        auto graphic = e->get_graphic();
        const double scrollX = graphic ? graphic->scrollX : 1, scrollY = graphic ? graphic->scrollY : 1;
        // An entity at 200 with the camera at 50, scroll factor 0.5 and scale 2 has its dot at
        // (200 - 25) * 2 = 350, so the square runs from 347 to 353.
        square.x = (e->get_x() - camX * scrollX) * Kes::screen->fullScaleX - 3;
        square.y = (e->get_y() - camY * scrollY) * Kes::screen->fullScaleY - 3;
        if (rect.intersects(square)) {
            auto it = std::find(SELECT_LIST.begin(), SELECT_LIST.end(), e);
            if (it != SELECT_LIST.end()) {
                SELECT_LIST.erase(it);
            } else {
                SELECT_LIST.push_back(e);
            }
        }
    }
}

void Console::selectAll() {
    const size_t n = SELECT_LIST.size();
    SELECT_LIST.clear();
    // Compares counts, which makes the key a toggle: with 5 entities in view and 5 selected the
    // selection ends up empty, and with 3 selected it becomes all 5.
    if (n != SCREEN_LIST.size()) SELECT_LIST = SCREEN_LIST;
    renderEntities();
}

void Console::startScrolling() {
    // With no more entries than fit there is no knob to drag, and _scrolling keeps its value.
    if (int32_t(LOG.size()) > _logLines && _logBarGlobal)
        _scrolling = _logBarGlobal->contains(Input::get_mouseFlashX(), Input::get_mouseFlashY());
}

void Console::updateScrolling() {
    // Ends the scroll once the button is up, though this last step still takes the mouse position.
    _scrolling = Input::mouseDown;
    if (_logBarGlobal)
        _logScroll =
            Kes::scaleClamp(Input::get_mouseFlashY(), _logBarGlobal->y, _logBarGlobal->get_bottom(), 0, 1);
    updateLog();
}

void Console::updateKeyMoving() {
    auto& p = *Kes::point;
    // When both keys of a pair are pressed, right wins over left, and down over up in the next
    // line.
    p.x = Input::pressed(Key::RIGHT) ? 1 : Input::pressed(Key::LEFT) ? -1 : 0;
    p.y = Input::pressed(Key::DOWN) ? 1 : Input::pressed(Key::UP) ? -1 : 0;
    if (p.x != 0 || p.y != 0) moveSelected(platform::toInt(p.x), platform::toInt(p.y));
}

void Console::updateKeyPanning() {
    auto& p = *Kes::point;
    p.x = Input::check(Key::RIGHT) ? 1 : Input::check(Key::LEFT) ? -1 : 0;
    p.y = Input::check(Key::DOWN) ? 1 : Input::check(Key::UP) ? -1 : 0;
    if (p.x != 0 || p.y != 0) panCamera(platform::toInt(p.x), platform::toInt(p.y));
}

void Console::updateEntityLists(bool fetchList) {
    auto scene = Kes::get_scene();
    if (fetchList) {
        ENTITY_LIST.clear();
        if (scene) scene->getAll(ENTITY_LIST);
        // Sets the counts to zero and keeps the keys, so a layer that has lost its last entity
        // stays listed with 0.
        for (auto& [layer, count] : LAYER_LIST) count = 0;
    }
    // Rebuilt on each call, because the camera and the layer switches can change without a new
    // fetch. SELECT_LIST is not touched, so an entity that leaves the view stays selected.
    SCREEN_LIST.clear();
    for (auto& e : ENTITY_LIST) {
        if (e->get_onCamera() && layerShown(e->get_layer())) SCREEN_LIST.push_back(e);
        // Every fetched entity counts, so that a hidden layer keeps its row and can be shown again.
        if (fetchList) ++LAYER_LIST[e->get_layer()];
    }
    if (fetchList) _layerList->set(LAYER_LIST);
}

void Console::renderEntities() {
    _entScreen->visible = _debug;
    // Takes over the screen's offset, so the markers move along with the picture, also during a
    // shake.
    _entScreen->x = Kes::screen ? Kes::screen->x : 0;
    _entScreen->y = Kes::screen ? Kes::screen->y : 0;
    if (!_debug) return;
    // The scale goes into the coordinates and not onto the sprite, so lines stay 1 wide and dots
    // keep a radius of 3 at any zoom.
    const double sx = Kes::screen ? Kes::screen->fullScaleX : 1,
                 sy = Kes::screen ? Kes::screen->fullScaleY : 1;
    auto& g = *_entScreen->graphics;
    g.clear();
    const double camX = Kes::camera ? Kes::camera->x : 0, camY = Kes::camera ? Kes::camera->y : 0;
    for (auto& e : SCREEN_LIST) {
        auto graphic = e->get_graphic();
        const double scrollX = graphic ? graphic->scrollX : 1, scrollY = graphic ? graphic->scrollY : 1;
        const bool selected = std::find(SELECT_LIST.begin(), SELECT_LIST.end(), e) != SELECT_LIST.end();
        const uint32_t rectColor = selected ? 0xFFFFFF : 0xFF0000, dotColor = selected ? 0xFFFFFF : 0x00FF00;
        // An entity without area gets the dot alone, and its mask is not drawn either.
        if (e->width != 0 && e->height != 0) {
            g.lineStyle(1, rectColor);
            g.drawRect((e->get_x() - e->originX - camX * scrollX) * sx,
                       (e->get_y() - e->originY - camY * scrollY) * sy, e->width * sx, e->height * sy);
            if (debugDraw_ && e->get_mask()) {
                g.lineStyle(1, 0x0000FF);
                e->get_mask()->debugDraw(g, sx, sy);
            }
        }
        g.lineStyle(1, dotColor);
        g.drawCircle((e->get_x() - camX * scrollX) * sx, (e->get_y() - camY * scrollY) * sy, 3);
    }
}

void Console::updateLog() {
    const int32_t width = get_width(), height = get_height();
    _logHeight = height - 60;
    if (_logBar) _logBar->height = height - 68;
    auto& g = *_logRead->graphics;
    const double w0 = _logReadText0->get_width();
    if (!_paused) {
        // The running log takes the lowest 40 pixels: 20 for the caption tab and 20 for the latest
        // entry.
        _logRead->y = height - 40;
        _logReadText1->set_height(20);
        g.clear();
        g.beginFill(0x000000, 0.75);
        drawCaptionTab(g, w0);
        g.drawRect(0, 20, width, 20);
        _logReadText1->set_text(LOG.empty() ? std::string() : LOG.back());
        _logReadText1->x = 2;
        _logReadText1->y = 21;
        for (auto* t : {&_logReadText1, &_fpsReadText, &_fpsInfoText0, &_fpsInfoText1, &_memReadText,
                        &_entReadText, &_debReadText0, &_debReadText1})
            (*t)->selectable = false;
        return;
    }
    _logRead->y = 40;
    g.clear();
    g.beginFill(0x000000, 0.75);
    drawCaptionTab(g, w0);
    g.drawRect(0, 20, width, _logHeight);
    const Rectangle bar = _logBar ? *_logBar : Rectangle(8, 24, 16, height - 68);
    g.beginFill(0x202020, 1);
    g.drawRoundRect(bar.x, bar.y, bar.width, bar.height, 16, 16);
    const int32_t n = int32_t(std::min<size_t>(LOG.size(), size_t(INT32_MAX)));
    if (n > _logLines) {
        g.beginFill(0xFFFFFF, 1);
        // The knob is 12 high and keeps a margin of 2. With a bar 412 high at y = 24 it moves from
        // 26 to 422, where its lower edge is at 434 and the bar's at 436.
        g.drawRoundRect(bar.x + 2, platform::toInt(bar.y + 2 + (bar.height - 16) * _logScroll), 12, 12, 12,
                        12);
    }
    std::string text;
    if (n > 0) {
        // Rounds to the nearest line: 100 entries with 49 shown and the knob at 0.5 start at 26
        // and end before 75. At 1 the start is 51, so the last entry is the bottom line.
        const int32_t first =
            n > _logLines ? platform::toInt(std::floor((n - _logLines) * _logScroll + 0.5)) : 0;
        // A window too small for one line shows none; the range always stays inside the log.
        const int32_t last = std::min(n, first + std::max(0, std::min(_logLines, n)));
        for (int32_t i = std::max(0, first); i < last; ++i) text += LOG[size_t(i)] + "\n";
    }
    _logReadText1->set_text(text);
    _logReadText1->set_height(_logHeight);
    _logReadText1->x = 32;
    _logReadText1->y = 24;
    for (auto* t :
         {&_fpsReadText, &_fpsInfoText0, &_fpsInfoText1, &_memReadText, &_entReadText, &_debReadText1})
        (*t)->selectable = true;
}

std::string Console::memoryText(double bytes) const {
    // Rounds to two decimals: 12345678 bytes come out as 11.77.
    const double m = std::floor(bytes / 1024 / 1024 * 100 + 0.5) / 100;
    return (bigLayout() ? std::string("Mem: ") : std::string()) + platform::floatToString(m) + "MB";
}

void Console::updateFPSRead() {
    _fpsReadText->set_text("FPS: " + intText(platform::toInt(Kes::frameRate)));
    _fpsInfoText0->set_text("Update: " + platform::floatToString(Kes::_updateTime) + "ms\n" +
                            "Render: " + platform::floatToString(Kes::_renderTime) + "ms");
    _fpsInfoText1->set_text("System: " + platform::floatToString(Kes::_systemTime) + "ms\n" +
                            "Game: " + platform::floatToString(Kes::_gameTime) + "ms");
    const double bytes = memorySource ? memorySource() : platform::os::allocatedBytes();
    _memReadText->set_text(memoryText(bytes));
}

void Console::updateEntityCount() {
    auto scene = Kes::get_scene();
    _entReadText->set_text(intText(scene ? scene->get_count() : 0) + " Entities");
}

void Console::updateDebugRead() {
    const bool big = bigLayout();
    const int32_t height = get_height();
    auto scene = Kes::get_scene();
    const double sceneCamX = scene && scene->camera ? scene->camera->x : 0;
    const double sceneCamY = scene && scene->camera ? scene->camera->y : 0;
    const double mx = Kes::screen ? Kes::screen->get_mouseX() : 0,
                 my = Kes::screen ? Kes::screen->get_mouseY() : 0;
    // The logical mouse position plus the scene's camera gives the place in the scene: 100 with
    // the camera at 50 shows 150.
    std::string text = "Mouse: " + intText(platform::toInt(mx + sceneCamX)) + ", " +
                       intText(platform::toInt(my + sceneCamY)) +
                       "\nCamera: " + platform::floatToString(Kes::camera ? Kes::camera->x : 0) + ", " +
                       platform::floatToString(Kes::camera ? Kes::camera->y : 0);
    if (SELECT_LIST.size() == 1) {
        const Entity& e = *SELECT_LIST.front();
        text += "\n\n- " + e.className() + " -\n";
        for (const auto& name : WATCH_LIST) {
            // Names for which watchedField has no value, such as "layer", are left out.
            if (auto v = watchedField(e, name)) text += "\n" + name + ": " + *v;
        }
    } else if (SELECT_LIST.size() > 1) {
        text += "\n\nSelected: " + intText(int32_t(SELECT_LIST.size()));
    }
    _debReadText1->set_text(text);
    // Has to follow set_text and come before the measuring below, because the font size decides
    // the text's width and height.
    _debReadText1->setTextFormat(*format(big ? 16 : 8));
    _debReadText1->set_width(std::max(_debReadText1->get_textWidth() + 4, _debReadText0->get_width()));
    // The height includes the field's own y, so the panel can be placed from it: y = 24 and a text
    // 60 high give 88, and in a window 480 high the panel starts at 392.
    _debReadText1->set_height(_debReadText1->y + _debReadText1->get_textHeight() + 4);
    _debRead->y = platform::toInt(height - _debReadText1->get_height());
    auto& g = *_debRead->graphics;
    g.clear();
    g.beginFill(0x000000, 0.75);
    drawCaptionTab(g, _debReadText0->get_width());
    g.drawRoundRect(-20, 20, _debReadText1->get_width() + 40, height - _debRead->y, 40, 40);
}

void Console::updateButtons() {
    if (!_butDebug) return;
    if (!bigLayout()) {
        // The button panel reaches 20 to its left and so begins at 160, where the small frame rate
        // panel ends.
        _butRead->x = 180;
    } else {
        const double r = _fpsInfo->x + _fpsInfoText0->get_width() + _fpsInfoText1->get_width();
        // Centres the panel, whose middle is at 30, between the timings and the entity count: from
        // 195 to 695 the middle is 445, so x becomes 415.
        _butRead->x = r + platform::toInt((_entRead->x - r) * 0.5) - 30;
    }
    // Play and pause follow the engine's flag, the other buttons the console's, as the two can
    // differ.
    const bool enginePaused = Kes::engine && Kes::engine->paused;
    _butDebug->visible = _paused && !_debug;
    _butOutput->visible = _paused && _debug;
    _butPlay->visible = enginePaused;
    _butPause->visible = !enginePaused;
    _butStep->visible = _paused;

    if (hovered(*_butDebug)) {
        _butDebug->alpha = _butOutput->alpha = 1;
        if (Input::mousePressed) set_debug(!_debug);
    } else {
        _butDebug->alpha = _butOutput->alpha = 0.5;
    }
    // One test serves both buttons, since play and pause lie at the same place and a hidden button
    // can still be hovered.
    if (hovered(*_butPlay)) {
        _butPlay->alpha = _butPause->alpha = 1;
        if (Input::mousePressed && Kes::engine) {
            Kes::engine->paused = !Kes::engine->paused;
            renderEntities();
        }
    } else {
        _butPlay->alpha = _butPause->alpha = 0.5;
    }
    if (hovered(*_butStep)) {
        _butStep->alpha = 1;
        if (Input::mousePressed) stepFrame();
    } else {
        _butStep->alpha = 0.5;
    }
}

}  // namespace kestrune::debug

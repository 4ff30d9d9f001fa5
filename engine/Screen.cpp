/*
 * Holds the transform that places the game picture in the window and, in BUFFER mode, the two
 * bitmaps it is drawn into. The setters for offset, origin, scale and angle store a changed value
 * and then call updateTransformation, which rebuilds the matrix from all of them and hands it to
 * the sprite. resize creates the buffers; after that swap picks the one to draw into, refresh
 * clears it and redraw shows it, so swap belongs before the drawing and redraw after it. update
 * shakes the picture through set_x and set_y, and the mouse is found by inverting the matrix that
 * places the sprite.
 */
#include "kestrune/engine/Screen.h"

#include <algorithm>
#include <numbers>
#include <stdexcept>

#include "kestrune/engine/Engine.h"
#include "kestrune/engine/Kes.h"
#include "kestrune/engine/graphics/Image.h"
#include "kestrune/engine/graphics/atlas/Atlas.h"
#include "kestrune/platform/app/Lib.h"
#include "kestrune/platform/runtime/Float.h"
#include "kestrune/platform/runtime/GeneralRandom.h"

namespace kestrune {

using platform::toInt;

namespace {

// The screen sprite is placed by a whole affine matrix, which x, y, scale and rotation cannot
// express (a non-uniform scale with a rotation).
class ScreenSprite : public platform::Sprite {
public:
    platform::Matrix transformMatrix;
    std::vector<std::shared_ptr<platform::Object>> filters;

    void renderTree(platform::Renderer& r, const platform::RenderState& parent) override {
        if (!visible) return;
        platform::RenderState state;
        state.world = transformMatrix;
        // The sprite's own transform applies first and the parent's after it. localMouse joins the
        // matrices in the same order, so the two must change together.
        state.world.concat(parent.world);
        state.alpha = parent.alpha * alpha;
        renderContent(r, state);
        renderChildren(r, state);
    }
};

// The cast is unchecked: _sprite must go on pointing at the ScreenSprite that the constructor
// made.
ScreenSprite& screenSprite(const std::shared_ptr<platform::Sprite>& s) {
    return static_cast<ScreenSprite&>(*s);
}

bool bufferMode() { return Kes::renderMode == RenderMode::BUFFER; }

// Keeps 2 * magnitude + 1 and the offsets it gives inside the 32-bit range.
constexpr int32_t kMaxShake = (2147483647 - 1) / 2;

}  // namespace

// A virtual call from a constructor runs this class's init, not an override in a derived class.
Screen::Screen() : _sprite(std::make_shared<ScreenSprite>()) { init(); }

// On a new Screen the setters find their values already in place and return early, so the explicit
// updateTransformation call is what first creates _matrix. It is also needed because _angle is
// written past its setter.
void Screen::init() {
    set_originY(0);
    set_originX(0);
    set_y(0);
    set_x(0);
    _angle = 0;
    _current = 0;
    set_scaleY(1);
    set_scaleX(1);
    set_scale(1);
    updateTransformation();
    if (Kes::engine) {
        if (Kes::engine->contains(_sprite.get())) Kes::engine->removeChild(_sprite.get());
        // In HARDWARE mode the sprite stays off the display list: it only carries the transform
        // that maps the mouse.
        if (bufferMode()) Kes::engine->addChild(_sprite);
    }
}

void Screen::disposeBitmap(const std::shared_ptr<platform::Bitmap>& bitmap) {
    if (!bitmap) return;
    _sprite->removeChild(bitmap.get());
    if (bitmap->bitmapData) bitmap->bitmapData->dispose();
}

void Screen::resize() {
    width = Kes::width;
    height = Kes::height;
    if (bufferMode()) {
        for (auto& b : _bitmap) disposeBitmap(b);
        _bitmap.clear();
        // A logical size below one pixel still gets drawable (clipping) buffers.
        for (int i = 0; i < 2; ++i) {
            auto data = Kes::createBitmap(std::max(width, 1), std::max(height, 1), true);
            _bitmap.push_back(
                std::make_shared<platform::Bitmap>(data, platform::PixelSnapping::NEVER, _smoothing));
        }
        _sprite->addChild(_bitmap[0]);
        _bitmap[0]->visible = true;
        _sprite->addChild(_bitmap[1]);
        _bitmap[1]->visible = false;
        // A frame's blits are drawn together when the buffer is shown, in bands over the cores.
        for (auto& b : _bitmap) b->bitmapData->set_deferred(true);
        // After a resize that replaced older buffers, Kes::buffer still refers to disposed pixels
        // until this assignment.
        Kes::buffer = _bitmap[0]->bitmapData;
    }
    // Matches bitmap 0 being the visible one, so the next swap turns to bitmap 1, which is still
    // hidden.
    _current = 0;
    needsResize = false;
}

void Screen::swap() {
    if (!bufferMode() || _bitmap.size() < 2) return;
    _current = 1 - _current;
    Kes::buffer = _bitmap[_current]->bitmapData;
}

void Screen::addFilter(std::vector<std::shared_ptr<platform::Object>> filter) {
    screenSprite(_sprite).filters = std::move(filter);
}

void Screen::refresh() {
    if (!Kes::buffer || !Kes::bounds) return;
    // The stage colour goes in as it is, alpha 0: the cleared buffer lets the stage show through.
    Kes::buffer->fillRect(*Kes::bounds, get_color());
}

void Screen::redraw() {
    if (!bufferMode() || _bitmap.size() < 2) return;
    _bitmap[_current]->visible = true;
    _bitmap[1 - _current]->visible = false;
}

// Without an angle the two origin steps cancel: with full scale 2 and originX 10, tx goes to -20
// and back to 0, so the origin has an effect just while the picture is rotated. The offset comes
// last and is not scaled.
void Screen::updateTransformation() {
    if (!_matrix) _matrix = std::make_shared<platform::Matrix>();
    platform::Matrix& m = *_matrix;
    m.b = 0;
    m.c = 0;
    m.a = fullScaleX;
    m.d = fullScaleY;
    m.tx = m.a * -originX;
    m.ty = m.d * -originY;
    if (_angle != 0) m.rotate(_angle);
    m.tx += fullScaleX * originX;
    m.ty += fullScaleY * originY;
    platform::Matrix withoutOffset = m;
    m.tx += x;
    m.ty += y;
    // In BUFFER mode the sprite sits on the engine sprite, which set_x and set_y already move by
    // the offset: the sprite's own transform leaves it out, or the picture would move twice.
    screenSprite(_sprite).transformMatrix = bufferMode() ? withoutOffset : m;
}

void Screen::update() {
    if (_shakeTime > 0) {
        // The field is public and may have been written without the clamp in shake.
        int32_t m = std::clamp(_shakeMagnitude, 0, kMaxShake);
        int32_t sx = platform::GeneralRandom::below(2 * m + 1);
        int32_t sy = platform::GeneralRandom::below(2 * m + 1);
        // Moves x by the difference between the new and the previous offset, so the resting
        // position survives. With m = 4, x = 100, _shakeX = 3 and sx = 6, the new offset is 2 and
        // x becomes 99, which is 97 + 2. The sum is made in double because it could leave the
        // 32-bit range.
        set_x(toInt(double(x) + sx - _shakeX - m));
        set_y(toInt(double(y) + sy - _shakeY - m));
        _shakeX = sx - m;
        _shakeY = sy - m;
        _shakeTime -= Kes::elapsed;
        if (_shakeTime < 0) _shakeTime = 0;
    } else if (_shakeX != 0 || _shakeY != 0) {
        // The first update after the time has run out, or after shakeStop, takes the last offset
        // back out.
        set_x(toInt(double(x) - _shakeX));
        set_y(toInt(double(y) - _shakeY));
        _shakeX = 0;
        _shakeY = 0;
    }
}

uint32_t Screen::get_color() const { return Kes::stage ? Kes::stage->get_color() : 0; }

uint32_t Screen::set_color(uint32_t value) {
    if (Kes::stage) Kes::stage->set_color(value);
    return value;
}

int32_t Screen::set_x(int32_t value) {
    if (x == value) return x;
    x = value;
    if (Kes::engine) Kes::engine->x = value;
    updateTransformation();
    return x;
}

int32_t Screen::set_y(int32_t value) {
    if (y == value) return y;
    y = value;
    if (Kes::engine) Kes::engine->y = value;
    updateTransformation();
    return y;
}

int32_t Screen::set_originX(int32_t value) {
    if (originX == value) return originX;
    originX = value;
    updateTransformation();
    return originX;
}

int32_t Screen::set_originY(int32_t value) {
    if (originY == value) return originY;
    originY = value;
    updateTransformation();
    return originY;
}

double Screen::set_scaleX(double value) {
    if (scaleX == value) return scaleX;
    scaleX = value;
    // Kept as a product here and in set_scale, so that either factor can change alone: scaleX 2
    // with scale 1.5 gives 3.
    fullScaleX = value * scale;
    updateTransformation();
    needsResize = true;
    return scaleX;
}

double Screen::set_scaleY(double value) {
    if (scaleY == value) return scaleY;
    scaleY = value;
    fullScaleY = value * scale;
    updateTransformation();
    needsResize = true;
    return scaleY;
}

double Screen::set_scale(double value) {
    if (scale == value) return scale;
    scale = value;
    fullScaleX = value * scaleX;
    fullScaleY = value * scaleY;
    updateTransformation();
    needsResize = true;
    return scale;
}

double Screen::get_angle() const { return _angle * (-180 / std::numbers::pi); }

double Screen::set_angle(double value) {
    // Stored in radians with the sign turned: 90 is kept as -pi/2, and get_angle turns it back to
    // 90.
    double r = value * (std::numbers::pi / -180);
    if (r == _angle) return value;
    _angle = r;
    updateTransformation();
    return value;
}

bool Screen::get_smoothing() const {
    if (!bufferMode()) return graphics::atlas::Atlas::smooth;
    return _bitmap.empty() ? _smoothing : _bitmap[0]->smoothing;
}

bool Screen::set_smoothing(bool value) {
    // In HARDWARE mode the flag is the one shared by the atlases, and _smoothing keeps its value.
    if (!bufferMode()) {
        graphics::atlas::Atlas::smooth = value;
        return value;
    }
    _smoothing = value;
    if (_bitmap.size() > 1) _bitmap[1]->smoothing = value;
    if (!_bitmap.empty()) _bitmap[0]->smoothing = value;
    return value;
}

// Maps the window position back to logical pixels. In HARDWARE mode with full scale 2 and x = 10,
// a stage mouse at 50 gives (50 - 10) / 2 = 20. The matrix is a copy, so inverting it leaves the
// sprite's transform alone.
platform::Point Screen::localMouse() const {
    platform::Stage* stage = Kes::stage ? Kes::stage : platform::Lib::get_stage().get();
    if (!stage) return {};
    platform::Matrix m = screenSprite(_sprite).transformMatrix;
    if (auto* parent = _sprite->get_parent()) m.concat(parent->concatenatedMatrix());
    m.invert();
    return m.transformPoint(platform::Point(stage->stageMouseX(), stage->stageMouseY()));
}

int32_t Screen::get_mouseX() const { return toInt(localMouse().x); }

int32_t Screen::get_mouseY() const { return toInt(localMouse().y); }

std::shared_ptr<graphics::Image> Screen::capture() const {
    if (!bufferMode()) throw std::runtime_error("Screen.capture only supported with buffer rendering");
    // The cast turns a negative index into a huge one, so a single comparison rejects both ends.
    if (static_cast<size_t>(_current) >= _bitmap.size() || !_bitmap[_current]->bitmapData) return nullptr;
    return std::make_shared<graphics::Image>(
        graphics::ImageType::fromBitmapData(_bitmap[_current]->bitmapData->clone()));
}

void Screen::shake(int32_t magnitude, double duration) {
    // A negative amplitude has no meaning (and no random integer below 2m + 1 < 1).
    _shakeMagnitude = std::clamp(magnitude, 0, kMaxShake);
    // The longer time wins, while the new magnitude replaces the old at once: with 2 seconds left,
    // a call for 0.5 changes the strength and keeps the 2 seconds.
    if (duration > _shakeTime) _shakeTime = duration;
}

void Screen::shakeStop() { _shakeTime = 0; }

const platform::FieldTable* Screen::fieldTable() const {
    using ReadOnly = int32_t (Screen::*)(int32_t);
    // Built on the first call and shared by all screens. The mouse coordinates get a null setter,
    // cast to a member function type because a bare nullptr carries none.
    static const platform::FieldTable table =
        platform::FieldTable()
            .property("x", &Screen::get_x, &Screen::set_x)
            .property("y", &Screen::get_y, &Screen::set_y)
            .property("originX", &Screen::get_originX, &Screen::set_originX)
            .property("originY", &Screen::get_originY, &Screen::set_originY)
            .property("scaleX", &Screen::get_scaleX, &Screen::set_scaleX)
            .property("scaleY", &Screen::get_scaleY, &Screen::set_scaleY)
            .property("scale", &Screen::get_scale, &Screen::set_scale)
            .property("angle", &Screen::get_angle, &Screen::set_angle)
            .property("mouseX", &Screen::get_mouseX, ReadOnly(nullptr))
            .property("mouseY", &Screen::get_mouseY, ReadOnly(nullptr))
            .member("width", &Screen::width)
            .member("height", &Screen::height);
    return &table;
}

}  // namespace kestrune

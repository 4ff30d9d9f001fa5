/*
 * Pools texture sheets by name and batches their tiles so that many tiles share one draw call.
 * prepareTile turns scale and angle into a matrix, prepareTileMatrix makes the sheet active and
 * picks a batch, and write appends the record. flush sends both batches to the graphics set by
 * startScene, so that call comes first. A batch waits until another value becomes active, a flag
 * is set or flush is called, so the last one needs set_active(nullptr) or a flush.
 */
#include "kestrune/engine/graphics/atlas/AtlasData.h"

#include <cmath>
#include <numbers>
#include <span>
#include <stdexcept>

#include "kestrune/engine/Kes.h"
#include "kestrune/engine/Scene.h"
#include "kestrune/engine/graphics/atlas/Atlas.h"
#include "kestrune/engine/graphics/atlas/AtlasRegion.h"

namespace kestrune::graphics::atlas {

using platform::Tilesheet;

AtlasData* AtlasData::active = nullptr;
Scene* AtlasData::_scene = nullptr;
std::map<std::string, std::shared_ptr<AtlasData>> AtlasData::_dataPool;
int32_t AtlasData::_uniqueId = 0;

namespace {
// The graphics the batches go to: the started scene's sprite's, shared so that a scene released
// after its last frame leaves nothing dangling.
std::shared_ptr<platform::Graphics>& target() {
    static std::shared_ptr<platform::Graphics> graphics;
    return graphics;
}
}  // namespace

std::shared_ptr<AtlasData> AtlasData::create(std::shared_ptr<platform::BitmapData> bd,
                                             std::optional<std::string> name, std::optional<int32_t> flags) {
    (void)flags;
    if (!bd) throw std::invalid_argument("AtlasData needs a bitmap");
    // The first unnamed sheet is "bitmapData_0", the next "bitmapData_1". initStatics restarts the
    // count, which would collide with pooled names if it did not clear the pool too.
    if (!name) name = "bitmapData_" + std::to_string(_uniqueId++);
    // Checked before the texture is made, so a rejected duplicate costs nothing.
    if (_dataPool.count(*name))
        throw std::runtime_error("There should never be a duplicate AtlasData instance!");
    std::shared_ptr<AtlasData> data(new AtlasData());
    data->_tilesheet = std::make_shared<Tilesheet>(bd);
    data->_name = *name;
    _dataPool[*name] = data;
    data->width = bd->get_width();
    data->height = bd->get_height();
    return data;
}

AtlasData::~AtlasData() {
    // active is a raw pointer that owns nothing; a sheet freed while active would leave set_active
    // flushing freed memory.
    if (active == this) active = nullptr;
}

void AtlasData::initStatics() {
    active = nullptr;
    _scene = nullptr;
    target().reset();
    _dataPool.clear();
    _uniqueId = 0;
}

std::shared_ptr<AtlasData> AtlasData::getAtlasDataByName(const std::string& name, bool create) {
    auto it = _dataPool.find(name);
    if (it != _dataPool.end()) return it->second;
    if (!create) return nullptr;
    std::shared_ptr<platform::BitmapData> bd = Kes::getBitmap(name);
    // A missing image is not pooled, so the next lookup asks Kes again.
    return bd ? AtlasData::create(std::move(bd), name) : nullptr;
}

void AtlasData::startScene(Scene& scene) {
    _scene = &scene;
    target() = scene.sprite->get_graphics();
    target()->clear();
}

AtlasData* AtlasData::set_active(AtlasData* value) {
    if (value == active) return value;
    if (active) active->flush();
    active = value;
    return value;
}

void AtlasData::destroyAll() {
    // destroy erases from _dataPool, which would break a loop running over the map. The copies
    // also keep each sheet alive until its own destroy has returned.
    std::vector<std::shared_ptr<AtlasData>> all;
    all.reserve(_dataPool.size());
    for (auto& [name, data] : _dataPool) all.push_back(data);
    for (auto& data : all) data->destroy();
}

void AtlasData::reload(std::shared_ptr<platform::BitmapData> bd) {
    Kes::overwriteBitmapCache(_name, std::move(bd));
}

void AtlasData::destroy() {
    // Pending tiles of a destroyed sheet are dropped rather than drawn from a disposed bitmap.
    _dataIndex = _smoothDataIndex = 0;
    if (active == this) active = nullptr;
    Kes::removeBitmap(_name);
    auto it = _dataPool.find(_name);
    // Another sheet may have been pooled under this name since this one left; the identity check
    // keeps that one in the pool.
    if (it != _dataPool.end() && it->second.get() == this) _dataPool.erase(it);
}

std::shared_ptr<AtlasRegion> AtlasData::createRegion(const platform::Rectangle& rect,
                                                     const platform::Point* center) {
    (void)center;
    return std::make_shared<AtlasRegion>(sharedAs<AtlasData>(), rect.clone());
}

void AtlasData::flush() {
    // Without a started scene there is nowhere to draw: the batch is dropped, never kept.
    platform::Graphics* graphics = target().get();
    if (_dataIndex != 0) {
        // A flush resets only the index, so the vector can hold old numbers past _dataIndex; the
        // count passed along marks where the batch ends.
        if (graphics)
            _tilesheet->drawTiles(*graphics, std::span<const double>(_data), false, _renderFlags, _dataIndex);
        _dataIndex = 0;
    }
    // Drawn second, so within one flush a smoothed tile lies over the plain ones, even those
    // appended after it.
    if (_smoothDataIndex != 0) {
        if (graphics) {
            _tilesheet->drawTiles(*graphics, std::span<const double>(_smoothData), true, _renderFlags,
                                  _smoothDataIndex);
        }
        _smoothDataIndex = 0;
    }
}

void AtlasData::write(std::vector<double>& batch, int32_t& index, const platform::Rectangle& rect, double x,
                      double y, double a, double b, double c, double d, double red, double green, double blue,
                      double alpha) {
    size_t at = static_cast<size_t>(index);
    // 14 is the longest record: 10 values, 3 for colour and 1 for alpha. From empty the vector
    // grows to 14, 28, then 56 numbers, since the third tile needs 42 and doubling gives more.
    if (batch.size() < at + 14) batch.resize(std::max(at + 14, batch.size() * 2));
    double* p = batch.data() + at;
    *p++ = x;
    *p++ = y;
    *p++ = rect.x;
    *p++ = rect.y;
    *p++ = rect.width;
    *p++ = rect.height;
    *p++ = a;
    *p++ = b;
    *p++ = c;
    *p++ = d;
    // The record length must match what _renderFlags tells drawTiles: without colour the next tile
    // starts 11 numbers on, not 14.
    if (_flagRGB) {
        *p++ = red;
        *p++ = green;
        *p++ = blue;
    }
    if (_flagAlpha) *p++ = alpha;
    index = static_cast<int32_t>(p - batch.data());
}

void AtlasData::prepareTileMatrix(const platform::Rectangle& rect, int32_t layer, double tx, double ty,
                                  double a, double b, double c, double d, double red, double green,
                                  double blue, double alpha, std::optional<bool> smooth) {
    (void)layer;  // the picture's layering comes from the order the scene renders in
    set_active(this);
    if (smooth.value_or(Atlas::smooth)) {
        write(_smoothData, _smoothDataIndex, rect, tx, ty, a, b, c, d, red, green, blue, alpha);
    } else {
        write(_data, _dataIndex, rect, tx, ty, a, b, c, d, red, green, blue, alpha);
    }
}

void AtlasData::prepareTile(const platform::Rectangle& rect, double x, double y, int32_t layer, double scaleX,
                            double scaleY, double angle, double red, double green, double blue, double alpha,
                            std::optional<bool> smooth) {
    double a = scaleX, b = 0, c = 0, d = scaleY;
    if (angle != 0) {
        // The two minus signs cancel: an angle of 90 gives theta = pi/2, so with both scales 1 the
        // matrix is about a = 0, b = -1, c = 1, d = 0.
        double theta = (std::numbers::pi / -180) * -angle;
        double cs = std::cos(theta), sn = std::sin(theta);
        a = cs * scaleX;
        b = -sn * scaleY;
        c = sn * scaleX;
        d = cs * scaleY;
    }
    prepareTileMatrix(rect, layer, x, y, a, b, c, d, red, green, blue, alpha, smooth);
}

void AtlasData::flushBeforeFlagChange() {
    if (hasPendingTiles()) flush();
}

bool AtlasData::set_alpha(bool value) {
    flushBeforeFlagChange();
    // The bit tells drawTiles the layout and _flagAlpha tells write. Both change together after
    // the flush, so no batch mixes records with and without alpha.
    _renderFlags = value ? (_renderFlags | Tilesheet::TILE_ALPHA) : (_renderFlags & ~Tilesheet::TILE_ALPHA);
    _flagAlpha = value;
    return value;
}

bool AtlasData::set_rgb(bool value) {
    flushBeforeFlagChange();
    _renderFlags = value ? (_renderFlags | Tilesheet::TILE_RGB) : (_renderFlags & ~Tilesheet::TILE_RGB);
    _flagRGB = value;
    return value;
}

int32_t AtlasData::get_blend() const {
    if (_renderFlags & BLEND_ADD) return BLEND_ADD;
    if (_renderFlags & BLEND_MULTIPLY) return BLEND_MULTIPLY;
    return _renderFlags & BLEND_SCREEN;
}

int32_t AtlasData::set_blend(int32_t value) {
    flushBeforeFlagChange();
    // 0x70000 covers the three blend bits, so at most one is set afterwards. 0x30000, ADD and
    // MULTIPLY together, is refused and leaves none.
    _renderFlags &= ~0x70000;
    if (value == BLEND_NONE || value == BLEND_ADD || value == BLEND_MULTIPLY || value == BLEND_SCREEN) {
        _renderFlags |= value;
        return value;
    }
    return 0;
}

AtlasDataType::AtlasDataType(const std::string& name)
    : data_(AtlasData::getAtlasDataByName(name, true)), name_(name) {}
AtlasDataType::AtlasDataType(const char* name) : AtlasDataType(std::string(name)) {}
// create throws on null, so a null bitmap becomes a null sheet here, which Atlas accepts.
AtlasDataType::AtlasDataType(std::shared_ptr<platform::BitmapData> bd)
    : data_(bd ? AtlasData::create(std::move(bd)) : nullptr) {}

}  // namespace kestrune::graphics::atlas

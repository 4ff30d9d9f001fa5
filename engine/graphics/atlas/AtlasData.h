#pragma once
// The hardware path's texture: one sheet per image, pooled by name so that every graphic drawn
// from one image shares it. A sheet also owns the frame's tile batches (plain and smoothed):
// graphics append one record of numbers per tile and the sheet hands each batch to its
// Tilesheet in one drawTiles call, into the Graphics of the scene given to startScene. At most
// one sheet is active; appending to another one flushes it first, so tiles keep their order.
// The pool owns the sheets until destroy; the scene's Graphics is shared, the scene borrowed.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kestrune/platform/display/BitmapData.h"
#include "kestrune/platform/display/Graphics.h"
#include "kestrune/platform/display/Tilesheet.h"
#include "kestrune/platform/geom/Point.h"
#include "kestrune/platform/geom/Rectangle.h"
#include "kestrune/platform/runtime/Object.h"

namespace kestrune {
class Scene;
}

namespace kestrune::graphics::atlas {

class AtlasRegion;

class AtlasData : public platform::Object {
public:
    static constexpr int32_t BLEND_NONE = 0;
    static constexpr int32_t BLEND_ADD = 0x10000;
    static constexpr int32_t BLEND_NORMAL = 0;
    static constexpr int32_t BLEND_MULTIPLY = 0x20000;
    static constexpr int32_t BLEND_SCREEN = 0x40000;

    // A new sheet of bd, pooled under name (a generated "bitmapData_N" when absent). A name
    // already pooled throws "There should never be a duplicate AtlasData instance!" and the
    // pool keeps the first sheet. flags is accepted and not used.
    static std::shared_ptr<AtlasData> create(std::shared_ptr<platform::BitmapData> bd,
                                             std::optional<std::string> name = std::nullopt,
                                             std::optional<int32_t> flags = std::nullopt);

    int32_t width = 0;
    int32_t height = 0;
    std::string _name;
    int32_t _layerIndex = 0;
    int32_t _renderFlags = 60;
    bool _flagRGB = true;
    bool _flagAlpha = true;
    std::shared_ptr<platform::Tilesheet> _tilesheet;
    std::vector<double> _data;
    int32_t _dataIndex = 0;
    std::vector<double> _smoothData;
    int32_t _smoothDataIndex = 0;

    // The sheet whose batches are being filled; change it only through set_active.
    static AtlasData* active;
    static Scene* _scene;
    static std::map<std::string, std::shared_ptr<AtlasData>> _dataPool;
    static int32_t _uniqueId;

    [[nodiscard]] static std::shared_ptr<AtlasData> getAtlasDataByName(const std::string& name,
                                                                       bool create = false);
    // The scene's sprite receives the batches from now on; its drawing is cleared.
    static void startScene(Scene& scene);
    // Flushes the active sheet when value is another one.
    static AtlasData* set_active(AtlasData* value);
    static void destroyAll();
    // Forgets the scene, the active sheet, the pool and the name counter.
    static void initStatics();

    // Replaces the engine's cached bitmap of this name; the texture keeps its bitmap.
    virtual void reload(std::shared_ptr<platform::BitmapData> bd);
    // Disposes the engine's cached bitmap of this name and leaves the pool.
    virtual void destroy();
    virtual std::shared_ptr<AtlasRegion> createRegion(const platform::Rectangle& rect,
                                                      const platform::Point* center = nullptr);
    // Draws the plain batch, then the smoothed one, and empties both.
    virtual void flush();
    virtual void prepareTileMatrix(const platform::Rectangle& rect, int32_t layer, double tx, double ty,
                                   double a, double b, double c, double d, double red, double green,
                                   double blue, double alpha, std::optional<bool> smooth = std::nullopt);
    // angle in degrees, counter-clockwise on screen.
    virtual void prepareTile(const platform::Rectangle& rect, double x, double y, int32_t layer,
                             double scaleX, double scaleY, double angle, double red, double green,
                             double blue, double alpha, std::optional<bool> smooth = std::nullopt);
    virtual bool get_alpha() const { return (_renderFlags & platform::Tilesheet::TILE_ALPHA) != 0; }
    virtual bool set_alpha(bool value);
    virtual bool get_rgb() const { return (_renderFlags & platform::Tilesheet::TILE_RGB) != 0; }
    virtual bool set_rgb(bool value);
    virtual int32_t get_blend() const;
    // Only the four blend values are taken; anything else leaves no blend and returns 0.
    virtual int32_t set_blend(int32_t value);
    virtual std::string toString() const { return _name; }

    // Values written to the batches since their last flush.
    bool hasPendingTiles() const { return _dataIndex != 0 || _smoothDataIndex != 0; }

private:
    AtlasData() = default;

public:
    ~AtlasData() override;

private:
    void write(std::vector<double>& batch, int32_t& index, const platform::Rectangle& rect, double x,
               double y, double a, double b, double c, double d, double red, double green, double blue,
               double alpha);
    // A layout or blend change must not mix with records already written.
    void flushBeforeFlagChange();
};

// A sheet argument given as an asset name, a bitmap or a sheet.
class AtlasDataType {
public:
    AtlasDataType(const std::string& name);  // NOLINT: converts like the source it stands for
    AtlasDataType(const char* name);         // NOLINT
    AtlasDataType(std::shared_ptr<platform::BitmapData> bd);                    // NOLINT
    AtlasDataType(std::shared_ptr<AtlasData> data) : data_(std::move(data)) {}  // NOLINT

    // The pooled sheet, one made from the engine's cached bitmap, or null without such an image.
    static AtlasDataType fromString(const std::string& name) { return AtlasDataType(name); }
    static AtlasDataType fromBitmapData(std::shared_ptr<platform::BitmapData> bd) {
        return AtlasDataType(std::move(bd));
    }
    static AtlasDataType fromAtlasData(std::shared_ptr<AtlasData> data) {
        return AtlasDataType(std::move(data));
    }

    const std::shared_ptr<AtlasData>& toAtlasData() const { return data_; }
    // The asset name it was made from ("" otherwise), for error messages.
    const std::string& sourceName() const { return name_; }

private:
    std::shared_ptr<AtlasData> data_;
    std::string name_;
};

}  // namespace kestrune::graphics::atlas

#pragma once
// The debug overlay: a tree of display objects put on top of the stage by enable, with the
// frame read-outs, the captured log, and while paused the entity view (selection, dragging,
// camera panning, layer list, single steps). It owns its display objects; the entities it lists
// are shared with their scene so that a selection outlives their removal.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kestrune/engine/debug/TraceCapture.h"
#include "kestrune/platform/display/Bitmap.h"
#include "kestrune/platform/display/Sprite.h"
#include "kestrune/platform/display/TextField.h"
#include "kestrune/platform/display/TextFormat.h"
#include "kestrune/platform/events/EventDispatcher.h"
#include "kestrune/platform/geom/Rectangle.h"
#include "kestrune/platform/runtime/Object.h"
#include "kestrune/platform/runtime/Trace.h"

namespace kestrune {
class Entity;
}

namespace kestrune::debug {

class LayerList;

// The name of the console's pixel font, or of the kit's default font when it is missing.
std::string consoleFontName();

class Console : public platform::Object {
public:
    static constexpr int32_t BIG_WIDTH_THRESHOLD = 420;
    // Bytes in use for the memory read-out; null reads the C library's allocator (tests set it).
    using MemorySource = double (*)();
    static MemorySource memorySource;

    int32_t toggleKey = 0;
    bool _enabled = false;
    bool _visible = false;
    bool _paused = false;
    bool _debug = false;
    bool _scrolling = false;
    bool _selecting = false;
    bool _dragging = false;
    bool _panning = false;

    std::shared_ptr<platform::Sprite> _sprite;
    std::shared_ptr<platform::TextFormat> _format;
    std::shared_ptr<platform::Bitmap> _back;
    std::shared_ptr<platform::Sprite> _fpsRead;
    std::shared_ptr<platform::TextField> _fpsReadText;
    std::shared_ptr<platform::Sprite> _fpsInfo;
    std::shared_ptr<platform::TextField> _fpsInfoText0;
    std::shared_ptr<platform::TextField> _fpsInfoText1;
    std::shared_ptr<platform::TextField> _memReadText;
    std::shared_ptr<LayerList> _layerList;
    std::shared_ptr<platform::Sprite> _logRead;
    std::shared_ptr<platform::TextField> _logReadText0;
    std::shared_ptr<platform::TextField> _logReadText1;
    int32_t _logHeight = 0;
    std::shared_ptr<platform::Rectangle> _logBar;
    std::shared_ptr<platform::Rectangle> _logBarGlobal;
    double _logScroll = 0;
    std::shared_ptr<platform::Sprite> _entRead;
    std::shared_ptr<platform::TextField> _entReadText;
    std::shared_ptr<platform::Sprite> _debRead;
    std::shared_ptr<platform::TextField> _debReadText0;
    std::shared_ptr<platform::TextField> _debReadText1;
    std::shared_ptr<platform::Sprite> _butRead;
    std::shared_ptr<platform::Bitmap> _butDebug;
    std::shared_ptr<platform::Bitmap> _butOutput;
    std::shared_ptr<platform::Bitmap> _butPlay;
    std::shared_ptr<platform::Bitmap> _butPause;
    std::shared_ptr<platform::Bitmap> _butStep;
    std::shared_ptr<platform::Bitmap> _bmpLogo;
    std::shared_ptr<platform::Sprite> _entScreen;
    std::shared_ptr<platform::Sprite> _entSelect;
    std::shared_ptr<platform::Rectangle> _entRect;
    int32_t _logLines = 33;

    std::vector<std::string> LOG;
    std::map<int32_t, int32_t> LAYER_LIST;
    std::vector<std::shared_ptr<Entity>> ENTITY_LIST;
    std::vector<std::shared_ptr<Entity>> SCREEN_LIST;
    std::vector<std::shared_ptr<Entity>> SELECT_LIST;
    std::vector<std::string> WATCH_LIST;

    Console();
    // Puts back the trace function that capture replaced.
    ~Console() override;
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    void init();
    void traceLog(const std::string& value, const platform::PosInfos* infos);
    virtual void log(const std::vector<std::string>& data);
    virtual void watch(const std::vector<std::string>& properties);
    void show();
    void hide();
    void enable(TraceCapture trace = TraceCapture::No, int32_t toggleKey = 192);
    void onResize();

    virtual bool get_visible() const;
    bool set_visible(bool value);
    bool get_debugDraw() const { return debugDraw_; }
    bool set_debugDraw(bool value);
    virtual void update();
    bool get_paused() const { return _paused; }
    bool set_paused(bool value);
    bool get_debug() const { return _debug; }
    bool set_debug(bool value);

    void stepFrame();
    // Advances whichever mouse gesture is running (ending it on a release).
    void updateGestures();
    void startDragging();
    void updateDragging();
    void moveSelected(int32_t xDelta, int32_t yDelta);
    void startPanning();
    void updatePanning();
    void panCamera(int32_t xDelta, int32_t yDelta);
    void setCamera(int32_t x, int32_t y);
    void startSelection();
    void updateSelection();
    void selectEntities(platform::Rectangle& rect);
    void selectAll();
    void startScrolling();
    void updateScrolling();
    void updateKeyMoving();
    void updateKeyPanning();
    void updateEntityLists(bool fetchList = true);
    void renderEntities();

    void updateLog();
    void updateFPSRead();
    void updateDebugRead();
    void updateEntityCount();
    void updateButtons();

    std::shared_ptr<platform::TextFormat> format(int32_t size = 16, uint32_t color = 0xFFFFFF,
                                                 const std::string& align = "left");
    int32_t get_width() const;
    int32_t get_height() const;
    // The window is wide enough for the timing panel, the larger log and debug texts and the
    // centred buttons.
    bool bigLayout() const { return get_width() >= BIG_WIDTH_THRESHOLD; }

    // The text of the memory read-out for a byte count at the current window width.
    std::string memoryText(double bytes) const;

private:
    // The parts of enable, one panel each.
    void loadButtons();
    void buildEntityPanel();
    void buildFpsPanel();
    void buildLogPanel();
    void buildDebugPanel();
    void buildButtonPanel();
    void layOutLog();
    void captureTrace();
    void updatePausedInteraction();

    bool debugDraw_ = true;
    bool traceCaptured_ = false;
    platform::TraceFunction previousTrace_;
    platform::ListenerId resizeListener_ = 0;
    std::weak_ptr<platform::Object> listenedStage_;  // the stage may go first at exit
};

}  // namespace kestrune::debug

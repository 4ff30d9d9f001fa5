#pragma once
// The recorded drawing of one deferred bitmap (BitmapData::set_deferred): fills, copies and
// matrix draws kept in order and run together when the pixels are needed, the target split into
// horizontal bands that the band workers draw at the same time. Every band runs the whole list
// in order over its own rows, and every recorded operation changes a target pixel from that
// pixel and the source alone, so the picture is the one that drawing at once gives.
#include <cstdint>
#include <vector>

#include "kestrune/platform/pixels/ImageDraw.h"
#include "kestrune/platform/pixels/PixelRect.h"

namespace platform {

class BitmapData;

class BlitQueue {
public:
    explicit BlitQueue(BitmapData& target) : target_(target) {}
    ~BlitQueue() { discard(); }
    BlitQueue(const BlitQueue&) = delete;
    BlitQueue& operator=(const BlitQueue&) = delete;

    bool empty() const { return ops_.empty(); }
    // area lies inside the target. A fill of the whole target drops what is recorded before it.
    void fill(const PixelRect& area, uint32_t argb);
    // Rows of source from (sx, sy) onto area, blended source-over when merge.
    void copy(const BitmapData& source, int32_t sx, int32_t sy, const PixelRect& area, bool merge);
    void draw(const BitmapData& source, const DrawPlan& plan);

    // Draws what is recorded into the target's pixels and forgets it.
    void run();
    // Forgets what is recorded without drawing it.
    void discard();
    // Runs the queues of every deferred bitmap that has drawing recorded.
    static void runAll();

private:
    struct Op {
        enum class Kind : uint8_t { Fill, Copy, Over, Draw };
        Kind kind = Kind::Fill;
        uint32_t color = 0;
        PixelRect area;  // target pixels that may change
        const BitmapData* source = nullptr;
        int32_t sx = 0, sy = 0;
        int32_t plan = -1;  // index into plans_
    };
    struct Rows {
        int32_t y0, y1;
    };
    void add(Op op, const BitmapData* source, const DrawPlan* plan = nullptr);
    void runRows(int32_t y0, int32_t y1) const;
    static void runBand(void* queue, int32_t band);

    BitmapData& target_;
    std::vector<Op> ops_;
    std::vector<Rows> rows_;  // rows of each op, apart for a quick scan per band
    std::vector<DrawPlan> plans_;
    int64_t pixels_ = 0;  // target pixels that the recorded drawing covers
    int32_t bands_ = 1;
    bool listed_ = false;  // in the list of queues with drawing recorded
};

}  // namespace platform

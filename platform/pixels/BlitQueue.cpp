/*
 * Records drawing operations for a bitmap and later carries them out in horizontal bands.
 * Recording stores the operation, its row range and, for matrix draws, a plan, and enters the
 * queue in a shared list of queues with work. Running splits the target's height into bands,
 * replays the list in each and then discards it. Sources are held by pointer and read only at that
 * point, so they must stay alive and unchanged until then.
 */
#include "kestrune/platform/pixels/BlitQueue.h"

#include <algorithm>

#include "kestrune/platform/display/BitmapData.h"
#include "kestrune/platform/pixels/BandWorkers.h"
#include "kestrune/platform/pixels/BlitRows.h"

namespace platform {

namespace {

// Below this many covered pixels the drawing runs on the calling thread.
constexpr int64_t kParallelPixels = 64 * 1024;
// A list this long is drawn at once, so that a bitmap nobody reads cannot grow it forever.
constexpr size_t kMaxOps = size_t(1) << 20;

// Never destroyed: bitmaps held by statics still reach it while the program exits.
std::vector<BlitQueue*>& listedQueues() {
    // The list has no lock of its own, so recording, running and discarding must not overlap
    // between threads.
    static auto* queues = new std::vector<BlitQueue*>();
    return *queues;
}

}  // namespace

void BlitQueue::add(Op op, const BitmapData* source, const DrawPlan* plan) {
    // Drawing a full list forgets its plans too: the new operation's plan is filed afterwards.
    if (ops_.size() >= kMaxOps) run();
    if (plan) {
        // An index stays valid when plans_ grows and moves its elements; a pointer would not.
        op.plan = static_cast<int32_t>(plans_.size());
        plans_.push_back(*plan);
    }
    // Counted once per operation, even for a repeated source, and discard() takes it back the same
    // way.
    if (source) ++source->readers_;
    ops_.push_back(op);
    rows_.push_back({op.area.y0, op.area.y1});
    pixels_ += int64_t(op.area.width()) * op.area.height();
    if (!listed_) {
        listedQueues().push_back(this);
        listed_ = true;
    }
}

void BlitQueue::fill(const PixelRect& area, uint32_t argb) {
    if (area.empty()) return;
    // Nothing recorded earlier could show through, so it is dropped and its sources are released.
    if (area == PixelRect{0, 0, target_.width_, target_.height_}) discard();
    Op op;
    op.kind = Op::Kind::Fill;
    op.color = argb;
    op.area = area;
    add(op, nullptr);
}

// Nothing is clipped here: the caller must make sure that the rectangle at (sx, sy), as large as
// area, lies inside source.
void BlitQueue::copy(const BitmapData& source, int32_t sx, int32_t sy, const PixelRect& area, bool merge) {
    if (area.empty()) return;
    Op op;
    op.kind = merge ? Op::Kind::Over : Op::Kind::Copy;
    op.area = area;
    op.source = &source;
    op.sx = sx;
    op.sy = sy;
    add(op, &source);
}

void BlitQueue::draw(const BitmapData& source, const DrawPlan& plan) {
    Op op;
    op.kind = Op::Kind::Draw;
    op.area = plan.box;
    op.source = &source;
    add(op, &source, &plan);
}

// Bands run this at the same time on one queue, so it changes no member and writes only target
// rows in [y0, y1).
void BlitQueue::runRows(int32_t y0, int32_t y1) const {
    uint32_t* out = target_.pixels_.data();
    const int32_t stride = target_.width_;
    const uint32_t dstFill = target_.transparent_ ? 0 : 0xFF000000u;
    for (size_t i = 0; i < ops_.size(); ++i) {
        const int32_t a = std::max(y0, rows_[i].y0), b = std::min(y1, rows_[i].y1);
        if (a >= b) continue;
        const Op& op = ops_[i];
        switch (op.kind) {
            case Op::Kind::Fill:
                for (int32_t y = a; y < b; ++y) {
                    std::fill_n(out + size_t(y) * stride + op.area.x0, op.area.width(), op.color);
                }
                break;
            case Op::Kind::Copy:
            case Op::Kind::Over: {
                const BitmapData& src = *op.source;
                const uint32_t srcFill = src.transparent_ ? 0 : 0xFF000000u;
                const int32_t w = op.area.width();
                for (int32_t y = a; y < b; ++y) {
                    // With area.y0 = 10 and sy = 3, target row 12 reads source row 5.
                    const uint32_t* s =
                        src.pixels_.data() + size_t(op.sy + y - op.area.y0) * src.width_ + op.sx;
                    uint32_t* d = out + size_t(y) * stride + op.area.x0;
                    if (op.kind == Op::Kind::Over) {
                        overRow(d, s, w, srcFill, dstFill);
                    } else {
                        copyRow(d, s, w, srcFill, dstFill);
                    }
                }
                break;
            }
            case Op::Kind::Draw:
                drawPlanRows(plans_[size_t(op.plan)], out, stride, dstFill, a, b);
                break;
        }
    }
}

void BlitQueue::runBand(void* queue, int32_t band) {
    const auto* q = static_cast<const BlitQueue*>(queue);
    const int32_t h = q->target_.height_;
    // Neighbouring bands compute their common edge alike, so no row is skipped or drawn twice: 10
    // rows in 4 bands split at 0, 2, 5, 7, 10. The 64-bit product cannot overflow.
    q->runRows(int32_t(int64_t(h) * band / q->bands_), int32_t(int64_t(h) * (band + 1) / q->bands_));
}

void BlitQueue::run() {
    if (ops_.empty()) return;
    const int32_t threads = pixels_ >= kParallelPixels ? bandWorkerCount() : 1;
    // The inner max keeps the upper bound from falling below the lower one when the target has no
    // rows.
    bands_ = std::clamp(threads * 2, 1, std::max(1, target_.height_));
    if (bands_ == 1) {
        runRows(0, target_.height_);
    } else {
        runBands(bands_, &BlitQueue::runBand, this);
    }
    discard();
}

void BlitQueue::discard() {
    for (const Op& op : ops_) {
        if (op.source) --op.source->readers_;
    }
    ops_.clear();
    rows_.clear();
    plans_.clear();
    pixels_ = 0;
    if (listed_) {
        auto& queues = listedQueues();
        queues.erase(std::find(queues.begin(), queues.end(), this));
        listed_ = false;
    }
}

void BlitQueue::runAll() {
    // A queue is listed exactly while it holds operations, so each run() here draws, discards and
    // unlists its queue, and the loop ends.
    auto& queues = listedQueues();
    while (!queues.empty()) queues.back()->run();
}

}  // namespace platform

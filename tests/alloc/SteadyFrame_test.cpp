// Heap allocations of steady-state frames: a running engine whose scene keeps the same
// entities (moving, turned, tinted, on two sheets) draws frame after frame through the GL
// renderer on both render paths. Once the first frames have grown the reused buffers, a frame
// allocates nothing. The global allocator of this executable counts every operator new.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>

#include "kestrune/engine/Engine.h"
#include "kestrune/engine/EngineClasses.h"
#include "kestrune/engine/Entity.h"
#include "kestrune/engine/Kes.h"
#include "kestrune/engine/Scene.h"
#include "kestrune/engine/graphics/Image.h"
#include "kestrune/engine/graphics/atlas/AtlasData.h"
#include "kestrune/engine/graphics/atlas/AtlasRegion.h"
#include "kestrune/platform/gl/GLRenderer.h"
#include "kestrune/platform/runtime/ClassRegistry.h"
#include "support/GLContext.h"
#include "support/HeadlessStage.h"

namespace {
// Atomic because operator new may be called from any thread; relaxed order is enough for a plain
// count.
std::atomic<int64_t> allocations{0};

void* allocate(std::size_t n) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    void* p = std::malloc(n == 0 ? 1 : n);
    if (!p) throw std::bad_alloc();
    return p;
}

// Over-aligned blocks come from malloc too (not every C library has aligned_alloc, and where
// another function gives them, another one must free them): the block starts at the first
// aligned address past a pointer-sized slot, which keeps what malloc returned.
void* allocateAligned(std::size_t n, std::align_val_t a) {
    const std::size_t align = std::max(std::size_t(a), alignof(void*));
    allocations.fetch_add(1, std::memory_order_relaxed);
    void* raw = std::malloc(n + align + sizeof(void*));
    if (!raw) throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(raw) + sizeof(void*);
    void* p = reinterpret_cast<void*>((start + align - 1) / align * align);
    static_cast<void**>(p)[-1] = raw;
    return p;
}

void freeAligned(void* p) noexcept {
    if (p) std::free(static_cast<void**>(p)[-1]);
}
}  // namespace

void* operator new(std::size_t n) { return allocate(n); }
void* operator new[](std::size_t n) { return allocate(n); }
void* operator new(std::size_t n, std::align_val_t a) { return allocateAligned(n, a); }
void* operator new[](std::size_t n, std::align_val_t a) { return allocateAligned(n, a); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return allocate(n);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { freeAligned(p); }
void operator delete[](void* p, std::align_val_t) noexcept { freeAligned(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { freeAligned(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { freeAligned(p); }

namespace {

using namespace kestrune;

constexpr int W = 160;
constexpr int H = 120;

// Walks back and forth inside the window, so positions change every frame while the set of
// entities stays fixed. The step depends on the index: entity 5 moves 3 pixels across and 2 down.
class Mover : public Entity {
public:
    Mover(int i, std::shared_ptr<Graphic> g)
        : Entity(i % W, i % H, std::move(g)), dx_(1 + i % 3), dy_(1 + i % 2) {}
    void update() override {
        // The direction is turned before the step is taken, so the position stays within bounds:
        // at x 159 with a step of 3, 162 is past 160, and the entity goes to 156.
        if (get_x() + dx_ < 0 || get_x() + dx_ > W) dx_ = -dx_;
        if (get_y() + dy_ < 0 || get_y() + dy_ > H) dy_ = -dy_;
        set_x(get_x() + dx_);
        set_y(get_y() + dy_);
    }

private:
    double dx_, dy_;
};

std::shared_ptr<platform::BitmapData> picture(uint32_t colour) {
    auto b = std::make_shared<platform::BitmapData>(8, 8, true, 0);
    b->fillRect(platform::Rectangle(1, 1, 6, 6), colour);
    return b;
}

class SteadyFrame : public ::testing::TestWithParam<RenderMode> {
protected:
    void SetUp() override {
        registerEngineClasses();
        platform::ClassRegistry::instance().runStaticInitialisers();
    }
    void TearDown() override { platform::ClassRegistry::instance().runStaticInitialisers(); }

    // 300 images of one sheet with a turned, a tinted and a scaled one among them, and a few of
    // a second sheet between, so that frames switch sheets.
    std::shared_ptr<Scene> buildScene(bool hardware) {
        auto scene = std::make_shared<Scene>();
        auto a = picture(0xFFFF8000), b = picture(0x80FFFFFF);
        // The regions stay null on the buffer path, where images are made straight from the
        // bitmaps.
        std::shared_ptr<graphics::atlas::AtlasRegion> ra, rb;
        if (hardware) {
            ra = graphics::atlas::AtlasData::create(a)->createRegion(platform::Rectangle(0, 0, 8, 8));
            rb = graphics::atlas::AtlasData::create(b)->createRegion(platform::Rectangle(0, 0, 8, 8));
        }
        for (int i = 0; i < 300; ++i) {
            // Picks entities 7, 57, 107, 157, 207 and 257, six in 300.
            const bool second = i % 50 == 7;
            auto image = hardware ? std::make_shared<graphics::Image>(second ? rb : ra)
                                  : std::make_shared<graphics::Image>(second ? b : a);
            if (i == 3) image->angle = 30;
            if (i == 4) image->set_color(0x00FF00);
            if (i == 5) image->set_alpha(0.5);
            if (i == 6) image->set_scale(2);
            image->smooth = i % 2 == 0;
            scene->add(std::make_shared<Mover>(i, image));
        }
        return scene;
    }
};

TEST_P(SteadyFrame, AllocatesNothingOnceTheBuffersHaveGrown) {
    GLContext gl{W, H};
    testing_support::HeadlessStage host(W, H);
    const RenderMode mode = GetParam();
    auto engine = Engine::create<Engine>(W, H, 60.0, false, mode);
    Kes::set_scene(buildScene(mode == RenderMode::HARDWARE));
    platform::gl::GLRenderer renderer;
    // One frame is both the stage's step and the drawing, so allocations made while updating
    // entities count as well as those of the renderer.
    auto frame = [&] {
        host.frame(16);
        renderer.render(*host.stage, W, H);
    };
    for (int i = 0; i < 30; ++i) frame();

    // Read only after 30 warm-up frames, so buffers that grow on first use are not counted.
    const int64_t before = allocations.load();
    constexpr int frames = 200;  // more than one period of anything that allocates now and then
    for (int i = 0; i < frames; ++i) frame();
    // The difference is taken before the printf and the expectations, so whatever those allocate
    // stays out of the result.
    const int64_t counted = allocations.load() - before;
    std::printf("%s path: %lld heap allocations in %d steady frames\n",
                mode == RenderMode::HARDWARE ? "hardware" : "buffer", static_cast<long long>(counted),
                frames);
    EXPECT_EQ(counted, 0);
    // Guards against an empty success: a renderer that drew nothing would also allocate nothing.
    EXPECT_GT(renderer.drawCalls(), 0);

    platform::Lib::get_current()->removeChild(engine);
}

// Each render path is its own test case, named by the lambda so that a failure shows the path and
// not a parameter index.
INSTANTIATE_TEST_SUITE_P(, SteadyFrame, ::testing::Values(RenderMode::HARDWARE, RenderMode::BUFFER),
                         [](const auto& info) {
                             return info.param == RenderMode::HARDWARE ? "Hardware" : "Buffer";
                         });

}  // namespace

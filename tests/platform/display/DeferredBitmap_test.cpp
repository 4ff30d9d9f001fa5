// A deferred bitmap records its drawing and draws it, in bands over several threads, when the
// pixels are needed. Whatever happens in between, the pixels must be those of a plain bitmap
// given the same calls.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "kestrune/platform/display/BitmapData.h"
#include "kestrune/platform/geom/ColorTransform.h"
#include "kestrune/platform/geom/Matrix.h"

namespace {

using platform::BitmapData;
using platform::BlendMode;
using platform::ColorTransform;
using platform::Matrix;
using platform::Point;
using platform::Rectangle;

std::shared_ptr<BitmapData> noise(int w, int h, uint32_t seed, bool transparent = true) {
    auto b = std::make_shared<BitmapData>(w, h, transparent, 0);
    std::mt19937 rng(seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t alphas[] = {0, 0xFF, 0xFF, 0x80, uint32_t(rng() & 0xFF)};
            b->setPixel32(x, y, alphas[rng() % 5] << 24 | (rng() & 0xFFFFFF));
        }
    return b;
}

std::vector<uint32_t> pixels(const BitmapData& b) {
    return std::vector<uint32_t>(b.data(), b.data() + size_t(b.get_width()) * b.get_height());
}

// The same calls on a deferred and on a plain target.
struct Pair {
    explicit Pair(bool transparent = true)
        : deferred(std::make_shared<BitmapData>(320, 240, transparent, 0x10203040)),
          plain(std::make_shared<BitmapData>(320, 240, transparent, 0x10203040)) {
        deferred->set_deferred(true);
    }
    void both(const std::function<void(BitmapData&)>& f) {
        f(*deferred);
        f(*plain);
    }
    std::shared_ptr<BitmapData> deferred, plain;
};

TEST(DeferredBitmap, ManyOverlappingDrawsGiveThePlainPixels) {
    for (bool transparent : {true, false}) {
        Pair p(transparent);
        auto a = noise(32, 32, 1), b = noise(17, 40, 2, false);
        std::mt19937 rng(3);
        const BlendMode blends[] = {BlendMode::NORMAL, BlendMode::ADD, BlendMode::MULTIPLY, BlendMode::ERASE};
        for (int i = 0; i < 600; ++i) {
            const auto& src = i % 3 ? a : b;
            const double x = int(rng() % 360) - 20, y = int(rng() % 280) - 20;
            const uint32_t kind = rng() % 5, blend = rng() % 4, turn = rng() % 360;
            p.both([&](BitmapData& t) {
                if (kind == 0) {
                    t.copyPixels(*src, src->get_rect(), Point(x, y), true);
                } else if (kind == 1) {
                    t.copyPixels(*src, Rectangle(3, 2, 20, 30), Point(x, y), false);
                } else if (kind == 2) {
                    t.fillRect(Rectangle(x, y, 13, 7), 0x80FF0000);
                } else {
                    Matrix m;
                    m.scale(0.7 + turn / 200.0, 1.3);
                    m.rotate(turn * 0.0174533);
                    m.translate(x, y);
                    ColorTransform ct(0.5, 1, 0.8, 0.7, 20);
                    t.draw(*src, &m, kind == 4 ? &ct : nullptr, blends[blend], nullptr, turn % 2 == 0);
                }
            });
        }
        EXPECT_EQ(pixels(*p.deferred), pixels(*p.plain)) << transparent;
    }
}

// Changes to a source after it was drawn, and other ways of reaching the pixels.
TEST(DeferredBitmap, DrawingUsesTheSourceAsItWasAtTheCall) {
    const std::function<void(std::shared_ptr<BitmapData>&, Pair&)> changes[] = {
        [](auto& s, auto&) { s->setPixel32(5, 5, 0xFFFFFFFF); },
        [](auto& s, auto&) { s->fillRect(s->get_rect(), 0xFF00FF00); },
        [](auto& s, auto&) { s->colorTransform(s->get_rect(), ColorTransform(0, 0, 0, 1)); },
        [](auto& s, auto&) { s->copyPixels(*noise(8, 8, 9), Rectangle(0, 0, 8, 8), Point(0, 0)); },
        [](auto& s, auto&) { s->data()[0] = 0; },
        [](auto& s, auto&) { s->dispose(); },
        [](auto& s, auto&) { s.reset(); },
        // The target drawn into itself, and drawn into the source it read.
        [](auto&, auto& p) {
            p.both([](BitmapData& t) { t.copyPixels(t, Rectangle(0, 0, 50, 50), Point(10, 10), true); });
        },
        [](auto& s, auto& p) { s->copyPixels(*p.deferred, Rectangle(0, 0, 40, 40), Point(0, 0)); },
    };
    int i = 0;
    for (const auto& change : changes) {
        Pair p;
        auto source = noise(40, 40, 5);
        p.both([&](BitmapData& t) {
            t.copyPixels(*source, source->get_rect(), Point(3, 4), true);
            Matrix m(1.5, 0.3, -0.2, 1.1, 60, 20);
            t.draw(*source, &m);
        });
        // The plain target has drawn already; the deferred one must not see the change, nor
        // the end of the source (nothing else holds it).
        change(source, p);
        EXPECT_EQ(pixels(*p.deferred), pixels(*p.plain)) << "change " << i++;
    }
}

// The list is drawn at once when it is full; the draws arriving then keep their own plans.
TEST(DeferredBitmap, DrawsThatArriveWhenTheListIsFullKeepTheirPlans) {
    Pair p;
    auto red = std::make_shared<BitmapData>(2, 2, true, 0xFFFF0000);
    auto blue = std::make_shared<BitmapData>(2, 2, true, 0xFF0000FF);
    const Rectangle pixel(0, 0, 1, 1);
    for (int i = 0; i < 1 << 20; ++i) p.deferred->fillRect(pixel, 0xFF000000u | uint32_t(i));
    p.plain->fillRect(pixel, 0xFF000000u | ((1 << 20) - 1));
    p.both([&](BitmapData& t) {
        Matrix m(2, 0, 0, 2, 10, 10);
        t.draw(*red, &m);
        m.translate(20, 0);
        t.draw(*blue, &m);
    });
    EXPECT_EQ(p.deferred->getPixel32(11, 11), 0xFFFF0000u);
    EXPECT_EQ(pixels(*p.deferred), pixels(*p.plain));
}

TEST(DeferredBitmap, EveryReadSeesTheDrawingAndTheVersionMoves) {
    auto t = std::make_shared<BitmapData>(64, 64, true, 0);
    t->set_deferred(true);
    auto red = std::make_shared<BitmapData>(4, 4, true, 0xFFFF0000);
    const uint64_t before = t->version();
    t->copyPixels(*red, red->get_rect(), Point(10, 10), true);
    EXPECT_NE(t->version(), before);  // the texture of a deferred bitmap is uploaded again
    EXPECT_EQ(t->getPixel32(11, 11), 0xFFFF0000u);
    t->fillRect(Rectangle(0, 0, 64, 64), 0x11223344);  // the whole picture: the copy is dropped
    t->copyPixels(*red, red->get_rect(), Point(20, 20), true);
    EXPECT_EQ(t->clone()->getPixel32(21, 21), 0xFFFF0000u);
    EXPECT_EQ(t->clone()->getPixel32(11, 11), 0x11223344u);
    t->copyPixels(*red, red->get_rect(), Point(30, 30), true);
    BitmapData copy(*t);
    EXPECT_EQ(copy.getPixel32(31, 31), 0xFFFF0000u);
    t->copyPixels(*red, red->get_rect(), Point(40, 40), true);
    t->set_deferred(false);
    EXPECT_EQ(t->data()[41 * 64 + 41], 0xFFFF0000u);
}

}  // namespace

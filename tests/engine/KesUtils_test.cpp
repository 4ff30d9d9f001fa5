/*
 * Checks the stateless helpers of Kes (numbers, angles, distances, lists, colours) with tables of
 * expected values, and the stateful ones (random picks, bitmap cache, console output, time mark)
 * by watching the state they leave behind. Table rows hold results already computed, so every call
 * in a table runs before its first check. The random tests compare against a separate integer
 * generator, and the cache and clock tests plug in their own loader and wall source.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "kestrune/engine/Kes.h"
#include "kestrune/engine/debug/Console.h"
#include "kestrune/platform/app/Lib.h"
#include "kestrune/platform/geom/Point.h"

namespace kestrune {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

class KesUtilsTest : public ::testing::Test {
protected:
    void SetUp() override { Kes::initStatics(); }
    // The loader and wall source installed by tests capture locals by reference, so they must be
    // replaced before another test could call them.
    void TearDown() override {
        Kes::initStatics();
        Kes::setBitmapLoader(nullptr);
        platform::Lib::setWallSource({});
    }
};

// One checked call: what is its label in failure messages, got its result converted to double,
// want the expected value.
struct NumberCase {
    const char* what;
    double got;
    double want;
};

void expectTable(const std::vector<NumberCase>& cases) {
    for (const auto& c : cases) {
        // NaN is unequal even to itself, so an expected NaN needs its own test; EXPECT_DOUBLE_EQ
        // would fail on it.
        if (std::isnan(c.want)) {
            EXPECT_TRUE(std::isnan(c.got)) << c.what << " gave " << c.got;
        } else {
            EXPECT_DOUBLE_EQ(c.got, c.want) << c.what;
        }
    }
}

TEST_F(KesUtilsTest, NumbersAndAngles) {
    // approach never overshoots: 9 towards 10 by 2 gives 10, not 11. clamp and scaleClamp accept
    // their bounds in either order: clamp(15, 10, 0) is 10, and scaleClamp maps 15 to -50 on the
    // way from 100 to 0 and then stops at 0. Angles count counter-clockwise on a screen whose y
    // grows downwards, so (0, -1) is 90.
    expectTable({
        {"sign(-0.0)", double(Kes::sign(-0.0)), 0},
        {"sign(-3)", double(Kes::sign(-3)), -1},
        {"sign(NaN)", double(Kes::sign(kNaN)), 0},
        {"approach(5, 10, 2)", Kes::approach(5, 10, 2), 7},
        {"approach(9, 10, 2)", Kes::approach(9, 10, 2), 10},
        {"approach(20, 10, 2)", Kes::approach(20, 10, 2), 18},
        {"clamp(5, 10, 0)", Kes::clamp(5, 10, 0), 5},
        {"clamp(-1, 10, 0)", Kes::clamp(-1, 10, 0), 0},
        {"clamp(15, 10, 0)", Kes::clamp(15, 10, 0), 10},
        {"clamp(11, 0, 10)", Kes::clamp(11, 0, 10), 10},
        {"scale(5, 0, 10, 100, 200)", Kes::scale(5, 0, 10, 100, 200), 150},
        {"scaleClamp(15, 0, 10, 100, 0)", Kes::scaleClamp(15, 0, 10, 100, 0), 0},
        {"scaleClamp(-5, 0, 10, 100, 200)", Kes::scaleClamp(-5, 0, 10, 100, 200), 100},
        {"angle right", Kes::angle(0, 0, 1, 0), 0},
        {"angle up", Kes::angle(0, 0, 0, -1), 90},
        {"angle left", Kes::angle(0, 0, -1, 0), 180},
        {"angle down", Kes::angle(0, 0, 0, 1), 270},
        {"distance", Kes::distance(1, 1, 4, 5), 5},
        {"distanceSquared to origin", Kes::distanceSquared(3, 4), 25},
    });
}

TEST_F(KesUtilsTest, AngleDifferenceStaysWithinHalfATurn) {
    // The result lies in -180 to 180 with both ends allowed, and a half turn keeps the sign of the
    // raw difference: 540 gives 180 but -540 gives -180. One degree further wraps: 181 - 360 =
    // -179. A NaN or infinite input gives NaN.
    expectTable({
        {"350 -> 10", Kes::angleDifference(350, 10), 20},
        {"10 -> 350", Kes::angleDifference(10, 350), -20},
        {"0 -> 180", Kes::angleDifference(0, 180), 180},
        {"0 -> -180", Kes::angleDifference(0, -180), -180},
        {"0 -> 540", Kes::angleDifference(0, 540), 180},
        {"0 -> -540", Kes::angleDifference(0, -540), -180},
        {"0 -> 181", Kes::angleDifference(0, 181), -179},
        {"0 -> 900", Kes::angleDifference(0, 900), 180},
        {"0 -> 720.25", Kes::angleDifference(0, 720.25), 0.25},
        // Far past the stepping range: the remainder, not an endless loop.
        {"0 -> 360e6 + 90", Kes::angleDifference(0, 360e6 + 90), 90},
        {"-1e9 - 45 -> 0", Kes::angleDifference(-1e9 - 45, 0), -35},  // 1e9 + 45 = 325 after whole turns
        {"0 -> NaN", Kes::angleDifference(0, kNaN), kNaN},
        {"0 -> inf", Kes::angleDifference(0, kInf), kNaN},
        {"-inf -> 0", Kes::angleDifference(-kInf, 0), kNaN},
        {"inf -> inf", Kes::angleDifference(kInf, kInf), kNaN},
    });
    // Neighbouring doubles near 1e300 lie far more than 360 apart, so no exact angle is worth
    // expecting; only the range is checked.
    double huge = Kes::angleDifference(0, 1e300);
    EXPECT_GE(huge, -180);
    EXPECT_LE(huge, 180);
}

TEST_F(KesUtilsTest, RoundHalfUpAndOutOfRangePrecisions) {
    // Halves go up, not away from zero: 2.5 becomes 3 but -2.5 becomes -2. A negative precision
    // rounds left of the point: 1250 at -2 is 12.5 hundreds, so 13 hundreds. Precision 400 exceeds
    // what a double can scale by, so the number comes back as it was, while -400 leaves 0.
    expectTable({
        {"round(3.14159, 2)", Kes::round(3.14159, 2), 3.14},
        {"round(2.5, 0)", Kes::round(2.5, 0), 3},
        {"round(-2.5, 0)", Kes::round(-2.5, 0), -2},
        {"round(1250, -2)", Kes::round(1250, -2), 1300},
        // num * 10^precision beyond the 32-bit range still rounds right.
        {"round(3.7, 9)", Kes::round(3.7, 9), 3.7},
        {"round(-3000000000.4, 0)", Kes::round(-3000000000.4, 0), -3000000000},
        {"round(5, 400)", Kes::round(5, 400), 5},
        {"round(1e300, 20)", Kes::round(1e300, 20), 1e300},
        {"round(5, -400)", Kes::round(5, -400), 0},
        {"round(NaN, 2)", Kes::round(kNaN, 2), kNaN},
        {"round(inf, 2)", Kes::round(kInf, 2), kInf},
    });
}

TEST_F(KesUtilsTest, RectangleDistances) {
    // Distances run between the nearest edges, and touching or overlapping gives 0. With a gap on
    // both axes the two combine: a box at (13, 14) is 3 right of and 4 below the 10 x 10 box at
    // the origin, so 5 away. Rows come in mirrored pairs to cover each side.
    expectTable({
        {"touching side by side", Kes::distanceRects(0, 0, 10, 10, 10, 0, 10, 10), 0},
        {"overlapping", Kes::distanceRects(0, 0, 10, 10, 5, 5, 10, 10), 0},
        {"second below", Kes::distanceRects(0, 0, 10, 10, 0, 15, 10, 10), 5},
        {"second above", Kes::distanceRects(0, 15, 10, 10, 0, 0, 10, 10), 5},
        {"second right", Kes::distanceRects(0, 0, 10, 10, 20, 5, 10, 10), 10},
        {"second left", Kes::distanceRects(20, 5, 10, 10, 0, 0, 10, 10), 10},
        {"corner down right", Kes::distanceRects(0, 0, 10, 10, 13, 14, 10, 10), 5},
        {"corner up left", Kes::distanceRects(13, 14, 10, 10, 0, 0, 10, 10), 5},
        {"point at corner gap", Kes::distanceRectPoint(13, 14, 0, 0, 10, 10), 5},
        {"point on the edge", Kes::distanceRectPoint(10, 10, 0, 0, 10, 10), 0},
        {"point inside", Kes::distanceRectPoint(3, 4, 0, 0, 10, 10), 0},
        {"point above", Kes::distanceRectPoint(5, -3, 0, 0, 10, 10), 3},
        {"point below", Kes::distanceRectPoint(5, 13, 0, 0, 10, 10), 3},
        {"point left", Kes::distanceRectPoint(-2, 5, 0, 0, 10, 10), 2},
        {"point right", Kes::distanceRectPoint(12, 5, 0, 0, 10, 10), 2},
        {"point up left", Kes::distanceRectPoint(-3, -4, 0, 0, 10, 10), 5},
    });
}

// An object that has only a y field: x reads as 0 and is not written.
class OnlyY : public platform::Object {
public:
    double y = 0;
    const platform::FieldTable* fieldTable() const override {
        // The table names just y, so a lookup of x finds no field. Being static, it is built once
        // and the returned pointer stays valid.
        static const platform::FieldTable table = platform::FieldTable().member("y", &OnlyY::y);
        return &table;
    }
};

TEST_F(KesUtilsTest, PositionOperationsMoveObjectsByFieldName) {
    platform::Point p(0, 0);
    Kes::stepTowards(p, 10, 0, 3);
    EXPECT_DOUBLE_EQ(p.x, 3);
    Kes::stepTowards(p, 5, 0, 3);  // within reach: lands on the target
    EXPECT_DOUBLE_EQ(p.x, 5);
    EXPECT_DOUBLE_EQ(p.y, 0);

    platform::Point anchor(0, 0);
    p.setTo(10, 0);
    // Too far out, p is pulled along its line to the anchor until it is 4 away. The second call
    // leaves (1, 2) alone, since its distance of about 2.24 is already within 4.
    Kes::anchorTo(p, anchor, 4);
    EXPECT_DOUBLE_EQ(p.x, 4);
    p.setTo(1, 2);
    Kes::anchorTo(p, anchor, 4);
    EXPECT_DOUBLE_EQ(p.x, 1);
    EXPECT_DOUBLE_EQ(p.y, 2);

    p.setTo(10, 0);
    Kes::rotateAround(p, anchor, 90);  // relative: a quarter turn counter-clockwise, i.e. up
    EXPECT_NEAR(p.x, 0, 1e-9);
    EXPECT_NEAR(p.y, -10, 1e-9);
    // With false the angle is absolute: p goes to 180 degrees, (-10, 0). Adding 180 to its present
    // 90 would have put it at (0, 10).
    Kes::rotateAround(p, anchor, 180, false);
    EXPECT_NEAR(p.x, -10, 1e-9);
    EXPECT_NEAR(p.y, 0, 1e-9);

    // Two units from (1, 1) at 90 degrees is straight up, so y = 1 - 2 = -1.
    Kes::angleXY(p, 90, 2, 1, 1);
    EXPECT_NEAR(p.x, 1, 1e-9);
    EXPECT_NEAR(p.y, -1, 1e-9);

    p.setTo(-5, 50);
    // The padding of 2 shrinks the 20 x 20 area to 2..18 on both axes.
    Kes::clampInRect(p, 0, 0, 20, 20, 2);
    EXPECT_DOUBLE_EQ(p.x, 2);
    EXPECT_DOUBLE_EQ(p.y, 18);

    OnlyY o;
    o.y = 8;
    // With x read as 0 the target is 8 away, within the step of 100, so y lands on 0.
    Kes::stepTowards(o, 0, 0, 100);
    EXPECT_DOUBLE_EQ(o.y, 0);
    EXPECT_FALSE(o.getNumber("x").has_value());
}

TEST_F(KesUtilsTest, NextPrevAndFrames) {
    const std::vector<int> v{1, 2, 3};
    EXPECT_EQ(Kes::next(3, v), 1);
    // With false there is no wrapping: the last element stays last, and prev stays on the first.
    EXPECT_EQ(Kes::next(3, v, false), 3);
    EXPECT_EQ(Kes::prev(1, v), 3);
    EXPECT_EQ(Kes::prev(1, v, false), 1);
    EXPECT_EQ(Kes::next(2, v), 3);
    EXPECT_EQ(Kes::next(9, v), 1);  // absent: the first element
    EXPECT_EQ(Kes::next(9, v, false), 1);
    EXPECT_EQ(Kes::prev(9, v, false), 1);
    EXPECT_EQ(Kes::prev(9, std::vector<int>{4}), 4);
    const std::vector<int> none;
    EXPECT_EQ(Kes::next(7, none), 7);  // empty options give current back
    EXPECT_EQ(Kes::prev(7, none, false), 7);
    EXPECT_EQ(Kes::swap(1, 1, 2), 2);
    EXPECT_EQ(Kes::swap(5, 1, 2), 1);
    EXPECT_EQ(Kes::indexOf(v, 3), 2);
    EXPECT_EQ(Kes::indexOf(v, 4), -1);

    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    struct FramesCase {
        int32_t from, to, skip;
        std::vector<int32_t> want;
    };
    // The step is skip + 1, so 4 down to 1 with skip 1 gives 4 and 2, and the following 0 lies
    // past the end. With skip kMax that step no longer fits 32 bits, and in the last two rows even
    // a step of 1 past the end would overflow.
    const FramesCase cases[] = {
        {1, 4, 0, {1, 2, 3, 4}},
        {4, 1, 1, {4, 2}},
        {2, 2, 0, {2}},
        {1, 4, -1, {1, 2, 3, 4}},  // a negative skip counts as 0 instead of never ending
        {4, 1, -7, {4, 3, 2, 1}},
        {0, 10, kMax, {0}},
        {kMax - 1, kMax, 0, {kMax - 1, kMax}},  // no wrap past the end of the range
        {kMin + 1, kMin, 0, {kMin + 1, kMin}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Kes::frames(c.from, c.to, c.skip), c.want) << c.from << ".." << c.to << " skip " << c.skip;
    }
}

TEST_F(KesUtilsTest, InsertSortedKey) {
    auto cmp = [](int a, int b) { return a - b; };
    struct Case {
        std::vector<int> list;
        int key;
        std::vector<int> want;
    };
    // The list must already be sorted by cmp, whose sign gives the order. A key that compares
    // equal is not added a second time, so 3 leaves {1, 3, 5} unchanged.
    const Case cases[] = {
        {{1, 3, 5}, 4, {1, 3, 4, 5}},
        {{1, 3, 5}, 3, {1, 3, 5}},
        {{1, 3, 5}, 0, {0, 1, 3, 5}},
        {{1, 3, 5}, 9, {1, 3, 5, 9}},
        {{}, 7, {7}},
    };
    // Copied on purpose: insertSortedKey changes the list in place, and the table is const.
    for (auto c : cases) {
        Kes::insertSortedKey(c.list, c.key, cmp);
        EXPECT_EQ(c.list, c.want) << "key " << c.key;
    }
}

// The generator computed in integers, apart from the engine's double arithmetic.
int64_t minstd(int64_t seed, int steps) {
    // The product stays below 2^46, so it fits int64_t without overflow.
    for (int i = 0; i < steps; ++i) seed = seed * 16807 % 2147483647;
    return seed;
}

TEST_F(KesUtilsTest, ChooseAndShuffleAdvanceTheSharedGenerator) {
    const int64_t seed = 123456789;
    // Mirrors how the engine turns a state into an index: state / modulus lies below 1, so times n
    // it truncates to 0..n-1.
    auto pick = [](int64_t s, size_t n) { return size_t(double(s) / 2147483647.0 * double(n)); };

    Kes::set_randomSeed(int32_t(seed));
    const std::vector<std::string> abc{"a", "b", "c"};
    EXPECT_EQ(Kes::choose(std::string("a"), std::string("b"), std::string("c")),
              abc[pick(minstd(seed, 1), 3)]);
    EXPECT_EQ(Kes::_seed, minstd(seed, 1));

    EXPECT_EQ(Kes::choose(abc), abc[pick(minstd(seed, 2), 3)]);
    EXPECT_EQ(Kes::_seed, minstd(seed, 2));

    std::vector<int> v{0, 1, 2, 3, 4, 5};
    std::vector<int> want = v;
    int64_t s = minstd(seed, 2);
    // Replays the expected shuffle: from the last index down to 1, each element is swapped with
    // one at 0..i. That is one draw per step, so six elements take five. The order of the draws
    // matters, since another walk would give another permutation from the same seed.
    for (size_t i = want.size() - 1; i >= 1; --i) {
        s = minstd(s, 1);
        std::swap(want[i], want[pick(s, i + 1)]);
    }
    Kes::shuffle(v);
    EXPECT_EQ(v, want);
    EXPECT_EQ(Kes::_seed, minstd(seed, 2 + 5));

    std::vector<int> one{9}, empty;
    // Lists of zero or one element need no swap and must not draw, so the state stays at 2 + 5 = 7
    // steps.
    Kes::shuffle(one);
    Kes::shuffle(empty);
    EXPECT_EQ(Kes::_seed, minstd(seed, 7));
}

TEST_F(KesUtilsTest, ChooseFromNothingThrowsWithoutDrawing) {
    Kes::set_randomSeed(42);
    try {
        Kes::choose(std::vector<int>{});
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Can't choose a random element on an empty array");
    }
    // The seed is untouched, so a caught failure does not shift later random results.
    EXPECT_EQ(Kes::_seed, 42);
}

TEST_F(KesUtilsTest, Colours) {
    struct ColourCase {
        const char* what;
        uint32_t got, want;
    };
    // Blending truncates the change, not the sum. From alpha 0x80 to 0xFF halfway, 63.5 becomes 63
    // and 128 + 63 = 191 = 0xBF; in reverse, -63.5 becomes -63 and 255 - 63 = 192 = 0xC0. Amounts
    // outside 0..1 stop at the nearer colour, and NaN gives the first one.
    const ColourCase colours[] = {
        {"getColorRGB(255, 128, 0)", Kes::getColorRGB(255, 128, 0), 0xFF8000},
        {"HSV red", Kes::getColorHSV(0, 1, 1), 0xFF0000},
        {"HSV cyan", Kes::getColorHSV(0.5, 1, 1), 0x00FFFF},
        {"HSV green", Kes::getColorHSV(1.0 / 3, 1, 1), 0x00FF00},
        {"HSV h = 1 wraps to red", Kes::getColorHSV(1, 1, 1), 0xFF0000},
        {"HSV white", Kes::getColorHSV(0.7, 0, 1), 0xFFFFFF},
        {"HSV negative hue", Kes::getColorHSV(-0.1, 1, 1), 0},
        {"lerp halfway", Kes::colorLerp(0xFF000000, 0xFFFFFFFF, 0.5), 0xFF7F7F7F},
        {"lerp past the end", Kes::colorLerp(0xFF000000, 0xFFFFFFFF, 1.5), 0xFFFFFFFF},
        {"lerp before the start", Kes::colorLerp(0xFF000000, 0xFFFFFFFF, -1), 0xFF000000},
        {"lerp alpha 0x80 to 0xFF", Kes::colorLerp(0x80000000, 0xFF000000, 0.5), 0xBF000000},
        {"lerp alpha 0xFF to 0x80", Kes::colorLerp(0xFF000000, 0x80000000, 0.5), 0xC0000000},
        {"lerp NaN", Kes::colorLerp(0x11223344, 0xFFFFFFFF, kNaN), 0x11223344},
        {"getRed", uint32_t(Kes::getRed(0xAB123456)), 0x12},
        {"getGreen", uint32_t(Kes::getGreen(0xAB123456)), 0x34},
        {"getBlue", uint32_t(Kes::getBlue(0xAB123456)), 0x56},
    };
    for (const auto& c : colours) EXPECT_EQ(c.got, c.want) << c.what << std::hex << " gave 0x" << c.got;

    // Hue is a fraction of a full turn, so magenta is 300 / 360. Greys have no hue and black no
    // saturation; both read 0 rather than dividing by zero. Value is the largest channel over 255:
    // 0x80 is 128.
    expectTable({
        {"hue green", Kes::getColorHue(0x00FF00), 1.0 / 3},
        {"hue red", Kes::getColorHue(0xFF0000), 0},
        {"hue blue", Kes::getColorHue(0x0000FF), 2.0 / 3},
        {"hue magenta", Kes::getColorHue(0xFF00FF), 300.0 / 360},
        {"hue grey", Kes::getColorHue(0x808080), 0},
        {"saturation of black", Kes::getColorSaturation(0), 0},
        {"saturation of orange", Kes::getColorSaturation(0xFF8000), 1},
        {"saturation of grey", Kes::getColorSaturation(0x808080), 0},
        {"value", Kes::getColorValue(0x204080), 128.0 / 255},
    });
}

TEST_F(KesUtilsTest, BitmapCacheLoadsOnceAndDisposesOnRemoval) {
    int loads = 0;
    Kes::setBitmapLoader([&](const std::string& id) -> std::shared_ptr<platform::BitmapData> {
        ++loads;
        // Only one id is known; any other yields null, which the cache must treat as a miss.
        return id == "graphics/a.png" ? std::make_shared<platform::BitmapData>(2, 2) : nullptr;
    });
    auto a = Kes::getBitmap("graphics/a.png");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(Kes::getBitmap("graphics/a.png"), a);
    EXPECT_EQ(loads, 1);

    EXPECT_EQ(Kes::getBitmap("missing"), nullptr);
    EXPECT_EQ(Kes::getBitmap("missing"), nullptr);
    EXPECT_EQ(loads, 3);  // a miss is not cached
    EXPECT_EQ(Kes::_bitmap.count("missing"), 0u);

    EXPECT_FALSE(Kes::removeBitmap("missing"));
    EXPECT_TRUE(Kes::removeBitmap("graphics/a.png"));
    // Removal disposes the shared bitmap itself, so the pointer still held here now refers to a
    // disposed object.
    EXPECT_TRUE(a->disposed());
    EXPECT_EQ(Kes::_bitmap.count("graphics/a.png"), 0u);

    auto b = Kes::createBitmap(3, 1, false, 0x11223344);
    EXPECT_EQ(b->getPixel32(2, 0), 0xFF223344u);  // opaque: the alpha is full
    EXPECT_TRUE(Kes::_bitmap.empty());
    Kes::overwriteBitmapCache("b", b);  // nothing cached under b: simply caches
    EXPECT_EQ(Kes::getBitmap("b"), b);
    auto c = Kes::createBitmap(1, 1, true);
    // Replacing an entry disposes the old bitmap, so nobody may go on using b after this call.
    Kes::overwriteBitmapCache("b", c);
    EXPECT_TRUE(b->disposed());
    EXPECT_EQ(Kes::getBitmap("b"), c);
    EXPECT_EQ(loads, 3);
}

class RecordingConsole : public debug::Console {
public:
    std::vector<std::vector<std::string>> logs, watches;
    void log(const std::vector<std::string>& data) override { logs.push_back(data); }
    void watch(const std::vector<std::string>& names) override { watches.push_back(names); }
};

TEST_F(KesUtilsTest, LogAndWatchReachOnlyAnExistingConsole) {
    // With no console the messages are dropped. Logging must not go through get_console, which
    // would create one.
    Kes::log("before", 1);
    Kes::watch("x");
    EXPECT_FALSE(Kes::consoleEnabled());

    auto console = std::make_shared<RecordingConsole>();
    // Placed straight into the static slot, so that the recorder receives the calls instead of a
    // console made on first read.
    Kes::_console = console;
    // Each argument becomes its own string: whole numbers print without a fraction, and nullptr
    // prints as null.
    Kes::log("a", 1, 2.5, true, nullptr);
    Kes::watch("x", std::string("y"));
    ASSERT_EQ(console->logs.size(), 1u);
    EXPECT_EQ(console->logs[0], (std::vector<std::string>{"a", "1", "2.5", "true", "null"}));
    ASSERT_EQ(console->watches.size(), 1u);
    EXPECT_EQ(console->watches[0], (std::vector<std::string>{"x", "y"}));
}

TEST_F(KesUtilsTest, TimeFlagMeasuresWallSecondsSinceTheMark) {
    double wall = 12.5;
    platform::Lib::setWallSource([&] { return wall; });
    EXPECT_EQ(Kes::set_time(10), 10);
    // 12.5 - 10 = 2.5. Reading also moves the mark to 12.5, so the next reading at 13 gives 0.5
    // and not 3.
    EXPECT_DOUBLE_EQ(Kes::timeFlag(), 2.5);
    wall = 13;
    EXPECT_DOUBLE_EQ(Kes::timeFlag(), 0.5);
    EXPECT_DOUBLE_EQ(Kes::_time, 13);
}

}  // namespace
}  // namespace kestrune

/*
 * Checks the static side of Kes: seeding and drawing random numbers, volume and pan, resizing, the
 * console, constants and the camera. That state outlives a single test, so the fixture resets it
 * with initStatics before and after each one. The generator tests read _seed after a draw, because
 * the returned value alone would not show how far the sequence has moved.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "kestrune/engine/Kes.h"
#include "kestrune/engine/Screen.h"
#include "kestrune/engine/debug/Console.h"

using kestrune::Kes;

namespace {

class KesFacadeTest : public ::testing::Test {
protected:
    void SetUp() override { Kes::initStatics(); }
    void TearDown() override { Kes::initStatics(); }
};

TEST_F(KesFacadeTest, SeedingClampsToTheGeneratorRange) {
    // Stored seeds lie in 1 to 2147483646: a state of 0, or of the modulus 2147483647, would give
    // 0 on every later draw. The smallest int32_t is written as -2147483647 - 1 because 2147483648
    // does not fit the type.
    const struct {
        int32_t in, stored;
    } cases[] = {{0, 1}, {-5, 1}, {2147483647, 2147483646}, {-2147483647 - 1, 1}, {42, 42}, {1, 1}};
    for (auto c : cases) {
        EXPECT_EQ(Kes::set_randomSeed(c.in), c.stored) << c.in;
        EXPECT_EQ(Kes::_seed, c.stored);
        EXPECT_EQ(Kes::randomSeed, c.stored);
    }
}

TEST_F(KesFacadeTest, ParkMillerMinimalStandardSequence) {
    Kes::set_randomSeed(1);
    // A draw advances the state first, then divides it by the modulus: 1 * 16807 = 16807.
    EXPECT_DOUBLE_EQ(Kes::get_random(), 16807 / 2147483647.0);
    const int32_t next[] = {282475249, 1622650073, 984943658, 1144108930, 470211272};
    // Each state is the previous one times 16807, modulo 2147483647. The first, 16807 * 16807 =
    // 282475249, is still below the modulus.
    for (int32_t expected : next) {
        Kes::get_random();
        EXPECT_EQ(Kes::_seed, expected);
    }
    Kes::set_randomSeed(1);
    for (int i = 0; i < 10000; ++i) Kes::get_random();
    EXPECT_EQ(Kes::_seed, 1043618065);
}

TEST_F(KesFacadeTest, RandOfSmallAmountsStillAdvancesTheSequence) {
    Kes::set_randomSeed(1);
    EXPECT_EQ(Kes::rand(0), 0);
    EXPECT_EQ(Kes::_seed, 16807);
    EXPECT_EQ(Kes::rand(1), 0);
    EXPECT_EQ(Kes::_seed, 282475249);
    // Third draw from seed 1: 1622650073 / 2147483647 is about 0.756, so times 10 it truncates to
    // 7.
    EXPECT_EQ(Kes::rand(10), static_cast<int32_t>(1622650073 / 2147483647.0 * 10));
}

TEST_F(KesFacadeTest, RandomizedSeedComesFromTheGeneralGenerator) {
    Kes::randomizeSeed();
    EXPECT_GE(Kes::randomSeed, 1);
    EXPECT_LE(Kes::randomSeed, 2147483646);
    EXPECT_EQ(Kes::_seed, Kes::randomSeed);
}

TEST_F(KesFacadeTest, VolumeAndPanAreClamped) {
    EXPECT_EQ(Kes::set_volume(-0.5), 0);
    EXPECT_EQ(Kes::_soundTransform.volume, 0);
    EXPECT_EQ(Kes::set_volume(0.75), 0.75);
    EXPECT_EQ(Kes::set_pan(3), 1);
    EXPECT_EQ(Kes::set_pan(-3), -1);
    EXPECT_EQ(Kes::_soundTransform.pan, -1);
    // NaN never reaches the stored settings.
    EXPECT_EQ(Kes::set_volume(std::nan("")), 0.75);
    EXPECT_EQ(Kes::set_pan(std::nan("")), -1);
}

TEST_F(KesFacadeTest, ResizeDividesByTheFullScaleAndTruncates) {
    Kes::screen = std::make_shared<kestrune::Screen>();
    Kes::bounds = std::make_shared<platform::Rectangle>();
    Kes::screen->set_scale(2);
    Kes::resize(640, 480);
    EXPECT_EQ(Kes::width, 320);
    EXPECT_EQ(Kes::height, 240);
    EXPECT_EQ(Kes::halfWidth, 160);
    EXPECT_EQ(Kes::halfHeight, 120);
    EXPECT_EQ(Kes::bounds->width, 320);
    EXPECT_EQ(Kes::bounds->height, 240);
    Kes::screen->set_scale(3);
    Kes::resize(640, 480);
    // 640 / 3 = 213.33 loses its fraction, while 480 / 3 is exactly 160.
    EXPECT_EQ(Kes::width, 213);
    EXPECT_EQ(Kes::height, 160);
    // A zero scale would divide by zero: the sizes stay.
    Kes::screen->set_scale(0);
    Kes::resize(640, 480);
    EXPECT_EQ(Kes::width, 213);
}

TEST_F(KesFacadeTest, ConsoleIsCreatedOnFirstReadOnly) {
    EXPECT_FALSE(Kes::consoleEnabled());
    auto c = Kes::get_console();
    EXPECT_TRUE(Kes::consoleEnabled());
    EXPECT_EQ(Kes::get_console(), c);
}

TEST_F(KesFacadeTest, Constants) {
    EXPECT_EQ(Kes::get_NUMBER_MAX_VALUE(), 1.79e308);
    // Both factors are negative because y grows downwards while angles count counter-clockwise.
    EXPECT_DOUBLE_EQ(Kes::get_DEG(), -57.29577951308232);
    EXPECT_DOUBLE_EQ(Kes::get_RAD(), -0.017453292519943295);
    EXPECT_EQ(Kes::VERSION, "2.5.3");
    EXPECT_EQ(Kes::defaultFont, "font/04B_03__.ttf");
    EXPECT_EQ(Kes::rate, 1);
    EXPECT_NE(Kes::camera, nullptr);
}

TEST_F(KesFacadeTest, CameraHelpers) {
    Kes::setCamera(3, 4);
    EXPECT_EQ(Kes::camera->x, 3);
    EXPECT_EQ(Kes::camera->y, 4);
    Kes::resetCamera();
    EXPECT_EQ(Kes::camera->x, 0);
    EXPECT_EQ(Kes::camera->y, 0);
}

}  // namespace

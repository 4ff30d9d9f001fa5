/*
 * Checks the easing curves against a table of known values and the class's constants against
 * literals. Each table row pairs a function pointer with one input and its result, and a single
 * loop calls them all, so covering a further point only takes another row. The constants are
 * writable static state, so their test first spoils one and then has the initialiser put it back
 * before comparing.
 */
#include "kestrune/engine/utils/Ease.h"

#include <gtest/gtest.h>

namespace {

using kestrune::utils::Ease;

// One sample of one curve. The rows are filled by position, so the order of the fields matters:
// swapping the two doubles would still compile but would test the wrong input.
struct Point {
    // Used only to label a failure. It is typed separately from the pointer beside it, so a copied
    // row with a stale name would still test the right curve but report the wrong one.
    const char* curve;
    // A plain function pointer, not a member pointer, so a curve must be a static method taking
    // and returning a double to fit in the table.
    double (*fn)(double);
    // The rows stay within 0 to 1. The quarters are exact in binary; the arc boundaries of the
    // bounce curves are elevenths or halves of them and are not, so those samples may fall a
    // rounding error to either side of a boundary. Adjoining arcs agree there to within the
    // tolerance, so either branch passes.
    double t;
    // Some curves do not start at 0 or end at 1: expoIn gives 2^-10 = 0.0009765625 at 0, expoOut
    // gives 1 - 2^-10 at 1, and expoInOut misses both ends by 2^-11. The back curves leave the
    // range on the way, as with backOut(0.5) = 1.0876975. The related rows also check one another:
    // at 0.25 an InOut curve is half its In curve at 0.5, so bounceIn's 0.234375 becomes
    // bounceInOut's 0.1171875.
    double expected;
};

// Every curve at both ends, at 0.25, 0.5 and 0.75 (0.5 is where the InOut branches meet; the
// quarters sit one on each branch), and the bounce curves on every arc and arc boundary. The
// values were worked out from the curves' formulas separately, not with this code.
const Point kPoints[] = {
    {"quadIn", &Ease::quadIn, 0.0, 0.0},
    {"quadIn", &Ease::quadIn, 0.25, 0.0625},
    {"quadIn", &Ease::quadIn, 0.5, 0.25},
    {"quadIn", &Ease::quadIn, 0.75, 0.5625},
    {"quadIn", &Ease::quadIn, 1.0, 1.0},
    {"quadOut", &Ease::quadOut, 0.0, 0.0},
    {"quadOut", &Ease::quadOut, 0.25, 0.4375},
    {"quadOut", &Ease::quadOut, 0.5, 0.75},
    {"quadOut", &Ease::quadOut, 0.75, 0.9375},
    {"quadOut", &Ease::quadOut, 1.0, 1.0},
    {"quadInOut", &Ease::quadInOut, 0.0, 0.0},
    {"quadInOut", &Ease::quadInOut, 0.25, 0.125},
    {"quadInOut", &Ease::quadInOut, 0.5, 0.5},
    {"quadInOut", &Ease::quadInOut, 0.75, 0.875},
    {"quadInOut", &Ease::quadInOut, 1.0, 1.0},
    {"cubeIn", &Ease::cubeIn, 0.0, 0.0},
    {"cubeIn", &Ease::cubeIn, 0.25, 0.015625},
    {"cubeIn", &Ease::cubeIn, 0.5, 0.125},
    {"cubeIn", &Ease::cubeIn, 0.75, 0.421875},
    {"cubeIn", &Ease::cubeIn, 1.0, 1.0},
    {"cubeOut", &Ease::cubeOut, 0.0, 0.0},
    {"cubeOut", &Ease::cubeOut, 0.25, 0.578125},
    {"cubeOut", &Ease::cubeOut, 0.5, 0.875},
    {"cubeOut", &Ease::cubeOut, 0.75, 0.984375},
    {"cubeOut", &Ease::cubeOut, 1.0, 1.0},
    {"cubeInOut", &Ease::cubeInOut, 0.0, 0.0},
    {"cubeInOut", &Ease::cubeInOut, 0.25, 0.0625},
    {"cubeInOut", &Ease::cubeInOut, 0.5, 0.5},
    {"cubeInOut", &Ease::cubeInOut, 0.75, 0.9375},
    {"cubeInOut", &Ease::cubeInOut, 1.0, 1.0},
    {"quartIn", &Ease::quartIn, 0.0, 0.0},
    {"quartIn", &Ease::quartIn, 0.25, 0.00390625},
    {"quartIn", &Ease::quartIn, 0.5, 0.0625},
    {"quartIn", &Ease::quartIn, 0.75, 0.31640625},
    {"quartIn", &Ease::quartIn, 1.0, 1.0},
    {"quartOut", &Ease::quartOut, 0.0, 0.0},
    {"quartOut", &Ease::quartOut, 0.25, 0.68359375},
    {"quartOut", &Ease::quartOut, 0.5, 0.9375},
    {"quartOut", &Ease::quartOut, 0.75, 0.99609375},
    {"quartOut", &Ease::quartOut, 1.0, 1.0},
    {"quartInOut", &Ease::quartInOut, 0.0, 0.0},
    {"quartInOut", &Ease::quartInOut, 0.25, 0.03125},
    {"quartInOut", &Ease::quartInOut, 0.5, 0.5},
    {"quartInOut", &Ease::quartInOut, 0.75, 0.96875},
    {"quartInOut", &Ease::quartInOut, 1.0, 1.0},
    {"quintIn", &Ease::quintIn, 0.0, 0.0},
    {"quintIn", &Ease::quintIn, 0.25, 0.0009765625},
    {"quintIn", &Ease::quintIn, 0.5, 0.03125},
    {"quintIn", &Ease::quintIn, 0.75, 0.2373046875},
    {"quintIn", &Ease::quintIn, 1.0, 1.0},
    {"quintOut", &Ease::quintOut, 0.0, 0.0},
    {"quintOut", &Ease::quintOut, 0.25, 0.7626953125},
    {"quintOut", &Ease::quintOut, 0.5, 0.96875},
    {"quintOut", &Ease::quintOut, 0.75, 0.9990234375},
    {"quintOut", &Ease::quintOut, 1.0, 1.0},
    {"quintInOut", &Ease::quintInOut, 0.0, 0.0},
    {"quintInOut", &Ease::quintInOut, 0.25, 0.015625},
    {"quintInOut", &Ease::quintInOut, 0.5, 0.5},
    {"quintInOut", &Ease::quintInOut, 0.75, 0.984375},
    {"quintInOut", &Ease::quintInOut, 1.0, 1.0},
    {"sineIn", &Ease::sineIn, 0.0, 0.0},
    {"sineIn", &Ease::sineIn, 0.25, 0.07612046748871326},
    {"sineIn", &Ease::sineIn, 0.5, 0.2928932188134524},
    {"sineIn", &Ease::sineIn, 0.75, 0.6173165676349102},
    {"sineIn", &Ease::sineIn, 1.0, 0.9999999999999999},
    {"sineOut", &Ease::sineOut, 0.0, 0.0},
    {"sineOut", &Ease::sineOut, 0.25, 0.3826834323650898},
    {"sineOut", &Ease::sineOut, 0.5, 0.7071067811865475},
    {"sineOut", &Ease::sineOut, 0.75, 0.9238795325112867},
    {"sineOut", &Ease::sineOut, 1.0, 1.0},
    {"sineInOut", &Ease::sineInOut, 0.0, 0.0},
    {"sineInOut", &Ease::sineInOut, 0.25, 0.1464466094067262},
    {"sineInOut", &Ease::sineInOut, 0.5, 0.49999999999999994},
    {"sineInOut", &Ease::sineInOut, 0.75, 0.8535533905932737},
    {"sineInOut", &Ease::sineInOut, 1.0, 1.0},
    {"bounceIn", &Ease::bounceIn, 0.0, 0.0},
    {"bounceIn", &Ease::bounceIn, 0.25, 0.02734375},
    {"bounceIn", &Ease::bounceIn, 0.5, 0.234375},
    {"bounceIn", &Ease::bounceIn, 0.75, 0.52734375},
    {"bounceIn", &Ease::bounceIn, 1.0, 1.0},
    {"bounceIn", &Ease::bounceIn, 0.09090909090909094, 0.0},
    {"bounceIn", &Ease::bounceIn, 0.1, 0.01187500000000008},
    {"bounceIn", &Ease::bounceIn, 0.2727272727272727, 0.0},
    {"bounceIn", &Ease::bounceIn, 0.3, 0.06937499999999996},
    {"bounceIn", &Ease::bounceIn, 0.6363636363636364, 1.1102230246251565e-16},
    {"bounceIn", &Ease::bounceIn, 0.8, 0.6975000000000002},
    {"bounceOut", &Ease::bounceOut, 0.0, 0.0},
    {"bounceOut", &Ease::bounceOut, 0.25, 0.47265625},
    {"bounceOut", &Ease::bounceOut, 0.5, 0.765625},
    {"bounceOut", &Ease::bounceOut, 0.75, 0.97265625},
    {"bounceOut", &Ease::bounceOut, 1.0, 1.0},
    {"bounceOut", &Ease::bounceOut, 0.2, 0.30250000000000005},
    {"bounceOut", &Ease::bounceOut, 0.36363636363636365, 0.9999999999999999},
    {"bounceOut", &Ease::bounceOut, 0.6, 0.7725},
    {"bounceOut", &Ease::bounceOut, 0.7272727272727273, 1.0},
    {"bounceOut", &Ease::bounceOut, 0.85, 0.9451562499999999},
    {"bounceOut", &Ease::bounceOut, 0.9090909090909091, 1.0},
    {"bounceOut", &Ease::bounceOut, 0.95, 0.98453125},
    {"bounceInOut", &Ease::bounceInOut, 0.0, 0.0},
    {"bounceInOut", &Ease::bounceInOut, 0.25, 0.1171875},
    {"bounceInOut", &Ease::bounceInOut, 0.5, 0.5},
    {"bounceInOut", &Ease::bounceInOut, 0.75, 0.8828125},
    {"bounceInOut", &Ease::bounceInOut, 1.0, 1.0},
    {"bounceInOut", &Ease::bounceInOut, 0.04545454545454547, 0.0},
    {"bounceInOut", &Ease::bounceInOut, 0.13636363636363635, 0.0},
    {"bounceInOut", &Ease::bounceInOut, 0.3181818181818182, 5.551115123125783e-17},
    {"bounceInOut", &Ease::bounceInOut, 0.6818181818181819, 0.9999999999999998},
    {"bounceInOut", &Ease::bounceInOut, 0.8636363636363636, 1.0},
    {"bounceInOut", &Ease::bounceInOut, 0.9545454545454546, 1.0},
    {"circIn", &Ease::circIn, 0.0, -0.0},
    {"circIn", &Ease::circIn, 0.25, 0.031754163448145745},
    {"circIn", &Ease::circIn, 0.5, 0.1339745962155614},
    {"circIn", &Ease::circIn, 0.75, 0.3385621722338523},
    {"circIn", &Ease::circIn, 1.0, 1.0},
    {"circOut", &Ease::circOut, 0.0, 0.0},
    {"circOut", &Ease::circOut, 0.25, 0.6614378277661477},
    {"circOut", &Ease::circOut, 0.5, 0.8660254037844386},
    {"circOut", &Ease::circOut, 0.75, 0.9682458365518543},
    {"circOut", &Ease::circOut, 1.0, 1.0},
    {"circInOut", &Ease::circInOut, 0.0, -0.0},
    {"circInOut", &Ease::circInOut, 0.25, 0.0669872981077807},
    {"circInOut", &Ease::circInOut, 0.5, 0.5},
    {"circInOut", &Ease::circInOut, 0.75, 0.9330127018922193},
    {"circInOut", &Ease::circInOut, 1.0, 1.0},
    {"expoIn", &Ease::expoIn, 0.0, 0.0009765625},
    {"expoIn", &Ease::expoIn, 0.25, 0.005524271728019903},
    {"expoIn", &Ease::expoIn, 0.5, 0.03125},
    {"expoIn", &Ease::expoIn, 0.75, 0.1767766952966369},
    {"expoIn", &Ease::expoIn, 1.0, 1.0},
    {"expoOut", &Ease::expoOut, 0.0, 0.0},
    {"expoOut", &Ease::expoOut, 0.25, 0.8232233047033631},
    {"expoOut", &Ease::expoOut, 0.5, 0.96875},
    {"expoOut", &Ease::expoOut, 0.75, 0.99447572827198},
    {"expoOut", &Ease::expoOut, 1.0, 0.9990234375},
    {"expoInOut", &Ease::expoInOut, 0.0, 0.00048828125},
    {"expoInOut", &Ease::expoInOut, 0.25, 0.015625},
    {"expoInOut", &Ease::expoInOut, 0.5, 0.5},
    {"expoInOut", &Ease::expoInOut, 0.75, 0.984375},
    {"expoInOut", &Ease::expoInOut, 1.0, 0.99951171875},
    {"backIn", &Ease::backIn, 0.0, -0.0},
    {"backIn", &Ease::backIn, 0.25, -0.06413656250000001},
    {"backIn", &Ease::backIn, 0.5, -0.08769750000000004},
    {"backIn", &Ease::backIn, 0.75, 0.1825903124999999},
    {"backIn", &Ease::backIn, 1.0, 0.9999999999999998},
    {"backOut", &Ease::backOut, 0.0, 2.220446049250313e-16},
    {"backOut", &Ease::backOut, 0.25, 0.8174096875000001},
    {"backOut", &Ease::backOut, 0.5, 1.0876975},
    {"backOut", &Ease::backOut, 0.75, 1.0641365625},
    {"backOut", &Ease::backOut, 1.0, 1.0},
    {"backInOut", &Ease::backInOut, 0.0, -0.0},
    {"backInOut", &Ease::backInOut, 0.25, -0.04384875000000002},
    {"backInOut", &Ease::backInOut, 0.5, 0.5000000000000001},
    {"backInOut", &Ease::backInOut, 0.75, 1.04384875},
    {"backInOut", &Ease::backInOut, 1.0, 1.0},
};

// Walks the whole table without stopping at a failure, so one run shows every sample that is off.
// That helps to tell a wrong branch, where neighbouring points of one curve fail, from a wrong
// shared constant, which can affect several curves.
TEST(Ease, CurvesMatchTheirFormulasOnEveryBranch) {
    for (const Point& p : kPoints) {
        // The absolute tolerance absorbs last-digit differences in sine, power and square root
        // results. It also makes the table's -0.0 equal to 0.0 and lets residues such as
        // 1.1102230246251565e-16 pass for zero, while a wrong coefficient would be far outside it.
        EXPECT_NEAR(p.fn(p.t), p.expected, 1e-12) << p.curve << "(" << p.t << ")";
    }
}

// Reads the constants directly, so a wrong one is named here rather than showing only as odd curve
// values.
TEST(Ease, ConstantsHoldTheirValuesAndAreRestoredByTheInitialiser) {
    // Overwritten so that the check on B3 can pass only if initStatics really assigns it. The
    // value is shared by the whole process, so the call below must stay: without it, code run
    // later would read 0.
    Ease::B3 = 0;
    Ease::initStatics();
    // In elevenths, B1, B2 and B4 are 4, 8 and 10, the points where the table samples bounceOut's
    // arc boundaries. B3 is 6, midway between B1 and B2; B5 is 9, midway between B2 and B4; B6 is
    // 10.5, midway between B4 and 1. The comparison allows a few units in the last place, so
    // writing a value as a fraction or as a decimal makes no difference.
    EXPECT_DOUBLE_EQ(Ease::B1, 0.36363636363636365);
    EXPECT_DOUBLE_EQ(Ease::B2, 0.7272727272727273);
    EXPECT_DOUBLE_EQ(Ease::B3, 0.5454545454545454);
    EXPECT_DOUBLE_EQ(Ease::B4, 0.9090909090909091);
    EXPECT_DOUBLE_EQ(Ease::B5, 0.8181818181818182);
    EXPECT_DOUBLE_EQ(Ease::B6, 0.9545454545454546);
    // Half of pi, read through a getter like the value after it, whereas the B constants are plain
    // fields.
    EXPECT_DOUBLE_EQ(Ease::get_PI2(), 1.5707963267948966);
    EXPECT_DOUBLE_EQ(Ease::get_EL(), 13.962634015954636);
}

}  // namespace

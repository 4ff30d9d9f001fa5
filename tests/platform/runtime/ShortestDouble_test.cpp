#include "kestrune/platform/runtime/ShortestDouble.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

std::string fallback(double v) {
    char buf[64];
    return std::string(buf, platform::shortestDouble(v, buf));
}

TEST(ShortestDouble, FormsOfTheLibrarysShortestText) {
    const struct {
        double in;
        const char* out;
    } cases[] = {{0.0, "0"},
                 {-0.0, "-0"},
                 {0.1, "0.1"},
                 {-123.25, "-123.25"},
                 {0.001, "0.001"},  // fixed wins the tie with 1e-03
                 {0.0001, "1e-04"},
                 {1.5e-7, "1.5e-07"},
                 {1e22, "1e+22"},
                 {123456789012345680000.0, "123456789012345683968"},  // a whole number is spelt exactly,
                 {9007199254740993.0, "9007199254740992"},
                 {5e-324, "5e-324"},
                 {1.7976931348623157e308, "1.7976931348623157e+308"},
                 {2.2250738585072014e-308, "2.2250738585072014e-308"},
                 {1.0 / 3, "0.3333333333333333"}};
    for (const auto& c : cases) EXPECT_EQ(fallback(c.in), c.out) << c.out;
}

// The fallback must give the library's text for every double, not only for the tidy ones: random
// bit patterns cover every exponent, short decimals the values people write, and the powers of two
// the one place where the decimal nearest to the value can miss it.
TEST(ShortestDouble, AgreesWithTheLibrarysToCharsOverManyValues) {
    std::vector<double> values;
    std::mt19937_64 random(20261231);
    for (int i = 0; i < 150000; ++i) {
        const uint64_t bits = random();
        double v;
        std::memcpy(&v, &bits, sizeof v);
        if (std::isfinite(v)) values.push_back(v);
    }
    std::uniform_int_distribution<int64_t> mantissa(1, 99999999);
    std::uniform_int_distribution<int> exponent(-30, 30);
    for (int i = 0; i < 100000; ++i)
        values.push_back(
            std::stod(std::to_string(mantissa(random)) + "e" + std::to_string(exponent(random))));
    for (int e = -1074; e <= 1023; ++e) {
        const double p = std::ldexp(1.0, e);
        values.insert(values.end(), {p, std::nextafter(p, 0.0),
                                     std::nextafter(p, std::numeric_limits<double>::infinity())});
    }
    for (int i = -2000; i <= 2000; ++i) values.push_back(i * 0.5);
    values.push_back(std::numeric_limits<double>::max());
    values.push_back(std::numeric_limits<double>::denorm_min());

    int mismatches = 0;
    for (const double v : values) {
        const std::string got = fallback(v);
#ifdef __cpp_lib_to_chars
        char buf[64];
        const std::string expected(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
#else
        // Without the library's own to compare with (emscripten's), the text must at least read
        // back as the value.
        const std::string expected = std::strtod(got.c_str(), nullptr) == v ? got : "a text that reads back";
#endif
        if (got != expected && ++mismatches <= 10) ADD_FAILURE() << expected << " became " << got;
    }
    EXPECT_EQ(mismatches, 0) << "of " << values.size();
}

}  // namespace

/*
 * These tests pin the edge results of the runtime helpers: trace text, class lookup, number
 * conversion and random values. The trace function and the random source are process-wide state,
 * so a test that replaces one sets it back to null before it ends. The registry test uses a
 * registry of its own and checks it against a list built alongside it.
 */
#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <limits>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "kestrune/platform/runtime/ClassRegistry.h"
#include "kestrune/platform/runtime/Float.h"
#include "kestrune/platform/runtime/GeneralRandom.h"
#include "kestrune/platform/runtime/Trace.h"

// Classes of a named namespace and of an anonymous one: the run time may name and order the
// two kinds differently, and the registry must find both.
namespace registry_named {
// Each N makes a distinct type with its own type_index, so one template supplies as many classes
// as a test wants.
template <int N>
struct Named {};
}  // namespace registry_named

namespace {

template <int N>
struct Local {};

TEST(Trace, LineFormat) {
    EXPECT_EQ(platform::formatTraceLine("x", nullptr), "?:0: x\n");
    platform::PosInfos pos{"F", 12, "", ""};
    EXPECT_EQ(platform::formatTraceLine("x", &pos), "F:12: x\n");
}

TEST(Trace, DefaultTraceNeverUsesTheMessageAsAFormat) {
    testing::internal::CaptureStdout();
    // Were the text used as a printf format, %s, %d and %n would read arguments that were not
    // passed, and %n would write through one.
    platform::defaultTrace("%s %d %n", nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "?:0: %s %d %n\n");
}

TEST(Trace, ReplacedFunctionReceivesTracesAndCanBePutBack) {
    std::string seen;
    platform::setTraceFunction([&](const std::string& v, const platform::PosInfos* p) {
        seen = v + "@" + (p ? std::to_string(p->lineNumber) : "none");
    });
    platform::trace("hello");
    EXPECT_EQ(seen, "hello@none");
    KES_TRACE("there");
    EXPECT_EQ(seen.substr(0, 6), "there@");
    // Null brings the default output back. It has to happen before the test returns, because the
    // lambda holds a reference to the local string.
    platform::setTraceFunction(nullptr);
    testing::internal::CaptureStdout();
    platform::trace("back");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "?:0: back\n");
}

TEST(ClassRegistry, StaticFieldsAreReadWhenAsked) {
    static int32_t counter = 1;
    platform::ClassInfo info;
    info.staticField("counter", &counter).staticConstant("LIMIT", 9).staticField("counter", &counter);
    EXPECT_EQ(info.staticMembers, (std::vector<std::string>{"counter", "LIMIT"}));  // listed once
    // The value changes after registration, so reading 5 rather than 1 shows that the registry
    // kept the address and not a copy.
    counter = 5;
    EXPECT_EQ(std::any_cast<int32_t>(info.getStatic("counter")), 5);
    EXPECT_EQ(std::any_cast<int>(info.getStatic("LIMIT")), 9);
    EXPECT_FALSE(info.getStatic("missing").has_value());
}

TEST(ClassRegistry, FindsEveryClassByTypeWhicheverNamespaceItComesFrom) {
    platform::ClassRegistry reg;
    std::vector<std::pair<std::type_index, std::string>> added;
    // The lambda is called at once with 0 to 11, since template arguments must be known at compile
    // time. The fold runs addBoth once per N, giving 24 classes.
    [&]<int... N>(std::integer_sequence<int, N...>) {
        auto addBoth = [&]<int I>() {
            reg.add<Local<I>>("local." + std::to_string(I));
            reg.add<registry_named::Named<I>>("named." + std::to_string(I));
            added.emplace_back(typeid(Local<I>), "local." + std::to_string(I));
            added.emplace_back(typeid(registry_named::Named<I>), "named." + std::to_string(I));
        };
        (addBoth.template operator()<N>(), ...);
    }
    (std::make_integer_sequence<int, 12>());

    ASSERT_EQ(reg.size(), added.size());
    for (const auto& [type, name] : added) {
        const platform::ClassInfo* info = reg.find(type);
        ASSERT_NE(info, nullptr) << name;
        EXPECT_EQ(info->name, name);
    }
    // Registering a name again replaces the class under both keys.
    reg.add<Local<99>>("local.0");
    // The name now belongs to Local<99>, so the type that held it before must no longer be found,
    // while named.0 stays untouched.
    EXPECT_EQ(reg.find(typeid(Local<0>)), nullptr);
    ASSERT_NE(reg.find(typeid(Local<99>)), nullptr);
    EXPECT_EQ(reg.find(typeid(Local<99>))->name, "local.0");
    EXPECT_EQ(reg.find(typeid(registry_named::Named<0>))->name, "named.0");
}

TEST(Float, ToIntHasDefinedResultsEverywhere) {
    const double inf = std::numeric_limits<double>::infinity();
    // A plain cast of NaN or of a value beyond int32_t is undefined in C++. Here fractions are cut
    // toward zero, NaN gives 0 and large values stop at the nearest limit: 3e9 becomes 2147483647.
    const struct {
        double in;
        int32_t out;
    } cases[] = {{1.9, 1},
                 {-1.9, -1},
                 {0.0, 0},
                 {std::nan(""), 0},
                 {inf, 2147483647},
                 {-inf, -2147483647 - 1},
                 {3e9, 2147483647},
                 {-3e9, -2147483647 - 1},
                 {2147483647.0, 2147483647}};
    for (auto c : cases) EXPECT_EQ(platform::toInt(c.in), c.out) << c.in;
    // Rounds down, where toInt would cut -1.5 to -1.
    EXPECT_EQ(platform::floorInt(-1.5), -2);
    EXPECT_EQ(platform::floorInt(std::nan("")), 0);
}

TEST(Float, TextIsTheShortestRoundTrip) {
    const double inf = std::numeric_limits<double>::infinity();
    // Negative zero loses its sign here, unlike in shortestDouble, which writes "-0".
    const struct {
        double in;
        const char* out;
    } cases[] = {{1, "1"},          {-3, "-3"},          {0.1, "0.1"},
                 {1.5, "1.5"},      {-0.0, "0"},         {std::nan(""), "NaN"},
                 {inf, "Infinity"}, {-inf, "-Infinity"}, {1.0 / 3, "0.3333333333333333"}};
    for (auto c : cases) EXPECT_EQ(platform::floatToString(c.in), c.out);
}

TEST(GeneralRandom, BuildsValuesFromThreeDraws) {
    platform::GeneralRandom::setSource([] { return 0x80000000u; });
    EXPECT_DOUBLE_EQ(platform::GeneralRandom::nextFloat(), 0.5);
    // 2147483648 % 7 is 2.
    EXPECT_EQ(platform::GeneralRandom::below(7), static_cast<int32_t>(0x80000000u % 7));
    // A bound of zero needs its own answer, as a remainder by zero is undefined.
    EXPECT_EQ(platform::GeneralRandom::below(0), 0);
    // Without this the loop would test the same constant a thousand times.
    platform::GeneralRandom::setSource(nullptr);
    for (int i = 0; i < 1000; ++i) {
        double v = platform::GeneralRandom::nextFloat();
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 1);
    }
}

}  // namespace

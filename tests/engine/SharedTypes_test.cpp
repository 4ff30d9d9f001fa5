// The types and records that the program reads only by name, through the class registry.
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kestrune/engine/EngineClasses.h"
#include "kestrune/engine/Entity.h"
#include "kestrune/engine/Kes.h"
#include "kestrune/engine/RenderMode.h"
#include "kestrune/platform/geom/Point.h"
#include "kestrune/platform/runtime/ClassRegistry.h"
#include "kestrune/platform/runtime/Record.h"

namespace {

using platform::ClassInfo;
using platform::Object;
using Strings = std::vector<std::string>;

// Fills the class registry before each test and offers lookups that throw with the missing name,
// so a failed lookup ends the test with a message instead of a null dereference.
class SharedTypesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SetUp runs once per test, so both calls are repeated within one process and have to
        // tolerate that.
        kestrune::registerEngineClasses();
        platform::ClassRegistry::instance().runStaticInitialisers();
    }

    static const ClassInfo& cls(const std::string& name) {
        const ClassInfo* info = platform::ClassRegistry::instance().find(name);
        if (!info) throw std::runtime_error("not registered: " + name);
        return *info;
    }
    template <class T>
    static T read(const ClassInfo& info, const std::string& member) {
        // The value is kept in a local because any_cast on a pointer returns a pointer into it.
        // That pointer is null both for an empty any and for another type, so one message covers
        // both. No conversion takes place: T must be exactly the stored type.
        std::any value = info.getStatic(member);
        const T* typed = std::any_cast<T>(&value);
        if (!typed) throw std::runtime_error(member + " is missing or of another type");
        return *typed;
    }
    static Strings keys(const platform::Record& r) {
        Strings out;
        // Names are collected in the record's own iteration order, so a caller's comparison also
        // fixes that order. std::get throws if a value is not a string.
        for (const auto& [k, v] : r.fields()) {
            EXPECT_EQ(std::get<std::string>(v), "") << k;
            out.push_back(k);
        }
        return out;
    }
};

TEST_F(SharedTypesTest, VersionRecordReadByName) {
    const ClassInfo& info = cls("com.kestrune.utils.MorvexInfo");
    // Comparing whole vectors pins the order of the members as well as their names.
    EXPECT_EQ(info.staticMembers, (Strings{"name", "license", "tags", "description", "contributors",
                                           "releasenote", "version", "url", "install", "dependencies"}));
    EXPECT_EQ(read<std::string>(info, "name"), "Kestrune");
    EXPECT_EQ(read<std::string>(info, "releasenote"), "See CHANGELOG");
    EXPECT_EQ(read<std::string>(info, "version"), "2.5.3");
    // Checked against both the literal and the engine constant, so neither can change alone.
    EXPECT_EQ(read<std::string>(info, "version"), kestrune::Kes::VERSION);
    for (const char* text : {"license", "description", "url"})
        EXPECT_FALSE(read<std::string>(info, text).empty());
    EXPECT_EQ(read<Strings>(info, "tags").size(), 4u);
    EXPECT_EQ(read<Strings>(info, "contributors").size(), 2u);
    EXPECT_EQ(keys(read<platform::Record>(info, "install")).size(), 1u);
    EXPECT_EQ(keys(read<platform::Record>(info, "dependencies")), (Strings{"openfl", "lime"}));
    // A name that is not found gives an empty any rather than an exception.
    EXPECT_FALSE(info.getStatic("Name").has_value());  // names are exact

    const ClassInfo& builder = cls("com.kestrune.utils.MorvexInfoBuilder");
    // The builder has no static members but must still be registered, since cls throws otherwise.
    EXPECT_TRUE(builder.staticMembers.empty());
}

TEST_F(SharedTypesTest, RenderModesByNameAndIndex) {
    const ClassInfo& info = cls("com.kestrune.RenderMode");
    EXPECT_EQ(info.staticMembers, (Strings{"BUFFER", "HARDWARE"}));
    EXPECT_EQ(static_cast<int>(read<kestrune::RenderMode>(info, "BUFFER")), 0);
    EXPECT_EQ(static_cast<int>(read<kestrune::RenderMode>(info, "HARDWARE")), 1);
    // Lookup by C++ type and lookup by name must reach the same ClassInfo object, hence the
    // comparison of addresses.
    EXPECT_EQ(platform::ClassRegistry::instance().find(typeid(kestrune::RenderMode)), &info);
}

TEST_F(SharedTypesTest, PositionReadsAndWritesFieldsByName) {
    const ClassInfo& info = cls("com.kestrune.Position");
    EXPECT_EQ(info.staticMembers,
              (Strings{"_new", "fromObject", "fromEntity", "get_x", "set_x", "get_y", "set_y"}));
    using Getter = std::function<double(const Object&)>;
    using Setter = std::function<double(Object&, double)>;
    using Wrap = std::function<std::shared_ptr<Object>(std::shared_ptr<Object>)>;
    // The function signatures must match the stored ones exactly, or read throws.
    auto get_x = read<Getter>(info, "get_x"), get_y = read<Getter>(info, "get_y");
    auto set_x = read<Setter>(info, "set_x"), set_y = read<Setter>(info, "set_y");

    auto p = std::make_shared<platform::Point>(3, 4);
    // Wrapping returns the same pointer, so later writes reach the original object and not a copy.
    EXPECT_EQ(read<Wrap>(info, "_new")(p), p);
    EXPECT_EQ(read<Wrap>(info, "fromObject")(p), p);
    EXPECT_EQ(set_x(*p, 7.5), 7.5);
    EXPECT_EQ(set_y(*p, -2), -2);
    EXPECT_EQ(p->x, 7.5);
    EXPECT_EQ(get_x(*p), 7.5);
    EXPECT_EQ(get_y(*p), -2);

    // An entity is read by its position rule: the camera counts while it follows it.
    auto e = std::make_shared<kestrune::Entity>(10, 20);
    e->followCamera = true;
    kestrune::Kes::camera->setTo(100, 200);
    using EntityWrap = std::function<std::shared_ptr<kestrune::Entity>(std::shared_ptr<kestrune::Entity>)>;
    EXPECT_EQ(read<EntityWrap>(info, "fromEntity")(e), e);
    // The camera offset is added on reading: 10 + 100 = 110, and 20 + 200 = 220 for y.
    EXPECT_EQ(get_x(*e), 110);
    EXPECT_EQ(get_y(*e), 220);
    // Writing does not subtract the camera, so 5 is stored and reads back as 5 + 100 = 105.
    set_x(*e, 5);
    EXPECT_EQ(e->get_x(), 105);  // stores exactly the value written
    // The camera is shared static state, so it is put back to the origin for whatever runs next.
    kestrune::Kes::camera->setTo(0, 0);

    Object bare;  // no fields: reads 0, writes nothing and still answers the value
    EXPECT_EQ(get_x(bare), 0);
    EXPECT_EQ(set_y(bare, 9), 9);
    EXPECT_EQ(get_y(bare), 0);
}

}  // namespace

/*
 * Drives Assets against an in-memory library that logs its requests, so a test can check both the
 * result and the calls that led to it. A known prefix in the id selects the library, otherwise the
 * default one is used, and that library is asked whether it has the id as the wanted type before
 * it is told to load. Bitmaps are then cached until the library reports a change, while
 * FontRegistry supplies font names and loads faces by name. Assets and FontRegistry keep static
 * state, so the fixture sets it up and clears it around each test.
 */
#include "kestrune/platform/app/Assets.h"

#include <gtest/gtest.h>

#include <map>

#include "kestrune/platform/image/PngCodec.h"
#include "kestrune/platform/text/FontRegistry.h"
#include "support/PngFiles.h"
#include "support/TinyFont.h"

using platform::Assets;
using platform::AssetTypeName;
using platform::FontRegistry;

namespace {

// A library over a fixed table of (id -> type, bytes) that counts what it is asked.
class TableLibrary : public platform::AssetLibrary {
public:
    std::map<std::string, std::pair<std::string, std::vector<unsigned char>>> assets;
    std::vector<std::string> asked;  // "exists id type" and "get id" in call order

    // Logs before looking up, so misses are recorded too. Without a type, an entry of any type
    // counts as existing and the log shows "null".
    bool exists(const std::string& id, const AssetTypeName& type) override {
        asked.push_back("exists " + id + " " + type.value_or("null"));
        auto it = assets.find(id);
        return it != assets.end() && (!type || it->second.first == *type);
    }
    // at() throws on an unknown id, so this getter and the two below rely on exists() having said
    // yes.
    std::shared_ptr<platform::Image> getImage(const std::string& id) override {
        asked.push_back("get " + id);
        auto& b = assets.at(id).second;
        return platform::Image::fromBytes(b.data(), b.size());
    }
    std::shared_ptr<platform::Font> getFont(const std::string& id) override {
        asked.push_back("get " + id);
        auto& b = assets.at(id).second;
        return platform::Font::fromBytes(b.data(), b.size());
    }
    std::shared_ptr<platform::ByteArray> getBytes(const std::string& id) override {
        asked.push_back("get " + id);
        return std::make_shared<platform::ByteArray>(assets.at(id).second);
    }
};

std::vector<unsigned char> bytesOf(const std::string& s) { return {s.begin(), s.end()}; }

class AssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        lib = std::make_shared<TableLibrary>();
        // The second pixel has alpha 0 but a colour, which lets a test see that decoding keeps the
        // colour of transparent pixels.
        lib->assets["pic.png"] = {"IMAGE", testpng::rgba(2, 1, {0xFF112233, 0x00445566})};
        lib->assets["broken.png"] = {"IMAGE", {1, 2, 3}};
        lib->assets["notes.txt"] = {"TEXT", bytesOf("line one\nline two")};
        lib->assets["tiny.bdf"] = {"FONT", bytesOf(testfont::bdf())};
        Assets::registerLibrary("default", lib);
    }
    // Without this, the library and the registered fonts would carry over into the next test.
    void TearDown() override {
        Assets::reset();
        FontRegistry::clear();
    }
    std::shared_ptr<TableLibrary> lib;
};

}  // namespace

TEST_F(AssetsTest, AsksExistsWithTheWantedTypeBeforeGetting) {
    EXPECT_EQ(Assets::getBitmapData("notes.txt"), nullptr);
    EXPECT_EQ(Assets::getText("pic.png"), std::nullopt);
    EXPECT_EQ(Assets::getFont("pic.png"), nullptr);
    EXPECT_EQ(Assets::getBitmapData("missing.png"), nullptr);
    // Four exists entries and no get: a wrong type or an unknown id ends the request before any
    // loading.
    EXPECT_EQ(lib->asked, (std::vector<std::string>{"exists notes.txt IMAGE", "exists pic.png TEXT",
                                                    "exists pic.png FONT", "exists missing.png IMAGE"}));
    EXPECT_EQ(Assets::getText("notes.txt"), "line one\nline two");
    // Here exists() says yes and decoding fails, which the caller sees as the same null as for a
    // missing asset.
    EXPECT_EQ(Assets::getBitmapData("broken.png"), nullptr);
}

TEST_F(AssetsTest, BitmapCacheHoldsUntilTheLibraryReportsChange) {
    auto first = Assets::getBitmapData("pic.png");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getPixel32(1, 0), 0x00445566u);
    EXPECT_EQ(Assets::getBitmapData("pic.png"), first);
    auto uncached = Assets::getBitmapData("pic.png", false);
    EXPECT_NE(uncached, first);
    EXPECT_EQ(uncached->getPixel32(0, 0), first->getPixel32(0, 0));

    // Nothing in the test assigns eventCallback, so Assets must have hooked it up by now.
    ASSERT_TRUE(lib->eventCallback);
    lib->eventCallback(*lib, "change");
    // first is still held, so a newly loaded bitmap cannot reuse its address and compare equal by
    // chance.
    EXPECT_NE(Assets::getBitmapData("pic.png"), first);
}

TEST_F(AssetsTest, IdsWithALibraryPrefixGoToThatLibrary) {
    auto other = std::make_shared<TableLibrary>();
    other->assets["pic.png"] = {"IMAGE", testpng::rgba(1, 1, {0xFF00FF00})};
    Assets::registerLibrary("extra", other);
    auto bmp = Assets::getBitmapData("extra:pic.png");
    ASSERT_NE(bmp, nullptr);
    EXPECT_EQ(bmp->getPixel32(0, 0), 0xFF00FF00u);
    // An unknown prefix is part of the id in the default library.
    EXPECT_EQ(Assets::getBitmapData("nolib:pic.png"), nullptr);
    EXPECT_EQ(lib->asked.back(), "exists nolib:pic.png IMAGE");
}

TEST_F(AssetsTest, FontsAreNamedAsRegisteredAndLoadedByNameOnce) {
    auto plain = Assets::getFont("tiny.bdf");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->fontName, "Tiny");  // no registration: the face's family

    // The entry has only a name and a path; its face is loaded when the name is looked up.
    auto entry = std::make_shared<platform::Font>();
    entry->fontName = "tiny4";
    entry->__fontPath = "tiny.bdf";
    FontRegistry::registerFont(entry);
    EXPECT_EQ(Assets::getFont("tiny.bdf")->fontName, "tiny4");

    // Drops the requests made so far, so the log shows that two find() calls for tiny4 cost one
    // exists and one get.
    lib->asked.clear();
    auto face = FontRegistry::find("tiny4");
    ASSERT_NE(face, nullptr);
    ASSERT_TRUE(face->hasFace());
    EXPECT_EQ(face->familyName(), "Tiny");
    EXPECT_EQ(FontRegistry::find("tiny4"), face);
    EXPECT_EQ(lib->asked, (std::vector<std::string>{"exists tiny.bdf FONT", "get tiny.bdf"}));

    EXPECT_EQ(FontRegistry::find("unknown"), nullptr);
    // A registered name whose path no library can serve gives null, like an unknown name.
    auto dangling = std::make_shared<platform::Font>();
    dangling->fontName = "gone";
    dangling->__fontPath = "missing.ttf";
    FontRegistry::registerFont(dangling);
    EXPECT_EQ(FontRegistry::find("gone"), nullptr);
}

TEST(Font, RejectsBytesThatAreNotAFont) {
    const unsigned char junk[] = {0, 1, 0, 0, 0, 9, 9, 9, 9, 9, 9, 9};
    EXPECT_EQ(platform::Font::fromBytes(junk, sizeof junk), nullptr);
    EXPECT_EQ(platform::Font::fromBytes(junk, 0), nullptr);
    platform::Font f;
    // The static fromBytes reports failure as null, the member as an exception that leaves the
    // font without a face.
    EXPECT_THROW(f.__fromBytes(junk, sizeof junk), std::runtime_error);
    EXPECT_FALSE(f.hasFace());
}

/*
 * Exercises DefaultAssetLibrary inside a temporary working directory, with placeholder resources,
 * a hand-driven clock and captured trace lines. The library joins a fixed set of embedded assets
 * with the records of a file called "manifest", which it reads from the working directory while
 * being constructed, so tests write that file first and create the library afterwards. Some tests
 * ask the library directly; others register it as "default" and go through platform::Assets, which
 * adds its own error texts. The fixture installs and removes the process-wide hooks around each
 * test.
 */
#include "kestrune/app/DefaultAssetLibrary.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <typeinfo>

#include "kestrune/app/AssetSetup.h"
#include "kestrune/app/KestruneLogo.h"
#include "kestrune/engine/graphics/Text.h"
#include "kestrune/platform/app/Assets.h"
#include "kestrune/platform/app/Lib.h"
#include "kestrune/platform/app/Resources.h"
#include "kestrune/platform/audio/AudioBuffer.h"
#include "kestrune/platform/display/TextField.h"
#include "kestrune/platform/display/TextFormat.h"
#include "kestrune/platform/runtime/Args.h"
#include "kestrune/platform/runtime/ClassRegistry.h"
#include "kestrune/platform/runtime/DecodeError.h"
#include "kestrune/platform/runtime/Trace.h"
#include "kestrune/platform/text/FontRegistry.h"
#include "support/GraphicsFixture.h"
#include "support/PngFiles.h"
#include "support/SoundFiles.h"
#include "support/SystemFonts.h"
#include "support/TinyFont.h"
#include "support/os/TestSystem.h"

namespace fs = std::filesystem;
using platform::AssetTypeName;

namespace {

// These ten images and the one font make up the 11 entries a library has with no manifest at all.
// The counts in the tests below start from that number, so a new embedded asset changes them too.
const std::vector<std::string> kEmbeddedImages = {
    "graphics/debug/console_debug.png", "graphics/debug/console_hidden.png",
    "graphics/debug/console_logo.png",  "graphics/debug/console_output.png",
    "graphics/debug/console_pause.png", "graphics/debug/console_play.png",
    "graphics/debug/console_step.png",  "graphics/debug/console_visible.png",
    "graphics/preloader/kestrune.png",  "font/04B_03__.ttf.png",
};
const char* kFont = "font/04B_03__.ttf";
const char* kLogo = "graphics/debug/console_logo.png";
// The complete formatted line with its newline, because traces are compared exactly.
const std::string kNoBytes =
    "DefaultAssetLibrary:1627: Warning: Could not load asset manifest (bytes was null)\n";

// Placeholder pictures and a placeholder font under the real resource names.
struct PlaceholderTable {
    // Owns the image and font bytes. The entries of table hold raw pointers into blocks and names,
    // so neither may change once table is filled, and a copy of this struct would still point into
    // the original.
    std::vector<std::vector<unsigned char>> blocks;
    std::vector<platform::Resource> table;

    PlaceholderTable() {
        auto add = [this](std::string name, std::vector<unsigned char> bytes) {
            blocks.push_back(std::move(bytes));
            names.push_back(std::move(name));
        };
        // Fully transparent except for an opaque white diagonal: for i = 3 the index is 3 * 20 + 3
        // = 63, which is row 3, column 3.
        std::vector<uint32_t> button(20 * 20, 0);
        for (int i = 0; i < 20; ++i) button[i * 20 + i] = 0xFFFFFFFF;
        for (const char* b : {"debug", "step", "hidden", "pause", "play", "visible"}) {
            add("__ASSET__:image___ASSET__graphics_debug_console_" + std::string(b) + "_png",
                testpng::rgba(20, 20, button));
        }
        // A palette picture among the RGBA ones, so that loading embedded images also covers
        // indexed colour.
        add("__ASSET__:image___ASSET__graphics_debug_console_output_png",
            testpng::paletteFill(20, 20, {255, 255, 255}));
        std::vector<uint32_t> logo(256 * 256);
        // The alpha runs from 0 to 250 and starts again. Since 251 does not divide the row length,
        // rows differ: pixel 256, the first of the second row, has alpha 256 % 251 = 5. A decoder
        // that shifted or repeated rows would show up.
        for (size_t i = 0; i < logo.size(); ++i) logo[i] = uint32_t(i % 251) << 24 | 0x202020;
        add("__ASSET__:image___ASSET__graphics_debug_console_logo_png", testpng::rgba(256, 256, logo));
        add("__ASSET__:image___ASSET__font_04b_03___ttf_png",
            testpng::rgba(314, 25, std::vector<uint32_t>(314 * 25)));
        auto engineLogo = testpng::rgba(274, 362, std::vector<uint32_t>(274 * 362, 0xFFFF8000));
        add("__ASSET__:bitmap_com_kestrune_KestruneLogo", engineLogo);
        add("__ASSET__:image___ASSET__graphics_preloader_kestrune_png", engineLogo);
        const std::string& font = testfont::bdf();
        add("LIME_font___ASSET__font_04b_03___ttf", std::vector<unsigned char>(font.begin(), font.end()));
        // Runs after the last add(), when no further growth can move what the pointers refer to.
        for (size_t i = 0; i < blocks.size(); ++i)
            table.push_back({names[i].c_str(), blocks[i].data(), blocks[i].size()});
    }
    std::deque<std::string> names;  // stable addresses for the table's name pointers
};

// Built on first use and kept until the process ends, so a registered table never points at freed
// bytes, whichever test runs first.
const PlaceholderTable& placeholders() {
    static PlaceholderTable t;
    return t;
}

// Gives each test its own directory, clock and trace list. The trace function and the timer source
// capture this fixture, so they must be taken out again before it is destroyed.
class DefaultAssetLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        oldCwd = fs::current_path();
        // The process id and the test name keep tests that run side by side in separate processes
        // out of each other's files.
        dir = fs::temp_directory_path() / ("kes-assets-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an aborted earlier run with the same process id may have left behind.
        fs::remove_all(dir);
        fs::create_directories(dir / "files");
        // The manifest and the asset files are opened by relative path, so this has to come before
        // a test constructs a library.
        fs::current_path(dir);
        platform::Resources::registerTable(placeholders().table);
        platform::setTraceFunction([this](const std::string& v, const platform::PosInfos* p) {
            traces.push_back(platform::formatTraceLine(v, p));
        });
        // Timers take their time from the now field instead of the real clock. No test changes it;
        // they pass later times to Timer::fireDue, so nothing has to wait.
        platform::Lib::setTimerSource([this] { return now; });
        platform::Args::set(std::vector<std::string>{});
    }
    // Timers stop first, while the clock and the trace function they may use are still in place.
    // The remaining hooks are then set back to empty values.
    void TearDown() override {
        platform::Timer::stopAll();
        platform::Lib::setTimerSource({});
        platform::Args::set(std::vector<std::string>{});
        platform::setTraceFunction({});
        platform::Resources::registerTable({});
        platform::FontRegistry::clear();
        platform::Assets::reset();
        // Leaves the directory before deleting it, since some platforms refuse to remove the
        // current directory of a process.
        fs::current_path(oldCwd);
        fs::remove_all(dir);
    }

    static void write(const fs::path& file, const std::string& text) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    }
    // A manifest of "id path type" records.
    static void writeManifest(const std::vector<std::array<std::string, 3>>& records) {
        // The text is one array, "a" to "h", of objects, "o" to "g", whose keys and values are
        // written as "y", length, colon, text. The record {"a", "a1", "IMAGE"} becomes
        // "aoy2:idy1:ay4:pathy2:a1y4:typey5:IMAGEgh". Values go in unescaped although the reader
        // undoes percent escapes, so a value with a percent sign could come back changed.
        std::string text = "a";
        for (auto& r : records) {
            text += "o";
            for (int f = 0; f < 3; ++f) {
                static const char* names[] = {"id", "path", "type"};
                text += "y" + std::to_string(strlen(names[f])) + ":" + names[f];
                text += "y" + std::to_string(r[f].size()) + ":" + r[f];
            }
            text += "g";
        }
        write("manifest", text + "h");
    }

    fs::path oldCwd, dir;
    std::vector<std::string> traces;
    // The fixed start time in milliseconds. A timer made with period 2000 is first due at 12000.
    int64_t now = 10000;
};

}  // namespace

TEST_F(DefaultAssetLibraryTest, ExistsFollowsTheTypeMatchingRule) {
    writeManifest({{"s.ogg", "s.ogg", "SOUND"},
                   {"m.ogg", "m.ogg", "MUSIC"},
                   {"b.bin", "b.bin", "BINARY"},
                   {"t.txt", "t.txt", "TEXT"},
                   {"i.png", "i.png", "IMAGE"}});
    DefaultAssetLibrary lib;
    // A null type accepts any listed id. SOUND and MUSIC stand for each other, and so do TEXT and
    // BINARY, while a font also passes as BINARY. An image does not pass as TEXT, and an unlisted
    // id fails for every type tried, null included.
    struct Case {
        const char* id;
        AssetTypeName type;
        bool expected;
    } cases[] = {
        {kFont, "FONT", true},         {kFont, "IMAGE", false},       {kFont, std::nullopt, true},
        {kFont, "BINARY", true},       {"s.ogg", "SOUND", true},      {"s.ogg", "MUSIC", true},
        {"m.ogg", "SOUND", true},      {"m.ogg", "IMAGE", false},     {"b.bin", "TEXT", true},
        {"b.bin", "BINARY", true},     {"b.bin", "IMAGE", false},     {"t.txt", "TEXT", true},
        {"t.txt", "BINARY", true},     {"t.txt", std::nullopt, true}, {"t.txt", "IMAGE", false},
        {"t.txt", "SOUND", false},     {"i.png", "TEXT", false},      {kLogo, "IMAGE", true},
        {"nope", std::nullopt, false}, {"nope", "BINARY", false},     {"nope", "IMAGE", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lib.exists(c.id, c.type), c.expected) << c.id << " as " << c.type.value_or("null");
    }
}

TEST_F(DefaultAssetLibraryTest, ListPathAndLocality) {
    writeManifest(
        {{"i.png", "files/i.png", "IMAGE"}, {"t.txt", "files/t.txt", "TEXT"}, {"s.ogg", "s.ogg", "SOUND"}});
    DefaultAssetLibrary lib;
    auto images = lib.list("IMAGE");
    // Comparing as sets leaves the order of the list open; the size check after it catches an id
    // that is listed twice.
    std::set<std::string> expected(kEmbeddedImages.begin(), kEmbeddedImages.end());
    expected.insert("i.png");
    EXPECT_EQ(std::set<std::string>(images.begin(), images.end()), expected);
    EXPECT_EQ(images.size(), expected.size());
    // 10 embedded images, 1 embedded font and 3 manifest records.
    EXPECT_EQ(lib.list(std::nullopt).size(), 14u);
    // The record is of type SOUND: list() applies the same matching rule as exists().
    EXPECT_EQ(lib.list("MUSIC"), std::vector<std::string>{"s.ogg"});
    EXPECT_EQ(lib.list("FONT"), std::vector<std::string>{kFont});

    // Embedded assets have no file, so they give the same empty answer as an unknown id. A caller
    // cannot tell the two apart by path alone.
    EXPECT_EQ(lib.getPath(kLogo), std::nullopt);
    EXPECT_EQ(lib.getPath(kFont), std::nullopt);
    EXPECT_EQ(lib.getPath("i.png"), "files/i.png");
    EXPECT_EQ(lib.getPath("nope"), std::nullopt);
    // isLocal() checks neither the id nor the type: an unknown id and an image asked for as SOUND
    // both give true.
    EXPECT_TRUE(lib.isLocal("nope", std::nullopt));
    EXPECT_TRUE(lib.isLocal(kLogo, "SOUND"));
}

TEST_F(DefaultAssetLibraryTest, GetOperationsMakeEachAssetAfresh) {
    auto png = testpng::rgba(3, 2, std::vector<uint32_t>(6, 0x80FF0000));
    std::ofstream("files/i.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    write("files/bad.png", "not a picture");
    write("files/t.txt", "uniform float t;\n");
    writeManifest({{"i.png", "files/i.png", "IMAGE"},
                   {"bad.png", "files/bad.png", "IMAGE"},
                   {"gone.png", "files/gone.png", "IMAGE"},
                   {"t.txt", "files/t.txt", "TEXT"}});
    DefaultAssetLibrary lib;

    auto a = lib.getImage(kLogo), b = lib.getImage(kLogo);
    ASSERT_TRUE(a && b);
    // Two requests give separate images with separate buffers but equal pixels, so drawing into
    // one result cannot alter another.
    EXPECT_NE(a, b);
    EXPECT_NE(a->buffer, b->buffer);
    EXPECT_EQ(a->get_width(), 256);
    EXPECT_EQ(std::vector<uint32_t>(a->buffer->data(), a->buffer->data() + 256 * 256),
              std::vector<uint32_t>(b->buffer->data(), b->buffer->data() + 256 * 256));
    auto output = lib.getImage("graphics/debug/console_output.png");  // palette PNG
    EXPECT_EQ(output->get_width(), 20);
    EXPECT_EQ(output->buffer->getPixel32(5, 5), 0xFFFFFFFFu);

    auto f1 = lib.getImage("i.png"), f2 = lib.getImage("i.png");
    ASSERT_TRUE(f1 && f2);
    EXPECT_NE(f1->buffer, f2->buffer);
    // The half-transparent colour must come back bit for bit, alpha included, at the last pixel of
    // the 3 by 2 picture.
    EXPECT_EQ(f1->buffer->getPixel32(2, 1), 0x80FF0000u);
    // Three outcomes are kept apart: a file that exists but does not decode throws, while a listed
    // file that is missing and an id that is not listed both give null.
    EXPECT_THROW(lib.getImage("bad.png"), platform::DecodeError);
    EXPECT_EQ(lib.getImage("gone.png"), nullptr);
    EXPECT_EQ(lib.getImage("nope"), nullptr);
    EXPECT_EQ(lib.getText("t.txt"), "uniform float t;\n");
    // Listed as an image, yet asking for text gives no value rather than a type error, because
    // there is no file to read.
    EXPECT_EQ(lib.getText("gone.png"), std::nullopt);

    // For embedded assets the resource's class fixes what can be made from it, so asking with the
    // wrong getter throws bad_cast instead of returning null.
    EXPECT_THROW(lib.getBytes(kLogo), std::bad_cast);
    EXPECT_THROW(lib.getText(kLogo), std::bad_cast);
    EXPECT_THROW(lib.getImage(kFont), std::bad_cast);
    EXPECT_EQ(lib.getFont(kFont)->familyName(), "Tiny");
}

// An embedded sound: its class makes the file's bytes.
static std::shared_ptr<platform::Object> embeddedChime() {
    return std::make_shared<platform::ByteArray>(testsound::wav(1, 8000, 8, {10, 20, 30}));
}

TEST_F(DefaultAssetLibraryTest, SoundsAreDecodedAfreshAndBadFilesAreAClearError) {
    auto save = [](const char* file, const testsound::Bytes& bytes) {
        write(file, std::string(bytes.begin(), bytes.end()));
    };
    const testsound::Bytes wave = testsound::wav(2, 22050, 16, {1, 2, 3, 4});
    save("files/s.wav", wave);
    save("files/m.ogg", testsound::ogg(1, 16000, 1600));
    // One byte short: the header announces 8 bytes of samples (four of 16 bits) and only 7 follow.
    save("files/cut.wav", testsound::Bytes(wave.begin(), wave.end() - 1));
    save("files/empty.wav", {});
    write("files/t.txt", "not a sound");
    writeManifest({{"s.wav", "files/s.wav", "SOUND"},
                   {"m.ogg", "files/m.ogg", "MUSIC"},
                   {"cut.wav", "files/cut.wav", "SOUND"},
                   {"empty.wav", "files/empty.wav", "SOUND"},
                   {"t.txt", "files/t.txt", "TEXT"}});
    DefaultAssetLibrary lib;
    // An embedded sound needs both entries, the factory in className and the kind in type. It gets
    // no path, so its bytes can only come from the factory.
    lib.className["sounds/chime.wav"] = embeddedChime;
    lib.type["sounds/chime.wav"] = "SOUND";

    auto a = lib.getAudioBuffer("s.wav"), b = lib.getAudioBuffer("s.wav");
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->channels, 2);
    EXPECT_EQ(a->sampleRate, 22050);
    EXPECT_EQ(a->bitsPerSample, 16);
    // 16-bit samples stay in little-endian byte order, so sample 1 is stored as 1, 0. The 8-bit
    // chime further down keeps one byte per sample.
    EXPECT_EQ(a->data, (std::vector<unsigned char>{1, 0, 2, 0, 3, 0, 4, 0}));
    EXPECT_EQ(a->data, b->data);
    EXPECT_EQ(lib.getAudioBuffer("m.ogg")->frameCount(), 1600u);
    EXPECT_EQ(lib.getAudioBuffer("sounds/chime.wav")->data, (std::vector<unsigned char>{10, 20, 30}));
    EXPECT_EQ(lib.getAudioBuffer("nope"), nullptr);  // no entry: the loader gets no path

    std::vector<std::shared_ptr<platform::AudioBuffer>> loaded;
    lib.loadAudioBuffer("m.ogg", [&](std::shared_ptr<platform::AudioBuffer> s) { loaded.push_back(s); });
    // Checked straight after the call: the callback has already run, once, by the time
    // loadAudioBuffer() returns.
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0]->sampleRate, 16000);

    const struct {
        const char* id;
        const char* error;
    } bad[] = {
        {"cut.wav", "Sound file \"files/cut.wav\": Truncated WAV data"},
        {"empty.wav", "Sound file \"files/empty.wav\": Empty sound data"},
        {"t.txt", "Sound file \"files/t.txt\": Unknown sound format"},
    };
    for (const auto& c : bad) {
        try {
            lib.getAudioBuffer(c.id);
            ADD_FAILURE() << c.id;
        } catch (const std::runtime_error& e) {
            // rfind with position 0 tests for a prefix, so the message may carry more text after
            // the expected part. The prefix names the file's path, not the asset id.
            EXPECT_EQ(std::string(e.what()).rfind(c.error, 0), 0u) << e.what();
        }
    }
    EXPECT_THROW(lib.getAudioBuffer(kLogo), std::bad_cast);  // an embedded image is not bytes
}

TEST_F(DefaultAssetLibraryTest, UnreadableManifestTracesOnlyTheNoBytesWarning) {
    DefaultAssetLibrary missing;
    EXPECT_EQ(traces, std::vector<std::string>{kNoBytes});
    // Construction does not fail without a manifest; the 11 embedded entries are there and no
    // paths are.
    EXPECT_EQ(missing.type.size(), 11u);
    EXPECT_TRUE(missing.path.empty());

    traces.clear();
    fs::create_directory("manifest");  // not a file: no bytes either
    DefaultAssetLibrary directory;
    EXPECT_EQ(traces, std::vector<std::string>{kNoBytes});
}

// A file of zero bytes is not the same as no bytes: it is accepted silently, whereas a missing
// file gives a warning.
TEST_F(DefaultAssetLibraryTest, EmptyManifestDoesNothing) {
    write("manifest", "");
    DefaultAssetLibrary lib;
    EXPECT_TRUE(traces.empty());
    EXPECT_EQ(lib.type.size(), 11u);
}

// Reading has two stages. The whole text is parsed first, then the records are applied one by one.
// A fault in the first stage keeps nothing; a fault in the second keeps the records before it.
// Either way there is one warning and the constructor returns normally.
TEST_F(DefaultAssetLibraryTest, MalformedManifestKeepsWhatWasReadBeforeTheFault) {
    // In the first case the texts id, a, path, p, type and IMAGE are numbered 0 to 5, so R4
    // repeats "type" and i5 supplies a number where a text is required. Entries count from 0,
    // hence "entry 1". In the second, y9 promises nine characters and one is left; position 41 is
    // the offset of that "y". The last case is two bytes over the size limit.
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> kept;
        std::string trace;
    } cases[] = {
        {"bad type in the second record",
         "aoy2:idy1:ay4:pathy1:py4:typey5:IMAGEgoR0y1:bR2R3R4i5gh",
         {"a"},
         "DefaultAssetLibrary:1633: Warning: Could not load asset manifest (Field \"type\" of manifest entry "
         "1 is "
         "not a text)\n"},
        {"second record cut short: the whole value is read first",
         "aoy2:idy1:ay4:pathy1:py4:typey5:IMAGEgoR0y9:b",
         {},
         "DefaultAssetLibrary:1633: Warning: Could not load asset manifest (Invalid text length at position "
         "41)\n"},
        {"a class instance",
         "acy12:sys.Processgh",
         {},
         "DefaultAssetLibrary:1633: Warning: Could not load asset manifest (Invalid char \"c\" at position "
         "1)\n"},
        {"larger than a manifest may be",
         "a" + std::string(DefaultAssetLibrary::kMaxManifestBytes, 'n') + "h",
         {},
         "DefaultAssetLibrary:1633: Warning: Could not load asset manifest (File too large: manifest)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        traces.clear();
        write("manifest", c.text);
        // A new library for each case, since entries kept from one manifest would otherwise be
        // counted in the next.
        DefaultAssetLibrary lib;
        std::vector<std::string> ids;
        for (auto& [id, p] : lib.path) ids.push_back(id);
        EXPECT_EQ(ids, c.kept);
        EXPECT_EQ(traces, std::vector<std::string>{c.trace});
        EXPECT_EQ(lib.type.size(), 11 + c.kept.size());
    }
}

// The embedded entry wins over a record with the same id: its type stays, it gains no path, and
// its content still comes from the resource. The record is skipped without a warning and the ones
// after it are still read.
TEST_F(DefaultAssetLibraryTest, RecordNamingAnEmbeddedAssetIsIgnored) {
    write("files/evil.txt", "x");
    writeManifest({{kLogo, "files/evil.txt", "TEXT"},
                   {kFont, "files/evil.txt", "TEXT"},
                   {"ok.png", "ok.png", "IMAGE"}});
    DefaultAssetLibrary lib;
    EXPECT_TRUE(traces.empty());
    EXPECT_EQ(lib.getPath(kLogo), std::nullopt);
    EXPECT_EQ(lib.type[kLogo], "IMAGE");
    EXPECT_EQ(lib.type[kFont], "FONT");
    EXPECT_EQ(lib.getImage(kLogo)->get_width(), 256);
    EXPECT_EQ(lib.getPath("ok.png"), "ok.png");
}

// Only written-out texts get a number, references do not: id, a.png, path, type and IMAGE are 0 to
// 4, so R1 as the first path means "a.png". The length in "y5:x%2Fy" counts the escaped form,
// which is read as the three characters "x/y".
TEST_F(DefaultAssetLibraryTest, ReferencesResolveToEarlierTexts) {
    // The second record reuses "id", "path", "type" and the first record's type by reference.
    write("manifest", "aoy2:idy5:a.pngy4:pathR1y4:typey5:IMAGEgoR0y5:b.txtR2y5:x%2FyR3R4gh");
    DefaultAssetLibrary lib;
    EXPECT_TRUE(traces.empty());
    EXPECT_EQ(lib.path["a.png"], "a.png");
    EXPECT_EQ(lib.type["a.png"], "IMAGE");
    EXPECT_EQ(lib.path["b.txt"], "x/y");
    EXPECT_EQ(lib.type["b.txt"], "IMAGE");
}

// loadManifest() merges into what is there. "a" takes its new path and type and "c" is added, but
// "b" stays although the second manifest no longer lists it.
TEST_F(DefaultAssetLibraryTest, SecondReadOverwritesListedIdsAndKeepsTheRest) {
    writeManifest({{"a", "a1", "IMAGE"}, {"b", "b1", "TEXT"}});
    DefaultAssetLibrary lib;
    writeManifest({{"a", "a2", "TEXT"}, {"c", "c1", "IMAGE"}});
    lib.loadManifest();
    EXPECT_EQ(lib.path, (std::map<std::string, std::string>{{"a", "a2"}, {"b", "b1"}, {"c", "c1"}}));
    EXPECT_EQ(lib.type["a"], "TEXT");
    EXPECT_EQ(lib.type["b"], "TEXT");
    EXPECT_TRUE(traces.empty());
}

TEST_F(DefaultAssetLibraryTest, WithoutTheSwitchTheManifestIsNotWatched) {
    // The switch must match exactly: neither a longer argument nor one without the dash turns
    // watching on.
    platform::Args::set(std::vector<std::string>{"-livereloadx", "livereload"});
    writeManifest({{"a", "a1", "IMAGE"}});
    DefaultAssetLibrary lib;
    EXPECT_EQ(lib.timer, nullptr);
    writeManifest({{"a", "a2", "IMAGE"}});
    // Moves the file time well ahead and then fires far beyond one period, so a watcher, had there
    // been one, would certainly have reloaded.
    fs::last_write_time("manifest", fs::last_write_time("manifest") + std::chrono::seconds(10));
    platform::Timer::fireDue(now + 100000);
    EXPECT_EQ(lib.path["a"], "a1");
}

TEST_F(DefaultAssetLibraryTest, LiveReloadReadsANewerManifestOnTheNextPoll) {
    enum class Change { Newer, Same, Missing };
    struct Case {
        const char* name;
        Change change;
        bool reloaded;
    } cases[] = {{"newer", Change::Newer, true},
                 {"same time", Change::Same, false},
                 {"missing", Change::Missing, false}};
    platform::Args::set(std::vector<std::string>{"-livereload"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeManifest({{"a", "a1", "IMAGE"}});
        // The file times are set explicitly from this value, because two quick writes can receive
        // the same time and would make the cases depend on luck.
        auto start = fs::last_write_time("manifest");
        DefaultAssetLibrary lib;
        ASSERT_NE(lib.timer, nullptr);
        EXPECT_EQ(lib.timer->period(), 2000);
        EXPECT_GT(lib.lastModified, 0);
        std::vector<std::string> events;
        lib.eventCallback = [&](platform::AssetLibrary& l, const std::string& e) {
            EXPECT_EQ(&l, &lib);
            events.push_back(e);
        };

        // The content changes in every case, so whether it is picked up depends on the file time
        // alone.
        writeManifest({{"a", "a2", "IMAGE"}, {"b", "b1", "TEXT"}});
        if (c.change == Change::Newer) fs::last_write_time("manifest", start + std::chrono::seconds(3));
        if (c.change == Change::Same) fs::last_write_time("manifest", start);
        // A manifest that disappears is not a change: the old entries stay and no event is sent.
        if (c.change == Change::Missing) fs::remove("manifest");

        // One millisecond before the period ends nothing may happen yet; the poll falls exactly on
        // 2000.
        platform::Timer::fireDue(now + 1999);
        EXPECT_EQ(lib.path["a"], "a1");
        platform::Timer::fireDue(now + 2000);
        EXPECT_EQ(lib.path["a"], c.reloaded ? "a2" : "a1");
        // Uses count() because operator[] would create the missing entry it is meant to detect.
        EXPECT_EQ(lib.path.count("b"), c.reloaded ? 1u : 0u);
        EXPECT_EQ(events, c.reloaded ? std::vector<std::string>{"change"} : std::vector<std::string>{});

        // The time just seen is the new reference: the next poll finds nothing newer.
        platform::Timer::fireDue(now + 4000);
        EXPECT_EQ(events.size(), c.reloaded ? 1u : 0u);
        // The clock does not advance between cases, so a timer left running would come due again
        // during the next case's calls to fireDue.
        platform::Timer::stopAll();
    }
}

TEST_F(DefaultAssetLibraryTest, StartUpRegistersTheCatalogueAsTheDefaultLibrary) {
    registerAssetClasses();
    // An array without records: a valid manifest that adds nothing and causes no warning.
    write("manifest", "ah");
    platform::Assets::initialize();
    auto lib = std::dynamic_pointer_cast<DefaultAssetLibrary>(platform::Assets::getLibrary("default"));
    ASSERT_NE(lib, nullptr);
    // A second initialize() must keep the library already registered, not replace it with a new
    // one.
    platform::Assets::initialize();
    EXPECT_EQ(platform::Assets::getLibrary("default"), lib);

    auto button = platform::Assets::getBitmapData("graphics/debug/console_play.png");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->get_width(), 20);
    auto font = platform::Assets::getFont(kFont);
    ASSERT_NE(font, nullptr);
    // This name does not come from the font data: the placeholder's own family is "Tiny".
    EXPECT_EQ(font->fontName, "04b03");
    auto face = platform::FontRegistry::find("04b03");
    ASSERT_NE(face, nullptr);
    EXPECT_TRUE(face->hasFace());

    kestrune::KestruneLogo logo;
    EXPECT_EQ(logo.get_width(), 274);
    EXPECT_EQ(logo.get_height(), 362);
    EXPECT_EQ(logo.getPixel32(0, 0), 0xFFFF8000u);
}

// What is there but does not decode says so with the reader's or decoder's reason; a file that is
// missing stays missing (no asset), for the callers' "not found".
TEST_F(DefaultAssetLibraryTest, AnAssetThatIsThereButDoesNotDecodeGivesItsNameAndTheReason) {
    auto png = testpng::rgba(64, 64, std::vector<uint32_t>(64 * 64, 0xFF00FF00));
    // The first half still starts like a PNG, so the reason is truncation; the empty and noise
    // files below fail earlier, as not being PNG at all.
    write("files/cut.png", std::string(png.begin(), png.begin() + std::ptrdiff_t(png.size() / 2)));
    write("files/empty.png", "");
    write("files/noise.png", "\x13\x37 not a picture at all");
    write("files/noise.ttf", std::string(4096, '\x5A'));
    write("files/empty.ttf", "");
    for (const char* d : {"files/dir.png", "files/dir.ttf", "files/dir.txt"}) fs::create_directory(d);
    // A FIFO is neither a file nor a folder; Windows' file systems have none.
    const bool fifos = testos::makeFifo("files/fifo.png") && testos::makeFifo("files/fifo.txt");
    // Without FIFO support the two fifo records are still listed, but no case asks for them. Where
    // they exist, opening one for reading would wait for a writer, so a reader that did not check
    // the kind of file first would hang here.
    std::vector<std::array<std::string, 3>> records;
    for (const char* f : {"cut.png", "empty.png", "noise.png", "dir.png", "fifo.png", "gone.png"})
        records.push_back({f, std::string("files/") + f, "IMAGE"});
    for (const char* f : {"noise.ttf", "empty.ttf", "dir.ttf", "gone.ttf"})
        records.push_back({f, std::string("files/") + f, "FONT"});
    for (const char* f : {"dir.txt", "fifo.txt", "gone.txt"})
        records.push_back({f, std::string("files/") + f, "TEXT"});
    writeManifest(records);
    platform::Assets::registerLibrary("default", std::make_shared<DefaultAssetLibrary>());

    using platform::Assets;
    // Each pair is a request and the full message it must produce. The message quotes the asset
    // id, not the file path, and ends with the reason in brackets.
    std::vector<std::pair<std::function<void()>, std::string>> cases = {
        {[] { (void)Assets::getBitmapData("cut.png"); },
         "Image asset could not be decoded: \"cut.png\" (truncated data)"},
        {[] { (void)Assets::getBitmapData("empty.png"); },
         "Image asset could not be decoded: \"empty.png\" (not a PNG file)"},
        {[] { (void)Assets::getBitmapData("noise.png"); },
         "Image asset could not be decoded: \"noise.png\" (not a PNG file)"},
        {[] { (void)Assets::getBitmapData("dir.png"); },
         "Image asset could not be decoded: \"dir.png\" (is a directory)"},
        {[] { (void)Assets::getFont("noise.ttf"); },
         "Font asset could not be decoded: \"noise.ttf\" (unknown file format)"},
        {[] { (void)Assets::getFont("empty.ttf"); },
         "Font asset could not be decoded: \"empty.ttf\" (empty file)"},
        {[] { (void)Assets::getFont("dir.ttf"); },
         "Font asset could not be decoded: \"dir.ttf\" (is a directory)"},
        {[] { (void)Assets::getText("dir.txt"); },
         "Text asset could not be decoded: \"dir.txt\" (is a directory)"},
    };
    if (fifos) {
        cases.emplace_back([] { (void)Assets::getBitmapData("fifo.png"); },
                           "Image asset could not be decoded: \"fifo.png\" (not a regular file)");
        cases.emplace_back([] { (void)Assets::getText("fifo.txt"); },
                           "Text asset could not be decoded: \"fifo.txt\" (not a regular file)");
    }
    for (const auto& [get, message] : cases) {
        try {
            get();
            ADD_FAILURE() << "no error for " << message;
        } catch (const platform::DecodeError& e) {
            EXPECT_EQ(e.what(), message);
        }
    }
    // Listed but absent files raise no error on this route either, whichever kind of asset is
    // asked for.
    EXPECT_EQ(Assets::getBitmapData("gone.png"), nullptr);
    EXPECT_EQ(Assets::getFont("gone.ttf"), nullptr);
    EXPECT_EQ(Assets::getText("gone.txt"), std::nullopt);
}

TEST_F(DefaultAssetLibraryTest, MissingOrBrokenResourceIsAClearError) {
    // Takes away the table that SetUp registered. The library can still be constructed, because
    // resources are looked up only when an asset is requested.
    platform::Resources::registerTable({});
    DefaultAssetLibrary lib;
    try {
        lib.getImage(kLogo);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        // With no table at all, the message names the start-up step that registers it.
        EXPECT_STREQ(
            e.what(),
            "No embedded resource \"__ASSET__:image___ASSET__graphics_debug_console_logo_png\" (no "
            "resource table is registered: call registerEmbeddedResources() before the classes are set "
            "up, or start the game with kestrune::run)");
    }
    // Static, because the table stays registered until TearDown, which runs after the locals of
    // this body are gone. The seven bytes are fewer than a PNG signature has.
    static const unsigned char junk[] = {0x89, 'P', 'N', 'G', 1, 2, 3};
    static const platform::Resource broken[] = {
        {"__ASSET__:image___ASSET__graphics_debug_console_logo_png", junk, sizeof junk}};
    platform::Resources::registerTable(broken);
    EXPECT_THROW(lib.getImage(kLogo), std::runtime_error);
    EXPECT_EQ(platform::Assets::getBitmapData(kLogo), nullptr);  // no default library registered
}

// The fonts a manifest lists are registered under their family names, each face with its own
// style, so text fields find them by name; one that cannot be loaded is named in a trace.
TEST_F(DefaultAssetLibraryTest, ManifestFontsAreRegisteredByFamilyAndStyle) {
    for (const char* f : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"})
        fs::copy_file(systemfonts::kDejaVu + f, dir / "files" / f);
    write("files/noise.ttf", std::string(4096, '\x5A'));
    writeManifest({{"font/sans.ttf", "files/DejaVuSans.ttf", "FONT"},
                   {"font/sans-bold.ttf", "files/DejaVuSans-Bold.ttf", "FONT"},
                   {"font/noise.ttf", "files/noise.ttf", "FONT"},
                   {"font/gone.ttf", "files/gone.ttf", "FONT"}});
    // By the time this returns the listed fonts must be registered; the lookups below ask
    // FontRegistry without requesting any font from Assets first.
    platform::Assets::registerLibrary("default", std::make_shared<DefaultAssetLibrary>());

    // The registry knows a font by its asset id, "font/sans.ttf", and not by the file it was read
    // from, "files/DejaVuSans.ttf".
    EXPECT_EQ(platform::FontRegistry::nameForPath("font/sans.ttf"), "DejaVu Sans");
    EXPECT_EQ(platform::FontRegistry::match("DejaVu Sans", false, false).font->__fontPath, "font/sans.ttf");
    platform::FontMatch bold = platform::FontRegistry::match("DejaVu Sans", true, false);
    EXPECT_EQ(bold.font->__fontPath, "font/sans-bold.ttf");
    // The family has a real bold face, so none may be imitated from the regular one.
    EXPECT_FALSE(bold.synthesizeBold);
    // The warnings follow the order of the manifest, noise before gone, not the alphabetical order
    // of ids. Neither failure stops the other fonts from being registered.
    EXPECT_EQ(
        traces,
        (std::vector<std::string>{
            "DefaultAssetLibrary:0: Warning: Could not load font \"font/noise.ttf\" (unknown file format)\n",
            "DefaultAssetLibrary:0: Warning: Could not load font \"font/gone.ttf\" (no file)\n"}));

    // A field with the family's name draws with the file's face (FreeType's advances).
    systemfonts::Face face(systemfonts::kDejaVu + "DejaVuSans.ttf");
    platform::TextField field;
    field.set_defaultTextFormat(platform::TextFormat("DejaVu Sans", 30));
    field.set_text("Wave");
    int32_t advances = 0;
    // A plain sum of single advances, so the field is expected to place the glyphs without
    // adjusting pairs such as "Wa".
    for (char c : std::string("Wave")) advances += face.advance(uint32_t(c), 30);
    const platform::TextLine& line = field.layout().lines[0];
    // The right edge of the last glyph minus the start of the line, which leaves any margin before
    // the text out of the comparison.
    EXPECT_EQ(line.glyphs.back().x + line.glyphs.back().advance - line.x, advances);

    // A Text given the font's asset id keeps the family name and is as wide as the face's
    // advances and the gutters.
    testing_support::GraphicsFixture graphics;
    graphics.start(kestrune::RenderMode::BUFFER);
    kestrune::graphics::TextOptions options;
    options.font = "font/sans.ttf";
    options.size = 30;
    kestrune::graphics::Text text("HI", 0, 0, 0, 0, &options);
    // The option held an asset id; the Text must report the family it resolved to. The 4 in the
    // width below is the gutters.
    EXPECT_EQ(text.font, "DejaVu Sans");
    EXPECT_EQ(text.get_width(), face.advance('H', 30) + face.advance('I', 30) + 4);
    graphics.stop();
}

/*
 * Exercises the post-processing effect from shader text to window pixels: capture() gathers the
 * display list below the effect's view in a framebuffer, and the view's hook then draws that
 * picture through the shader into the window or another effect. The fixture supplies the engine's
 * static state, an asset library held in memory and a record of traced lines. Tests usually build
 * an effect with make(), enable it, run frame() and compare the captured picture with the shown
 * one. The last tests cover the game's main class, GL error handling and the black hole shader
 * itself.
 */
#include "game/PostProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game/Main.h"
#include "game/scenes/GameScene.h"
#include "kestrune/engine/Kes.h"
#include "kestrune/engine/debug/Console.h"
#include "kestrune/platform/app/Assets.h"
#include "kestrune/platform/display/Bitmap.h"
#include "kestrune/platform/display/Sprite.h"
#include "kestrune/platform/display/Stage.h"
#include "kestrune/platform/gl/GLRenderer.h"
#include "kestrune/platform/runtime/DecodeError.h"
#include "kestrune/platform/runtime/Trace.h"
#include "support/GLContext.h"

using kestrune::Kes;
using platform::Bitmap;
using platform::BitmapData;
using platform::Stage;

namespace {

constexpr uint32_t STAGE = 0x203040;
constexpr const char* ID = "shaders/fx.glsl";

// Shows the captured frame with red and blue swapped, so a pixel that went through the
// shader tells itself apart from one drawn straight into the window.
const char* const SWAP = TEST_FLOAT_PRECISION
    "varying vec2 vTexCoord;\nuniform sampler2D uImage0;\n"
    "void main() { gl_FragColor = vec4(texture2D(uImage0, vTexCoord).bgr, 1.0); }\n";

// Exchanges the outer two channels as SWAP does: 0x203040 becomes 0x403020. The stage's channels
// differ, so an untouched background is told apart from a shaded one.
uint32_t swapped(uint32_t rgb) { return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF); }

// The largest difference in one channel, not a sum: 0x994072 against 0x984070 gives 2.
int channelDistance(uint32_t a, uint32_t b) {
    int d = 0;
    for (int shift : {16, 8, 0})
        d = std::max(d, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    return d;
}

// A text that is there but cannot be read, as a directory in the shader's place.
constexpr const char* UNREADABLE = "(a directory)";

class TextLibrary : public platform::AssetLibrary {
public:
    std::map<std::string, std::string> texts;
    // An empty type matches whatever is stored. An unreadable text counts as existing too, so its
    // failure comes out of getText(), unlike that of a missing one.
    bool exists(const std::string& id, const platform::AssetTypeName& type) override {
        return texts.count(id) && (!type || *type == platform::AssetType::TEXT);
    }
    std::optional<std::string> getText(const std::string& id) override {
        auto it = texts.find(id);
        // Compares the contents of the string, so a test marks a text as unreadable by storing
        // this value.
        if (it != texts.end() && it->second == UNREADABLE) throw platform::DecodeError("is a directory");
        return it == texts.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
};

class HiddenConsole : public kestrune::debug::Console {
public:
    // Reports hidden whatever the console's own state is, which makes enable() put the view above
    // the other children.
    bool get_visible() const override { return false; }
};

// A window, a stage drawn by the GL renderer and the engine's sizes for it; frame() runs what
// the game runs each frame: capture, then the display list with the effect's view in it.
class PostProcessFixture : public ::testing::Test {
protected:
    PostProcessFixture(int width, int height) : w(width), h(height) {}

    // The sizes are declared ahead of the context and the stage, whose initialisers read them.
    const int w;
    const int h;
    GLContext gl{w, h};
    platform::gl::GLRenderer renderer;
    std::shared_ptr<Stage> stage = std::make_shared<Stage>(w, h, STAGE);
    std::shared_ptr<TextLibrary> library = std::make_shared<TextLibrary>();
    std::vector<std::string> traced;

    void SetUp() override {
        Kes::initStatics();
        // An effect sizes its attachments from these two values, so they must be set before make()
        // is called.
        Kes::windowWidth = w;
        Kes::windowHeight = h;
        Kes::elapsed = 1.0 / 60;
        // A plain pointer: the fixture keeps ownership, and initStatics() runs in TearDown()
        // before the stage is destroyed.
        Kes::stage = stage.get();
        Kes::_console = std::make_shared<HiddenConsole>();  // views go on top of the stage
        platform::Assets::reset();
        platform::Assets::registerLibrary("default", library);
        // Keeps lines as they would be printed, with the position when there is one and without a
        // final newline, so tests can compare them exactly. It captures this, so TearDown() has to
        // remove it before the fixture dies.
        platform::setTraceFunction([this](const std::string& v, const platform::PosInfos* p) {
            std::string line = p ? platform::formatTraceLine(v, p) : v;
            if (!line.empty() && line.back() == '\n') line.pop_back();
            traced.push_back(line);
        });
    }
    void TearDown() override {
        stage->removeChildren();  // the effects go while the context is current
        platform::setTraceFunction(nullptr);
        platform::Assets::reset();
        Kes::initStatics();
    }

    // The text must be in the library before the effect is built. A second call replaces the text
    // under the same id.
    std::shared_ptr<PostProcess> make(const std::string& fragment) {
        library->texts[ID] = fragment;
        return std::make_shared<PostProcess>(ID);
    }
    std::shared_ptr<Bitmap> addBitmap(int bw, int bh, uint32_t argb, double x, double y) {
        auto b = std::make_shared<Bitmap>(std::make_shared<BitmapData>(bw, bh, true, argb));
        b->x = x;
        b->y = y;
        stage->addChild(b);
        return b;
    }
    // The order matters: capture() binds and clears the effect's framebuffer, and the renderer
    // draws into whatever is bound. When the display list reaches the view, its hook moves the
    // binding on to the target, where later children land.
    void frame(PostProcess& fx) {
        fx.capture();
        renderer.render(*stage, w, h);
    }
    // Leaves the framebuffer it read bound; 0 stands for the window. Code that draws afterwards
    // has to bind its own.
    uint32_t at(uint32_t framebuffer, int x, int y) const {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        return rgb(readPixel(x, y, h));
    }
    // Returns the whole picture with the bottom row first, unlike at(), whose y counts from the
    // top.
    std::vector<uint32_t> pixels(uint32_t framebuffer) const {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        std::vector<uint8_t> raw(size_t(w) * size_t(h) * 4);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
        std::vector<uint32_t> out(size_t(w) * size_t(h));  // rows bottom up
        for (size_t i = 0; i < out.size(); ++i) {
            out[i] = (uint32_t(raw[i * 4]) << 16) | (uint32_t(raw[i * 4 + 1]) << 8) | raw[i * 4 + 2];
        }
        return out;
    }
};

class PostProcessTest : public PostProcessFixture {
protected:
    PostProcessTest() : PostProcessFixture(48, 36) {}
};

TEST_F(PostProcessTest, TheListBelowTheViewGoesThroughTheShaderAndWhatIsAboveStraightToTheWindow) {
    addBitmap(10, 10, 0xFFFF0000, 0, 0);
    addBitmap(10, 10, 0xFFFFC000, 30, 20);
    addBitmap(6, 6, 0xFF00FF80, 20, 0);  // the top child: the console shows, so the view goes below it
    Kes::_console = std::make_shared<kestrune::debug::Console>();
    auto fx = make(SWAP);
    fx->enable();
    // Two bitmaps lie below at 0 and 1, and the green one moves up to 3.
    ASSERT_EQ(stage->getChildIndex(fx.get()), 2);
    EXPECT_TRUE(traced.empty());
    // Pins the length of the built-in vertex shader, so a change to that text has to be matched
    // here.
    EXPECT_EQ(std::strlen(PostProcess::vertexShader), 216u);

    frame(*fx);
    frame(*fx);  // a second frame starts from a cleared capture and window again

    struct Probe {
        int x, y;
        uint32_t captured, shown;
    };
    // The probe at (22, 2) hits the green bitmap above the view: the capture shows the stage
    // there, the window plain green. At (22, 7), just below its six rows, the shaded background
    // returns.
    const Probe probes[] = {
        {2, 2, 0xFF0000, 0x0000FF},
        {9, 9, 0xFF0000, 0x0000FF},
        {32, 22, 0xFFC000, 0x00C0FF},
        {45, 33, STAGE, swapped(STAGE)},
        {22, 2, STAGE, 0x00FF80},  // above the view: never captured, drawn
                                   // as it is
        {22, 7, STAGE, swapped(STAGE)},
    };
    for (const Probe& p : probes) {
        EXPECT_EQ(at(fx->framebuffer, p.x, p.y), p.captured) << "captured " << p.x << "," << p.y;
        EXPECT_EQ(at(0, p.x, p.y), p.shown) << "shown " << p.x << "," << p.y;
    }
}

TEST_F(PostProcessTest, ChainedEffectDrawsIntoTheOtherEffectsFramebuffer) {
    addBitmap(10, 10, 0xFFFF0000, 0, 0);
    auto target = make(SWAP);
    auto fx = make(SWAP);
    // target itself is not enabled, so nothing carries the result on from its framebuffer to the
    // window.
    fx->enable(target);
    EXPECT_EQ(fx->renderTo, target->framebuffer);

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Green appears nowhere else in this test, so it reveals whether the window was touched.
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    frame(*fx);
    EXPECT_EQ(at(target->framebuffer, 2, 2), 0x0000FFu);
    EXPECT_EQ(at(target->framebuffer, 20, 20), swapped(STAGE));
    EXPECT_EQ(at(0, 2, 2), 0x00FF00u) << "the window is left alone";

    fx->set_to(nullptr);
    EXPECT_EQ(fx->renderTo, 0u);
}

TEST_F(PostProcessTest, NamedFloatsTimeAndResolutionReachTheShader) {
    auto fx = make(
        TEST_FLOAT_PRECISION
        "uniform float red;\nuniform float blue;\nuniform float uTime;\n"
        "uniform vec2 uResolution;\n"
        "void main() { gl_FragColor = vec4(red, uTime, blue + (uResolution.x - uResolution.y) / 255.0, 1.0); "
        "}\n");
    fx->enable();
    // GL gives -1 as the location of a name that the linked program does not use.
    EXPECT_EQ(fx->imageUniform, -1);  // the shader leaves the frame out
    fx->setUniform("red", 0.2);
    fx->setUniform("blue", 0.4);
    // Setting a name again overwrites its value, and a name the shader lacks is not stored; two
    // entries remain after four calls.
    fx->setUniform("red", 0.6);
    fx->setUniform("absent", 1.0);
    EXPECT_EQ(fx->uniforms.size(), 2u);
    EXPECT_EQ(fx->uniforms.count("absent"), 0u);
    EXPECT_EQ(fx->uniforms.at("red").value, 0.6);

    Kes::elapsed = 0.125;
    frame(*fx);
    frame(*fx);
    // Each frame adds Kes::elapsed once: 2 * 0.125.
    EXPECT_DOUBLE_EQ(fx->time, 0.25);
    // red 0.6, uTime 0.25, blue 0.4 + (48 - 36) / 255
    const uint32_t shown = at(0, w / 2, h / 2);
    // In bytes: 0.6 * 255 = 153 (0x99), 0.25 * 255 = 63.75, about 64 (0x40), and 0.4 * 255 + 12 =
    // 114 (0x72). The distance of 1 allows for rounding.
    EXPECT_LE(channelDistance(shown, 0x994072), 1) << std::hex << shown;
}

TEST_F(PostProcessTest, RebuildReplacesTheAttachmentsAtTheWindowSizeAndIgnoresAnEmptyWindow) {
    auto fx = make(SWAP);
    const uint32_t framebuffer = fx->framebuffer, oldTexture = fx->texture, oldDepth = fx->renderbuffer;

    Kes::windowWidth = 64;
    Kes::windowHeight = 40;
    fx->rebuild();
    EXPECT_EQ(fx->framebuffer, framebuffer);
    // This holds only if the new texture has another name than the old one. A name freed before
    // the new one is generated may be handed out again, so the order inside rebuild() matters.
    EXPECT_FALSE(glIsTexture(oldTexture));
    EXPECT_FALSE(glIsRenderbuffer(oldDepth));
    ASSERT_TRUE(glIsTexture(fx->texture));
    GLint width = 0, height = 0;
    glBindRenderbuffer(GL_RENDERBUFFER, fx->renderbuffer);
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_WIDTH, &width);
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_HEIGHT, &height);
    EXPECT_EQ(width, 64);
    EXPECT_EQ(height, 40);
    // capture() clears with the clear colour that is current, so magenta must reach the new
    // attachment.
    glClearColor(1, 0, 1, 1);
    fx->capture();
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
    uint8_t corner[4] = {};
    // The outermost pixel of 64 by 40: it could not be read as magenta from an attachment of the
    // old 48 by 36.
    glReadPixels(63, 39, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, corner);
    EXPECT_EQ(corner[0], 255);
    EXPECT_EQ(corner[1], 0);
    EXPECT_EQ(corner[2], 255);

    const uint32_t texture = fx->texture, depth = fx->renderbuffer;
    // One side of zero or less is enough for rebuild() to keep the existing attachments.
    for (auto [ww, wh] : {std::pair{0, 0}, {0, 40}, {64, 0}, {-1, 10}}) {
        Kes::windowWidth = ww;
        Kes::windowHeight = wh;
        fx->rebuild();
        EXPECT_EQ(fx->texture, texture) << ww << " x " << wh;
        EXPECT_EQ(fx->renderbuffer, depth) << ww << " x " << wh;
        EXPECT_TRUE(glIsTexture(texture));
    }
    EXPECT_TRUE(traced.empty()) << traced.front();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(PostProcessTest, AMissingOrBrokenShaderIsTracedAndTheFrameIsShownUnchanged) {
    struct Case {
        const char* name;
        const char* source;  // null: no such asset
        const char* expected;
    };
    const Case cases[] = {
        {"missing", nullptr, "PostProcess:"},
        {"unreadable", UNREADABLE, "Text asset could not be decoded: \"shaders/fx.glsl\" (is a directory)"},
        {"broken", TEST_FLOAT_PRECISION "void main() { gl_FragColor = vec4(oops); }\n", "oops"},
    };
    addBitmap(10, 10, 0xFFFF0000, 0, 0);
    // Keeps the last case's effect within reach, so that its view can leave the stage before the
    // next one is added.
    std::shared_ptr<PostProcess> previous;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (previous) stage->removeChild(previous);
        traced.clear();
        library->texts.clear();
        if (c.source) library->texts[ID] = c.source;
        // Built directly, because make() would store a text and the missing case needs the library
        // empty.
        auto fx = previous = std::make_shared<PostProcess>(ID);
        fx->enable(nullptr);
        ASSERT_FALSE(traced.empty());
        std::string all;
        for (const auto& line : traced) all += line + "\n";
        EXPECT_NE(all.find(c.expected), std::string::npos) << all;
        EXPECT_NE(all.find(ID), std::string::npos) << all;
        // After a failure the effect still holds a linked program, and that program must show the
        // frame as captured.
        EXPECT_TRUE(fx->shader->get_linked());

        frame(*fx);
        EXPECT_EQ(at(0, 2, 2), 0xFF0000u);
        EXPECT_EQ(at(0, 20, 20), STAGE);
    }
}

TEST_F(PostProcessTest, EnableInsertsTheViewOnTopOrOneBelowTheTopWhileTheConsoleShows) {
    struct Case {
        int children;
        bool consoleVisible;
        int index;
    };
    // With the console showing, the view goes one below the top, at 2 - 1 = 1. An empty stage has
    // nothing to go below, so the index stays 0 instead of turning negative.
    for (const Case& c : {Case{0, true, 0}, Case{0, false, 0}, Case{2, true, 1}, Case{2, false, 2}}) {
        SCOPED_TRACE(testing::Message() << c.children << " children, console visible " << c.consoleVisible);
        stage->removeChildren();
        for (int i = 0; i < c.children; ++i) stage->addChild(std::make_shared<platform::Sprite>());
        Kes::_console = c.consoleVisible ? std::make_shared<kestrune::debug::Console>()
                                         : std::make_shared<HiddenConsole>();
        auto fx = make(SWAP);
        fx->enable();
        EXPECT_EQ(stage->getChildIndex(fx.get()), c.index);
        EXPECT_EQ(fx->renderTo, 0u);
    }
    // Starts from no console at all, so the check at the end can tell that enable() made one.
    Kes::_console.reset();
    stage->removeChildren();
    auto fx = make(SWAP);
    fx->enable();
    EXPECT_TRUE(Kes::consoleEnabled()) << "asking for the console's visibility creates it";
}

TEST_F(PostProcessTest, MainMakesTheEffectInInitAndRebuildsItOnEveryResizeAfterIt) {
    library->texts["shaders/blackHole.glsl"] = SWAP;
    {
        Main main;
        EXPECT_EQ(Kes::width, 0);
        EXPECT_EQ(Kes::height, 0);
        EXPECT_EQ(Kes::assignedFrameRate, 60);
        EXPECT_FALSE(Kes::fixed);
        EXPECT_EQ(Kes::renderMode, kestrune::RenderMode::HARDWARE);

        // The engine resizes while it sets the stage up, before init: nothing to rebuild yet.
        main.resize();
        EXPECT_EQ(main.blackHole, nullptr);

        main.init();
        ASSERT_NE(main.blackHole, nullptr);
        EXPECT_EQ(stage->getChildIndex(main.blackHole.get()), 0);
        ASSERT_EQ(main.scenes().size(), 1u);
        auto scene = std::dynamic_pointer_cast<scenes::GameScene>(main.scenes().front());
        ASSERT_NE(scene, nullptr);
        // The scene and the main object share one effect, so uniforms set through the scene reach
        // the effect that main rebuilds.
        EXPECT_EQ(scene->blackHole, main.blackHole);

        // The names are noted before the resize: the framebuffer must keep its name, while the
        // texture and depth buffer behind it are replaced.
        const uint32_t framebuffer = main.blackHole->framebuffer, texture = main.blackHole->texture,
                       depth = main.blackHole->renderbuffer;
        main.resize();
        EXPECT_EQ(main.blackHole->framebuffer, framebuffer);
        EXPECT_FALSE(glIsTexture(texture));
        EXPECT_FALSE(glIsRenderbuffer(depth));
        EXPECT_TRUE(glIsTexture(main.blackHole->texture));
        EXPECT_TRUE(traced.empty()) << traced.front();
    }
    // The stage also holds the effect's view, so the effect can outlive main; it is let go here.
    stage->removeChildren();
}

TEST_F(PostProcessTest, AnIncompleteTargetIsTracedOnEveryFrame) {
    auto fx = make(SWAP);
    fx->enable();
    GLuint empty = 0;
    glGenFramebuffers(1, &empty);  // no attachments: incomplete
    // Set directly, since set_to() takes an effect and this target is a bare framebuffer.
    fx->renderTo = empty;
    for (int i = 0; i < 2; ++i) fx->render(platform::Rectangle(0, 0, w, h));
    // The comparison is exact, including the position in the prefix, and wants one line for each
    // of the two calls.
    EXPECT_EQ(traced, (std::vector<std::string>(2, "PostProcess:233: INVALID_FRAMEBUFFER_OPERATION!!")));
    // The hook must have read the error it traced, or it would still be pending here.
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    glDeleteFramebuffers(1, &empty);
}

// Reading GL's errors waits for the GPU in a browser: the frame asks only while a framebuffer it
// meets can be incomplete, and notices when one becomes so. The hook is called by itself, so
// that a debug build's checked calls around it read no error first.
TEST_F(PostProcessTest, TheFrameReadsGLErrorsOnlyWhileAFramebufferItMeetsCanBeIncomplete) {
    const platform::Rectangle all(0, 0, w, h);
    auto target = make(SWAP);
    auto fx = make(SWAP);
    fx->enable(target);
    fx->render(all);
    // GL holds an error until glGetError() is called, so this one works as a marker: it survives
    // if the hook asks for no errors.
    glEnable(0x1234);  // an unrelated error, pending
    fx->render(all);
    EXPECT_EQ(glGetError(), GLenum(GL_INVALID_ENUM)) << "both complete: no error was read";
    EXPECT_TRUE(traced.empty());

    const GLuint deleted = target->framebuffer;
    target.reset();  // the name now binds a new framebuffer without attachments
    fx->render(all);
    fx->render(all);
    EXPECT_EQ(traced, (std::vector<std::string>(2, "PostProcess:233: INVALID_FRAMEBUFFER_OPERATION!!")));
    EXPECT_EQ(fx->renderTo, deleted);
    // Binding the deleted name made a new framebuffer that no effect owns, so the test deletes it.
    glDeleteFramebuffers(1, &deleted);

    traced.clear();
    fx->set_to(nullptr);
    fx->render(all);
    EXPECT_TRUE(traced.empty());
    glBindFramebuffer(GL_FRAMEBUFFER, fx->framebuffer);
    // Without a width and height the attachment has no pixels, so the framebuffer that held a
    // complete picture becomes incomplete.
    fx->createTexture(0, 0);       // an empty colour attachment: incomplete
    glClear(GL_COLOR_BUFFER_BIT);  // what capturing into it raises
    // The target is the window, which is complete; the line traced comes from the effect's own
    // framebuffer.
    fx->render(all);
    EXPECT_EQ(traced, std::vector<std::string>{"PostProcess:233: INVALID_FRAMEBUFFER_OPERATION!!"});
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

class BlackHoleTest : public PostProcessFixture {
protected:
    // Large enough for pixels beyond the 200 px radius: a corner lies hypot(240, 180) = 300 px
    // from the centre.
    BlackHoleTest() : PostProcessFixture(480, 360) {}

    // Reads the game's own shader below KESTRUNE_SOURCE, or below the working directory when that
    // is unset. A file that cannot be opened gives an empty text, which the test refuses.
    static std::string asset() {
        const char* root = std::getenv("KESTRUNE_SOURCE");
        std::ifstream in(std::string(root ? root : ".") + "/game/files/shaders/blackHole.glsl");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(BlackHoleTest, DarkensTheHorizonBendsTheFrameAroundItAndLeavesFarPixelsAlone) {
    // A checker, so that bending shows.
    auto data = std::make_shared<BitmapData>(w, h, false, 0xFF000000);
    // Squares of 16 pixels in two colours. A pixel moved within its own square looks unchanged, so
    // the count of changed pixels understates the bending.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) data->setPixel(x, y, ((x / 16 + y / 16) % 2) ? 0xC08040 : 0x4080C0);
    stage->addChild(std::make_shared<Bitmap>(data));

    const std::string source = asset();
    ASSERT_FALSE(source.empty());
    auto fx = make(source);
    fx->enable();
    ASSERT_TRUE(traced.empty()) << traced.front();  // compiles and links as it is
    ASSERT_TRUE(fx->shader->get_linked());
    EXPECT_GE(fx->imageUniform, 0);

    // Far: beyond 200 px of the hole's centre in this window. Bent: closer than that.
    struct Case {
        const char* name;
        // x and y are fractions of the window with y counted upwards, so (0, 1) is the top left
        // corner. An apply of 0 must leave the whole frame as it was.
        double x, y, apply;
        bool darkCentre;
    };
    // "Just off screen" puts the hole at 1.2 * 480 = 576, 96 px past the right edge: some pixels
    // are still near, and only the far ones are checked.
    const Case cases[] = {
        {"centre", 0.5, 0.5, 1, true},           {"top left corner", 0, 1, 1, true},
        {"switched off", 0.5, 0.5, 0, false},    {"far off screen", 1e6, -1e6, 1, false},
        {"just off screen", 1.2, 0.5, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Uniforms keep their values between frames, so each case sets all three.
        fx->setUniform("blackHoleX", c.x);
        fx->setUniform("blackHoleY", c.y);
        fx->setUniform("apply", c.apply);
        frame(*fx);
        const std::vector<uint32_t> in = pixels(fx->framebuffer), out = pixels(0);

        const double hx = c.x * w, hy = c.y * h;  // GL pixels, bottom up
        int far = 0, farChanged = 0, near = 0, nearChanged = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Measures from the centre of the pixel, hence the halves.
                const double r = std::hypot(x + 0.5 - hx, y + 0.5 - hy);
                const size_t i = size_t(y) * size_t(w) + size_t(x);
                const bool changed = channelDistance(in[i], out[i]) > 2;
                // With the effect off, the whole picture counts as far, so no pixel may change and
                // near stays 0.
                if (r > 200 || c.apply == 0) {
                    ++far;
                    farChanged += changed;
                } else {
                    ++near;
                    nearChanged += changed;
                }
            }
        EXPECT_GT(far, 0);
        EXPECT_EQ(farChanged, 0);
        if (c.darkCentre) {
            // More than a twentieth of the near pixels must differ.
            EXPECT_GT(nearChanged, near / 20) << "the frame is bent around the hole";
            // Clamped into the picture: for the top left corner hy is 360, one past the last row,
            // 359.
            const int px = std::min(int(hx), w - 1), py = std::min(int(hy), h - 1);
            EXPECT_LE(channelDistance(out[size_t(py) * size_t(w) + size_t(px)], 0), 4)
                << "the horizon is dark";
            // Eight rows further down the horizon is still dark: from the centre, row 180, this
            // reads row 172.
            EXPECT_LE(channelDistance(out[size_t(std::max(py - 8, 0)) * size_t(w) + size_t(px)], 0), 4);
        } else if (c.apply == 0) {
            EXPECT_EQ(near, 0);
        }
    }
}

}  // namespace

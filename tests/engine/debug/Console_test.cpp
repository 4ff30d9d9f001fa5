/*
 * Exercises the debug console against a simulated stage and engine supplied by the fixture. A
 * console is created first, joins the stage only with enable, and in most tests is then paused,
 * the state in which entities are selected and moved. Key and mouse events are sent first and take
 * effect when frame runs, so the order of events and frames within a test matters. Other tests
 * call single console methods directly and compare lists, text fields and recorded drawing
 * commands. Dropping Kes::_console destroys the console, which must hand back the trace function
 * and stop listening for resizes.
 */
#include "kestrune/engine/debug/Console.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kestrune/engine/Kes.h"
#include "kestrune/engine/debug/LayerList.h"
#include "kestrune/engine/utils/Key.h"
#include "kestrune/platform/runtime/Trace.h"
#include "support/ConsoleFixture.h"

using kestrune::Kes;
using kestrune::debug::Console;
using kestrune::debug::TraceCapture;
using platform::Graphics;

namespace {

class ConsoleTest : public testing_support::ConsoleFixture {};

std::vector<Graphics::Shape> roundRects(const Graphics& g) {
    std::vector<Graphics::Shape> out;
    for (const auto& c : g.commands()) {
        // get_if gives null for commands that are not shapes, so the kind is read only after that
        // check.
        if (auto* s = std::get_if<Graphics::Shape>(&c); s && s->kind == Graphics::ShapeKind::RoundRect)
            out.push_back(*s);
    }
    return out;
}

}  // namespace

TEST_F(ConsoleTest, ANewConsoleStaysOffTheStageAndCapturesNothing) {
    std::vector<std::string> traced;
    // A trace function of the test's own shows whether the console takes tracing over. It refers
    // to the local vector, so it has to be removed before the test returns.
    platform::setTraceFunction([&](const std::string& v, const platform::PosInfos*) { traced.push_back(v); });
    // Counted before the console exists, so the later check does not depend on what the fixture
    // itself puts on the stage.
    const int32_t children = host.stage->get_numChildren();
    engine->paused = false;

    Console& c = console();
    EXPECT_TRUE(c.get_visible());  // the post-process effect relies on this
    EXPECT_TRUE(c.LOG.empty());
    EXPECT_EQ(c._logLines, 33);
    EXPECT_EQ(c.WATCH_LIST, (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(c.toggleKey, 0);

    key(kestrune::utils::Key::TILDE);
    frame();
    // Before enable the setters ignore the request and return the state that still holds, false.
    EXPECT_FALSE(c.set_paused(true));
    EXPECT_FALSE(c.set_debug(true));
    EXPECT_FALSE(engine->paused);
    EXPECT_EQ(host.stage->get_numChildren(), children);
    EXPECT_EQ(c._sprite->get_numChildren(), 0);

    platform::trace("still mine");
    EXPECT_EQ(traced, (std::vector<std::string>{"still mine"}));
    EXPECT_TRUE(c.LOG.empty());
    platform::setTraceFunction(nullptr);
}

TEST_F(ConsoleTest, TheLogKeepsEveryLineWhileDisabled) {
    // This line is lost for good: the console created below does not have it in its log.
    Kes::log("before");  // no console yet: nothing is created
    EXPECT_FALSE(Kes::consoleEnabled());
    Console& c = console();
    Kes::log(1, nullptr, "a");
    Kes::log("a\nb");
    Kes::log();
    Kes::log("tail\n");
    Kes::log(0.5, true);
    // Arguments of one call are joined with spaces, and each newline splits the text into another
    // entry. A trailing newline therefore adds an entry after "tail", and a call without arguments
    // adds one as well.
    EXPECT_EQ(c.LOG, (std::vector<std::string>{"1 null a", "a", "b", "", "tail", "", "0.5 true"}));
    EXPECT_EQ(c._logReadText1->get_text(), "");  // kept, not shown
}

TEST_F(ConsoleTest, EnableBuildsTheOverlayOnceAndOnlyTheToggleKeyChangesLater) {
    Console& c = console();
    const int32_t children = host.stage->get_numChildren();
    c.enable();
    EXPECT_EQ(c.toggleKey, 192);
    EXPECT_EQ(c.LOG, (std::vector<std::string>{"-- Kestrune v2.5.3 --"}));
    EXPECT_EQ(host.stage->get_numChildren(), children + 1);
    // The count taken before enable is also the index of the child added last, because indices
    // start at zero.
    EXPECT_EQ(host.stage->getChildAt(children + 0), c._sprite);  // on top of everything
    // Layer order of the panels, bottom to top.
    std::vector<platform::DisplayObject*> order;
    for (int32_t i = 0; i < c._sprite->get_numChildren(); ++i)
        order.push_back(c._sprite->getChildAt(i).get());
    EXPECT_EQ(order,
              (std::vector<platform::DisplayObject*>{c._back.get(), c._entScreen.get(), c._entRead.get(),
                                                     c._fpsRead.get(), c._layerList.get(), c._fpsInfo.get(),
                                                     c._logRead.get(), c._debRead.get(), c._butRead.get()}));
    EXPECT_FALSE(c._paused);
    EXPECT_FALSE(engine->paused);

    // A second enable only replaces the toggle key. A repeated build would show as another version
    // line, a second sprite on the stage or more than nine panels.
    c.enable(TraceCapture::No, 81);
    EXPECT_EQ(c.toggleKey, 81);
    EXPECT_EQ(c.LOG.size(), 1u);
    EXPECT_EQ(host.stage->get_numChildren(), children + 1);
    EXPECT_EQ(c._sprite->get_numChildren(), 9);
}

// A window size and the geometry expected for it; the two instances cover the wide and the narrow
// arrangement.
struct Layout {
    int32_t w, h;
    bool timingPanel;
    double fpsBack;
    int32_t logLines;
    double memX;
    double buttonsX;
};

class ConsoleLayoutTest : public testing_support::ConsoleFixture,
                          public ::testing::WithParamInterface<Layout> {
protected:
    // The window size is needed while the base fixture is being constructed, so the parameter is
    // read here rather than in SetUp.
    ConsoleLayoutTest() : ConsoleFixture(GetParam().w, GetParam().h) {}
};

TEST_P(ConsoleLayoutTest, PanelsFollowTheWindowSize) {
    const Layout& l = GetParam();
    Console& c = console();
    c.enable();
    EXPECT_EQ(c._logHeight, l.h - 60);
    EXPECT_EQ(c._logLines, l.logLines);
    EXPECT_EQ(c._logBar->height, l.h - 68);
    EXPECT_EQ(c._logBarGlobal->y, 64);
    // The timing panel is attached only in the wide arrangement; in the narrow one it exists but
    // is not a child of the console's sprite.
    EXPECT_EQ(c._sprite->contains(c._fpsInfo), l.timingPanel);
    auto back = roundRects(*c._fpsRead->graphics);
    // An assertion rather than an expectation, because the next line indexes the first element.
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].width, l.fpsBack);
    EXPECT_EQ(c._memReadText->x, l.memX);
    EXPECT_EQ(c._butRead->x, l.buttonsX);
    EXPECT_EQ(c._entRead->x, l.w - 100);
    // The panel takes a quarter of the height, cut to whole pixels, plus 24. For 480 that is 120 +
    // 24 = 144, so y is 336; for 300 it is 75 + 24 = 99, so y is 201.
    EXPECT_EQ(c._debRead->y, l.h - (24 + int32_t(l.h * 0.25)));
    // The background covers the window: white through the inversion becomes half-transparent black.
    ASSERT_TRUE(c._back->bitmapData);
    EXPECT_EQ(c._back->bitmapData->get_width(), l.w);
    // getPixel32 returns alpha in the top byte and the colour in the lower 24 bits, which are
    // checked separately.
    uint32_t corner = c._back->bitmapData->getPixel32(0, 0);
    EXPECT_EQ(corner & 0x00FFFFFF, 0u);
    // Half of 255 is 127.5, so the tolerance accepts either rounding, 127 or 128.
    EXPECT_NEAR(double(corner >> 24), 127.5, 1);
}

// 540 is the x of the entity panel in the wide window, 640 - 100. The division is done on
// integers: 345 / 2 gives 172, and 195 + 172 - 30 = 337.
INSTANTIATE_TEST_SUITE_P(Windows, ConsoleLayoutTest,
                         ::testing::Values(Layout{640, 480, true, 340, 25, 200, 195 + (540 - 195) / 2 - 30},
                                           Layout{400, 300, false, 180, 28, 84, 180}));

TEST_F(ConsoleTest, FormatChangesTheSharedFormatAndFieldsKeepTheirCopy) {
    Console& c = console();
    auto f = c.format(8, 0x123456, "right");
    // Each call edits one shared format object and returns it, so a later call also changes what
    // an earlier caller still holds.
    EXPECT_EQ(f, c._format);
    c._entReadText->set_defaultTextFormat(*f);
    c.format(12, 0xFFFFFF, "middle");
    // An unknown alignment is ignored, which leaves the "right" set before.
    EXPECT_EQ(c._format->align, "right");
    c.format();
    EXPECT_EQ(c._format->size, 16);
    // A call without arguments restores the defaults instead of keeping the last values, while the
    // text field still has the colour it was given earlier.
    EXPECT_EQ(c._format->color, 0xFFFFFFu);
    EXPECT_EQ(c._format->align, "left");
    EXPECT_EQ(c._entReadText->get_defaultTextFormat().color, 0x123456u);
}

TEST_F(ConsoleTest, TraceCaptureSwapsTheTraceFunctionOnlyWhenAskedAndPutsItBack) {
    std::vector<std::string> traced;
    platform::setTraceFunction([&](const std::string& v, const platform::PosInfos*) { traced.push_back(v); });

    console().enable(TraceCapture::No);
    platform::trace("plain");
    EXPECT_EQ(traced, (std::vector<std::string>{"plain"}));
    // Tracing is chosen at the first enable, so the second half needs a new console rather than
    // another call on this one.
    Kes::_console.reset();

    Console& c = console();
    c.enable(TraceCapture::Yes);
    // Captured traces go to standard output as well as to the log, so the output is collected and
    // compared with the same lines.
    testing::internal::CaptureStdout();
    // Only the class name and line number of the position appear in the text; file and method are
    // left out. Without a position the prefix becomes "?(0)".
    platform::trace("hit", platform::PosInfos{"GameScene.hx", 12, "scenes.GameScene", "update"});
    platform::trace("nowhere");
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "scenes.GameScene(12): hit\n?(0): nowhere\n");
    EXPECT_EQ(c.LOG.back(), "?(0): nowhere");
    EXPECT_EQ(c.LOG[c.LOG.size() - 2], "scenes.GameScene(12): hit");
    EXPECT_EQ(c._logReadText1->get_text(), "?(0): nowhere");  // the running view's last line
    // Still just "plain": while the console captures, the test's own function receives nothing.
    EXPECT_EQ(traced.size(), 1u);

    // Destroying the console puts back the function that was installed before it, as the next
    // trace shows.
    Kes::_console.reset();
    platform::trace("mine again");
    EXPECT_EQ(traced.back(), "mine again");
    platform::setTraceFunction(nullptr);
}

// A log length and scroll position with the expected index of the first visible line, the number
// of lines shown, and whether a scroll handle is drawn.
struct Window {
    int32_t lines;
    double scroll;
    int32_t first, shown;
    bool handle;
};

TEST_F(ConsoleTest, TheFullLogShowsAWindowOfLinesChosenByTheScroll) {
    Console& c = console();
    c.enable();
    c.set_paused(true);
    // Leaving the debug view while paused is what brings up the full log.
    c.set_debug(false);
    ASSERT_EQ(c._logLines, 25);
    const Window cases[] = {{30, 0, 0, 25, true},  {30, 1, 5, 25, true}, {30, 0.5, 3, 25, true},
                            {10, 0, 0, 10, false}, {0, 0, 0, 0, false},  {100000, 1, 100000 - 25, 25, true}};
    for (const auto& w : cases) {
        SCOPED_TRACE(std::to_string(w.lines) + " lines at " + std::to_string(w.scroll));
        c.LOG.clear();
        for (int32_t i = 0; i < w.lines; ++i) c.LOG.push_back("l" + std::to_string(i));
        c._logScroll = w.scroll;
        // The log was filled directly and not through Kes::log, so the view has to be refreshed by
        // hand.
        c.updateLog();
        std::string expected;
        for (int32_t i = w.first; i < w.first + w.shown; ++i) expected += "l" + std::to_string(i) + "\n";
        EXPECT_EQ(c._logReadText1->get_text(), expected);
        // Track and handle are the round rectangles of the panel.
        EXPECT_EQ(roundRects(*c._logRead->graphics).size(), w.handle ? 2u : 1u);
    }
}

TEST_F(ConsoleTest, MemoryReadsInMegabytesWithTwoDecimals) {
    Console& c = console();
    EXPECT_EQ(c.memoryText(52428800), "Mem: 50MB");
    // A megabyte is 1048576 bytes here: 1234567 / 1048576 is about 1.177, shown as 1.18. A whole
    // result such as 50 is shown without decimals.
    EXPECT_EQ(c.memoryText(1234567), "Mem: 1.18MB");
    // The narrow window drops the "Mem: " prefix. The width is set back before enable, so the
    // overlay is laid out for the wide window.
    Kes::windowWidth = 400;
    EXPECT_EQ(c.memoryText(52428800), "50MB");
    Kes::windowWidth = 640;
    c.enable();
    // A fixed source makes the reading repeatable.
    Console::memorySource = [] { return 1234567.0; };
    c.updateFPSRead();
    EXPECT_EQ(c._memReadText->get_text(), "Mem: 1.18MB");
    // rfind with position 0 tests for a prefix only; the frame rate itself is not pinned down.
    EXPECT_EQ(c._fpsReadText->get_text().rfind("FPS: ", 0), 0u);
}

TEST_F(ConsoleTest, DebugReadOutShowsWatchedFieldsOfASingleSelection) {
    Console& c = console();
    c.enable();
    auto a = addEntity(12, 34);
    auto b = addEntity(50, 60);
    Kes::watch("layer");
    Kes::watch("width", "missing");
    Kes::watch();
    // Watched names are added after the default x and y, several per call if given, and are not
    // checked against any class at this point.
    EXPECT_EQ(c.WATCH_LIST, (std::vector<std::string>{"x", "y", "layer", "width", "missing", ""}));
    Kes::camera->x = 100;
    Kes::camera->y = 0.5;

    c.SELECT_LIST = {a};
    c.updateDebugRead();
    std::string text = c._debReadText1->get_text();
    EXPECT_NE(text.find("\nCamera: 100, 0.5"), std::string::npos) << text;
    EXPECT_NE(text.find("\n\n- com.kestrune.Entity -\n\nx: 12\ny: 34\nwidth: 10"), std::string::npos) << text;
    // Names that the entity does not have as fields are left out of the read-out without an error.
    EXPECT_EQ(text.find("layer"), std::string::npos);
    EXPECT_EQ(text.find("missing"), std::string::npos);

    c.SELECT_LIST = {a, b};
    c.updateDebugRead();
    text = c._debReadText1->get_text();
    // With more than one entity selected only the count is shown, not the fields of either.
    EXPECT_NE(text.find("\n\nSelected: 2"), std::string::npos);
    EXPECT_EQ(text.find("x: "), std::string::npos);
}

TEST_F(ConsoleTest, WatchedFieldsShowAsText) {
    Console& c = console();
    c.enable();
    auto e = addEntity(1.5, 2, 3);
    e->collidable = false;
    e->set_name("hero");
    e->originX = -4;
    Kes::watch("visible", "collidable", "_name", "_type", "_layer", "originX");
    c.SELECT_LIST = {e};
    c.updateDebugRead();
    const std::string text = c._debReadText1->get_text();
    // Fields appear in the order in which they were watched, after x and y. Booleans are written
    // as words, and whole numbers have no decimals, so 2 stays "2" next to "1.5".
    EXPECT_NE(
        text.find(
            "\nx: 1.5\ny: 2\nvisible: true\ncollidable: false\n_name: hero\n_type: \n_layer: 3\noriginX: -4"),
        std::string::npos)
        << text;
}

TEST_F(ConsoleTest, ToggleKeyPausesTheEngineAndStepRunsOneUpdateAndRender) {
    Console& c = console();
    c.enable();
    // The key event alone changes nothing; the console reacts to it in the frame that follows.
    key(kestrune::utils::Key::TILDE);
    frame();
    EXPECT_TRUE(c._paused);
    EXPECT_TRUE(engine->paused);
    EXPECT_TRUE(c._debRead->visible);
    EXPECT_FALSE(c._logRead->visible);
    // Let go here so that the later press is a fresh one.
    key(kestrune::utils::Key::TILDE, false);

    // Updates and renders counted so far are discarded, so the values below come from the single
    // step alone.
    engine->updates = engine->renders = 0;
    auto e = addEntity(5, 5);
    c.stepFrame();
    EXPECT_EQ(engine->updates, 1);
    EXPECT_EQ(engine->renders, 1);
    // The entity was added while paused, so this also shows that a step refreshes the console's
    // entity list and its counter.
    EXPECT_EQ(c._entReadText->get_text(), "1 Entities");
    EXPECT_EQ(c.ENTITY_LIST.size(), 1u);

    c.SELECT_LIST = {e};
    key(kestrune::utils::Key::TILDE);
    frame();
    EXPECT_FALSE(c._paused);
    EXPECT_FALSE(engine->paused);
    // Resuming drops the selection, so no entity stays selected while the game runs.
    EXPECT_TRUE(c.SELECT_LIST.empty());
    EXPECT_TRUE(c._logRead->visible);
}

TEST_F(ConsoleTest, SelectionRectanglesAreNormalisedAndControlToggles) {
    Console& c = console();
    c.enable();
    auto a = addEntity(100, 100);
    auto b = addEntity(200, 100);
    auto hidden = addEntity(300, 100, 3);
    scene->showLayer(3, false);
    c.set_paused(true);
    // The entity on the hidden layer is left out, which leaves two of the three.
    ASSERT_EQ(c.SCREEN_LIST.size(), 2u);

    platform::Rectangle down(90, 90, 20, 20), up(110, 110, -20, -20);
    c.selectEntities(down);
    auto first = c.SELECT_LIST;
    c.selectEntities(up);
    EXPECT_EQ(c.SELECT_LIST, first);
    // The rectangle is normalised in place. Starting at 110 with a size of -20 it covers 90 to
    // 110, the same area as the one dragged downwards.
    EXPECT_EQ(up.x, 90);
    EXPECT_EQ(c.SELECT_LIST, (std::vector<std::shared_ptr<kestrune::Entity>>{a}));

    // The 6 x 6 marker counts, not the hitbox: a click 2 px left of the position still hits.
    platform::Rectangle click(98, 100, 0, 0);
    // The marker around x = 100 reaches from 97 to 103. A click has no size and is widened to 1
    // pixel, covering 98 to 99, which lies inside it.
    c.selectEntities(click);
    EXPECT_EQ(click.width, 1);
    EXPECT_EQ(c.SELECT_LIST.size(), 1u);
    // Only sharing an edge with the marker is a miss.
    platform::Rectangle edge(103, 90, 5, 20);
    c.selectEntities(edge);
    EXPECT_TRUE(c.SELECT_LIST.empty());

    c.SELECT_LIST = {a};
    key(kestrune::utils::Key::CONTROL);
    // No frame runs in this test, so input is updated directly to make the held key count in the
    // next selection.
    kestrune::utils::Input::update();
    platform::Rectangle both(90, 90, 120, 20);
    c.selectEntities(both);
    // Both entities lie inside the rectangle. With CONTROL held, a was selected and is dropped,
    // while b was not and is added.
    EXPECT_EQ(c.SELECT_LIST, (std::vector<std::shared_ptr<kestrune::Entity>>{b}));
    key(kestrune::utils::Key::CONTROL, false);

    platform::Rectangle all(0, 0, 640, 480);
    c.selectEntities(all);
    EXPECT_EQ(std::count(c.SELECT_LIST.begin(), c.SELECT_LIST.end(), hidden), 0);

    c.SELECT_LIST.clear();
    c.selectAll();
    EXPECT_EQ(c.SELECT_LIST.size(), 2u);
    // Selecting all when everything is already selected clears the selection.
    c.selectAll();
    EXPECT_TRUE(c.SELECT_LIST.empty());
}

TEST_F(ConsoleTest, ShiftArrowsMoveEverySelectedEntityByOnePixelOrPanTheCamera) {
    Console& c = console();
    c.enable();
    auto a = addEntity(100, 100);
    auto b = addEntity(200, 150);
    c.set_paused(true);
    c.SELECT_LIST = {a, b};
    key(kestrune::utils::Key::SHIFT);
    key(kestrune::utils::Key::RIGHT);
    key(kestrune::utils::Key::UP);
    frame();
    // Both arrows act in the same frame: RIGHT adds 1 to x, and UP takes 1 from y because y grows
    // downwards.
    EXPECT_EQ(a->get_x(), 101);
    EXPECT_EQ(a->get_y(), 99);
    EXPECT_EQ(b->get_x(), 201);
    EXPECT_EQ(b->get_y(), 149);
    frame();  // held keys do not move the selection again
    EXPECT_EQ(a->get_x(), 101);

    c.SELECT_LIST.clear();
    const double cx = Kes::camera->x, cy = Kes::camera->y;
    frame();
    frame();
    // With nothing selected the same held keys move the camera, and unlike an entity move this
    // repeats on every frame: two frames give 2 pixels.
    EXPECT_EQ(Kes::camera->x, cx + 2);
    EXPECT_EQ(Kes::camera->y, cy - 2);
}

TEST_F(ConsoleTest, APressInTheTopBarStartsNoGesture) {
    Console& c = console();
    c.enable();
    c.set_paused(true);
    mouse(300, 20, platform::MouseEvent::MOUSE_DOWN);
    // The press at y = 20 still belongs to the bar, while y = 21 is the first row below it where a
    // selection can start.
    frame();
    EXPECT_FALSE(c._selecting);
    mouse(300, 21, platform::MouseEvent::MOUSE_UP);
    frame();
    mouse(300, 21, platform::MouseEvent::MOUSE_DOWN);
    frame();
    EXPECT_TRUE(c._selecting);
}

TEST_F(ConsoleTest, APressAndReleaseInOneFrameEndTheirGesture) {
    using platform::MouseEvent;
    using Entities = std::vector<std::shared_ptr<kestrune::Entity>>;
    Console& c = console();
    c.enable();
    auto e = addEntity(100, 100);
    c.set_paused(true);

    // A quick click on the entity's marker selects it and leaves no band behind.
    mouse(100, 100, MouseEvent::MOUSE_DOWN);
    mouse(100, 100, MouseEvent::MOUSE_UP);
    frame();
    // Both mouse events arrive before the frame, which has to handle the press and then the
    // release. Handling only the press would leave the selection running.
    EXPECT_FALSE(c._selecting);
    EXPECT_TRUE(c._entSelect->graphics->empty());
    EXPECT_EQ(c.SELECT_LIST, Entities{e});
    mouse(300, 300);
    frame();
    EXPECT_TRUE(c._entSelect->graphics->empty());
    EXPECT_EQ(c.SELECT_LIST, Entities{e});

    // A quick SHIFT+click drags nothing, now or when the pointer moves on.
    key(kestrune::utils::Key::SHIFT);
    mouse(200, 200, MouseEvent::MOUSE_DOWN);
    mouse(200, 200, MouseEvent::MOUSE_UP);
    frame();
    EXPECT_FALSE(c._dragging);
    mouse(260, 240);
    frame();
    // The entity is still selected, so a drag left running would have moved it by 60 and 40.
    EXPECT_EQ(e->get_x(), 100);
    EXPECT_EQ(e->get_y(), 100);

    // The release of a drag and the next press in one frame: the drag takes its last step and
    // ends, and the press starts the next one.
    mouse(200, 200, MouseEvent::MOUSE_DOWN);
    frame();
    ASSERT_TRUE(c._dragging);
    mouse(210, 200, MouseEvent::MOUSE_UP);
    mouse(210, 200, MouseEvent::MOUSE_DOWN);
    frame();
    // The first drag covers 200 to 210, moving the entity from 100 to 110. The new drag starts at
    // 210, so going to 215 adds only 5 more.
    EXPECT_EQ(e->get_x(), 110);
    EXPECT_TRUE(c._dragging);
    mouse(215, 200, MouseEvent::MOUSE_UP);
    frame();
    EXPECT_FALSE(c._dragging);
    EXPECT_EQ(e->get_x(), 115);
}

TEST_F(ConsoleTest, ZeroSizedWindowKeepsTheBackground) {
    Console& c = console();
    c.enable();
    auto before = c._back->bitmapData;
    Kes::windowWidth = 0;
    Kes::windowHeight = 0;
    // The size is set directly and the handler called by hand. With no area to draw, the existing
    // bitmap must be kept and must not be disposed, unlike in an ordinary resize.
    c.onResize();
    EXPECT_EQ(c._back->bitmapData, before);
    EXPECT_FALSE(before->disposed());
}

TEST_F(ConsoleTest, MovingACameraFollowingEntityMovesItByTheDeltaOnly) {
    Console& c = console();
    c.enable();
    auto e = addEntity(10, 10);
    e->followCamera = true;
    Kes::camera->x = 100;
    Kes::camera->y = 50;
    c.set_paused(true);
    c.SELECT_LIST = {e};
    c.moveSelected(1, -1);
    c.moveSelected(1, -1);
    // The entity stores 10 and reads as 10 + 100 = 110, so two moves give 112. Adding 1 to the
    // value read and storing the result would count the camera again: 111 stored would read as
    // 211.
    EXPECT_EQ(e->get_x(), 112);
    EXPECT_EQ(e->get_y(), 58);
}

TEST_F(ConsoleTest, ShiftDragMovesTheSelectionAndShiftDragOnNothingPans) {
    Console& c = console();
    c.enable();
    auto e = addEntity(100, 100);
    c.set_paused(true);
    c.SELECT_LIST = {e};
    // SHIFT stays down for both gestures; whether something is selected decides between dragging
    // and panning.
    key(kestrune::utils::Key::SHIFT);
    mouse(300, 200, platform::MouseEvent::MOUSE_DOWN);
    frame();
    EXPECT_TRUE(c._dragging);
    mouse(310, 195);
    frame();
    mouse(315, 190, platform::MouseEvent::MOUSE_UP);
    frame();
    EXPECT_FALSE(c._dragging);
    // The frame that sees the release still applies the last stretch of movement: 10 + 5 to the
    // right and 5 + 5 upwards.
    EXPECT_EQ(e->get_x(), 115);
    EXPECT_EQ(e->get_y(), 90);

    c.SELECT_LIST.clear();
    const double cx = Kes::camera->x, cy = Kes::camera->y;
    mouse(300, 200, platform::MouseEvent::MOUSE_DOWN);
    frame();
    EXPECT_TRUE(c._panning);
    mouse(290, 210, platform::MouseEvent::MOUSE_UP);
    frame();
    EXPECT_FALSE(c._panning);
    EXPECT_EQ(Kes::camera->x, cx + 10);  // against the mouse motion
    EXPECT_EQ(Kes::camera->y, cy - 10);
}

TEST_F(ConsoleTest, DraggingTheScrollTrackMapsItsLengthOntoTheLog) {
    Console& c = console();
    c.enable();
    // Forty lines are more than the 25 that fit, so there is something to scroll.
    for (int i = 0; i < 40; ++i) Kes::log(i);
    c.set_paused(true);
    c.set_debug(false);
    const auto bar = *c._logBarGlobal;
    struct Step {
        double y;
        double scroll;
    };
    // The top of the track maps to 0 and its bottom to 1. A pointer 50 pixels below the bottom is
    // clamped to 1.
    for (const Step& s : {Step{bar.y, 0}, Step{bar.get_bottom(), 1}, Step{bar.get_bottom() + 50, 1}}) {
        // The press has to land inside the track to start scrolling; after that only the height of
        // the pointer counts.
        mouse(bar.x + 4, bar.y + 1, platform::MouseEvent::MOUSE_DOWN);
        frame();
        ASSERT_TRUE(c._scrolling);
        mouse(bar.x + 4, s.y);
        frame();
        EXPECT_DOUBLE_EQ(c._logScroll, s.scroll);
        mouse(bar.x + 4, s.y, platform::MouseEvent::MOUSE_UP);
        frame();
        EXPECT_FALSE(c._scrolling);
    }
    // A press beside the track starts nothing.
    mouse(bar.x + 40, bar.y + 5, platform::MouseEvent::MOUSE_DOWN);
    frame();
    // The press was 40 pixels to the right of the track's left edge, outside it.
    EXPECT_FALSE(c._scrolling);
}

TEST_F(ConsoleTest, PlayButtonLetsTheGameRunUnderConsolePause) {
    Console& c = console();
    c.enable();
    c.set_paused(true);
    const double playX = c._butRead->x + 25;
    mouse(playX, 5);
    frame();
    // Hovering raises play and pause to full opacity together, while the other buttons stay at
    // half.
    EXPECT_EQ(c._butPlay->alpha, 1);
    EXPECT_EQ(c._butPause->alpha, 1);
    EXPECT_EQ(c._butStep->alpha, 0.5);
    EXPECT_EQ(c._butDebug->alpha, 0.5);
    mouse(playX, 5, platform::MouseEvent::MOUSE_DOWN);
    frame();
    // The engine and the console have separate paused flags: play releases the engine, but the
    // console stays in its paused state.
    EXPECT_FALSE(engine->paused);
    EXPECT_TRUE(c._paused);
    mouse(playX, 5, platform::MouseEvent::MOUSE_UP);
    frame();  // the bar shows the new state from the next frame on
    EXPECT_TRUE(c._butPause->visible);
    EXPECT_FALSE(c._layerList->visible);
}

TEST_F(ConsoleTest, ResizeRebuildsTheBackgroundAndAGoneConsoleNoLongerListens) {
    Console& c = console();
    c.enable();
    // Holding a reference keeps the old bitmap object alive after it is replaced, so its disposal
    // can be checked.
    auto old = c._back->bitmapData;
    // This resize comes through the host window, so it also shows that an enabled console listens
    // for the event.
    host.resizeWindow(800, 600);
    ASSERT_TRUE(c._back->bitmapData);
    EXPECT_EQ(c._back->bitmapData->get_width(), 800);
    EXPECT_EQ(c._back->bitmapData->get_height(), 600);
    EXPECT_TRUE(old->disposed());
    // The log panel is placed again for the new height: 600 - 40 = 560.
    EXPECT_EQ(c._logRead->y, 600 - 40);

    Kes::_console.reset();
    host.resizeWindow(640, 480);  // would reach a destroyed console if still listening
    EXPECT_FALSE(Kes::consoleEnabled());
}

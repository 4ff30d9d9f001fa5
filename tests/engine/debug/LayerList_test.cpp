/*
 * Checks the console's layer panel on two levels: alone, by handing a LayerList its layer counts
 * and reading the rows, and inside an enabled, paused console, where clicks must reach the scene.
 * A click on a row runs through to the scene's layer visibility and on to the console's
 * SCREEN_LIST. An update replaces a layer's row object, so a row taken from _labels earlier is
 * stale afterwards and has to be fetched again, while the Masks row stays the same object.
 */
#include "kestrune/engine/debug/LayerList.h"

#include <gtest/gtest.h>

#include <map>

#include "kestrune/engine/Kes.h"
#include "kestrune/engine/debug/Console.h"
#include "kestrune/platform/events/MouseEvent.h"
#include "support/ConsoleFixture.h"

using kestrune::Kes;
using kestrune::debug::LayerList;

namespace {

class LayerListTest : public testing_support::ConsoleFixture {
protected:
    // Dispatches straight to the given object without a position, so hit testing and the panel's
    // mask play no part here.
    static void click(platform::DisplayObject& row) {
        platform::MouseEvent e(platform::MouseEvent::CLICK);
        row.dispatchEvent(e);
    }
};

}  // namespace

TEST_F(LayerListTest, RowsForLayersWithEntitiesInAscendingOrderAndMasksBelow) {
    LayerList list;
    // Rows start at y 5 and stand 20 apart in key order: -2 at 5, 0 at 25, then Masks at 45. Layer
    // 5 has no entities and takes up no slot.
    list.set({{0, 3}, {5, 0}, {-2, 1}});
    ASSERT_EQ(list._labels.size(), 2u);
    EXPECT_EQ(list._labels.at(-2)->label->get_text(), "Layer -2 [1]");
    EXPECT_EQ(list._labels.at(-2)->y, 5);
    EXPECT_EQ(list._labels.at(0)->label->get_text(), "Layer 0 [3]");
    EXPECT_EQ(list._labels.at(0)->y, 25);
    EXPECT_EQ(list._labels.count(5), 0u);
    ASSERT_TRUE(list._maskLabel);
    EXPECT_EQ(list._maskLabel->label->get_text(), "Masks");
    EXPECT_EQ(list._maskLabel->y, 45);

    auto masks = list._maskLabel;
    auto old = list._labels.at(0);
    // Layer 0 is absent from the new counts, so its row has to go, and Masks moves up from 45 to
    // 25 behind the single row.
    list.set({{1, 1}});
    EXPECT_EQ(list._maskLabel, masks);  // made once
    EXPECT_EQ(list._maskLabel->y, 25);
    EXPECT_FALSE(list.contains(old));
    EXPECT_EQ(list.get_numChildren(), 3);  // clip, one row, masks
}

TEST_F(LayerListTest, ClickingARowHidesTheLayerAndTheNextSetKeepsItHidden) {
    auto& console = *Kes::get_console();
    console.enable();
    auto a = addEntity(100, 100, 2);
    auto b = addEntity(200, 100, 4);
    console.set_paused(true);
    auto& list = *console._layerList;
    ASSERT_EQ(list._labels.size(), 2u);
    ASSERT_EQ(console.SCREEN_LIST.size(), 2u);

    // Counting from zero here makes the 1 expected below the click's own redraw, whatever was
    // rendered during the setup.
    engine->renders = 0;
    auto row = list._labels.at(2);
    click(*row->active);  // a click on the icon bubbles to the row
    EXPECT_FALSE(row->display);
    EXPECT_FALSE(scene->layerVisible(2));
    EXPECT_EQ(engine->renders, 1);
    // b on layer 4 is left; a sits on layer 2, which is now hidden.
    EXPECT_EQ(console.SCREEN_LIST, (std::vector<std::shared_ptr<kestrune::Entity>>{b}));
    EXPECT_TRUE(row->contains(row->inactive));
    EXPECT_FALSE(row->contains(row->active));

    console.updateEntityLists();
    // The update made a new row object, so the hidden state must have been carried over to it.
    auto fresh = list._labels.at(2);
    EXPECT_NE(fresh, row);
    EXPECT_FALSE(fresh->display);
    EXPECT_TRUE(fresh->contains(fresh->inactive));
    EXPECT_EQ(fresh->label->get_text(), "Layer 2 [1]");  // a hidden layer keeps its row

    click(*fresh->label);
    EXPECT_TRUE(scene->layerVisible(2));
    EXPECT_EQ(console.SCREEN_LIST.size(), 2u);
    (void)a;
}

TEST_F(LayerListTest, APressAndReleaseOverARowToggleItAndRowsPastThePanelTakeNoClicks) {
    auto& console = *Kes::get_console();
    console.enable();
    for (int32_t layer = 0; layer < 22; ++layer) addEntity(100, 100, layer);
    console.set_paused(true);
    console.update();  // places the list at the right edge
    auto& list = *console._layerList;
    ASSERT_TRUE(list.visible);
    // Sends both halves of a click through the stage, which finds the target by position, so the
    // panel's mask counts here.
    auto press = [&](double x, double y) {
        for (const char* type : {platform::MouseEvent::MOUSE_DOWN, platform::MouseEvent::MOUSE_UP}) {
            platform::MouseEvent e(type, x, y);
            host.stage->routeMouseEvent(e);
        }
    };
    // Row 0's icon (a bitmap) and label, in stage pixels.
    const platform::Point icon = list._labels.at(0)->localToGlobal(platform::Point(10, 10));
    const platform::Point label = list._labels.at(0)->label->localToGlobal(platform::Point(10, 5));
    press(icon.x, icon.y);
    EXPECT_FALSE(scene->layerVisible(0));
    press(label.x, label.y);
    EXPECT_TRUE(scene->layerVisible(0));

    // Row 21 lies below the panel's mask: a click there reaches no row.
    const platform::Point hidden = list._labels.at(21)->localToGlobal(platform::Point(10, 10));
    // The row starts at y 5 + 21 * 20 = 425, beyond the panel's height of 400.
    press(hidden.x, hidden.y);
    EXPECT_TRUE(scene->layerVisible(21));
}

TEST_F(LayerListTest, SettingTheSameDisplayLeavesTheChildren) {
    LayerList list;
    list.set({{0, 1}});
    auto row = list._labels.at(0);
    auto icon = row->getChildAt(0);
    // The row is displayed from the start, so this must not swap or re-add its icon.
    EXPECT_TRUE(row->set_display(true));
    EXPECT_EQ(row->getChildAt(0), icon);
    EXPECT_EQ(row->get_numChildren(), 2);
}

TEST_F(LayerListTest, MasksRowSwitchesMaskDrawingAndBackAgain) {
    auto& console = *Kes::get_console();
    console.enable();
    console.set_paused(true);
    // No entity was added, yet the list has its Masks row.
    auto masks = console._layerList->_maskLabel;
    ASSERT_TRUE(masks);
    click(*masks);
    EXPECT_FALSE(console.get_debugDraw());
    click(*masks);
    EXPECT_TRUE(console.get_debugDraw());
}

TEST_F(LayerListTest, RowsPastThePanelAreNotDrawn) {
    LayerList list;
    std::map<int32_t, int32_t> counts;
    for (int32_t i = 0; i < 22; ++i) counts[i] = 1;
    list.set(counts);
    EXPECT_EQ(list.get_width(), 250);
    EXPECT_EQ(list.get_height(), 400);
    EXPECT_EQ(list.get_mask(), list.clip);

    // Row 19 (y 385) is cut at the panel's edge; rows 20 and 21 and "Masks" lie below it.
    platform::BitmapData target(260, 480, true, 0);
    // The target is 480 tall so that Masks, at y 445, would show up if the mask let it through.
    target.draw(list);
    // Tells whether rows y0 up to, but not including, y1 hold a pixel other than the transparent 0
    // the target was filled with.
    auto drawnRows = [&](int32_t y0, int32_t y1) {
        bool any = false;
        for (int32_t y = y0; y < y1; ++y) {
            for (int32_t x = 0; x < 260; ++x) any = any || target.getPixel32(x, y) != 0;
        }
        return any;
    };
    EXPECT_TRUE(drawnRows(390, 400));
    EXPECT_FALSE(drawnRows(400, 480));
    EXPECT_EQ(target.getPixel32(6, 399) >> 24, target.getPixel32(6, 390) >> 24);  // the icon is whole above
}

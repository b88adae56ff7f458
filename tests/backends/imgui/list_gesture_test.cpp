#include "backends/imgui/list_gesture.h"

#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/game_object.h"

namespace sg {
namespace {

// A list 200 pixels tall at (100, 100) holding ten 100-pixel rows, each with a button.
struct ListScreen : ::testing::Test {
    Engine engine;
    ScrollView* view = nullptr;
    std::vector<CanvasItem> items;
    ListGesture gesture;

    ListScreen()
    {
        engine.Scenes().Register(0, "List", [this](Scene& s) {
            view = s.CreateObject("List")->AddComponent<ScrollView>();
            view->rect = {100, 100, 400, 200};
            for (int i = 0; i < 10; ++i) {
                auto* row = s.CreateObject("Row", &view->gameObject())->AddComponent<Button>();
                row->rect = {0, float(i) * 100, 400, 90};
            }
        });
        engine.LoadSceneNow(0);
        Collect();
    }
    void Collect()
    {
        items.clear();
        CollectCanvas(*engine.ActiveScene(), items);
    }
    bool Frame(float x, float y, bool pressed, bool down, float wheel = 0)
    {
        const bool moved = gesture.Update(items, {x, y, pressed, down, wheel});
        if (moved) Collect();
        return moved;
    }
};

TEST_F(ListScreen, TheWheelScrollsTheListUnderThePointerOnly)
{
    EXPECT_TRUE(Frame(300, 200, false, false, -2));
    EXPECT_EQ(view->ScrollOffset(), 2 * ListGesture::kWheelStep);
    EXPECT_TRUE(Frame(300, 200, false, false, 1));
    EXPECT_EQ(view->ScrollOffset(), ListGesture::kWheelStep);
    EXPECT_FALSE(Frame(700, 200, false, false, -3)) << "beside the list";
    EXPECT_EQ(view->ScrollOffset(), ListGesture::kWheelStep);
}

TEST_F(ListScreen, APressThatMovesBecomesADragThatCarriesTheListAndPressesNothing)
{
    Frame(300, 250, true, true);
    EXPECT_FALSE(Frame(300, 245, false, true)) << "within the slop a press is still a tap";
    EXPECT_FALSE(gesture.Dragging());
    EXPECT_TRUE(Frame(300, 230, false, true));
    EXPECT_TRUE(gesture.Dragging());
    EXPECT_EQ(view->ScrollOffset(), 20) << "the list follows from where the press began";
    Frame(300, 100, false, true);
    EXPECT_EQ(view->ScrollOffset(), 150);
    Frame(300, 180, false, true);
    EXPECT_EQ(view->ScrollOffset(), 70) << "and back";
    Frame(300, 180, false, false);
    EXPECT_FALSE(gesture.Dragging()) << "a release ends it";

    // Dragged far past the end the list stops at its last row, and a press beside it drags nothing.
    Frame(300, 290, true, true);
    Frame(300, -5000, false, true);
    EXPECT_EQ(view->ScrollOffset(), view->MaxScroll());
    Frame(300, 0, false, false);
    Frame(700, 200, true, true);
    EXPECT_FALSE(Frame(700, 100, false, true));
    EXPECT_FALSE(gesture.Dragging());
}

} // namespace
} // namespace sg

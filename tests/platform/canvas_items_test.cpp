#include "platform/canvas_items.h"

#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/game_object.h"

namespace sg {
namespace {

// A screen: a button, a panel over part of it, an icon and a label on a second button, and a
// hidden dialog over everything.
class CanvasFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine.Scenes().Register(0, "Screen", [this](Scene& s) {
            GameObject* canvas = s.CreateObject("Canvas");
            covered = Add<Button>(s, "Covered", canvas, {100, 100, 200, 80});
            Add<Image>(s, "Panel", canvas, {150, 50, 300, 100})->color = {0, 0, 0, 0.8f};
            Add<Image>(s, "Glass", canvas, {100, 150, 200, 30})->color = {1, 1, 1, 0};
            second = Add<Button>(s, "Second", canvas, {500, 100, 200, 80});
            Add<Image>(s, "Icon", &second->gameObject(), {10, 10, 40, 40})->color = Color::White();
            Add<Label>(s, "Caption", &second->gameObject(), {0, 0, 200, 80});
            dialog = Add<Image>(s, "Dialog", canvas, {0, 0, 1280, 720});
            dialog->gameObject().SetActive(false);
        });
        engine.LoadSceneNow(0);
        Refresh();
    }
    template <class W> W* Add(Scene& s, const char* name, GameObject* parent, UiRect rect)
    {
        auto* w = s.CreateObject(name, parent)->AddComponent<W>();
        w->rect = rect;
        return w;
    }
    void Refresh()
    {
        items.clear();
        CollectCanvas(*engine.ActiveScene(), items);
    }
    Widget* At(float x, float y)
    {
        int i = PointerTarget(items, x, y);
        return i < 0 ? nullptr : items[std::size_t(i)].widget;
    }

    Engine engine;
    Button* covered = nullptr;
    Button* second = nullptr;
    Image* dialog = nullptr;
    std::vector<CanvasItem> items;
};

TEST_F(CanvasFixture, DrawsParentsBeforeChildrenAndSkipsHiddenObjects)
{
    ASSERT_EQ(items.size(), 6u);
    EXPECT_EQ(items[3].widget, second);
    EXPECT_EQ(items[4].rect.x, 510) << "child rectangles are relative to the parent widget";
    EXPECT_EQ(items[5].kind, WidgetKind::Label);
}

TEST_F(CanvasFixture, TheTopmostCatcherDecides)
{
    EXPECT_EQ(At(120, 120), covered);
    EXPECT_EQ(At(200, 120), nullptr) << "the panel drawn over the button takes the press";
    EXPECT_EQ(At(120, 160), covered) << "a fully transparent image lets it through";
    EXPECT_EQ(At(520, 120), second) << "the button's own icon hands it on";
    EXPECT_EQ(At(650, 150), second) << "a label never catches";
    EXPECT_EQ(At(900, 400), nullptr);

    dialog->gameObject().SetActive(true);
    Refresh();
    EXPECT_EQ(At(120, 120), nullptr) << "a shown dialog covers everything";
}

TEST_F(CanvasFixture, TheBackKeyFindsTheFrontMostCloseButtonATapReaches)
{
    EXPECT_EQ(FrontCancelButton(engine), nullptr) << "no panel has a close button";
    covered->cancel = true;
    second->cancel = true;
    EXPECT_EQ(FrontCancelButton(engine), second);
    second->interactable = false;
    EXPECT_EQ(FrontCancelButton(engine), nullptr) << "the other one lies under a panel";
    second->interactable = true;
    // A dialog over everything: its own close button, or nothing the key may press beneath it.
    dialog->gameObject().SetActive(true);
    dialog->color = {0, 0, 0, 0.6f};
    EXPECT_EQ(FrontCancelButton(engine), nullptr);
    Button* close = engine.ActiveScene()->CreateObject("Close", &dialog->gameObject())->AddComponent<Button>();
    close->rect = {500, 500, 200, 80};
    close->cancel = true;
    EXPECT_EQ(FrontCancelButton(engine), close);
}

} // namespace
} // namespace sg

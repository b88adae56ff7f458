#include "platform/canvas_items.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/mirroring.h"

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

// The walk starts only at top objects with a widget under them, which it remembers until the
// scene's objects change: a widget added later, under a new top or moved under another, shows.
TEST_F(CanvasFixture, AWidgetAddedOrMovedAfterAWalkIsFound)
{
    Scene& s = *engine.ActiveScene();
    GameObject* city = s.CreateObject("City");
    for (int i = 0; i < 3; ++i) s.CreateObject("Building", city);
    Refresh();
    ASSERT_EQ(items.size(), 6u);
    Image* sign = Add<Image>(s, "Sign", s.CreateObject("Street", city), {700, 300, 50, 50});
    Refresh();
    ASSERT_EQ(items.size(), 7u);
    EXPECT_EQ(items.back().widget, sign);
    GameObject* popup = s.CreateObject("Popup");
    Label* note = Add<Label>(s, "Note", popup, {0, 600, 300, 40});
    popup->SetParent(&second->gameObject(), false);
    Refresh();
    ASSERT_EQ(items.size(), 8u);
    EXPECT_EQ(items[6].widget, note) << "drawn with the button it now belongs to";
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

struct MirroredScreen {
    MirroredScreen() { SetMirroredLayout(true); }
    ~MirroredScreen() { SetMirroredLayout(false); }
};

// A right-to-left screen turns the layout around the canvas's middle; what is drawn and what a tap
// reaches move together, and a KeepDirection part moves with its parent without turning.
TEST_F(CanvasFixture, AMirroredScreenTurnsTheLayoutAroundButKeptPartsOnlyMove)
{
    GameObject* kept = engine.ActiveScene()->CreateObject("Map", &second->gameObject());
    kept->AddComponent<KeepDirection>();
    auto* map = kept->AddComponent<Image>();
    map->rect = {10, 40, 60, 30};
    auto* pin = engine.ActiveScene()->CreateObject("Pin", kept)->AddComponent<Image>();
    pin->rect = {50, 0, 10, 10};

    MirroredScreen mirrored;
    Refresh();
    auto find = [&](const Widget* w) -> const CanvasItem& {
        for (const CanvasItem& item : items)
            if (item.widget == w) return item;
        ADD_FAILURE() << "not drawn";
        return items.front();
    };
    EXPECT_EQ(find(covered).rect.x, 1280 - 300);
    EXPECT_TRUE(find(covered).mirrored);
    EXPECT_EQ(find(second).rect.x, 1280 - 700);
    // The second button moved by 1280 - 2 * 500 - 200 = 80; its map and the map's pin move as much.
    EXPECT_EQ(find(map).rect.x, 510 + 80);
    EXPECT_EQ(find(pin).rect.x, 560 + 80);
    EXPECT_FALSE(find(map).mirrored);
    EXPECT_FALSE(find(pin).mirrored);

    EXPECT_EQ(At(1280 - 120, 120), covered);
    EXPECT_EQ(At(120, 120), nullptr) << "nothing is left where it was designed";
    EXPECT_EQ(At(1280 - 200, 120), nullptr) << "the panel still covers the same part of the button";
}

// A list of five 100-pixel rows (a picture with a button on it) in a view 250 pixels tall, with a
// footer button just below the view.
class ListFixture : public CanvasFixture {
protected:
    void SetUp() override
    {
        engine.Scenes().Register(1, "List", [this](Scene& s) {
            GameObject* box = s.CreateObject("Box");
            box->AddComponent<Image>()->rect = {100, 50, 600, 500};
            view = s.CreateObject("List", box)->AddComponent<ScrollView>();
            view->rect = {0, 50, 600, 250};
            for (int i = 0; i < 5; ++i) {
                auto* row = Add<Image>(s, "Row", &view->gameObject(), {0, float(i) * 100, 600, 90});
                rows.push_back(Add<Button>(s, "Open", &row->gameObject(), {400, 20, 150, 50}));
            }
            footer = Add<Button>(s, "Footer", box, {200, 310, 200, 60});
        });
        engine.LoadSceneNow(1);
        Refresh();
    }
    bool Listed(const Widget* w)
    {
        for (const CanvasItem& item : items)
            if (item.widget == w) return true;
        return false;
    }

    ScrollView* view = nullptr;
    Button* footer = nullptr;
    std::vector<Button*> rows;
};

TEST_F(ListFixture, ShowsOnlyWhatIsInTheViewAndMovesTheRestInAsItScrolls)
{
    EXPECT_EQ(view->ContentHeight(), 490);
    EXPECT_EQ(view->MaxScroll(), 240);
    EXPECT_TRUE(Listed(rows[2])) << "row 2's button, at 220..270 of the view's 250, shows in part";
    EXPECT_FALSE(Listed(rows[3])) << "row 3 lies wholly below the view";
    EXPECT_EQ(At(575, 360), nullptr) << "the part of row 2's button below the view takes no tap";
    EXPECT_EQ(At(575, 335), rows[2]);
    EXPECT_EQ(At(400, 390), footer);
    EXPECT_EQ(ScrollTarget(items, 150, 200), view) << "a drag on a row moves the list";
    EXPECT_EQ(ScrollTarget(items, 400, 390), nullptr);
    EXPECT_EQ(ScrollTarget(items, 150, 500), nullptr);

    view->ScrollBy(150);
    Refresh();
    EXPECT_EQ(rows[3]->CanvasRect().y, 100 + 300 + 20 - 150);
    EXPECT_EQ(At(575, 295), rows[3]);
    EXPECT_FALSE(Listed(rows[0]));

    const struct {
        float to, offset;
    } clamps[] = {{-50, 0}, {1000, 240}, {std::numeric_limits<float>::quiet_NaN(), 0}, {120, 120}};
    for (const auto& c : clamps) {
        view->ScrollTo(c.to);
        EXPECT_EQ(view->ScrollOffset(), c.offset) << c.to;
    }

    view->ScrollIntoView(*rows[4]);
    EXPECT_EQ(view->ScrollOffset(), 470 - 250) << "the least move that shows it whole";
    view->ScrollIntoView(*rows[0]);
    EXPECT_EQ(view->ScrollOffset(), 20);

    // A list that loses rows keeps its offset in range.
    view->ScrollTo(240);
    for (int i = 2; i < 5; ++i) rows[std::size_t(i)]->gameObject().Parent()->SetActive(false);
    Refresh();
    EXPECT_EQ(view->ScrollOffset(), 0);
}

TEST_F(ListFixture, AMirroredListCutsItsRowsWhereItShows)
{
    MirroredScreen mirrored;
    Refresh();
    // The view spans 100..700 designed, 580..1180 mirrored; row 2's button sits at 1280 - 650.
    EXPECT_EQ(At(1280 - 575, 335), rows[2]);
    EXPECT_EQ(At(1280 - 575, 360), nullptr) << "below the view, as before";
    EXPECT_EQ(ScrollTarget(items, 1280 - 150, 200), view);
}

} // namespace
} // namespace sg

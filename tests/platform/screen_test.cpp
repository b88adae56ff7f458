#include "platform/screen.h"

#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/mirroring.h"
#include "platform/touch_driving.h"
#include "platform/widgets.h"

namespace sg {
namespace {

constexpr float k9mmAt400Dpi = 400 * 9 / 25.4f; // 141.7 pixels

struct ShapeCase {
    int w, h;
    float canvasW, canvasH;
};

TEST(Screen, GrowsTheReferenceCanvasToTheScreensShape)
{
    for (const ShapeCase& c : {ShapeCase{2400, 1080, 1600, 720}, ShapeCase{1600, 720, 1600, 720}, ShapeCase{1280, 720, 1280, 720},
                               ShapeCase{2048, 1536, 1280, 960}, ShapeCase{2560, 1080, 1706.67f, 720}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const Screen s = Screen::Fit(c.w, c.h, 400);
        EXPECT_NEAR(s.width, c.canvasW, 0.01f);
        EXPECT_NEAR(s.height, c.canvasH, 0.01f);
        EXPECT_NEAR(s.width * s.scale, float(c.w), 0.01f);
        EXPECT_NEAR(s.height * s.scale, float(c.h), 0.01f);
        EXPECT_NEAR(s.minTouch * s.scale, k9mmAt400Dpi, 0.1f);
    }
    // Without a density the screen is taken for a phone: a 1080-pixel-high one at 400 dpi.
    EXPECT_NEAR(Screen::Fit(2400, 1080).minTouch * 1.5f, 1080 / kPhoneHeightInches * kThumbInches, 0.1f);
    EXPECT_NEAR(Screen::Fit(2400, 1080, 0, {60, 0, 30, 15}).safe.left, 40, 0.01f);
}

struct AnchorCase {
    const char* name;
    UiRect rect;
    AnchorX ax;
    AnchorY ay;
    UiRect want; // on a 1600 x 960 screen with a 40-unit notch at the left
};

TEST(Screen, AnchorsKeepWidgetsToTheirSide)
{
    const SafeInsets notch{40, 0, 0, 0};
    const UiRect screen{0, 0, 1600, 960};
    for (const AnchorCase& c : {
             AnchorCase{"left third stays left", {20, 300, 160, 56}, AnchorX::Auto, AnchorY::Auto, {20, 420, 160, 56}},
             AnchorCase{"right third stays right", {1100, 300, 160, 56}, AnchorX::Auto, AnchorY::Auto, {1420, 420, 160, 56}},
             AnchorCase{"middle stays middle", {540, 300, 200, 56}, AnchorX::Auto, AnchorY::Auto, {700, 420, 200, 56}},
             AnchorCase{"a bar across stretches", {0, 0, 1280, 80}, AnchorX::Auto, AnchorY::Auto, {0, 0, 1600, 80}},
             AnchorCase{"the bottom edge stays at the bottom", {540, 660, 200, 56}, AnchorX::Auto, AnchorY::Auto, {700, 900, 200, 56}},
             AnchorCase{"a backdrop fills the screen", {0, 0, 1280, 720}, AnchorX::Auto, AnchorY::Auto, {0, 0, 1600, 960}},
             AnchorCase{"left keeps clear of the notch", {20, 16, 100, 40}, AnchorX::Left, AnchorY::Top, {60, 16, 100, 40}},
             AnchorCase{"explicit right", {700, 12, 270, 80}, AnchorX::Right, AnchorY::Auto, {1020, 12, 270, 80}},
         }) {
        SCOPED_TRACE(c.name);
        const UiRect r = AnchoredRect(c.rect, c.ax, c.ay, kReferenceWidth, kReferenceHeight, screen,
                                      c.ax == AnchorX::Left ? notch : SafeInsets{});
        EXPECT_FLOAT_EQ(r.x, c.want.x);
        EXPECT_FLOAT_EQ(r.y, c.want.y);
        EXPECT_FLOAT_EQ(r.w, c.want.w);
        EXPECT_FLOAT_EQ(r.h, c.want.h);
    }
    // Inside a dialog that did not grow, nothing moves; inside one that did, the rest stays centred.
    const UiRect same = AnchoredRect({20, 20, 100, 40}, AnchorX::Auto, AnchorY::Auto, 500, 300, {550, 330, 500, 300});
    EXPECT_FLOAT_EQ(same.x, 570);
    const UiRect grown = AnchoredRect({20, 20, 100, 40}, AnchorX::Auto, AnchorY::Auto, 500, 300, {0, 0, 700, 300});
    EXPECT_FLOAT_EQ(grown.x, 120);
}

TEST(Screen, WidgetsAndListRowsFollowTheEnginesScreen)
{
    // A tablet with a notch at the left and a bar at the bottom (56.25 and 18.75 units).
    Engine engine;
    engine.screen = Screen::Fit(2048, 1536, 0, {90, 0, 0, 30});
    Button* right = nullptr;
    Label* row = nullptr;
    Slider* fuel = nullptr;
    Image *map = nullptr, *inDialog = nullptr;
    Button* rewards = nullptr;
    engine.Scenes().Register(0, "Screen", [&](Scene& s) {
        auto* backdrop = s.CreateObject("Backdrop")->AddComponent<Image>();
        backdrop->rect = {0, 0, 1280, 720};
        right = s.CreateObject("Close", &backdrop->gameObject())->AddComponent<Button>();
        right->rect = {1100, 20, 160, 56};
        auto* list = s.CreateObject("List", &backdrop->gameObject())->AddComponent<ScrollView>();
        list->rect = {340, 0, 600, 720};
        row = s.CreateObject("Row", &list->gameObject())->AddComponent<Label>();
        row->rect = {0, 10, 600, 40};
        // The driving screen's layer covers the screen: its edge widgets keep clear of the notch, as
        // they would on the screen itself; a dialog's do not move.
        auto* hud = s.CreateObject("Hud")->AddComponent<Image>();
        hud->rect = {0, 0, 1280, 720};
        fuel = s.CreateObject("Fuel", &hud->gameObject())->AddComponent<Slider>();
        fuel->rect = {20, 48, 260, 20};
        map = s.CreateObject("Map", &hud->gameObject())->AddComponent<Image>();
        map->rect = {20, 500, 200, 200};
        map->gameObject().AddComponent<KeepDirection>();
        rewards = s.CreateObject("Rewards", &hud->gameObject())->AddComponent<Button>();
        rewards->rect = {1100, 640, 160, 56};
        auto* dialog = s.CreateObject("Dialog", &hud->gameObject())->AddComponent<Image>();
        dialog->rect = {340, 160, 600, 400};
        inDialog = s.CreateObject("Icon", &dialog->gameObject())->AddComponent<Image>();
        inDialog->rect = {10, 10, 40, 40};
    });
    engine.LoadSceneNow(0);
    EXPECT_FLOAT_EQ(right->CanvasRect().x, 1100);
    EXPECT_FLOAT_EQ(right->CanvasRect().y, 20);
    // The list grows with the taller screen and its rows still start at its top.
    EXPECT_FLOAT_EQ(row->CanvasRect().y, 10);
    EXPECT_FLOAT_EQ(row->CanvasRect().x, 340);
    EXPECT_FLOAT_EQ(fuel->CanvasRect().x, 76.25f);
    EXPECT_FLOAT_EQ(fuel->CanvasRect().y, 48);
    EXPECT_FLOAT_EQ(map->CanvasRect().x, 76.25f);
    EXPECT_FLOAT_EQ(map->CanvasRect().y, 960 - 18.75f - 220);
    EXPECT_FLOAT_EQ(inDialog->CanvasRect().x, 350);
    EXPECT_FLOAT_EQ(inDialog->CanvasRect().y, 290);
    // Mirrored, what was at the right turns to the left and still keeps clear of the notch; the
    // map keeps its side.
    SetMirroredLayout(true);
    std::vector<CanvasItem> items;
    CollectCanvas(*engine.ActiveScene(), items);
    SetMirroredLayout(false);
    int found = 0;
    for (const CanvasItem& item : items)
        if (item.widget == rewards || item.widget == map) {
            EXPECT_FLOAT_EQ(item.rect.x, 76.25f) << item.widget->gameObject().name;
            ++found;
        }
    EXPECT_EQ(found, 2);
    right->PlaceOnCanvas(300, 400);
    EXPECT_FLOAT_EQ(right->CanvasRect().x, 300);
    EXPECT_FLOAT_EQ(right->CanvasRect().y, 400);
}

bool Overlap(const UiRect& r, const UiRect& o) { return r.x < o.x + o.w && o.x < r.x + r.w && r.y < o.y + o.h && o.y < r.y + r.h; }

TEST(TouchDriving, ControlsAreAThumbWideInsideTheScreenApartAndOffTheCornerMap)
{
    // The phones with a notch at the left and a rounded bottom, and a small 16:9 one at high density;
    // the driving screen's corner map (bottom left) and "Free rewards" (bottom right) on each.
    struct Phone {
        int w, h;
        SafeInsets safe;
    };
    for (const auto [w, h, safe] : {Phone{2400, 1080, {90, 0, 0, 30}}, Phone{2048, 1536, {90, 0, 0, 30}}, Phone{1600, 720, {}},
                                    Phone{1280, 720, {}}})
        for (const SteeringControl steering :
             {SteeringControl::Buttons, SteeringControl::Tilt, SteeringControl::Wheel, SteeringControl::Joystick}) {
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " steering " + std::to_string(int(steering)));
            const Screen screen = Screen::Fit(w, h, 400, safe);
            Image map, rewards;
            map.color = {0.2f, 0.3f, 0.2f, 0.85f};
            const CanvasItem scene[] = {{&map, WidgetKind::Image, {screen.safe.left + 20, screen.height - screen.safe.bottom - 220, 200, 200}},
                                        {&rewards, WidgetKind::Button, {screen.width - 180, screen.height - screen.safe.bottom - 80, 160, 56}}};
            TouchDriving touch;
            touch.Layout(screen, true, true, scene, steering);
            const auto& cs = touch.Controls();
            std::vector<UiRect> taken = {scene[0].rect, scene[1].rect, touch.Gauges()};
            int shown = 0;
            for (std::size_t i = 0; i < cs.size(); ++i) {
                if (!cs[i].shown) continue;
                ++shown;
                const UiRect& r = cs[i].rect;
                EXPECT_GE(r.w * screen.scale, k9mmAt400Dpi - 0.5f) << cs[i].caption;
                EXPECT_GE(r.h * screen.scale, k9mmAt400Dpi - 0.5f) << cs[i].caption;
                EXPECT_GE(r.x, screen.safe.left) << cs[i].caption;
                EXPECT_LE(r.x + r.w, screen.width) << cs[i].caption;
                EXPECT_GE(r.y, 0) << cs[i].caption;
                EXPECT_LE(r.y + r.h, screen.height) << cs[i].caption;
                for (const UiRect& o : taken) EXPECT_FALSE(Overlap(r, o)) << cs[i].caption << " over " << o.x << "," << o.y;
                taken.push_back(r);
            }
            // Two steering buttons or one wheel, stick or tilt level; lights, view, four pedals, two gears.
            EXPECT_EQ(shown, steering == SteeringControl::Buttons ? 10 : 9);
            EXPECT_GE(touch.Gauges().w, 200);
        }
}

TEST(TouchDriving, EverySteeringControlSteersAndLetsGo)
{
    const Screen screen = Screen::Fit(2400, 1080, 400);
    struct Case {
        const char* what;
        SteeringControl steering;
        std::vector<std::vector<Vec2>> drag; // finger places from the control's middle, one press each
        float tilt;
        float steer;
    };
    const Case cases[] = {
        {"wheel a quarter turn right", SteeringControl::Wheel, {{{0, -80}}, {{57, -57}}, {{80, 0}}}, 0, 0.75f},
        {"wheel past its lock to the left", SteeringControl::Wheel, {{{0, -80}}, {{-80, 0}}, {{0, 80}}, {{80, 0}}}, 0, -1},
        {"wheel turned by a finger at its middle", SteeringControl::Wheel, {{{0, -5}}, {{5, 0}}}, 0, 0},
        {"stick pushed right, past its rim", SteeringControl::Joystick, {{{10, 0}}, {{200, 20}}}, 0, 1},
        {"stick pushed a little left", SteeringControl::Joystick, {{{-30, 0}}}, 0, -(30 / 54.0f - 0.12f) / 0.88f},
        {"stick in its dead zone", SteeringControl::Joystick, {{{5, -40}}}, 0, 0},
        {"phone turned 14 degrees right", SteeringControl::Tilt, {}, 14, 0.5f},
        {"phone nearly level", SteeringControl::Tilt, {}, -2.5f, 0},
        {"phone turned far left", SteeringControl::Tilt, {}, -70, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TouchDriving touch;
        touch.Layout(screen, false, false, {}, c.steering);
        touch.SetTilt(c.tilt);
        const TouchControlId id = c.steering == SteeringControl::Wheel ? TouchControlId::Wheel : TouchControlId::Stick;
        const UiRect& r = touch.Control(id).rect;
        const Vec2 mid{r.x + r.w / 2, r.y + r.h / 2};
        Input input;
        std::vector<Vec2> fingers;
        if (c.drag.empty()) touch.Press(fingers, input);
        for (const auto& press : c.drag) {
            fingers.clear();
            for (const Vec2& f : press) fingers.push_back(mid + f);
            // The other thumb on the gas all along.
            const UiRect& gas = touch.Control(TouchControlId::Gas).rect;
            fingers.push_back({gas.x + 5, gas.y + 5});
            touch.Press(fingers, input);
        }
        EXPECT_NEAR(input.GetAxis("steer"), c.steer, 0.02f);
        EXPECT_EQ(input.GetAxis("throttle"), c.drag.empty() ? 0 : 1);
        if (c.steering == SteeringControl::Tilt) continue;
        // Let go, it comes back to the middle within a fifth of a second.
        for (int i = 0; i < 12; ++i) touch.Press({}, input);
        EXPECT_EQ(input.GetAxis("steer"), 0);
        EXPECT_FALSE(touch.Control(id).down);
    }
}

TEST(TouchDriving, FingersSteerAndPressPedalsTogetherWithoutOverridingKeys)
{
    const Screen screen = Screen::Fit(2400, 1080, 400);
    TouchDriving touch;
    touch.Layout(screen, false, false, {});
    auto centre = [&](TouchControlId id) {
        const UiRect& r = touch.Control(id).rect;
        return Vec2{r.x + r.w / 2, r.y + r.h / 2};
    };
    Input input;
    input.SetAxis("brake", 0.5f); // a key or controller holds the brake halfway
    const Vec2 three[] = {centre(TouchControlId::Gas), centre(TouchControlId::SteerLeft), centre(TouchControlId::Handbrake)};
    touch.Press(three, input);
    EXPECT_EQ(input.GetAxis("throttle"), 1);
    EXPECT_EQ(input.GetAxis("steer"), -1);
    EXPECT_EQ(input.GetAxis("handbrake"), 1);
    EXPECT_TRUE(input.GetButton("handbrake"));
    EXPECT_EQ(input.GetAxis("brake"), 0.5f);
    // Both steering buttons at once cancel out; a finger off every control presses nothing.
    const Vec2 both[] = {centre(TouchControlId::SteerLeft), centre(TouchControlId::SteerRight), {800, 100}};
    touch.Press(both, input);
    EXPECT_EQ(input.GetAxis("steer"), 0);
    EXPECT_EQ(input.GetAxis("throttle"), 0);
    EXPECT_FALSE(input.GetButton("handbrake"));
    // Lights act once per press, however long the finger stays.
    const Vec2 lights[] = {centre(TouchControlId::Lights)};
    touch.Press(lights, input);
    EXPECT_TRUE(touch.TakeLights());
    touch.Press(lights, input);
    EXPECT_FALSE(touch.TakeLights());
    touch.Release(input);
    EXPECT_EQ(input.GetAxis("brake"), 0.5f);
    EXPECT_FALSE(input.HasScreenInput());
}

} // namespace
} // namespace sg

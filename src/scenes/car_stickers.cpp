/*
 * Draws the sticker pictures from formulas, registers a model for each, prepares a car to carry
 * stickers and builds the screen that sells them. Art holds a coverage formula per sticker name;
 * Pictures paints them all once, and both RegisterStickers and the screen's buttons take their
 * textures from it. DecorateCarStickers puts the car's body and cabin on two layers, and
 * BuildStickerScreen gives BuySticker the matching masks. The screen builder looks up the price
 * label, turntable, GManager and camera glide once, so these must be in the scene before it runs.
 */
#include "scenes/car_stickers.h"

#include <cmath>
#include <functional>
#include <map>
#include <memory>

#include "core/g_manager.h"
#include "core/text_price.h"
#include "core/wallet.h"
#include "customise/buy_sticker.h"
#include "customise/camera_garage.h"
#include "customise/camera_movment.h"
#include "customise/customize_panel.h"
#include "customise/move.h"
#include "customise/order_manager.h"
#include "customise/sticker.h"
#include "platform/engine.h"
#include "platform/kits/chase_camera.h"
#include "platform/kits/decal.h"
#include "platform/log.h"
#include "scenes/ui_builders.h"

namespace sg {
namespace {

constexpr float kPi = 3.14159265f;

/// A picture's coverage at (x, y) in -1..1, y downwards: above 0 is inside.
using Coverage = std::function<float(float x, float y)>;

// The category must equal one of the tab names in BuildStickerScreen, or the sticker gets no
// button. StickerPicture compares the coverage with small fixed thresholds, so a formula's scale
// decides how thick its outline looks.
struct StickerArt {
    const char* category;
    Color color;
    Coverage inside;
};

// Coverage is the distance to the rim: with r = 0.9 the point (0.6, 0) gives 0.3 and (1, 0) gives
// -0.1. The pictures below join parts with max, cut them with min and carve holes with a negated
// disc.
float Disc(float x, float y, float r) { return r - std::sqrt(x * x + y * y); }
float Box(float x, float y, float w, float h) { return std::min(w - std::abs(x), h - std::abs(y)); }
float Star(float x, float y, int points, float outer, float inner)
{
    // The quarter turn puts a tip at the top: for (0, -1) atan2 is -pi/2 and a becomes 0. Adding
    // 10 * seg below keeps fmod's argument positive, since fmod would return a negative remainder
    // for a negative one.
    const float a = std::atan2(y, x) + kPi / 2, r = std::sqrt(x * x + y * y);
    const float seg = 2 * kPi / float(points);
    const float t = std::abs(std::fmod(a + 10 * seg, seg) / seg - 0.5f) * 2; // 1 at a tip, 0 between
    return (inner + (outer - inner) * t) - r;
}
/// A seven-segment digit.
float Digit(float x, float y, int d)
{
    // Bit i of an entry switches on rectangle seg[i] below, so the order of the two tables has to
    // stay in step.
    static const int kSegments[10] = {0x3f, 0x06, 0x5b, 0x4f, 0x66, 0x6d, 0x7d, 0x07, 0x7f, 0x6f};
    const int on = kSegments[d % 10];
    const float w = 0.45f, h = 0.8f, t = 0.12f;
    const struct {
        float x, y, hw, hh;
    } seg[7] = {{0, -h, w, t}, {w, -h / 2, t, h / 2}, {w, h / 2, t, h / 2}, {0, h, w, t}, {-w, h / 2, t, h / 2}, {-w, -h / 2, t, h / 2}, {0, 0, w, t}};
    float best = -1;
    for (int i = 0; i < 7; ++i)
        if (on & (1 << i)) best = std::max(best, Box(x - seg[i].x, y - seg[i].y, seg[i].hw, seg[i].hh));
    return best;
}

// Built on the first call and kept for the rest of the run. An entry here makes the picture and
// the model available, but the screen offers it only if GManager's _stickerNames lists it too.
const std::map<std::string, StickerArt>& Art()
{
    static const std::map<std::string, StickerArt> kArt = {
        // Shapes
        {"Sticker_Star", {"Shapes", {1, 0.85f, 0.1f, 1}, [](float x, float y) { return Star(x, y, 5, 0.95f, 0.4f); }}},
        {"Sticker_Heart", {"Shapes", {0.95f, 0.15f, 0.3f, 1}, [](float x, float y) {
             // y is flipped and shifted because the heart curve is written with y upwards. The
             // point (0, 0.15) gives yy = 0 and v = -0.45, hence a coverage of about 0.36, which
             // is inside.
             const float yy = -y + 0.15f;
             const float v = x * x + yy * yy - 0.45f;
             return -(v * v * v - x * x * yy * yy * yy) * 4; }}},
        {"Sticker_Circle", {"Shapes", {0.2f, 0.6f, 1, 1}, [](float x, float y) { return Disc(x, y, 0.9f); }}},
        {"Sticker_Diamond", {"Shapes", {0.3f, 0.95f, 0.9f, 1}, [](float x, float y) { return 0.9f - std::abs(x) * 1.3f - std::abs(y); }}},
        {"Sticker_Triangle", {"Shapes", {0.6f, 0.3f, 1, 1}, [](float x, float y) { return std::min(y + 0.7f, 0.9f - y * 0.5f - std::abs(x) * 1.6f); }}},
        {"Sticker_Ring", {"Shapes", {1, 1, 1, 1}, [](float x, float y) { return 0.18f - std::abs(std::sqrt(x * x + y * y) - 0.72f); }}},
        {"Sticker_Eye", {"Shapes", {0.1f, 0.1f, 0.12f, 1}, [](float x, float y) {
             const float lens = 0.55f - std::abs(y) - x * x * 0.55f;
             // The first part is the lens with a hole of radius 0.3, and the disc fills its
             // middle, which leaves a clear ring between 0.15 and 0.3.
             return std::max(std::min(lens, std::sqrt(x * x + y * y) - 0.3f), Disc(x, y, 0.15f)); }}},
        // Speed
        {"Sticker_Flame", {"Speed", {1, 0.45f, 0.05f, 1}, [](float x, float y) {
             // y grows downwards, so a smaller top is a taller flame: -0.85 at x = 0 and -0.1
             // where the cosine is zero. The factor 1 - |x| shortens the outer tongues.
             const float top = -0.1f - 0.75f * std::abs(std::cos(x * 3.6f)) * (1 - std::abs(x));
             return std::min(std::min(y - top, 0.8f - y), 0.9f - std::abs(x)); }}},
        {"Sticker_Lightning", {"Speed", {1, 0.9f, 0.2f, 1}, [](float x, float y) {
             const float zig = y < 0 ? x - (y * -0.5f + 0.1f) : x - (y * -0.5f - 0.1f);
             return std::min(0.16f - std::abs(zig), 0.95f - std::abs(y)); }}},
        {"Sticker_Bolt", {"Speed", {0.2f, 0.9f, 1, 1}, [](float x, float y) {
             return std::min(0.2f - std::abs(x + y * 0.6f - (y > 0 ? 0.2f : -0.2f)), 0.9f - std::abs(y)); }}},
        {"Sticker_Stripe", {"Speed", {1, 1, 1, 1}, [](float x, float y) { return std::min(0.95f - std::abs(x), 0.12f - std::abs(std::abs(y) - 0.3f)); }}},
        {"Sticker_Checker", {"Speed", {0.05f, 0.05f, 0.05f, 1}, [](float x, float y) {
             // (x + 1) * 3 cuts the picture into six columns, and y likewise into six rows; an
             // even sum of the two indices gives a filled square.
             return ((int(std::floor((x + 1) * 3)) + int(std::floor((y + 1) * 3))) % 2 == 0 ? 1.0f : -1.0f) * std::min(0.95f - std::abs(x), 0.95f - std::abs(y)); }}},
        {"Sticker_Arrow", {"Speed", {0.2f, 1, 0.4f, 1}, [](float x, float y) {
             return std::max(Box(x + 0.3f, y, 0.5f, 0.18f), std::min(x + 0.1f, 0.9f - x - std::abs(y) * 1.4f)); }}},
        {"Sticker_Wing", {"Speed", {0.9f, 0.9f, 0.95f, 1}, [](float x, float y) {
             const float feathers = 0.12f * std::sin(x * 14);
             return std::min(0.95f - std::abs(x), std::min(y + 0.5f - std::abs(x) * 0.5f + feathers, 0.4f - y - x * x * 0.8f)); }}},
        // Numbers
        {"Sticker_Number", {"Numbers", {1, 1, 1, 1}, [](float x, float y) {
             return std::max(Box(x + 0.35f, y, 0.08f, 0.8f), std::max(Box(x - 0.35f, y, 0.08f, 0.8f),
                                                                       std::max(Box(x, y + 0.3f, 0.7f, 0.08f), Box(x, y - 0.3f, 0.7f, 0.08f)))); }}},
        {"Sticker_Num1", {"Numbers", {1, 1, 1, 1}, [](float x, float y) { return Digit(x, y, 1); }}},
        {"Sticker_Num2", {"Numbers", {1, 0.8f, 0.1f, 1}, [](float x, float y) { return Digit(x, y, 2); }}},
        {"Sticker_Num3", {"Numbers", {0.3f, 0.8f, 1, 1}, [](float x, float y) { return Digit(x, y, 3); }}},
        {"Sticker_Num4", {"Numbers", {1, 0.3f, 0.3f, 1}, [](float x, float y) { return Digit(x, y, 4); }}},
        {"Sticker_Num5", {"Numbers", {0.4f, 1, 0.4f, 1}, [](float x, float y) { return Digit(x, y, 5); }}},
        {"Sticker_Num7", {"Numbers", {1, 1, 1, 1}, [](float x, float y) { return Digit(x, y, 7); }}},
        // Signs
        {"Sticker_Skull", {"Signs", {0.95f, 0.95f, 0.9f, 1}, [](float x, float y) {
             const float head = std::max(Disc(x, y + 0.15f, 0.7f), Box(x, y - 0.45f, 0.35f, 0.25f));
             // min with a negated disc is positive only outside that disc, so the two eyes become
             // holes.
             return std::min(head, std::min(-Disc(x - 0.27f, y + 0.15f, 0.18f), -Disc(x + 0.27f, y + 0.15f, 0.18f))); }}},
        {"Sticker_Crown", {"Signs", {1, 0.8f, 0.15f, 1}, [](float x, float y) {
             // x + 3 keeps fmod's argument positive. The upper edge lies at y = -spikes: -0.55 at
             // the points x = -0.3 and 0.3, and 0.2 in the dip at x = 0.
             const float spikes = 0.55f - std::abs(std::fmod(x + 3.0f, 0.6f) - 0.3f) * 2.5f;
             return std::min(0.85f - std::abs(x), std::min(0.6f - y, y + spikes)); }}},
        {"Sticker_Cross", {"Signs", {0.95f, 0.15f, 0.15f, 1}, [](float x, float y) {
             // x - y and x + y turn the axes by 45 degrees but also stretch lengths by about 1.41.
             // The factor 0.7 brings the coverage back to the scale of the other shapes, which
             // keeps the outline's width alike.
             return std::max(Box(x - y, x + y, 0.25f, 1.2f), Box(x - y, x + y, 1.2f, 0.25f)) * 0.7f; }}},
        {"Sticker_Plus", {"Signs", {0.2f, 0.9f, 0.3f, 1}, [](float x, float y) { return std::max(Box(x, y, 0.25f, 0.85f), Box(x, y, 0.85f, 0.25f)); }}},
        {"Sticker_Moon", {"Signs", {0.95f, 0.95f, 0.7f, 1}, [](float x, float y) { return std::min(Disc(x, y, 0.85f), -Disc(x - 0.35f, y - 0.15f, 0.7f)); }}},
        {"Sticker_Sun", {"Signs", {1, 0.65f, 0.1f, 1}, [](float x, float y) { return std::max(Disc(x, y, 0.5f), Star(x, y, 12, 0.95f, 0.55f)); }}},
        // Patterns
        {"Sticker_Tribal", {"Patterns", {0.1f, 0.1f, 0.12f, 1}, [](float x, float y) {
             const float a = std::atan2(y, x), r = std::sqrt(x * x + y * y);
             // a / kPi jumps by 2 where atan2 wraps round. As a whole number this vanishes in the
             // fmod by 1, so the two spiral arms run on without a seam.
             return std::min(0.12f - std::abs(std::fmod(r * 3 + a / kPi + 4, 1.0f) - 0.5f) * 0.6f, 0.95f - r); }}},
        {"Sticker_Dots", {"Patterns", {1, 0.3f, 0.6f, 1}, [](float x, float y) {
             // Folds the picture into cells 0.5 wide, each with its own centre at 0, so a single
             // disc yields four rows of four dots.
             const float cx = std::fmod(x + 1, 0.5f) - 0.25f, cy = std::fmod(y + 1, 0.5f) - 0.25f;
             return std::min(Disc(cx, cy, 0.16f), 0.95f - std::max(std::abs(x), std::abs(y))); }}},
        {"Sticker_Zigzag", {"Patterns", {1, 1, 0.2f, 1}, [](float x, float y) {
             const float zig = std::abs(std::fmod(x + 2, 0.5f) - 0.25f) * 2;
             return std::min(0.95f - std::abs(x), 0.15f - std::abs(y - zig + 0.25f)); }}},
        {"Sticker_Waves", {"Patterns", {0.2f, 0.7f, 1, 1}, [](float x, float y) {
             return std::min(0.95f - std::abs(x), std::min(0.95f - std::abs(y), 0.12f - std::abs(std::fmod(y + 0.15f * std::sin(x * 8) + 2, 0.5f) - 0.25f))); }}},
        {"Sticker_Grid", {"Patterns", {0.85f, 0.85f, 0.9f, 1}, [](float x, float y) {
             // gx and gy are the distances to the nearest upright and level line, which fall at
             // -0.6, -0.2, 0.2 and 0.6; the smaller one decides.
             const float gx = std::abs(std::fmod(x + 2, 0.4f) - 0.2f), gy = std::abs(std::fmod(y + 2, 0.4f) - 0.2f);
             return std::min(0.95f - std::max(std::abs(x), std::abs(y)), 0.05f - std::min(gx, gy)); }}},
    };
    return kArt;
}

TexturePtr StickerPicture(const std::string& name, const StickerArt& art)
{
    constexpr int kSize = 64;
    return Texture::Painted(name, kSize, kSize, [art](Texture& t) {
        for (int py = 0; py < kSize; ++py)
            for (int px = 0; px < kSize; ++px) {
                // Samples pixel centres, so the range is symmetric: column 0 gives -0.984 and
                // column 63 gives 0.984.
                const float x = (float(px) + 0.5f) / kSize * 2 - 1, y = (float(py) + 0.5f) / kSize * 2 - 1;
                // For a disc of radius 0.9 the colour reaches out to 0.86 and the outline to 0.92.
                // A formula whose coverage never passes 0.04 would come out as outline alone.
                const float c = art.inside(x, y);
                // A dark outline keeps a light sticker readable on light paint.
                if (c > 0.04f) t.SetPixel(px, py, art.color);
                else if (c > -0.02f) t.SetPixel(px, py, {0.05f, 0.05f, 0.06f, 1});
                else t.SetPixel(px, py, Color::Clear());
            }
    });
}

const std::map<std::string, TexturePtr>& Pictures()
{
    // Painted on first use and shared from then on, so a sticker's model and its button show the
    // same texture.
    static const std::map<std::string, TexturePtr> kPictures = [] {
        std::map<std::string, TexturePtr> out;
        for (const auto& [name, art] : Art()) out[name] = StickerPicture(name, art);
        return out;
    }();
    return kPictures;
}

void BuildStickerModel(GameObject& root, const std::string& name, const TexturePtr& picture)
{
    Scene& scene = root.GetScene();
    root.AddComponent<Move>()->SetEnabled(false);
    auto* order = root.AddComponent<OrderManager>();
    order->_stickerName = name;
    GameObject* projector = scene.CreateObject("Projector", &root);
    // The same 0.3 is the size slider's starting value in BuildStickerScreen; change both
    // together.
    projector->localScale = {0.3f, 0.3f, 0.3f};
    projector->AddComponent<Decal>()->SetProjectedPicture(picture);

    // Its entry in the list of added stickers: the picture, edit and remove.
    GameObject* entry = ui::Panel(scene, "StickerEntry", &root, {0, 0, 240, 52});
    ui::Icon(scene, "Picture", entry, {6, 4, 44, 44}, picture);
    ui::MakeButton(scene, "EditStickerBtn", entry, {58, 6, 90, 40}, "Edit")->OnClick(*order, "EditSticker");
    ui::MakeButton(scene, "RemoveStickerBtn", entry, {154, 6, 80, 40}, "Remove")->OnClick(*order, "RemoveSticker");
    // The entry is built under the sticker itself and starts hidden; _stickerBtn keeps it within
    // OrderManager's reach.
    entry->SetActive(false);
    order->_stickerBtn = entry;
}

// Covers the object and its whole subtree. The null check lets DecorateCarStickers pass
// FindChild's result straight in.
void SetLayer(GameObject* o, int layer)
{
    if (!o) return;
    o->layer = layer;
    for (GameObject* c : o->Children()) SetLayer(c, layer);
}

} // namespace

std::string StickerCategory(const std::string& name)
{
    auto it = Art().find(name);
    return it == Art().end() ? std::string() : it->second.category;
}

void RegisterStickers(Engine& engine)
{
    for (const auto& [name, picture] : Pictures()) {
        // Skipping names already registered makes a repeated call add nothing. The captures copy
        // the name and the picture into the builder, which outlives this loop.
        if (engine.resources.FindPrefab(name)) continue;
        engine.resources.RegisterPrefab(name, [name = name, picture = picture](GameObject& root) { BuildStickerModel(root, name, picture); });
    }
}

void DecorateCarStickers(GameObject& root, const CarModelParts& /*parts*/)
{
    // The parts have to exist by now, because SetLayer reaches only objects already on the car. A
    // body part missing from this list keeps whatever layer it had, which the shop's body mask
    // need not cover.
    for (const char* body : {"Body", "Roof", "Trunk"}) SetLayer(root.FindChild(body), kBodyLayer);
    SetLayer(root.FindChild("Cabin"), kGlassLayer);
    Scene& scene = root.GetScene();
    GameObject* holder = scene.CreateObject("Stickers", &root);
    holder->tag = "Sticker";
    auto* stickers = holder->AddComponent<Sticker>();
    stickers->_spawnPos = scene.CreateObject("StickerSpawn", &root);
    stickers->_spawnedPos = scene.CreateObject("StickersOnCar", &root);
    stickers->CarPart = holder;
    stickers->Car_Name = &root;
}

void BuildStickerScreen(Scene& scene, GameObject* root, CustomizePanel& panel, GameObject* openButton)
{
    constexpr Color kGroup{0.1f, 0.12f, 0.17f, 0.9f};
    constexpr Color kClear{0, 0, 0, 0};
    GameObject* screen = ui::Panel(scene, "StickerScreen", root, ui::kFullScreen, kClear);
    screen->tag = "StickerPanel";
    auto* shop = screen->AddComponent<BuySticker>();
    shop->_stickerPnl = screen;
    shop->_customizeBtn = openButton;
    shop->camera = panel.camera;
    shop->PriceTXT = panel.PriceTXT;
    if (GameObject* price = scene.FindWithTag("PriceShow")) shop->_priceTXT = price->GetComponent<TextPrice>();
    // kBodyLayer is a layer's index, while the shop is given bit masks, hence the shift. The body
    // is selected to begin with.
    shop->_layerBody = 1u << kBodyLayer;
    shop->_layerGlass = 1u << kGlassLayer;
    shop->_layerMask = shop->_layerBody;
    shop->_camera = panel.camera ? panel.camera->_cameraFixed : nullptr;

    // The views round the car: anchors on the turntable, each looking at the car.
    if (GameObject* turntable = scene.Find("SpawnPoint")) {
        struct View {
            const char* name;
            Vec3 local;
        };
        const View views[] = {{"Front", {0, 1.4f, 5.2f}}, {"Back", {0, 1.4f, -5.2f}}, {"Left", {-5, 1.5f, 0.3f}},
                              {"Right", {5, 1.5f, 0.3f}}, {"Top", {0, 5.5f, 0.8f}}};
        float x = 300;
        int index = 0;
        for (const View& v : views) {
            GameObject* anchor = scene.CreateObject(std::string("StickerView") + v.name, turntable);
            // Has to come before the rotation, which is worked out from the anchor's world
            // position.
            anchor->localPosition = v.local;
            // Aimed below the middle of the body, so a new sticker, which lies where the middle of
            // the view meets the car, lands on the panel rather than on its upper edge.
            anchor->SetRotation(ChaseCamera::LookRotation(turntable->Position() + Vec3{0, 0.45f, 0} - anchor->Position()));
            // The anchor's place in _cameraPoses must equal the index its button sends, so the
            // push and index++ go in step: Front is 0, Top is 4.
            shop->_cameraPoses.push_back(anchor);
            ui::MakeButton(scene, std::string("View") + v.name, screen, {x, 96, 110, 50}, v.name)->OnClick(*shop, "ChangeCameraPos", {index++});
            x += 116;
        }
    }

    GameObject* add = ui::Panel(scene, "AddStickerPnl", screen, {20, 170, 260, 420}, kGroup);
    shop->_addStickerPnl = add;
    ui::Text(scene, "Title", add, {0, 6, 260, 36}, "Stickers", 26);
    ui::MakeButton(scene, "OnBodyBtn", add, {12, 50, 114, 48}, "On body")->OnClick(*shop, "ChangeLayer", {1});
    ui::MakeButton(scene, "OnGlassBtn", add, {134, 50, 114, 48}, "On glass")->OnClick(*shop, "ChangeLayer", {0});
    ui::MakeButton(scene, "AddStickerBtn", add, {12, 110, 236, 56}, "Add a sticker", ui::kAccent)->OnClick(*shop, "OpenSelect");
    ui::MakeButton(scene, "BuyStickersBtn", add, {12, 176, 236, 56}, "Buy stickers", ui::kMoneyGold)->OnClick(*shop, "BuyStickers");
    ui::MakeButton(scene, "DeleteAllBtn", add, {12, 242, 236, 48}, "Delete all")->OnClick(*shop, "DeleteAll");
    Button* close = ui::MakeButton(scene, "StickerCloseBtn", add, {12, 356, 236, 52}, "Done");
    close->OnClick(*shop, "Close");
    close->OnClick(*shop, "CameraMode", {0});
    close->OnClick(panel, "BackBtn");

    GameObject* select = ui::Panel(scene, "SelectStickerPnl", screen, {20, 170, 600, 440}, kGroup);
    shop->_selectStickerPnl = select;
    auto* names = scene.FindObjectOfType<GManager>(true);
    const std::vector<std::string> list = names ? names->_stickerNames : std::vector<std::string>{};
    for (const std::string& name : list)
        if (StickerCategory(name).empty()) LogWarning("stickers", "no picture for sticker " + name);
    // The same strings as in Art; each one names a grid, labels its tab and is passed to OpenCat.
    const char* categories[] = {"Shapes", "Speed", "Numbers", "Signs", "Patterns"};
    float tabX = 10;
    for (const char* cat : categories) {
        GameObject* grid = ui::Panel(scene, cat, select, {0, 60, 600, 380}, kClear);
        shop->_catPnls.push_back(grid);
        ui::MakeButton(scene, std::string(cat) + "Tab", select, {tabX, 8, 112, 44}, cat)->OnClick(*shop, "OpenCat", {std::string(cat)});
        tabX += 117;
        int n = 0;
        // i is the place in GManager's whole list and goes to SpawnSticker, while n counts this
        // tab's buttons alone and sets the layout. The sixth button, n = 5, lands in column 1, row
        // 1, at (156, 126).
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (StickerCategory(list[i]) != cat) continue;
            const float bx = 10 + float(n % 4) * 146, by = 6 + float(n / 4) * 120;
            // substr(8) drops the prefix, leaving Star of Sticker_Star. Only names found in Art
            // come this far, and they all have that prefix.
            Button* pick = ui::MakeButton(scene, list[i], grid, {bx, by, 138, 112}, list[i].substr(8));
            pick->OnClick(*shop, "SpawnSticker", {int(i)});
            auto it = Pictures().find(list[i]);
            ui::Icon(scene, "Picture", &pick->gameObject(), {37, 8, 64, 64}, it == Pictures().end() ? nullptr : it->second);
            ++n;
        }
        grid->SetActive(std::string_view(cat) == "Shapes");
    }
    select->SetActive(false);

    GameObject* edit = ui::Panel(scene, "EditStickerPnl", screen, {20, 170, 300, 330}, kGroup);
    shop->_editStickerPnl = edit;
    ui::Text(scene, "Hint", edit, {10, 6, 280, 60}, "Drag on the car to move it", 20);
    ui::Text(scene, "SizeCaption", edit, {12, 70, 276, 28}, "Size", 20, Label::Align::Left);
    Slider* size = ui::Bar(scene, "StickerSize", edit, {12, 100, 276, 26}, 0.1f, 0.9f);
    size->interactable = true;
    size->SetValueWithoutNotify(0.3f);
    size->OnValueChanged(*shop, "Rescale");
    shop->_sizeSlider = size;
    ui::Text(scene, "TurnCaption", edit, {12, 140, 276, 28}, "Turn", 20, Label::Align::Left);
    Slider* turn = ui::Bar(scene, "StickerTurn", edit, {12, 170, 276, 26}, -180, 180);
    turn->interactable = true;
    turn->SetValueWithoutNotify(0);
    turn->OnValueChanged(*shop, "Rotate");
    shop->_turnSlider = turn;
    ui::MakeButton(scene, "PlaceStickerBtn", edit, {12, 250, 276, 64}, "Put it on", ui::kAccent)->OnClick(*shop, "AddSticker");
    // Takes the same place as the button above, so only one of the two should be visible at a
    // time; this one starts hidden.
    Button* done = ui::MakeButton(scene, "EditDoneBtn", edit, {12, 250, 276, 64}, "Done editing", ui::kAccent);
    done->OnClick(*shop, "CloseEdit");
    shop->_editstickerbtn = &done->gameObject();
    done->gameObject().SetActive(false);
    edit->SetActive(false);

    GameObject* added = ui::Panel(scene, "AddedStickersPnl", screen, {1000, 96, 260, 500}, kGroup);
    ui::Text(scene, "Title", added, {0, 4, 260, 34}, "On the car", 22);
    shop->_addedStickersPnl = added;
    screen->SetActive(false);

    // Opening: the customise screen's views give way and the fixed camera shows the side view.
    if (Button* open = openButton ? openButton->GetComponent<Button>() : nullptr) {
        open->OnClick(panel, "KillAll");
        // Captures plain pointers, so the screen and the open button must live as long as this
        // handler can run.
        open->OnClick([screen, openButton] {
            screen->SetActive(true);
            openButton->SetActive(false);
        });
        open->OnClick(*shop, "CameraMode", {1});
    }
    // The sticker views place the showroom camera themselves; its glide waits until they close.
    if (auto* glide = scene.FindObjectOfType<CameraMovment>(true)) {
        if (Button* open = openButton ? openButton->GetComponent<Button>() : nullptr)
            open->OnClick([glide] { glide->SetEnabled(false); });
        close->OnClick([glide] { glide->SetEnabled(true); });
    }
}

} // namespace sg

/*
 * Builds the widgets, icons and simple sounds that the scene builders put on screen. A widget
 * builder creates a scene object under the given parent, attaches one component, fills in its
 * fields and hands back a pointer, so the caller can go on to adjust or wire it. The picture
 * makers walk a square texture pixel by pixel and map each position to coordinates that run from
 * -1 to 1 about the middle, x to the right and y downwards, then let geometric tests choose the
 * colour. Shape gives hard edges in one colour, Drawn blends several samples, and the coin and the
 * gem run loops of their own.
 */
#include "scenes/ui_builders.h"

#include <cmath>
#include <memory>

#include "core/save_notice.h"
#include "platform/scene.h"

namespace sg::ui {

GameObject* Panel(Scene& scene, std::string name, GameObject* parent, UiRect rect, Color background)
{
    GameObject* panel = scene.CreateObject(std::move(name), parent);
    auto* image = panel->AddComponent<Image>();
    image->rect = rect;
    image->color = background;
    return panel;
}

// A null object, or one without a widget, passes through untouched, so a builder's result can be
// wrapped in this call without a check.
GameObject* Anchor(GameObject* object, AnchorX x, AnchorY y)
{
    if (auto* w = object ? object->GetComponent<Widget>() : nullptr) {
        w->anchorX = x;
        w->anchorY = y;
    }
    return object;
}

Label* Text(Scene& scene, std::string name, GameObject* parent, UiRect rect, std::string text, float fontSize,
            Label::Align align)
{
    auto* label = scene.CreateObject(std::move(name), parent)->AddComponent<Label>();
    label->rect = rect;
    label->text = std::move(text);
    label->fontSize = fontSize;
    label->align = align;
    // The colour is no parameter: a caller that wants another one sets it on the returned label.
    label->color = kText;
    return label;
}

Button* MakeButton(Scene& scene, std::string name, GameObject* parent, UiRect rect, std::string caption, Color color)
{
    auto* button = scene.CreateObject(std::move(name), parent)->AddComponent<Button>();
    button->rect = rect;
    button->caption = std::move(caption);
    button->color = color;
    return button;
}

Slider* Bar(Scene& scene, std::string name, GameObject* parent, UiRect rect, float minValue, float maxValue)
{
    auto* bar = scene.CreateObject(std::move(name), parent)->AddComponent<Slider>();
    bar->rect = rect;
    bar->minValue = minValue;
    bar->maxValue = maxValue;
    // Display only: the value is meant to come from code, not from the player's pointer.
    bar->interactable = false;
    bar->SetValueWithoutNotify(minValue);
    return bar;
}

Image* Icon(Scene& scene, std::string name, GameObject* parent, UiRect rect, TexturePtr sprite)
{
    auto* image = scene.CreateObject(std::move(name), parent)->AddComponent<Image>();
    image->rect = rect;
    image->sprite = std::move(sprite);
    return image;
}

namespace {

// `inside` gets offsets from the middle and says whether the pixel is filled. With size 24, half
// is 12, so column 0 lies at (0.5 - 12) / 12 = -0.958 and column 23 at +0.958: the picture is
// symmetric and its outermost pixel centres stay just within the unit range.
template <class Inside> TexturePtr Shape(std::string name, int size, Color color, Inside inside)
{
    auto picture = std::make_shared<Texture>(std::move(name), size, size);
    // Pixels that fail the test are never written below, so the clear background has to be laid
    // first.
    picture->Fill(Color::Clear());
    const float half = float(size) / 2.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Pixel centres, relative to the middle, in units of half the size.
            const float dx = (float(x) + 0.5f - half) / half;
            const float dy = (float(y) + 0.5f - half) / half;
            if (inside(dx, dy)) picture->SetPixel(x, y, color);
        }
    return picture;
}

} // namespace

TexturePtr DiscPicture(std::string name, int size, Color color)
{
    return Shape(std::move(name), size, color, [](float dx, float dy) { return dx * dx + dy * dy <= 1.0f; });
}

TexturePtr RingPicture(std::string name, int size, Color color)
{
    return Shape(std::move(name), size, color, [](float dx, float dy) {
        // This is the squared distance, which saves a root. The inner limit 0.6 therefore means a
        // radius of about 0.775, and the ring is some 0.225 of the half size thick.
        const float r = dx * dx + dy * dy;
        return r <= 1.0f && r >= 0.6f;
    });
}

TexturePtr DiamondPicture(std::string name, int size, Color color)
{
    return Shape(std::move(name), size, color, [](float dx, float dy) { return std::abs(dx) + std::abs(dy) <= 1.0f; });
}

TexturePtr CoinPicture(std::string name, int size)
{
    const Color rim{0.75f, 0.52f, 0.08f, 1}, face = kMoneyGold, ring{0.85f, 0.62f, 0.1f, 1};
    auto picture = std::make_shared<Texture>(std::move(name), size, size);
    picture->Fill(Color::Clear());
    const float half = float(size) / 2.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dx = (float(x) + 0.5f - half) / half, dy = (float(y) + 0.5f - half) / half;
            const float r = std::sqrt(dx * dx + dy * dy);
            // Here r is the true distance, unlike in RingPicture, so the limits below are plain
            // radii. Pixels outside the coin keep the clear fill.
            if (r > 1) continue;
            picture->SetPixel(x, y, r > 0.82f ? rim : (r > 0.55f && r < 0.65f) ? ring : face);
        }
    return picture;
}

namespace {

// A picture drawn by a colour (or clear) for each pixel centre, in units of half the size from the
// middle; four samples a pixel smooth the edges.
template <class Paint> TexturePtr Drawn(std::string name, int size, Paint paint)
{
    auto picture = std::make_shared<Texture>(std::move(name), size, size);
    const float half = float(size) / 2.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            Color sum{0, 0, 0, 0};
            for (int s = 0; s < 4; ++s) {
                const float dx = (float(x) + 0.25f + 0.5f * float(s % 2) - half) / half;
                const float dy = (float(y) + 0.25f + 0.5f * float(s / 2) - half) / half;
                const Color c = paint(dx, dy);
                // Colours are summed weighted by their alpha, so a clear sample adds no black to
                // the edge.
                sum = {sum.r + c.r * c.a, sum.g + c.g * c.a, sum.b + c.b * c.a, sum.a + c.a};
            }
            const float a = sum.a / 4;
            // Dividing by the summed alpha undoes the weighting. One opaque white sample and three
            // clear ones give white at alpha 0.25, not a dark grey. Where no sample hit, the sum
            // is zero and the division must be skipped.
            picture->SetPixel(x, y, a > 0 ? Color{sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, a} : Color::Clear());
        }
    return picture;
}

// The edges count as inside; the first corner must hold the smaller x and y, or nothing matches.
bool InBox(float x, float y, float x0, float y0, float x1, float y1) { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }

} // namespace

TexturePtr FuelPicture(std::string name, int size)
{
    const Color body{0.95f, 0.96f, 0.98f, 1}, window{0.25f, 0.7f, 0.4f, 1};
    return Drawn(std::move(name), size, [&](float x, float y) {
        // The first match wins, so the window is tested before the pump that surrounds it.
        if (InBox(x, y, -0.62f, -0.45f, -0.02f, -0.12f)) return window;       // the gauge window
        if (InBox(x, y, -0.75f, -0.85f, 0.12f, 0.8f)) return body;            // the pump
        if (InBox(x, y, -0.9f, 0.8f, 0.28f, 0.95f)) return body;              // its foot
        // The hose: out of the top right, down the side to the nozzle.
        const float rx = x - 0.45f, ry = y + 0.35f;
        const float r = std::sqrt(rx * rx + ry * ry);
        // The upper half of a ring centred on (0.45, -0.35) makes the hose's arch. Its right foot,
        // x from 0.67 to 0.81, meets the straight piece tested next, which starts at the same
        // height.
        if (y < -0.35f && r > 0.22f && r < 0.36f && x > 0.1f) return body;
        if (InBox(x, y, 0.69f, -0.35f, 0.83f, 0.45f)) return body;
        if (InBox(x, y, 0.55f, 0.35f, 0.83f, 0.55f)) return body;
        return Color::Clear();
    });
}

TexturePtr LevelPicture(std::string name, int size)
{
    const Color ring{0.95f, 0.6f, 0.1f, 1}, star{1, 0.86f, 0.3f, 1};
    return Drawn(std::move(name), size, [&](float x, float y) {
        const float r = std::sqrt(x * x + y * y);
        if (r > 0.84f && r <= 1.0f) return ring;
        // A star: the radius of its outline swings between the tips and the notches five times.
        const float angle = std::atan2(x, -y);
        // k is 0 at a tip and 1 at a notch. Straight up the angle is 0: 10.5 leaves a fraction of
        // 0.5, so k = 0 and the outline reaches 0.76, short of the ring at 0.84. At 36 degrees the
        // sum is 11, the fraction 0, k = 1 and the radius 0.34. The 10.5 also keeps fmod's
        // argument positive for negative angles.
        const float k = std::abs(std::fmod(angle * 5.0f / 6.2831853f + 10.5f, 1.0f) - 0.5f) * 2.0f;
        return r <= 0.34f + 0.42f * (1.0f - k) ? star : Color::Clear();
    });
}

TexturePtr FlashPicture(std::string name, int size)
{
    const Color body{0.9f, 0.92f, 0.95f, 1}, lens{0.15f, 0.18f, 0.25f, 1}, flash{1, 0.85f, 0.2f, 1};
    return Drawn(std::move(name), size, [&](float x, float y) {
        // A lightning bolt over the top left corner.
        const float bx = x + 0.55f, by = y + 0.62f;
        // A strip 0.22 wide whose centre slides from bx 0.26 at the top to 0.05 at mid height,
        // jumps to -0.05 and runs out to 0.16 at the bottom: the jump makes the kink. Tested first
        // so that the bolt covers the camera.
        if (by > -0.35f && by < 0.35f && std::abs(bx - (by < 0 ? -by * 0.6f : by * 0.6f - 0.1f) - 0.05f) < 0.11f) return flash;
        const float lx = x - 0.1f, ly = y - 0.22f;
        const float lr = std::sqrt(lx * lx + ly * ly);
        // From the lens centre outwards: dark glass to 0.18, a pale ring to 0.3, then a dark ring
        // to 0.4 from the next test.
        if (lr < 0.3f) return lr < 0.18f ? lens : body;
        if (InBox(x, y, -0.8f, -0.25f, 0.95f, 0.7f)) return lr < 0.4f ? lens : body;
        if (InBox(x, y, 0.35f, -0.42f, 0.8f, -0.25f)) return body; // the viewfinder hump
        return Color::Clear();
    });
}

TexturePtr GemPicture(std::string name, int size)
{
    const Color lit{0.6f, 0.95f, 1, 1}, shade = kGemCyan, edge{0.1f, 0.5f, 0.65f, 1};
    auto picture = std::make_shared<Texture>(std::move(name), size, size);
    picture->Fill(Color::Clear());
    const float half = float(size) / 2.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dx = (float(x) + 0.5f - half) / half, dy = (float(y) + 0.5f - half) / half;
            // A crown above the girdle (y < -0.2), a point below it.
            const bool crown = dy >= -0.75f && dy < -0.2f && std::abs(dx) <= 0.6f + (dy + 0.75f) * 0.7f;
            // At the girdle this half is 1.2 * 0.83 = 0.996 wide to each side and the crown 0.985,
            // so the two meet almost without a step; it closes to a point at dy = 1.
            const bool pavilion = dy >= -0.2f && std::abs(dx) <= (1 - dy) * 0.83f;
            if (!crown && !pavilion) continue;
            // The distance to the slanted outline, measured along the row. The edge colour thus
            // follows the sides, while the flat top gets no line of its own.
            const float d = crown ? 0.6f + (dy + 0.75f) * 0.7f - std::abs(dx) : (1 - dy) * 0.83f - std::abs(dx);
            picture->SetPixel(x, y, d < 0.1f ? edge : crown ? lit : shade);
        }
    return picture;
}

AudioClipPtr Sound(std::string name, float seconds) { return std::make_shared<AudioClip>(AudioClip{std::move(name), seconds}); }

void BuildSaveNotice(Scene& scene)
{
    GameObject* root = scene.CreateObject("SaveNoticeCanvas");
    // The component sits on the root, not on the panel it controls, so hiding the panel leaves the
    // component's own object active.
    auto* notice = root->AddComponent<SaveNotice>();
    notice->Notice = Panel(scene, "SaveNotice", root, {296, 92, 796, 64}, {0.55f, 0.08f, 0.08f, 0.95f});
    notice->NoticeTxt = Text(scene, "SaveNoticeTxt", notice->Notice, {12, 4, 772, 56}, "", 20);
    notice->Notice->SetActive(false);
}

} // namespace sg::ui

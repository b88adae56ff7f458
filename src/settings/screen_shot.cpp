/*
 * Takes pictures of the game and adjusts the camera's look. TakeScreenShot swaps the controls for
 * the logo and starts a routine that waits for the frame to be drawn, reads it, saves it, restores
 * the screen and shows a timed notice. The filter methods work apart from that: they change the
 * colour lookup effect on CameraFilter and do nothing to it when there is no camera or effect.
 */
#include "settings/screen_shot.h"

#include <cstdio>

#include "core/keys.h"
#include "platform/game_object.h"
#include "platform/kits/device.h"
#include "platform/kits/gallery.h"
#include "platform/kits/screen_capture.h"
#include "platform/log.h"
#include "platform/save_store.h"
#include "platform/scene.h"
#include "platform/services.h"
#include "platform/widgets.h"

namespace sg {
namespace {

constexpr int kHubScene = 1;
constexpr std::string_view kEngineCopy = "folan";

void Show(GameObject* o, bool shown)
{
    if (o) o->SetActive(shown);
}

} // namespace

std::string ScreenShot::FileName(const std::string& album, const LocalTime& t)
{
    char stamp[32];
    // Zero padding gives the stamp a fixed width: 5 March 2024, 9:07:02 in the morning, becomes
    // "2024-03-05-09-07-02", 19 characters that fit the buffer with its terminator.
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d-%02d-%02d-%02d", t.year, t.month, t.day, t.Hour12(), t.minute, t.second);
    return album + stamp + ".png";
}

ColorLookup* ScreenShot::Effect() const { return CameraFilter ? CameraFilter->colorLookup.get() : nullptr; }

void ScreenShot::TakeScreenShot()
{
    Show(Ui, false);
    Show(Logo, true);
    // Asked for after the controls are hidden and before the routine starts, so the frame that is
    // kept is the one with the logo.
    if (ScreenCapture* screen = Kits().screenCapture) screen->KeepNextFrame();
    StartRoutine(TScreenShot(), "TScreenShot");
}

Routine ScreenShot::TScreenShot()
{
    // The next frame is drawn without the controls and with the logo, and kept for reading; it is
    // read once it has been drawn, in the frame after it.
    co_await NextFrame{};
    co_await NextFrame{};
    ScreenCapture* screen = Kits().screenCapture;
    std::optional<Picture> picture = screen ? screen->ReadScreen() : std::nullopt;
    if (screen) screen->WriteScreen(kEngineCopy);
    const Device* device = Kits().device;
    // Without a device the name is built from a default LocalTime.
    const std::string name = FileName(album, device ? device->LocalNow() : LocalTime{});
    Gallery* gallery = Kits().gallery;
    const bool saved = picture && gallery && gallery->SaveImageToGallery(*picture, album, name);
    if (!saved) LogWarning("screenshot", "the picture could not be saved: " + name);
    // The controls come back whether or not the save worked, so a failure cannot leave the player
    // without them.
    Show(Ui, true);
    Show(Logo, false);
    if (savedText) {
        savedText->SetText(saved ? "Saved to " + album + "/" + name : "The picture could not be saved");
        Show(&savedText->gameObject(), true);
        // Drops the hide still pending from an earlier picture; otherwise a second picture taken
        // two seconds later would lose its notice after one second.
        CancelInvoke("HideNotice");
        Invoke("HideNotice", kNoticeSeconds);
    }
}

void ScreenShot::HideNotice()
{
    if (savedText) Show(&savedText->gameObject(), false);
}

void ScreenShot::changeFilter(bool nxt)
{
    const int count = int(Filters.size());
    if (count == 0) return;
    // Both directions wrap: with three filters, next from 2 gives 0 and previous from 0 gives 2.
    if (nxt) FilterCounter = FilterCounter + 1 >= count ? 0 : FilterCounter + 1;
    else FilterCounter = FilterCounter - 1 < 0 ? count - 1 : FilterCounter - 1;
    ColorLookup* effect = Effect();
    if (!effect) return;
    // Clears the adjustments that position 0 applies below, so they do not carry over to the other
    // filters.
    effect->saturation = effect->brightness = effect->contrast = effect->sharpness = 0;
    effect->lookupTable = Filters[std::size_t(FilterCounter)];
    if (FilterCounter == 0) {
        effect->lookupTable = nullptr;
        effect->saturation = 0.1f;
        effect->brightness = -0.1f;
        effect->contrast = 0.1f;
        effect->sharpness = nxt ? 0.0f : 0.1f;
    }
}

void ScreenShot::SetFovCam(float value)
{
    if (CameraFilter) CameraFilter->fieldOfView = value;
}

void ScreenShot::Back()
{
    ColorLookup* effect = Effect();
    if (!effect) return;
    effect->lookupTable = nullptr;
    // In the hub scene, with the saved setting at 1, the first table is put back instead of
    // leaving the effect without one.
    if (gameObject().GetScene().BuildIndex() == kHubScene && Store().GetInt(keys::kEFL) == 1 && !Filters.empty())
        effect->lookupTable = Filters[0];
}

void ScreenShot::Describe(Describer& d)
{
    SG_FIELD(d, CameraFilter);
    SG_FIELD(d, FilterCounter);
    SG_FIELD(d, Ui);
    SG_FIELD(d, Logo);
    SG_FIELD(d, album);
    SG_FIELD(d, savedText);
    SG_OP(d, TakeScreenShot);
    SG_OP(d, changeFilter);
    SG_OP(d, SetFovCam);
    SG_OP(d, Back);
    SG_OP(d, HideNotice);
}

} // namespace sg

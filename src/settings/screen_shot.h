#pragma once
// Screenshot mode's camera work: colour filters, the field of view, and the shutter. A picture is
// the drawn screen without the mode's controls and with the game's logo, saved as a PNG into the
// game's album of the gallery and named by the local date and time; the player is told where.

#include <memory>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/kits/device.h"
#include "platform/media.h"

namespace sg {

class Camera;
class Label;
class Slider;

class ScreenShot : public Component {
    SG_COMPONENT(ScreenShot)
public:
    /// Seconds the "saved" notice stays.
    static constexpr float kNoticeSeconds = 3.0f;

    /// The camera whose colour-lookup effect renders the picture; its effect takes the filters.
    Camera* CameraFilter = nullptr;
    /// Selectable lookup tables; position 0 means no filter.
    std::vector<TexturePtr> Filters;
    int FilterCounter = 0;
    /// The mode's controls (hidden while a picture is taken) and the logo (shown only then).
    GameObject* Ui = nullptr;
    GameObject* Logo = nullptr;
    /// The album, which also begins every picture's name.
    std::string album = "Street Garage";
    /// Tells the player where the picture went.
    Label* savedText = nullptr;

    void TakeScreenShot();
    void changeFilter(bool nxt);
    void SetFovCam(float value);
    void Back();
    /// Hides the "saved" notice.
    void HideNotice();
    /// "<album>YYYY-MM-DD-hh-mm-ss.png" with the hour on the 12-hour clock.
    static std::string FileName(const std::string& album, const LocalTime& t);

    void Describe(Describer& d) override;

private:
    Routine TScreenShot();
    ColorLookup* Effect() const;
};

} // namespace sg

#include "core/back_key.h"

#include "platform/canvas_items.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/widgets.h"

namespace sg {

void BackKey::Start() { m_backgroundCount = GetEngine().BackgroundCount(); }

void BackKey::Update()
{
    // A phone stops the frame loop while the game is in the background, so this is the first
    // frame the player can see again.
    if (const int count = GetEngine().BackgroundCount(); count != m_backgroundCount) {
        m_backgroundCount = count;
        if (backFromBackground) backFromBackground();
    }
    if (GetInput().GetButtonDown(kBackButton)) Back();
}

void BackKey::Back()
{
    if (Button* close = FrontCancelButton(GetEngine())) {
        close->Click();
        return;
    }
    if (nothingOpen) nothingOpen();
}

void BackKey::Describe(Describer& d) { SG_OP(d, Back); }

} // namespace sg

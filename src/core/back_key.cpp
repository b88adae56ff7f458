#include "core/back_key.h"

#include "platform/canvas_items.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/widgets.h"

namespace sg {

void BackKey::Update()
{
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

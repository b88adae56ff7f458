/*
 * Polls the store's failure state each frame and switches a notice panel when it changes.
 */
#include "core/save_notice.h"

#include "platform/describe.h"
#include "platform/game_object.h"
#include "platform/save_store.h"
#include "platform/services.h"
#include "platform/text_shaper.h"
#include "platform/widgets.h"
#include "settings/english_mode.h"

namespace sg {

// Unconditional, so the panel matches the store whatever state the scene left it in.
void SaveNotice::Start() { Show(Store().SavingFails()); }

void SaveNotice::Update()
{
    const bool failing = Store().SavingFails();
    if (failing != m_shown) Show(failing);
}

void SaveNotice::Show(bool failing)
{
    m_shown = failing;
    if (failing && NoticeTxt) {
        TextShaper* shaper = Kits().shaper;
        // Without a shaper the Persian text is set in plain reading order.
        NoticeTxt->SetText(EnglishMode() ? std::string(kEnglish) : shaper ? shaper->Shape(kPersian) : std::string(kPersian));
    }
    if (Notice) Notice->SetActive(failing);
}

void SaveNotice::Describe(Describer& d)
{
    SG_FIELD(d, Notice);
    SG_FIELD(d, NoticeTxt);
}

} // namespace sg

/*
 * Shows help text matching the last used input device until it is dismissed, which is remembered
 * in the save store.
 */
#include "world/key_help.h"

#include "core/keys.h"
#include "platform/engine.h"
#include "platform/save_store.h"
#include "platform/widgets.h"

namespace sg {

void KeyHelp::Start()
{
    m_wanted = Store().GetInt(keys::kKeyHelpSeen) == 0;
    m_device = GetInput().lastDevice;
    Show();
}

void KeyHelp::Update()
{
    // Rewrites the text only when the device changes, not every frame.
    if (!m_wanted || GetInput().lastDevice == m_device) return;
    m_device = GetInput().lastDevice;
    Show();
}

void KeyHelp::Show()
{
    const bool shown = m_wanted && m_device != InputDevice::Touch;
    if (_panel) _panel->SetActive(shown);
    if (_text && shown) _text->SetText(m_device == InputDevice::Controller ? kControllerHelp : kKeyboardHelp);
}

void KeyHelp::Dismiss()
{
    m_wanted = false;
    // Stored as 1, so Start finds a value other than 0 next time and keeps the panel hidden.
    Store().SetInt(keys::kKeyHelpSeen, 1);
    Show();
}

void KeyHelp::Describe(Describer& d)
{
    SG_FIELD(d, _panel);
    SG_FIELD(d, _text);
    SG_OP(d, Dismiss);
}

} // namespace sg

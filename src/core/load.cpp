#include "core/load.h"

#include <memory>
#include <string>

#include "core/keys.h"
#include "platform/engine.h"
#include "platform/kits/browser.h"
#include "platform/log.h"
#include "platform/math.h"
#include "platform/save_store.h"
#include "platform/widgets.h"

namespace sg {

float Load::BarValue(float progress)
{
    // The engine reports 0..0.9 while loading; the bar is meant to be full from 0.09 on.
    return Clamp01(progress / 0.09f);
}

void Load::Start()
{
    SaveStore& store = Store();
    store.SetString(keys::kMoneyAtBoot, std::to_string(store.GetInt(keys::kMoney)));
    store.SetString(keys::kGemAtBoot, std::to_string(store.GetInt(keys::kGem)));
    if (store.GetInt(keys::kPrivacy) == 0) {
        if (_privacyPanel) _privacyPanel->SetActive(true);
        return;
    }
    if (Scenes().ActiveBuildIndex() == 0) Invoke("LoadSce", kPause);
}

void Load::AcceptPrivacy()
{
    if (_privacyPanel) _privacyPanel->SetActive(false);
    Store().SetInt(keys::kPrivacy, 1);
    Invoke("LoadSce", kPause);
}

void Load::OpenPrivacy()
{
    Browser* browser = Kits().browser;
    if (!browser) {
        LogWarning("load", "no system browser to open the privacy policy with");
        return;
    }
    if (PrivacyUrl.empty()) {
        LogWarning("load", "no privacy-policy address is set");
        return;
    }
    browser->OpenUrl(PrivacyUrl);
}

void Load::LoadSce() { StartRoutine(LoadAsynchronously(kHubScene)); }

void Load::LoadScene(int index) { StartRoutine(LoadAsynchronously(index)); }

Routine LoadWithProgress(SceneManager& scenes, int index, Ref<GameObject> overlay, Ref<Slider> bar)
{
    std::shared_ptr<AsyncLoad> operation = scenes.LoadSceneAsync(index);
    // The engine has logged the unknown index. Showing the overlay would cover the screen for good
    // with nothing coming, so the player stays in this scene and can go on.
    if (operation->Failed()) co_return;
    if (overlay) overlay->SetActive(true);
    while (!operation->IsDone()) {
        if (bar) bar->SetValue(Load::BarValue(operation->Progress()));
        co_await NextFrame{};
    }
}

Routine Load::LoadAsynchronously(int index) { return LoadWithProgress(Scenes(), index, Loading, LoadingBar); }

void Load::Describe(Describer& d)
{
    SG_FIELD(d, Loading);
    SG_FIELD(d, LoadingG);
    SG_FIELD(d, LoadingBar);
    SG_FIELD(d, _privacyPanel);
    SG_FIELD(d, AcceptBtn);
    SG_FIELD(d, PolicyBtn);
    SG_FIELD(d, PrivacyUrl);
    SG_OP(d, AcceptPrivacy);
    SG_OP(d, OpenPrivacy);
    SG_OP(d, LoadSce);
    SG_OP(d, LoadScene);
}

} // namespace sg

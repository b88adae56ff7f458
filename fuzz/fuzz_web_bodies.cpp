// Every body the game web service can send, through the real online panels of the hub: the news
// rows with their Base64 icons, the gift-code rows, the date, the social links, the integers and
// the advert units. The input is cut at NUL bytes into those bodies, in that order, and the last
// piece is the gift code the player types.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "backends/headless/fake_http.h"
#include "backends/headless/headless_codec.h"
#include "backends/headless/passthrough_shaper.h"
#include "backends/headless/recording_browser.h"
#include "core/wallet.h"
#include "online/get_data.h"
#include "online/news_item.h"
#include "online/reward_social.h"
#include "online/web_service.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/widgets.h"
#include "scenes/scenes.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr std::string_view kBase = "https://service.test";

std::string Url(std::string_view path) { return std::string(kBase) + std::string(path); }

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    sg::SetLogSink([](sg::LogLevel, std::string_view, std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::string> pieces(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0 && pieces.size() < 7) pieces.emplace_back();
        else pieces.back() += char(data[i]);
    }
    pieces.resize(7);

    sg::FakeHttp http;
    http.SetReply(Url(sg::service::kNews), pieces[0]);
    http.SetReply(Url(sg::service::kGiftCodes), pieces[1]);
    http.SetReply(Url(sg::service::kDate), pieces[2]);
    http.SetReply(Url(sg::service::kSocial), pieces[3]);
    http.SetReply(Url(sg::service::kTo), pieces[4]);
    http.SetReply(Url(sg::service::kVersion), pieces[4]);
    http.SetReply(Url(sg::service::kInterstital), pieces[5]);
    http.SetReply(Url(sg::service::kRewardAd), pieces[5]);
    sg::HeadlessCodec codec;
    sg::PassthroughShaper shaper;
    sg::RecordingBrowser browser;
    sg::Services services;
    services.http = &http;
    services.codec = &codec;
    services.shaper = &shaper;
    services.browser = &browser;
    sg::Engine engine(services);
    engine.resources.RegisterText(std::string(sg::service::kServiceUrlOverride), std::string(kBase));
    engine.AddFrameHook([&http](float) { http.Poll(); });
    engine.Scenes().Register(1, "Online", [](sg::Scene& scene) {
        sg::GameObject* canvas = scene.CreateObject("Canvas");
        scene.CreateObject("PriceShow")->AddComponent<sg::Wallet>();
        sg::BuildHubOnline(scene, canvas);
    });
    engine.LoadSceneNow(1);
    for (int i = 0; i < 3; ++i) engine.Frame(kFrame);

    if (auto* gift = engine.FindObjectOfType<sg::GetData>(true)) {
        if (gift->gcInput) gift->gcInput->SetText(pieces[6]);
        gift->CheckGC();
    }
    std::vector<sg::NewsItem*> items;
    engine.ActiveScene()->FindObjectsOfType(items);
    for (sg::NewsItem* item : items) item->openLink();
    if (auto* social = engine.FindObjectOfType<sg::RewardSocial>(true)) {
        social->Btn_Tel();
        social->Btn_insta();
    }
    for (int i = 0; i < 3; ++i) engine.Frame(kFrame);
    return 0;
}

#pragma once
// The garage hub on a real engine, talking over HTTPS to the development service on 127.0.0.1:
// the real HTTP client, the real image codec, a shaper that marks what went through it, and a
// recording browser. Time moves by whole frames; a frame delivers what the network has finished.

#include <string>
#include <vector>

#include "backends/curl/curl_http.h"
#include "backends/curl/service_fixture.h"
#include "backends/headless/fixed_device.h"
#include "backends/image/image_codec.h"
#include "core/game_fixture.h"
#include "core/keys.h"
#include "online/web_service.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/text_shaper.h"
#include "platform/widgets.h"
#include "scenes/scenes.h"

namespace sg::test {

/// Shows what went through the shaper: "«text»".
class MarkingShaper : public TextShaper {
public:
    std::string Shape(std::string_view readingOrder) override { return "«" + std::string(readingOrder) + "»"; }
};

struct HubFixture : ServiceFixture {
    RecordingAudio audio;
    RecordingBrowser browser;
    MarkingShaper shaper;
    FixedDevice device;
    ImageCodec codec;
    CurlHttp http{Trusting()};
    Engine engine{Kits()};

    HubFixture()
    {
        engine.resources.SetAssetRoot(SG_ASSET_DIR);
        engine.resources.RegisterText(std::string(service::kServiceUrlOverride), service.BaseUrl());
        engine.AddFrameHook([this](float) {
            http.Poll();
            // Icons decode on the codec's worker; each frame delivers what was asked for before it.
            codec.WaitUntilSettled(kNetworkDeadline);
            codec.Poll();
        });
        RegisterHubScene(engine);
        // A later launch: the balances are what each test stores.
        store().SetInt(keys::kFirstStart0, 1);
    }

    Services Kits()
    {
        Services s;
        s.audio = &audio;
        s.browser = &browser;
        s.shaper = &shaper;
        s.device = &device;
        s.codec = &codec;
        s.http = &http;
        return s;
    }

    SaveStore& store() { return engine.Store(); }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i) engine.Frame(kFrame);
    }
    /// Builds the hub without running a frame, so a test can change design-time fields first.
    void Load() { engine.LoadSceneNow(1); }
    /// Builds the hub and lets its start-up requests finish.
    void Open()
    {
        Load();
        Settle();
    }
    /// Runs frames until no request is in flight: each round lets the transfers under way end on the
    /// client's worker, then runs the frame that delivers them and the next, so that a routine
    /// started between frames has resumed too (and may have started more requests or decodes).
    void Settle()
    {
        Frames(1);
        // The news icons decode one a frame, up to a hundred of them.
        for (int round = 0; round < 60; ++round) {
            if (http.InFlight() > 0) {
                ASSERT_TRUE(http.WaitUntilSettled(kNetworkDeadline));
            }
            Frames(2);
            if (http.InFlight() == 0 && codec.InFlight() == 0) return;
        }
        ADD_FAILURE() << "requests still in flight";
    }

    template <class T> T& Find()
    {
        T* found = engine.FindObjectOfType<T>();
        EXPECT_NE(found, nullptr);
        return *found;
    }
    /// A shown object by name.
    GameObject& Object(std::string_view name)
    {
        GameObject* found = engine.Find(name);
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    /// Presses a shown button.
    void Click(std::string_view name)
    {
        Button* button = Object(name).GetComponent<Button>();
        ASSERT_NE(button, nullptr) << name;
        button->Click();
    }
    /// Persian from now on: the player has chosen it.
    void ChoosePersian()
    {
        store().SetInt(keys::kSetLanguage, 1);
        store().SetInt(keys::kLanguage, 0);
    }
    /// The redeemed codes the service was told of, in order.
    std::vector<std::string> Reported() const { return service.Redeemed(); }
};

} // namespace sg::test

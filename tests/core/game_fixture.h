#pragma once
// A real engine with headless doubles for the tests of the game's components: sounds and opened
// addresses are recorded, log lines can be captured, and time moves only by whole frames.

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "backends/headless/recording_browser.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/media.h"
#include "platform/save_store.h"

namespace sg::test {

inline constexpr float kFrame = 1.0f / 60.0f;

/// Sound output that keeps the names of the one-shot clips it was asked to play.
class RecordingAudio : public AudioOutput {
public:
    void PlayOneShot(const AudioClip& clip, float, float) override { oneShots.push_back(clip.name); }
    void Play(const AudioSource&) override {}
    void Stop(const AudioSource&) override {}
    void SetGlobalVolume(float) override {}
    void SetMuted(bool on) override { muted = on; }
    std::vector<std::string> oneShots;
    bool muted = false;
};

/// Keeps every log line ("[tag] message") while it lives.
class LogCapture {
public:
    LogCapture()
    {
        m_previous = SetLogSink([this](LogLevel, std::string_view tag, std::string_view message) {
            lines.push_back("[" + std::string(tag) + "] " + std::string(message));
        });
    }
    ~LogCapture() { SetLogSink(std::move(m_previous)); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    bool Has(std::string_view part) const
    {
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;

private:
    LogSink m_previous;
};

inline Services TestServices(RecordingAudio& audio, RecordingBrowser& browser)
{
    Services s;
    s.audio = &audio;
    s.browser = &browser;
    return s;
}

struct GameFixture {
    RecordingAudio audio;
    RecordingBrowser browser;
    Engine engine{TestServices(audio, browser)};

    GameFixture() { engine.resources.SetAssetRoot(SG_ASSET_DIR); }
    SaveStore& store() { return engine.Store(); }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i) engine.Frame(kFrame);
    }
    void Seconds(double s) { Frames(int(std::lround(s * 60.0))); }
    int ActiveScene() { return engine.Scenes().ActiveBuildIndex(); }
    /// Every entry as "key=value", sorted: two dumps are equal exactly when the store is.
    std::vector<std::string> Dump()
    {
        std::vector<std::string> out;
        store().ForEachSorted([&out](const std::string& key, const StoreValue& value) {
            std::string v;
            switch (TypeOf(value)) {
            case StoreType::Int: v = std::to_string(std::get<std::int32_t>(value)); break;
            case StoreType::Float: v = std::to_string(std::get<float>(value)); break;
            case StoreType::Text: v = "\"" + std::get<std::string>(value) + "\""; break;
            }
            out.push_back(key + "=" + v);
        });
        return out;
    }
};

} // namespace sg::test

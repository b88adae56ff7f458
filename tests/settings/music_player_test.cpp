/*
 * Drives the music player through a fake folder listing and a fake file picker, with no real files
 * or sound. PlayerFixture hands both fakes to the engine before it loads the scene, because the
 * player lists the default folder as it starts. Playback begins after SwitchOn, and the tests then
 * read the label to learn which track is current.
 */
#include "settings/music_player.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "backends/headless/fake_file_picker.h"
#include "core/game_fixture.h"
#include "platform/kits/music_files.h"
#include "platform/scene.h"
#include "platform/widgets.h"

namespace sg {
namespace {

using test::GameFixture;

/// Folders of named tracks; a name ending in "bad" does not decode.
class FakeMusic : public MusicFiles {
public:
    std::map<std::string, std::vector<std::string>> folders;
    std::string DefaultFolder() const override { return "/sdcard/Music/Telegram"; }
    std::vector<std::string> ListFiles(std::string_view folder, std::string_view) const override
    {
        // A folder that is not in the map lists as empty, which is how "/nowhere" gives the player
        // an empty list.
        auto it = folders.find(std::string(folder));
        return it == folders.end() ? std::vector<std::string>{} : it->second;
    }
    AudioClipPtr LoadClip(std::string_view address) override
    {
        if (address.ends_with("bad.mp3")) return nullptr;
        auto clip = std::make_shared<AudioClip>();
        clip->name = std::string(address);
        // With three seconds a clip, running 3.1 seconds takes the player just past the end of one
        // track and not of two.
        clip->length = 3;
        return clip;
    }
};

// The fakes are declared ahead of the game so that they outlive the engine, which keeps pointers
// to them.
struct PlayerFixture {
    FakeMusic music;
    FakeFilePicker picker;
    GameFixture game;
    Music_Player* player = nullptr;
    PlayerFixture()
    {
        music.folders["/sdcard/Music/Telegram"] = {"/sdcard/Music/Telegram/a.mp3", "/sdcard/Music/Telegram/b.mp3",
                                                   "/sdcard/Music/Telegram/c.mp3"};
        music.folders["/sdcard/Other"] = {"/sdcard/Other/bad.mp3", "/sdcard/Other/x.mp3"};
        game.engine.services.musicFiles = &music;
        game.engine.services.filePicker = &picker;
        game.engine.Scenes().Register(5, "Music", [this](Scene& s) {
            GameObject* o = s.CreateObject("MusicPlayer");
            player = o->AddComponent<Music_Player>();
            player->audioSource = o->AddComponent<AudioSource>();
            player->trackNameText = o->AddComponent<Label>();
            player->_offBtn = s.CreateObject("On")->AddComponent<Toggle>();
        });
        game.engine.LoadSceneNow(5);
        game.Frames(1);
    }
    // The toggle is set without its change event, so Pause has to be called by hand to read the
    // new state; it serves for switching on as well as off.
    void SwitchOn()
    {
        player->_offBtn->SetIsOnWithoutNotify(true);
        player->Pause();
    }
};

TEST(Music_Player, PlaysInOrderAndWrapsBothWays)
{
    PlayerFixture f;
    ASSERT_EQ(f.player->musicFiles.size(), 3u);
    f.SwitchOn();
    EXPECT_EQ(f.player->trackNameText->text, "a");
    f.player->Prv();
    EXPECT_EQ(f.player->trackNameText->text, "c") << "previous on the first plays the last";
    f.player->Nxt();
    EXPECT_EQ(f.player->trackNameText->text, "a") << "next on the last plays the first";
    f.game.Seconds(3.1);
    EXPECT_EQ(f.player->trackNameText->text, "b") << "a track that ends plays the next";
    f.player->_offBtn->SetIsOnWithoutNotify(false);
    f.player->Pause();
    // Ten seconds would be enough for three tracks to end, so an unchanged label shows that the
    // list does not move on while switched off.
    f.game.Seconds(10);
    EXPECT_EQ(f.player->trackNameText->text, "b") << "switched off (pitch 0), the list waits";
}

TEST(Music_Player, APickedFileListsItsFolderAndABadTrackIsDroppedOnce)
{
    PlayerFixture f;
    // The last of three tracks is chosen on purpose, so that the index lies past the end once a
    // folder of two files replaces the list.
    f.player->currentTrack = 2;
    f.player->LoadPath();
    ASSERT_EQ(f.picker.OpenContentType(), "audio/*");
    f.picker.Answer(std::nullopt);
    EXPECT_EQ(f.player->musicFiles.size(), 3u) << "cancelled: nothing changes";
    f.player->LoadPath();
    f.picker.Answer("/sdcard/Other/x.mp3");
    // The picker returns a file, and the player cuts it down to its folder and lists everything
    // there, the picked file's neighbour included.
    EXPECT_EQ(f.player->_finalPath, "/sdcard/Other");
    EXPECT_EQ(f.player->musicFiles.size(), 2u);
    EXPECT_EQ(f.player->currentTrack, 2) << "kept; the list brings it back when it plays";
    test::LogCapture log;
    // Index 2 does not fit the two files and is brought back to the first, bad.mp3. That one does
    // not decode, so it leaves the list with a single log line and x plays in its place.
    f.SwitchOn();
    EXPECT_EQ(f.player->trackNameText->text, "x");
    EXPECT_EQ(f.player->musicFiles.size(), 1u);
    EXPECT_EQ(log.lines.size(), 1u);
    f.player->LoadMusic("/nowhere");
    f.player->Nxt();
    f.player->Prv();
    EXPECT_EQ(f.player->trackNameText->text, "x") << "an empty list plays nothing and keeps the label";
}

} // namespace
} // namespace sg

/*
 * Follows a caption from the language file to the screen: lines are parsed into a caption table,
 * the table turns shown text into the player's language, and a scene component loads the right
 * table and lets translators fill the labels. LanguageFixture builds that scene with a chosen
 * device language and a chosen key. The English flag, the shown-caption table and the
 * GameMultiLang instance are process-wide state, so the scene tests read them after a load. The
 * last test covers the drop-down that stores another file and restarts from the boot scene.
 */
#include "settings/game_multi_lang.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/headless/fixed_device.h"
#include "core/game_fixture.h"
#include "core/keys.h"
#include "platform/mirroring.h"
#include "platform/captions.h"
#include "platform/scene.h"
#include "platform/widgets.h"
#include "settings/english_mode.h"
#include "settings/lang_drop_down.h"
#include "settings/text_translator.h"

namespace sg {
namespace {

using test::GameFixture;
using test::LogCapture;

TEST(LanguageFile, EntriesFollowTheLineRules)
{
    CaptionTable t;
    std::vector<std::string> lines;
    LogCapture log;
    // Lines end at a line feed, and a carriage return just before it is dropped, while one inside
    // a value stays. The key ends at the first equals sign, so "e=x=y" gives e the value "x=y",
    // and spaces on either side are kept. A backslash followed by n in the file becomes a line
    // break. The second "a" is counted and logged, and the first value, 1, wins.
    const int repeated = ReadLanguageFile("a=1\r\nb=2\n# c=3\nno equals here\n d = 4 \ne=x=y\nf=two\\nlines\na=again\r\nlone=cr\rstays", t, &lines);
    EXPECT_EQ(repeated, 1);
    EXPECT_TRUE(log.Has("repeated key \"a\""));
    struct Want {
        const char* key;
        const char* value; // null: no entry
    };
    const Want wants[] = {{"a", "1"},        {"b", "2"},          {"# c", nullptr},     {"c", nullptr},
                          {" d ", " 4 "},    {"d", nullptr},      {"e", "x=y"},         {"f", "two\nlines"},
                          {"lone", "cr\rstays"}};
    for (const Want& w : wants) {
        SCOPED_TRACE(w.key);
        const std::string* v = t.Find(w.key);
        EXPECT_EQ(v != nullptr, w.value != nullptr);
        if (v && w.value) EXPECT_EQ(*v, w.value);
    }
    // The collected lines include the ones that make no entry: the comment, the line without an
    // equals sign and the repeated key all count toward the nine.
    EXPECT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[0], "a=1");
}

TEST(CaptionTable, ShowsEntriesAndNumberPatternsElseTheTextItself)
{
    CaptionTable t;
    t.Add("Back", "بازگشت");
    t.Add("{n} a level", "هر سطح {n}");
    t.Add("{n} stars: {n} money", "{n} ستاره: {n} پول");
    // A number in the text stands where {n} is in a pattern and moves into the translation: "800 a
    // level" matches "{n} a level" and 800 goes to the end of the Persian text. With two numbers
    // the order is kept, 3 then 400. "a level" has no number, so it matches nothing and shows as
    // it is. Text of several lines is looked up line by line.
    const std::pair<std::string, std::string> cases[] = {
        {"Back", "بازگشت"},          {"800 a level", "هر سطح 800"},  {"3 stars: 400 money", "3 ستاره: 400 پول"},
        {"7500", "7500"},            {"Sara", "Sara"},               {"", ""},
        {"a level", "a level"},      {"Back\n800 a level\nSara", "بازگشت\nهر سطح 800\nSara"}};
    for (const auto& [text, shown] : cases) EXPECT_EQ(t.Shown(text), shown) << text;
    SetShownCaptions(&t);
    EXPECT_EQ(ShownCaption("Back"), "بازگشت");
    // The table is a local of this test, so the global pointer is cleared before it goes away.
    // With no table set, a caption shows as written.
    SetShownCaptions(nullptr);
    EXPECT_EQ(ShownCaption("Back"), "Back");
}

// The device is declared before the game because members are destroyed in reverse order, and the
// engine holds the device's address.
struct LanguageFixture {
    FixedDevice device;
    GameFixture game;
    LanguageFixture(const char* systemLanguage = "English")
    {
        device.SetSystemLanguage(systemLanguage);
        game.engine.services.device = &device;
    }
    /// A scene as the game builds one: the language table first, then a label and its translator.
    Label* Load(const std::string& key = "Back", bool dontChange = false)
    {
        m_key = key;
        m_dontChange = dontChange;
        // The scene is registered once, but its builder reads m_key and m_dontChange when it runs,
        // so a second Load with another key rebuilds the scene with that key. The label pointer
        // then refers to the new scene's label, and one from an earlier Load must not be used
        // again.
        if (!m_registered)
            game.engine.Scenes().Register(5, "Lang", [this](Scene& s) {
                AddGameMultiLang(s);
                GameObject* o = s.CreateObject("Caption");
                label = o->AddComponent<Label>();
                label->text = "بازگشت";
                auto* t = o->AddComponent<TextTranslator>();
                t->key = m_key;
                t->_dontChange = m_dontChange;
            });
        m_registered = true;
        game.engine.LoadSceneNow(5);
        game.Frames(1);
        return label;
    }
    std::string m_key;
    bool m_dontChange = false;
    bool m_registered = false;
    Label* label = nullptr;
};

TEST(GameMultiLang, EnglishModeFollowsTheDeviceUntilThePlayerChooses)
{
    struct Case {
        const char* name;
        const char* device;
        int setLanguage, language;
        bool english;
        int storedLanguage;
    };
    // While the player has not chosen (setLanguage 0), the device's answer is also written back as
    // the language: an English device turns the stored 0 into 1. Once chosen, the stored language
    // stays and decides against the device. The set-language mark itself is left as it was in both
    // cases.
    const Case cases[] = {{"PersianDevice", "Unknown", 0, 0, false, 0},
                          {"EnglishDevice", "English", 0, 0, true, 1},
                          {"ArabicDevice", "Arabic", 0, 0, true, 1},
                          {"ChosePersianOnAnEnglishDevice", "English", 1, 0, false, 0},
                          {"ChoseEnglishOnAPersianDevice", "Unknown", 1, 1, true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LanguageFixture f(c.device);
        f.game.store().SetInt(keys::kSetLanguage, c.setLanguage);
        f.game.store().SetInt(keys::kLanguage, c.language);
        Label* label = f.Load();
        EXPECT_EQ(EnglishMode(), c.english);
        EXPECT_EQ(f.game.store().GetInt(keys::kLanguage), c.storedLanguage);
        EXPECT_EQ(f.game.store().GetInt(keys::kSetLanguage), c.setLanguage);
        // The fallback of -1 tells a stored 0 apart from a key that was never written.
        EXPECT_EQ(f.game.store().GetInt(keys::kLanguageIndex, -1), 0);
        // English mode translates the label and gives it the English font; Persian keeps both.
        EXPECT_EQ(label->text, c.english ? "Back" : "بازگشت");
        EXPECT_EQ(label->font, c.english ? GameMultiLang::_enFont : "");
        // What the player reads: the language's table.
        EXPECT_EQ(ShownCaption("Back"), c.english ? "Back" : "بازگشت");
        EXPECT_EQ(MirroredLayout(), !c.english) << "Persian screens read from the right";
    }
}

TEST(GameMultiLang, TranslatorsOfEveryKind)
{
    LanguageFixture f;
    LogCapture log;
    EXPECT_EQ(f.Load("Back", true)->text, "بازگشت") << "_dontChange keeps the text";
    // _dontChange protects the text alone; the English font is still applied.
    EXPECT_EQ(f.label->font, GameMultiLang::_enFont);
    EXPECT_EQ(f.Load("No such key")->text, "");
    EXPECT_TRUE(log.Has("There is no key with name: [No such key] in your text files"));

    // The flag is switched off by hand without loading another table, so "Settings" still comes
    // from the lookup made for English. A plain translator leaves its label alone in Persian mode,
    // and the styled one does not.
    SetEnglishMode(false);
    Scene& s = *f.game.engine.ActiveScene();
    GameObject* o = s.CreateObject("Styled");
    auto* styled = o->AddComponent<Label>();
    o->AddComponent<StyledTextTranslator>()->key = "Settings";
    f.game.Frames(1);
    EXPECT_EQ(styled->text, "Settings") << "a styled label takes the translation in either mode";
}

TEST(GameMultiLang, AMissingFileFallsBackToTheCaptionsAsWritten)
{
    LanguageFixture f;
    // The stored name selects the file to read. No file answers to "xx", so the label gets its key
    // as text instead of the empty string that a missing key gives when a table is loaded.
    f.game.store().SetString(keys::kLanguageName, "xx");
    LogCapture log;
    Label* label = f.Load("Back");
    EXPECT_TRUE(log.Has("no language file \"xx\""));
    EXPECT_EQ(label->text, "Back");
    EXPECT_EQ(ShownCaption("Start game"), "Start game");
    // A name that would leave the resources is refused the same way.
    f.game.store().SetString(keys::kLanguageName, "../../etc/passwd");
    EXPECT_EQ(f.Load("Back")->text, "Back");
}

TEST(GameMultiLang, OneInstanceLivesForTheRun)
{
    LanguageFixture f;
    f.Load();
    GameMultiLang* first = GameMultiLang::Instance.get();
    ASSERT_NE(first, nullptr);
    f.Load();
    f.game.Frames(1);
    EXPECT_EQ(GameMultiLang::Instance.get(), first);
    // The persistent scene and the active one are both searched, so a second copy left behind by
    // the reload would raise the count above one.
    std::vector<GameMultiLang*> all;
    f.game.engine.Persistent().FindObjectsOfType(all, true);
    f.game.engine.ActiveScene()->FindObjectsOfType(all, true);
    EXPECT_EQ(all.size(), 1u);
}

TEST(LangDropDown, AChoiceStoresTheFileAndStartsAgainFromBoot)
{
    GameFixture game;
    game.store().SetInt(keys::kLanguageIndex, 1);
    Dropdown* list = nullptr;
    LangDropDown* chooser = nullptr;
    // The restart lands in scene 0, so an empty one has to be registered for the load to succeed.
    game.engine.Scenes().Register(0, "Boot", [](Scene&) {});
    game.engine.Scenes().Register(5, "Lang", [&](Scene& s) {
        GameObject* o = s.CreateObject("Languages");
        list = o->AddComponent<Dropdown>();
        list->options = {"English", "English (short)", "Persian"};
        chooser = o->AddComponent<StyledLangDropDown>();
        // There are two files for three options, which leaves the third option without one.
        chooser->myLangs = {"en", "en-short"};
    });
    game.engine.LoadSceneNow(5);
    // The list opens on the stored index, 1, before the player touches it.
    EXPECT_EQ(list->value(), 1);
    LogCapture log;
    list->SetValue(2);  // no file for the third entry
    EXPECT_EQ(game.store().GetString(keys::kLanguageName), "");
    list->SetValue(0);
    EXPECT_EQ(game.store().GetInt(keys::kLanguageIndex), 0);
    EXPECT_EQ(game.store().GetString(keys::kLanguageName), "en");
    EXPECT_TRUE(log.Has("language changed to en"));
    // The choice asks for the boot scene, and the change is looked for after the next frame.
    game.Frames(1);
    EXPECT_EQ(game.ActiveScene(), 0);
}

} // namespace
} // namespace sg

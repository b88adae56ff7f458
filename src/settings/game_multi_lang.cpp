/*
 * Parses key=value text into two static caption tables and points the shown captions at one of
 * them. Awake drives the sequence: it settles Change from the saved settings or the device,
 * publishes it, reloads both tables, then picks the table and the layout direction. Because the
 * tables are static, a duplicate instance still refreshes them for the whole game before it goes.
 */
#include "settings/game_multi_lang.h"

#include "core/keys.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/kits/device.h"
#include "platform/log.h"
#include "platform/mirroring.h"
#include "platform/resources.h"
#include "platform/save_store.h"
#include "platform/scene.h"
#include "settings/english_mode.h"

namespace sg {

bool GameMultiLang::s_loaded = false;

int ReadLanguageFile(std::string_view text, CaptionTable& table, std::vector<std::string>* lines)
{
    int repeated = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        // The size test is true only when a line feed ended this line, so a carriage return at the
        // very end of the text stays part of the line.
        if (!line.empty() && line.back() == '\r' && end < text.size()) line.remove_suffix(1);
        const bool last = end >= text.size();
        start = end + 1;
        // Text ending in a line feed leaves one empty piece behind it, which is not a line:
        // "a\nb\n" gives two lines, and empty text gives none.
        if (last && line.empty()) break;
        if (lines) lines->emplace_back(line);
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos || line.starts_with('#')) continue;
        std::string value;
        const std::string_view raw = line.substr(eq + 1);
        for (std::size_t i = 0; i < raw.size(); ++i) {
            // Only a backslash followed by "n" is converted; any other backslash is copied as it
            // stands, including one that ends the value.
            if (raw[i] == '\\' && i + 1 < raw.size() && raw[i + 1] == 'n') {
                value += '\n';
                ++i;
            } else {
                value += raw[i];
            }
        }
        std::string key(line.substr(0, eq));
        if (!table.Add(key, std::move(value))) {
            LogWarning("language", "repeated key \"" + key + "\": the first value is kept");
            ++repeated;
        }
    }
    return repeated;
}

void GameMultiLang::Set_Language()
{
    const Device* device = Kits().device;
    // No device counts as an unknown language, so Change becomes false and 0 is stored.
    Change = device && device->SystemLanguage() != Device::kUnknownLanguage;
    Store().SetInt(keys::kLanguage, Change ? 1 : 0);
}

void GameMultiLang::LoadLanguage()
{
    Fields.Clear();
    lines.clear();
    const std::string name = Store().GetString(keys::kLanguageName, defaultLang);
    if (Store().GetInt(keys::kLanguageIndex, -1) == -1) Store().SetInt(keys::kLanguageIndex, 0);
    const Resources& resources = GetEngine().resources;
    // The name comes from the save and becomes part of a path, so one that fails the check is
    // never loaded and is handled like a missing file.
    std::optional<std::string> text = Resources::IsSafeName(name) ? resources.LoadText("Languages/" + name) : std::nullopt;
    // GetTraduction relies on this to tell a missing file, where the key itself is the text, from
    // a missing entry, which is an error.
    s_loaded = text.has_value();
    if (!text) LogError("language", "no language file \"" + name + "\": the built-in English texts are shown");
    else ReadLanguageFile(*text, Fields, &lines);

    Persian.Clear();
    if (std::optional<std::string> fa = resources.LoadText("Languages/" + std::string(kPersianLang)))
        ReadLanguageFile(*fa, Persian);
    else
        LogError("language", "no Persian texts: captions show as written");
}

std::string GameMultiLang::GetTraduction(const std::string& key)
{
    if (const std::string* value = Fields.Find(key)) return *value;
    // Without a file, the built-in English table is the captions themselves.
    if (!s_loaded) return key;
    LogError("language", "There is no key with name: [" + key + "] in your text files");
    return {};
}

void GameMultiLang::SetLanguage(int /*english*/) {}

void GameMultiLang::Awake()
{
    SaveStore& store = Store();
    if (store.GetInt(keys::kSetLanguage) == 0) {
        Set_Language();
    } else {
        const int language = store.GetInt(keys::kLanguage);
        if (language == 0 || language == 1) Change = language == 1;
    }
    _enFontHeader = _fontHeader;
    SetEnglishMode(Change);
    _enFont = _font;
    if (!Instance) {
        Instance = this;
        GetEngine().DontDestroyOnLoad(&gameObject());
    } else if (Instance.get() != this) {
        // Awake carries on after this call, so the steps below also run for a duplicate.
        Destroy(&gameObject());
    }
    LoadLanguage();
    // This has to follow LoadLanguage, because the mirroring choice below depends on how many
    // Persian entries were loaded.
    SetShownCaptions(Change ? &Fields : &Persian);
    // Persian reads from the right, so its screens are mirrored; without its texts the captions
    // show as written, left to right.
    SetMirroredLayout(!Change && Persian.Size() > 0);
}

void GameMultiLang::Describe(Describer& d)
{
    SG_FIELD(d, Change);
    SG_FIELD(d, _font);
    SG_FIELD(d, _fontHeader);
    SG_FIELD(d, defaultLang);
    d.Computed("entries", [] { return FieldValue(int(Fields.Size())); });
    SG_OP(d, Set_Language);
    SG_OP(d, LoadLanguage);
    SG_OP(d, SetLanguage);
}

void AddGameMultiLang(Scene& scene)
{
    Engine& engine = scene.GetEngine();
    UpdateEnglishMode(engine.Store(), engine.services.device);
    auto* lang = scene.CreateObject("GameMultiLang")->AddComponent<GameMultiLang>();
    lang->Change = EnglishMode();
}

} // namespace sg

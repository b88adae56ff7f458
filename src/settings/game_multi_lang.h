#pragma once
// The language table. Every scene holds a GameMultiLang; when the scene is created it works out
// English mode (from the player's choice, or the device's language until the player has chosen),
// publishes it with the English fonts, and loads the chosen language file into the process-wide
// table. The first one lives for the whole run; later ones refresh everything and go.
//
// A language file, "Languages/" + its name, is key=value lines: cut at CR LF and at LF; a line
// with "=" that does not start with "#" is an entry (key before the first "=", value after it,
// nothing trimmed, "\n" in the value a line break); every other line is ignored. A repeated key
// keeps its first value and is logged. A missing file leaves the built-in English table: the
// captions as the scenes wrote them.
//
// What the player reads goes through the shown-caption table (platform/captions.h): in English
// mode the loaded file, in Persian the game's Persian texts ("Languages/fa"), keyed by the same
// captions. A caption without an entry shows as written.

#include <string>
#include <string_view>
#include <vector>

#include "platform/captions.h"
#include "platform/component.h"

namespace sg {

class Device;
class Resources;
class SaveStore;

/// The entries of a language file's text, in file order, added to `table`; `lines` receives the
/// file's lines. Returns the number of repeated keys (each logged once and skipped).
int ReadLanguageFile(std::string_view text, CaptionTable& table, std::vector<std::string>* lines = nullptr);

class GameMultiLang : public Component {
    SG_COMPONENT(GameMultiLang)
public:
    /// The default language file's name.
    static constexpr std::string_view kDefaultLang = "en";
    /// The file of the game's Persian texts.
    static constexpr std::string_view kPersianLang = "fa";

    /// This instance's English mode, worked out when it is created.
    bool Change = false;
    /// The English body and headline fonts (font names; empty: the renderer's own).
    std::string _font = "LatinBody";
    std::string _fontHeader = "LatinHeader";
    std::string defaultLang = std::string(kDefaultLang);
    /// The loaded language file's lines.
    std::vector<std::string> lines;

    /// The fonts as published to every translator.
    inline static std::string _enFont;
    inline static std::string _enFontHeader;
    /// The translations of the loaded language file.
    inline static CaptionTable Fields;
    /// The game's Persian texts, shown in Persian mode.
    inline static CaptionTable Persian;
    /// The first GameMultiLang of the run.
    inline static Ref<GameMultiLang> Instance;

    /// First-start detection: English for any language the device's platform knows.
    void Set_Language();
    /// (Re)loads the table from the chosen language file.
    void LoadLanguage();
    /// The translation of `key`; empty (and one error line) when the file has none.
    static std::string GetTraduction(const std::string& key);
    /// Does nothing: the choice takes effect through "language" and the scene reload.
    void SetLanguage(int english);

    void Awake() override;
    void Describe(Describer& d) override;

private:
    static bool s_loaded;
};

/// Puts a GameMultiLang into a scene being built, and works English mode out at once so the rest
/// of the builder already sees the language the scene will show.
void AddGameMultiLang(class Scene& scene);

} // namespace sg

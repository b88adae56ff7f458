// Every caption a screen is built with has its Persian text: a caption without a line in the
// Persian file would show in English on a Persian screen.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/keys.h"
#include "garage/garage_fixture.h"
#include "garage/tune_code.h"
#include "platform/captions.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/widgets.h"
#include "scenes/car_roster.h"
#include "settings/game_multi_lang.h"
#include "world/drive_receipt.h"

namespace sg {
namespace {

bool HasLatinLetter(const std::string& s)
{
    for (char c : s)
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
    return false;
}

void Collect(const GameObject& o, std::set<std::string>& out)
{
    for (const auto& c : o.Components()) {
        if (const auto* l = dynamic_cast<const Label*>(c.get())) out.insert(l->text);
        if (const auto* b = dynamic_cast<const Button*>(c.get())) out.insert(b->caption);
        if (const auto* t = dynamic_cast<const Toggle*>(c.get())) out.insert(t->caption);
        if (const auto* f = dynamic_cast<const InputField*>(c.get())) out.insert(f->placeholder);
        if (const auto* d = dynamic_cast<const Dropdown*>(c.get())) out.insert(d->options.begin(), d->options.end());
    }
    for (const GameObject* child : o.Children()) Collect(*child, out);
}

TEST(PersianCaptions, EveryScreenOfTheGameHasItsPersianTexts)
{
    test::GarageFixture garage;
    garage.store().SetInt(keys::kSetLanguage, 1);
    garage.store().SetInt(keys::kLanguage, 0);
    // Names are names in either language: the cars, their makers, and the English choice itself.
    std::set<std::string> names = {"English"};
    for (const CarSpec& car : LoadRoster(garage.game.engine.resources)) {
        names.insert(car._carName);
        names.insert(car._carBrand);
    }
    for (int scene : {0, 1, 2}) {
        SCOPED_TRACE(scene);
        garage.StartHub();
        if (scene != 1) garage.game.engine.LoadSceneNow(scene);
        garage.game.Frames(2);
        std::set<std::string> captions;
        for (const Scene* s : {garage.game.engine.ActiveScene(), &garage.game.engine.Persistent()})
            for (const auto& o : s->Objects())
                if (!o->Parent()) Collect(*o, captions);
        for (const std::string& caption : captions)
            if (HasLatinLetter(caption) && !names.count(caption) && &ShownCaption(caption) == &caption)
                ADD_FAILURE() << "no Persian text for \"" << caption << "\"";
    }
}

// Messages put together while playing: a tune code that wants every level and kit the car lacks,
// and the receipt's amounts with gems, show in Persian line by line, numbers and the code aside.
TEST(PersianCaptions, MessagesMadeWhilePlayingHaveTheirPersianTexts)
{
    test::GarageFixture garage;
    garage.store().SetInt(keys::kSetLanguage, 1);
    garage.store().SetInt(keys::kLanguage, 0);
    garage.StartHub();
    garage.game.Frames(2);
    auto* tune = garage.game.engine.FindObjectOfType<TuneCode>(true);
    ASSERT_TRUE(tune && tune->CodeInput && tune->MessageTxt);
    Tune all;
    all.engine = all.brake = all.speed = 7;
    all.parts = {7, 7, 7, 7, 7, 7};
    all.turbo = all.nos = all.flame = all.penu = all.smoke = true;
    tune->CodeInput->SetText(EncodeTuneCode(all));
    tune->ApplyCode();
    ASSERT_EQ(tune->skippedParts.size(), 14u);
    std::vector<std::string> messages = {tune->MessageTxt->text};
    for (std::int64_t money : {120, 0, -40})
        for (int gems : {1, 2, -1, -3}) messages.push_back(ReceiptAmount(money, gems));
    for (const std::string& message : messages) {
        const std::string& shown = ShownCaption(message);
        EXPECT_FALSE(HasLatinLetter(shown)) << message << "\nshows as\n" << shown;
    }
}

// Two engineers adding the same caption would leave one text unused and a warning at every start.
TEST(PersianCaptions, TheGamesLanguageFilesRepeatNoKey)
{
    test::GarageFixture garage;
    for (const char* name : {"Languages/en", "Languages/fa"}) {
        SCOPED_TRACE(name);
        const std::optional<std::string> text = garage.game.engine.resources.LoadText(name);
        ASSERT_TRUE(text);
        CaptionTable table;
        EXPECT_EQ(ReadLanguageFile(*text, table), 0);
    }
}

} // namespace
} // namespace sg

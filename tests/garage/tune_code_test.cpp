// Tune codes: what a code carries comes back out of it, and a mistyped or altered code is refused
// with a reason instead of applying something else.
#include <gtest/gtest.h>

#include <random>

#include "garage/tune_code.h"

namespace sg {
namespace {

// A tune with something in each group a code carries: steps, parts, switches, suspension and
// paint. nos, flame and penu stay at their defaults beside turbo and smoke, so switches read back
// in the wrong order would show.
Tune Sample()
{
    Tune t;
    t.engine = 6;
    t.brake = 2;
    t.speed = 7;
    t.parts = {3, 0, 6, 1, 5, 1};
    t.turbo = t.smoke = true;
    t.frontTravel = 0.3f;
    t.rearTravel = 0.15f;
    t.frontCamber = -2;
    t.rearCamber = -1.5f;
    t.frontSpacer = 0.05f;
    t.rearSpacer = 0.08f;
    t.body = {1, 0, 0.5f, 1};
    return t;
}

// Compares the floats exactly, which works only when both sides lie on the code's steps. Callers
// therefore pass Rounded(t) as the expected tune, not the raw one.
void ExpectSame(const Tune& a, const Tune& b)
{
    EXPECT_EQ(a.engine, b.engine);
    EXPECT_EQ(a.brake, b.brake);
    EXPECT_EQ(a.speed, b.speed);
    EXPECT_EQ(a.parts, b.parts);
    EXPECT_EQ(a.turbo, b.turbo);
    EXPECT_EQ(a.nos, b.nos);
    EXPECT_EQ(a.flame, b.flame);
    EXPECT_EQ(a.penu, b.penu);
    EXPECT_EQ(a.smoke, b.smoke);
    EXPECT_EQ(a.frontTravel, b.frontTravel);
    EXPECT_EQ(a.rearTravel, b.rearTravel);
    EXPECT_EQ(a.frontCamber, b.frontCamber);
    EXPECT_EQ(a.rearCamber, b.rearCamber);
    EXPECT_EQ(a.frontSpacer, b.frontSpacer);
    EXPECT_EQ(a.rearSpacer, b.rearSpacer);
    EXPECT_EQ(a.body, b.body);
}

TEST(TuneCode, RoundTripsWhatItCarries)
{
    const std::string code = EncodeTuneCode(Sample());
    EXPECT_LT(code.size(), 40u);
    EXPECT_EQ(code.substr(0, 4), "SG1-");
    std::string reason;
    const std::optional<Tune> back = DecodeTuneCode(code, reason);
    ASSERT_TRUE(back) << reason;
    ExpectSame(*back, Rounded(Sample()));
    EXPECT_NEAR(back->frontSpacer, 0.05f, 1e-6f);
    EXPECT_NEAR(back->rearTravel, 0.15f, 1e-6f);
    // A code read back writes the same code, however the player typed it.
    EXPECT_EQ(EncodeTuneCode(*back), code);
    std::string typed;
    // Dashes become spaces and letters lower case, as a player might type them. The cast matters
    // because std::tolower is undefined for negative char values.
    for (char c : code) typed += c == '-' ? ' ' : char(std::tolower(static_cast<unsigned char>(c)));
    ASSERT_TRUE(DecodeTuneCode(" " + typed + "\n", reason)) << reason;

    // Any tune, values off the steps and out of range included, lands on one that round-trips.
    std::mt19937 random(7);
    // The fixed seed repeats the same tunes on each run. The factors below push values well out:
    // camber to 30 either way, spacers to 0.3, the second body component to 2.
    std::uniform_real_distribution<float> any(-1, 1);
    for (int i = 0; i < 200; ++i) {
        Tune t;
        t.engine = int(random() % 12);
        t.frontTravel = any(random);
        t.frontCamber = any(random) * 30;
        t.rearSpacer = any(random) * 0.3f;
        t.body = {any(random), any(random) * 2, 0.3f, 1};
        const std::optional<Tune> r = DecodeTuneCode(EncodeTuneCode(t), reason);
        ASSERT_TRUE(r) << reason;
        ExpectSame(*r, Rounded(t));
    }
}

TEST(TuneCode, RefusesEveryChangedLetter)
{
    const std::string code = EncodeTuneCode(Sample());
    // 32 characters: the digits and the letters without I, L, O and U.
    const std::string alphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
    std::string reason;
    int tried = 0;
    // Starts behind the four characters of `SG1-`, since a changed prefix is refused for a
    // different reason.
    for (std::size_t i = 4; i < code.size(); ++i) {
        if (code[i] == '-') continue;
        for (char c : alphabet) {
            if (c == code[i]) continue;
            std::string altered = code;
            altered[i] = c;
            ++tried;
            EXPECT_FALSE(DecodeTuneCode(altered, reason)) << altered;
        }
    }
    // 22 letters with 31 wrong choices each make 682 tries; the count proves that the loops really
    // covered the whole code.
    EXPECT_EQ(tried, 22 * 31);
    // Two neighbouring letters swapped.
    std::string swapped = code;
    std::swap(swapped[5], swapped[6]);
    // Two equal neighbours swap into the same valid code, so there is nothing to refuse then.
    if (swapped != code) EXPECT_FALSE(DecodeTuneCode(swapped, reason));
}

TEST(TuneCode, SaysWhyACodeIsRefused)
{
    const std::string code = EncodeTuneCode(Sample());
    struct Case { const char* name; std::string text; const char* reason; };
    // Each reason is a fragment to be found in the message, not always the whole of it. The
    // changed last letter becomes A, or B if it was A already, so it always differs. The 65
    // letters also lack the prefix, yet the length is the reason expected.
    const Case cases[] = {
        {"empty", "  ", "Paste or type a tune code first."},
        {"not a code", "hello", "That is not a tune code: codes start with SG1."},
        {"another version", "SG2" + code.substr(3), "That tune code is from another version of the game."},
        {"a letter missing", code.substr(0, code.size() - 1), "it should have 22 letters after SG1"},
        {"a letter no code uses", code.substr(0, code.size() - 1) + "U", "it holds a letter no code uses"},
        {"one letter changed", code.substr(0, code.size() - 1) + (code.back() == 'A' ? "B" : "A"), "check it letter by letter"},
        {"far too long", std::string(65, 'A'), "far too long"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string reason;
        EXPECT_FALSE(DecodeTuneCode(c.text, reason));
        EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
    }
}

} // namespace
} // namespace sg

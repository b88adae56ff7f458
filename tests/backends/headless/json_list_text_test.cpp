/*
 * Checks the JSON text form of a list of records: the exact text written, an exact round trip,
 * tolerance for other writers' layout, and an empty list for text that cannot be read. The records
 * are flat sets of named values, wrapped in an object under "list".
 */
#include "backends/headless/json_list_text.h"

#include <gtest/gtest.h>

namespace sg {
namespace {

// The fields are set in the order the expected text lists them.
TextRecord Sticker(std::string name, Vec3 pos, Quat rot, float scale, int num, int layer)
{
    TextRecord r;
    r.Set("_inCarSticker", std::move(name));
    r.Set("_inCarStickerPos", pos);
    r.Set("_inCarStickerRotation", rot);
    r.Set("_inCarStickerScale", Vec3{scale, scale, scale});
    r.Set("_stickerNum", num);
    r.Set("_stickerLayer", layer);
    return r;
}

TEST(JsonListText, WritesTheStoredStickerFormat)
{
    JsonListText json;
    EXPECT_EQ(json.Encode({}), R"({"list":[]})");
    // Whole floats keep a decimal (1.0) while integers have none (3), and vectors become objects
    // with named parts.
    EXPECT_EQ(json.Encode({Sticker("Flame", {1, 0.5f, -2}, {0, 0, 0, 1}, 0.25f, 3, 512)}),
              R"({"list":[{"_inCarSticker":"Flame","_inCarStickerPos":{"x":1.0,"y":0.5,"z":-2.0},)"
              R"("_inCarStickerRotation":{"x":0.0,"y":0.0,"z":0.0,"w":1.0},)"
              R"("_inCarStickerScale":{"x":0.25,"y":0.25,"z":0.25},"_stickerNum":3,"_stickerLayer":512}]})");
}

TEST(JsonListText, RoundTripsRecordsExactly)
{
    JsonListText json;
    // These floats have no short exact decimal form, so too few digits would break the equality.
    // The second name needs escapes for quotes, backslash and newline.
    std::vector<TextRecord> list = {
        Sticker("Flame", {0.1f, -1e-7f, 3.3333333f}, Quat::Euler(10, 20, 30), 1, 1, 1 << 9),
        Sticker("\xd8\xb4\xdb\x8c\xd8\xb1 \"big\" \\ \n", {}, {}, 0.7f, 2, -1),
    };
    auto back = json.Decode(json.Encode(list));
    EXPECT_EQ(back, list);
    EXPECT_FLOAT_EQ(back[0].GetVec3("_inCarStickerScale").x, 1.0f);
}

TEST(JsonListText, ReadsListsOfOtherWriters)
{
    JsonListText json;
    auto list = json.Decode(R"( { "other": [1, {"a": null}],
        "list" : [ { "_stickerNum" : 2 , "_inCarStickerScale" : {"z":3,"y":2,"x":1},
                     "_flag": true, "_skipped": [1,2], "_name": "A\u0041\ud83d\ude00" } ] } )");
    ASSERT_EQ(list.size(), 1u);
    const TextRecord& r = list[0];
    EXPECT_EQ(r.GetInt("_stickerNum"), 2);
    EXPECT_FLOAT_EQ(r.GetFloat("_stickerNum"), 2.0f) << "an integer reads as a float too";
    EXPECT_EQ(r.GetVec3("_inCarStickerScale"), (Vec3{1, 2, 3}));
    EXPECT_EQ(r.GetInt("_flag"), 1);
    EXPECT_EQ(r.Find("_skipped"), nullptr);
    EXPECT_EQ(r.GetText("_name"), "AA\xf0\x9f\x98\x80");
}

TEST(JsonListText, UnreadableTextIsAnEmptyList)
{
    JsonListText json;
    // One bad part discards the whole text: a complete list followed by "x" is refused, and so is
    // one with an unknown escape.
    for (const char* bad : {"", "[]", "{\"list\":{}}", "{\"list\":[", "{\"list\":[]} x", "not json", "{\"list\":[{\"a\":\"\\q\"}]}"}) {
        SCOPED_TRACE(bad);
        EXPECT_TRUE(json.Decode(bad).empty());
    }
}

} // namespace
} // namespace sg

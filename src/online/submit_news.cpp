/*
 * Turns the form into one POST in two steps: Submit stores the encoded icon in `_iconString`, then
 * the UploadNews routine reads the input fields and sends everything. A missing field, picture or
 * codec becomes an empty string, so the request still carries all seven names.
 */
#include "online/submit_news.h"

#include "platform/kits/codec.h"
#include "platform/log.h"
#include "platform/services.h"
#include "platform/widgets.h"

namespace sg {

namespace {

// A field that is not wired up counts as empty text, which lets UploadNews read each one without
// its own null check.
std::string TextOf(const InputField* field) { return field ? field->text() : std::string(); }

} // namespace

std::string SubmitNews::IconAsBase64() const
{
    const Codec* codec = Kits().codec;
    if (!_icon || !_icon->sprite || !codec) {
        LogWarning("news", "no icon picture or codec; the news item goes without an icon");
        return {};
    }
    Texture& sprite = *_icon->sprite;
    sprite.EnsurePixels(); // a picture made in code may have let its pixels go once shown
    const auto png = codec->EncodePng(Picture{sprite.width, sprite.height, sprite.rgba});
    // A failed PNG encoding gives the same empty string as a missing icon, but without the warning
    // above.
    return png ? codec->Base64Encode(*png) : std::string();
}

void SubmitNews::Submit()
{
    // Must be set before the routine starts, because UploadNews reads the member and does not
    // encode anything itself.
    _iconString = IconAsBase64();
    StartRoutine(UploadNews(), "UploadNews");
}

Routine SubmitNews::UploadNews()
{
    // Read once because the same text is sent twice, as "sub" and as "title".
    const std::string title = TextOf(_title);
    HttpRequestPtr request = PostForm(service::kSubmitNews, {
                                                                {"sub", title},
                                                                {"name", TextOf(_name)},
                                                                {"title", title},
                                                                {"description", TextOf(_description)},
                                                                {"link", TextOf(_link)},
                                                                {"btntitle", TextOf(_btnTitle)},
                                                                {"icon", _iconString},
                                                            });
    co_await WaitFor(request);
    LogInfo("news", request->Body());
}

void SubmitNews::Describe(Describer& d)
{
    SG_FIELD(d, _icon);
    SG_FIELD(d, _title);
    SG_FIELD(d, _name);
    SG_FIELD(d, _description);
    SG_FIELD(d, _link);
    SG_FIELD(d, _btnTitle);
    SG_FIELD(d, _iconString);
    SG_OP(d, Submit);
}

} // namespace sg

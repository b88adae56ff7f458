#pragma once
// The news submission form: the icon is sent as a PNG in Base64 with the six texts, and the
// service's answer goes to the debug log only.

#include <string>

#include "online/web_service.h"

namespace sg {

class Image;
class InputField;

class SubmitNews : public WebServiceClient {
    SG_COMPONENT(SubmitNews)
public:
    /// The picture view whose sprite is the icon to send.
    Image* _icon = nullptr;
    /// The form's input fields.
    InputField* _title = nullptr;
    InputField* _name = nullptr;
    InputField* _description = nullptr;
    InputField* _link = nullptr;
    InputField* _btnTitle = nullptr;
    /// The last icon as Base64 text of its PNG encoding.
    std::string _iconString;

    /// The send button: encodes the icon, then posts the form (UploadNews).
    void Submit();
    void Describe(Describer& d) override;

private:
    /// Posts the seven fields in order and logs the answer; the form is left as it is.
    Routine UploadNews();
    std::string IconAsBase64() const;
};

} // namespace sg

#pragma once
// Gift codes: the typed code is looked up in the service's list; a listed code this device has not
// redeemed yet pays its money or gems into the wallet, is marked redeemed for good and reported to
// the service. When the component starts it also stores the service's advertising switch.

#include <string>
#include <vector>

#include "online/web_service.h"

namespace sg {

class InputField;
class Label;
class Wallet;

class GetData : public WebServiceClient {
    SG_COMPONENT(GetData)
public:
    /// Rows of the code list read at the most: a body of nothing but row ends would otherwise
    /// become millions of rows (about 32 bytes each) on one press.
    static constexpr std::size_t kMaxRows = 10000;
    /// The code input field; the typed code is read from it.
    InputField* gcInput = nullptr;
    /// Shown while the code list is being fetched.
    GameObject* _loadingPnl = nullptr;
    /// The result panel.
    GameObject* DetailsPnl = nullptr;
    /// The result headline, red or green.
    Label* headerTxt = nullptr;
    /// The result explanation.
    Label* dialogTxt = nullptr;
    /// The wallet that receives the gift.
    Wallet* PriceTXT = nullptr;

    /// The rows of the last code list.
    std::vector<std::string> GItems;
    /// The fields of the row being compared.
    std::vector<std::string> GSplit;
    /// The code of the matching row.
    std::string co;
    /// The matching row's kind: 0 money, any other value gems.
    int t = 0;
    /// The matching row's amount.
    int r = 0;

    /// Stores the advertising switch under "Tapsell".
    void Start() override;
    /// The redeem button: starts one complete check with a fresh code list.
    void CheckGC();
    /// Looks the typed code up in `GItems` and shows the outcome.
    void splitGdata();
    /// Adds `reward` to the wallet's gems (`Gem`) or money, then refreshes its display.
    void gg(bool Gem, int reward);
    /// Refreshes the scene's wallet display.
    void Checking();
    void Describe(Describer& d) override;

    /// The messages, English and Persian; the Persian ones are stored in display form.
    static constexpr std::string_view kRefusedHeader = "The gift code is incorrect or expired !";
    static constexpr std::string_view kRefusedHeaderFa = "!ﺖﺳﺍ ﻩﺎﺒﺘﺷﺍ ﺎﯾ ﻩﺪﺷ ﯽﻀﻘﻨﻣ ﻪﯾﺪﻫ ﺪﻛ";
    static constexpr std::string_view kRefusedDialog = "Please make sure the code is correct";
    static constexpr std::string_view kRefusedDialogFa = "ﺪﯿﻨﻛ  ﺍﺪﯿﭘ ﻥﺎﻨﯿﻤﻃﺍ ﺪﻛ  ﻥﺩﻮﺑ ﺢﯿﺤﺻ ﺯﺍ ﺎﻔﻄﻟ";
    static constexpr std::string_view kAcceptedHeader = "code is confirmed";
    static constexpr std::string_view kAcceptedHeaderFa = "!ﺪﺷ ﺪﯿﯾﺎﺗ ﻪﯾﺪﻫ ﺪﻛ";
    static constexpr std::string_view kAcceptedDialog = "gift has been successfully added to your account";
    static constexpr std::string_view kAcceptedDialogFa = " ﺪﺷ ﻪﻓﺎﺿﺍ ﺎﻤﺷ ﺏﺎﺴﺣ ﻪﺑ ﺖﯿﻘﻓﻮﻣ ﺎﺑ ﻪﯾﺪﻫ";

private:
    /// The advertising switch request.
    Routine getTO();
    /// Shows the loading panel, fetches the code list, then splitGdata().
    Routine getDataGC();
    /// Reports a redeemed code to the service; the answer is not read.
    Routine setGcode(std::string name);
};

} // namespace sg

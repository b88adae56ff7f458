#pragma once
// The two social buttons: the links come from the web service and open in the system browser;
// "Tel" and "Insta" only record that a button was used.

#include <string>
#include <vector>

#include "online/web_service.h"
#include "platform/media.h"

namespace sg {

class RewardSocial : public WebServiceClient {
    SG_COMPONENT(RewardSocial)
public:
    /// The links, the last links body split at ";"; empty until one has arrived.
    std::vector<std::string> Items;
    /// Design-time sound references; no operation plays them.
    AudioSource* Player = nullptr;
    AudioClipPtr clickSound;

    /// Requests the links.
    void Start() override;
    /// Marks "Tel", opens link 0 and refreshes the wallet display; opens nothing and refreshes
    /// nothing when there is no link 0.
    void Btn_Tel();
    /// Marks "Insta", opens link 1 and refreshes the wallet display, likewise.
    void Btn_insta();
    /// Requests the links again and opens link 0 of the list held now.
    void Tel();
    /// Requests the links again and opens link 1 of the list held now.
    void Insta();
    /// Refreshes the scene's wallet display.
    void MoneyFix();
    void Describe(Describer& d) override;

private:
    /// Replaces `Items` with the links body split at ";".
    Routine getDataPr();
    /// Opens link `index` when the list has it; false when it does not.
    bool OpenLink(std::size_t index);
    void MarkAndOpen(std::string_view key, std::size_t index);
};

} // namespace sg

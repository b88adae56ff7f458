#pragma once
// A sticker's entry in the list of added stickers, with its edit and remove buttons; in a driving
// scene the sticker keeps no entry.

#include <string>

#include "platform/component.h"
#include "platform/object_ref.h"

namespace sg {

class OrderManager : public Component {
    SG_COMPONENT(OrderManager)
public:
    static constexpr int kGarageScene = 1;

    GameObject* _panel = nullptr;
    /// Held as a reference: it lives in the screen's list, which may go first.
    Ref<GameObject> _stickerBtn;
    std::string _stickerName;
    int _stickerNum = 0;

    void EditSticker();
    void RemoveSticker();
    void Destroy();
    void DisableSticker();

    void Start() override;
    void OnDestroy() override;
    void Describe(Describer& d) override;
};

} // namespace sg

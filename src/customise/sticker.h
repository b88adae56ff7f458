#pragma once
// The car's stickers: the stored list, the price due for stickers added since the last purchase,
// and the spawning, editing and deleting of the sticker objects.

#include <cstdint>
#include <string>
#include <vector>

#include "customise/stickers_specs.h"
#include "platform/component.h"
#include "platform/object_ref.h"

namespace sg {

class Sticker : public Component {
    SG_COMPONENT(Sticker)
public:
    std::vector<StickersSpecs> _sticker;
    /// Money price of one sticker.
    int _stickerPrice = 150;
    /// Money due for stickers added since the last purchase.
    int _stickerPay = 0;
    /// The number the next new sticker gets, and the number of the one being edited.
    int i = 0;
    int _num = 0;
    std::vector<StickersSpecs> _stickerSpecs;
    std::vector<std::string> _stickerNames;
    GameObject* _spawnPos = nullptr;
    GameObject* _spawnedPos = nullptr;
    Ref<GameObject> _loadSticker;
    std::uint32_t _stickerMask = 0;
    StickersSpecs _loadedSticker;
    std::string Car_Item_Name;
    GameObject* CarPart = nullptr;
    GameObject* Car_Name = nullptr;

    void SpawnSticker(int StickerNum, std::uint32_t mask);
    void Find();
    void SetLoaded();
    void AddSticker();
    void EditSticker(GameObject* object, int num);
    void CloseEdit();
    void DeleteSticker(GameObject* object, int num);
    void DeleteAll();
    void SaveAll();
    void LoadAll();
    /// The sticker object carrying a number, or null.
    GameObject* StickerObject(int num) const;

    void Start() override;
    void Describe(Describer& d) override;

private:
    void SpawnStickerByMask(int StickerNum, int mask);
    void EditStickerNumbered(int num);
    void DeleteStickerNumbered(int num);
    void FillFrom(GameObject& sticker);
    void RefreshPrice();
};

} // namespace sg

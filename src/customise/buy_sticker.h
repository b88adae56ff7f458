#pragma once
// The sticker screen of the customise panel: its views (catalogue, placement, the list with the
// layer choice, the purchase and delete-all), the camera views round the car, and the purchase.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/object_ref.h"

namespace sg {

class Slider;

class CameraGarage;
class Sticker;
class TextPrice;
class Wallet;

class BuySticker : public Component {
    SG_COMPONENT(BuySticker)
public:
    TextPrice* _priceTXT = nullptr;
    Sticker* _sticker = nullptr;
    std::uint32_t _layerMask = 0;
    std::uint32_t _layerGlass = 0;
    std::uint32_t _layerBody = 0;
    CameraGarage* camera = nullptr;
    std::vector<GameObject*> _cameraPoses;
    GameObject* _camera = nullptr;
    std::vector<GameObject*> _catPnls;
    GameObject* _stickerPnl = nullptr;
    GameObject* _customizeBtn = nullptr;
    GameObject* _addedStickersPnl = nullptr;
    GameObject* _editStickerPnl = nullptr;
    GameObject* _addStickerPnl = nullptr;
    GameObject* _selectStickerPnl = nullptr;
    GameObject* _editstickerbtn = nullptr;
    /// The edit panel's size and turn sliders.
    Slider* _sizeSlider = nullptr;
    Slider* _turnSlider = nullptr;
    Wallet* PriceTXT = nullptr;

    void CameraMode(int isShop);
    void ChangeCameraPos(int index);
    void OpenCat(std::string panel);
    void ChangeLayer(int Bodylayer);
    void SpawnSticker(int StickerNum);
    void Rescale(float value);
    void Rotate(float value);
    void AddSticker();
    void OpenEditPnl();
    void CloseEdit();
    void DeleteAll();
    void BuyStickers();
    void RefreshData();
    void Close();
    /// The catalogue view (our own: the sticker screen's "Add" button).
    void OpenSelect();

    void Start() override;
    void Update() override;
    void Describe(Describer& d) override;

private:
    void LayOutList();
    /// Puts the size and turn sliders where the sticker in hand is, once per sticker taken.
    void SyncSliders();
    Ref<GameObject> m_synced;
    /// The fixed camera's own place, given back when the screen closes.
    Vec3 m_homePosition;
    Quat m_homeRotation;
    bool m_moved = false;
};

} // namespace sg

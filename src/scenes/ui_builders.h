#pragma once
// Small builders for the screens of the scene builders: panels, texts, buttons, bars, icons and
// generated pictures. Every widget gets a rectangle in the 1280 x 720 reference canvas, relative to
// the nearest ancestor widget, so a renderer can place it.

#include <string>

#include "platform/media.h"
#include "platform/widgets.h"

namespace sg {
class Scene;
}

namespace sg::ui {

/// The look shared by the game's screens.
inline constexpr Color kBackdrop{0.0f, 0.0f, 0.0f, 0.6f};   ///< dims the scene behind an overlay
inline constexpr Color kPanel{0.12f, 0.14f, 0.2f, 1.0f};    ///< a panel's own background: opaque, so stacked panels read cleanly
inline constexpr Color kHeader{0.08f, 0.09f, 0.13f, 0.9f};  ///< top bars
inline constexpr Color kText{0.95f, 0.95f, 0.95f, 1.0f};
inline constexpr Color kAccent{0.95f, 0.6f, 0.1f, 1.0f};    ///< the main button of a panel
inline constexpr Color kMoneyGold{0.98f, 0.78f, 0.2f, 1.0f};
inline constexpr Color kGemCyan{0.3f, 0.85f, 0.95f, 1.0f};

/// The whole reference canvas.
inline constexpr UiRect kFullScreen{0, 0, 1280, 720};

/// A screen object with a background picture; returns the object (shown or hidden with SetActive).
GameObject* Panel(Scene& scene, std::string name, GameObject* parent, UiRect rect, Color background = kPanel);
/// Anchors the object's widget where the design's own rule would not (see AnchorX); returns it.
GameObject* Anchor(GameObject* object, AnchorX x, AnchorY y = AnchorY::Auto);
/// A text label.
Label* Text(Scene& scene, std::string name, GameObject* parent, UiRect rect, std::string text, float fontSize = 24,
            Label::Align align = Label::Align::Center);
/// A button with a caption; bind it with OnClick.
Button* MakeButton(Scene& scene, std::string name, GameObject* parent, UiRect rect, std::string caption,
                   Color color = {0.25f, 0.3f, 0.4f, 1});
/// A bar (a slider the player does not drag).
Slider* Bar(Scene& scene, std::string name, GameObject* parent, UiRect rect, float minValue, float maxValue);
/// A picture.
Image* Icon(Scene& scene, std::string name, GameObject* parent, UiRect rect, TexturePtr sprite);

/// Generated pictures, `size` pixels square: a filled disc (coins) and a diamond (gems).
TexturePtr DiscPicture(std::string name, int size, Color color);
TexturePtr DiamondPicture(std::string name, int size, Color color);
/// A ring `size` pixels square: the look of a choice that is not taken.
TexturePtr RingPicture(std::string name, int size, Color color);
/// The money and gem icons: a gold coin with a rim and an inner ring, a cut gem with a lit upper half.
TexturePtr CoinPicture(std::string name, int size);
TexturePtr GemPicture(std::string name, int size);
/// A fuel pump with its hose, white on clear.
TexturePtr FuelPicture(std::string name, int size);
/// A five-pointed star in a ring: the player's level.
TexturePtr LevelPicture(std::string name, int size);
/// A camera with its flash going off: a speed camera's snap.
TexturePtr FlashPicture(std::string name, int size);
/// The notice that progress is not being saved, over everything else; build it last in a scene.
void BuildSaveNotice(Scene& scene);
/// A sound resource by name.
AudioClipPtr Sound(std::string name, float seconds);

} // namespace sg::ui

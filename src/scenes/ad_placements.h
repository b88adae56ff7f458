#pragma once
// Where the game shows adverts: the network's configuration and the interstitial placement in
// every scene (the first keeps them for the run), an interstitial when the player drives out of
// the garage, a native advert card in the garage, and the rewarded "go on" advert when the player
// drives back to the garage.

namespace sg {

class GameObject;
class Scene;

/// The configuration and the interstitial placement.
void AddAdvertising(Scene& scene);
/// The garage's native advert card on its main menu, and the interstitial on its "Free roam" button.
void BuildHubAdverts(Scene& scene, GameObject* mainMenu);
/// The rewarded advert on the driving screen's "Garage" button.
void BuildDrivingAdverts(Scene& scene, GameObject* hud);

} // namespace sg

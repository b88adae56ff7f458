/*
 * Hands its textures to the scene's render settings on Awake; an empty list changes nothing.
 */
#include "world/lightmap_changer.h"

#include "platform/game_object.h"
#include "platform/scene.h"

namespace sg {

void LightmapChanger::Awake()
{
    if (!lightmaps.empty()) gameObject().GetScene().renderSettings.lightmaps = lightmaps;
}

} // namespace sg

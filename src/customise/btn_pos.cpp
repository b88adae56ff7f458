/*
 * Sets tag and layer on waking, so `Button3d` rays skip the object.
 */
#include "customise/btn_pos.h"

#include "platform/game_object.h"

namespace sg {

void btnPos::Awake()
{
    gameObject().tag = "CustomizeBtn";
    gameObject().layer = kIgnoreRaycastLayer;
}

} // namespace sg

/*
 * Sets one randomly drawn colour on the material once, at Start; without a material, colours or a
 * random kit nothing changes.
 */
#include "customise/random_colors.h"

#include "platform/engine.h"
#include "platform/kits/random.h"

namespace sg {

void RandomColors::Start()
{
    Random* random = Kits().random;
    if (!_bodyColor || colors.empty() || !random) return;
    const int pick = random->Range(0, int(colors.size()));
    _bodyColor->SetMainColor(colors[std::size_t(pick)]);
}

void RandomColors::Describe(Describer& d) { SG_FIELD(d, colors); }

} // namespace sg

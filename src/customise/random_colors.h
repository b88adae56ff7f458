#pragma once
// A random body colour for a model that is not the player's (traffic, scenery).

#include <vector>

#include "platform/component.h"
#include "platform/media.h"

namespace sg {

class RandomColors : public Component {
    SG_COMPONENT(RandomColors)
public:
    /// The colours to choose from, each equally likely.
    std::vector<Color> colors;
    /// The material that takes the chosen colour.
    MaterialPtr _bodyColor;

    void Start() override;
    void Describe(Describer& d) override;
};

} // namespace sg

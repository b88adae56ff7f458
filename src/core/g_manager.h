#pragma once
// Scene-wide design data of the garage hub that other components read: the sticker names.

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/media.h"

namespace sg {

class GManager : public Component {
    SG_COMPONENT(GManager)
public:
    /// The sticker resource names, in the order the sticker component offers them.
    std::vector<std::string> _stickerNames;
    /// A material no operation uses.
    MaterialPtr _lightMat;

    void Describe(Describer& d) override { SG_FIELD(d, _stickerNames); }
};

} // namespace sg

/*
 * Exposes the panel's four widget references to the Describer by name and holds no other logic.
 */
#include "world/rewardpnl_manager.h"

#include "platform/widgets.h"

namespace sg {

void rewardpnlManager::Describe(Describer& d)
{
    SG_FIELD(d, _rewardPnl);
    SG_FIELD(d, _rewardTxt);
    SG_FIELD(d, _lable);
    SG_FIELD(d, _image);
}

} // namespace sg

// The processing tab of the large console's channel configuration.
// (Placeholder until the tab lands.)
#pragma once

#include "ui/console/channel_config/SrcProcessingBravixTamloShared.h"

class SrcProcessingBravix : public SrcProcessingBravixTamloShared
{
public:
    using SrcProcessingBravixTamloShared::SrcProcessingBravixTamloShared;
};

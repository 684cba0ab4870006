// The processing tab of the compact console's channel configuration.
// (Placeholder until the tab lands.)
#pragma once

#include "ui/console/channel_config/SrcProcessingBravixTamloShared.h"

class SrcProcessingTamlo : public SrcProcessingBravixTamloShared
{
public:
    using SrcProcessingBravixTamloShared::SrcProcessingBravixTamloShared;
};

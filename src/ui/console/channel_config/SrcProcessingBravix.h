// The processing tab of the large console's channel configuration.
#pragma once

#include "ui/console/channel_config/SrcProcessingBravixTamloShared.h"

class SrcProcessingBravix : public SrcProcessingBravixTamloShared
{
public:
    using SrcProcessingBravixTamloShared::SrcProcessingBravixTamloShared;
    bool IsCurrentModel() const override { return DeviceType() == BaseSessionInfo::Bravix; }
};

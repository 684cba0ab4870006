// The processing tab of the compact console's channel configuration.
#pragma once

#include "ui/console/channel_config/SrcProcessingBravixTamloShared.h"

class SrcProcessingTamlo : public SrcProcessingBravixTamloShared
{
public:
    using SrcProcessingBravixTamloShared::SrcProcessingBravixTamloShared;
    bool IsCurrentModel() const override { return DeviceType() == BaseSessionInfo::Tamlo; }
};

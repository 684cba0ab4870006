// A compressor-limiter block: the video console's master compressor, and the layout of every
// mixer input's compressor.
#pragma once

#include "core/Property_Base.h"
#include "videoconsole/model/NanSafeProperty.h"

struct LevorixInfo
{
    Property_Base<bool> on { false };
    FloatProperty threshold { -20.0f };
    FloatProperty ratio { 2.0f };
    FloatProperty attack { 1.0f };
    FloatProperty release { 20.0f };
    FloatProperty gain { 2.0f };
};

// The headphone page of the device configuration screen, one variant per console model (four
// outputs on the large console, two on the compact one).
// For now an empty page with what the screen uses of it: its colour picker's hide request.
#pragma once

#include "console/DeviceViews.h"
#include "core/Property_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

class HeadphonesConfig : public juce::Component
{
public:
    HeadphonesConfig(SvSyncTypes::Output& o, Property_Base<bool>& a, int outputs)
        : output(o), accessible(a), outputCount(outputs)
    {
    }

    // Hides the colour picker if it is open.
    sigslot::signal_st<> hideColorPicker;

    SvSyncTypes::Output& output;
    Property_Base<bool>& accessible;
    const int outputCount;
};

class HeadphonesConfigBravix : public HeadphonesConfig
{
public:
    HeadphonesConfigBravix(SvSyncTypes::Output& o, Property_Base<bool>& a, int outputs) : HeadphonesConfig(o, a, outputs) {}
};

class HeadphonesConfigTamlo : public HeadphonesConfig
{
public:
    HeadphonesConfigTamlo(SvSyncTypes::Output& o, Property_Base<bool>& a, int outputs) : HeadphonesConfig(o, a, outputs) {}
};

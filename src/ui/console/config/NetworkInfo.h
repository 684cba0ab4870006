// The network page of the device configuration screen, one variant per console model.
// For now an empty page with what the screen uses of it: its message label.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

struct BravixNetworkData;

class NetworkInfo : public juce::Component
{
public:
    explicit NetworkInfo(BravixNetworkData&) {}

    juce::Label message;
};

class NetworkInfoBravix : public NetworkInfo
{
public:
    using NetworkInfo::NetworkInfo;
};

class NetworkInfoTamlo : public NetworkInfo
{
public:
    using NetworkInfo::NetworkInfo;
};

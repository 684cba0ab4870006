// The "Network" page of the device configuration screen: the console's addresses and whether
// it takes them by DHCP (the NETWORK node, through the engine's BravixNetworkData), read-only,
// with a note under them on where the network is set up. The screen builds the variant of the
// current console's model and sets the note. The console's texts are shown as they stand, on
// one line each; a console that has sent none shows empty values and DHCP off.
#pragma once

#include "console/EngineViews.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

class NetworkInfo : public juce::Component,
                    public SyncPropertyBase<juce::String>::Listener,
                    public SyncPropertyBase<bool>::Listener
{
public:
    // Rows top to bottom: IP address, subnet mask, gateway, primary DNS, secondary DNS, DHCP.
    static constexpr int rowCount = 6, dhcpRow = 5;

    explicit NetworkInfo(BravixNetworkData& networkData);
    ~NetworkInfo() override;

    void resized() override;
    void valueChanged(SyncPropertyBase<juce::String>& property) override;
    void valueChanged(SyncPropertyBase<bool>& property) override;

    BravixNetworkData& networkData;
    std::array<juce::Label, rowCount> titles, values;
    // The note under the rows; its text comes from the screen.
    juce::Label message;

private:
    std::array<SyncProperty<juce::String>*, dhcpRow> textProperties;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(NetworkInfo)
};

// The large console's page.
class NetworkInfoBravix : public NetworkInfo
{
public:
    using NetworkInfo::NetworkInfo;
};

// The compact console's page.
class NetworkInfoTamlo : public NetworkInfo
{
public:
    using NetworkInfo::NetworkInfo;
};

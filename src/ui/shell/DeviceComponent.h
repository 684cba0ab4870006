// The base of every tile of the device list: which device the tile stands for, and how a name
// the user is typing on the tile survives the list building its tiles anew.
#pragma once

#include "session/BaseSessionInfo.h"

#include <juce_gui_basics/juce_gui_basics.h>

class DeviceComponent : public juce::Component
{
public:
    // `keyText`: the unique-id text of the device's HID record as its session record keeps it
    // (the serial number); empty for tiles made without a record.
    DeviceComponent(BaseSessionInfo::UID uid, juce::String keyText) : uid(uid), keyText(std::move(keyText)) {}

    // The text of a name edit that is open on the tile; empty when none is.
    virtual juce::String GetPendingName() { return {}; }
    // Reopens the name edit with `text`.
    virtual void RestorePendingName(const juce::String& text) { juce::ignoreUnused(text); }

    const BaseSessionInfo::UID uid;
    const juce::String keyText;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(DeviceComponent)
};

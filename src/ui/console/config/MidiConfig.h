// The "MIDI" page of the device configuration screen: "MIDI Control" on or off
// (SYSTEM/systemMidiControl), with a sentence that names the current console's model. The
// round button shows the console's value; a click asks for the opposite of what it shows. The
// sentence follows the current device: a large or compact console names its model, any other
// device (or none) leaves the sentence as it was.
#pragma once

#include "console/SyncProperty.h"
#include "core/Property_Base.h"
#include "session/BaseSessionInfo.h"
#include "ui/kit/DeviceConfigButton.h"
#include "ui/kit/MultilineLabel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class HidDevices;

class MidiConfig : public juce::Component, public SyncPropertyBase<bool>::Listener
{
public:
    MidiConfig(SyncMultiClient& client, Property_Base<BaseSessionInfo::UID>& currentDevice, HidDevices& hidDevices);
    ~MidiConfig() override;

    void resized() override;
    void valueChanged(SyncPropertyBase<bool>& property) override;
    void OnTargetChanged(const BaseSessionInfo::UID& uid);

    HidDevices& hidDevices;
    std::unique_ptr<SyncProperty<bool>> midiControl;
    std::unique_ptr<DeviceConfigButton> midiButton;
    juce::Label label;
    std::unique_ptr<MultilineLabel> info;

private:
    sigslot::scoped_connection targetConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MidiConfig)
};

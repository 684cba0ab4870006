// Follows the computer's default audio output device and the list of audio devices, for the
// settings page's output choice. Devices whose names contain one of the ignored names (the
// maker's sibling applications' virtual devices) are left out.
#pragma once

#include "core/Property_Base.h"
#include "platform/AudioDevices.h"

#include <juce_core/juce_core.h>

#include <memory>

class OutputDeviceWatcher
{
public:
    // Watches the machine's audio devices.
    explicit OutputDeviceWatcher(juce::StringArray ignoredNames);
    // Watches `devices`, which must outlive the watcher.
    OutputDeviceWatcher(juce::StringArray ignoredNames, platform::AudioDevices& devices);
    ~OutputDeviceWatcher();

    // The name of the current default output device; empty until one is known.
    Property_Base<juce::String> currentDevice;
    // Emitted on the message thread when the list of audio devices changes.
    sigslot::signal_st<> devicesChanged;

    // The names of the output devices present now, in the system's order, without ignored ones.
    juce::StringArray getOutputDeviceNames() const;

    // Reads the default output device again and takes it unless it is unknown or ignored.
    void UpdateDefaultOutputDevice();
    // Takes `name` as the default output unless it is empty or ignored.
    void UpdateDefaultOutputDevice(const juce::String& name);

    const juce::StringArray ignoredNames;

private:
    void Connect();
    bool IsIgnored(const juce::String& name) const;

    std::unique_ptr<platform::AudioDevices> ownDevices;
    platform::AudioDevices& devices;
    // Cleared when the watcher goes, so that updates still on their way find nothing to call.
    std::shared_ptr<OutputDeviceWatcher*> self;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(OutputDeviceWatcher)
};

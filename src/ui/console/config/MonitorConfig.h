// The "Monitor" page of the device configuration screen: three round switches, each with a title
// and an explanation, for the console's monitor output (OUTPUT/outputMonAutoMute,
// outputMonFixed) and its Bluetooth output (OUTPUT/outputBTAutoMute). A click toggles the value
// the page last received; a switch shows a new state only when the console reports it.
#pragma once

#include "console/DeviceViews.h"
#include "ui/kit/DeviceConfigButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class MonitorConfig : public juce::Component, public SyncPropertyBase<bool>::Listener
{
public:
    explicit MonitorConfig(SvSyncTypes::Output& output);
    ~MonitorConfig() override;

    void paint(juce::Graphics&) override;
    void resized() override;
    void valueChanged(SyncPropertyBase<bool>& property) override;

    SvSyncTypes::Output& output;
    std::unique_ptr<DeviceConfigButton> monitorAutoMuteButton, bluetoothAutoMuteButton, fixedLevelButton;
    std::array<juce::Label, 3> titleLabels;
    std::array<juce::String, 3> descriptions;
    std::array<juce::Rectangle<int>, 3> descriptionAreas;

private:
    void SetLabel(juce::Label& label, const juce::String& text);
    // The row's switch and property, in row order.
    DeviceConfigButton& tile(int row) const;
    SyncProperty<bool>& property(int row) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MonitorConfig)
};

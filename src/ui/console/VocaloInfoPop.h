// The streaming console's device information: firmware version, serial number and mixer build
// ("version#sha") as the console's tree holds them, over the main window. The main component
// builds it hidden and shows or hides it through `showSignal`; while it is up the pages are not
// accessible. Message thread only.
#pragma once

#include "console/SyncProperty.h"
#include "core/Property_Base.h"
#include "transport/SyncMultiClient.h"
#include "ui/kit/CloseWindowButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class VocaloInfoComp : public juce::Component, public SyncPropertyBase<juce::String>::Listener
{
public:
    VocaloInfoComp(sigslot::signal_st<bool>& showSignal, SyncMultiClient& client);
    ~VocaloInfoComp() override;

    void valueChanged(SyncPropertyBase<juce::String>& property) override;
    void paint(juce::Graphics&) override;
    void resized() override;

    SyncProperty<juce::String> firmwareVersion, serialNumber, mixerVersion, mixerSha;
    CloseWindowButton closeButton;
    juce::Label title;
    std::array<juce::Label, 3> rowTitles, values;
    juce::Rectangle<int> block;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(VocaloInfoComp)
};

class VocaloInfoPop : public juce::DialogWindow
{
public:
    VocaloInfoPop(Property_Base<bool>& pagesAccessible, SyncMultiClient& client);

    // Sets the pages' accessibility to the opposite of `shown`, then shows or hides the popup.
    void Show(bool shown);

    void paint(juce::Graphics&) override;
    void resized() override;
    void closeButtonPressed() override {}

    // True shows the popup, false hides it.
    sigslot::signal_st<bool> showSignal;
    Property_Base<bool>& pagesAccessible;
    VocaloInfoComp content;

private:
    sigslot::scoped_connection showLink;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(VocaloInfoPop)
};

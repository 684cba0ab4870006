// The "Multitrack" page of the device configuration screen: a row of destinations ("Recording",
// "USB 1 Output" and, for firmware after the 1.3 series, "USB 1 Input") over the panel of the
// chosen one. The page follows the current console through the OUTPUT view and tree client it
// is handed; the row follows SYSTEM/systemFirmwareVersion.
#pragma once

#include "console/DeviceViews.h"
#include "core/Property_Base.h"
#include "session/BaseSessionInfo.h"
#include "ui/console/config/MultitrackPanels.h"
#include "ui/console/config/USBInPanel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class MultitrackConfig : public juce::Component, public SyncPropertyBase<juce::String>::Listener
{
public:
    enum class MultiModeType : int
    {
        Recording = 0,
        Usb1Output = 1,
        Usb1Input = 2
    };

    class DestinationButton : public juce::Button
    {
    public:
        explicit DestinationButton(int type);

        void resized() override;
        void paintButton(juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
        void SetSelected(bool current);

        const int type;
        juce::Label label;
        juce::Colour topColour, bottomColour;
        bool selected = false;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(DestinationButton)
    };

    MultitrackConfig(SvSyncTypes::Output& output, sigslot::signal_st<std::function<void()>>& confirmRequest,
                     Property_Base<bool>& accessible,
                     Property_Base<std::pair<BaseSessionInfo::UID, bool>>& returnToMultitrack,
                     Property_Base<BaseSessionInfo::UID>& currentDevice, sigslot::signal_st<juce::String>& confirmTitle,
                     SyncMultiClient& client);
    ~MultitrackConfig() override;

    void paint(juce::Graphics&) override;
    void resized() override;
    void valueChanged(SyncPropertyBase<juce::String>& property) override;

    // True for firmware after the 1.3 series, and while the console has not said (empty text).
    // The version is read as numbers ("11.0.2" is not in the 1.0 series); a text that does not
    // read as a version offers the safe set, without "USB 1 Input".
    static bool offersUsbInput(const juce::String& firmwareVersion);

    Property_Base<MultiModeType> mode { MultiModeType::Recording };
    std::unique_ptr<DestinationButton> recordingButton, usbOutputButton, usbInputButton;
    std::unique_ptr<RecorderPanel> recorderPanel;
    std::unique_ptr<USBOutPanel> usbOutPanel;
    std::unique_ptr<USBInPanel> usbInPanel;
    std::unique_ptr<SyncProperty<juce::String>> firmwareVersion;

private:
    void OnModeChanged(MultiModeType m);
    void OnAccessibleChanged(bool a);

    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MultitrackConfig)
};

// The "Routing" page of the device configuration screen: what each of the console's outputs
// carries. A row of output buttons (four headphone outputs on the large console, two on the
// compact one, the monitor, the recording, Bluetooth and three USB outputs) chooses the output;
// the mixes panel below shows and edits its mix: "Main Mix", "Mix Minus" (USB and Bluetooth
// outputs), "Custom" with nine mix strips, or the headphone mix of a USB microphone hosted on
// the second USB port, which only the console sets. The panel and the strips follow the
// console only while `active` is set (the page on show).
#pragma once

#include "console/ConsoleTypes.h"
#include "console/SyncProperty.h"
#include "core/Property_Base.h"
#include "session/BaseSessionInfo.h"
#include "ui/console/config/FillComponent.h"
#include "ui/console/config/MixStrip.h"
#include "ui/console/config/MixType.h"
#include "ui/kit/ColouredDrawableButton.h"
#include "ui/kit/TextButtonWithGradient.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class HidDevices;
class SyncMultiClient;

class RoutingConfig : public juce::Component, public juce::Button::Listener
{
public:
    class MixesPanel : public juce::Component,
                       public SyncPropertyBase<MixMinusType>::Listener,
                       public juce::Button::Listener
    {
    public:
        MixesPanel(SyncMultiClient& client, Property_Base<MixType>& selectedMix,
                   Property_Base<BaseSessionInfo::UID>& currentDevice, HidDevices& hid, Property_Base<bool>& active);
        ~MixesPanel() override;

        void paint(juce::Graphics&) override;
        void resized() override;
        void valueChanged(SyncPropertyBase<MixMinusType>& property) override;
        void buttonClicked(juce::Button*) override;

        void OnActiveChanged(bool a);
        void OnMixChanged(MixType);
        // The line that explains mix `k` of output `m`; empty where there is none.
        static juce::String GetMixInfoText(MixType m, MixMinusType k);
        void UpdateDescription();
        void UpdateButtons();

        // The mix choice of the chosen output (its value, -1 when the output is outside 0 to 9).
        int currentChoice() const;
        // The text of the fourth button for a hosted device of `productId`.
        static juce::String hostedMixTitle(int productId);

        Property_Base<MixType>& selectedMix;
        std::array<std::unique_ptr<SyncProperty<MixMinusType>>, 10> mixMinuses;
        SyncProperty<int> usbHostOnUsb2;
        std::unique_ptr<TextButtonWithGradient> mainMixButton, mixMinusButton, customButton, usbMicButton;
        std::unique_ptr<juce::Drawable> warningIcon;
        juce::OwnedArray<MixStrip> strips;
        const juce::String feedbackWarning, echoWarning;

    private:
        sigslot::scoped_connection activeConnection, mixConnection;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MixesPanel)
    };

    RoutingConfig(SyncMultiClient& client, Property_Base<BaseSessionInfo::UID>& currentDevice, HidDevices& hid,
                  Property_Base<MixType>& selectedMix);
    ~RoutingConfig() override;

    void resized() override;
    void buttonClicked(juce::Button*) override;
    void OnTargetChanged(BaseSessionInfo::UID uid);
    void OnMixChanged(MixType m);
    void ApplyModel();

    bool isLarge() const;
    bool isCompact() const;

    // True while the page is on show; the panel and the strips follow the console only then.
    Property_Base<bool> active { false };
    HidDevices& hid;
    Property_Base<MixType>& selectedMix;
    std::array<std::unique_ptr<ColouredDrawableButton>, 10> outputButtons;
    std::unique_ptr<FillComponent> separator;
    std::unique_ptr<MixesPanel> mixesPanel;
    std::uint16_t productId = 0x30;

private:
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(RoutingConfig)
};

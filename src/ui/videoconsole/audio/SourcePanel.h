// The input's own column of the audio processing page, 248 px wide: the gain with a level meter,
// the combo inputs' type and phantom power, LINK and UNLINK for the stereo pairs, the wireless
// transmitter's pairing and status, the device hosted on USB 4 and USB 5, and Bluetooth; the
// input's processing chain page fills the rest.
//
// It reads and writes the bound console's record only. While `active` it follows the current
// console and, for it, the selected input, holding links to that one input's properties alone;
// the selected input's bit in the meters client's input-level mask is set while it is shown.
#pragma once

#include "ui/kit/MeterComponent.h"
#include "ui/processing/ToggleWithHold.h"
#include "ui/videoconsole/audio/CambrelAudioProcessingComponent.h"
#include "ui/videoconsole/audio/CambrelLinkButton.h"
#include "ui/videoconsole/audio/InputComboTypeSelector.h"
#include "ui/videoconsole/audio/InputLevelPanel.h"
#include "ui/videoconsole/audio/SorvikProcessingPanel.h"
#include "ui/videoconsole/audio/USBHostingPanels.h"
#include "videoconsole/model/CambrelInfo.h"
#include "videoconsole/model/PropertyLinks.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <utility>
#include <vector>

class CambrelAudioProcessingComponent::SourcePanel : public juce::Component, public juce::Button::Listener
{
public:
    using SourceType = CambrelInfo::AudioSourceType;

    SourcePanel(Session& session, Property_Base<BaseSessionInfo::UID>& target, Property_Base<SourceType>& selectedSource,
                Property_Base<bool>& holdOpen, CambrelDialogues& dialogues);
    ~SourcePanel() override;

    // The gain range of an input (in its level's dB) with nothing hosted on USB; the hosted
    // device's product id `pid` widens USB 4 and USB 5. Inputs outside 0-25 get 0..0.
    static std::pair<int, int> gainRange(int source, unsigned short pid = 0);
    // Whether the meter shows two bars for the input before a hosted device is known.
    static bool twoBars(int source);
    // What LINK and UNLINK show for an input and the input they select after the click (the
    // input itself when the button is not offered).
    struct LinkInfo
    {
        bool link = false, unlink = false;
        juce::String suffix;
    };
    static LinkInfo linkInfo(int source);
    static int linkTarget(int source);
    static int unlinkTarget(int source);
    // The transmitter type's name; empty for a type outside 0-5.
    static juce::String transmitterName(int type);
    // The SVG texts of the battery (0-100) and signal-quality (0-100) icons.
    static juce::String batterySvg(int level);
    static juce::String signalSvg(int quality);

    Property_Base<bool> active { false };

    void OnTargetSourceChanged(SourceType source);

    void paint(juce::Graphics&) override;
    void resized() override;
    void buttonClicked(juce::Button*) override;

    Session& session;
    Property_Base<BaseSessionInfo::UID>& target;
    Property_Base<SourceType>& selectedSource;
    Property_Base<bool>& holdOpen;

    // The battery level and signal quality the icons draw, within 0 to 100.
    int drawnBattery() const { return batteryDrawn; }
    int drawnSignal() const { return signalDrawn; }

    bool recording = false;
    std::unique_ptr<juce::Drawable> batteryIcon, signalIcon;
    juce::AttributedString bluetoothText;

    juce::Label inputTypeLabel;
    InputLevelPanel gainControl;
    MeterComponent meter { MeterComponent::Horizontal };
    InputComboTypeSelector typeSelector;
    ToggleWithHold phantomToggle { nullptr, 0 };
    juce::Label phantomLabel;
    ToggleWithHold padToggle { nullptr, 0 };
    juce::Label padLabel;
    CambrelLinkButton linkButton;
    CambrelUnlinkButton unlinkButton;
    juce::Label statusLabel;
    juce::TextButton trimoraButton, wirelessPadButton, pairButton, unpairButton, searchingButton;
    SorvikProcessingPanel processingPage;
    juce::Label hostedTypeLabel;
    USBHostingTypePanel hostedName;
    USBHostUpdateRequiredOverlay updateWarning;
    USBHostingHPFPanel hpfControl;
    ToggleWithHold hfBoostToggle { nullptr, 0 };
    juce::TextButton bluetoothOnButton, bluetoothOffButton, bluetoothDisconnectButton;

private:
    // The selected input, or -1 when none is (27, -1 or anything outside 0-26).
    int currentSource() const;
    CambrelInfo& info() const;
    CambrelInfo::AudioSource* sourceRecord() const;
    bool haveTarget() const;

    void OnActiveChanged(bool);
    void OnBeforeTargetChanged();
    void OnTargetChanged(BaseSessionInfo::UID);
    void DetachSource();
    void UpdateWirelessState(int source);
    void UpdateLinkButtons();
    void UpdateBluetooth();
    void UpdatePhantomVisibility();
    void OnInputTypeChanged(InputComboType);
    void OnWirelessPadChanged(bool);
    void OnBatteryLevelChanged(int);
    void OnSignalQualityChanged(int);
    void OnHostedPidChanged(unsigned short);
    void setMaskBit(int source, bool on);

    sigslot::scoped_connection activeLink, gainLink, typeLink;
    sigslot::scoped_connection targetBeforeLink, targetLink;
    sigslot::scoped_connection sourceBeforeLink, sourceLink;
    std::vector<sigslot::scoped_connection> sourceLinks;
    ConnectionList hpfChain;
    int batteryDrawn = 0, signalDrawn = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SourcePanel)
};

// The processing chain page of one input of the video console. In simple mode it shows the
// Depth, Sparkle and Punch knobs; in advanced mode one processor's editor at a time, chosen in
// its type list, with an ACTIVE switch for that processor. PROCESSING turns the input's whole
// processing on or off; ADVANCED changes the mode, and leaving advanced mode resets every
// parameter after the user confirms. A device hosted on USB 4 or USB 5 decides by its product id
// which processors are offered (some get on/off switches only, some nothing).
//
// While `active` it follows the current console and its selected input: every control is linked
// both ways with that input's properties in links the page owns, cut before the input or the
// console changes.
#pragma once

#include "core/Property_Base.h"
#include "session/Session.h"
#include "ui/processing/SorvikCompressorPanel.h"
#include "ui/processing/SorvikDSPPanel.h"
#include "ui/processing/SorvikDeesserPanel.h"
#include "ui/processing/SorvikEQPanel.h"
#include "ui/processing/SorvikExciterPanel.h"
#include "ui/processing/SorvikHPFPanel.h"
#include "ui/processing/SorvikNoiseGatePanel.h"
#include "ui/processing/SorvikPanningPanel.h"
#include "ui/processing/ToggleWithHold.h"
#include "videoconsole/model/CambrelInfo.h"
#include "videoconsole/model/PropertyLinks.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class CambrelDialogues;

class SorvikProcessingPanel : public juce::Component, public juce::Button::Listener
{
public:
    enum class ProcessingType : int
    {
        HighPass = 0,
        DeEsser = 1,
        NoiseGate = 2,
        Compressor = 3,
        Equaliser = 4,
        Exciter = 5,
        Panning = 6,
        NoiseGateSwitch = 8,
        CompressorSwitch = 9,
        ExciterSwitch = 10,
        None = 11
    };
    enum class Capability { full, reduced, none };

    class TypeSelector;

    SorvikProcessingPanel(Session& session, Property_Base<BaseSessionInfo::UID>& currentDevice,
                          Property_Base<CambrelInfo::AudioSourceType>& selectedSource, Property_Base<bool>& holdOpen,
                          CambrelDialogues& dialogues);
    ~SorvikProcessingPanel() override;

    // What a device hosted on USB with product id `pid` is offered; an id the tables do not name
    // gets the full list.
    static std::vector<ProcessingType> typesFor(unsigned short pid);
    static Capability capabilityOf(int source, unsigned short pid);
    // Whether the panning editor shows LEFT and RIGHT for an input (the stereo ones).
    static bool dualPanFor(int source);
    // Depth, sparkle, punch and processing on after leaving advanced mode, by input type.
    struct SimpleDefaults
    {
        unsigned char depth, sparkle, punch;
        bool enabled;
    };
    static SimpleDefaults simpleDefaultsFor(int inputType);

    Property_Base<bool> active { false };
    Property_Base<ProcessingType> selectedType { ProcessingType::None };

    Session& session;
    Property_Base<BaseSessionInfo::UID>& currentDevice;
    Property_Base<CambrelInfo::AudioSourceType>& selectedSource;
    Property_Base<bool>& holdOpen;
    CambrelDialogues& dialogues;

    std::unique_ptr<juce::Drawable> logo;
    bool logoVisible = false;
    ToggleWithHold processingToggle { nullptr, 0 };
    juce::Label processingLabel;
    SorvikDSPPanel simplePanel;
    ToggleWithHold highPassToggle;
    SorvikHPFPanel highPassPanel;
    ToggleWithHold deEsserToggle;
    SorvikDeesserPanel deEsserPanel;
    ToggleWithHold noiseGateToggle;
    SorvikNoiseGatePanel noiseGatePanel;
    ToggleWithHold compressorToggle;
    SorvikCompressorPanel compressorPanel;
    ToggleWithHold equaliserToggle;
    SorvikEQPanel equaliserPanel;
    ToggleWithHold lumexaToggle, dunvexToggle;
    SorvikExciterPanel exciterPanel;
    ToggleWithHold panningToggle;
    SorvikPanningPanel panningPanel;
    ToggleWithHold noiseGateSwitchToggle, compressorSwitchToggle, lumexaSwitchToggle, dunvexSwitchToggle;
    std::vector<ToggleWithHold*> gridToggles;
    int togglesPerRow = 4;
    std::unique_ptr<TypeSelector> typeSelector;
    ToggleWithHold activeToggle { nullptr, 0 };
    juce::Label activeLabel;
    ToggleWithHold advancedToggle { nullptr, 0 };
    juce::Label advancedLabel;

    void OnTargetChanged(BaseSessionInfo::UID uid);
    void OnTargetSourceChanged(CambrelInfo::AudioSourceType source);
    void DetachSource();
    void UpdateVisibility();
    void OnProcessingEnabledChanged(bool on);
    void OnAdvancedChanged(bool advanced);
    void OnHostedProductIdChanged(unsigned short pid);
    void OnActiveClicked();
    void LeaveAdvancedMode();

    void paint(juce::Graphics&) override;
    void resized() override;
    void buttonClicked(juce::Button*) override;

private:
    // The bound input of a present console, or nullptr.
    CambrelInfo::AudioSource* source() const;
    int sourceNumber() const;
    void OnActiveChanged(bool value);
    // Mask bit, toggles and ACTIVE for processor `bit` (0-6).
    void showOnFlag(int bit, bool on);
    void refreshOnFlags();
    Property_Base<bool>* onFlagOf(CambrelInfo::AudioSource&, int bit) const;
    void flip(int bit);
    std::vector<ToggleWithHold*> togglesOf(int bit);

    sigslot::scoped_connection deviceLink, deviceBeforeLink, sourceLink, sourceBeforeLink;
    std::vector<sigslot::scoped_connection> sourceWatch;
    ConnectionList sourceChains;
    std::vector<sigslot::scoped_connection> ownLinks;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SorvikProcessingPanel)
};

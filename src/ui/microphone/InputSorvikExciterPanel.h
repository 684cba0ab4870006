// The exciter pair's rack face on the audio setup page: the bass enhancer (DUNVEX: tune and
// drive) and the harmonic exciter (LUMEXA: tune and harmonics) side by side, each with its own
// "Active" toggle; the power switch is on while either is, and switches both
// (InputProcessingPanel). Each record's third value stays as the microphone has it.
#pragma once

#include "devices/usb/ProcessingParams.h"
#include "ui/microphone/InputProcessingPanel.h"
#include "ui/processing/ToggleWithHold.h"

class InputSorvikExciterPanel : public InputProcessingPanel, public juce::Button::Listener
{
public:
    InputSorvikExciterPanel(Session&, Property_Base<BaseSessionInfo::UID>& target,
                            Property_Base<PanelID>& currentPanel, juce::String title, PanelID next, PanelID previous,
                            int topReserve);
    ~InputSorvikExciterPanel() override;

    ToggleWithHold lumexaActiveButton { nullptr, 0 };
    juce::Label lumexaActiveLabel;
    ToggleWithHold dunvexActiveButton { nullptr, 0 };
    juce::Label dunvexActiveLabel;

    void paint(juce::Graphics&) override;
    void resized() override;
    void ApplyToDevice() override;
    void OnPowerChanged(bool on) override;
    void OnTargetChanged(BaseSessionInfo::UID uid) override;
    void buttonClicked(juce::Button*) override;
    void OnLumexaChanged(const LumexaParams& p);
    void OnDunvexChanged(const DunvexParams& p);

private:
    // The panel itself is switching both blocks from the power switch, or handling a click on
    // one of its toggles: the loop between toggles, power switch and records stops here.
    bool updatingPower = false;
    bool handlingClick = false;
    // The two blocks' switches as last shown.
    bool lumexaOn = false, dunvexOn = false;
    sigslot::scoped_connection lumexaConnection, dunvexConnection;
};

// The high-pass filter's rack face on the audio setup page: the power switch and one toggle per
// filter setting ("60 Hz" alone on the broadcast microphone, "75 Hz" and "150 Hz" on the
// others). A toggle switches its setting on, or the filter off when it is that setting already
// (InputProcessingPanel).
#pragma once

#include "devices/HighPassFiltrable.h"
#include "ui/microphone/InputProcessingPanel.h"
#include "ui/processing/ToggleWithHold.h"

class InputHighPassPanel : public InputProcessingPanel, public juce::Button::Listener
{
public:
    InputHighPassPanel(Session&, Property_Base<BaseSessionInfo::UID>& target, Property_Base<PanelID>& currentPanel,
                       juce::String title, PanelID next, PanelID previous, int topReserve);
    ~InputHighPassPanel() override;

    ToggleWithHold firstToggle { nullptr, 0 };
    juce::Label firstLabel;
    ToggleWithHold secondToggle { nullptr, 0 };
    juce::Label secondLabel;

    void OnPowerChanged(bool on) override;
    void OnTargetChanged(BaseSessionInfo::UID uid) override;
    void OnHighPassChanged(HighPassFiltrable v);
    void buttonClicked(juce::Button*) override;
    void resized() override;

private:
    sigslot::scoped_connection recordConnection;
    // Set while the device's value is being shown, so that the power switch following it
    // writes nothing back.
    bool updating = false;
};

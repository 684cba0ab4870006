// The noise gate's rack face on the audio setup page: threshold, attack, hold, release, range
// (shown as how far the closed gate lowers the signal) and hysteresis (InputProcessingPanel).
#pragma once

#include "devices/usb/ProcessingParams.h"
#include "ui/microphone/InputProcessingPanel.h"

class InputNoiseGatePanel : public InputProcessingPanel
{
public:
    InputNoiseGatePanel(Session&, Property_Base<BaseSessionInfo::UID>& target, Property_Base<PanelID>& currentPanel,
                        juce::String title, PanelID next, PanelID previous, int topReserve);
    ~InputNoiseGatePanel() override;

    void ApplyToDevice() override;
    void OnPowerChanged(bool on) override;
    void OnTargetChanged(BaseSessionInfo::UID uid) override;
    void OnNoiseGateChanged(const NoiseGateParams& g);

private:
    sigslot::scoped_connection recordConnection;
};

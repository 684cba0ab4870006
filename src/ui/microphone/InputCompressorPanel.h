// The compressor's rack face on the audio setup page: threshold, ratio, attack, release and
// make-up gain (InputProcessingPanel). A record of another kind than the one with these five
// values (a microphone whose compressor is set up otherwise) leaves the knobs disabled, and the
// page writes nothing for it.
#pragma once

#include "devices/usb/ProcessingParams.h"
#include "ui/microphone/InputProcessingPanel.h"

class InputCompressorPanel : public InputProcessingPanel
{
public:
    // The kind of compressor record whose values the knobs edit.
    static constexpr int editedKind = 2;

    InputCompressorPanel(Session&, Property_Base<BaseSessionInfo::UID>& target, Property_Base<PanelID>& currentPanel,
                         juce::String title, PanelID next, PanelID previous, int topReserve);
    ~InputCompressorPanel() override;

    void ApplyToDevice() override;
    void OnPowerChanged(bool on) override;
    void OnTargetChanged(BaseSessionInfo::UID uid) override;
    void OnCompressorChanged(const CompressorParams& c);

private:
    sigslot::scoped_connection recordConnection;
};

#include "ui/microphone/InputCompressorPanel.h"

#include "devices/usb/UsbDomains.h"
#include "session/Session.h"
#include "ui/processing/ParameterRotary.h"

InputCompressorPanel::InputCompressorPanel(Session& s, Property_Base<BaseSessionInfo::UID>& t,
                                           Property_Base<PanelID>& current, juce::String title, PanelID next,
                                           PanelID previous, int reserve)
    : InputProcessingPanel(s, t, current, std::move(title), next, previous, reserve)
{
    addRotary("Threshold", "dB", -60.0f, 0.0f);
    addStyled(std::make_unique<RatioRotary>(juce::translate("Ratio"), ":1", 1.5f, 4.5f));
    addAttackRotary("Attack", "ms", 0.1f, 10.0f);
    addAttackRotary("Release", "ms", 5.0f, 200.0f);
    addRotary("Gain", "dB", 0.0f, 9.0f);
}

InputCompressorPanel::~InputCompressorPanel()
{
    recordConnection.disconnect();
}

void InputCompressorPanel::OnTargetChanged(BaseSessionInfo::UID uid)
{
    recordConnection.disconnect();
    if (uid == BaseSessionInfo::noDevice)
        return;
    auto& compressor = record().fx[0].compressor;
    recordConnection = compressor.changed.connect([this](const CompressorParams& c) {
        onMessageThread([this, c] { OnCompressorChanged(c); });
    });
    OnCompressorChanged(compressor.get());
}

void InputCompressorPanel::OnCompressorChanged(const CompressorParams& sent)
{
    // Kept as the microphone sent it; each number drawn within its knob.
    const auto c = UsbDomains::compressor.drawn(sent);
    showPower(c.enabled);
    const float values[] = { c.threshold, c.ratio, c.attack, c.release, c.gain };
    const bool editable = c.enabled && c.kind == editedKind;
    for (std::size_t i = 0; i < 5; ++i)
    {
        rotary(i).value.set(values[i]);
        rotary(i).setEnabled(editable);
    }
}

void InputCompressorPanel::OnPowerChanged(bool on)
{
    if (mirroring)
        return;
    auto& compressor = record().fx[0].compressor;
    auto c = compressor.get();
    c.enabled = on;
    compressor.set(c);
}

void InputCompressorPanel::ApplyToDevice()
{
    auto& compressor = record().fx[0].compressor;
    // What the knobs show of the record: a number the microphone sent past its knob is not
    // written back until a knob moves, and then within the knobs.
    const auto now = UsbDomains::compressor.drawn(compressor.get());
    // Only the kind the knobs stand for is written, and only when one of its five values moved:
    // the record's own equality would ignore them for other kinds, or never find two equal.
    if (now.kind != editedKind)
        return;
    auto next = now;
    next.threshold = rotary(0).value.get();
    next.ratio = rotary(1).value.get();
    next.attack = rotary(2).value.get();
    next.release = rotary(3).value.get();
    next.gain = rotary(4).value.get();
    if (next.threshold != now.threshold || next.ratio != now.ratio || next.attack != now.attack
        || next.release != now.release || next.gain != now.gain)
        compressor.set(next);
}

/*
 * Links six knobs and a power switch to the noise gate's record. Values from the microphone arrive
 * through OnNoiseGateChanged, limited to what the knobs can show, and ApplyToDevice takes the
 * knobs' values back. The power switch writes by itself, as soon as it is moved.
 */
#include "ui/microphone/InputNoiseGatePanel.h"

#include "devices/usb/UsbDomains.h"
#include "session/Session.h"
#include "ui/processing/ParameterRotary.h"

InputNoiseGatePanel::InputNoiseGatePanel(Session& s, Property_Base<BaseSessionInfo::UID>& t,
                                         Property_Base<PanelID>& current, juce::String title, PanelID next,
                                         PanelID previous, int reserve)
    : InputProcessingPanel(s, t, current, std::move(title), next, previous, reserve)
{
    // The order of these calls sets the index each knob has in rotary(), which OnNoiseGateChanged
    // and ApplyToDevice rely on: 0 is the threshold, 5 the hysteresis.
    addRotary("Threshold", "dB", -60.0f, 0.0f);
    addAttackRotary("Attack", "ms", 0.1f, 1000.0f);
    addAttackRotary("Hold", "s", 0.05f, 2.0f);
    addAttackRotary("Release", "s", 0.05f, 2.0f);
    addStyled(std::make_unique<GateRangeRotary>(juce::translate("Range"), "dB", true, 0.0f, 100.0f));
    addStyled(std::make_unique<HysteresisRotary>(juce::translate("Hysteresis"), 0.0f, 1.0f));
}

InputNoiseGatePanel::~InputNoiseGatePanel()
{
    recordConnection.disconnect();
}

void InputNoiseGatePanel::OnTargetChanged(BaseSessionInfo::UID uid)
{
    recordConnection.disconnect();
    if (uid == BaseSessionInfo::noDevice)
        return;
    auto& gate = record().fx[0].noiseGate;
    recordConnection = gate.changed.connect([this](const NoiseGateParams& g) {
        // The parameters are captured by value because the call may be posted and run after the
        // signal's argument has gone.
        onMessageThread([this, g] { OnNoiseGateChanged(g); });
    });
    OnNoiseGateChanged(gate.get());
}

void InputNoiseGatePanel::OnNoiseGateChanged(const NoiseGateParams& sent)
{
    // Kept as the microphone sent it; each number drawn within its knob.
    const auto g = UsbDomains::noiseGate.drawn(sent);
    showPower(g.enabled);
    // The record's range is negative and its knob positive: -40 shows as 40, and ApplyToDevice
    // turns it back into -40.
    const float values[] = { g.threshold, g.attack, g.hold, g.release, -g.range, g.hysteresis };
    for (std::size_t i = 0; i < 6; ++i)
    {
        rotary(i).value.set(values[i]);
        rotary(i).setEnabled(g.enabled);
    }
}

void InputNoiseGatePanel::OnPowerChanged(bool on)
{
    // showPower moves the switch to follow the record; writing in answer to that would send the
    // microphone its own value.
    if (mirroring)
        return;
    auto& gate = record().fx[0].noiseGate;
    // Starts from the record as it is, not from the drawn values, so switching the gate changes no
    // other number.
    auto g = gate.get();
    g.enabled = on;
    gate.set(g);
}

void InputNoiseGatePanel::ApplyToDevice()
{
    auto& gate = record().fx[0].noiseGate;
    // From what the knobs show of the record: a number the microphone sent past its knob is not
    // written back until a knob moves, and then within the knobs.
    const auto shown = UsbDomains::noiseGate.drawn(gate.get());
    // Starting from a copy carries over whatever has no knob, such as `enabled`. If a threshold of
    // -70 is drawn as -60, untouched knobs compare equal and -70 stays; once the attack is turned,
    // -60 is written along with it.
    auto next = shown;
    next.threshold = rotary(0).value.get();
    next.attack = rotary(1).value.get();
    next.hold = rotary(2).value.get();
    next.release = rotary(3).value.get();
    next.range = -rotary(4).value.get();
    next.hysteresis = rotary(5).value.get();
    if (next != shown)
        gate.set(next);
}

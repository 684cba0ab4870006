#include "devices/wireless/WirelessRecMode.h"

#include "devices/wireless/WirelessDomains.h"
#include "devices/wireless/WirelessFeatureMixins.h"

using RecordingMode = WirelessTxDevice::RecordingModeType;

WirelessRecMode::WirelessRecMode(WirelessTxDevice& m, bool& updatingFlag, std::uint8_t enable, std::uint8_t always,
                                 std::uint8_t manual, std::uint8_t relay, bool rel)
    : recordingMode(WirelessDomains::recordingMode, RecordingMode::off),
      model(m),
      updating(updatingFlag),
      enableCommand(enable),
      alwaysCommand(always),
      manualCommand(manual),
      relayCommand(relay),
      relayed(rel)
{
    recordingMode.changed.connect([this](RecordingMode mode) { OnRecordingModeChanged(mode); });
}

bool WirelessRecMode::write(std::uint8_t command, std::uint8_t value)
{
    writePending = true;
    return wireless::relayedSet(model, command, relayCommand, relayed, value);
}

void WirelessRecMode::OnRecordingModeChanged(RecordingMode mode)
{
    if (updating)
        return;
    // The switches go out one after the other, and a failed one stops the rest: asked on the
    // message thread, they go on the model's worker, where each write's answer is awaited (the
    // message thread only hands a write over). A model that goes first sends them where it
    // ends, unanswered.
    model.AskOffMessageThread([this, mode] { writeSwitches(mode); }, [this, mode] { writeSwitches(mode); });
}

void WirelessRecMode::writeSwitches(RecordingMode mode)
{
    if (! write(alwaysCommand, mode == RecordingMode::always ? 1 : 0))
        return;
    if (enableValue != 0
        && ! write(enableCommand, mode == RecordingMode::always || mode == RecordingMode::backup ? enableValue : 0))
        return;
    write(manualCommand, mode == RecordingMode::manual ? 1 : 0);
}

void WirelessRecMode::Poll()
{
    std::uint8_t always = 0, enabled = 0, manual = 0;
    if (! model.GetValue(alwaysCommand, &always, 1, relayCommand))
        return;
    if (! model.GetValue(enableCommand, &enabled, 1, relayCommand))
        return;
    if (readsManualCommand && ! model.GetValue(manualCommand, &manual, 1, relayCommand))
        return;
    const auto mode = manual != 0    ? RecordingMode::manual
                      : always != 0  ? RecordingMode::always
                      : enabled != 0 ? RecordingMode::backup
                                     : RecordingMode::off;
    model.GetSelfReference().apply(true, [this, mode] {
        UpdatingFromDevice u(updating);
        recordingMode.take(mode);
    });
}

#include "devices/wireless/WirelessButtonMode.h"

#include "devices/wireless/WirelessFeatureMixins.h"

using Action = WirelessDevice::ButtonModeType;
using RecordingMode = WirelessTxDevice::RecordingModeType;

WirelessButtonMode::WirelessButtonMode(WirelessDevice& m, bool& updatingFlag, int k, WirelessRecMode* rec,
                                       std::uint8_t first, std::uint8_t second, std::uint8_t relay, bool rel)
    : model(m),
      updating(updatingFlag),
      kind(k),
      recMode(rec),
      firstCommand(first),
      secondCommand(second),
      relayCommand(relay),
      relayed(rel)
{
    buttonMode.changed.connect([this](Action a) { OnButtonModeChanged(a); });
    if (recMode != nullptr)
        recordingModeLink = recMode->recordingMode.changed.connect([this](RecordingMode) { OnRecordingModeChanged(); });
}

WirelessButtonMode::~WirelessButtonMode()
{
    recordingModeLink.disconnect();
}

void WirelessButtonMode::OnButtonModeChanged(Action action)
{
    if ((updating && ! forcedWrite) || inButtonWrite)
        return;
    const bool saved = inButtonWrite;
    inButtonWrite = true;

    const auto r = recMode != nullptr ? recMode->recordingMode.get() : RecordingMode::off;
    auto newMode = r;
    std::uint8_t first = 0, second = 1;
    switch (action)
    {
        case Action::none:
            if (r == RecordingMode::manual)
                newMode = RecordingMode::off;
            break;
        case Action::marker:
            first = 1;
            if (r == RecordingMode::manual)
                newMode = RecordingMode::off;
            break;
        case Action::mute:
            if (kind == 1)
            {
                second = 0;
                if (r == RecordingMode::manual)
                    newMode = RecordingMode::off;
            }
            break;
        case Action::record:
            if (kind == 1 && recordButton)
                newMode = RecordingMode::manual;
            break;
        default: break;
    }

    writePending = true;
    wireless::relayedSet(model, firstCommand, relayCommand, relayed, first);
    if (writesSecondCommand)
    {
        writePending = true;
        wireless::relayedSet(model, secondCommand, relayCommand, relayed, second);
    }
    if (recMode != nullptr)
        recMode->recordingMode.set(newMode);
    inButtonWrite = saved;
}

void WirelessButtonMode::Poll()
{
    Read(false);
}

void WirelessButtonMode::Read(bool followsRecordingMode)
{
    std::uint8_t first = 0, second = 1;
    if (! model.GetValue(firstCommand, &first, 1, relayCommand))
        return;
    if (kind == 1 && ! model.GetValue(secondCommand, &second, 1, relayCommand))
        return;
    // The action also follows the recording mode, which the store reads where it is made. Read
    // because the recording mode changed, the action the device holds is written back with it,
    // and that change of the recording mode is not followed again.
    model.GetSelfReference().apply(true, [this, first, second, followsRecordingMode] {
        if (! followsRecordingMode)
        {
            StoreAction(first, second);
            return;
        }
        const bool savedLink = inRecordingLink, savedForced = forcedWrite;
        inRecordingLink = true;
        forcedWrite = true;
        StoreAction(first, second);
        forcedWrite = savedForced;
        inRecordingLink = savedLink;
    });
}

void WirelessButtonMode::StoreAction(std::uint8_t first, std::uint8_t second)
{
    UpdatingFromDevice u(updating);
    Action action;
    if (kind == 1)
    {
        if (recMode != nullptr && recMode->recordingMode.get() == RecordingMode::manual && recordButton)
            action = Action::record;
        else if (first == 1)
            action = Action::marker;
        else if (second == 0)
            action = Action::mute;
        else
            action = Action::none;
    }
    else
        action = first == 1 ? Action::marker : Action::none;
    buttonMode.set(action);
}

void WirelessButtonMode::OnRecordingModeChanged()
{
    if (inRecordingLink)
        return;
    model.AskOffMessageThread([this] { Read(true); });
}

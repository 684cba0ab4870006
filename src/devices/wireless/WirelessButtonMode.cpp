#include "devices/wireless/WirelessButtonMode.h"

#include "devices/wireless/WirelessDomains.h"
#include "devices/wireless/WirelessFeatureMixins.h"

using Action = WirelessDevice::ButtonModeType;
using RecordingMode = WirelessTxDevice::RecordingModeType;

WirelessButtonMode::WirelessButtonMode(WirelessDevice& m, bool& updatingFlag, int k, WirelessRecMode* rec,
                                       std::uint8_t first, std::uint8_t second, std::uint8_t relay, bool rel)
    : buttonMode(WirelessDomains::buttonMode, Action::none),
      model(m),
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
    ++buttonWrites;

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
    Read(nullptr);
}

void WirelessButtonMode::Read(const RecordingModeChange* change)
{
    std::uint8_t first = 0, second = 1;
    if (! model.GetValue(firstCommand, &first, 1, relayCommand))
        return;
    if (kind == 1 && ! model.GetValue(secondCommand, &second, 1, relayCommand))
        return;
    // The action also follows the recording mode, which the store reads where it is made.
    if (change == nullptr)
        model.GetSelfReference().apply(true, [this, first, second] { StoreAction(first, second); });
    else
        model.GetSelfReference().apply(true,
                                       [this, first, second, c = *change] { FollowRecordingMode(first, second, c); });
}

Action WirelessButtonMode::ActionOf(std::uint8_t first, std::uint8_t second) const
{
    if (kind != 1)
        return first == 1 ? Action::marker : Action::none;
    if (recMode != nullptr && recMode->recordingMode.get() == RecordingMode::manual && recordButton)
        return Action::record;
    if (first == 1)
        return Action::marker;
    return second == 0 ? Action::mute : Action::none;
}

void WirelessButtonMode::StoreAction(std::uint8_t first, std::uint8_t second)
{
    UpdatingFromDevice u(updating);
    buttonMode.take(ActionOf(first, second));
}

// Read because the recording mode changed: when the action differs from the one the button held
// at that change, it is written back with the device's switches, and that write's change of the
// recording mode is not followed again. A poll may have stored the new action in the meantime
// (without writing it): the write is still made. A write-back made since the change (a page's
// choice, or an earlier re-read's) has set the switches later than this read: it stands. A change
// the device reported (a refresh or a poll) writes nothing back: the switches read are the
// device's own, and on its first report the button still held the default when the mode came in.
void WirelessButtonMode::FollowRecordingMode(std::uint8_t first, std::uint8_t second, RecordingModeChange change)
{
    if (buttonWrites != change.writesBefore)
        return;
    const bool savedLink = inRecordingLink, savedForced = forcedWrite;
    inRecordingLink = true;
    forcedWrite = true;
    {
        UpdatingFromDevice u(updating);
        const auto action = ActionOf(first, second);
        if (action != buttonMode.get())
            buttonMode.take(action);
        else if (action != change.held && ! change.reported)
            OnButtonModeChanged(action);
    }
    forcedWrite = savedForced;
    inRecordingLink = savedLink;
}

void WirelessButtonMode::OnRecordingModeChanged()
{
    if (inRecordingLink)
        return;
    const RecordingModeChange change { buttonMode.get(), buttonWrites, updating };
    model.AskOffMessageThread([this, change] { Read(&change); });
}

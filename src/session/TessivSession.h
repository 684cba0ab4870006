// The session the engine builds: the registry of present devices (Session) tied to the disk
// formatter of the second-generation wireless recorders and to the transmitters' on-board
// storage.
//
// - While the formatter works on a device, the device's entry stays in the registry but is
//   detached from HID (no model talks to it) and its id waits in `pendingRefreshIds`; when the
//   job ends the entry is refreshed and the transmitter's storage is asked for again.
// - Whenever an entry is filled, refreshed or freed, it keeps `transmittersOutOfCase` (the
//   present transmitters with a charging case that have reported that they are out of it and
//   are not in storage mode) and asks every transmitter with storage for its volume
//   (`massStorageState` requested, which starts the session's storage-mode watch). The devices
//   the registry took while it was being built are treated the same way 500 ms after
//   construction, and a transmitter with a charging case once more when its first case report
//   arrives (until then the session does not know where it sits).
// - `GetWirelessInfo` gives the pages the wireless part of a device's record, or one shared
//   default record for a device that is not present.
//
// Every connection it makes is scoped, and the delayed pass runs on a timer the session owns (or
// holds only a weak reference to the session when a caller's delayed call runs it), so neither
// reaches a destroyed session, and a session destroyed before its pass leaves nothing queued.
// Message thread only.
#pragma once

#include "devices/jobs/LumoDiskFormatter.h"
#include "session/Session.h"

#include <functional>
#include <memory>
#include <vector>

class TessivSession : public Session
{
public:
    // Runs `task` once, about `delayMs` later, on the message thread.
    using DelayedCall = std::function<void(int delayMs, std::function<void()> task)>;

    struct Options : Session::Options
    {
        // A timer of the session's own when empty; tests hand in their own.
        DelayedCall callAfterDelay;
    };

    static constexpr int arrivalPassDelayMs = 500;

    TessivSession(HidDevices& hidDevices, FirmwareUpdater& firmwareUpdater, Property_Base<bool>& appSuspended,
                  LumoDiskFormatter& diskFormatter);
    TessivSession(HidDevices& hidDevices, FirmwareUpdater& firmwareUpdater, Property_Base<bool>& appSuspended,
                  LumoDiskFormatter& diskFormatter, Options options);
    ~TessivSession() override;

    // The wireless part of the record of the entry whose UID equals `uid` in both halves; for
    // any other UID one default record that every such caller shares (what a caller writes into
    // it, later callers see).
    WirelessInfo& GetWirelessInfo(BaseSessionInfo::UID uid);

    // Slots on the formatter's `started` and `finished` and on the session's `deviceChanged`.
    void OnFormatStarted(LumoDiskFormatter::State);
    void OnFormatFinished(LumoDiskFormatter::State);
    void OnDeviceChanged(BaseSessionInfo::UID uid);

    // The present transmitters of types 11 and 12 that have reported that they are out of
    // their charging case and are not in storage mode, in the order of GetActiveDeviceUids;
    // notifies only when the list changes.
    Property_Base<std::vector<BaseSessionInfo::UID>> transmittersOutOfCase;
    // The engine's; it outlives the session.
    LumoDiskFormatter& diskFormatter;
    // The device whose storage the formatter works on; -1 = none.
    int formattingHidId = -1;

private:
    class ArrivalPassTimer;

    std::vector<sigslot::scoped_connection> connections;
    // Per entry, the watch for the first case report of a transmitter with a charging case.
    std::vector<sigslot::scoped_connection> caseReportWatches;
    // The delayed pass holds a weak reference to this; the destructor drops it first.
    std::shared_ptr<TessivSession*> lifetime;
    // Runs the delayed pass when no delayed call was handed in; stopped with the session, so that
    // no timer of a session that has gone stays queued (or is never freed when the message loop
    // ends first).
    std::unique_ptr<ArrivalPassTimer> arrivalPassTimer;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(TessivSession)
};

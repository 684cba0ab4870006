// The common core of the audio console models: owns the console's HID link and attaches it to
// the session's tree client, tracks whether a full copy of the console's state has arrived
// (`fullSync`), holds the device-wide views, and mirrors the transfer mode, the output multi
// mode and the product id on the console's USB host port into plain observable values.
//
// While the link runs without a full copy (from its start, and again once the exchange started
// over because the link lost step with the console), a watchdog on `clock` waits for the
// console: when for `syncTimeoutMs` no chunk of its state has arrived, and no chunk of ours
// that waits to go out has gone, the link is stopped and `syncFailure` says why, until the
// link is started again. So it is when the link gave up asking for the console's state, which
// came in broken at every try (a tree larger than the host's input ring while the reader lags).
#pragma once

#include "core/Property_Base.h"
#include "console/DeviceViews.h"
#include "platform/Clock.h"
#include "session/CommsTargeteable.h"
#include "transport/HidDevices.h"
#include "transport/HidSyncMultiClientConnection.h"
#include "transport/SyncMultiClient.h"

#include <juce_events/juce_events.h>

#include <array>
#include <functional>
#include <memory>

class SyncTreeDevice : public CommsTargeteable,
                       public juce::ChangeListener,
                       public juce::Timer,
                       private SyncMultiClient::Listener
{
public:
    // How long the console may send nothing of its state while a full copy is awaited: the
    // link's own wait for a full sync that never started (HidSyncMultiClientConnection::Timing).
    static constexpr int syncTimeoutMs = 5000;
    // What `syncFailure` says then.
    static inline const juce::String noAnswerText { "The console stopped answering." };
    // And what it says when the link gave up (HidSyncMultiClientConnection::hasGivenUp).
    static inline const juce::String brokenStateText { "The console's state kept arriving incomplete." };

    // The address and the number are not used; they keep the models' constructors alike.
    SyncTreeDevice(SyncMultiClient& client, const juce::IPAddress& address, int unused, HidDevices& hid);
    ~SyncTreeDevice() override;

    virtual void deviceConnected();
    virtual void deviceDisconnected();

    // Message thread.
    void ConnectHidSync(int hidId);
    void OnActiveChanged(bool active);
    void SetCommsActive(bool active);
    void OnOutputMultiModeChanged(OutputMultiModeType mode);
    void OnTransferModeChanging(TransferModeType mode);

    void changeListenerCallback(juce::ChangeBroadcaster* sender) override;
    void timerCallback() override;

    Property_Base<bool> commsActive { false };
    Property_Base<TransferModeType> transferMode {};
    // Where the console's storage is mounted on this computer; empty when none is known.
    Property_Base<juce::String> storageVolume;
    Property_Base<bool> fullSync { false };
    // Why the link was stopped without a full copy (the watchdog's time-out, or the link's own
    // giving up); empty otherwise, and emptied when the link starts again.
    Property_Base<juce::String> syncFailure;
    Property_Base<OutputMultiModeType> outputMultiMode {};
    Property_Base<int> usbHostOnUsb2 { 0 };

    SyncMultiClient& client;
    std::shared_ptr<SyncMultiClient::Connection> connection;
    // How the console's HID link paces what it sends; set before the link is connected.
    HidSyncMultiClientConnection::Timing linkTiming;
    // The watchdog's time; the machine's steady clock when null. Set before the link starts.
    platform::Clock* clock = nullptr;

    SyncProperty<TransferModeType> syncTransferMode;
    SvSyncTypes::Output output;
    SvSyncTypes::MiscSystem miscSystem;
    SyncProperty<int> syncUsbHostOnUsb2;

    // How a mounted volume is ejected; ejectVolume on this machine unless a test sets another.
    std::function<bool(const juce::String&)> eject;
    // Emitted with the volume when it could not be ejected; the console then keeps its mode.
    sigslot::signal_st<juce::String> ejectFailed;

    bool holdsDeviceOpen() const { return openDevice != nullptr; }

private:
    struct SyncListener final : SyncPropertyBase<TransferModeType>::Listener,
                                SyncPropertyBase<OutputMultiModeType>::Listener,
                                SyncPropertyBase<int>::Listener
    {
        SyncListener(SyncTreeDevice& d) : device(d) {}
        // The mirrors take what the console holds; nothing they do then goes back to it.
        void valueChanged(SyncPropertyBase<TransferModeType>& p) override
        {
            const Following following(device);
            device.transferMode.set(p.get());
        }
        void valueChanged(SyncPropertyBase<OutputMultiModeType>& p) override
        {
            const Following following(device);
            device.outputMultiMode.set(p.get());
        }
        void valueChanged(SyncPropertyBase<int>& p) override { device.usbHostOnUsb2.set(p.get()); }
        SyncTreeDevice& device;
    };

    void listenToWatched(bool on);
    // The exchange stopped: when it is this console's and had its full copy, it starts over
    // without one, and the watchdog waits for the console again.
    void commsStopped() override;
    void watchForState();
    platform::Clock& watchClock() const { return clock != nullptr ? *clock : platform::systemClock(); }
    HidSyncMultiClientConnection* hidConnection() const
    {
        return dynamic_cast<HidSyncMultiClientConnection*>(connection.get());
    }

    SyncListener syncListener { *this };
    std::unique_ptr<HidDevices::ScopedOpen> openDevice;
    std::array<sigslot::scoped_connection, 5> connections;
    // Set while a refused mode change is put back to the console's mode.
    bool revertTransferMode = false;
    bool revertingTransferMode = false;
    // Set while the mirrors take a value from the console: it is not written back.
    bool followingConsole = false;
    // The link runs (SetCommsActive (true) until SetCommsActive (false)).
    bool linkRunning = false;
    // The watchdog: since when it waits, and the link's count of joined chunks it saw last.
    std::int64_t waitingSinceMs = 0;
    std::uint64_t chunksSeen = 0, chunksSentSeen = 0;
    struct Following
    {
        explicit Following(SyncTreeDevice& d) : device(d), was(d.followingConsole) { device.followingConsole = true; }
        ~Following() { device.followingConsole = was; }
        SyncTreeDevice& device;
        const bool was;
    };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SyncTreeDevice)
};

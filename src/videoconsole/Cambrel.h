// One video console found on the local network.
//
// Joins the console's services: the device-model base, the layout templates, file transfer,
// the OSC remote control with the device copy of the state, and the meters. Its own part is
// the connection handshake: connect on request, ask for the whole state, wait for the PiP
// layouts under a 5000 ms watchdog, and raise `ready`, which switches file transfer and
// metering on. The TCP connection is opened on a thread of its own, so that a console that does
// not answer never holds up the message thread; the watchdog runs from the request, so a
// console that refuses or does not answer fails as one whose layouts never come. Everything
// else runs on the message thread.
#pragma once

#include "session/CommsTargeteable.h"
#include "videoconsole/CambrelLayouts.h"
#include "videoconsole/discovery/CambrelDevices.h"
#include "videoconsole/remote/CambrelOscMetersClient.h"
#include "videoconsole/remote/CambrelOscRemoteControl.h"
#include "videoconsole/transfer/CambrelSFTPClient.h"

#include <juce_events/juce_events.h>

#include <memory>

class HidDevices;

class Cambrel : public CommsTargeteable,
                public CambrelLayouts,
                public CambrelSFTPClient,
                public CambrelOscRemoteControl,
                public CambrelOscMetersClient,
                private juce::Timer
{
public:
    static constexpr int watchdogMs = 5000;
    static constexpr int disconnectWaitMs = 2000;
    static constexpr const char* timeoutText = "Operation timed out";
    // What the watchdog reports instead when the console's host refused the connection.
    static constexpr const char* refusedText = "Connection refused";
    // What the user is told when a live link ends without being asked to.
    static constexpr const char* linkLostText = "Connection to the console lost";
    static constexpr const char* defaultAccountName = "velmo";

    // `oscOptions` and `sftpOptions` let tests reach a simulated console on other ports; the
    // owner names the settings folder that holds the console's host keys and login.
    Cambrel(HidDevices& hid, CambrelDevices& devices, Osc::TcpConnection::Options oscOptions = {},
            CambrelSFTPClient::Options sftpOptions = {});
    ~Cambrel() override;

    // The default name of mixer source `index`; empty for indexes without one.
    static juce::String defaultSourceName(int index);

    void OnDeviceIndexChanged(int index);
    // The file side's show folder: `folder`, or the console's default show folder (the client's
    // `defaultShowFolder` option) for an empty one. Construction applies the media path the
    // state holds, so a console that never reports one has its default folder listed.
    void SetShowFolder(const juce::String& folder);

    // One watchdog tick (the timer calls it every 5000 ms while it runs).
    void timerCallback() override;
    bool isWatchdogRunning() const { return isTimerRunning(); }
    bool isWaitingForLayouts() const noexcept { return waitingForLayouts; }
    // True while the TCP connection is being opened.
    bool isConnecting() const noexcept { return connecting; }

    sigslot::signal_st<> connectRequest;
    sigslot::signal_st<> disconnectRequest;
    sigslot::signal_st<> layoutsReady;
    sigslot::signal_st<juce::String> error;
    Property_Base<bool> ready { false };

private:
    void OnConnectRequest();
    // Opens the connection on a thread of its own; OnConnectionOpened takes the result.
    void OpenConnection();
    // `refused`: no socket, and the host refused the port.
    void OnConnectionOpened(int attempt, std::unique_ptr<juce::StreamingSocket> socket, bool refused);
    // Asks for the whole state and waits for the layouts.
    void BeginHandshake();
    void OnDisconnectRequest();
    void OnLayoutsReady();
    void OnError(const juce::String& text);
    // A link that was live and ends without our asking (the console gone, the cable pulled) is
    // reported as a failure, as a refused connection is, so that the page does not go on showing
    // the last state as live; the user may then try again.
    void OnLinkStatus(Osc::Connection::Status status);
    void OnLayoutsText(const juce::String& text);
    void ApplySourceName(int index, const std::string& name);
    void UpdateSelectedScene();

    CambrelDevices& devices;
    bool waitingForLayouts = false;
    bool timeoutReported = false;
    // The last attempt to connect failed because the console's host refused it.
    bool lastAttemptRefused = false;
    // The connection being opened, by number: a result of any other attempt is dropped.
    bool connecting = false;
    int attempt = 0;
    // True while the link is closed because we asked for it.
    bool closingLink = false;
    // What the opening threads post to; gone with the object.
    std::shared_ptr<Cambrel*> alive = std::make_shared<Cambrel*>(this);
    std::vector<sigslot::scoped_connection> links;
};

#include "videoconsole/Cambrel.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

namespace {

const char* const sourceNames[] {
    "COMBO 1",    "COMBO 2",    "COMBO 1 + 2", "WIRELESS 1", "WIRELESS 2", "VIDEO CLIPS", "SOUNDS",
    "HDMI 1 - L", "HDMI 1 - R", "HDMI 1",      "HDMI 2 - L", "HDMI 2 - R", "HDMI 2",      "HDMI 3 - L",
    "HDMI 3 - R", "HDMI 3",     "HDMI 4 - L",  "HDMI 4 - R", "HDMI 4",     "BLUETOOTH",   "USB 1",
    "USB 1 CHAT", "USB 2",      "USB 4",       "USB 5",      "CAPTURE APP",
};

// Stores a value without telling any listener.
template <typename P, typename T>
void storeQuietly(P& property, const T& value)
{
    property.changing.block();
    property.changed.block();
    property.set(value);
    property.changed.unblock();
    property.changing.unblock();
}

// After a failed connect (JUCE's socket keeps no reason): whether the console's host answered
// the port with a refusal, as a host does whose port is closed, rather than staying silent.
// One more attempt, ended by the host's answer or `timeoutMs`.
bool refusesConnections(const juce::String& host, int port, int timeoutMs)
{
    addrinfo hints {};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.toRawUTF8(), juce::String(port).toRawUTF8(), &hints, &found) != 0 || found == nullptr)
        return false;
    bool refused = false;
    for (auto* a = found; a != nullptr && ! refused; a = a->ai_next)
    {
        const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0)
            continue;
        int error = 0;
        if (::connect(fd, a->ai_addr, a->ai_addrlen) != 0)
        {
            error = errno;
            if (error == EINPROGRESS)
            {
                pollfd p { fd, POLLOUT, 0 };
                error = 0;
                if (::poll(&p, 1, timeoutMs) == 1)
                {
                    socklen_t length = sizeof(error);
                    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
                        error = 0;
                }
            }
        }
        refused = error == ECONNREFUSED;
        ::close(fd);
    }
    ::freeaddrinfo(found);
    return refused;
}

} // namespace

juce::String Cambrel::defaultSourceName(int index)
{
    constexpr int count = (int) (sizeof(sourceNames) / sizeof(sourceNames[0]));
    return index >= 0 && index < count ? juce::String(sourceNames[index]) : juce::String();
}

Cambrel::Cambrel(HidDevices& hid, CambrelDevices& d, Osc::TcpConnection::Options oscOptions,
                 CambrelSFTPClient::Options sftpOptions)
    : CommsTargeteable(hid), CambrelSFTPClient(std::move(sftpOptions)), CambrelOscRemoteControl(oscOptions), devices(d)
{
    CambrelOscMetersClient::connection = &(this->CambrelOscRemoteControl::connection);
    links.emplace_back(CambrelOscMetersClient::enabled.changed.connect(&CambrelOscMetersClient::OnEnabledChanged,
                                                                        static_cast<CambrelOscMetersClient*>(this)));

    for (int k = 0; k < numPanelButtons; ++k)
        links.emplace_back(panelButtons[(size_t) k].pressed.changed.connect([this, k](bool down) { SendButton(k, down ? 1 : 0); }));

    for (int k = 0; k < numAudioSources; ++k)
    {
        auto& name = audioSources[(size_t) k].name;
        links.emplace_back(name.changed.connect([this, k](const std::string& n) { ApplySourceName(k, n); }));
        ApplySourceName(k, name.get());
    }

    links.emplace_back(deviceIndex.changed.connect(&Cambrel::OnDeviceIndexChanged, this));
    links.emplace_back(connectRequest.connect(&Cambrel::OnConnectRequest, this));
    links.emplace_back(disconnectRequest.connect(&Cambrel::OnDisconnectRequest, this));
    links.emplace_back(layoutsReady.connect(&Cambrel::OnLayoutsReady, this));
    links.emplace_back(error.connect(&Cambrel::OnError, this));

    accountName.set(defaultAccountName);

    // One way only: ready switches file transfer and metering, never the other way round.
    CambrelSFTPClient::enabled.set(ready.get());
    links.emplace_back(ready.changed.connect(&Property_Base<bool>::setAlways, &(this->CambrelSFTPClient::enabled)));
    CambrelOscMetersClient::enabled.set(ready.get());
    links.emplace_back(ready.changed.connect(&Property_Base<bool>::setAlways, &(this->CambrelOscMetersClient::enabled)));
    links.emplace_back(CambrelOscRemoteControl::connection.statusChanged.connect(&Cambrel::OnLinkStatus, this));

    links.emplace_back(sceneTransitionStatus.changed.connect([this](const TransitionStatusInfo&) { UpdateSelectedScene(); }));
    links.emplace_back(switchingMode.changed.connect([this](SwitchingModeType) { UpdateSelectedScene(); }));

    links.emplace_back(pipLayoutsText.changed.connect(&Cambrel::OnLayoutsText, this));
    links.emplace_back(mediaPath.changed.connect(&Cambrel::SetShowFolder, this));
    SetShowFolder(mediaPath.get());
}

Cambrel::~Cambrel()
{
    alive.reset();
    CambrelSFTPClient::enabled.set(false);
    CambrelOscMetersClient::enabled.set(false);
    stopTimer();
    links.clear();
    CambrelOscRemoteControl::connection.Disconnect(disconnectWaitMs, false);
}

void Cambrel::ApplySourceName(int index, const std::string& name)
{
    if (! inRange(index, numAudioSources))
        return;
    const std::string applied = name.empty() ? defaultSourceName(index).toStdString() : name;
    audioSources[(size_t) index].name.set(applied);
}

void Cambrel::UpdateSelectedScene()
{
    const auto status = sceneTransitionStatus.get();
    pgmScene.set(switchingMode.get() == SwitchingModeType::instant ? status.programScene : status.previewScene);
}

void Cambrel::OnDeviceIndexChanged(int index)
{
    for (auto& b : panelButtons)
    {
        b.colour.set(0);
        b.pressed.set(false);
        b.flash.set(false);
    }
    if (index == -1)
        return;
    const auto info = devices.GetDeviceInfo(index);
    if (! info)
        return;
    // The session copy receives the name when the session links the two copies.
    storeQuietly(deviceName, info->name);
    hostAddress = info->address;
    // The serial number keys the console's pinned host key; it is set before the address.
    serialNumber.set(info->serialNo);
    host.set(info->address);
}

void Cambrel::SetShowFolder(const juce::String& folder)
{
    showFolder.set(folder.isEmpty() ? CambrelSFTPClient::getOptions().defaultShowFolder : folder);
}

void Cambrel::OnConnectRequest()
{
    if (hostAddress.isEmpty())
        return;
    if (CambrelOscRemoteControl::connection.IsConnected())
    {
        BeginHandshake();
        return;
    }
    waitingForLayouts = true;
    timeoutReported = false;
    lastAttemptRefused = false;
    startTimer(watchdogMs);
    // An attempt under way goes on; its end begins the handshake.
    if (! connecting)
        OpenConnection();
}

void Cambrel::OpenConnection()
{
    connecting = true;
    const int number = ++attempt;
    const auto& options = CambrelOscRemoteControl::connection.GetOptions();
    std::weak_ptr<Cambrel*> owner = alive;
    std::thread([owner, number, host = hostAddress, port = options.port, limit = options.connectTimeoutMs] {
        auto opened = std::make_shared<std::unique_ptr<juce::StreamingSocket>>(
            Osc::TcpConnection::OpenSocket(host, port, limit));
        const bool refused = *opened == nullptr && refusesConnections(host, port, limit);
        // Without a message loop any more, or without the object, the socket closes here.
        juce::MessageManager::callAsync([owner, number, opened, refused] {
            if (auto self = owner.lock())
                (*self)->OnConnectionOpened(number, std::move(*opened), refused);
        });
    }).detach();
}

void Cambrel::OnConnectionOpened(int number, std::unique_ptr<juce::StreamingSocket> socket, bool refused)
{
    if (number != attempt)
        return;
    connecting = false;
    lastAttemptRefused = refused;
    // A failure is left to the watchdog, which reports it when its time is up; a connection
    // that comes after the wait has ended is not taken.
    if (socket == nullptr || ! waitingForLayouts)
        return;
    closingLink = true; // a link the new one replaces is not lost
    const bool attached = CambrelOscRemoteControl::connection.Attach(std::move(socket), false);
    closingLink = false;
    if (attached)
        BeginHandshake();
}

void Cambrel::BeginHandshake()
{
    waitingForLayouts = true;
    timeoutReported = false;
    refreshRequest();
    timeRequest();
    showRequest();
    pipLayoutsRequest();
    startTimer(watchdogMs);
}

void Cambrel::OnDisconnectRequest()
{
    // A disconnect the user asked for is no time-out: the wait ends here, and a connection
    // still being opened is not taken.
    waitingForLayouts = false;
    connecting = false;
    ++attempt;
    stopTimer();
    // The console is left: nothing here shows its Bluetooth page any more, so it stops being
    // discoverable before the link closes.
    if (ready.get() && btDiscover.get())
        btDiscover.set(false);
    closingLink = true;
    CambrelOscRemoteControl::connection.Disconnect(disconnectWaitMs, true);
    closingLink = false;
    ready.set(false);
}

void Cambrel::OnLinkStatus(Osc::Connection::Status status)
{
    if (status != Osc::Connection::Status::Disconnected || closingLink || ! ready.get())
        return;
    ready.set(false);
    if (! error.blocked())
        error(juce::String(linkLostText));
}

void Cambrel::OnLayoutsReady()
{
    waitingForLayouts = false;
    ready.set(true);
}

void Cambrel::OnError(const juce::String&)
{
    waitingForLayouts = false;
    ready.set(false);
}

void Cambrel::timerCallback()
{
    // Only a wait for the layouts can time out; a disconnect has ended it.
    if (ready.get() || timeoutReported || ! waitingForLayouts)
        return;
    timeoutReported = true;
    // A console that refused the connection did answer: saying it timed out would send the
    // user looking at the network instead of the console.
    if (! error.blocked())
        error(juce::String(lastAttemptRefused && ! CambrelOscRemoteControl::connection.IsConnected() ? refusedText
                                                                                                     : timeoutText));
}

void Cambrel::OnLayoutsText(const juce::String& text)
{
    if (! waitingForLayouts || text.isEmpty())
        return;
    layoutGroups = CambrelLayouts::parse(text);
    if (const auto layer = defaultLayer(layoutGroups))
    {
        defaultLayerScale = layer->scale;
        defaultLayerX = layer->left;
        defaultLayerY = layer->top;
    }
    stopTimer();
    layoutsReady();
}

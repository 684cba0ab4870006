// The device copy of one video console's state, bound to the console over OSC both ways.
//
// Every member of the state that the application may change has a bridge or a command slot:
// a change made here (or forwarded from the session copy by the link) leaves as one message.
// Every message from the console reaches OnOscMessage on the message thread and is written into
// the record through the bridge of its property, so nothing the console reports is sent back.
//
// Construction sends nothing; the device object asks for the whole state after it connects.
// Destruction removes the bridges first, then closes the connection, then the record goes.
#pragma once

#include "transport/OscConnection.h"
#include "videoconsole/model/CambrelInfo.h"
#include "videoconsole/remote/CambrelControls.h"
#include "videoconsole/remote/SceneBridges.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

class ZblShow;

class CambrelOscRemoteControl : public CambrelInfo
{
public:
    // `sendThrough`, when given, takes every message in place of `connection` (tests capture
    // the messages that way); `connection` still delivers what the console sends.
    explicit CambrelOscRemoteControl(Osc::TcpConnection::Options options = {}, Osc::Connection* sendThrough = nullptr);
    virtual ~CambrelOscRemoteControl();

    CambrelOscRemoteControl(const CambrelOscRemoteControl&) = delete;
    CambrelOscRemoteControl& operator=(const CambrelOscRemoteControl&) = delete;

    // "/device/button" with the button's number (0 to 111) and its state (0 or 1).
    void SendButton(int button, int state);

    // Routes one message from the console; true when it was recognised.
    bool OnOscMessage(const juce::OSCMessage& message);

    // Whether the console's messages to `address` each carry the whole latest value of one thing
    // (the meters, the mixer's and the device's settings), so that while one waits for the
    // message thread a newer one may take its place. Lists, logs, the show and its records are
    // built message by message and never merged. Any thread.
    static bool ReportsLatestValueOnly(const juce::String& address);

    // The parsers of the console's reports, one per family of addresses; each does what the
    // dispatcher does for such a message and returns whether it recognised it. Each cuts its
    // part off the front of `address`, in place: "/show/", "/device/", "/diskStatus/" and
    // "/videoIn/" off the whole address; the show's record parsers take what the show parser
    // left and cut "scene/", "MediaFiles/" or "OverlayFiles/"; the layer parser takes its scene
    // (0-based) and the text after "layer/". An address without the part is not recognised and
    // left alone. The dispatcher keeps the same work worked out for each address it has seen
    // (RouteOf).
    bool ParseShowMessage(juce::String& address, const juce::OSCMessage& message);
    bool ParseSceneMessage(juce::String& address, const juce::OSCMessage& message);
    bool ParseSceneLayerMessage(int scene, const juce::String& rest, const juce::OSCMessage& message);
    bool ParseMediaFilesMessage(juce::String& address, const juce::OSCMessage& message);
    bool ParseOverlayFilesMessage(juce::String& address, const juce::OSCMessage& message);
    bool ParseVideoInMessage(juce::String& address, const juce::OSCMessage& message);
    bool ParseDeviceMessage(juce::String& address, const juce::OSCMessage& message);
    bool ParseDiskStatusMessage(juce::String& address, const juce::OSCMessage& message);

    // Writes a whole show into the record through the bridges. Sends nothing only because the
    // caller has switched sending off.
    void ApplyShowXml(const ZblShow& show);

    // One field of one record from its text, as the console's messages and show files give it.
    // Numbers are 0-based; a record the state does not have is left alone (false).
    bool SetSceneField(int scene, const juce::String& field, const juce::String& text);
    bool SetSceneLayerField(int scene, int layer, const juce::String& field, const juce::String& text);
    bool SetMediaSceneField(int media, const juce::String& field, const juce::String& text);
    bool SetVideoSourceField(int input, const juce::String& field, const juce::String& text);

    void AddWifiAccessPoint(const WifiAccessPoint& point);

    // The connection every message leaves through.
    Osc::Connection& sender() noexcept { return out; }

    // ---- Members, in declaration order ----------------------------------------------------

    Osc::TcpConnection connection;

    template <typename T, typename U = T>
    using Bridge = std::unique_ptr<OSCPropertyBridge<T, U>>;

    Bridge<juce::String> showNameBridge;
    Bridge<juce::String> deviceNameBridge;
    Bridge<LanguageType, juce::String> languageBridge;
    Bridge<juce::Time> timeDateTimeBridge;
    Bridge<bool> time24HBridge;
    Bridge<int> timeZoneBridge;
    Bridge<float> brightnessBridge;
    Bridge<int> fanBridge;
    Bridge<int> pipLayoutTypeBridge;
    Bridge<ZblUpdateMode> updateModeBridge;
    Bridge<UsbRoleType> usb1RoleBridge;

    std::vector<std::unique_ptr<VideoInputBridgeSet>> videoInputBridges;
    std::vector<std::unique_ptr<SceneBridge>> sceneBridges;
    std::unique_ptr<SceneBridge> extraSceneBridge;
    std::vector<std::unique_ptr<MediaSceneBridge>> mediaSceneBridges;
    std::vector<std::unique_ptr<OverlaySceneBridge>> overlaySceneBridges;

    Bridge<SwitchingModeType, juce::String> switchingModeBridge;
    Bridge<HdmiOutputType, juce::String> hdmiOut1Bridge;
    Bridge<HdmiOutputType, juce::String> hdmiOut2Bridge;
    Bridge<HdmiOutputType, juce::String> usbOutBridge;
    Bridge<int> frameRateBridge;
    Bridge<bool> videoInRecBridge;
    Bridge<bool> ftbEnableBridge;
    Bridge<bool> recordBridge;
    Bridge<bool> liveBridge;
    Bridge<OnAirModeType, juce::String> onAirModeBridge;
    Bridge<TransitionType, juce::String> transitionBridge;
    Bridge<TransitionSubType, juce::String> transitionDataBridge;
    Bridge<bool> invertWipeBridge;
    Bridge<int> transitionTimeBridge;

    Bridge<bool> wifiEnabledBridge;
    Bridge<ConnectionStatus> wifiStatusBridge;
    Bridge<ConnectionStatus> wiredStatusBridge;
    Bridge<bool> btDiscoverBridge;

    std::unique_ptr<class AudioMixerOscRemoteControl> audioMixerControl;
    std::unique_ptr<AudioSettingsOscRemoteControl> audioSettingsControl;
    std::unique_ptr<AutoSwitchingOscRemoteControl> autoSwitchingControl;
    std::unique_ptr<CambrelLogsOsc> logsControl;
    std::vector<std::unique_ptr<StreamBridgeSet>> streamBridges;
    std::unique_ptr<MediaMetaDataBridge> mediaMetaDataBridge;
    std::unique_ptr<LogoBridge> logoBridge;
    // The reports set into properties that nothing sends back (states, addresses, lists), each
    // through its domain.
    struct Reports;
    std::unique_ptr<Reports> reports;

    juce::String hostAddress;
    float defaultLayerScale = 0.25f;
    int defaultLayerX = 96;
    int defaultLayerY = 756;

private:
    void Send(const juce::OSCMessage& message);
    void Send(const juce::String& address);
    void SendInts(const juce::String& address, std::initializer_list<int> values);
    void SendStrings(const juce::String& address, std::initializer_list<juce::String> values);

    void BuildDeviceBridges();
    void BuildVideoInputBridges();
    void BuildSceneCommands();
    void BuildMediaAndOverlayCommands();
    void BuildShowBridges();
    void BuildStreams();
    void BuildNetwork();
    void BuildReports();

    // The pages' requests, each connected to its signal.
    void OnTimeRequest();
    void OnRefreshRequest();
    void OnShowRequest();
    void OnPipLayoutsRequest();
    void OnLoadShowRequest(juce::String name);
    void OnPipLayoutElementRequest(std::pair<int, PipLayoutElement> request);
    void OnTemplateScene(int n);
    void OnCustomScene(int n);
    void OnClearScene(int n);
    void OnMoveScene(std::pair<int, int> move);
    void OnAssignMediaFile(std::pair<int, juce::String> request);
    void OnRemoveMediaFile(int media);
    void OnMoveMediaFile(std::pair<int, int> move);
    void OnAssignOverlayFile(std::pair<int, juce::String> request);
    void OnRemoveOverlayFile(int overlay);
    void OnMoveOverlayFile(std::pair<int, int> move);
    void OnAddStream();
    void OnDeleteStream(int stream);
    void OnBtUnpair();
    void OnWifiScan();
    void OnWifiConnect(std::pair<juce::String, juce::String> request);
    void OnWifiDelete();
    void OnEnvelopeReleased(int media);
    void ApplyWholeShow(const juce::String& text);
    void ApplyShowList(const juce::String& rest, const juce::OSCMessage& message);
    void ApplyWifiAccessPoint(const juce::String& rest, const juce::OSCMessage& message);
    void ResetLayers(int scene);

    // The fields of the numbered records, worked out from their text once per address; each
    // Apply* does what the matching Set*Field does for that field.
    enum class SceneLeaf : int;
    enum class LayerLeaf : int;
    enum class MediaLeaf : int;
    enum class VideoInLeaf : int;
    static VideoInLeaf VideoInLeafNamed(const juce::String& field);
    bool ApplySceneLeaf(int scene, SceneLeaf leaf, const juce::String& text);
    bool ApplyLayerLeaf(int scene, int layer, LayerLeaf leaf, const juce::String& text);
    bool ApplyMediaLeaf(int media, MediaLeaf leaf, const juce::String& text);
    bool ApplyVideoInLeaf(int input, VideoInLeaf leaf, const juce::String& text);

    // What a message to one address does, worked out from the address alone: the numbers and
    // leaves in it are read once, and the route then acts on each message's arguments. True
    // when the message was recognised.
    using Route = std::function<bool(const juce::OSCMessage&)>;
    Route RouteOf(const juce::String& address);
    // Each takes the address without its prefix; the layer route its scene (0-based) and the
    // text after "layer/".
    Route ShowRoute(const juce::String& rest);
    Route StreamRoute(const juce::String& rest);
    Route SceneRoute(const juce::String& rest);
    Route LayerRoute(int scene, const juce::String& rest);
    Route MediaFilesRoute(const juce::String& rest);
    Route OverlayFilesRoute(const juce::String& rest);
    Route VideoInRoute(const juce::String& rest);
    Route DeviceRoute(const juce::String& rest);
    Route DiskStatusRoute(const juce::String& rest);

    // The routes of the addresses seen so far. A console uses a few thousand addresses at most;
    // beyond this many, new ones are worked out for each message and not kept.
    static constexpr std::size_t maxRoutes = 8192;
    // Hashes the address's bytes at once, not character by character.
    struct AddressHash
    {
        std::size_t operator()(const juce::String& s) const noexcept
        {
            return std::hash<std::string_view>()(std::string_view(s.toRawUTF8()));
        }
    };
    // A report's address usually shares its text with the key (both come from the decoder's
    // parsed addresses): the same text is equal without a comparison.
    struct AddressEqual
    {
        bool operator()(const juce::String& a, const juce::String& b) const noexcept
        {
            const char* x = a.toRawUTF8();
            const char* y = b.toRawUTF8();
            return x == y || std::strcmp(x, y) == 0;
        }
    };
    std::unordered_map<juce::String, Route, AddressHash, AddressEqual> routes;
    // Kept routes by the place of their key's characters; routes are never dropped, so an entry
    // stays valid. Two ways per set, the newer first, so that two addresses whose texts fall
    // into one set do not keep pushing each other out.
    struct RecentRoute
    {
        const char* text = nullptr;
        const Route* route = nullptr;
    };
    static constexpr int recentRouteSetBits = 7;
    std::array<RecentRoute, 2 << recentRouteSetBits> recentRoutes {};

    Osc::Connection& out;
    // The last layer source type name the console reported, for the "source_file" that follows.
    juce::String lastSourceTypeName;
    std::vector<sigslot::scoped_connection> commandSlots;
    sigslot::scoped_connection receiveSlot;
};

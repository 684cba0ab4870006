// The whole state of one video console as the application knows it.
//
// Every value a page shows or edits is an observable property; every request a page makes of
// the console is a signal. Two copies exist per connected console: the device copy, which the
// remote control keeps in step with the console, and the session copy, to which the pages bind.
// chain() and unchain() (CambrelInfoLinks.h) join and separate them.
//
// A record can be moved while nothing listens to it yet: the properties take the values over
// without their listeners, the plain signals take their slots along, and the scene, media and
// overlay records are built anew and take the values by their held assignments. Otherwise
// references to members stay valid for the record's life. Everything here lives on the message
// thread.
#pragma once

#include "core/Property_Base.h"
#include "devices/wireless/WirelessDevice.h"
#include "videoconsole/mixer/AudioInputSource.h"
#include "videoconsole/model/ButtonMode.h"
#include "videoconsole/model/LevorixInfo.h"
#include "videoconsole/model/MediaPlayMode.h"
#include "videoconsole/model/MultiLayerSource.h"
#include "videoconsole/model/NanSafeProperty.h"
#include "videoconsole/model/ZoppaPad.h"

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class HoldableOnChange;

// Metadata of media files, by key.
using CambrelMediaMetaData = std::unordered_map<juce::String, juce::var>;

// Metadata maps compare entry by entry whatever their bucket order; for the links, two NaN
// numbers count as equal so that a NaN cannot bounce between linked copies.
template <>
struct NanSafeEquality<CambrelMediaMetaData>
{
    static bool equal(const CambrelMediaMetaData& a, const CambrelMediaMetaData& b);
};

class CambrelInfo
{
public:
    // ---- Enumerations (the console's own codes) ----------------------------------------------

    enum class Model : int { studio = 0, compact = 1, pro = 2, unknown = 3 };

    enum class LanguageType : int { en = 0, es = 1, fr = 2, it = 3, pt = 4, de = 5, ru = 6 };

    enum class SwitchingModeType : int { instant = 0, preview = 1, studioLeft = 2, studioRight = 3 };

    enum class OnAirModeType : int { stream = 0, record = 1, recordStream = 2 };

    enum class HdmiOutputType : int
    {
        program = 0, preview = 1, multi = 2,
        camera1 = 3, camera2 = 4, camera3 = 5, camera4 = 6, camera5 = 7, camera6 = 8,
        bypass = 9
    };

    enum class KeyModeType : int { none = 0, chroma = 1, luma = 2 };

    enum class TransitionType : int { cut = 0, fade = 1, dip = 2, wipe = 3, effect = 4, stinger = 5 };

    enum class TransitionSubType : int
    {
        none = 0, dipBlack = 1, leftRight = 2, topBottom = 3,
        boxTopLeft = 4, boxTopRight = 5, boxBottomRight = 6, boxBottomLeft = 7,
        corners = 8, barnDoorVertical = 9, barnDoorHorizontal = 10, diagonal1 = 11, diagonal2 = 12
    };

    enum class StreamQuality : int { low = 0, medium = 1, high = 2 };

    enum class PgmRecordQuality : int { normal = 0, high = 1 };

    enum class MultitrackType : int { off = 0, preFader = 1, postFader = 2 };

    enum class HeadphoneType : int { studioHeadphones = 0, highSensitivity = 1, lowSensitivity = 2 };

    enum class OutputMixSelection : int { liveMix = 0, mixMinus = 1, custom = 2 };

    enum class UsbRoleType : int { computer = 0, devices = 1 };

    // One of the 27 sources of the audio mixer, by its number (the index of its record); 27 and
    // -1 name no source.
    enum class AudioSourceType : int
    {
        combo1 = 0, combo2 = 1, combo12 = 2, wireless1 = 3, wireless2 = 4, videoClips = 5, sounds = 6,
        hdmi1Left = 7, hdmi1Right = 8, hdmi1 = 9, hdmi2Left = 10, hdmi2Right = 11, hdmi2 = 12,
        hdmi3Left = 13, hdmi3Right = 14, hdmi3 = 15, hdmi4Left = 16, hdmi4Right = 17, hdmi4 = 18,
        bluetooth = 19, usb1 = 20, usb1Chat = 21, usb2 = 22, usb4 = 23, usb5 = 24, captureApp = 25,
        spare = 26, none = 27
    };

    // The mixes of the audio mixer, the number of each source's mix send; 0 is the live mix.
    enum class MixType : int
    {
        liveMix = 0, headphone1 = 1, headphone2 = 2, monitor = 3, recording = 4, bluetooth = 5,
        usb1 = 6, usb1Chat = 7, usb2 = 8, usb4 = 9, usb5 = 10
    };

    // The console's update mode; only code 3 means something to the pages.
    enum class ZblUpdateMode : int { };

    enum class AudioDelayUnit : int { frames = 0, milliseconds = 1 };

    enum class AutoSwitchingPriority : int { low = 0, medium = 1, high = 2 };

    enum class AutoSwitchingMinHold : int { relaxed = 0, neutral = 1, fast = 2 };

    enum class LogoJustification : int { topLeft = 0, topRight = 1, bottomLeft = 2, bottomRight = 3 };

    enum class LogsStateType : int { idle = 0, preparing = 1, ready = 2 };

    enum class ConnectionStatus : int { disconnected = 0, acquiringAddress = 1, pending = 2, connected = 3 };

    enum class VideoSourceType : int
    {
        hdmi1 = 0, hdmi2 = 1, hdmi3 = 2, hdmi4 = 3, usb1 = 4, usb2 = 5, usb4 = 6, usb5 = 7, none = 8
    };

    // Every code other than 0 counts as locked.
    enum class LockType : int { unlocked = 0, locked = 1 };

    // ---- Small value records ------------------------------------------------------------------

    // The console's report of a scene transition.
    struct TransitionStatusInfo
    {
        std::int32_t previewScene = -1;
        std::int32_t programScene = -1;
        std::int32_t auxiliary1 = 0;
        std::int32_t auxiliary2 = 0;

        bool operator==(const TransitionStatusInfo&) const noexcept = default;
    };

    // Geometry of a scene layer or an overlay in 1920 x 1080 picture coordinates. rect3 is
    // where the layer is drawn on the picture.
    struct TransformInfo
    {
        juce::Rectangle<int> rect1 { 0, 0, 1920, 1080 };
        juce::Rectangle<float> rect2 { 0.0f, 0.0f, 1920.0f, 1080.0f };
        juce::Rectangle<int> rect3 { 0, 0, 1920, 1080 };

        // Field by field; +0 equals -0, and a NaN equals a NaN (so a NaN is no change, and
        // cannot bounce between two linked copies).
        bool operator==(const TransformInfo& o) const noexcept;
    };

    struct PipLayoutElement
    {
        MultiLayerSource::Type sourceType = MultiLayerSource::Type::none;
        juce::String sourceText;

        bool operator==(const PipLayoutElement& o) const
        {
            return sourceType == o.sourceType && sourceText == o.sourceText;
        }
    };

    // One network found by the console's Wi-Fi scan.
    struct WifiAccessPoint
    {
        juce::String ssid;
        bool connected = false;
        bool secured = false;
        float level = 0.0f; // 0 to 1

        bool operator==(const WifiAccessPoint& o) const noexcept;
    };

    using MediaMetaData = CambrelMediaMetaData;

    // ---- Nested records -----------------------------------------------------------------------

    struct MixerSettingsInfo
    {
        MixerSettingsInfo();
        // The audio masks are built anew with the other's values.
        MixerSettingsInfo(MixerSettingsInfo&& o);

        int version = 9;
        Property_Base<HeadphoneType> phones1Type { HeadphoneType::studioHeadphones };
        Property_Base<HeadphoneType> phones2Type { HeadphoneType::studioHeadphones };
        Property_Base<MultitrackType> recMulti { MultitrackType::off };
        Property_Base<MultitrackType> usbMulti { MultitrackType::off };
        Property_Base<bool> recBypassProc { false };
        Property_Base<bool> usbBypassProc { false };
        Property_Base<bool> hdmiOutEnabled { true };
        Property_Base<bool> fixedLevel { false };
        Property_Base<PgmRecordQuality> pgmRecordMode { PgmRecordQuality::normal };
        std::array<Property_Base<OutputMixSelection>, 11> outputMixSelections;
        // Filled with 7, 7 and 6 elements when built; never resized. unique_ptr keeps each
        // element where it is.
        std::vector<std::unique_ptr<Property_Base<std::uint64_t>>> sceneAudioMasks;
        std::vector<std::unique_ptr<Property_Base<std::uint64_t>>> mediaAudioMasks;
        std::vector<std::unique_ptr<Property_Base<std::uint64_t>>> inputAudioMasks;

        static constexpr int numSceneMasks = 7;
        static constexpr int numMediaMasks = 7;
        static constexpr int numInputMasks = 6;
    };

    struct AudioDelay
    {
        Property_Base<bool> on { false };
        Property_Base<AudioDelayUnit> displayUnit { AudioDelayUnit::milliseconds };
        Property_Base<int> valueMs { 0 };
    };

    struct SceneLayer
    {
        Property_Base<int> layerIndex { -1 };
        Property_Base<juce::String> name;
        Property_Base<TransformInfo> transform;
        Property_Base<bool> transformHold { false };
        Property_Base<MultiLayerSource> source;
    };

    struct Scene
    {
        static constexpr int numLayers = 10;

        Scene();
        ~Scene();
        Scene(const Scene&) = delete;
        // Built as a new scene, then assigned the other's values (the requests' slots stay).
        Scene(Scene&& o);
        // assignWithSingleNotify.
        Scene& operator=(const Scene& o);

        Property_Base<juce::String> name;
        Property_Base<int> layout { -1 };
        Property_Base<bool> borderEnable { false };
        Property_Base<int> borderSize { 2 };
        Property_Base<juce::Colour> borderColour { juce::Colour(0xff2c2c2cu) };
        Property_Base<bool> borderHold { false };
        std::array<SceneLayer, numLayers> layers;
        sigslot::signal_st<> addLayerRequest;
        sigslot::signal_st<int> deleteLayerRequest;
        sigslot::signal_st<std::pair<int, int>> moveLayerRequest;
        std::shared_ptr<HoldableOnChange> onChange;
    };

    // One media button.
    struct MediaScene
    {
        MediaScene();
        ~MediaScene();
        MediaScene(const MediaScene&) = delete;
        // Built as a new record, then assigned the other's values.
        MediaScene(MediaScene&& o);
        // assignWithSingleNotifySmall.
        MediaScene& operator=(const MediaScene& o);

        Property_Base<juce::String> name;
        Property_Base<juce::String> file_path;
        FloatProperty media_in_start { 0.0f };
        FloatProperty media_in_end { 0.0f };
        FloatProperty media_out_start { 1.0f };
        FloatProperty media_out_end { 1.0f };
        Property_Base<ZoppaPad::PressModeType> press_mode { ZoppaPad::PressModeType::toggle };
        Property_Base<bool> replay { false };
        Property_Base<MediaPlayMode> next_scene_type;
        Property_Base<bool> envelopeHold { false };
        std::shared_ptr<HoldableOnChange> onChange;
    };

    struct OverlayScene
    {
        OverlayScene();
        ~OverlayScene();
        OverlayScene(const OverlayScene&) = delete;
        // Built as a new record, then assigned the other's values.
        OverlayScene(OverlayScene&& o);
        // assignOverlaySceneWithSingleNotify.
        OverlayScene& operator=(const OverlayScene& o);

        Property_Base<juce::String> name;
        Property_Base<juce::String> file_path;
        Property_Base<TransformInfo> transform;
        Property_Base<bool> transition { true };
        Property_Base<int> transitionTime { 500 };
        Property_Base<bool> transformHold { false };
        std::shared_ptr<HoldableOnChange> onChange;
    };

    // One stream profile slot; index -1 while the slot is free.
    struct Stream
    {
        Property_Base<int> index { -1 };
        Property_Base<bool> enabled { false };
        Property_Base<juce::String> name;
        Property_Base<juce::String> server;
        Property_Base<juce::String> streamKey;
        Property_Base<StreamQuality> bitRate { StreamQuality::medium };
    };

    // One video input.
    struct VideoSource
    {
        Property_Base<int> index { -1 };
        Property_Base<juce::String> name;
        Property_Base<VideoSourceType> sourceType { VideoSourceType::none };
        Property_Base<juce::String> standard;
        Property_Base<KeyModeType> keyMode { KeyModeType::none };
        Property_Base<std::uint32_t> chromaKeyColour { 0xff00u };
        Property_Base<MultiLayerSource::Type> bkgSource { MultiLayerSource::Type::none };
        Property_Base<bool> keyAdvanced { false };
        Property_Base<juce::String> sourceFile;
        FloatProperty engHue { 0.0f };
        FloatProperty engA { 0.25f };
        FloatProperty engB { 0.0f };
        FloatProperty engKeyLift { 0.0f };
        FloatProperty engKeyGain { 0.0f };
        FloatProperty engLumaSup { 0.0f };
        FloatProperty engLumaComp { 0.0f };
        FloatProperty engMaskX { 0.0f };
        FloatProperty engMaskY { 0.0f };
        FloatProperty engMaskW { 1.0f };
        FloatProperty engMaskH { 1.0f };
        Property_Base<bool> engKeyBypass { false };
    };

    // One source of the console's audio mixer, with the wireless transmitter or hosted USB
    // microphone that may feed it.
    class AudioSource : public AudioInputSource<12>
    {
    public:
        AudioSource();
        AudioSource(AudioSource&& o);
        ~AudioSource() override;

        Property_Base<int> index { 0 };
        sigslot::signal_st<> linkRequest;
        sigslot::signal_st<> unlinkRequest;
        sigslot::signal_st<> resetRequest;
        Property_Base<WirelessDevice::PairingState> wirelessState { WirelessDevice::PairingState::notPaired };
        Property_Base<WirelessMicrophoneType> wirelessType { WirelessMicrophoneType(6) };
        Property_Base<bool> wirelessConnected { false };
        Property_Base<int> wirelessSignalQuality { 0 };
        Property_Base<int> wirelessBatteryLevel { 0 };
        Property_Base<bool> wirelessCharging { false };
        Property_Base<bool> wirelessRecord { false };
        Property_Base<bool> wirelessRemoteMute { false };
        Property_Base<WirelessDevice::TrimoraMode> wirelessTrimora { WirelessDevice::TrimoraMode::off };
        Property_Base<bool> wirelessPad { false };
        Property_Base<std::uint16_t> wirelessPid { 0 };
        Property_Base<bool> wirelessUpdateRequired { false };
        Property_Base<HighPassFiltrable> usbHpf { HighPassFiltrable::off };
        Property_Base<bool> usbPad { false };
        Property_Base<bool> usbHfBoost { false };
        Property_Base<std::string> txRfid;
    };

    struct LogsInfo
    {
        sigslot::signal_st<> prepare;
        Property_Base<LogsStateType> state { LogsStateType::idle };
        Property_Base<bool> crashLogsPresent { false };
    };

    // One of the console's panel buttons.
    struct PanelButton
    {
        Property_Base<int> colour { 0 };
        Property_Base<bool> pressed { false };
        Property_Base<bool> flash { false };
    };

    // Link k: scenes 0-6 for k = 0-6, video inputs 0-5 for k = 7-12. Bit n of linksMask links
    // audio source n.
    struct AutoSwitchingLink
    {
        Property_Base<bool> enabled { false };
        Property_Base<AutoSwitchingPriority> priority { AutoSwitchingPriority::medium };
        Property_Base<std::uint64_t> linksMask { 0 };
    };

    struct AutoSwitchingInfo
    {
        static constexpr int numLinks = 13;

        int version = 1;
        Property_Base<bool> enabled { false };
        Property_Base<AutoSwitchingMinHold> minHold { AutoSwitchingMinHold::neutral };
        std::array<AutoSwitchingLink, numLinks> links;
    };

    struct LogoInfo
    {
        Property_Base<juce::String> logoFile;
        Property_Base<bool> logoEnable { false };
        Property_Base<LogoJustification> logoPosition { LogoJustification::topLeft };
    };

    // ---- Sizes ----------------------------------------------------------------------------

    static constexpr int numScenes = 8;      // 0-6 the show's scenes, 7 the console's scene 999
    static constexpr int numShowScenes = 7;  // the scenes that are linked between copies
    static constexpr int scratchSceneIndex = 7;
    static constexpr int numMediaScenes = 7;
    static constexpr int numOverlayScenes = 7;
    static constexpr int numVideoSources = 6;
    static constexpr int numAudioSources = 27;
    static constexpr int numPanelButtons = 112;
    static constexpr int numStreams = 25;
    static constexpr int numOutputMixSelections = 11;

    // ---- Ranges of the values the console reports ------------------------------------------
    // A report outside them is kept out of the record where it enters (the remote control).

    static constexpr float minBrightness = 0.0f;   // `brightness`, the display page's slider
    static constexpr float maxBrightness = 100.0f;
    static constexpr int maxTransitionTimeMs = 10000; // `transitionTime` and an overlay's, 0 to 10 s
    static constexpr float maxMixLevel = 1.0f;        // a mix send's `level`, a fader position from 0
    static constexpr int pictureWidth = 1920;         // the picture a layer's transform is placed on
    static constexpr int pictureHeight = 1080;

    // Whether n is a valid position in an array of the given size. Numbers that come from the
    // console are checked with this before they index anything.
    static constexpr bool inRange(int n, int size) noexcept { return n >= 0 && n < size; }

    // Records by a 0-based number that came from outside (the console, a show file, a page's
    // request); nullptr when there is no such record. Use these rather than indexing.
    Scene* sceneAt(int n) noexcept;
    SceneLayer* layerAt(int scene, int layer) noexcept;
    MediaScene* mediaSceneAt(int n) noexcept;
    OverlayScene* overlaySceneAt(int n) noexcept;
    Stream* streamAt(int n) noexcept;
    VideoSource* videoSourceAt(int n) noexcept;
    AudioSource* audioSourceAt(int n) noexcept;
    PanelButton* panelButtonAt(int n) noexcept;

    // ---- Construction -------------------------------------------------------------------------

    CambrelInfo();
    // Takes every value of o; no slot is copied.
    CambrelInfo(const CambrelInfo& o);
    // Member by member, as the header says.
    CambrelInfo(CambrelInfo&& o);
    CambrelInfo& operator=(const CambrelInfo&) = delete;
    ~CambrelInfo();

    // ---- Members, in declaration order ------------------------------------------------------

    int version = 5;
    std::array<juce::String, 4> modelNames;
    Property_Base<Model> model { Model::studio };
    Property_Base<juce::String> deviceName;
    Property_Base<LanguageType> language { LanguageType::en };
    Property_Base<juce::Time> timeDateTime { juce::Time(0) };
    Property_Base<bool> time24H { false };
    Property_Base<int> timeZone { 0 };
    sigslot::signal_st<> timeRequest;
    FloatProperty brightness { 0.0f };
    Property_Base<int> pipLayoutType { 0 };
    Property_Base<std::map<int, PipLayoutElement>> pipLayout;
    sigslot::signal<std::pair<int, PipLayoutElement>> pipLayoutElementRequest;
    sigslot::signal_st<> refreshRequest;
    Property_Base<int> fan { 127 };
    Property_Base<ZblUpdateMode> updateMode { ZblUpdateMode(0) };
    Property_Base<UsbRoleType> usb1Role { UsbRoleType::computer };
    MixerSettingsInfo mixerSettings;
    Property_Base<SwitchingModeType> switchingMode { SwitchingModeType::instant };
    Property_Base<HdmiOutputType> hdmiOut1 { HdmiOutputType::program };
    Property_Base<HdmiOutputType> hdmiOut2 { HdmiOutputType::program };
    Property_Base<HdmiOutputType> usbOut { HdmiOutputType::program };
    Property_Base<int> frameRate { 30 };
    Property_Base<bool> videoInRec { false };
    Property_Base<bool> ftbEnable { false };
    Property_Base<OnAirModeType> onAirMode { OnAirModeType::stream };
    Property_Base<bool> record { false };
    Property_Base<bool> recordEnabled { false };
    Property_Base<bool> live { false };
    Property_Base<bool> liveEnabled { false };
    Property_Base<std::pair<juce::String, juce::String>> activeTimes;
    Property_Base<TransitionType> transition { TransitionType::fade };
    Property_Base<TransitionSubType> transitionData { TransitionSubType::none };
    Property_Base<bool> invertWipe { false };
    Property_Base<int> transitionTime { 100 };
    AudioDelay audioDelay;
    LevorixInfo levorix;
    std::array<Scene, numScenes> scenes;
    Property_Base<bool> unsavedScene { false };
    sigslot::signal_st<int> templateSceneRequest;
    sigslot::signal_st<int> customSceneRequest;
    sigslot::signal_st<int> clearSceneRequest;
    sigslot::signal_st<std::pair<int, int>> moveSceneRequest;
    std::array<MediaScene, numMediaScenes> mediaScenes;
    sigslot::signal_st<std::pair<int, juce::String>> assignMediaFileRequest;
    sigslot::signal_st<int> removeMediaFileRequest;
    sigslot::signal_st<std::pair<int, int>> moveMediaFileRequest;
    std::array<OverlayScene, numOverlayScenes> overlayScenes;
    Property_Base<int> pgmOverlay { -1 };
    Property_Base<int> pvwOverlay { -1 };
    sigslot::signal_st<std::pair<int, juce::String>> assignOverlayFileRequest;
    sigslot::signal_st<int> removeOverlayFileRequest;
    sigslot::signal_st<std::pair<int, int>> moveOverlayFileRequest;
    std::array<VideoSource, numVideoSources> videoSources;
    std::array<AudioSource, numAudioSources> audioSources;
    Property_Base<eButtonMode> uiButtonMode { eButtonMode::normal };
    Property_Base<juce::String> menuSelected;
    // What the scene builder's panels have selected, shared between them and never sent or
    // received: -1 nothing, 0-6 a scene, -65..-60 a video input, -1065..-1059 a media button,
    // -2065..-2059 an overlay. Not linked between the two copies.
    Property_Base<int> selection { -1 };
    std::array<PanelButton, numPanelButtons> panelButtons;
    Property_Base<int> pgmScene { -1 };
    Property_Base<int> pvwScene { -1 };
    Property_Base<juce::String> mediaPath;
    Property_Base<bool> mediaPathFlag { false };
    Property_Base<TransitionStatusInfo> sceneTransitionStatus;
    Property_Base<juce::String> showList;
    Property_Base<juce::String> showName;
    Property_Base<juce::String> showFile;
    sigslot::signal_st<> showRequest;
    sigslot::signal_st<> pipLayoutsRequest;
    // The console's answer to the PiP layouts request, as XML text. Not linked.
    Property_Base<juce::String> pipLayoutsText;
    Property_Base<juce::String> audioMixerXml;
    LogsInfo logs;
    Property_Base<LockType> targetLocked { LockType::unlocked };
    Property_Base<bool> sdCardPresent { false };
    Property_Base<juce::String> sdCardName;
    Property_Base<std::uint64_t> sdCardSize1 { 0 };
    Property_Base<std::uint64_t> sdCardSize2 { 0 };
    Property_Base<ConnectionStatus> wiredStatus { ConnectionStatus::disconnected };
    Property_Base<juce::String> wiredIpAddress;
    Property_Base<juce::String> wiredSubnet;
    Property_Base<juce::String> wiredGateway;
    Property_Base<bool> wifiEnabled { false };
    Property_Base<ConnectionStatus> wifiStatus { ConnectionStatus::disconnected };
    Property_Base<juce::String> wifiIpAddress;
    Property_Base<juce::String> wifiNetworkName;
    Property_Base<std::vector<WifiAccessPoint>> wifiAccessPoints;
    sigslot::signal_st<> wifiScanRequest;
    sigslot::signal_st<> wifiScanComplete;
    sigslot::signal_st<std::pair<juce::String, juce::String>> wifiConnectRequest; // name, pass phrase
    sigslot::signal_st<> wifiDeleteRequest;
    Property_Base<bool> btDiscover { false };
    Property_Base<juce::String> btStatusText;
    Property_Base<juce::String> btStatusCode;
    sigslot::signal_st<> btUnpairRequest;
    AutoSwitchingInfo autoSwitching;
    Property_Base<StreamQuality> streamBitRate { StreamQuality::medium };
    Property_Base<bool> streamsClearing { false };
    sigslot::signal_st<> addStreamRequest;
    sigslot::signal_st<int> deleteStreamRequest;
    std::array<Stream, numStreams> streams;
    NanSafeProperty<MediaMetaData> mediaMetaData;
    LogoInfo logo;
    sigslot::signal_st<juce::String> loadShowRequest; // "__DefaultShow__" loads the default show
};

// Held assignments: copy every value of `source` into `target` with the members' ordinary set
// (a member that differs notifies its own listeners at once), while the target's onChange is
// held, then raise onChange once, also when nothing differed. The hold is a flag, not a count:
// an assignment into a record whose onChange the caller already holds ends that hold. The
// records' copy assignments are these. Each returns the target.
//   scene: name, layout, the ten layers in order (assignSceneLayer), borderEnable, borderSize,
//          borderColour, borderHold;
//   media scene: name, file_path, the four envelope points, press_mode, replay,
//          next_scene_type, envelopeHold;
//   overlay: name, file_path, transform, transition, transitionTime, transformHold.
CambrelInfo::Scene& assignWithSingleNotify(CambrelInfo::Scene& target, const CambrelInfo::Scene& source);
CambrelInfo::MediaScene& assignWithSingleNotifySmall(CambrelInfo::MediaScene& target,
                                                     const CambrelInfo::MediaScene& source);
CambrelInfo::OverlayScene& assignOverlaySceneWithSingleNotify(CambrelInfo::OverlayScene& target,
                                                              const CambrelInfo::OverlayScene& source);
// One layer, under its scene's hold: layerIndex, name, transform, transformHold, source.
void assignSceneLayer(CambrelInfo::SceneLayer& target, const CambrelInfo::SceneLayer& source);

// Text forms used in test failure output and logs.
juce::String toString(const CambrelInfo::TransformInfo& t);

// The instances of the record's values, compiled once (CambrelInfoInstances.cpp).
#include "videoconsole/model/CambrelInfoInstances.h"

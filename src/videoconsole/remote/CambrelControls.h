// The smaller bindings the remote control owns: the show logo, the console's logs, automatic
// camera switching, the mixer's output settings, and the bridge sets of one video input and
// one stream profile.
#pragma once

#include "videoconsole/remote/OscBridges.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace Osc {
class Connection;
}

class LogoBridge
{
public:
    LogoBridge(CambrelInfo::LogoInfo& logo, Osc::Connection& connection);

    std::unique_ptr<OSCPropertyBridge<juce::String, juce::String>> fileBridge;
    std::unique_ptr<OSCPropertyBridge<bool, bool>> enableBridge;
    std::unique_ptr<OSCPropertyBridge<CambrelInfo::LogoJustification, CambrelInfo::LogoJustification>> positionBridge;
};

class CambrelLogsOsc
{
public:
    CambrelLogsOsc(CambrelInfo::LogsInfo& logs, Osc::Connection& connection);

    // Every address that starts with "/logs" is taken; only three leaves act.
    bool OnOscMessage(const juce::String& address, const juce::OSCMessage& message);
    // What OnOscMessage does for `address`, for a caller that keeps it; empty for an address
    // that is not taken.
    std::function<void(const juce::OSCMessage&)> ReceiverOf(const juce::String& address);

    std::unique_ptr<OSCSignalBridge> prepareBridge;
    std::unique_ptr<OSCPropertyBridge<CambrelInfo::LogsStateType, int>> stateBridge;
    std::unique_ptr<OSCPropertyBridge<bool, bool>> crashLogsBridge;
};

// Sends every change of the automatic switching settings; the console reports them back only
// inside a whole show.
class AutoSwitchingOscRemoteControl
{
public:
    AutoSwitchingOscRemoteControl(CambrelInfo::AutoSwitchingInfo& info, Osc::Connection& connection);
    ~AutoSwitchingOscRemoteControl();

    struct LinkBridges
    {
        std::unique_ptr<OSCPropertyBridge<bool, bool>> enabledBridge;
        std::unique_ptr<OSCPropertyBridge<CambrelInfo::AutoSwitchingPriority, CambrelInfo::AutoSwitchingPriority>> priorityBridge;
        std::unique_ptr<OSCPropertyBridge<std::uint64_t, std::uint64_t>> linksMaskBridge;
    };

    // "/auto_switching/<link + 1>/<leaf of key>" with the value appended.
    juce::OSCMessage MakeLinkMessage(int link, int key, const juce::var& value) const;

    std::array<std::unique_ptr<LinkBridges>, CambrelInfo::AutoSwitchingInfo::numLinks> linkBridges;
    std::map<int, juce::String> linkKeys;
    std::unique_ptr<OSCPropertyBridge<bool, bool>> enabledBridge;
    std::unique_ptr<OSCPropertyBridge<CambrelInfo::AutoSwitchingMinHold, CambrelInfo::AutoSwitchingMinHold>> minHoldBridge;
};

// The mixer's output settings under "/audio_settings/<leaf>".
class AudioSettingsOscRemoteControl
{
public:
    enum Leaf
    {
        phones1Type = 0, phones2Type = 1, recMulti = 2, usbMulti = 3, micsDisabled = 4, fixedLevel = 5,
        outputMixSelection = 6, recBypassProc = 7, hdmiOutEnabled = 8, sceneAudioMask = 9,
        mediaAudioMask = 10, inputAudioMask = 11, usbBypassProc = 12, pgmRecordMode = 13
    };

    AudioSettingsOscRemoteControl(CambrelInfo::MixerSettingsInfo& settings, Osc::Connection& connection);
    ~AudioSettingsOscRemoteControl();

    // The console's report of one setting, in the form the senders use; true when the address
    // is one of this binding's.
    bool OnOscMessage(const juce::String& address, const juce::OSCMessage& message);

    juce::String addressOf(int leaf) const;

    template <typename T>
    using Bridge = std::unique_ptr<OSCPropertyBridge<T, T>>;

    Bridge<CambrelInfo::HeadphoneType> phones1Bridge, phones2Bridge;
    Bridge<CambrelInfo::MultitrackType> recMultiBridge, usbMultiBridge;
    Bridge<bool> recBypassBridge, usbBypassBridge, hdmiOutEnabledBridge, fixedLevelBridge;
    Bridge<CambrelInfo::PgmRecordQuality> pgmRecordModeBridge;
    std::vector<Bridge<CambrelInfo::OutputMixSelection>> outputMixBridges;
    std::vector<Bridge<std::uint64_t>> sceneMaskBridges, mediaMaskBridges, inputMaskBridges;
    std::map<int, juce::String> leaves;
};

// Sends a video input's source type as a source text and a sub-source text, and follows the
// console's two reports of them.
class VideoSourceTypeBridge : public OSCPropertyBridge<CambrelInfo::VideoSourceType, CambrelInfo::VideoSourceType>
{
public:
    VideoSourceTypeBridge(Property_Base<CambrelInfo::VideoSourceType>& p, const Domain<CambrelInfo::VideoSourceType>& d, Sender s);

    void SetSourceText(const juce::String& text);
    void SetSubSourceText(const juce::String& text);
    // Recomputes the type from the last two texts, without echo, once both are known.
    void Update();

    // The texts a type travels as.
    static std::pair<juce::String, juce::String> textsOf(CambrelInfo::VideoSourceType type);

    juce::String sourceText;
    juce::String subSourceText;
};

struct VideoInputBridgeSet
{
    template <typename T>
    using Bridge = std::unique_ptr<OSCPropertyBridge<T, T>>;

    Bridge<juce::String> name;
    std::unique_ptr<VideoSourceTypeBridge> source;
    std::unique_ptr<OSCPropertyBridge<CambrelInfo::KeyModeType, juce::String>> keyMode;
    Bridge<MultiLayerSource::Type> bkgSource;
    Bridge<bool> keyAdvanced;
    Bridge<juce::String> sourceFile;
    Bridge<std::uint32_t> chromaKeyColour;
    // Hue, a, b, key lift, key gain, luma suppression, luma compensation, mask x, y, w, h.
    std::array<Bridge<float>, 11> engine;
    Bridge<bool> keyBypass;
};

struct StreamBridgeSet
{
    std::unique_ptr<OSCPropertyBridge<bool, bool>> enabled;
    std::unique_ptr<OSCPropertyBridge<juce::String, juce::String>> name;
    std::unique_ptr<OSCPropertyBridge<juce::String, juce::String>> server;
    std::unique_ptr<OSCPropertyBridge<juce::String, juce::String>> streamKey;
    std::unique_ptr<OSCPropertyBridge<CambrelInfo::StreamQuality, juce::String>> quality;
};

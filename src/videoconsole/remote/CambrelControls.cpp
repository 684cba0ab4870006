#include "videoconsole/remote/CambrelControls.h"

#include "transport/OscConnection.h"
#include "videoconsole/model/CambrelDomains.h"

using Info = CambrelInfo;
namespace D = CambrelDomains;

namespace {

juce::OSCMessage withVar(const juce::String& address, const juce::var& v)
{
    juce::OSCMessage m { juce::OSCAddressPattern(address) };
    appendVarToOscMessage(m, v);
    return m;
}

} // namespace

// ---- Logo ----------------------------------------------------------------------------------

LogoBridge::LogoBridge(Info::LogoInfo& logo, Osc::Connection& connection)
{
    fileBridge = std::make_unique<OSCPropertyBridge<juce::String, juce::String>>(
        logo.logoFile, D::text, [&connection](juce::String v) { connection.SendMessage(oscText("/show/logoFile", v)); });
    enableBridge = std::make_unique<OSCPropertyBridge<bool, bool>>(
        logo.logoEnable, D::flag, [&connection](bool v) { connection.SendMessage(withVar("/show/logoEnable", v)); });
    positionBridge = std::make_unique<OSCPropertyBridge<Info::LogoJustification, Info::LogoJustification>>(
        logo.logoPosition, D::logoPosition,
        [&connection](Info::LogoJustification v) { connection.SendMessage(withVar("/show/logoPosition", (int) v)); });
}

// ---- Logs ----------------------------------------------------------------------------------

CambrelLogsOsc::CambrelLogsOsc(Info::LogsInfo& logs, Osc::Connection& connection)
{
    prepareBridge = std::make_unique<OSCSignalBridge>(logs.prepare, [&connection] {
        connection.SendMessage(juce::OSCMessage(juce::OSCAddressPattern("/logs/prepare")));
    });
    stateBridge = std::make_unique<OSCPropertyBridge<Info::LogsStateType, int>>(
        logs.state, D::logsState, [&connection](Info::LogsStateType v) { connection.SendMessage(withVar("/logs/state", (int) v)); });
    crashLogsBridge = std::make_unique<OSCPropertyBridge<bool, bool>>(
        logs.crashLogsPresent, D::flag, [&connection](bool v) { connection.SendMessage(withVar("/logs/crashlogs_present", v)); });
}

bool CambrelLogsOsc::OnOscMessage(const juce::String& address, const juce::OSCMessage& message)
{
    const auto receiver = ReceiverOf(address);
    if (! receiver)
        return false;
    receiver(message);
    return true;
}

std::function<void(const juce::OSCMessage&)> CambrelLogsOsc::ReceiverOf(const juce::String& address)
{
    if (address.substring(0, 5) != "/logs")
        return {};
    const auto leaf = address.substring(5);
    if (leaf == "/prepare")
        return [this](const juce::OSCMessage&) { prepareBridge->EmitFromRemote(); };
    if (leaf == "/state")
        return [this](const juce::OSCMessage& m) { stateBridge->SetFromRemote(OscArgs::integer(m, 0)); };
    if (leaf == "/crashlogs_present")
        return [this](const juce::OSCMessage& m) { crashLogsBridge->SetFromRemote(OscArgs::flag(m, 0)); };
    return [](const juce::OSCMessage&) {};
}

// ---- Automatic switching -------------------------------------------------------------------

AutoSwitchingOscRemoteControl::AutoSwitchingOscRemoteControl(Info::AutoSwitchingInfo& info, Osc::Connection& connection)
{
    linkKeys = { { 0, "enabled" }, { 1, "priority" }, { 2, "links_mask" } };
    enabledBridge = std::make_unique<OSCPropertyBridge<bool, bool>>(
        info.enabled, D::flag, [&connection](bool v) { connection.SendMessage(withVar("/auto_switching/enabled", v)); });
    minHoldBridge = std::make_unique<OSCPropertyBridge<Info::AutoSwitchingMinHold, Info::AutoSwitchingMinHold>>(
        info.minHold, D::minHold,
        [&connection](Info::AutoSwitchingMinHold v) { connection.SendMessage(withVar("/auto_switching/min_hold", (int) v)); });
    for (int n = 0; n < Info::AutoSwitchingInfo::numLinks; ++n)
    {
        auto& link = info.links[(size_t) n];
        auto b = std::make_unique<LinkBridges>();
        b->enabledBridge = std::make_unique<OSCPropertyBridge<bool, bool>>(
            link.enabled, D::flag, [this, n, &connection](bool v) { connection.SendMessage(MakeLinkMessage(n, 0, v)); });
        b->priorityBridge = std::make_unique<OSCPropertyBridge<Info::AutoSwitchingPriority, Info::AutoSwitchingPriority>>(
            link.priority, D::priority,
            [this, n, &connection](Info::AutoSwitchingPriority v) { connection.SendMessage(MakeLinkMessage(n, 1, (int) v)); });
        b->linksMaskBridge = std::make_unique<OSCPropertyBridge<std::uint64_t, std::uint64_t>>(
            link.linksMask, D::audioMask,
            [this, n, &connection](std::uint64_t v) { connection.SendMessage(MakeLinkMessage(n, 2, (juce::int64) v)); });
        linkBridges[(size_t) n] = std::move(b);
    }
}

AutoSwitchingOscRemoteControl::~AutoSwitchingOscRemoteControl()
{
    minHoldBridge.reset();
    enabledBridge.reset();
    for (int n = Info::AutoSwitchingInfo::numLinks - 1; n >= 0; --n)
    {
        auto& b = linkBridges[(size_t) n];
        b->linksMaskBridge.reset();
        b->priorityBridge.reset();
        b->enabledBridge.reset();
        b.reset();
    }
}

juce::OSCMessage AutoSwitchingOscRemoteControl::MakeLinkMessage(int link, int key, const juce::var& value) const
{
    const auto it = linkKeys.find(key);
    return withVar("/auto_switching/" + juce::String(link + 1) + "/" + (it == linkKeys.end() ? juce::String() : it->second),
                   value);
}

// ---- Audio settings ------------------------------------------------------------------------

AudioSettingsOscRemoteControl::AudioSettingsOscRemoteControl(Info::MixerSettingsInfo& s, Osc::Connection& connection)
{
    leaves = {
        { phones1Type, "phones1type" },          { phones2Type, "phones2type" },
        { recMulti, "rec_multi" },               { usbMulti, "usb_multi" },
        { micsDisabled, "mics_disabled" },       { fixedLevel, "fixed_level" },
        { outputMixSelection, "outputmix_selection" }, { recBypassProc, "rec_bypass_proc" },
        { usbBypassProc, "usb_bypass_proc" },    { hdmiOutEnabled, "hdmi_out_enabled" },
        { sceneAudioMask, "scene_audio_mask" },  { mediaAudioMask, "media_audio_mask" },
        { inputAudioMask, "input_audio_mask" },  { pgmRecordMode, "pgm_record_mode" },
    };

    const auto single = [this, &connection]<typename T>(Property_Base<T>& p, const Domain<T>& d, int leaf) {
        return std::make_unique<OSCPropertyBridge<T, T>>(p, d, [this, leaf, &connection](T v) {
            juce::OSCMessage m { juce::OSCAddressPattern(addressOf(leaf)) };
            if constexpr (std::is_same_v<T, bool>)
                m.addInt32(v ? 1 : 0);
            else
                m.addInt32((int) v);
            connection.SendMessage(m);
        });
    };
    phones1Bridge = single(s.phones1Type, D::phones1Type, phones1Type);
    phones2Bridge = single(s.phones2Type, D::phones2Type, phones2Type);
    recMultiBridge = single(s.recMulti, D::recMulti, recMulti);
    usbMultiBridge = single(s.usbMulti, D::usbMulti, usbMulti);
    recBypassBridge = single(s.recBypassProc, D::flag, recBypassProc);
    usbBypassBridge = single(s.usbBypassProc, D::flag, usbBypassProc);
    hdmiOutEnabledBridge = single(s.hdmiOutEnabled, D::flag, hdmiOutEnabled);
    fixedLevelBridge = single(s.fixedLevel, D::flag, fixedLevel);
    pgmRecordModeBridge = single(s.pgmRecordMode, D::pgmRecordMode, pgmRecordMode);

    for (int mix = 1; mix <= Info::numOutputMixSelections; ++mix)
        outputMixBridges.push_back(std::make_unique<OSCPropertyBridge<Info::OutputMixSelection, Info::OutputMixSelection>>(
            s.outputMixSelections[(size_t) mix - 1], D::outputMixSelection, [this, mix, &connection](Info::OutputMixSelection v) {
                juce::OSCMessage m { juce::OSCAddressPattern(addressOf(outputMixSelection)) };
                m.addInt32(mix);
                m.addInt32((int) v);
                connection.SendMessage(m);
            }));

    const auto masks = [this, &connection](auto& list, auto& bridges, int leaf) {
        for (size_t k = 0; k < list.size(); ++k)
            bridges.push_back(std::make_unique<OSCPropertyBridge<std::uint64_t, std::uint64_t>>(
                *list[k], D::audioMask, [this, k, leaf, &connection](std::uint64_t v) {
                    juce::OSCMessage m { juce::OSCAddressPattern(addressOf(leaf)) };
                    m.addInt32((int) k);
                    m.addInt32((std::int32_t) (std::uint32_t) (v & 0xffffffffu));
                    m.addInt32((std::int32_t) (std::uint32_t) (v >> 32));
                    connection.SendMessage(m);
                }));
    };
    masks(s.sceneAudioMasks, sceneMaskBridges, sceneAudioMask);
    masks(s.mediaAudioMasks, mediaMaskBridges, mediaAudioMask);
    masks(s.inputAudioMasks, inputMaskBridges, inputAudioMask);
}

AudioSettingsOscRemoteControl::~AudioSettingsOscRemoteControl() = default;

juce::String AudioSettingsOscRemoteControl::addressOf(int leaf) const
{
    const auto it = leaves.find(leaf);
    return "/audio_settings/" + (it == leaves.end() ? juce::String() : it->second);
}

bool AudioSettingsOscRemoteControl::OnOscMessage(const juce::String& address, const juce::OSCMessage& m)
{
    if (! address.startsWith("/audio_settings/"))
        return false;
    const auto leaf = address.substring(16);
    int id = -1;
    for (const auto& [k, text] : leaves)
        if (text == leaf)
            id = k;
    const auto i0 = OscArgs::integer(m, 0);
    const auto enumOf = [i0]<typename T>(OSCPropertyBridge<T, T>& b) { b.SetFromRemote(static_cast<T>(i0)); };
    const auto maskOf = [&m](auto& bridges) {
        const int k = OscArgs::integer(m, 0);
        if (! CambrelInfo::inRange(k, (int) bridges.size()))
            return;
        const auto low = (std::uint64_t) (std::uint32_t) OscArgs::integer(m, 1);
        const auto high = (std::uint64_t) (std::uint32_t) OscArgs::integer(m, 2);
        bridges[(size_t) k]->SetFromRemote(low | (high << 32));
    };
    switch (id)
    {
        case phones1Type: enumOf(*phones1Bridge); break;
        case phones2Type: enumOf(*phones2Bridge); break;
        case recMulti: enumOf(*recMultiBridge); break;
        case usbMulti: enumOf(*usbMultiBridge); break;
        case pgmRecordMode: enumOf(*pgmRecordModeBridge); break;
        case fixedLevel: fixedLevelBridge->SetFromRemote(i0 != 0); break;
        case recBypassProc: recBypassBridge->SetFromRemote(i0 != 0); break;
        case usbBypassProc: usbBypassBridge->SetFromRemote(i0 != 0); break;
        case hdmiOutEnabled: hdmiOutEnabledBridge->SetFromRemote(i0 != 0); break;
        case outputMixSelection:
            if (i0 >= 1 && i0 <= (int) outputMixBridges.size())
                outputMixBridges[(size_t) i0 - 1]->SetFromRemote(static_cast<Info::OutputMixSelection>(OscArgs::integer(m, 1)));
            break;
        case sceneAudioMask: maskOf(sceneMaskBridges); break;
        case mediaAudioMask: maskOf(mediaMaskBridges); break;
        case inputAudioMask: maskOf(inputMaskBridges); break;
        case micsDisabled: break;
        default: return false;
    }
    return true;
}

// ---- Video input source type ---------------------------------------------------------------

VideoSourceTypeBridge::VideoSourceTypeBridge(Property_Base<Info::VideoSourceType>& p, const Domain<Info::VideoSourceType>& d, Sender s)
    : OSCPropertyBridge(p, d, std::move(s))
{
}

void VideoSourceTypeBridge::SetSourceText(const juce::String& text)
{
    sourceText = text;
    Update();
}

void VideoSourceTypeBridge::SetSubSourceText(const juce::String& text)
{
    subSourceText = text;
    Update();
}

void VideoSourceTypeBridge::Update()
{
    if (sourceText.isEmpty() || subSourceText.isEmpty())
        return;
    int value = 8;
    const int n = CambrelText::atoiOf(subSourceText);
    if (n >= 1 && n <= 4)
    {
        if (sourceText.equalsIgnoreCase(CambrelText::hdmiRoleText))
            value = n - 1;
        else if (sourceText.equalsIgnoreCase(CambrelText::uvcRoleText))
            value = n + 3;
    }
    SetFromRemote(static_cast<Info::VideoSourceType>(value));
}

std::pair<juce::String, juce::String> VideoSourceTypeBridge::textsOf(Info::VideoSourceType type)
{
    const int v = (int) type;
    if (v <= 3)
        return { CambrelText::hdmiRoleText, juce::String(v + 1) };
    if (v <= 7)
        return { CambrelText::uvcRoleText, juce::String(v - 3) };
    return { CambrelText::noneRoleText, "0" };
}

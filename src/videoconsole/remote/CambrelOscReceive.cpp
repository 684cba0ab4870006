// The receive side of the remote control: the dispatcher, the parsers of the console's reports,
// and the whole show.
#include "videoconsole/remote/CambrelOscRemoteControl.h"

#include "audio/streams/NameAtNumber.h"
#include "videoconsole/mixer/AudioMixerXml.h"
#include "videoconsole/mixer/ParseIntFromCursor.h"
#include "videoconsole/remote/AudioMixerOscRemoteControl.h"
#include "videoconsole/show/ZblShow.h"

#include <cereal/archives/xml.hpp>
#include <pugixml.hpp>

#include <cstring>
#include <ctime>
#include <sstream>

using namespace CambrelText;
using namespace OscArgs;

namespace {

// Sets the sending switch back, whatever way the whole show is left.
struct SendingOff
{
    explicit SendingOff(Osc::Connection& c) : connection(c) { connection.sendEnabled.store(false); }
    ~SendingOff() { connection.sendEnabled.store(true); }
    Osc::Connection& connection;
};

} // namespace

bool CambrelOscRemoteControl::OnOscMessage(const juce::OSCMessage& message)
{
    auto address = message.getAddressPattern().toString();
    // The letter after the first "/" picks the only checks that can match, in their order.
    const char* raw = address.toRawUTF8();
    switch (raw[0] == '/' ? raw[1] : 0)
    {
        case 'm':
            if (address == "/meters/values")
                return true;
            if (address == "/menuSelected")
            {
                menuSelected.set(text(message, 0));
                return true;
            }
            if (address == "/mediameta")
            {
                mediaMetaDataBridge->OnOscMessage(message);
                return true;
            }
            return false;
        case 'd':
            if (address == "/device/target_locked")
            {
                targetLocked.set(static_cast<LockType>(integer(message, 0)));
                return true;
            }
            if (address.startsWith("/diskStatus/"))
                return ParseDiskStatusMessage(address, message);
            if (address.startsWith("/device/"))
                return ParseDeviceMessage(address, message);
            return false;
        case 's':
            if (address == "/show")
            {
                ApplyWholeShow(text(message, 0));
                return true;
            }
            if (address.startsWith("/show/"))
                return ParseShowMessage(address, message);
            if (address.startsWith("/showlist/"))
            {
                ApplyShowList(address.substring(10), message);
                return true;
            }
            return address == "/selectHdmi" || address == "/selectScene";
        case 'p':
            if (address == "/pipLayouts")
            {
                pipLayoutsText.set(text(message, 0));
                return true;
            }
            return false;
        case 'v': return address.startsWith("/videoIn/") && ParseVideoInMessage(address, message);
        case 'a': return audioMixerControl->OnOscMessage(address, message) || audioSettingsControl->OnOscMessage(address, message);
        case 'l': return logsControl->OnOscMessage(address, message);
        case 'c': return address.startsWith("/ch/");
        case 'w':
            if (address.startsWith("/wifiAPs/"))
            {
                ApplyWifiAccessPoint(address.substring(9), message);
                return true;
            }
            return false;
        case 'u':
            if (address == "/uiButtonMode")
            {
                uiButtonMode.set(static_cast<eButtonMode>(integer(message, 0)));
                return true;
            }
            return false;
        default: return false;
    }
}

void CambrelOscRemoteControl::ApplyWholeShow(const juce::String& xml)
{
    SendingOff off(out);
    // One parse serves both readers: the show's records, and the mixer part, which is written
    // out again for the mixer archive under the archive's root name.
    const char* utf8 = xml.toRawUTF8();
    const auto size = std::strlen(utf8);
    pugi::xml_document document;
    const bool parsed = size <= ZblShow::maxFileBytes
                        && document.load_buffer(utf8, size, pugi::parse_default & ~pugi::parse_doctype, pugi::encoding_auto);
    {
        ZblShow show;
        if (parsed)
            show.ReadChildren(document);
        ApplyShowXml(show);
    }
    if (! parsed)
        return;

    // The mixer part: the first "AudioMixer" after the root's first child.
    const auto first = document.document_element().first_child();
    if (! first)
        return;
    for (auto e = first.next_sibling(); e; e = e.next_sibling())
    {
        if (e.type() != pugi::node_element || ! juce::String::fromUTF8(e.name()).equalsIgnoreCase("AudioMixer"))
            continue;
        e.set_name("cereal");
        std::ostringstream text;
        e.print(text, "", pugi::format_raw, pugi::encoding_utf8);
        try
        {
            std::istringstream stream(text.str());
            cereal::XMLInputArchive archive(stream);
            loadAudioMixerXml(archive, *this);
        }
        catch (const cereal::Exception&)
        {
            // A mixer part that does not read is dropped; the rest of the show stays applied.
        }
        break;
    }
}

void CambrelOscRemoteControl::ApplyShowList(const juce::String& rest, const juce::OSCMessage& m)
{
    if (rest == "clear")
    {
        showList.set({});
        return;
    }
    auto cursor = rest;
    const int index = parseIntFromCursor(cursor);
    if (index <= 0)
        return;
    const auto entry = text(m, 0) + "(" + text(m, 1) + ")[" + text(m, 2) + "][" + text(m, 3) + "]";
    auto list = showList.get();
    if (list.isNotEmpty())
        list << "\n";
    list << entry;
    showList.set(list);
}

void CambrelOscRemoteControl::ApplyWifiAccessPoint(const juce::String& rest, const juce::OSCMessage& m)
{
    if (rest == "clear")
    {
        wifiAccessPoints.set({});
        return;
    }
    if (rest == "scanComplete")
    {
        wifiScanComplete();
        return;
    }
    WifiAccessPoint point;
    point.ssid = text(m, 0);
    point.connected = integer(m, 1) == 1;
    point.level = (float) (integer(m, 2) / 100.0);
    point.secured = integer(m, 4) != 0;
    AddWifiAccessPoint(point);
}

void CambrelOscRemoteControl::AddWifiAccessPoint(const WifiAccessPoint& point)
{
    auto list = wifiAccessPoints.get();
    bool found = false;
    for (auto& p : list)
        if (p.ssid == point.ssid)
        {
            p = point;
            found = true;
            break;
        }
    if (! found)
        list.push_back(point);
    wifiAccessPoints.set(list);
}

// ---- Show state ------------------------------------------------------------------------------

bool CambrelOscRemoteControl::ParseShowMessage(juce::String& address, const juce::OSCMessage& m)
{
    address = address.substring(6);
    const auto& rest = address;

    if (rest.startsWith("stream/"))
    {
        auto rest2 = rest.substring(7);
        if (rest2 == "clear")
        {
            streamsClearing.set(true);
            for (auto& s : streams)
                s.index.set(-1);
            streamsClearing.set(false);
            return true;
        }
        if (rest2 == "add" || rest2 == "delete")
            return false;
        const int n = parseIntFromCursor(rest2);
        // Profiles the console numbers beyond the 25 the state holds are not taken.
        if (n <= 0 || n > numStreams)
            return false;
        const int slot = n - 1;
        auto& set = *streamBridges[(size_t) slot];
        if (rest2 == "enabled")
            set.enabled->SetFromRemote(text(m, 0) == "true");
        else if (rest2 == "name")
            set.name->SetFromRemote(text(m, 0));
        else if (rest2 == "server")
            set.server->SetFromRemote(text(m, 0));
        else if (rest2 == "stream_key")
            set.streamKey->SetFromRemote(text(m, 0));
        streams[(size_t) slot].index.set(slot);
        return true;
    }
    if (rest == "record")
        recordBridge->SetFromRemote(flag(m, 0));
    else if (rest == "recordEnabled")
        recordEnabled.set(flag(m, 0));
    else if (rest == "live")
        liveBridge->SetFromRemote(flag(m, 0));
    else if (rest == "liveEnabled")
        liveEnabled.set(flag(m, 0));
    else if (rest == "activeTimes")
    {
        const auto streaming = text(m, 0);
        const auto recording = text(m, 1);
        activeTimes.set({ recording, streaming });
        liveBridge->SetFromRemote(! streaming.equalsIgnoreCase("00:00:00"));
        recordBridge->SetFromRemote(! recording.equalsIgnoreCase("00:00:00"));
    }
    else if (rest == "sceneTransitionStatus")
        sceneTransitionStatus.set({ integer(m, 0), integer(m, 1), integer(m, 2), integer(m, 3) });
    else if (rest.startsWith("scene/"))
        ParseSceneMessage(address, m);
    else if (rest.startsWith("MediaFiles/"))
        ParseMediaFilesMessage(address, m);
    else if (rest.startsWith("OverlayFiles/"))
        ParseOverlayFilesMessage(address, m);
    else if (rest == "transition")
    {
        auto t = text(m, 0);
        transitionBridge->SetFromRemote(t.isEmpty() || t == "none" ? defaultTransitionName : t);
    }
    else if (rest == "transition_data")
    {
        auto t = text(m, 0);
        transitionDataBridge->SetFromRemote(t.isEmpty() ? juce::String("none") : t);
    }
    else if (rest == "invert_wipe")
        invertWipeBridge->SetFromRemote(flag(m, 0));
    else if (rest == "transition_time")
        transitionTimeBridge->SetFromRemote(atoiOf(text(m, 0)));
    else if (rest == "hdmiOut/1")
        hdmiOut1Bridge->SetFromRemote(text(m, 0));
    else if (rest == "hdmiOut/2")
        hdmiOut2Bridge->SetFromRemote(text(m, 0));
    else if (rest == "usbOut/1")
        usbOutBridge->SetFromRemote(text(m, 0));
    else if (rest == "switchingMode")
        switchingModeBridge->SetFromRemote(text(m, 0));
    else if (rest == "videoInRec")
        videoInRecBridge->SetFromRemote(flag(m, 0));
    else if (rest == "FtbEnable")
        ftbEnableBridge->SetFromRemote(flag(m, 0));
    else if (rest == "onAirMode")
        onAirModeBridge->SetFromRemote(text(m, 0));
    else if (rest == "recordBitRate" || rest == "recordResolution" || rest == "audioRecord" || rest == "monitorLevel"
             || rest == "multiTrackMode" || rest == "previewGraticule" || rest == "current" || rest == "pgmcurrent"
             || rest == "pvwcurrent" || rest == "PgmScene")
    {
    }
    else if (rest == "frameRate")
        frameRateBridge->SetFromRemote(integer(m, 0));
    else if (rest == "showfile")
    {
        auto file = text(m, 0);
        showFile.set(file.endsWith(".zblx") ? file : file + ".zblx");
    }
    else if (rest == "PvwScene")
        pvwScene.set((int) atollOf(text(m, 0)));
    else if (rest == "PgmOverlay" || rest == "PvwOverlay")
    {
        const int v = atoiOf(text(m, 0));
        (rest == "PgmOverlay" ? pgmOverlay : pvwOverlay).set(inRange(v, numOverlayScenes) ? v : -1);
    }
    else if (rest == "unsavedScene")
        unsavedScene.set(integer(m, 0) == 1);
    else if (rest == "mediaPath")
    {
        mediaPath.set(text(m, 0));
        mediaPathFlag.set(integer(m, 1) == 1);
    }
    else if (rest == "name")
    {
        auto name = text(m, 0);
        showNameBridge->SetFromRemote(name.isEmpty() ? juce::String("Default") : name);
    }
    else if (rest == "logoFile")
        logoBridge->fileBridge->SetFromRemote(text(m, 0));
    else if (rest == "logoEnable")
        logoBridge->enableBridge->SetFromRemote(flag(m, 0));
    else if (rest == "logoPosition")
        logoBridge->positionBridge->SetFromRemote(static_cast<LogoJustification>(integer(m, 0)));
    else
        return false;
    return true;
}

// ---- Scenes, media buttons, overlays, video inputs ------------------------------------------

bool CambrelOscRemoteControl::ParseSceneMessage(juce::String& address, const juce::OSCMessage& m)
{
    auto rest = address.substring(6);
    const int n = parseIntFromCursor(rest);
    if (n < 1 || n > numShowScenes)
        return true;
    const auto value = text(m, 0);
    if (contains(sceneKeys, rest))
        SetSceneField(n - 1, rest, value);
    else if (rest.startsWith("layer/"))
    {
        auto layer = rest.substring(6);
        if (layer.startsWith("clear"))
            ResetLayers(n - 1);
        else
            ParseSceneLayerMessage(n - 1, layer, m);
    }
    return true;
}

void CambrelOscRemoteControl::ResetLayers(int scene)
{
    const SceneLayer fresh;
    for (auto& l : scenes[(size_t) scene].layers)
    {
        l.layerIndex.set(fresh.layerIndex.get());
        l.name.set(fresh.name.get());
        l.transform.set(fresh.transform.get());
        l.transformHold.set(fresh.transformHold.get());
        l.source.set(fresh.source.get());
    }
}

bool CambrelOscRemoteControl::ParseSceneLayerMessage(int scene, juce::String& address, const juce::OSCMessage& m)
{
    const int layer = parseIntFromCursor(address);
    if (layer < 1 || layer > Scene::numLayers)
        return false;
    SetSceneLayerField(scene, layer - 1, address, text(m, 0));
    scenes[(size_t) scene].layers[(size_t) layer - 1].layerIndex.set(layer - 1);
    return true;
}

bool CambrelOscRemoteControl::ParseMediaFilesMessage(juce::String& address, const juce::OSCMessage& m)
{
    auto rest = address.substring(11);
    const int n = parseIntFromCursor(rest);
    if (n < 1 || n > numMediaScenes || ! contains(mediaKeys, rest))
        return false;
    return SetMediaSceneField(n - 1, rest, text(m, 0));
}

bool CambrelOscRemoteControl::ParseOverlayFilesMessage(juce::String& address, const juce::OSCMessage& m)
{
    auto rest = address.substring(13);
    const int n = parseIntFromCursor(rest);
    if (n < 1 || n > numOverlayScenes || ! contains(overlayKeys, rest))
        return false;
    return overlaySceneBridges[(size_t) n - 1]->ApplyRemoteValue(rest, text(m, 0));
}

bool CambrelOscRemoteControl::ParseVideoInMessage(juce::String& address, const juce::OSCMessage& m)
{
    address = address.substring(9);
    const int n = parseIntFromCursor(address);
    return SetVideoSourceField(n - 1, address, text(m, 0));
}

bool CambrelOscRemoteControl::SetSceneField(int scene, const juce::String& field, const juce::String& value)
{
    if (! inRange(scene, numShowScenes))
        return false;
    auto& b = *sceneBridges[(size_t) scene];
    if (field == "name")
        b.nameBridge->SetFromRemote(value);
    else if (field == "layout")
        b.layoutBridge->SetFromRemote(value.isEmpty() ? 0 : atoiOf(value) - 1);
    else if (field == "border_enable")
        b.borderBridges->enableBridge->SetFromRemote(value == "true");
    else if (field == "border_size")
        b.borderBridges->sizeBridge->SetFromRemote(atoiOf(value));
    else if (field == "border_colour")
    {
        if (! scenes[(size_t) scene].borderHold.get())
            b.borderBridges->colourBridge->SetFromRemote(juce::Colour((juce::uint32) value.getHexValue32()));
    }
    else
        return false;
    return true;
}

bool CambrelOscRemoteControl::SetSceneLayerField(int scene, int layer, const juce::String& field, const juce::String& value)
{
    if (! inRange(scene, numShowScenes) || ! inRange(layer, Scene::numLayers))
        return false;
    auto& record = scenes[(size_t) scene].layers[(size_t) layer];
    auto& b = *sceneBridges[(size_t) scene]->layerBridges[(size_t) layer];
    if (field == "source")
        lastSourceTypeName = value;
    else if (field == "source_file")
    {
        const auto type = sourceTypeOf(lastSourceTypeName);
        const bool numbered = type == MultiLayerSource::Type::videoInput || type == MultiLayerSource::Type::mediaButton;
        b.sourceBridge->SetFromRemote({ type, numbered ? atoiOf(value) - 1 : 0, value });
    }
    else if (field == "name")
        b.nameBridge->SetFromRemote(value);
    else if (field == "transform")
    {
        if (! record.transformHold.get())
            b.transformBridge->SetFromRemote(parseTransformText(value));
    }
    else
        return false;
    return true;
}

bool CambrelOscRemoteControl::SetMediaSceneField(int media, const juce::String& field, const juce::String& value)
{
    if (! inRange(media, numMediaScenes))
        return false;
    auto& b = *mediaSceneBridges[(size_t) media];
    const auto point = [&value](float empty) { return value.isEmpty() ? empty : (float) decimalOf(value); };
    if (field == "name")
        b.nameBridge->SetFromRemote(value);
    else if (field == "file_path")
        b.filePathBridge->SetFromRemote(value);
    else if (field == "media_in_start")
        b.mediaInStartBridge->SetFromRemote(point(0.0f));
    else if (field == "media_in_end")
        b.mediaInEndBridge->SetFromRemote(point(0.0f));
    else if (field == "media_out_start")
        b.mediaOutStartBridge->SetFromRemote(point(1.0f));
    else if (field == "media_out_end")
        b.mediaOutEndBridge->SetFromRemote(point(1.0f));
    else if (field == "press_mode")
        b.pressModeBridge->SetFromRemote(value.isEmpty() ? juce::String("toggle") : value);
    else if (field == "replay")
        b.replayBridge->SetFromRemote(value == "true");
    else if (field == "next_scene_type")
    {
        const auto packed = (std::uint64_t) quor::parseNameAtNumber(value, playModeNames());
        b.nextSceneTypeBridge->SetFromRemote(MediaPlayMode { (int) (std::uint32_t) (packed & 0xffffffffu), (int) (std::uint32_t) (packed >> 32) });
    }
    else
        return false;
    return true;
}

bool CambrelOscRemoteControl::SetVideoSourceField(int input, const juce::String& field, const juce::String& value)
{
    if (! inRange(input, numVideoSources))
        return false;
    auto& b = *videoInputBridges[(size_t) input];
    static const char* const engineLeaves[] { "eng_hue",    "eng_a",      "eng_b",      "eng_key_lift",
                                              "eng_key_gain", "eng_luma_sup", "eng_luma_comp", "eng_mask_x",
                                              "eng_mask_y", "eng_mask_w", "eng_mask_h" };
    if (field == "name")
        b.name->SetFromRemote(value);
    else if (field == "source")
        b.source->SetSourceText(value);
    else if (field == "sub_source")
        b.source->SetSubSourceText(value);
    else if (field == "standard")
        videoSources[(size_t) input].standard.set(value);
    else if (field == "key_mode")
        b.keyMode->SetFromRemote(value);
    else if (field == "bkg_source")
        b.bkgSource->SetFromRemote(sourceTypeOf(value));
    else if (field == "key_advanced")
        b.keyAdvanced->SetFromRemote(value == "true");
    else if (field == "source_file")
        b.sourceFile->SetFromRemote(value);
    else if (field == "chroma_key_colour")
        b.chromaKeyColour->SetFromRemote((std::uint32_t) value.getHexValue32());
    else if (field == "eng_key_bypass")
        b.keyBypass->SetFromRemote(value == "true");
    else if (field == "colour_preset" || field == "chroma_mask_left" || field == "chroma_mask_right"
             || field == "chroma_mask_top" || field == "chroma_mask_bottom" || field == "luma_min" || field == "luma_max"
             || field == "luma_min_smooth" || field == "luma_max_smooth")
    {
    }
    else
    {
        for (size_t k = 0; k < b.engine.size(); ++k)
            if (field == engineLeaves[k])
            {
                const auto f = (float) decimalOf(value);
                b.engine[k]->SetFromRemote(std::isfinite(f) ? f : 0.0f);
                return true;
            }
        return false;
    }
    return true;
}

// ---- Device settings and disk ----------------------------------------------------------------

bool CambrelOscRemoteControl::ParseDeviceMessage(juce::String& address, const juce::OSCMessage& m)
{
    address = address.substring(8);
    const auto& rest = address;
    if (rest == "name")
        deviceNameBridge->SetFromRemote(text(m, 0));
    else if (rest == "timeReq" || rest == "brightness/display" || rest == "upgradeProgress")
    {
    }
    else if (rest == "time_zone")
        timeZoneBridge->SetFromRemote(integer(m, 0));
    else if (rest == "time24H")
        time24HBridge->SetFromRemote(flag(m, 0));
    else if (rest == "timeDateTime")
    {
        std::tm t {};
        t.tm_mday = integer(m, 0);
        t.tm_mon = integer(m, 1);
        t.tm_year = integer(m, 2) - 1900;
        t.tm_hour = integer(m, 3);
        t.tm_min = integer(m, 4);
        t.tm_sec = integer(m, 5);
        t.tm_isdst = -1;
        const auto seconds = std::mktime(&t);
        timeDateTimeBridge->SetFromRemote(juce::Time((juce::int64) seconds * 1000));
    }
    else if (rest == "language")
        languageBridge->SetFromRemote(text(m, 0));
    else if (rest == "brightness/buttons")
        brightnessBridge->SetFromRemote((float) integer(m, 0));
    else if (rest.startsWith("fan"))
        fanBridge->SetFromRemote(integer(m, 0));
    else if (rest.startsWith("usb1Role"))
        usb1RoleBridge->SetFromRemote(static_cast<UsbRoleType>(integer(m, 0)));
    else if (rest.startsWith("updateMode"))
        updateModeBridge->SetFromRemote(static_cast<ZblUpdateMode>(integer(m, 0)));
    else if (rest.startsWith("wired/"))
    {
        if (rest.substring(6) == "status")
        {
            if (integer(m, 0) != 0)
            {
                wiredIpAddress.set(dottedAddress(integer(m, 0)));
                wiredSubnet.set(dottedAddress(integer(m, 1)));
                wiredGateway.set(dottedAddress(integer(m, 2)));
                wiredStatusBridge->SetFromRemote(ConnectionStatus::connected);
            }
            else
            {
                wiredIpAddress.set({});
                wiredSubnet.set({});
                wiredGateway.set({});
                wiredStatusBridge->SetFromRemote(ConnectionStatus::disconnected);
            }
        }
    }
    else if (rest.startsWith("wifi/"))
    {
        if (rest.substring(5) == "status")
        {
            // Through the bridge: the console's own state is not sent back to it.
            wifiEnabledBridge->SetFromRemote(m.size() >= 8 && integer(m, 7) == 1);
            const auto ssid = text(m, 6);
            auto status = ConnectionStatus::disconnected;
            if (integer(m, 5) == 1)
            {
                wifiIpAddress.set({});
                wifiNetworkName.set(ssid);
                status = ConnectionStatus::acquiringAddress;
            }
            else if (integer(m, 0) != 0)
            {
                wifiIpAddress.set(dottedAddress(integer(m, 0)));
                wifiNetworkName.set(ssid);
                status = ConnectionStatus::connected;
            }
            else
            {
                wifiIpAddress.set({});
                wifiNetworkName.set({});
            }
            wifiStatusBridge->SetFromRemote(status);
        }
    }
    else if (rest.startsWith("bt"))
    {
        const auto tail = rest.substring(2);
        if (tail.contains("status"))
        {
            btStatusText.set(text(m, 0).isNotEmpty() ? text(m, 1) : juce::String());
            btStatusCode.set(text(m, 2));
        }
        else if (tail.contains("discover"))
            btDiscoverBridge->SetFromRemote(flag(m, 0));
    }
    else if (rest.startsWith("buttons/"))
    {
        auto tail = rest.substring(8);
        if (tail == "numColumns")
            return true;
        const int k = parseIntFromCursor(tail);
        auto* button = panelButtonAt(k);
        if (button == nullptr)
            return true;
        if (tail == "colour")
            button->colour.set(integer(m, 0));
        else if (tail == "flash")
            button->flash.set(flag(m, 0));
        else if (tail != "name")
            return false;
    }
    else if (rest.startsWith("pipLayout/"))
    {
        auto tail = rest.substring(10);
        if (tail == "type")
        {
            pipLayoutTypeBridge->SetFromRemote(hasInteger(m, 0) ? integer(m, 0) - 1 : -1);
            pipLayout.set({});
            return true;
        }
        if (tail == "element")
            return true;
        const int n = parseIntFromCursor(tail);
        if (n <= 0)
            return false;
        if (tail != "element")
            return true;
        auto map = pipLayout.get();
        map[n - 1] = PipLayoutElement { sourceTypeOf(text(m, 0)), text(m, 1) };
        pipLayout.set(map);
    }
    else if (rest.startsWith("leds/") || rest.startsWith("HP") || rest.startsWith("MON_VOL"))
    {
    }
    else
        return false;
    return true;
}

bool CambrelOscRemoteControl::ParseDiskStatusMessage(juce::String& address, const juce::OSCMessage& m)
{
    address = address.substring(12);
    if (address == "clear")
    {
        sdCardPresent.set(false);
        sdCardName.set({});
        sdCardSize1.set(0);
        sdCardSize2.set(0);
        return true;
    }
    auto rest = address;
    const int n = parseIntFromCursor(rest);
    if (n == 0 || rest != "disk")
        return false;
    if (text(m, 0) != "uSD")
        return true;
    sdCardName.set(text(m, 1));
    sdCardSize1.set((std::uint64_t) atollOf(text(m, 2)));
    sdCardSize2.set((std::uint64_t) atollOf(text(m, 3)));
    sdCardPresent.set(true);
    return true;
}

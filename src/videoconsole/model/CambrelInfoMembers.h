// The one list of the members that two copies of the video console state share.
//
// Linking, unlinking and copying the state (CambrelInfoLinks.cpp) and the tests all walk the
// record through these functions, so a member is either visited by all of them or by none:
// nothing can be linked and then left linked.
//
// A visitor V offers:
//   template <typename P> void property(P& a, P& b, const char* name);
//       a value that follows both ways (a leads, b follows); P is a Property_Base<T> or a
//       NanSafeProperty<T>
//   template <typename L, typename... Args>
//   void request(sigslot::signal_base<L, Args...>& a, sigslot::signal_base<L, Args...>& b, const char* name);
//       a request raised on b that is raised again on a
//   template <typename L, typename... Args>
//   void notification(sigslot::signal_base<L, Args...>& a, sigslot::signal_base<L, Args...>& b, const char* name);
//       an event raised on a that is raised again on b
//   void resetPanelButton(CambrelInfo::PanelButton& b);
//       b's panel button goes back to its defaults (before it is linked or unlinked)
//   void enter(const char* group, int index); void leave();
//       brackets around a nested record, for naming (index -1 when the group is not an array)
//
// Include this header only in the few .cpp files that walk the record.
#pragma once

#include "videoconsole/model/CambrelInfo.h"

namespace CambrelInfoMembers {

template <typename V>
struct Scope
{
    Scope(V& v, const char* group, int index) : visitor(v) { visitor.enter(group, index); }
    ~Scope() { visitor.leave(); }
    V& visitor;
};

template <typename V>
void visit(LevorixInfo& a, LevorixInfo& b, V& v)
{
    v.property(a.on, b.on, "on");
    v.property(a.threshold, b.threshold, "threshold");
    v.property(a.ratio, b.ratio, "ratio");
    v.property(a.attack, b.attack, "attack");
    v.property(a.release, b.release, "release");
    v.property(a.gain, b.gain, "gain");
}

template <typename V>
void visit(MixerDeesserInfo& a, MixerDeesserInfo& b, V& v)
{
    v.property(a.on, b.on, "on");
    v.property(a.threshold, b.threshold, "threshold");
    v.property(a.ratio, b.ratio, "ratio");
    v.property(a.attack, b.attack, "attack");
    v.property(a.release, b.release, "release");
    v.property(a.gain, b.gain, "gain");
    v.property(a.frequency, b.frequency, "frequency");
}

template <typename V>
void visit(NoiseGateInfo& a, NoiseGateInfo& b, V& v)
{
    v.property(a.on, b.on, "on");
    v.property(a.threshold, b.threshold, "threshold");
    v.property(a.attack, b.attack, "attack");
    v.property(a.hold, b.hold, "hold");
    v.property(a.release, b.release, "release");
    v.property(a.range, b.range, "range");
    v.property(a.hysteresis, b.hysteresis, "hysteresis");
}

template <typename V>
void visit(HighPassInfo& a, HighPassInfo& b, V& v)
{
    v.property(a.on, b.on, "on");
    v.property(a.frequency, b.frequency, "frequency");
    v.property(a.slope, b.slope, "slope");
}

template <typename V>
void visit(MixerEQInfo& a, MixerEQInfo& b, V& v)
{
    v.property(a.on, b.on, "on");
    v.property(a.lowOn, b.lowOn, "lowOn");
    v.property(a.lowShelf, b.lowShelf, "lowShelf");
    v.property(a.lowGain, b.lowGain, "lowGain");
    v.property(a.lowQ, b.lowQ, "lowQ");
    v.property(a.midOn, b.midOn, "midOn");
    v.property(a.midBell, b.midBell, "midBell");
    v.property(a.midGain, b.midGain, "midGain");
    v.property(a.midQ, b.midQ, "midQ");
    v.property(a.highOn, b.highOn, "highOn");
    v.property(a.highBell, b.highBell, "highBell");
    v.property(a.highGain, b.highGain, "highGain");
    v.property(a.highQ, b.highQ, "highQ");
}

template <typename V>
void visit(ExciterInfo& a, ExciterInfo& b, V& v)
{
    v.property(a.on, b.on, "on");
    v.property(a.lXTune, b.lXTune, "lXTune");
    v.property(a.lXMix, b.lXMix, "lXMix");
    v.property(a.dXDrive, b.dXDrive, "dXDrive");
    v.property(a.dXTune, b.dXTune, "dXTune");
}

template <typename V>
void visit(PanningInfo& a, PanningInfo& b, V& v)
{
    v.property(a.on, b.on, "on");
    v.property(a.pan, b.pan, "pan");
    v.property(a.panL, b.panL, "panL");
    v.property(a.panR, b.panR, "panR");
}

template <typename V>
void visit(DepthSparklePunchInfo& a, DepthSparklePunchInfo& b, V& v)
{
    v.property(a.depth, b.depth, "depth");
    v.property(a.sparkle, b.sparkle, "sparkle");
    v.property(a.punch, b.punch, "punch");
    v.property(a.advanced, b.advanced, "advanced");
    v.property(a.processing, b.processing, "processing");
}

template <typename V>
void visit(CambrelInfo::AudioSource& a, CambrelInfo::AudioSource& b, V& v)
{
    v.property(a.enable, b.enable, "enable");
    v.property(a.position, b.position, "position");
    v.property(a.name, b.name, "name");
    v.property(a.level, b.level, "level");
    v.property(a.listen, b.listen, "listen");
    v.property(a.inputType, b.inputType, "inputType");
    v.property(a.phantomPower, b.phantomPower, "phantomPower");
    v.property(a.sceneMute, b.sceneMute, "sceneMute");
    v.property(a.sceneMuteTime, b.sceneMuteTime, "sceneMuteTime");
    for (int k = 0; k < (int) a.mixSends.size(); ++k)
    {
        Scope<V> s(v, "mixSends", k);
        auto& sa = a.mixSends[(size_t) k];
        auto& sb = b.mixSends[(size_t) k];
        v.property(sa.level, sb.level, "level");
        v.property(sa.mute, sb.mute, "mute");
        v.property(sa.disabled, sb.disabled, "disabled");
        v.property(sa.link, sb.link, "link");
    }
    { Scope<V> s(v, "dsp", -1); visit(a.dsp, b.dsp, v); }
    { Scope<V> s(v, "compressor", -1); visit(a.compressor, b.compressor, v); }
    { Scope<V> s(v, "deesser", -1); visit(a.deesser, b.deesser, v); }
    { Scope<V> s(v, "noiseGate", -1); visit(a.noiseGate, b.noiseGate, v); }
    { Scope<V> s(v, "hpf", -1); visit(a.hpf, b.hpf, v); }
    { Scope<V> s(v, "eq", -1); visit(a.eq, b.eq, v); }
    { Scope<V> s(v, "exciter", -1); visit(a.exciter, b.exciter, v); }
    { Scope<V> s(v, "panning", -1); visit(a.panning, b.panning, v); }
    v.request(a.linkRequest, b.linkRequest, "linkRequest");
    v.request(a.unlinkRequest, b.unlinkRequest, "unlinkRequest");
    v.request(a.resetRequest, b.resetRequest, "resetRequest");
    v.property(a.wirelessState, b.wirelessState, "wirelessState");
    v.property(a.wirelessType, b.wirelessType, "wirelessType");
    v.property(a.wirelessConnected, b.wirelessConnected, "wirelessConnected");
    v.property(a.wirelessSignalQuality, b.wirelessSignalQuality, "wirelessSignalQuality");
    v.property(a.wirelessBatteryLevel, b.wirelessBatteryLevel, "wirelessBatteryLevel");
    v.property(a.wirelessCharging, b.wirelessCharging, "wirelessCharging");
    v.property(a.wirelessRecord, b.wirelessRecord, "wirelessRecord");
    v.property(a.wirelessRemoteMute, b.wirelessRemoteMute, "wirelessRemoteMute");
    v.property(a.wirelessTrimora, b.wirelessTrimora, "wirelessTrimora");
    v.property(a.wirelessPad, b.wirelessPad, "wirelessPad");
    v.property(a.wirelessPid, b.wirelessPid, "wirelessPid");
    v.property(a.wirelessUpdateRequired, b.wirelessUpdateRequired, "wirelessUpdateRequired");
    v.property(a.usbHpf, b.usbHpf, "usbHpf");
    v.property(a.usbPad, b.usbPad, "usbPad");
    v.property(a.usbHfBoost, b.usbHfBoost, "usbHfBoost");
}

template <typename V>
void visit(CambrelInfo::VideoSource& a, CambrelInfo::VideoSource& b, V& v)
{
    v.property(a.index, b.index, "index");
    v.property(a.name, b.name, "name");
    v.property(a.sourceType, b.sourceType, "sourceType");
    v.property(a.standard, b.standard, "standard");
    v.property(a.keyMode, b.keyMode, "keyMode");
    v.property(a.chromaKeyColour, b.chromaKeyColour, "chromaKeyColour");
    v.property(a.bkgSource, b.bkgSource, "bkgSource");
    v.property(a.keyAdvanced, b.keyAdvanced, "keyAdvanced");
    v.property(a.sourceFile, b.sourceFile, "sourceFile");
    v.property(a.engHue, b.engHue, "engHue");
    v.property(a.engA, b.engA, "engA");
    v.property(a.engB, b.engB, "engB");
    v.property(a.engKeyLift, b.engKeyLift, "engKeyLift");
    v.property(a.engKeyGain, b.engKeyGain, "engKeyGain");
    v.property(a.engLumaSup, b.engLumaSup, "engLumaSup");
    v.property(a.engLumaComp, b.engLumaComp, "engLumaComp");
    v.property(a.engMaskX, b.engMaskX, "engMaskX");
    v.property(a.engMaskY, b.engMaskY, "engMaskY");
    v.property(a.engMaskW, b.engMaskW, "engMaskW");
    v.property(a.engMaskH, b.engMaskH, "engMaskH");
    v.property(a.engKeyBypass, b.engKeyBypass, "engKeyBypass");
}

template <typename V>
void visit(CambrelInfo::Scene& a, CambrelInfo::Scene& b, V& v)
{
    v.property(a.name, b.name, "name");
    v.property(a.layout, b.layout, "layout");
    v.property(a.borderEnable, b.borderEnable, "borderEnable");
    v.property(a.borderColour, b.borderColour, "borderColour");
    v.property(a.borderSize, b.borderSize, "borderSize");
    v.property(a.borderHold, b.borderHold, "borderHold");
    for (int k = 0; k < CambrelInfo::Scene::numLayers; ++k)
    {
        Scope<V> s(v, "layers", k);
        auto& la = a.layers[(size_t) k];
        auto& lb = b.layers[(size_t) k];
        v.property(la.layerIndex, lb.layerIndex, "layerIndex");
        v.property(la.name, lb.name, "name");
        v.property(la.source, lb.source, "source");
        v.property(la.transform, lb.transform, "transform");
        v.property(la.transformHold, lb.transformHold, "transformHold");
    }
    v.request(a.addLayerRequest, b.addLayerRequest, "addLayerRequest");
    v.request(a.deleteLayerRequest, b.deleteLayerRequest, "deleteLayerRequest");
    v.request(a.moveLayerRequest, b.moveLayerRequest, "moveLayerRequest");
}

template <typename V>
void visit(CambrelInfo::MediaScene& a, CambrelInfo::MediaScene& b, V& v)
{
    v.property(a.name, b.name, "name");
    v.property(a.file_path, b.file_path, "file_path");
    v.property(a.media_in_start, b.media_in_start, "media_in_start");
    v.property(a.media_in_end, b.media_in_end, "media_in_end");
    v.property(a.media_out_start, b.media_out_start, "media_out_start");
    v.property(a.media_out_end, b.media_out_end, "media_out_end");
    v.property(a.press_mode, b.press_mode, "press_mode");
    v.property(a.replay, b.replay, "replay");
    v.property(a.next_scene_type, b.next_scene_type, "next_scene_type");
    v.property(a.envelopeHold, b.envelopeHold, "envelopeHold");
}

template <typename V>
void visit(CambrelInfo::OverlayScene& a, CambrelInfo::OverlayScene& b, V& v)
{
    v.property(a.name, b.name, "name");
    v.property(a.file_path, b.file_path, "file_path");
    v.property(a.transform, b.transform, "transform");
    v.property(a.transition, b.transition, "transition");
    v.property(a.transitionTime, b.transitionTime, "transitionTime");
    v.property(a.transformHold, b.transformHold, "transformHold");
}

template <typename V>
void visit(CambrelInfo::Stream& a, CambrelInfo::Stream& b, V& v)
{
    v.property(a.index, b.index, "index");
    v.property(a.enabled, b.enabled, "enabled");
    v.property(a.name, b.name, "name");
    v.property(a.server, b.server, "server");
    v.property(a.streamKey, b.streamKey, "streamKey");
    v.property(a.bitRate, b.bitRate, "bitRate");
}

// The whole state. a is the device copy, b the session copy.
template <typename V>
void visit(CambrelInfo& a, CambrelInfo& b, V& v)
{
    // Interface and show state.
    v.property(a.uiButtonMode, b.uiButtonMode, "uiButtonMode");
    v.property(a.menuSelected, b.menuSelected, "menuSelected");
    v.property(a.pgmScene, b.pgmScene, "pgmScene");
    v.property(a.pvwScene, b.pvwScene, "pvwScene");
    v.property(a.mediaPath, b.mediaPath, "mediaPath");
    v.property(a.mediaPathFlag, b.mediaPathFlag, "mediaPathFlag");
    v.property(a.showName, b.showName, "showName");
    v.property(a.showFile, b.showFile, "showFile");
    v.property(a.hdmiOut1, b.hdmiOut1, "hdmiOut1");
    v.property(a.hdmiOut2, b.hdmiOut2, "hdmiOut2");
    v.property(a.usbOut, b.usbOut, "usbOut");
    v.property(a.switchingMode, b.switchingMode, "switchingMode");
    v.property(a.frameRate, b.frameRate, "frameRate");
    v.property(a.videoInRec, b.videoInRec, "videoInRec");
    v.property(a.ftbEnable, b.ftbEnable, "ftbEnable");
    v.property(a.sceneTransitionStatus, b.sceneTransitionStatus, "sceneTransitionStatus");
    v.property(a.activeTimes, b.activeTimes, "activeTimes");
    v.property(a.onAirMode, b.onAirMode, "onAirMode");
    v.property(a.record, b.record, "record");
    v.property(a.recordEnabled, b.recordEnabled, "recordEnabled");
    v.property(a.live, b.live, "live");
    v.property(a.liveEnabled, b.liveEnabled, "liveEnabled");
    {
        Scope<V> s(v, "logs", -1);
        v.property(a.logs.state, b.logs.state, "state");
        v.property(a.logs.crashLogsPresent, b.logs.crashLogsPresent, "crashLogsPresent");
        v.request(a.logs.prepare, b.logs.prepare, "prepare");
    }
    v.property(a.targetLocked, b.targetLocked, "targetLocked");

    // Device settings.
    v.property(a.deviceName, b.deviceName, "deviceName");
    v.property(a.language, b.language, "language");
    v.property(a.brightness, b.brightness, "brightness");
    v.property(a.fan, b.fan, "fan");
    v.property(a.updateMode, b.updateMode, "updateMode");
    v.property(a.usb1Role, b.usb1Role, "usb1Role");
    v.property(a.timeDateTime, b.timeDateTime, "timeDateTime");
    v.property(a.time24H, b.time24H, "time24H");
    v.property(a.timeZone, b.timeZone, "timeZone");
    v.property(a.pipLayoutType, b.pipLayoutType, "pipLayoutType");
    v.property(a.pipLayout, b.pipLayout, "pipLayout");
    v.request(a.pipLayoutElementRequest, b.pipLayoutElementRequest, "pipLayoutElementRequest");
    v.request(a.timeRequest, b.timeRequest, "timeRequest");

    // Mixer output settings.
    {
        Scope<V> s(v, "mixerSettings", -1);
        auto& ma = a.mixerSettings;
        auto& mb = b.mixerSettings;
        v.property(ma.phones1Type, mb.phones1Type, "phones1Type");
        v.property(ma.phones2Type, mb.phones2Type, "phones2Type");
        v.property(ma.recMulti, mb.recMulti, "recMulti");
        v.property(ma.usbMulti, mb.usbMulti, "usbMulti");
        v.property(ma.recBypassProc, mb.recBypassProc, "recBypassProc");
        v.property(ma.usbBypassProc, mb.usbBypassProc, "usbBypassProc");
        v.property(ma.hdmiOutEnabled, mb.hdmiOutEnabled, "hdmiOutEnabled");
        v.property(ma.pgmRecordMode, mb.pgmRecordMode, "pgmRecordMode");
        v.property(ma.fixedLevel, mb.fixedLevel, "fixedLevel");
        for (int k = 0; k < CambrelInfo::numOutputMixSelections; ++k)
        {
            Scope<V> e(v, "outputMixSelections", k);
            v.property(ma.outputMixSelections[(size_t) k], mb.outputMixSelections[(size_t) k], "value");
        }
        // Both copies hold the same number of mask elements from construction on.
        for (size_t k = 0; k < ma.sceneAudioMasks.size(); ++k)
        {
            Scope<V> e(v, "sceneAudioMasks", (int) k);
            v.property(*ma.sceneAudioMasks[k], *mb.sceneAudioMasks[k], "value");
        }
        for (size_t k = 0; k < ma.mediaAudioMasks.size(); ++k)
        {
            Scope<V> e(v, "mediaAudioMasks", (int) k);
            v.property(*ma.mediaAudioMasks[k], *mb.mediaAudioMasks[k], "value");
        }
        for (size_t k = 0; k < ma.inputAudioMasks.size(); ++k)
        {
            Scope<V> e(v, "inputAudioMasks", (int) k);
            v.property(*ma.inputAudioMasks[k], *mb.inputAudioMasks[k], "value");
        }
    }

    // Audio sources.
    for (int k = 0; k < CambrelInfo::numAudioSources; ++k)
    {
        Scope<V> s(v, "audioSources", k);
        visit(a.audioSources[(size_t) k], b.audioSources[(size_t) k], v);
    }

    // Video inputs, then the show's scenes. The console's scene 999 (scenes[7]) stays apart.
    for (int k = 0; k < CambrelInfo::numVideoSources; ++k)
    {
        Scope<V> s(v, "videoSources", k);
        visit(a.videoSources[(size_t) k], b.videoSources[(size_t) k], v);
    }
    for (int k = 0; k < CambrelInfo::numShowScenes; ++k)
    {
        Scope<V> s(v, "scenes", k);
        visit(a.scenes[(size_t) k], b.scenes[(size_t) k], v);
    }

    // Scene management, media buttons and overlays.
    v.property(a.unsavedScene, b.unsavedScene, "unsavedScene");
    v.request(a.templateSceneRequest, b.templateSceneRequest, "templateSceneRequest");
    v.request(a.customSceneRequest, b.customSceneRequest, "customSceneRequest");
    v.request(a.clearSceneRequest, b.clearSceneRequest, "clearSceneRequest");
    v.request(a.moveSceneRequest, b.moveSceneRequest, "moveSceneRequest");
    for (int k = 0; k < CambrelInfo::numMediaScenes; ++k)
    {
        Scope<V> s(v, "mediaScenes", k);
        visit(a.mediaScenes[(size_t) k], b.mediaScenes[(size_t) k], v);
    }
    v.request(a.assignMediaFileRequest, b.assignMediaFileRequest, "assignMediaFileRequest");
    v.request(a.removeMediaFileRequest, b.removeMediaFileRequest, "removeMediaFileRequest");
    v.request(a.moveMediaFileRequest, b.moveMediaFileRequest, "moveMediaFileRequest");
    for (int k = 0; k < CambrelInfo::numOverlayScenes; ++k)
    {
        Scope<V> s(v, "overlayScenes", k);
        visit(a.overlayScenes[(size_t) k], b.overlayScenes[(size_t) k], v);
    }
    v.property(a.pgmOverlay, b.pgmOverlay, "pgmOverlay");
    v.property(a.pvwOverlay, b.pvwOverlay, "pvwOverlay");
    v.request(a.assignOverlayFileRequest, b.assignOverlayFileRequest, "assignOverlayFileRequest");
    v.request(a.removeOverlayFileRequest, b.removeOverlayFileRequest, "removeOverlayFileRequest");
    v.request(a.moveOverlayFileRequest, b.moveOverlayFileRequest, "moveOverlayFileRequest");

    // Panel buttons: the session copy's button goes back to its defaults first.
    for (int k = 0; k < CambrelInfo::numPanelButtons; ++k)
    {
        Scope<V> s(v, "panelButtons", k);
        auto& pa = a.panelButtons[(size_t) k];
        auto& pb = b.panelButtons[(size_t) k];
        v.resetPanelButton(pb);
        v.property(pa.colour, pb.colour, "colour");
        v.property(pa.pressed, pb.pressed, "pressed");
        v.property(pa.flash, pb.flash, "flash");
    }

    // Transition, master compressor and audio delay.
    v.property(a.transition, b.transition, "transition");
    v.property(a.transitionData, b.transitionData, "transitionData");
    v.property(a.invertWipe, b.invertWipe, "invertWipe");
    v.property(a.transitionTime, b.transitionTime, "transitionTime");
    { Scope<V> s(v, "levorix", -1); visit(a.levorix, b.levorix, v); }
    {
        Scope<V> s(v, "audioDelay", -1);
        v.property(a.audioDelay.on, b.audioDelay.on, "on");
        v.property(a.audioDelay.displayUnit, b.audioDelay.displayUnit, "displayUnit");
        v.property(a.audioDelay.valueMs, b.audioDelay.valueMs, "valueMs");
    }

    // Network, storage and Bluetooth.
    v.property(a.wiredStatus, b.wiredStatus, "wiredStatus");
    v.property(a.wiredIpAddress, b.wiredIpAddress, "wiredIpAddress");
    v.property(a.wiredSubnet, b.wiredSubnet, "wiredSubnet");
    v.property(a.wiredGateway, b.wiredGateway, "wiredGateway");
    v.property(a.wifiEnabled, b.wifiEnabled, "wifiEnabled");
    v.property(a.wifiStatus, b.wifiStatus, "wifiStatus");
    v.property(a.wifiIpAddress, b.wifiIpAddress, "wifiIpAddress");
    v.property(a.wifiNetworkName, b.wifiNetworkName, "wifiNetworkName");
    v.property(a.wifiAccessPoints, b.wifiAccessPoints, "wifiAccessPoints");
    v.request(a.wifiScanRequest, b.wifiScanRequest, "wifiScanRequest");
    v.request(a.wifiConnectRequest, b.wifiConnectRequest, "wifiConnectRequest");
    v.request(a.wifiDeleteRequest, b.wifiDeleteRequest, "wifiDeleteRequest");
    v.notification(a.wifiScanComplete, b.wifiScanComplete, "wifiScanComplete");
    v.property(a.sdCardPresent, b.sdCardPresent, "sdCardPresent");
    v.property(a.sdCardName, b.sdCardName, "sdCardName");
    v.property(a.sdCardSize1, b.sdCardSize1, "sdCardSize1");
    v.property(a.sdCardSize2, b.sdCardSize2, "sdCardSize2");
    v.property(a.btDiscover, b.btDiscover, "btDiscover");
    v.property(a.btStatusText, b.btStatusText, "btStatusText");
    v.property(a.btStatusCode, b.btStatusCode, "btStatusCode");
    v.request(a.btUnpairRequest, b.btUnpairRequest, "btUnpairRequest");

    // Automatic switching, streams, metadata, logo and show loading.
    {
        Scope<V> s(v, "autoSwitching", -1);
        v.property(a.autoSwitching.enabled, b.autoSwitching.enabled, "enabled");
        v.property(a.autoSwitching.minHold, b.autoSwitching.minHold, "minHold");
        for (int k = 0; k < CambrelInfo::AutoSwitchingInfo::numLinks; ++k)
        {
            Scope<V> l(v, "links", k);
            auto& la = a.autoSwitching.links[(size_t) k];
            auto& lb = b.autoSwitching.links[(size_t) k];
            v.property(la.enabled, lb.enabled, "enabled");
            v.property(la.priority, lb.priority, "priority");
            v.property(la.linksMask, lb.linksMask, "linksMask");
        }
    }
    v.property(a.streamBitRate, b.streamBitRate, "streamBitRate");
    v.property(a.streamsClearing, b.streamsClearing, "streamsClearing");
    v.request(a.addStreamRequest, b.addStreamRequest, "addStreamRequest");
    v.request(a.deleteStreamRequest, b.deleteStreamRequest, "deleteStreamRequest");
    for (int k = 0; k < CambrelInfo::numStreams; ++k)
    {
        Scope<V> s(v, "streams", k);
        visit(a.streams[(size_t) k], b.streams[(size_t) k], v);
    }
    v.property(a.mediaMetaData, b.mediaMetaData, "mediaMetaData");
    {
        Scope<V> s(v, "logo", -1);
        v.property(a.logo.logoFile, b.logo.logoFile, "logoFile");
        v.property(a.logo.logoEnable, b.logo.logoEnable, "logoEnable");
        v.property(a.logo.logoPosition, b.logo.logoPosition, "logoPosition");
    }
    v.request(a.loadShowRequest, b.loadShowRequest, "loadShowRequest");
}

} // namespace CambrelInfoMembers

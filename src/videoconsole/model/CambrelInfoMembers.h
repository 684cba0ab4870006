// The one list of the members that two copies of the video console state share.
//
// Linking, unlinking and copying the state (CambrelInfoLinks.cpp) and the tests all walk the
// record through these functions, so a member is either visited by all of them or by none:
// nothing can be linked and then left linked.
//
// A visitor V offers:
//   template <typename P> void property(P& a, P& b, const char* name, const Domain<typename P::value_type>& d);
//       a value that follows both ways (a leads, b follows); P is a Property_Base<T> or a
//       NanSafeProperty<T>, and d the domain of what the console reports for it (CambrelDomains.h)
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

#include "videoconsole/model/CambrelDomains.h"
#include "videoconsole/model/CambrelInfo.h"

namespace CambrelInfoMembers {

// Brackets a nested record: the constructor calls enter and the destructor calls leave, so the two
// stay paired however the block is left. It must be a named local inside its own braces. An
// unnamed temporary would leave again before the first member is visited, and without the braces
// the group would stay open around the members that follow.
template <typename V>
struct Scope
{
    Scope(V& v, const char* group, int index) : visitor(v) { visitor.enter(group, index); }
    ~Scope() { visitor.leave(); }
    // Held by reference, so the visitor must outlive the scope. A copy would note the brackets on
    // an object that the caller does not read.
    V& visitor;
};

// The overloads for small records stand above those that nest them because the inner visit calls
// are unqualified. The record types and the visitors of CambrelInfoLinks.cpp live outside this
// namespace, so the lookup finds only overloads declared before the calling template. This one
// serves both an input's compressor and the state's levorix record, so the two share one set of
// domains.
template <typename V>
void visit(LevorixInfo& a, LevorixInfo& b, V& v)
{
    // P is deduced from a and b, so a pair of members with different property types does not
    // compile. The domain's type follows from P::value_type, so it has to be a domain for the
    // value that the property holds.
    v.property(a.on, b.on, "on", CambrelDomains::flag);
    v.property(a.threshold, b.threshold, "threshold", CambrelDomains::compressorThreshold);
    v.property(a.ratio, b.ratio, "ratio", CambrelDomains::compressorRatio);
    v.property(a.attack, b.attack, "attack", CambrelDomains::compressorAttack);
    v.property(a.release, b.release, "release", CambrelDomains::compressorRelease);
    v.property(a.gain, b.gain, "gain", CambrelDomains::compressorGain);
}

// Several members have the same names as in the compressor but are handed deesser domains. Where
// the value types agree, a compressor domain would also compile here, yet it would describe the
// wrong range.
template <typename V>
void visit(MixerDeesserInfo& a, MixerDeesserInfo& b, V& v)
{
    v.property(a.on, b.on, "on", CambrelDomains::flag);
    v.property(a.threshold, b.threshold, "threshold", CambrelDomains::deesserThreshold);
    v.property(a.ratio, b.ratio, "ratio", CambrelDomains::deesserRatio);
    v.property(a.attack, b.attack, "attack", CambrelDomains::deesserAttack);
    v.property(a.release, b.release, "release", CambrelDomains::deesserRelease);
    v.property(a.gain, b.gain, "gain", CambrelDomains::deesserGain);
    v.property(a.frequency, b.frequency, "frequency", CambrelDomains::deesserFrequency);
}

// The strings name a member only within its innermost group. The threshold here and the one of the
// compressor are told apart by the scopes around them, for instance audioSources 2, noiseGate
// against audioSources 2, compressor. When unchainNoiseGate walks this record alone, no scope is
// open and the names stand bare.
template <typename V>
void visit(NoiseGateInfo& a, NoiseGateInfo& b, V& v)
{
    v.property(a.on, b.on, "on", CambrelDomains::flag);
    v.property(a.threshold, b.threshold, "threshold", CambrelDomains::gateThreshold);
    v.property(a.attack, b.attack, "attack", CambrelDomains::gateAttack);
    v.property(a.hold, b.hold, "hold", CambrelDomains::gateHold);
    v.property(a.release, b.release, "release", CambrelDomains::gateRelease);
    v.property(a.range, b.range, "range", CambrelDomains::gateRange);
    v.property(a.hysteresis, b.hysteresis, "hysteresis", CambrelDomains::gateHysteresis);
}

// This block and the depth, sparkle and punch block have no link functions of their own in
// CambrelInfoLinks.h. They are reached through the audio source that holds them.
template <typename V>
void visit(HighPassInfo& a, HighPassInfo& b, V& v)
{
    v.property(a.on, b.on, "on", CambrelDomains::flag);
    v.property(a.frequency, b.frequency, "frequency", CambrelDomains::hpfFrequency);
    v.property(a.slope, b.slope, "slope", CambrelDomains::hpfSlope);
}

// Besides its place inside an audio source, this record is walked alone by chainEq and unchainEq.
// The overall switch and the three band switches are four separate values with a link each, so
// switching one band sends nothing for the others.
template <typename V>
void visit(MixerEQInfo& a, MixerEQInfo& b, V& v)
{
    v.property(a.on, b.on, "on", CambrelDomains::flag);
    v.property(a.lowOn, b.lowOn, "lowOn", CambrelDomains::flag);
    v.property(a.lowShelf, b.lowShelf, "lowShelf", CambrelDomains::eqLowShelf);
    v.property(a.lowGain, b.lowGain, "lowGain", CambrelDomains::eqLowGain);
    v.property(a.lowQ, b.lowQ, "lowQ", CambrelDomains::eqLowQ);
    v.property(a.midOn, b.midOn, "midOn", CambrelDomains::flag);
    v.property(a.midBell, b.midBell, "midBell", CambrelDomains::eqMidBell);
    v.property(a.midGain, b.midGain, "midGain", CambrelDomains::eqMidGain);
    v.property(a.midQ, b.midQ, "midQ", CambrelDomains::eqMidQ);
    v.property(a.highOn, b.highOn, "highOn", CambrelDomains::flag);
    v.property(a.highBell, b.highBell, "highBell", CambrelDomains::eqHighBell);
    v.property(a.highGain, b.highGain, "highGain", CambrelDomains::eqHighGain);
    v.property(a.highQ, b.highQ, "highQ", CambrelDomains::eqHighQ);
}

// The order of the lines does not matter here, since none depends on an earlier one. The panel
// buttons in the whole-state walk are different.
template <typename V>
void visit(ExciterInfo& a, ExciterInfo& b, V& v)
{
    v.property(a.on, b.on, "on", CambrelDomains::flag);
    v.property(a.lXTune, b.lXTune, "lXTune", CambrelDomains::exciterLXTune);
    v.property(a.lXMix, b.lXMix, "lXMix", CambrelDomains::exciterLXMix);
    v.property(a.dXDrive, b.dXDrive, "dXDrive", CambrelDomains::exciterDXDrive);
    v.property(a.dXTune, b.dXTune, "dXTune", CambrelDomains::exciterDXTune);
}

// pan, panL and panR are linked side by side, and nothing in the walk keeps them consistent with
// each other. Each copy takes over whichever of the three is set on the other.
template <typename V>
void visit(PanningInfo& a, PanningInfo& b, V& v)
{
    v.property(a.on, b.on, "on", CambrelDomains::flag);
    v.property(a.pan, b.pan, "pan", CambrelDomains::pan);
    v.property(a.panL, b.panL, "panL", CambrelDomains::panL);
    v.property(a.panR, b.panR, "panR", CambrelDomains::panR);
}

template <typename V>
void visit(DepthSparklePunchInfo& a, DepthSparklePunchInfo& b, V& v)
{
    v.property(a.depth, b.depth, "depth", CambrelDomains::depth);
    v.property(a.sparkle, b.sparkle, "sparkle", CambrelDomains::sparkle);
    v.property(a.punch, b.punch, "punch", CambrelDomains::punch);
    v.property(a.advanced, b.advanced, "advanced", CambrelDomains::flag);
    v.property(a.processing, b.processing, "processing", CambrelDomains::flag);
}

// One mixer input with all that it nests. Six of its eight processing blocks can also be unlinked
// one at a time through CambrelInfoLinks.h; the input itself is linked and unlinked only as part
// of the whole state.
template <typename V>
void visit(CambrelInfo::AudioSource& a, CambrelInfo::AudioSource& b, V& v)
{
    v.property(a.enable, b.enable, "enable", CambrelDomains::flag);
    v.property(a.position, b.position, "position", CambrelDomains::sourcePosition);
    v.property(a.name, b.name, "name", CambrelDomains::stdText);
    v.property(a.level, b.level, "level", CambrelDomains::sourceLevel);
    v.property(a.listen, b.listen, "listen", CambrelDomains::flag);
    v.property(a.inputType, b.inputType, "inputType", CambrelDomains::inputType);
    v.property(a.phantomPower, b.phantomPower, "phantomPower", CambrelDomains::flag);
    v.property(a.sceneMute, b.sceneMute, "sceneMute", CambrelDomains::flag);
    v.property(a.sceneMuteTime, b.sceneMuteTime, "sceneMuteTime", CambrelDomains::sceneMuteTime);
    // The count comes from a alone and b is indexed with it, so b must hold at least as many
    // sends. The cast is there because Scope takes an int index.
    for (int k = 0; k < (int) a.mixSends.size(); ++k)
    {
        // The scope closes at the end of each pass, so send 1 is a sibling of send 0 and not
        // nested in it. For input 3 and send 1 a naming visitor gets enter audioSources 3, enter
        // mixSends 1, the four members, then one leave before the next send.
        Scope<V> s(v, "mixSends", k);
        // These must be references. The links attach to the properties themselves, and copies
        // would be gone at the end of the pass.
        auto& sa = a.mixSends[(size_t) k];
        auto& sb = b.mixSends[(size_t) k];
        v.property(sa.level, sb.level, "level", CambrelDomains::mixSendLevel);
        v.property(sa.mute, sb.mute, "mute", CambrelDomains::flag);
        v.property(sa.disabled, sb.disabled, "disabled", CambrelDomains::flag);
        v.property(sa.link, sb.link, "link", CambrelDomains::flag);
    }
    { Scope<V> s(v, "dsp", -1); visit(a.dsp, b.dsp, v); }
    { Scope<V> s(v, "compressor", -1); visit(a.compressor, b.compressor, v); }
    { Scope<V> s(v, "deesser", -1); visit(a.deesser, b.deesser, v); }
    { Scope<V> s(v, "noiseGate", -1); visit(a.noiseGate, b.noiseGate, v); }
    { Scope<V> s(v, "hpf", -1); visit(a.hpf, b.hpf, v); }
    { Scope<V> s(v, "eq", -1); visit(a.eq, b.eq, v); }
    { Scope<V> s(v, "exciter", -1); visit(a.exciter, b.exciter, v); }
    { Scope<V> s(v, "panning", -1); visit(a.panning, b.panning, v); }
    // Requests run against the lead, but the arguments still come as a, then b: the visitor does
    // the reversing. Both sides have the same type, so swapped arguments would compile and forward
    // in the wrong direction. A signal stores nothing, so a request raised on b before linking is
    // not repeated afterwards.
    v.request(a.linkRequest, b.linkRequest, "linkRequest");
    v.request(a.unlinkRequest, b.unlinkRequest, "unlinkRequest");
    v.request(a.resetRequest, b.resetRequest, "resetRequest");
    // The wireless and USB values are linked for each input whatever its inputType or
    // wirelessConnected holds. The walk must not branch on such state: if the input type changed
    // between linking and unlinking, the second walk would skip members that the first one had
    // linked.
    v.property(a.wirelessState, b.wirelessState, "wirelessState", CambrelDomains::wirelessState);
    v.property(a.wirelessType, b.wirelessType, "wirelessType", CambrelDomains::wirelessType);
    v.property(a.wirelessConnected, b.wirelessConnected, "wirelessConnected", CambrelDomains::flag);
    v.property(a.wirelessSignalQuality, b.wirelessSignalQuality, "wirelessSignalQuality", CambrelDomains::wirelessSignalQuality);
    v.property(a.wirelessBatteryLevel, b.wirelessBatteryLevel, "wirelessBatteryLevel", CambrelDomains::wirelessBatteryLevel);
    v.property(a.wirelessCharging, b.wirelessCharging, "wirelessCharging", CambrelDomains::flag);
    v.property(a.wirelessRecord, b.wirelessRecord, "wirelessRecord", CambrelDomains::flag);
    v.property(a.wirelessRemoteMute, b.wirelessRemoteMute, "wirelessRemoteMute", CambrelDomains::flag);
    v.property(a.wirelessTrimora, b.wirelessTrimora, "wirelessTrimora", CambrelDomains::wirelessTrimora);
    v.property(a.wirelessPad, b.wirelessPad, "wirelessPad", CambrelDomains::flag);
    v.property(a.wirelessPid, b.wirelessPid, "wirelessPid", CambrelDomains::wirelessPid);
    v.property(a.wirelessUpdateRequired, b.wirelessUpdateRequired, "wirelessUpdateRequired", CambrelDomains::flag);
    v.property(a.usbHpf, b.usbHpf, "usbHpf", CambrelDomains::usbHpf);
    v.property(a.usbPad, b.usbPad, "usbPad", CambrelDomains::flag);
    v.property(a.usbHfBoost, b.usbHfBoost, "usbHfBoost", CambrelDomains::flag);
}

// Runs in two settings: inside a videoSources scope when the whole state is walked, and alone from
// the chain and unchain functions for one video source.
template <typename V>
void visit(CambrelInfo::VideoSource& a, CambrelInfo::VideoSource& b, V& v)
{
    // index is an ordinary linked value, separate from the array position that the whole-state
    // loop hands to Scope. Linking two sources ties their index together along with the rest.
    v.property(a.index, b.index, "index", CambrelDomains::videoSourceIndex);
    v.property(a.name, b.name, "name", CambrelDomains::text);
    v.property(a.sourceType, b.sourceType, "sourceType", CambrelDomains::sourceType);
    v.property(a.standard, b.standard, "standard", CambrelDomains::text);
    v.property(a.keyMode, b.keyMode, "keyMode", CambrelDomains::keyMode);
    v.property(a.chromaKeyColour, b.chromaKeyColour, "chromaKeyColour", CambrelDomains::chromaKeyColour);
    v.property(a.bkgSource, b.bkgSource, "bkgSource", CambrelDomains::bkgSource);
    v.property(a.keyAdvanced, b.keyAdvanced, "keyAdvanced", CambrelDomains::flag);
    v.property(a.sourceFile, b.sourceFile, "sourceFile", CambrelDomains::text);
    // The eng values are linked whether or not keyAdvanced or engKeyBypass is set, so a setting
    // made while the key is bypassed still reaches the other copy.
    v.property(a.engHue, b.engHue, "engHue", CambrelDomains::engHue);
    v.property(a.engA, b.engA, "engA", CambrelDomains::engA);
    v.property(a.engB, b.engB, "engB", CambrelDomains::engB);
    v.property(a.engKeyLift, b.engKeyLift, "engKeyLift", CambrelDomains::engKeyLift);
    v.property(a.engKeyGain, b.engKeyGain, "engKeyGain", CambrelDomains::engKeyGain);
    v.property(a.engLumaSup, b.engLumaSup, "engLumaSup", CambrelDomains::engLumaSup);
    v.property(a.engLumaComp, b.engLumaComp, "engLumaComp", CambrelDomains::engLumaComp);
    v.property(a.engMaskX, b.engMaskX, "engMaskX", CambrelDomains::engMaskX);
    v.property(a.engMaskY, b.engMaskY, "engMaskY", CambrelDomains::engMaskY);
    v.property(a.engMaskW, b.engMaskW, "engMaskW", CambrelDomains::engMaskW);
    v.property(a.engMaskH, b.engMaskH, "engMaskH", CambrelDomains::engMaskH);
    v.property(a.engKeyBypass, b.engKeyBypass, "engKeyBypass", CambrelDomains::flag);
}

template <typename V>
void visit(CambrelInfo::Scene& a, CambrelInfo::Scene& b, V& v)
{
    v.property(a.name, b.name, "name", CambrelDomains::text);
    v.property(a.layout, b.layout, "layout", CambrelDomains::layout);
    v.property(a.borderEnable, b.borderEnable, "borderEnable", CambrelDomains::flag);
    v.property(a.borderColour, b.borderColour, "borderColour", CambrelDomains::colour);
    v.property(a.borderSize, b.borderSize, "borderSize", CambrelDomains::borderSize);
    v.property(a.borderHold, b.borderHold, "borderHold", CambrelDomains::flag);
    // The bound is a constant and not a count of layers in use, so each slot is linked. Adding,
    // deleting or moving a layer therefore needs no relinking: the new contents travel over links
    // that already exist.
    for (int k = 0; k < CambrelInfo::Scene::numLayers; ++k)
    {
        Scope<V> s(v, "layers", k);
        auto& la = a.layers[(size_t) k];
        auto& lb = b.layers[(size_t) k];
        // layerIndex is a value like the others. Nothing here ties it to k, which only names the
        // slot.
        v.property(la.layerIndex, lb.layerIndex, "layerIndex", CambrelDomains::layerIndex);
        v.property(la.name, lb.name, "name", CambrelDomains::text);
        v.property(la.source, lb.source, "source", CambrelDomains::layerSource);
        v.property(la.transform, lb.transform, "transform", CambrelDomains::transform);
        v.property(la.transformHold, lb.transformHold, "transformHold", CambrelDomains::flag);
    }
    // These three belong to the scene and not to one layer, so they stand outside the loop. Where
    // links are stacked, with one copy the b of one pair and the a of the next, a request climbs
    // pair by pair to the top.
    v.request(a.addLayerRequest, b.addLayerRequest, "addLayerRequest");
    v.request(a.deleteLayerRequest, b.deleteLayerRequest, "deleteLayerRequest");
    v.request(a.moveLayerRequest, b.moveLayerRequest, "moveLayerRequest");
}

template <typename V>
void visit(CambrelInfo::MediaScene& a, CambrelInfo::MediaScene& b, V& v)
{
    v.property(a.name, b.name, "name", CambrelDomains::text);
    v.property(a.file_path, b.file_path, "file_path", CambrelDomains::text);
    // The four media times are separate values with a link each. Nothing sends them as a group, so
    // a slot connected to one of them can run while the others still hold their former values.
    // Code that needs all four to agree must not rely on a single change event.
    v.property(a.media_in_start, b.media_in_start, "media_in_start", CambrelDomains::mediaInStart);
    v.property(a.media_in_end, b.media_in_end, "media_in_end", CambrelDomains::mediaInEnd);
    v.property(a.media_out_start, b.media_out_start, "media_out_start", CambrelDomains::mediaOutStart);
    v.property(a.media_out_end, b.media_out_end, "media_out_end", CambrelDomains::mediaOutEnd);
    v.property(a.press_mode, b.press_mode, "press_mode", CambrelDomains::pressMode);
    v.property(a.replay, b.replay, "replay", CambrelDomains::flag);
    v.property(a.next_scene_type, b.next_scene_type, "next_scene_type", CambrelDomains::nextSceneType);
    v.property(a.envelopeHold, b.envelopeHold, "envelopeHold", CambrelDomains::flag);
}

template <typename V>
void visit(CambrelInfo::OverlayScene& a, CambrelInfo::OverlayScene& b, V& v)
{
    v.property(a.name, b.name, "name", CambrelDomains::text);
    v.property(a.file_path, b.file_path, "file_path", CambrelDomains::text);
    // The transform travels as one value, so changing a part of it sends the whole. It uses the
    // same domain as the transform of a scene layer, and a change to that domain touches both.
    v.property(a.transform, b.transform, "transform", CambrelDomains::transform);
    v.property(a.transition, b.transition, "transition", CambrelDomains::flag);
    v.property(a.transitionTime, b.transitionTime, "transitionTime", CambrelDomains::transitionTime);
    v.property(a.transformHold, b.transformHold, "transformHold", CambrelDomains::flag);
}

// A stream has no chain function of its own in CambrelInfoLinks.h, so its links are made and
// removed with the whole state.
template <typename V>
void visit(CambrelInfo::Stream& a, CambrelInfo::Stream& b, V& v)
{
    v.property(a.index, b.index, "index", CambrelDomains::streamIndex);
    v.property(a.enabled, b.enabled, "enabled", CambrelDomains::flag);
    v.property(a.name, b.name, "name", CambrelDomains::text);
    v.property(a.server, b.server, "server", CambrelDomains::text);
    v.property(a.streamKey, b.streamKey, "streamKey", CambrelDomains::text);
    v.property(a.bitRate, b.bitRate, "bitRate", CambrelDomains::bitRate);
}

// The whole state. a is the device copy, b the session copy.
template <typename V>
void visit(CambrelInfo& a, CambrelInfo& b, V& v)
{
    // Interface and show state.
    v.property(a.uiButtonMode, b.uiButtonMode, "uiButtonMode", CambrelDomains::uiButtonMode);
    v.property(a.menuSelected, b.menuSelected, "menuSelected", CambrelDomains::text);
    v.property(a.pgmScene, b.pgmScene, "pgmScene", CambrelDomains::pgmScene);
    v.property(a.pvwScene, b.pvwScene, "pvwScene", CambrelDomains::pvwScene);
    v.property(a.mediaPath, b.mediaPath, "mediaPath", CambrelDomains::text);
    v.property(a.mediaPathFlag, b.mediaPathFlag, "mediaPathFlag", CambrelDomains::flag);
    v.property(a.showName, b.showName, "showName", CambrelDomains::text);
    v.property(a.showFile, b.showFile, "showFile", CambrelDomains::text);
    v.property(a.hdmiOut1, b.hdmiOut1, "hdmiOut1", CambrelDomains::hdmiOut1);
    v.property(a.hdmiOut2, b.hdmiOut2, "hdmiOut2", CambrelDomains::hdmiOut2);
    v.property(a.usbOut, b.usbOut, "usbOut", CambrelDomains::usbOut);
    v.property(a.switchingMode, b.switchingMode, "switchingMode", CambrelDomains::switchingMode);
    v.property(a.frameRate, b.frameRate, "frameRate", CambrelDomains::frameRate);
    v.property(a.videoInRec, b.videoInRec, "videoInRec", CambrelDomains::flag);
    v.property(a.ftbEnable, b.ftbEnable, "ftbEnable", CambrelDomains::flag);
    v.property(a.sceneTransitionStatus, b.sceneTransitionStatus, "sceneTransitionStatus", CambrelDomains::sceneTransitionStatus);
    v.property(a.activeTimes, b.activeTimes, "activeTimes", CambrelDomains::activeTimes);
    v.property(a.onAirMode, b.onAirMode, "onAirMode", CambrelDomains::onAirMode);
    v.property(a.record, b.record, "record", CambrelDomains::flag);
    v.property(a.recordEnabled, b.recordEnabled, "recordEnabled", CambrelDomains::flag);
    v.property(a.live, b.live, "live", CambrelDomains::flag);
    v.property(a.liveEnabled, b.liveEnabled, "liveEnabled", CambrelDomains::flag);
    {
        // logs has no visit overload, so its members are listed in place. The scope still gives
        // them a group, with -1 because there is no array position, and so the plain name state
        // does not stand bare among the top-level names.
        Scope<V> s(v, "logs", -1);
        v.property(a.logs.state, b.logs.state, "state", CambrelDomains::logsState);
        v.property(a.logs.crashLogsPresent, b.logs.crashLogsPresent, "crashLogsPresent", CambrelDomains::flag);
        v.request(a.logs.prepare, b.logs.prepare, "prepare");
    }
    v.property(a.targetLocked, b.targetLocked, "targetLocked", CambrelDomains::targetLocked);

    // Device settings.
    v.property(a.deviceName, b.deviceName, "deviceName", CambrelDomains::text);
    v.property(a.language, b.language, "language", CambrelDomains::language);
    v.property(a.brightness, b.brightness, "brightness", CambrelDomains::brightness);
    v.property(a.fan, b.fan, "fan", CambrelDomains::fan);
    v.property(a.updateMode, b.updateMode, "updateMode", CambrelDomains::updateMode);
    v.property(a.usb1Role, b.usb1Role, "usb1Role", CambrelDomains::usb1Role);
    v.property(a.timeDateTime, b.timeDateTime, "timeDateTime", CambrelDomains::timeDateTime);
    v.property(a.time24H, b.time24H, "time24H", CambrelDomains::flag);
    v.property(a.timeZone, b.timeZone, "timeZone", CambrelDomains::timeZone);
    v.property(a.pipLayoutType, b.pipLayoutType, "pipLayoutType", CambrelDomains::pipLayoutType);
    // The layout is a single value to the link: changing one element sends the complete layout to
    // the other copy.
    v.property(a.pipLayout, b.pipLayout, "pipLayout", CambrelDomains::pipLayout);
    // A request stores nothing, so only the raised event passes to a here; pipLayout itself
    // changes only when a new value is set.
    v.request(a.pipLayoutElementRequest, b.pipLayoutElementRequest, "pipLayoutElementRequest");
    v.request(a.timeRequest, b.timeRequest, "timeRequest");

    // Mixer output settings.
    {
        Scope<V> s(v, "mixerSettings", -1);
        auto& ma = a.mixerSettings;
        auto& mb = b.mixerSettings;
        v.property(ma.phones1Type, mb.phones1Type, "phones1Type", CambrelDomains::phones1Type);
        v.property(ma.phones2Type, mb.phones2Type, "phones2Type", CambrelDomains::phones2Type);
        v.property(ma.recMulti, mb.recMulti, "recMulti", CambrelDomains::recMulti);
        v.property(ma.usbMulti, mb.usbMulti, "usbMulti", CambrelDomains::usbMulti);
        v.property(ma.recBypassProc, mb.recBypassProc, "recBypassProc", CambrelDomains::flag);
        v.property(ma.usbBypassProc, mb.usbBypassProc, "usbBypassProc", CambrelDomains::flag);
        v.property(ma.hdmiOutEnabled, mb.hdmiOutEnabled, "hdmiOutEnabled", CambrelDomains::flag);
        v.property(ma.pgmRecordMode, mb.pgmRecordMode, "pgmRecordMode", CambrelDomains::pgmRecordMode);
        v.property(ma.fixedLevel, mb.fixedLevel, "fixedLevel", CambrelDomains::flag);
        for (int k = 0; k < CambrelInfo::numOutputMixSelections; ++k)
        {
            // The scope is called e because s, the mixerSettings scope, is still open around it.
            // An element has no name of its own, so it is reported as value and the index tells it
            // apart: mixerSettings, outputMixSelections 2, value.
            Scope<V> e(v, "outputMixSelections", k);
            v.property(ma.outputMixSelections[(size_t) k], mb.outputMixSelections[(size_t) k], "value", CambrelDomains::outputMixSelection);
        }
        // Both copies hold the same number of mask elements from construction on.
        for (size_t k = 0; k < ma.sceneAudioMasks.size(); ++k)
        {
            // The index is a size_t to match size(), and is narrowed because Scope takes an int so
            // that -1 can mean no array.
            Scope<V> e(v, "sceneAudioMasks", (int) k);
            // The elements are reached by dereferencing, so they must exist in both copies before
            // the walk. The links attach to the properties pointed to. If an element were replaced
            // while linked, unlinking would look at the new property and not at the one that was
            // linked.
            v.property(*ma.sceneAudioMasks[k], *mb.sceneAudioMasks[k], "value", CambrelDomains::audioMask);
        }
        // Each mask list is bounded by its own size in a, so the three lists need not be equally
        // long. A size must be the same when unlinking as when linking: with 8 masks at first and
        // 6 later, masks 6 and 7 would keep their links.
        for (size_t k = 0; k < ma.mediaAudioMasks.size(); ++k)
        {
            Scope<V> e(v, "mediaAudioMasks", (int) k);
            v.property(*ma.mediaAudioMasks[k], *mb.mediaAudioMasks[k], "value", CambrelDomains::audioMask);
        }
        for (size_t k = 0; k < ma.inputAudioMasks.size(); ++k)
        {
            Scope<V> e(v, "inputAudioMasks", (int) k);
            v.property(*ma.inputAudioMasks[k], *mb.inputAudioMasks[k], "value", CambrelDomains::audioMask);
        }
    }

    // Audio sources.
    for (int k = 0; k < CambrelInfo::numAudioSources; ++k)
    {
        // The scope wraps the whole overload for one input, and the blocks inside open their own,
        // giving paths such as audioSources 0, eq, lowGain.
        Scope<V> s(v, "audioSources", k);
        visit(a.audioSources[(size_t) k], b.audioSources[(size_t) k], v);
    }

    // Video inputs, then the show's scenes. The console's scene 999 (scenes[7]) stays apart.
    for (int k = 0; k < CambrelInfo::numVideoSources; ++k)
    {
        Scope<V> s(v, "videoSources", k);
        visit(a.videoSources[(size_t) k], b.videoSources[(size_t) k], v);
    }
    // The bound, not the size of the array, is what keeps that scene out. Raising numShowScenes
    // above 7 would pull scenes[7] into the links.
    for (int k = 0; k < CambrelInfo::numShowScenes; ++k)
    {
        Scope<V> s(v, "scenes", k);
        visit(a.scenes[(size_t) k], b.scenes[(size_t) k], v);
    }

    // Scene management, media buttons and overlays.
    v.property(a.unsavedScene, b.unsavedScene, "unsavedScene", CambrelDomains::flag);
    // These carry an event and no state: nothing in either copy's scenes changes through them.
    // What a slot on a then sets comes back to b through the linked scene values above.
    v.request(a.templateSceneRequest, b.templateSceneRequest, "templateSceneRequest");
    v.request(a.customSceneRequest, b.customSceneRequest, "customSceneRequest");
    v.request(a.clearSceneRequest, b.clearSceneRequest, "clearSceneRequest");
    v.request(a.moveSceneRequest, b.moveSceneRequest, "moveSceneRequest");
    // Each media slot is linked, with or without a file assigned, so the assign, remove and move
    // requests below need no change to the links.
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
    v.property(a.pgmOverlay, b.pgmOverlay, "pgmOverlay", CambrelDomains::pgmOverlay);
    v.property(a.pvwOverlay, b.pvwOverlay, "pvwOverlay", CambrelDomains::pvwOverlay);
    v.request(a.assignOverlayFileRequest, b.assignOverlayFileRequest, "assignOverlayFileRequest");
    v.request(a.removeOverlayFileRequest, b.removeOverlayFileRequest, "removeOverlayFileRequest");
    v.request(a.moveOverlayFileRequest, b.moveOverlayFileRequest, "moveOverlayFileRequest");

    // Panel buttons: the session copy's button goes back to its defaults first.
    for (int k = 0; k < CambrelInfo::numPanelButtons; ++k)
    {
        Scope<V> s(v, "panelButtons", k);
        auto& pa = a.panelButtons[(size_t) k];
        auto& pb = b.panelButtons[(size_t) k];
        // This call must stay ahead of the three property lines for both visitors. When linking, b
        // is not yet joined to a, so its reset does not disturb the device copy. When unlinking,
        // the links still stand, so the reset reaches a as well: a button held down on the
        // session, with pressed true on both copies, ends as false on both. Placed after the
        // property lines, it would clear b alone and leave a pressed.
        v.resetPanelButton(pb);
        v.property(pa.colour, pb.colour, "colour", CambrelDomains::buttonColour);
        v.property(pa.pressed, pb.pressed, "pressed", CambrelDomains::flag);
        v.property(pa.flash, pb.flash, "flash", CambrelDomains::flag);
    }

    // Transition, master compressor and audio delay.
    v.property(a.transition, b.transition, "transition", CambrelDomains::transition);
    v.property(a.transitionData, b.transitionData, "transitionData", CambrelDomains::transitionData);
    v.property(a.invertWipe, b.invertWipe, "invertWipe", CambrelDomains::flag);
    // Shares its domain with the transition time of an overlay scene, so a change to that domain
    // applies to both.
    v.property(a.transitionTime, b.transitionTime, "transitionTime", CambrelDomains::transitionTime);
    { Scope<V> s(v, "levorix", -1); visit(a.levorix, b.levorix, v); }
    {
        Scope<V> s(v, "audioDelay", -1);
        v.property(a.audioDelay.on, b.audioDelay.on, "on", CambrelDomains::flag);
        // The unit and the delay are linked apart. Choosing another unit sends only the unit over
        // these links, and valueMs keeps the number it had.
        v.property(a.audioDelay.displayUnit, b.audioDelay.displayUnit, "displayUnit", CambrelDomains::delayUnit);
        v.property(a.audioDelay.valueMs, b.audioDelay.valueMs, "valueMs", CambrelDomains::delayValueMs);
    }

    // Network, storage and Bluetooth.
    v.property(a.wiredStatus, b.wiredStatus, "wiredStatus", CambrelDomains::wiredStatus);
    v.property(a.wiredIpAddress, b.wiredIpAddress, "wiredIpAddress", CambrelDomains::text);
    v.property(a.wiredSubnet, b.wiredSubnet, "wiredSubnet", CambrelDomains::text);
    v.property(a.wiredGateway, b.wiredGateway, "wiredGateway", CambrelDomains::text);
    v.property(a.wifiEnabled, b.wifiEnabled, "wifiEnabled", CambrelDomains::flag);
    v.property(a.wifiStatus, b.wifiStatus, "wifiStatus", CambrelDomains::wifiStatus);
    v.property(a.wifiIpAddress, b.wifiIpAddress, "wifiIpAddress", CambrelDomains::text);
    v.property(a.wifiNetworkName, b.wifiNetworkName, "wifiNetworkName", CambrelDomains::text);
    // The list of access points travels as one value, so a new scan result replaces the whole list
    // in the other copy and no entries are merged.
    v.property(a.wifiAccessPoints, b.wifiAccessPoints, "wifiAccessPoints", CambrelDomains::wifiAccessPoints);
    v.request(a.wifiScanRequest, b.wifiScanRequest, "wifiScanRequest");
    v.request(a.wifiConnectRequest, b.wifiConnectRequest, "wifiConnectRequest");
    v.request(a.wifiDeleteRequest, b.wifiDeleteRequest, "wifiDeleteRequest");
    // The one event that runs with the lead, from a to b. A scan goes round in two steps: b raises
    // wifiScanRequest and a repeats it, then a raises wifiScanComplete and b repeats it. Listed as
    // a request, it would be forwarded from b to a, and slots on the session copy would not hear
    // that the scan has ended.
    v.notification(a.wifiScanComplete, b.wifiScanComplete, "wifiScanComplete");
    v.property(a.sdCardPresent, b.sdCardPresent, "sdCardPresent", CambrelDomains::flag);
    v.property(a.sdCardName, b.sdCardName, "sdCardName", CambrelDomains::text);
    v.property(a.sdCardSize1, b.sdCardSize1, "sdCardSize1", CambrelDomains::sdCardSize1);
    v.property(a.sdCardSize2, b.sdCardSize2, "sdCardSize2", CambrelDomains::sdCardSize2);
    v.property(a.btDiscover, b.btDiscover, "btDiscover", CambrelDomains::flag);
    v.property(a.btStatusText, b.btStatusText, "btStatusText", CambrelDomains::text);
    v.property(a.btStatusCode, b.btStatusCode, "btStatusCode", CambrelDomains::text);
    v.request(a.btUnpairRequest, b.btUnpairRequest, "btUnpairRequest");

    // Automatic switching, streams, metadata, logo and show loading.
    {
        Scope<V> s(v, "autoSwitching", -1);
        v.property(a.autoSwitching.enabled, b.autoSwitching.enabled, "enabled", CambrelDomains::flag);
        v.property(a.autoSwitching.minHold, b.autoSwitching.minHold, "minHold", CambrelDomains::minHold);
        // All entries are walked whether automatic switching is enabled or not, so turning it off
        // and on leaves the links as they are.
        for (int k = 0; k < CambrelInfo::AutoSwitchingInfo::numLinks; ++k)
        {
            // A second scope inside the first, so an entry is named autoSwitching, links 2,
            // priority. It has its own variable name because s must stay open until the loop is
            // done.
            Scope<V> l(v, "links", k);
            auto& la = a.autoSwitching.links[(size_t) k];
            auto& lb = b.autoSwitching.links[(size_t) k];
            v.property(la.enabled, lb.enabled, "enabled", CambrelDomains::flag);
            v.property(la.priority, lb.priority, "priority", CambrelDomains::priority);
            // Uses audioMask, the same domain as the scene, media and input masks of the mixer
            // settings.
            v.property(la.linksMask, lb.linksMask, "linksMask", CambrelDomains::audioMask);
        }
    }
    // This rate belongs to the state as a whole and has its own domain, apart from the bitRate
    // that each stream below carries.
    v.property(a.streamBitRate, b.streamBitRate, "streamBitRate", CambrelDomains::streamBitRate);
    v.property(a.streamsClearing, b.streamsClearing, "streamsClearing", CambrelDomains::flag);
    v.request(a.addStreamRequest, b.addStreamRequest, "addStreamRequest");
    v.request(a.deleteStreamRequest, b.deleteStreamRequest, "deleteStreamRequest");
    // The number of slots is constant, so adding or deleting a stream works over links that
    // already exist.
    for (int k = 0; k < CambrelInfo::numStreams; ++k)
    {
        Scope<V> s(v, "streams", k);
        visit(a.streams[(size_t) k], b.streams[(size_t) k], v);
    }
    // The metadata goes across as one value, so slots on the other copy see it change as a unit
    // and not field by field.
    v.property(a.mediaMetaData, b.mediaMetaData, "mediaMetaData", CambrelDomains::mediaMetaData);
    {
        Scope<V> s(v, "logo", -1);
        v.property(a.logo.logoFile, b.logo.logoFile, "logoFile", CambrelDomains::text);
        v.property(a.logo.logoEnable, b.logo.logoEnable, "logoEnable", CambrelDomains::flag);
        v.property(a.logo.logoPosition, b.logo.logoPosition, "logoPosition", CambrelDomains::logoPosition);
    }
    // A new shared member needs one line in this walk, and linking and unlinking then both pick it
    // up. Its place is free unless, like the panel buttons, it relies on a step that must come
    // first.
    v.request(a.loadShowRequest, b.loadShowRequest, "loadShowRequest");
}

} // namespace CambrelInfoMembers

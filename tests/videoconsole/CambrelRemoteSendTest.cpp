// What the remote control sends for each change and request of the device copy of the state.
#include "support/CapturingOscConnection.h"
#include "videoconsole/model/CambrelInfoLinks.h"
#include "videoconsole/remote/CambrelOscRemoteControl.h"

#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <tuple>

using tessiv::test::CapturingOscConnection;
using Info = CambrelInfo;
using Lines = std::vector<std::string>;

namespace {

// Each test performs a change or request on a remote control and compares the messages caught by a
// capturing connection with the expected list, written as text lines. A table covers single
// changes and short sequences on a copy that stands alone, while separate tests cover
// construction, time, assignments, PiP answers and logging. The linked tests chain a session copy,
// and sometimes a page's working copies, to the remote control, so a write can travel along the
// chain and come back. They take as reference what the same action sends without that link, after
// clearing whatever the set-up itself sent.
class CambrelRemoteSend : public ::testing::Test
{
protected:
    // Declared before the remote control, which takes its address: members are built in this order
    // and destroyed in reverse, so the connection exists for the remote control's whole life.
    CapturingOscConnection wire;
    // GoogleTest builds a new fixture for each TEST_F, so neither the values set here nor the
    // captured messages carry over from one test to another.
    CambrelOscRemoteControl remote { {}, &wire };
};

// One row of the table: the action runs on a newly built remote control, and the list is
// everything it may send. An empty list states that the action sends nothing, so the row fails on
// a single stray message.
struct SendCase
{
    const char* name;
    // A plain function pointer, so the lambdas in the table can't capture anything; each takes all
    // it needs from the remote control it is handed. This parameter type also settles what auto&
    // means in them.
    void (*act)(CambrelOscRemoteControl&);
    // Compared as a whole, so order, repeats and count matter. A line is the address followed by
    // its arguments, each with a type letter: s for text, i for integer, f for float. A 64-bit
    // mask appears as two integers, low half first: 0x100000002 gives i:2 i:1, and bits 26 and 0
    // give i:67108865 i:0.
    Lines expected;
};

// Indexes in the state start at 0, while most addresses count from 1: videoSources[2] sends to
// /videoIn/3. Check the exceptions before adding a row: scenes[7] goes out as scene 1000, and
// audioSources[3], its mixSends and inputAudioMasks[5] keep their index. Setting a value that is
// already there sends nothing, so a row that wants the message for a starting value has to move
// away from it first. Rows with a hold expect no message for the held value until the hold is
// released, and none at all if it ends on the value it began with.
const SendCase sendCases[] {
    // Device settings.
    { "device name", [](auto& r) { r.deviceName.set("Desk"); }, { "/device/name s:'Desk'" } },
    { "same device name", [](auto& r) { r.deviceName.set(""); }, {} },
    { "language", [](auto& r) { r.language.set(Info::LanguageType::fr); }, { "/device/language s:'fr'" } },
    { "unknown language", [](auto& r) { r.language.set(Info::LanguageType(9)); }, { "/device/language s:''" } },
    { "24-hour clock", [](auto& r) { r.time24H.set(true); }, { "/device/time24H i:1" } },
    { "brightness", [](auto& r) { r.brightness.set(49.9f); },
      { "/device/brightness/display i:49", "/device/brightness/buttons i:49" } },
    { "PiP layout type", [](auto& r) { r.pipLayoutType.set(1); r.pipLayoutType.set(0); },
      { "/device/pipLayout/type i:2", "/device/pipLayout/type i:1" } },
    { "USB role", [](auto& r) { r.usb1Role.set(Info::UsbRoleType::devices); }, { "/device/usb1Role i:1" } },
    { "PiP element", [](auto& r) { r.pipLayoutElementRequest(std::pair<int, Info::PipLayoutElement> { 2, { MultiLayerSource::Type::videoInput, "3" } }); },
      { "/device/pipLayout/3/element s:'videoInput' s:'3'" } },
    { "PiP element of no type", [](auto& r) { r.pipLayoutElementRequest(std::pair<int, Info::PipLayoutElement> { 0, { MultiLayerSource::Type::none, "" } }); },
      { "/device/pipLayout/1/element s:'' s:''" } },
    { "show name", [](auto& r) { r.showName.set("Live"); }, { "/show/name s:'Live'" } },
    // Video inputs.
    { "input name", [](auto& r) { r.videoSources[2].name.set("Cam"); }, { "/videoIn/3/name s:'Cam'" } },
    { "input source", [](auto& r) { r.videoSources[0].sourceType.set(Info::VideoSourceType::usb2); },
      { "/videoIn/1/source s:'uvc'", "/videoIn/1/sub_source s:'2'" } },
    { "input without source", [](auto& r) { r.videoSources[0].sourceType.set(Info::VideoSourceType::hdmi1); r.videoSources[0].sourceType.set(Info::VideoSourceType::none); },
      { "/videoIn/1/source s:'hdmi'", "/videoIn/1/sub_source s:'1'", "/videoIn/1/source s:'none'", "/videoIn/1/sub_source s:'0'" } },
    { "chroma colour", [](auto& r) { r.videoSources[0].chromaKeyColour.set(1u); r.videoSources[0].chromaKeyColour.set(0xff00ff00u); },
      { "/videoIn/1/chroma_key_colour s:'1'", "/videoIn/1/chroma_key_colour s:'ff00ff00'" } },
    { "keying values", [](auto& r) { r.videoSources[5].engA.set(0.5f); r.videoSources[5].engMaskW.set(2.0f); },
      { "/videoIn/6/eng_a s:'0.5'", "/videoIn/6/eng_mask_w s:'2'" } },
    { "advanced keying", [](auto& r) { r.videoSources[1].keyAdvanced.set(true); }, { "/videoIn/2/key_advanced s:'true'" } },
    { "background source", [](auto& r) { r.videoSources[1].bkgSource.set(MultiLayerSource::Type::mediaFile); },
      { "/videoIn/2/bkg_source s:'mediaFile'" } },
    { "key mode", [](auto& r) { r.videoSources[1].keyMode.set(Info::KeyModeType::luma); }, { "/videoIn/2/key_mode s:'luma'" } },
    // Show settings.
    { "HDMI output 2", [](auto& r) { r.hdmiOut2.set(Info::HdmiOutputType::camera1); }, { "/show/hdmiOut/2 s:'camera1'" } },
    { "USB output", [](auto& r) { r.usbOut.set(Info::HdmiOutputType::multi); }, { "/show/usbOut/1 s:'multi'" } },
    { "frame rate", [](auto& r) { r.frameRate.set(60); }, { "/show/frameRate i:60" } },
    { "fade to black", [](auto& r) { r.ftbEnable.set(true); }, { "/show/FtbEnable i:1" } },
    { "transition time as text", [](auto& r) { r.transitionTime.set(-5); }, { "/show/transition_time s:'-5'" } },
    { "transition sub-type", [](auto& r) { r.transitionData.set(Info::TransitionSubType::topBottom); },
      { "/show/transition_data s:'top_bottom'" } },
    // Streams.
    { "stream name", [](auto& r) { r.streams[0].name.set("YT"); }, { "/show/stream/1/name s:'YT'" } },
    { "stream enabled as text", [](auto& r) { r.streams[4].enabled.set(true); }, { "/show/stream/5/enabled s:'true'" } },
    { "quality of a free slot", [](auto& r) { r.streams[3].bitRate.set(Info::StreamQuality::high); }, {} },
    { "quality of a used slot", [](auto& r) { r.streams[3].index.set(3); r.streams[3].bitRate.set(Info::StreamQuality::high); },
      { "/show/stream/4/bit_rate s:'stream_high'" } },
    { "shared quality", [](auto& r) { for (int k : { 0, 1, 2 }) r.streams[(size_t) k].index.set(k); r.streamBitRate.set(Info::StreamQuality::high); },
      { "/show/stream/1/bit_rate s:'stream_high'", "/show/stream/2/bit_rate s:'stream_high'", "/show/stream/3/bit_rate s:'stream_high'" } },
    { "same shared quality", [](auto& r) { r.streams[0].index.set(0); r.streamBitRate.set(Info::StreamQuality::medium); }, {} },
    { "add a profile", [](auto& r) { r.streams[0].index.set(0); r.streams[1].index.set(1); r.addStreamRequest(); },
      { "/show/stream/add s:'New Profile'", "/show/stream/3/bit_rate s:'stream_medium'" } },
    { "no profile beyond the 25 the state holds", [](auto& r) { for (int k = 0; k < 25; ++k) r.streams[(size_t) k].index.set(k); r.addStreamRequest(); },
      {} },
    { "delete a profile", [](auto& r) { r.deleteStreamRequest(2); r.deleteStreamRequest(25); r.deleteStreamRequest(-1); },
      { "/show/stream/delete i:3" } },
    // Scenes and layers.
    { "scene name", [](auto& r) { r.scenes[0].name.set("Intro"); }, { "/show/scene/1/name s:'Intro'" } },
    { "scratch scene", [](auto& r) { r.scenes[7].name.set("X"); }, { "/show/scene/1000/name s:'X'" } },
    { "layout", [](auto& r) { r.scenes[1].layout.set(0); r.scenes[1].layout.set(-1); },
      { "/show/scene/2/layout s:'1'", "/show/scene/2/layout s:'0'" } },
    { "border colour", [](auto& r) { r.scenes[0].borderColour.set(juce::Colour(0x00123456u)); }, { "/show/scene/1/border_colour s:'123456'" } },
    { "held border size", [](auto& r) { auto& s = r.scenes[0]; s.borderHold.set(true); s.borderSize.set(5); s.borderSize.set(6); s.borderHold.set(false); s.borderHold.set(false); },
      { "/show/scene/1/border_size s:'6'" } },
    { "held border size left as it was", [](auto& r) { auto& s = r.scenes[0]; s.borderHold.set(true); s.borderSize.set(5); s.borderSize.set(2); s.borderHold.set(false); }, {} },
    { "layer not in use", [](auto& r) { r.scenes[0].layers[1].name.set("Cam"); }, {} },
    { "layer source", [](auto& r) { auto& l = r.scenes[3].layers[2]; l.layerIndex.set(2); l.source.set({ MultiLayerSource::Type::mediaFile, 0, "D:\\clips\\intro.mov" }); },
      { "/show/scene/4/layer/3/source s:'mediaFile'", "/show/scene/4/layer/3/source_file s:'intro.mov'" } },
    { "held transform", [](auto& r) { auto& l = r.scenes[0].layers[0]; l.layerIndex.set(0); l.transformHold.set(true); Info::TransformInfo t; t.rect3 = { 1, 2, 3, 4 }; l.transform.set(t); l.transformHold.set(false); },
      { "/show/scene/1/layer/1/transform s:'0 0 1920 1080 | 0 0 1920 1080 | 1 2 3 4'" } },
    // A press on a handle that moves nothing: the hold comes down on the value it went up on.
    { "held transform not moved", [](auto& r) { auto& l = r.scenes[0].layers[0]; l.layerIndex.set(0); l.transformHold.set(true); l.transformHold.set(false); }, {} },
    { "held overlay transform not moved", [](auto& r) { auto& o = r.overlayScenes[2]; o.transformHold.set(true); o.transformHold.set(false); }, {} },
    { "held overlay transform", [](auto& r) { auto& o = r.overlayScenes[2]; o.transformHold.set(true); Info::TransformInfo t; t.rect3 = { 1, 2, 3, 4 }; o.transform.set(t); o.transformHold.set(false); },
      { "/show/OverlayFiles/3/transform s:'0 0 1920 1080 | 0 0 1920 1080 | 1 2 3 4'" } },
    { "add layer", [](auto& r) { r.scenes[0].addLayerRequest(); }, { "/show/addSceneLayer i:1 s:''" } },
    { "add layer when full", [](auto& r) { for (auto& l : r.scenes[0].layers) l.layerIndex.set(0); r.scenes[0].addLayerRequest(); }, {} },
    { "delete layer", [](auto& r) { r.scenes[0].layers[4].layerIndex.set(4); r.scenes[0].deleteLayerRequest(4); r.scenes[0].deleteLayerRequest(10); },
      { "/show/deleteSceneLayer i:1 i:5" } },
    { "move layer", [](auto& r) { r.scenes[1].moveLayerRequest(std::pair<int, int> { 0, 9 }); r.scenes[1].moveLayerRequest(std::pair<int, int> { 0, 10 }); },
      { "/show/moveSceneLayer i:2 i:1 i:10" } },
    { "clear scene", [](auto& r) { r.clearSceneRequest(4); r.clearSceneRequest(7); }, { "/show/clearScene i:5" } },
    { "move scene", [](auto& r) { r.moveSceneRequest(std::pair<int, int> { 0, 3 }); }, { "/show/moveScene i:1 i:4" } },
    { "custom scene", [](auto& r) { r.customSceneRequest(0); },
      { "/show/scene/1/name s:'SCENE A'", "/show/scene/1/layout s:'0'", "/show/scene/1/border_enable s:'false'",
        "/show/scene/1/border_size s:'3'", "/show/scene/1/border_colour s:'ff2c2c2c'", "/show/addSceneLayer i:1 s:''",
        "/show/current s:'scene' i:1" } },
    { "template scene", [](auto& r) { r.templateSceneRequest(2); },
      { "/show/scene/3/name s:'SCENE C'", "/show/addSceneLayer i:3 s:''", "/show/addSceneLayer i:3 s:''",
        "/show/scene/3/layout s:'1'", "/show/scene/3/layer/1/transform s:'0 0 1920 1080 | 0 0 1920 1080 | 96 756 480 270'",
        "/show/scene/3/border_enable s:'true'", "/show/scene/3/border_size s:'3'", "/show/scene/3/border_colour s:'ff2c2c2c'",
        "/show/current s:'scene' i:3" } },
    { "template scene out of range", [](auto& r) { r.templateSceneRequest(7); r.customSceneRequest(-1); }, {} },
    // Overlays and media buttons.
    { "overlay path", [](auto& r) { r.overlayScenes[0].file_path.set("logo.png"); }, { "/show/OverlayFiles/1/file_path s:'logo.png'" } },
    { "overlay transition", [](auto& r) { r.overlayScenes[6].transition.set(false); r.overlayScenes[6].transition.set(true); },
      { "/show/OverlayFiles/7/transition s:'cut'", "/show/OverlayFiles/7/transition s:'fade'" } },
    { "assign overlay", [](auto& r) { r.overlayScenes[0].transform.set({}); r.assignOverlayFileRequest(std::pair<int, juce::String> { 0, "logo.png" }); },
      { "/show/OverlayFiles/1 s:'logo.png' s:'logo'" } },
    { "media point", [](auto& r) { r.mediaScenes[0].media_out_start.set(0.5f); }, { "/show/MediaFiles/1/media_out_start s:'0.5'" } },
    { "next scene", [](auto& r) { r.mediaScenes[0].next_scene_type.set({ 3, 2 }); r.mediaScenes[0].next_scene_type.set({ 1, 5 }); },
      { "/show/MediaFiles/1/next_scene_type s:'scene@2'", "/show/MediaFiles/1/next_scene_type s:'loop'" } },
    { "press mode", [](auto& r) { r.mediaScenes[1].press_mode.set(ZoppaPad::PressModeType::oneShot); }, { "/show/MediaFiles/2/press_mode s:'oneshot'" } },
    { "assign media", [](auto& r) { r.mediaScenes[2].media_in_start.set(0.3f); r.assignMediaFileRequest(std::pair<int, juce::String> { 2, "intro.mp4" }); },
      { "/show/MediaFiles/3/media_in_start s:'0.3'", "/show/MediaFiles/3 s:'intro.mp4' s:'intro'" } },
    { "clear media", [](auto& r) { r.removeMediaFileRequest(6); r.removeMediaFileRequest(7); }, { "/show/MediaFiles/7 s:'' s:''" } },
    { "move media", [](auto& r) { r.moveMediaFileRequest(std::pair<int, int> { 0, 2 }); }, { "/show/moveMediaFile i:1 i:3" } },
    { "envelope of a WAV", [](auto& r) { auto& m = r.mediaScenes[0]; m.file_path.set("music.WAV"); m.envelopeHold.set(true); m.media_in_start.set(0.25f); m.envelopeHold.set(false); },
      { "/show/MediaFiles/1/file_path s:'music.WAV'", "/show/MediaFiles/1/media_in_start s:'0.25'", "/show/MediaFiles/1/media_out_end s:'1'",
        "/show/MediaFiles/1/media_in_end s:'0'", "/show/MediaFiles/1/media_out_start s:'1'" } },
    { "envelope of a clip", [](auto& r) { auto& m = r.mediaScenes[0]; m.file_path.set("clip.mp4"); m.envelopeHold.set(true); m.envelopeHold.set(false); },
      { "/show/MediaFiles/1/file_path s:'clip.mp4'", "/show/MediaFiles/1/media_in_start s:'0'", "/show/MediaFiles/1/media_out_end s:'1'" } },
    { "metadata", [](auto& r) { Info::MediaMetaData map; map["a"] = 1; r.mediaMetaData.set(map); }, { "/mediameta s:'a' s:'1'" } },
    // Logo and logs.
    { "logo position", [](auto& r) { r.logo.logoPosition.set(Info::LogoJustification::bottomRight); }, { "/show/logoPosition i:3" } },
    { "logs", [](auto& r) { r.logs.prepare(); r.logs.prepare(); r.logs.state.set(Info::LogsStateType::ready); },
      { "/logs/prepare", "/logs/prepare", "/logs/state i:2" } },
    // Automatic switching and audio settings.
    { "switching master", [](auto& r) { r.autoSwitching.enabled.set(true); }, { "/auto_switching/enabled i:1" } },
    { "switching priority", [](auto& r) { r.autoSwitching.links[12].priority.set(Info::AutoSwitchingPriority::high); },
      { "/auto_switching/13/priority i:2" } },
    { "switching mask", [](auto& r) { r.autoSwitching.links[0].linksMask.set((1ull << 26) | 1ull); },
      { "/auto_switching/1/links_mask i:67108865 i:0" } },
    { "same min hold", [](auto& r) { r.autoSwitching.minHold.set(Info::AutoSwitchingMinHold::neutral); }, {} },
    { "USB bypass leaf", [](auto& r) { r.mixerSettings.usbBypassProc.set(true); }, { "/audio_settings/usb_bypass_proc i:1" } },
    { "output mix", [](auto& r) { r.mixerSettings.outputMixSelections[10].set(Info::OutputMixSelection::custom); },
      { "/audio_settings/outputmix_selection i:11 i:2" } },
    { "input mask", [](auto& r) { r.mixerSettings.inputAudioMasks[5]->set(0x100000002ull); },
      { "/audio_settings/input_audio_mask i:5 i:2 i:1" } },
    { "recording mode", [](auto& r) { r.mixerSettings.pgmRecordMode.set(Info::PgmRecordQuality::high); }, { "/audio_settings/pgm_record_mode i:1" } },
    { "mixer source", [](auto& r) { r.audioSources[3].phantomPower.set(true); r.audioSources[26].compressor.threshold.set(-10.0f); },
      { "/audioSource/3/p48 i:1", "/audioSource/26/compressor/threshold f:-10" } },
    { "mixer send and link", [](auto& r) { r.audioSources[0].mixSends[11].mute.set(true); r.audioSources[1].linkRequest(); },
      { "/audioSource/0/mixSends/11/mute i:1", "/audioSource/1/link" } },
    { "master compressor and delay", [](auto& r) { r.levorix.on.set(true); r.levorix.threshold.set(-12.5f); r.audioDelay.displayUnit.set(Info::AudioDelayUnit::frames); r.audioDelay.valueMs.set(80); },
      { "/audioMixer/levorix/on i:1", "/audioMixer/levorix/threshold f:-12.5", "/audioMixer/audioDelay/displayUnit i:0", "/audioMixer/audioDelay/valueMs i:80" } },
    // Network and requests.
    { "Wi-Fi on", [](auto& r) { r.wifiEnabled.set(true); r.wifiEnabled.set(true); r.wifiEnabled.set(false); },
      { "/wifiAPs/enable", "/wifiAPs/disable" } },
    { "status is received only", [](auto& r) { r.wifiStatus.set(Info::ConnectionStatus::connected); r.wiredStatus.set(Info::ConnectionStatus::pending); }, {} },
    { "Bluetooth", [](auto& r) { r.btDiscover.set(true); r.btUnpairRequest(); }, { "/device/bt/discover i:1", "/device/bt/unpair" } },
    { "Wi-Fi commands", [](auto& r) { r.wifiScanRequest(); r.wifiConnectRequest(std::pair<juce::String, juce::String> { "net", "secret" }); r.wifiDeleteRequest(); },
      { "/wifiAPs/scan", "/wifiAPs/connect s:'net' s:'secret'", "/wifiAPs/delete s:''" } },
    { "load show", [](auto& r) { r.loadShowRequest("__DefaultShow__"); r.loadShowRequest("Show1"); },
      { "/show/loaddefault", "/show/load s:'' s:'Show1'" } },
    { "full-state request", [](auto& r) { r.refreshRequest(); r.timeRequest(); r.showRequest(); r.pipLayoutsRequest(); },
      { "/device/refresh", "/device/timeGet", "/show", "/pipLayouts" } },
    { "panel button", [](auto& r) { r.SendButton(111, 1); r.SendButton(112, 1); }, { "/device/button i:111 i:1" } },
};

} // namespace

// The fixture has only just built the remote control when the body runs, so a captured message
// here could come only from construction.
TEST_F(CambrelRemoteSend, BuildingSendsNothingAndPlacesNewLayersByDefault)
{
    EXPECT_TRUE(wire.sent.empty());
    EXPECT_EQ(remote.videoInputBridges.size(), 6u);
    // The scratch scene, scenes[7], is not among these seven; the table shows it sending under the
    // number 1000 instead of 8.
    EXPECT_EQ(remote.sceneBridges.size(), 7u);
    // The same 25 that bounds profiles in the table: with every slot in use a further add sends
    // nothing, and deleting index 25 is ignored.
    EXPECT_EQ(remote.streamBridges.size(), 25u);
    // A quarter of the 1920 x 1080 picture is 480 x 270. With the position below this is the
    // rectangle "96 756 480 270" that the template scene row expects, so a change to these
    // defaults changes that row too.
    EXPECT_FLOAT_EQ(remote.defaultLayerScale, 0.25f);
    EXPECT_EQ(remote.defaultLayerX, 96);
    // The layer ends at 756 + 270 = 1026, which leaves 54 lines below it. That is 5% of 1080, just
    // as the left margin of 96 is 5% of 1920.
    EXPECT_EQ(remote.defaultLayerY, 756);
}

// Runs the rows one by one without the fixture, because a fixture would share one remote control
// among all of them.
TEST(CambrelRemoteSendTable, EachChangeSendsItsMessages)
{
    for (const auto& c : sendCases)
    {
        // Adds the row's name to a failure message, which would otherwise point at the same
        // comparison for every row.
        SCOPED_TRACE(c.name);
        // A new connection and remote control for each row keep the rows independent of their
        // order. With a shared pair, a value left by one row could turn a later set into a change
        // to the same value, which sends nothing.
        CapturingOscConnection wire;
        CambrelOscRemoteControl remote { {}, &wire };
        c.act(remote);
        // EXPECT, not ASSERT, so a failing row doesn't stop the rows after it.
        EXPECT_EQ(wire.lines(), c.expected);
    }
}

// Builds the moment from local calendar fields through mktime, so the expected numbers hold in
// whatever time zone the test runs.
TEST_F(CambrelRemoteSend, TimeGoesOutAsLocalCalendarFields)
{
    std::tm local {};
    // tm_year counts from 1900, but the message carries the full year, 2024.
    local.tm_year = 2024 - 1900;
    // Months count from 0, so 11 is December. The message keeps that count and sends 11, not 12.
    local.tm_mon = 11;
    local.tm_mday = 31;
    local.tm_hour = 23;
    local.tm_min = 59;
    local.tm_sec = 58;
    // A negative value lets mktime work out whether daylight saving applies on that date. A 0
    // would claim that it doesn't, and the hour could come out shifted where December falls in
    // summer time.
    local.tm_isdst = -1;
    // mktime gives seconds and juce::Time takes milliseconds; the cast comes before the
    // multiplication so that the product is computed in 64 bits. The extra 999 ms show that the
    // fraction is dropped: 58.999 s goes out as 58, and rounding up would give 59.
    remote.timeDateTime.set(juce::Time((juce::int64) std::mktime(&local) * 1000 + 999));
    EXPECT_EQ(wire.lines(), (Lines { "/device/timeDateTime i:31 i:11 i:2024 i:23 i:59 i:58" }));
}

// An assignment changes several values of the local record but may send only its own message, not
// one for each value it resets.
TEST_F(CambrelRemoteSend, AssignmentsSetTheRecordWithoutFurtherMessages)
{
    auto& m = remote.mediaScenes[2];
    // This and the next two sets move the values away from what the assignment should leave
    // behind. Without them the checks below would pass even if the request reset nothing.
    m.press_mode.set(ZoppaPad::PressModeType::hold);
    m.replay.set(true);
    m.media_out_end.set(0.5f);
    // Drops the messages of the three sets above, so that the comparison sees the request alone.
    wire.clear();
    remote.assignMediaFileRequest(std::pair<int, juce::String> { 2, "intro.mp4" });
    EXPECT_EQ(wire.lines(), (Lines { "/show/MediaFiles/3 s:'intro.mp4' s:'intro'" }));
    // The name is the file name without its extension, the same text as the second argument of the
    // message.
    EXPECT_EQ(m.name.get(), "intro");
    EXPECT_EQ(m.file_path.get(), "intro.mp4");
    EXPECT_EQ(m.press_mode.get(), ZoppaPad::PressModeType::toggle);
    EXPECT_FALSE(m.replay.get());
    EXPECT_EQ(m.media_out_end.get(), 1.0f);

    // The record is checked here, and the message of a removal in the table, where it carries two
    // empty texts.
    remote.removeMediaFileRequest(2);
    EXPECT_EQ(m.name.get(), "");
    // An empty slot has its out point at 1, the end of the range, and not at 0.
    EXPECT_EQ(m.media_out_end.get(), 1.0f);

    auto& o = remote.overlayScenes[0];
    Info::TransformInfo small;
    // Any rectangle that differs from the default will do; it lets the last check tell a reset
    // transform from one left alone.
    small.rect3 = { 1, 1, 1, 1 };
    o.transform.set(small);
    wire.clear();
    // A file name without a dot is the edge case: the name argument goes out empty instead of
    // repeating the file name.
    remote.assignOverlayFileRequest(std::pair<int, juce::String> { 0, "noext" });
    EXPECT_EQ(wire.lines(), (Lines { "/show/OverlayFiles/1 s:'noext' s:''" }));
    EXPECT_EQ(o.transform.get(), Info::TransformInfo {});
}

// Covers the two directions of the PiP layouts: a request that is also recorded locally, and an
// answer that must be announced even if its text is the same as before.
TEST_F(CambrelRemoteSend, PipRequestsRecordTheElementAndAnswersAlwaysCountAsChanges)
{
    remote.pipLayoutElementRequest(std::pair<int, Info::PipLayoutElement> { 2, { MultiLayerSource::Type::videoInput, "3" } });
    // The map keeps the index from 0, so the key is 2 although the message for it goes to
    // /device/pipLayout/3. ASSERT ends the test here if the entry is absent, before at(2) would
    // throw.
    ASSERT_EQ(remote.pipLayout.get().count(2), 1u);
    EXPECT_EQ(remote.pipLayout.get().at(2).sourceText, "3");

    int answers = 0;
    // Counts announcements, not values, since a repeated answer leaves the text as it was and can
    // be noticed in no other way.
    remote.pipLayoutsText.changed.connect([&](const juce::String&) { ++answers; });
    juce::OSCMessage answer { juce::OSCAddressPattern("/pipLayouts") };
    answer.addString("<layouts/>");
    remote.OnOscMessage(answer);
    remote.pipLayoutsRequest();
    // The very same text again, after a new request. Whoever asked is waiting for the
    // announcement, so an equal text must not be swallowed as an ordinary unchanged value would
    // be.
    remote.OnOscMessage(answer);
    EXPECT_EQ(answers, 2);
}

// Writes go to the session copy here and reach the connection only through the link with the
// remote control.
TEST_F(CambrelRemoteSend, ALinkedSessionCopySendsOneMessagePerPageWrite)
{
    CambrelInfo session;
    chain(remote, session);
    // Starts the count after linking, so anything the chaining itself sends stays out of the
    // comparison.
    wire.clear();
    session.deviceName.set("Desk");
    session.scenes[0].name.set("Intro");
    // Adds no line to the expected list: the shared quality is sent once for each stream slot in
    // use, and none is in use here.
    session.streamBitRate.set(Info::StreamQuality::low);
    EXPECT_EQ(wire.lines(), (Lines { "/device/name s:'Desk'", "/show/scene/1/name s:'Intro'" }));
    // The session copy is local to this body while the remote control belongs to the fixture and
    // lives longer, so the link is cut while both still exist.
    unchain(remote, session);
}

TEST(CambrelRemoteSendLinked, ARequestFromALinkedSessionCopySendsWhatItSendsAlone)
{
    // The remote control writes some values of its own copy while it carries out a request; the
    // link gives each of them back with forceSet, which must not send it a second time.
    const std::pair<const char*, std::function<void(CambrelInfo&)>> requests[] {
        { "template scene", [](CambrelInfo& i) { i.templateSceneRequest(2); } },
        { "custom scene", [](CambrelInfo& i) { i.customSceneRequest(0); } },
        { "assign media", [](CambrelInfo& i) { i.assignMediaFileRequest(std::pair<int, juce::String> { 1, "intro.mp4" }); } },
        { "assign overlay", [](CambrelInfo& i) { i.assignOverlayFileRequest(std::pair<int, juce::String> { 0, "logo.png" }); } },
        { "add profile", [](CambrelInfo& i) { i.addStreamRequest(); } },
    };
    // Each request runs twice, on a remote control without a link and through a linked session
    // copy, and both have to send the same lines in the same order.
    for (const auto& [name, request] : requests)
    {
        SCOPED_TRACE(name);
        CapturingOscConnection aloneWire;
        CambrelOscRemoteControl alone { {}, &aloneWire };
        request(alone);
        // Two empty lists would compare equal, so a request that sends nothing would prove nothing
        // here.
        ASSERT_FALSE(aloneWire.lines().empty());

        CapturingOscConnection wire;
        CambrelOscRemoteControl remote { {}, &wire };
        CambrelInfo session;
        chain(remote, session);
        wire.clear();
        request(session);
        // A value given back by the link and sent again would show up as an extra line compared
        // with the run without a link.
        EXPECT_EQ(wire.lines(), aloneWire.lines());
        unchain(remote, session);
    }
}

// A page keeps a working copy of part of the session copy (the scene builder's scene and video
// input, the processing page's switches, each show name editor) and some of its panels write the
// session copy itself. The working copy gives each such write back to the session copy, which
// sent it to the console a second time; now each write sends what it sends without the page.
TEST(CambrelRemoteSendLinked, APagesWorkingCopySendsNothingOfItsOwn)
{
    // Stands in for the pages: each member follows one part of the session copy, from a whole
    // scene down to a single switch.
    struct Pages
    {
        CambrelInfo::Scene scene;
        CambrelInfo::VideoSource input;
        Property_Base<bool> hpfOn, advanced;
        FloatProperty threshold;
        // Two editors of the same name. A write in one reaches the session copy and from there the
        // other, which must not cause a second message either.
        Property_Base<juce::String> showNameA, showNameB;
        // Collects the connections of all the chains below, so that one clear() cuts them
        // together.
        ConnectionList links;

        // Expects a session copy that is already chained to the remote control and prepared, so
        // the working copies start from its values. The indexes match those in the writes below:
        // scene 0, video input 1 and audio source 3.
        void link(CambrelInfo& s)
        {
            chain(s.scenes[0], scene, &links);
            chain(s.videoSources[1], input, &links);
            chain(s.audioSources[3].hpf.on, hpfOn, &links);
            chain(s.audioSources[3].dsp.advanced, advanced, &links);
            chain(s.audioSources[3].compressor.threshold, threshold, &links);
            chain(s.showName, showNameA, &links);
            chain(s.showName, showNameB, &links);
        }
    };
    using Write = std::function<void(CambrelInfo&, Pages&)>;
    // Kept apart from the table because it serves both as a write of the page and as the plain
    // write it is compared with. The rows that use it refer to it by reference, so it has to
    // outlive the table.
    const auto source = [](CambrelInfo& s) { s.scenes[0].layers[1].source.set({ MultiLayerSource::Type::videoInput, 2, {} }); };
    const auto hpfOn = [](CambrelInfo& s) { s.audioSources[3].hpf.on.set(true); };
    // Each write as a page makes it, and the same write on a session copy that no page follows.
    const std::tuple<const char*, Write, std::function<void(CambrelInfo&)>> writes[] {
        { "a layer's source, at the session copy", [&](CambrelInfo& s, Pages&) { source(s); }, source },
        { "a layer's source, at the working copy",
          [](CambrelInfo&, Pages& p) { p.scene.layers[1].source.set({ MultiLayerSource::Type::videoInput, 2, {} }); }, source },
        { "a keying value, at the session copy", [](CambrelInfo& s, Pages&) { s.videoSources[1].engA.set(0.5f); },
          [](CambrelInfo& s) { s.videoSources[1].engA.set(0.5f); } },
        { "the key background, at the session copy",
          [](CambrelInfo& s, Pages&) { s.videoSources[1].bkgSource.set(MultiLayerSource::Type::mediaFile); },
          [](CambrelInfo& s) { s.videoSources[1].bkgSource.set(MultiLayerSource::Type::mediaFile); } },
        { "a processor on, at the session copy", [&](CambrelInfo& s, Pages&) { hpfOn(s); }, hpfOn },
        { "a processor on, at the page", [](CambrelInfo&, Pages& p) { p.hpfOn.set(true); }, hpfOn },
        { "advanced, at the page", [](CambrelInfo&, Pages& p) { p.advanced.set(true); },
          [](CambrelInfo& s) { s.audioSources[3].dsp.advanced.set(true); } },
        { "a knob, at the session copy", [](CambrelInfo& s, Pages&) { s.audioSources[3].compressor.threshold.set(-12.0f); },
          [](CambrelInfo& s) { s.audioSources[3].compressor.threshold.set(-12.0f); } },
        { "the show name, at one of two editors", [](CambrelInfo&, Pages& p) { p.showNameA.set("Live"); },
          [](CambrelInfo& s) { s.showName.set("Live"); } },
    };
    // Two complete set-ups for each row: one with only a session copy, which gives the reference
    // lines, and one where the pages follow that copy as well.
    for (const auto& [name, write, plainWrite] : writes)
    {
        SCOPED_TRACE(name);
        CapturingOscConnection aloneWire;
        CambrelOscRemoteControl alone { {}, &aloneWire };
        CambrelInfo plain;
        chain(alone, plain);
        // A layer counts as in use once it has its index, and a layer not in use sends nothing.
        // Without this step the rows for the layer's source would have no lines to compare.
        plain.scenes[0].layers[1].layerIndex.set(1); // a layer the scene has
        aloneWire.clear();
        plainWrite(plain);
        ASSERT_FALSE(aloneWire.lines().empty());

        CapturingOscConnection wire;
        CambrelOscRemoteControl remote { {}, &wire };
        CambrelInfo session;
        chain(remote, session);
        // The same preparation as in the plain set-up, made before the pages are linked so that
        // both runs start from the same state.
        session.scenes[0].layers[1].layerIndex.set(1);
        Pages pages;
        pages.link(session);
        // Removes the messages of the preparation and of linking the pages; what remains is the
        // effect of the one write.
        wire.clear();
        write(session, pages);
        // The order counts as well as the number of lines, so neither a repeated message nor a
        // reordered one passes.
        EXPECT_EQ(wire.lines(), aloneWire.lines());
        // Taken down from the outside in: first the pages leave the session copy, then the session
        // copy leaves the remote control, all before any of them is destroyed.
        pages.links.clear();
        unchain(remote, session);
        unchain(alone, plain);
    }
}

// Hands messages straight to the logging function, so only the logged text is tested and nothing
// needs to be sent.
TEST_F(CambrelRemoteSend, TheLogNeverHoldsAPassPhraseOrAStreamKey)
{
    struct Sink : Osc::Logger::Sink
    {
        // Points to the list in the test body and doesn't own it. The connection takes over the
        // sink, so the test needs this way to read the lines afterwards.
        juce::StringArray* lines;
        void write(const juce::String& l) override { lines->add(l); }
    };
    juce::StringArray lines;
    auto sink = std::make_unique<Sink>();
    // Has to be set before the move below, which leaves this pointer null.
    sink->lines = &lines;
    wire.setLogSink(std::move(sink));
    juce::OSCMessage connect { juce::OSCAddressPattern("/wifiAPs/connect") };
    connect.addString("net");
    // The pass phrase is the second argument; the network name before it is not checked and may
    // appear in the log.
    connect.addString("secret");
    wire.LogMessage(connect, true);
    wire.LogMessage(oscText("/show/stream/1/stream_key", "live_key"), true);
    // Here the key sits inside a longer text, as an attribute of the show's XML, so hiding the
    // arguments of the stream_key address alone would not be enough.
    wire.LogMessage(oscText("/show", "<ZblShow><Streams><Stream stream_key=\"live_key\"/></Streams></ZblShow>"), false);
    // Each message must still leave one line. Otherwise a log that dropped them altogether would
    // pass the two checks below.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_FALSE(lines.joinIntoString("\n").contains("secret"));
    EXPECT_FALSE(lines.joinIntoString("\n").contains("live_key"));
}

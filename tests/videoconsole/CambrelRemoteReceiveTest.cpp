// The console's reports, routed by the dispatcher and written into the device copy of the
// state through the bridges, so that nothing goes back to the console.
#include "support/CapturingOscConnection.h"
#include "transport/OscCodec.h"
#include "transport/OscConnection.h"
#include "videoconsole/model/CambrelInfoLinks.h"
#include "videoconsole/remote/CambrelOscRemoteControl.h"
#include "videoconsole/remote/TransformText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <limits>
#include <tuple>
#include <variant>
#include <vector>

using tessiv::test::CapturingOscConnection;
using Info = CambrelInfo;

namespace {

using Arg = std::variant<int, float, const char*>;

// Builds a report with arguments in the order given. The C++ type of each literal picks the OSC
// type, and the handlers tell them apart: a transition time of "500" is read as 500, while the
// integer 500 gives 0.
juce::OSCMessage message(const char* address, std::initializer_list<Arg> args = {})
{
    juce::OSCMessage m { juce::OSCAddressPattern(address) };
    for (const auto& a : args)
    {
        if (const auto* i = std::get_if<int>(&a))
            m.addInt32(*i);
        else if (const auto* f = std::get_if<float>(&a))
            m.addFloat32(*f);
        else
            m.addString(std::get<const char*>(a));
    }
    return m;
}

// A JSON value nested a hundred thousand deep.
const char* deepJson()
{
    // Static, so that the pointer handed out stays valid after the return; the text is built once,
    // on the first call.
    static const std::string text = std::string(100000, '[') + std::string(100000, ']');
    return text.c_str();
}

// One row of the table: reports to send, and what the record must hold afterwards.
struct ReceiveCase
{
    const char* name;
    // Sent in this order to one record, so a later report can overwrite, clear or fail to change
    // what an earlier one set.
    std::vector<juce::OSCMessage> messages;
    // True if every report of the case was recognised; a single unknown one makes it false. A
    // report can be recognised and still change nothing, as with a value of the wrong type.
    bool recognised;
    // A plain function pointer, which works because the lambdas in the table capture nothing. It
    // sees the remote as const and can only read it.
    void (*check)(const CambrelOscRemoteControl&);
};

// Numbers in addresses mostly count from 1 while the record counts from 0: "/show/stream/3" is
// streams[2] and "/videoIn/2" is videoSources[1]. Audio sources and panel buttons take the number
// as it stands, so "/audioSource/3" is audioSources[3]. Both the dispatcher test and the family
// parser test run this table, so a new row has to hold for both.
const ReceiveCase receiveCases[] {
    // Dispatcher.
    { "meters are not ours", { message("/meters/values") }, true, [](auto&) {} },
    { "target lock", { message("/device/target_locked", { 1 }) }, true, [](auto& r) { EXPECT_EQ(r.targetLocked.get(), Info::LockType::locked); } },
    { "target lock from a float", { message("/device/target_locked", { 1 }), message("/device/target_locked", { 1.0f }) }, true,
      [](auto& r) { EXPECT_EQ(r.targetLocked.get(), Info::LockType::unlocked); } },
    { "show list", { message("/showlist/clear"), message("/showlist/1", { "A", "B", "C", "D" }), message("/showlist/2", { "E", "F", "G", "H" }) }, true,
      [](auto& r) { EXPECT_EQ(r.showList.get(), "A(B)[C][D]\nE(F)[G][H]"); } },
    { "show list ignores bad numbers", { message("/showlist/0", { "A" }), message("/showlist/x", { "A" }), message("/showlist/5", { "A" }) }, true,
      [](auto& r) { EXPECT_EQ(r.showList.get(), "A()[][]"); } },
    { "access points", { message("/wifiAPs/x", { "net", 1, 57, "x", 1 }), message("/wifiAPs/y", { "other", 0, 10, "", 0 }),
                         message("/wifiAPs/x", { "net", 0, 20, "", 0 }) }, true,
      [](auto& r) {
          // Two entries from three reports: the second one for x updates the entry already there
          // and leaves its place in the list. Its level of 20 is a percentage, kept as 0.2.
          const auto& l = r.wifiAccessPoints.get();
          ASSERT_EQ(l.size(), 2u);
          EXPECT_EQ(l[0].ssid, "net");
          EXPECT_FALSE(l[0].connected);
          EXPECT_FLOAT_EQ(l[0].level, 0.2f);
          EXPECT_FALSE(l[0].secured);
      } },
    { "access points cleared", { message("/wifiAPs/x", { "net" }), message("/wifiAPs/clear") }, true,
      [](auto& r) { EXPECT_TRUE(r.wifiAccessPoints.get().empty()); } },
    { "mixer channels are accepted", { message("/ch/1/mute"), message("/selectHdmi"), message("/selectScene") }, true, [](auto&) {} },
    { "unknown address", { message("/noSuchAddress") }, false, [](auto&) {} },
    { "menu and mode", { message("/menuSelected", { "audio" }), message("/uiButtonMode", { 1 }) }, true,
      [](auto& r) { EXPECT_EQ(r.menuSelected.get(), "audio"); EXPECT_EQ((int) r.uiButtonMode.get(), 1); } },
    { "metadata", { message("/mediameta", { "a", "1", "b" }) }, true,
      [](auto& r) { ASSERT_EQ(r.mediaMetaData.get().size(), 1u); EXPECT_EQ((int) r.mediaMetaData.get().at("a"), 1); } },
    // JUCE's parser goes down a call per level: a value this deep ran it out of stack.
    { "metadata nested too deep", { message("/mediameta", { "deep", deepJson(), "a", "[[1]]" }) }, true,
      [](auto& r) {
          // The key stays and only its value is refused, so the pair that follows is still read.
          // The shallow "[[1]]" shows that ordinary nesting gets through.
          ASSERT_EQ(r.mediaMetaData.get().size(), 2u);
          EXPECT_TRUE(r.mediaMetaData.get().at("deep").isVoid());
          EXPECT_EQ((int) r.mediaMetaData.get().at("a")[0][0], 1);
      } },
    { "logs", { message("/logs/state", { 2 }), message("/logs/crashlogs_present", { 1 }) }, true,
      [](auto& r) { EXPECT_EQ(r.logs.state.get(), Info::LogsStateType::ready); EXPECT_TRUE(r.logs.crashLogsPresent.get()); } },
    { "logs state of another type", { message("/logs/state", { 2 }), message("/logs/state", { "2" }) }, true,
      [](auto& r) { EXPECT_EQ(r.logs.state.get(), Info::LogsStateType::idle); } },
    { "logs leaves are all taken", { message("/logs"), message("/logsX") }, true, [](auto&) {} },
    { "audio settings", { message("/audio_settings/usb_bypass_proc", { 1 }), message("/audio_settings/scene_audio_mask", { 6, 2, 1 }),
                          message("/audio_settings/scene_audio_mask", { 7, 1, 1 }) }, true,
      [](auto& r) {
          // The mask comes as two 32-bit halves after the scene's index, low half first: 2 and 1
          // make 0x1_00000002. The report for index 7 is accepted as well.
          EXPECT_TRUE(r.mixerSettings.usbBypassProc.get());
          EXPECT_EQ(r.mixerSettings.sceneAudioMasks[6]->get(), 0x100000002ull);
      } },
    { "mixer source", { message("/audioSource/3/p48", { 1 }), message("/audioSource/26/compressor/ratio", { 4.0f }),
                        message("/audioSource/26/compressor/gain", { std::numeric_limits<float>::quiet_NaN() }),
                        message("/audioSource/0/name", { "Mic" }) }, true,
      [](auto& r) {
          // Source 26 is the last one, as the next case has 27 refused. The NaN gain is recognised
          // but must not reach the record.
          EXPECT_TRUE(r.audioSources[3].phantomPower.get());
          EXPECT_FLOAT_EQ(r.audioSources[26].compressor.ratio.get(), 4.0f);
          EXPECT_FALSE(std::isnan(r.audioSources[26].compressor.gain.get()));
          EXPECT_EQ(r.audioSources[0].name.get(), "Mic");
      } },
    { "mixer source out of range", { message("/audioSource/27/p48", { 1 }) }, false, [](auto&) {} },
    { "master compressor and delay", { message("/audioMixer/levorix/ratio", { 6.0f }), message("/audioMixer/audioDelay/valueMs", { 120 }),
                                       message("/audioMixer/audioDelay/on", { 1 }), message("/audioMixer/levorix/gain", { "loud" }) }, true,
      [](auto& r) {
          // The text "loud" sent as a gain leaves the 2.0 that was there before.
          EXPECT_FLOAT_EQ(r.levorix.ratio.get(), 6.0f);
          EXPECT_FLOAT_EQ(r.levorix.gain.get(), 2.0f) << "a value of the wrong type is dropped";
          EXPECT_EQ(r.audioDelay.valueMs.get(), 120);
          EXPECT_TRUE(r.audioDelay.on.get());
      } },
    { "master field unknown", { message("/audioMixer/levorix/knee", { 1.0f }) }, false, [](auto&) {} },
    // Show state.
    { "transition defaults to fade", { message("/show/transition", { "cut" }), message("/show/transition") }, true,
      [](auto& r) { EXPECT_EQ(r.transition.get(), Info::TransitionType::fade); } },
    { "transition none", { message("/show/transition", { "cut" }), message("/show/transition", { "none" }) }, true,
      [](auto& r) { EXPECT_EQ(r.transition.get(), Info::TransitionType::fade); } },
    { "transition time as text", { message("/show/transition_time", { "500" }) }, true, [](auto& r) { EXPECT_EQ(r.transitionTime.get(), 500); } },
    { "transition time as integer", { message("/show/transition_time", { 500 }) }, true, [](auto& r) { EXPECT_EQ(r.transitionTime.get(), 0); } },
    { "active times", { message("/show/activeTimes", { "00:00:10", "00:00:00" }) }, true,
      [](auto& r) {
          // A time other than 00:00:00 means running. The first text is the live time and the
          // second the recording time, but the stored pair has them the other way round, recording
          // first.
          EXPECT_TRUE(r.live.get());
          EXPECT_FALSE(r.record.get());
          EXPECT_EQ(r.activeTimes.get(), std::make_pair(juce::String("00:00:00"), juce::String("00:00:10")));
      } },
    { "show file", { message("/show/showfile", { "Show1.ZBLX" }) }, true, [](auto& r) { EXPECT_EQ(r.showFile.get(), "Show1.ZBLX.zblx"); } },
    { "show file with suffix", { message("/show/showfile", { "Show1.zblx" }) }, true, [](auto& r) { EXPECT_EQ(r.showFile.get(), "Show1.zblx"); } },
    { "overlays", { message("/show/PgmOverlay", { "6" }), message("/show/PvwOverlay", { "7" }) }, true,
      [](auto& r) { EXPECT_EQ(r.pgmOverlay.get(), 6); EXPECT_EQ(r.pvwOverlay.get(), -1); } },
    { "overlay from no number", { message("/show/PgmOverlay", { "x" }) }, true, [](auto& r) { EXPECT_EQ(r.pgmOverlay.get(), 0); } },
    { "stream profile", { message("/show/stream/3/name", { "YT" }), message("/show/stream/4/bitrate", { "x" }) }, true,
      [](auto& r) {
          // A report about any field of a profile also marks it as present by setting its index:
          // the bitrate "x" is no number, yet streams[3] becomes 3. An index of -1 means the
          // profile is not there, as the next two cases check.
          EXPECT_EQ(r.streams[2].name.get(), "YT");
          EXPECT_EQ(r.streams[2].index.get(), 2);
          EXPECT_EQ(r.streams[3].index.get(), 3);
      } },
    { "stream profile numbers", { message("/show/stream/0/name", { "A" }), message("/show/stream/26/name", { "A" }), message("/show/stream/add") }, false,
      [](auto& r) { for (const auto& s : r.streams) EXPECT_EQ(s.index.get(), -1); } },
    { "stream list cleared", { message("/show/stream/1/name", { "A" }), message("/show/stream/clear") }, true,
      [](auto& r) { EXPECT_EQ(r.streams[0].index.get(), -1); EXPECT_FALSE(r.streamsClearing.get()); } },
    { "show name", { message("/show/name", { "" }) }, true, [](auto& r) { EXPECT_EQ(r.showName.get(), "Default"); } },
    { "wrong case", { message("/show/Record", { 1 }) }, false, [](auto& r) { EXPECT_FALSE(r.record.get()); } },
    { "outputs", { message("/show/hdmiOut/2", { "camera1" }), message("/show/usbOut/1", { "bypass" }) }, true,
      [](auto& r) { EXPECT_EQ(r.hdmiOut2.get(), Info::HdmiOutputType::camera1); EXPECT_EQ(r.usbOut.get(), Info::HdmiOutputType::bypass); } },
    { "logo", { message("/show/logoPosition", { 2 }), message("/show/logoFile", { "l.png" }) }, true,
      [](auto& r) { EXPECT_EQ(r.logo.logoPosition.get(), Info::LogoJustification::bottomLeft); EXPECT_EQ(r.logo.logoFile.get(), "l.png"); } },
    // Scenes, layers, media buttons, overlays.
    { "scene beyond the show", { message("/show/scene/8/name", { "X" }), message("/show/MediaFiles/9/name", { "X" }) }, true,
      [](auto& r) { EXPECT_EQ(r.scenes[7].name.get(), ""); } },
    { "scene layout", { message("/show/scene/2/layout", { "3" }) }, true, [](auto& r) { EXPECT_EQ(r.scenes[1].layout.get(), 2); } },
    { "border colour", { message("/show/scene/1/border_colour", { "#FF00FF00" }) }, true,
      [](auto& r) { EXPECT_EQ(r.scenes[0].borderColour.get(), juce::Colour(0xff00ff00u)); } },
    { "layer name", { message("/show/scene/1/layer/2/name", { "Cam" }) }, true,
      [](auto& r) { EXPECT_EQ(r.scenes[0].layers[1].name.get(), "Cam"); EXPECT_EQ(r.scenes[0].layers[1].layerIndex.get(), 1); } },
    { "layer beyond ten", { message("/show/scene/1/layer/11/name", { "Cam" }), message("/show/scene/1/layer/0/name", { "Cam" }) }, true,
      [](auto& r) { for (const auto& l : r.scenes[0].layers) EXPECT_EQ(l.layerIndex.get(), -1); } },
    { "layer source", { message("/show/scene/1/layer/1/source", { "videoInput" }), message("/show/scene/1/layer/1/source_file", { "3" }) }, true,
      [](auto& r) { EXPECT_EQ(r.scenes[0].layers[0].source.get(), (MultiLayerSource { MultiLayerSource::Type::videoInput, 2, "3" })); } },
    { "layer transform", { message("/show/scene/1/layer/1/transform", { "1,2,3,4|0,0,1,1|5,6,7,8" }) }, true,
      [](auto& r) { EXPECT_EQ(r.scenes[0].layers[0].transform.get().rect3, juce::Rectangle<int>(5, 6, 7, 8)); } },
    { "layers cleared", { message("/show/scene/3/layer/1/name", { "A" }), message("/show/scene/3/layer/clear") }, true,
      [](auto& r) { EXPECT_EQ(r.scenes[2].layers[0].layerIndex.get(), -1); EXPECT_EQ(r.scenes[2].layers[0].name.get(), ""); } },
    { "media points", { message("/show/MediaFiles/1/media_out_end", { "0.5" }), message("/show/MediaFiles/1/media_out_end", { "" }),
                        message("/show/MediaFiles/1/media_in_start", { "nan" }) }, true,
      [](auto& r) { EXPECT_EQ(r.mediaScenes[0].media_out_end.get(), 1.0f); EXPECT_EQ(r.mediaScenes[0].media_in_start.get(), 0.0f); } },
    { "media next scene", { message("/show/MediaFiles/2/next_scene_type", { "scene@3" }), message("/show/MediaFiles/2/press_mode", { "oneshot" }) }, true,
      [](auto& r) {
          // The number after the @ is kept as sent, 3 and not 2, unlike the scene numbers in
          // addresses. The press mode "oneshot" is matched in lower case.
          EXPECT_EQ(r.mediaScenes[1].next_scene_type.get(), (MediaPlayMode { 3, 3 }));
          EXPECT_EQ(r.mediaScenes[1].press_mode.get(), ZoppaPad::PressModeType::oneShot);
      } },
    { "overlay fields", { message("/show/OverlayFiles/2/transition", { "Fade" }), message("/show/OverlayFiles/2/transition_time", { "750ms" }),
                          message("/show/OverlayFiles/2/source", { "x" }) }, true,
      [](auto& r) { EXPECT_FALSE(r.overlayScenes[1].transition.get()); EXPECT_EQ(r.overlayScenes[1].transitionTime.get(), 750); } },
    { "video input value", { message("/videoIn/2/eng_a", { "0.5" }), message("/videoIn/2/luma_min", { "1" }) }, true,
      [](auto& r) { EXPECT_FLOAT_EQ(r.videoSources[1].engA.get(), 0.5f); } },
    { "video input unknown field", { message("/videoIn/2/foo", { "1" }) }, false, [](auto&) {} },
    { "video input out of range", { message("/videoIn/0/name", { "X" }), message("/videoIn/7/name", { "X" }) }, false, [](auto&) {} },
    { "video source needs both texts", { message("/videoIn/1/source", { "HDMI" }), message("/videoIn/1/sub_source", { "1" }) }, true,
      [](auto& r) { EXPECT_EQ(r.videoSources[0].sourceType.get(), Info::VideoSourceType::hdmi1); } },
    { "video source out of range", { message("/videoIn/1/source", { "hdmi" }), message("/videoIn/1/sub_source", { "5" }) }, true,
      [](auto& r) { EXPECT_EQ(r.videoSources[0].sourceType.get(), Info::VideoSourceType::none); } },
    // Device settings and disk.
    { "wired status", { message("/device/wired/status", { (int) 0xc0a80164u, (int) 0xffffff00u, (int) 0xc0a80101u }) }, true,
      [](auto& r) {
          // Each address is packed in one integer, highest byte first: 0xc0a80164 is 192, 168, 1,
          // 100. The casts in the case are needed because OSC integers are signed. The order is
          // address, subnet, gateway.
          EXPECT_EQ(r.wiredIpAddress.get(), "192.168.1.100");
          EXPECT_EQ(r.wiredSubnet.get(), "255.255.255.0");
          EXPECT_EQ(r.wiredGateway.get(), "192.168.1.1");
          EXPECT_EQ(r.wiredStatus.get(), Info::ConnectionStatus::connected);
      } },
    { "Wi-Fi joining", { message("/device/wifi/status", { 5, 0, 0, 0, 0, 1, "net", 1 }) }, true,
      [](auto& r) {
          // The first integer is 5 here and in the next case. While the console is joining it
          // gives no address and the text stays empty; in the seven-argument report it reads as
          // 0.0.0.5.
          EXPECT_TRUE(r.wifiEnabled.get());
          EXPECT_EQ(r.wifiStatus.get(), Info::ConnectionStatus::acquiringAddress);
          EXPECT_EQ(r.wifiIpAddress.get(), "");
          EXPECT_EQ(r.wifiNetworkName.get(), "net");
      } },
    { "Wi-Fi with seven arguments", { message("/device/wifi/status", { 5, 0, 0, 0, 0, 0, "net" }) }, true,
      [](auto& r) { EXPECT_FALSE(r.wifiEnabled.get()); EXPECT_EQ(r.wifiIpAddress.get(), "0.0.0.5"); } },
    { "brightness", { message("/device/brightness/buttons", { 7 }), message("/device/brightness/display", { 30 }) }, true,
      [](auto& r) { EXPECT_FLOAT_EQ(r.brightness.get(), 7.0f); } },
    { "fan by prefix", { message("/device/fanSpeed", { 90 }) }, true, [](auto& r) { EXPECT_EQ(r.fan.get(), 90); } },
    { "language", { message("/device/language", { "fr" }) }, true, [](auto& r) { EXPECT_EQ(r.language.get(), Info::LanguageType::fr); } },
    { "buttons", { message("/device/buttons/111/colour", { 5 }), message("/device/buttons/112/colour", { 5 }) }, true,
      [](auto& r) { EXPECT_EQ(r.panelButtons[111].colour.get(), 5); } },
    { "button label", { message("/device/buttons/3/label", { "x" }) }, false, [](auto&) {} },
    { "PiP layout", { message("/device/pipLayout/2/element", { "mediaFile", "old" }), message("/device/pipLayout/type", { 2 }),
                      message("/device/pipLayout/2/element", { "hdmi", "3" }) }, true,
      [](auto& r) {
          // The type is sent from 1 and kept from 0, and element 2 has the key 1. The text "3" is
          // kept as it came, not turned into an index. One element is left, the one reported last.
          EXPECT_EQ(r.pipLayoutType.get(), 1);
          ASSERT_EQ(r.pipLayout.get().size(), 1u);
          EXPECT_EQ(r.pipLayout.get().at(1), (Info::PipLayoutElement { MultiLayerSource::Type::videoInput, "3" }));
      } },
    { "PiP element zero", { message("/device/pipLayout/0/element", { "hdmi", "3" }) }, false, [](auto&) {} },
    { "Bluetooth", { message("/device/bt/status", { "paired", "Phone", "1234" }), message("/device/bt/discover", { 1 }) }, true,
      [](auto& r) { EXPECT_EQ(r.btStatusText.get(), "Phone"); EXPECT_EQ(r.btStatusCode.get(), "1234"); EXPECT_TRUE(r.btDiscover.get()); } },
    { "unknown device leaf", { message("/device/something") }, false, [](auto&) {} },
    { "disk", { message("/diskStatus/1/disk", { "uSD", "CARD", "64000000000", "1000" }) }, true,
      [](auto& r) {
          // Sizes travel as decimal text, since 64000000000 does not fit a 32-bit OSC integer. The
          // first argument names the disk, and the next case shows that "USB" leaves the card's
          // fields alone.
          EXPECT_TRUE(r.sdCardPresent.get());
          EXPECT_EQ(r.sdCardName.get(), "CARD");
          EXPECT_EQ(r.sdCardSize1.get(), 64000000000ull);
          EXPECT_EQ(r.sdCardSize2.get(), 1000ull);
      } },
    { "other disk", { message("/diskStatus/1/disk", { "USB", "CARD", "1", "1" }) }, true, [](auto& r) { EXPECT_FALSE(r.sdCardPresent.get()); } },
    { "disk cleared", { message("/diskStatus/1/disk", { "uSD", "CARD", "1", "1" }), message("/diskStatus/clear") }, true,
      [](auto& r) { EXPECT_FALSE(r.sdCardPresent.get()); EXPECT_EQ(r.sdCardSize1.get(), 0ull); } },
};

} // namespace

// Runs each row through the dispatcher with a session chained to the remote, the arrangement in
// which a value coming in could be echoed out.
TEST(CambrelRemoteReceive, EachReportLandsInTheRecordAndNothingGoesBack)
{
    for (const auto& c : receiveCases)
    {
        SCOPED_TRACE(c.name);
        // Everything is new for each case, so the defaults that some checks rely on are really
        // defaults. The wire comes first because the remote holds a pointer to it.
        CapturingOscConnection wire;
        CambrelOscRemoteControl remote { {}, &wire };
        CambrelInfo session;
        chain(remote, session);
        bool recognised = true;
        // The call stands to the left of the && on purpose: the other way round, one unrecognised
        // report would keep the rest of the case from being sent.
        for (const auto& m : c.messages)
            recognised = remote.OnOscMessage(m) && recognised;
        EXPECT_EQ(recognised, c.recognised);
        c.check(remote);
        // The text after << is evaluated only on failure, when something was sent, so front() has
        // an element to return.
        EXPECT_TRUE(wire.sent.empty()) << wire.lines().front();
        // The session is destroyed before the remote, so the link between the two is taken down
        // first.
        unchain(remote, session);
    }
}

TEST(CambrelRemoteReceive, ConsoleDateIsLocalTime)
{
    CapturingOscConnection wire;
    CambrelOscRemoteControl remote { {}, &wire };
    // The arguments are day, month from 0, year, hour, minute and second: noon on 1 January 2024.
    remote.OnOscMessage(message("/device/timeDateTime", { 1, 0, 2024, 12, 0, 0 }));
    std::tm local {};
    // tm_year counts from 1900, so 2024 is 124. The month needs no line, as the zeroed tm_mon
    // already is January.
    local.tm_year = 124;
    local.tm_mday = 1;
    local.tm_hour = 12;
    // -1 lets mktime work out whether daylight saving applies, so the expected value holds in
    // whatever time zone the test runs.
    local.tm_isdst = -1;
    // mktime gives seconds and juce::Time milliseconds. The cast to 64 bits comes before the
    // multiplication, which could overflow where time_t is 32 bits wide.
    EXPECT_EQ(remote.timeDateTime.get().toMilliseconds(), (juce::int64) std::mktime(&local) * 1000);
    EXPECT_TRUE(wire.sent.empty());
}

TEST(CambrelRemoteReceive, ADateOutsideTheCalendarLeavesTheConsoleDateAlone)
{
    CapturingOscConnection wire;
    CambrelOscRemoteControl remote { {}, &wire };
    remote.OnOscMessage(message("/device/timeDateTime", { 1, 0, 2024, 12, 0, 0 }));
    // Taken after a valid report, so a refused date can be told from one that falls back to a
    // default or to zero.
    const auto shown = remote.timeDateTime.get();
    // Each row spoils one field and leaves the others valid, so each check is needed on its own.
    // Days 0 and 32, months -1 and 12 and hour 24 lie just outside their ranges.
    const std::vector<int> hostile[] = {
        { 1, 0, std::numeric_limits<int>::min(), 12, 0, 0 }, // overflowed on the way to mktime
        { 1, 0, std::numeric_limits<int>::max(), 12, 0, 0 },
        { 0, 0, 2024, 12, 0, 0 },
        { 32, 0, 2024, 12, 0, 0 },
        { 1, -1, 2024, 12, 0, 0 },
        { 1, 12, 2024, 12, 0, 0 },
        { 1, 0, 2024, 24, 0, 0 },
        { 1, 0, 2024, 12, -1, 0 },
        { 1, 0, 2024, 12, 0, 61 },
    };
    // The same remote takes all the rows. A date that slipped through would also fail the rows
    // after it, so the first failure reported is the one to look at.
    for (const auto& fields : hostile)
    {
        remote.OnOscMessage(message("/device/timeDateTime", { fields[0], fields[1], fields[2], fields[3], fields[4], fields[5] }));
        EXPECT_EQ(remote.timeDateTime.get(), shown) << fields[0] << "/" << fields[1] << "/" << fields[2];
    }
    EXPECT_TRUE(wire.sent.empty());
}

// Positions 0 to 3 are the corners. The values tried are the neighbours of that range and the two
// extremes of int, which a bare cast to the enum would let into the record.
TEST(CambrelRemoteReceive, ALogoPositionOutsideTheFourCornersLeavesTheShownOneAlone)
{
    CapturingOscConnection wire;
    CambrelOscRemoteControl remote { {}, &wire };
    // Starts from 2 and not 0, so that falling back to the first corner would show as a change.
    remote.OnOscMessage(message("/show/logoPosition", { 2 }));
    ASSERT_EQ(remote.logo.logoPosition.get(), CambrelInfo::LogoJustification::bottomLeft);
    for (const int hostile : { -1, 4, std::numeric_limits<int>::max(), std::numeric_limits<int>::min() })
    {
        remote.OnOscMessage(message("/show/logoPosition", { hostile }));
        EXPECT_EQ(remote.logo.logoPosition.get(), CambrelInfo::LogoJustification::bottomLeft) << hostile;
    }
    // A valid position is still taken after the refusals, so they leave nothing blocked behind
    // them.
    remote.OnOscMessage(message("/show/logoPosition", { 3 }));
    EXPECT_EQ(remote.logo.logoPosition.get(), CambrelInfo::LogoJustification::bottomRight);
    EXPECT_TRUE(wire.sent.empty());
}

// Scan completion is a signal and not a stored value, so it has to be passed along the chain as an
// event of its own.
TEST(CambrelRemoteReceive, ScanCompleteReachesTheSessionCopy)
{
    CapturingOscConnection wire;
    CambrelOscRemoteControl remote { {}, &wire };
    CambrelInfo session;
    chain(remote, session);
    int completes = 0;
    // Connected on the session while the report goes to the remote, so the count rises only if the
    // chain carries the signal across.
    session.wifiScanComplete.connect([&] { ++completes; });
    remote.OnOscMessage(message("/wifiAPs/x", { "net" }));
    remote.OnOscMessage(message("/wifiAPs/scanComplete"));
    EXPECT_EQ(completes, 1);
    // The list itself travels the same way: the entry reported before the scan ended is already in
    // the session.
    EXPECT_EQ(session.wifiAccessPoints.get().size(), 1u);
    int prepares = 0;
    session.logs.prepare.connect([&] { ++prepares; });
    remote.OnOscMessage(message("/logs/prepare"));
    EXPECT_TRUE(wire.sent.empty()) << "a prepare the console reports is not sent back";
    unchain(remote, session);
}

TEST(CambrelRemoteReceive, HeldValuesIgnoreTheConsole)
{
    CapturingOscConnection wire;
    CambrelOscRemoteControl remote { {}, &wire };
    // A hold belongs to one scene's border or one layer's transform. Both are set before the
    // reports, which must then leave the values as they were.
    remote.scenes[0].borderHold.set(true);
    remote.scenes[0].layers[0].transformHold.set(true);
    remote.OnOscMessage(message("/show/scene/1/border_colour", { "ff00ff00" }));
    remote.OnOscMessage(message("/show/scene/1/layer/1/transform", { "1,1,1,1" }));
    // The colour a scene starts with. The transform below is likewise compared with a
    // default-constructed one.
    EXPECT_EQ(remote.scenes[0].borderColour.get(), juce::Colour(0xff2c2c2cu));
    EXPECT_EQ(remote.scenes[0].layers[0].transform.get(), Info::TransformInfo {});
}

// The dispatcher keeps what each address does: a second report to the same address acts on its
// own arguments and on the record as it is then, and addresses beyond those kept still act.
TEST(CambrelRemoteReceive, AddressesSeenBeforeFollowEachReport)
{
    CapturingOscConnection wire;
    CambrelOscRemoteControl remote { {}, &wire };
    // Sends a transform to one fixed address and returns what the record then holds, so a refused
    // report shows up as the earlier rectangle.
    const auto transform = [&](const char* text) {
        remote.OnOscMessage(message("/show/scene/2/layer/3/transform", { text }));
        return remote.scenes[1].layers[2].transform.get().rect1;
    };
    EXPECT_EQ(transform("1,2,3,4"), juce::Rectangle<int>(1, 2, 3, 4));
    // Set after the address has been used once: the hold has to be looked up at each report, not
    // remembered together with the route.
    remote.scenes[1].layers[2].transformHold.set(true);
    EXPECT_EQ(transform("5,6,7,8"), juce::Rectangle<int>(1, 2, 3, 4));
    // Releasing the hold sends the layer's own value; the console's reports send nothing.
    remote.scenes[1].layers[2].transformHold.set(false);
    // The release has just sent a message. It is cleared away so that the final check covers the
    // console's reports alone.
    wire.sent.clear();
    EXPECT_EQ(transform("9,10,11,12"), juce::Rectangle<int>(9, 10, 11, 12));

    // The source type named last decides how the same "source_file" report reads.
    for (const auto& [type, file, expected] :
         { std::tuple { "videoInput", "3", MultiLayerSource { MultiLayerSource::Type::videoInput, 2, "3" } },
           std::tuple { "mediaFile", "clip.mp4", MultiLayerSource { MultiLayerSource::Type::mediaFile, 0, "clip.mp4" } } })
    {
        // The source has to come first. As a video input, "3" becomes index 2 with the text kept;
        // as a media file the text is a file name and the index is 0.
        remote.OnOscMessage(message("/show/scene/1/layer/1/source", { type }));
        remote.OnOscMessage(message("/show/scene/1/layer/1/source_file", { file }));
        EXPECT_EQ(remote.scenes[0].layers[0].source.get(), expected) << type;
    }

    // Two values for one address: an argument remembered from the first report would show as a
    // second 3.
    for (int colour : { 3, 4 })
    {
        EXPECT_TRUE(remote.OnOscMessage(message("/device/buttons/5/colour", { colour })));
        EXPECT_EQ(remote.panelButtons[5].colour.get(), colour);
    }
    // Sent twice because an unknown address must be refused the second time too, when the
    // dispatcher has already met it.
    EXPECT_FALSE(remote.OnOscMessage(message("/device/buttons/5/label", { "x" })));
    EXPECT_FALSE(remote.OnOscMessage(message("/device/buttons/5/label", { "x" })));

    // More addresses than the dispatcher keeps: the ones after them are worked out each time.
    for (int n = 0; n < 9000; ++n)
        EXPECT_FALSE(remote.OnOscMessage(message(("/device/nothing" + juce::String(n)).toRawUTF8()))) << n;
    // Button 6 has not been seen before the flood, so its address is one of those that come too
    // late to be kept.
    for (int colour : { 6, 7 })
    {
        EXPECT_TRUE(remote.OnOscMessage(message("/device/buttons/6/colour", { colour })));
        EXPECT_EQ(remote.panelButtons[6].colour.get(), colour);
    }
    // This address was met before the flood and must still lead to the same layer.
    EXPECT_EQ(transform("0,0,8,8"), juce::Rectangle<int>(0, 0, 8, 8));
    EXPECT_TRUE(wire.sent.empty()) << wire.lines().front();
}

// Reports handed over as the TCP link hands them (decoded with their address text, which the
// dispatcher then reads in place of the pattern): each finds its own record, with fewer addresses
// than the decoder keeps parsed (the same texts come back, and the dispatcher finds their routes
// by place, several of them falling into one place), and with more (the same text comes back in
// new places).
TEST(CambrelRemoteReceive, ReportsHandedOverAsTheLinkDoesReachTheirOwnRecords)
{
    CapturingOscConnection wire;
    CambrelOscRemoteControl remote { {}, &wire };
    // The text names its scene, layer and round, "2-3a" for instance, so a report that lands in
    // the wrong record or is left over from an earlier round is noticed.
    const auto name = [](int scene, int layer, const char* round) {
        return juce::String(scene) + "-" + juce::String(layer) + round;
    };
    // The small run repeats a few addresses and the larger one covers every scene of the show.
    // Round "a" comes back after "b", and "c" brings a text not used before.
    for (const int scenes : { 4, Info::numShowScenes })
        for (const auto* round : { "a", "b", "a", "c" })
        {
            for (int scene = 1; scene <= scenes; ++scene)
                for (int layer = 1; layer <= Info::Scene::numLayers; ++layer)
                {
                    juce::MemoryOutputStream bytes;
                    const auto address = "/show/scene/" + juce::String(scene) + "/layer/" + juce::String(layer) + "/name";
                    // An ASSERT, since decoding a packet that was not written would only produce
                    // misleading failures further on.
                    ASSERT_TRUE(Osc::writeMessage(bytes, oscText(address, name(scene, layer, round))));
                    juce::String text;
                    // Decoding fills text with the address. Both it and decoded must outlive the
                    // dispatch below, because m refers into decoded.
                    const auto decoded = Osc::decodePacket(bytes.getData(), bytes.getDataSize(), text);
                    const auto& m = std::get<juce::OSCMessage>(decoded);
                    // Announces the address text for as long as this object lives. It has to be a
                    // named variable: a temporary would be gone before OnOscMessage runs.
                    const Osc::DeliveredMessage delivering(m, text);
                    EXPECT_TRUE(remote.OnOscMessage(m));
                }
            // Checked only after the whole round has been sent, so a later report that overwrites
            // another layer's name is caught as well.
            for (int scene = 1; scene <= scenes; ++scene)
                for (int layer = 1; layer <= Info::Scene::numLayers; ++layer)
                    EXPECT_EQ(remote.scenes[(size_t) scene - 1].layers[(size_t) layer - 1].name.get(), name(scene, layer, round))
                        << scenes << " " << round << " " << scene << "/" << layer;
        }
    EXPECT_TRUE(wire.sent.empty()) << wire.lines().front();
}

// The parsers of each family of addresses, called as the dispatcher and the show parser hand
// them their messages, do what the dispatcher does: every case of the table above whose reports
// all belong to one family, through that family's parser.
TEST(CambrelRemoteReceive, TheFamilyParsersDoWhatTheDispatcherDoes)
{
    using Remote = CambrelOscRemoteControl;
    using Parser = bool (Remote::*)(juce::String&, const juce::OSCMessage&);
    // Describes how one parser is called. The cases themselves come from the table above.
    struct Family
    {
        const char* prefix; // what the parser's addresses start with, before anything is cut
        int given;          // how much of it the caller has cut already
        Parser parse;
    };
    // The 6 is the length of "/show/", which the show parser has removed by the time it hands over
    // to these three. They therefore see "scene/1/name" and not the full address.
    const Family families[] {
        { "/show/", 0, &Remote::ParseShowMessage },
        { "/show/scene/", 6, &Remote::ParseSceneMessage },
        { "/show/MediaFiles/", 6, &Remote::ParseMediaFilesMessage },
        { "/show/OverlayFiles/", 6, &Remote::ParseOverlayFilesMessage },
        { "/device/", 0, &Remote::ParseDeviceMessage },
        { "/diskStatus/", 0, &Remote::ParseDiskStatusMessage },
        { "/videoIn/", 0, &Remote::ParseVideoInMessage },
    };
    for (const auto& f : families)
    {
        int cases = 0;
        for (const auto& c : receiveCases)
        {
            // A case counts only if all its reports match, since one parser cannot take the
            // others. "scene beyond the show" mixes scenes and media files, so it runs for
            // "/show/" but for neither of the two narrower families.
            const bool ours = std::all_of(c.messages.begin(), c.messages.end(), [&f](const juce::OSCMessage& m) {
                const auto address = m.getAddressPattern().toString();
                return address.startsWith(f.prefix) && address != "/device/target_locked"; // the dispatcher's own
            });
            if (! ours)
                continue;
            ++cases;
            SCOPED_TRACE(juce::String(f.prefix) + " " + c.name);
            CapturingOscConnection wire;
            // No session is chained here: the parsers write straight into the remote's record.
            Remote remote { {}, &wire };
            bool recognised = true;
            for (const auto& m : c.messages)
            {
                const auto whole = m.getAddressPattern().toString();
                // A separate copy, because the parser takes the string by reference and shortens
                // it; whole stays as it was for the comparison.
                auto address = whole.substring(f.given);
                recognised = (remote.*f.parse)(address, m) && recognised;
                // "/show/scene/2/layout" must come back as "2/layout". This holds for refused
                // reports too: "/show/Record" is cut to "Record" although nothing takes it.
                EXPECT_EQ(address, whole.substring((int) std::strlen(f.prefix))) << "the parser cuts its part off";
            }
            EXPECT_EQ(recognised, c.recognised);
            c.check(remote);
            EXPECT_TRUE(wire.sent.empty()) << wire.lines().front();
        }
        // Without this count, a mistyped prefix would match no case and the family would pass
        // untested.
        EXPECT_GT(cases, 0) << f.prefix;
    }
}

TEST(CambrelRemoteReceive, TheLayerParserTakesItsSceneAndTheTextAfterLayer)
{
    CapturingOscConnection wire;
    CambrelOscRemoteControl remote { {}, &wire };
    // The address in these messages is the same throughout and disagrees with the text passed
    // beside it. The results follow the scene index and the text, so the parser does not go by the
    // message's own address.
    const auto m = [](const char* value) { return message("/show/scene/1/layer/1/name", { value }); };
    // The scene is an index from 0 while the layer in the text counts from 1: 0 with "2/name" is
    // scenes[0].layers[1].
    EXPECT_TRUE(remote.ParseSceneLayerMessage(0, "2/name", m("Cam")));
    EXPECT_EQ(remote.scenes[0].layers[1].name.get(), "Cam");
    EXPECT_EQ(remote.scenes[0].layers[1].layerIndex.get(), 1);
    // The last scene and last layer that exist, index 6 and layer 10. The type is sent before the
    // file, as the file's meaning depends on it.
    EXPECT_TRUE(remote.ParseSceneLayerMessage(6, "10/source", m("videoInput")));
    EXPECT_TRUE(remote.ParseSceneLayerMessage(6, "10/source_file", m("3")));
    EXPECT_EQ(remote.scenes[6].layers[9].source.get(), (MultiLayerSource { MultiLayerSource::Type::videoInput, 2, "3" }));
    // A layer the scene does not have is taken and changes nothing; a scene the show does not
    // have is not taken.
    EXPECT_TRUE(remote.ParseSceneLayerMessage(0, "11/name", m("X")));
    EXPECT_TRUE(remote.ParseSceneLayerMessage(0, "0/name", m("X")));
    EXPECT_FALSE(remote.ParseSceneLayerMessage(7, "1/name", m("X")));
    EXPECT_FALSE(remote.ParseSceneLayerMessage(-1, "1/name", m("X")));
    // Looks through all the layers, so a name that went to a neighbour instead of being dropped is
    // found too.
    for (const auto& scene : remote.scenes)
        for (const auto& layer : scene.layers)
            EXPECT_NE(layer.name.get(), "X");

    // An address without the parser's part is not taken and is left as it was.
    using Remote = CambrelOscRemoteControl;
    // Each parser gets an address that belongs elsewhere or is cut to the wrong point. The scene
    // parser is given one that still has "/show/" in front, and "/videoin/" differs from the real
    // prefix only in case.
    const std::pair<bool (Remote::*)(juce::String&, const juce::OSCMessage&), const char*> strangers[] {
        { &Remote::ParseShowMessage, "/showlist/1" },      { &Remote::ParseSceneMessage, "/show/scene/1/name" },
        { &Remote::ParseMediaFilesMessage, "scene/1/name" }, { &Remote::ParseOverlayFilesMessage, "MediaFiles/1/name" },
        { &Remote::ParseDeviceMessage, "/diskStatus/clear" }, { &Remote::ParseDiskStatusMessage, "/device/name" },
        { &Remote::ParseVideoInMessage, "/videoin/1/name" },
    };
    for (const auto& [parse, text] : strangers)
    {
        // The caller may offer the same string to another parser after a refusal, which works only
        // if it has not been shortened.
        juce::String address(text);
        EXPECT_FALSE((remote.*parse)(address, m("X"))) << text;
        EXPECT_EQ(address, text);
    }
    EXPECT_TRUE(wire.sent.empty()) << wire.lines().front();
}

// Reports outside the range a value keeps: each case first sets a good value, then sends what a
// hostile console would, and the good value stays. Nothing reaches the console either way.
namespace {

// The good value differs from the default, so a hostile report that resets the value is caught as
// well as one that stores its own.
struct KeptOutCase
{
    const char* name;
    juce::OSCMessage good;
    std::vector<juce::OSCMessage> hostile;
    // Called once, after all the hostile reports of the case, and so it tests what is left at the
    // end.
    void (*check)(const CambrelOscRemoteControl&);
};

const char* const fullPicture = "0,0,1920,1080|0,0,1920,1080|0,0,1920,1080";
// What the good transform of the layer and overlay cases parses to. The middle rectangle holds
// floats, the outer two integers.
const Info::TransformInfo placed { { 0, 0, 1920, 1080 }, { 0.0f, 0.0f, 1920.0f, 1080.0f }, { 100, 50, 640, 360 } };

// The same bad placements are tried on a layer and on an overlay, which differ only in address.
std::vector<juce::OSCMessage> hostileTransforms(const char* address)
{
    std::vector<juce::OSCMessage> list;
    // Each text spoils one of its three rectangles: a negative size, a huge crop, a crop starting
    // at -5, a right edge at 1800 + 640 = 2440 beyond 1920, a right edge past the largest int, a
    // first rectangle at -10, and a crop 15 pixels too wide. The sum past the int range matters
    // because a check that adds x and width in 32 bits would overflow.
    for (const char* t : { "0,0,1920,1080|0,0,1920,1080|0,0,-640,-360", "0,0,1920,1080|0,0,1e30,1e30|0,0,1920,1080",
                           "0,0,1920,1080|-5,0,100,100|0,0,1920,1080", "0,0,1920,1080|0,0,1920,1080|1800,0,640,360",
                           "0,0,1920,1080|0,0,1920,1080|2147483000,0,2000,100", "-10,0,1920,1080|0,0,100,100|0,0,1920,1080",
                           "0,0,1920,1080|0,0,1935,1080|0,0,1920,1080" })
        list.push_back(message(address, { t }));
    return list;
}

// Where a range has an exact end, the first value past it is among those tried: 101 for
// brightness, 10001 for a transition time, 1.01 for a send level. The infinity and NaN are there
// because NaN compares false with both ends and can slip past a simple range check.
const KeptOutCase keptOutCases[] {
    { "brightness outside 0-100", message("/device/brightness/buttons", { 40 }),
      { message("/device/brightness/buttons", { 250 }), message("/device/brightness/buttons", { -1 }),
        message("/device/brightness/buttons", { 101 }) },
      [](auto& r) { EXPECT_EQ(r.brightness.get(), 40.0f); } },
    { "transition time outside 0-10000", message("/show/transition_time", { "500" }),
      { message("/show/transition_time", { "-400" }), message("/show/transition_time", { "2147483547" }),
        message("/show/transition_time", { "10001" }) },
      [](auto& r) { EXPECT_EQ(r.transitionTime.get(), 500); } },
    { "a layer placed outside the picture", message("/show/scene/2/layer/3/transform", { "0,0,1920,1080|0,0,1920,1080|100,50,640,360" }),
      hostileTransforms("/show/scene/2/layer/3/transform"),
      [](auto& r) { EXPECT_EQ(r.scenes[1].layers[2].transform.get(), placed); } },
    { "an overlay placed outside the picture", message("/show/OverlayFiles/4/transform", { "0,0,1920,1080|0,0,1920,1080|100,50,640,360" }),
      hostileTransforms("/show/OverlayFiles/4/transform"),
      [](auto& r) { EXPECT_EQ(r.overlayScenes[3].transform.get(), placed); } },
    { "an overlay's transition time outside 0-10000", message("/show/OverlayFiles/3/transition_time", { "750" }),
      { message("/show/OverlayFiles/3/transition_time", { "-1" }), message("/show/OverlayFiles/3/transition_time", { "99999" }) },
      [](auto& r) { EXPECT_EQ(r.overlayScenes[2].transitionTime.get(), 750); } },
    { "a mix send level past the fader", message("/audioSource/5/mixSends/0/level", { 0.5f }),
      { message("/audioSource/5/mixSends/0/level", { 1e30f }), message("/audioSource/5/mixSends/0/level", { -0.25f }),
        message("/audioSource/5/mixSends/0/level", { 1.01f }),
        message("/audioSource/5/mixSends/0/level", { std::numeric_limits<float>::infinity() }),
        message("/audioSource/5/mixSends/0/level", { std::numeric_limits<float>::quiet_NaN() }) },
      [](auto& r) { EXPECT_EQ(r.audioSources[5].mixSends[0].level.get(), 0.5f); } },
    { "a Wi-Fi level that is no percentage", message("/wifiAPs/x", { "net", 0, 57, "", 1 }),
      { message("/wifiAPs/x", { "net", 0, 1000, "", 1 }), message("/wifiAPs/x", { "other", 0, -3, "", 1 }) },
      [](auto& r) {
          // A bad level drops the whole report. The known network keeps its 0.57 and the new one
          // is not added to the list.
          ASSERT_EQ(r.wifiAccessPoints.get().size(), 1u);
          EXPECT_FLOAT_EQ(r.wifiAccessPoints.get()[0].level, 0.57f);
      } },
};

} // namespace

TEST(CambrelRemoteReceive, ValuesOutsideTheirRangeAreKeptOut)
{
    for (const auto& c : keptOutCases)
    {
        SCOPED_TRACE(c.name);
        CapturingOscConnection wire;
        CambrelOscRemoteControl remote { {}, &wire };
        CambrelInfo session;
        // With a session attached, a refused value that was corrected and passed along would show
        // up on the wire.
        chain(remote, session);
        remote.OnOscMessage(c.good);
        // Refusing a value is not the same as not knowing the address: the dispatcher still
        // returns true for each of these.
        for (const auto& m : c.hostile)
            EXPECT_TRUE(remote.OnOscMessage(m)) << m.getAddressPattern().toString();
        c.check(remote);
        EXPECT_TRUE(wire.sent.empty()) << wire.lines().front();
        unchain(remote, session);
    }
}

// The values at the ends of each range are taken.
TEST(CambrelRemoteReceive, TheEndsOfEachRangeAreTaken)
{
    CapturingOscConnection wire;
    CambrelOscRemoteControl remote { {}, &wire };
    for (int b : { 0, 100 })
    {
        remote.OnOscMessage(message("/device/brightness/buttons", { b }));
        EXPECT_EQ(remote.brightness.get(), (float) b);
    }
    for (const char* t : { "0", "10000" })
    {
        remote.OnOscMessage(message("/show/transition_time", { t }));
        EXPECT_EQ(remote.transitionTime.get(), juce::String(t).getIntValue());
    }
    // The comparison is exact, which is sound because 0 and 1 have exact float representations and
    // are stored as they came.
    for (float level : { 0.0f, 1.0f })
    {
        remote.OnOscMessage(message("/audioSource/0/mixSends/3/level", { level }));
        EXPECT_EQ(remote.audioSources[0].mixSends[3].level.get(), level);
    }
    // A layer at the picture's corner, one of zero size, a crop pulled 10 pixels past the source
    // (as a crop strip may), and the one group the console may send alone.
    for (const char* t : { "0,0,1920,1080|0,0,1920,1080|1280,720,640,360", "0,0,1920,1080|0,0,0,0|960,540,0,0",
                           "0,0,1920,1080|0,0,1930,1080|0,0,1920,1080", "1,2,3,4" })
    {
        // The first text ends exactly at the corner, 1280 + 640 = 1920 and 720 + 360 = 1080. The
        // third has a crop 1930 wide, 10 over, where 1935 is refused above.
        remote.OnOscMessage(message("/show/scene/1/layer/1/transform", { t }));
        // The expected value comes from the parser itself, so this checks that the range test lets
        // the transform through and not how the text is read.
        EXPECT_EQ(remote.scenes[0].layers[0].transform.get(), parseTransformText(t)) << t;
    }
    EXPECT_TRUE(wire.sent.empty()) << wire.lines().front();
}

// Names from the console are kept on one line: line breaks, tabs and other control characters
// become spaces, so that no label breaks in two or draws boxes; a name no label could show is cut.
TEST(CambrelRemoteReceive, NamesAreTakenOnOneLine)
{
    // Pairs an address with a way to read the name it sets, so that one loop covers every kind of
    // name.
    struct NameCase
    {
        const char* address;
        juce::String (*read)(const CambrelOscRemoteControl&);
    };
    // The audio source's name is a std::string and not a juce::String, hence the conversion from
    // UTF-8 in its row.
    const NameCase cases[] {
        { "/show/name", [](auto& r) { return r.showName.get(); } },
        { "/device/name", [](auto& r) { return r.deviceName.get(); } },
        { "/show/scene/3/name", [](auto& r) { return r.scenes[2].name.get(); } },
        { "/show/scene/3/layer/2/name", [](auto& r) { return r.scenes[2].layers[1].name.get(); } },
        { "/show/MediaFiles/2/name", [](auto& r) { return r.mediaScenes[1].name.get(); } },
        { "/show/OverlayFiles/2/name", [](auto& r) { return r.overlayScenes[1].name.get(); } },
        { "/videoIn/4/name", [](auto& r) { return r.videoSources[3].name.get(); } },
        { "/show/stream/2/name", [](auto& r) { return r.streams[1].name.get(); } },
        { "/audioSource/7/name", [](auto& r) { return juce::String::fromUTF8(r.audioSources[7].name.get().c_str()); } },
    };
    CapturingOscConnection wire;
    CambrelOscRemoteControl remote { {}, &wire };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.address);
        // Each control character becomes one space, with no merging or trimming: the return and
        // tab give two spaces, and the escape at the end leaves a trailing one.
        remote.OnOscMessage(message(c.address, { "Morning\nShow\r\tTwo\x1b" }));
        EXPECT_EQ(c.read(remote), "Morning Show  Two ");
        // 10000 characters, half of them line breaks, so the name has to be both cleaned and cut
        // to 128 at most.
        const auto huge = juce::String::repeatedString("N\n", 5000);
        remote.OnOscMessage(message(c.address, { huge.toRawUTF8() }));
        EXPECT_FALSE(c.read(remote).containsAnyOf("\n\r\t"));
        EXPECT_LE(c.read(remote).length(), 128);
    }
    // Changing a name on the way in makes it differ from what the console holds; even so, the
    // cleaned name is not sent back.
    EXPECT_TRUE(wire.sent.empty()) << wire.lines().front();
}

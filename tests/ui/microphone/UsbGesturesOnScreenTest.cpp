// What one click on the USB microphones' pages sends, as a user makes it in the real main window
// (xdotool under openbox): the camera, condenser, broadcast and studio microphones plugged in for
// one start of the application, each chosen by its tile, then a table of clicks per page. At the simulated
// microphone every setting and every processing write it is sent is counted, each as often as it
// comes.
#include "devices/usb/DepthSparklePunch.h"
#include "devices/usb/ProcessingEncoding.h"
#include "transport/QuorVendorId.h"
#include "ui/microphone/AudioSetupOverlay.h"
#include "ui/microphone/CaskoUsbSettings.h"
#include "ui/microphone/OptrelSettings.h"
#include "ui/microphone/OrvinSettings.h"
#include "ui/microphone/UsbLevelControls.h"
#include "ui/processing/ToggleWithHold.h"

#include "platform/FakeAudioDevices.h"

#include "support/Alerts.h"
#include "support/AppOnScreen.h"
#include "support/MessageThreadWatchdog.h"
#include "support/OwnDisplay.h"
#include "support/ScreenReader.h"
#include "support/SimulatedUsbMicrophone.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace usbGestures {

using namespace tessiv::test;

constexpr const char* cameraSerial = "OPTREL-G";
constexpr const char* condenserSerial = "ORVIN-G";
constexpr const char* broadcastSerial = "CASKO-G";
constexpr const char* studioSerial = "FELDO-G";
constexpr const char* silentSerial = "OPTREL-S";

struct Click
{
    const char* what;
    std::function<void()> act;
    std::vector<std::string> sent;
    // The processing writes the gesture sends, where the row gives them.
    std::optional<std::vector<std::string>> processing {};
};

// The settings the microphone is sent from `from` on, "command:=value" in order, its keep-alive
// command left out.
std::vector<std::string> settingsSince(SimulatedUsbMicrophone& device, std::size_t from, int keepAlive)
{
    std::vector<std::string> sent;
    const auto all = device.commands(3);
    for (auto i = from; i < all.size(); ++i)
        if (all[i].size() == 3 && all[i][1] == 0 && all[i][0] != keepAlive)
            sent.push_back(std::to_string(all[i][0]) + ":=" + std::to_string(all[i][2]));
    return sent;
}

// The processing writes the microphone is sent from `from` on, in order: "block[index]" for a
// parameter set, "block[0]:=flag" for a block's switch, "block:=block" for a whole block set.
// Reads are left out.
std::vector<std::string> processingWritesSince(SimulatedUsbMicrophone& device, std::size_t from)
{
    static const char* const blocks[] = { "compressor", "gate", "lumexa", "dunvex" };
    std::vector<std::string> sent;
    const auto all = device.processingRequests(4);
    for (auto i = from; i < all.size(); ++i)
    {
        const auto& r = all[i];
        const std::string block = r[0] < 4 ? blocks[r[0]] : "code" + std::to_string(r[0]);
        if (r[1] == usbfx::blockSet)
            sent.push_back(block + ":=block");
        else if (r[1] == usbfx::parameterSet && r[2] == 0)
            sent.push_back(block + "[0]:=" + std::to_string(r[3]));
        else if (r[1] == usbfx::parameterSet)
            sent.push_back(block + "[" + std::to_string(r[2]) + "]");
    }
    return sent;
}

// A parameter's data as the device holds it, padded to an answer's 26 bytes.
std::array<std::uint8_t, usbfx::dataLength> heldParameter(SimulatedUsbMicrophone& device, usbfx::Block block, int index)
{
    std::array<std::uint8_t, usbfx::dataLength> data {};
    const auto held = device.parameter(usbfx::blockCode(0, block), (std::uint8_t) index);
    std::copy_n(held.begin(), std::min(held.size(), data.size()), data.begin());
    return data;
}

void expectClicks(AppOnScreen& app, SimulatedUsbMicrophone& device, int keepAlive, const std::vector<Click>& clicks)
{
    for (const auto& click : clicks)
    {
        SCOPED_TRACE(click.what);
        const auto from = device.commands(3).size();
        const auto fromProcessing = device.processingRequests(4).size();
        click.act();
        if (::testing::Test::HasFatalFailure())
            return;
        EXPECT_TRUE(pollWhilePumping([&] {
            return settingsSince(device, from, keepAlive).size() >= click.sent.size()
                   && (! click.processing || processingWritesSince(device, fromProcessing).size() >= click.processing->size());
        }));
        // A second copy or a late write has come by now.
        pumpMessages(400);
        EXPECT_EQ(settingsSince(device, from, keepAlive), click.sent)
            << "the screen is in " << app.screenshot("usb-gesture").getFullPathName();
        if (click.processing)
        {
            EXPECT_EQ(processingWritesSince(device, fromProcessing), *click.processing)
                << "the screen is in " << app.screenshot("usb-gesture").getFullPathName();
        }
    }
}

// A press on a block toggle held until the toggle takes it as a hold, then released.
void holdDown(AppOnScreen& app, ToggleWithHold& toggle)
{
    ASSERT_TRUE(pollWhilePumping([&] { return toggle.isShowing() && toggle.isEnabled(); }))
        << "the toggle is not on show; the screen is in " << app.screenshot("usb-hold").getFullPathName();
    const auto at = app.screenCentreOf(toggle);
    app.x.run({ app.x.xdotool, "mousemove", juce::String(at.x), juce::String(at.y) });
    app.x.run({ app.x.xdotool, "mousedown", "1" });
    const bool held = pollWhilePumping([&] { return toggle.isMouseButtonDown() && toggle.holdFired; });
    app.x.run({ app.x.xdotool, "mouseup", "1" });
    ASSERT_TRUE(held) << "the press was not taken as a hold";
    ASSERT_TRUE(pollWhilePumping([&] { return ! toggle.isMouseButtonDown(); }));
}

// What a drag on one control sends: only `wanted` (a list of the writes of one setting, knob
// or volume, in order, as "name:=value"), at least once, each a new value (the same value twice
// in a row is a copy), the last the value the device now holds.
void expectDragWrites(AppOnScreen& app, const char* what, const std::vector<std::string>& writes,
                      const std::string& name, const std::string& held, const std::vector<std::string>& others)
{
    SCOPED_TRACE(what);
    const auto shot = [&] { return app.screenshot("usb-drag").getFullPathName(); };
    std::string seen;
    for (const auto& w : writes)
        seen += w + " ";
    ASSERT_FALSE(writes.empty()) << "nothing reached the device; the screen is in " << shot();
    for (std::size_t i = 0; i < writes.size(); ++i)
    {
        EXPECT_EQ(writes[i].rfind(name + ":=", 0), 0u) << "sent besides " << name << ": " << seen;
        EXPECT_TRUE(i == 0 || writes[i] != writes[i - 1]) << "a value sent twice in a row: " << seen;
    }
    EXPECT_EQ(writes.back(), name + ":=" + held) << seen;
    EXPECT_EQ(others, std::vector<std::string> {}) << "sent besides the drag's writes";
}

// The voice knobs the microphone is sent from `from` on, "knob k:=value" in order.
std::vector<std::string> knobsSince(SimulatedUsbMicrophone& device, std::size_t from)
{
    std::vector<std::string> sent;
    const auto all = device.commands(4);
    for (auto i = from; i < all.size(); ++i)
        if (all[i].size() == 4 && all[i][0] == 12 && all[i][1] == 0)
            sent.push_back("knob " + std::to_string(all[i][2]) + ":=" + std::to_string(all[i][3]));
    return sent;
}

// The dB values (to a tenth) the machine's input volumes are set to from `from` on, "element e:=dB".
std::vector<std::string> volumesSince(platform::FakeAudioDevices& audio, std::size_t from)
{
    std::vector<std::string> sent;
    const auto all = audio.VolumesSet();
    for (auto i = from; i < all.size(); ++i)
        sent.push_back("element " + std::to_string(all[i].first) + ":=" + juce::String(all[i].second, 1).toStdString());
    return sent;
}

// Presses at `from`, moves to `to` in steps with the message loop running between them, and
// releases there; the page's timer carries the slider into its property as it goes.
void dragThrough(AppOnScreen& app, juce::Point<int> from, juce::Point<int> to)
{
    dragWithMouse(app.x, from, to);
    pumpMessages(300);
}

TEST(UsbGesturesOnScreen, EachClickOnTheUsbMicrophonePagesSendsItsSettingsOnce)
{
    if (! runOnOwnDisplay(true))
        return;
    AppOnScreen app;
    // Firmware newer than any the application knows; every setting off.
    auto& camera = app.plug<SimulatedUsbMicrophone>({ QuorVendorId, 28, cameraSerial, "optrel-g", 99 });
    auto& condenser = app.plug<SimulatedUsbMicrophone>({ QuorVendorId, 53, condenserSerial, "orvin-g", 99 });
    auto& broadcast = app.plug<SimulatedUsbMicrophone>({ QuorVendorId, 74, broadcastSerial, "casko-g", 99 });
    auto& studio = app.plug<SimulatedUsbMicrophone>({ QuorVendorId, 84, studioSerial, "feldo-g", 99 });
    // A second camera microphone that answers nothing at all.
    auto& silent = app.plug<SimulatedUsbMicrophone>({ QuorVendorId, 28, silentSerial, "optrel-s", 99 });
    silent.rewriteAnswers([](std::uint8_t, const std::vector<std::uint8_t>&, std::vector<std::uint8_t>) {
        return std::vector<std::uint8_t> {};
    });
    for (auto* device : { &camera, &condenser, &broadcast, &studio, &silent })
        for (std::uint8_t command = 0; command < 32; ++command)
            device->setSetting(command, 0);
    // The condenser's blocks all off, each on values a user left that are none of the values a
    // switch starts from (parameter by parameter, as this microphone takes them).
    {
        const auto put = [&](usbfx::Block block, int index, auto encode) {
            std::array<std::uint8_t, usbfx::parameterDataLength> data {};
            const int length = encode(index, data.data());
            condenser.setParameter(usbfx::blockCode(0, block), (std::uint8_t) index,
                                   std::vector<std::uint8_t>(data.begin(), data.begin() + std::max(length, 1)));
        };
        CompressorParams compressor;
        compressor.kind = 2;
        compressor.threshold = -40.0f;
        compressor.ratio = 3.0f;
        compressor.attack = 5.0f;
        compressor.release = 100.0f;
        compressor.gain = 6.0f;
        NoiseGateParams gate { false, -20.0f, 100.0f, 1.0f, 1.0f, -20.0f, 0.6f };
        LumexaParams lumexa { false, 40.0f, 1200.0f, 0.0f };
        DunvexParams dunvex { false, 30.0f, 200.0f, 0.0f };
        for (int i = 0; i < usbfx::compressorParameterCount(2); ++i)
            put(usbfx::compressorBlock, i, [&](int k, std::uint8_t* d) { return usbfx::encodeCompressorParameter(compressor, k, d); });
        for (int i = 0; i < usbfx::noiseGateParameterCount; ++i)
            put(usbfx::noiseGateBlock, i, [&](int k, std::uint8_t* d) { return usbfx::encodeNoiseGateParameter(gate, k, true, d); });
        for (int i = 0; i < usbfx::exciterReadParameterCount; ++i)
            put(usbfx::exciterBlock, i, [&](int k, std::uint8_t* d) { return usbfx::encodeExciterParameter(lumexa, k, false, d); });
        for (int i = 0; i < usbfx::bassParameterCount; ++i)
            put(usbfx::bassBlock, i, [&](int k, std::uint8_t* d) { return usbfx::encodeBassParameter(dunvex, k, false, d); });
    }
    // The voice processing on, in integer mode.
    for (auto* device : { &broadcast, &studio })
    {
        device->setSetting(13, 1);
        device->setFloatMode(0);
    }
    ASSERT_TRUE(app.start());

    const auto clickOn = [&](juce::Component& c) {
        ASSERT_TRUE(pollWhilePumping([&] { return c.isShowing(); }))
            << "not on show; the screen is in " << app.screenshot("usb-click").getFullPathName();
        app.click(c);
    };

    // The camera microphone: pad (command 0), high-pass round its three settings (1), HF boost
    // (2), and direct monitoring in its call-out: on, the level before the switch (4, 3); off,
    // the switch alone.
    ASSERT_TRUE(app.makeCurrent(cameraSerial));
    auto* cameraPage = app.shownPage<OptrelSettings>();
    ASSERT_NE(cameraPage, nullptr) << "the host shows no camera microphone page";
    ASSERT_TRUE(pollWhilePumping([&] { return cameraPage->padButton.isShowing(); }));
    pumpMessages(300);
    auto& monitor = cameraPage->directMonitor;
    expectClicks(app, camera, 6,
                 {
                     { "Pad on", [&] { clickOn(cameraPage->padButton); }, { "0:=1" } },
                     { "Pad off", [&] { clickOn(cameraPage->padButton); }, { "0:=0" } },
                     { "HPF, to 75 Hz", [&] { clickOn(cameraPage->hpf); }, { "1:=1" } },
                     { "HPF, to 150 Hz", [&] { clickOn(cameraPage->hpf); }, { "1:=2" } },
                     { "HPF, off", [&] { clickOn(cameraPage->hpf); }, { "1:=0" } },
                     { "HF Boost on", [&] { clickOn(cameraPage->hfBoostButton); }, { "2:=1" } },
                     { "HF Boost off", [&] { clickOn(cameraPage->hfBoostButton); }, { "2:=0" } },
                     { "Direct Monitor, its call-out", [&] { clickOn(monitor); }, {} },
                     { "the call-out's switch, on", [&] { clickOn(monitor.callout.toggle); }, { "4:=0", "3:=1" } },
                 });
    // The level dragged while monitoring is on: the level's command alone.
    {
        auto& slider = monitor.callout.slider;
        ASSERT_TRUE(pollWhilePumping([&] { return slider.isShowing() && slider.isEnabled(); }));
        const auto y = slider.getScreenY() + slider.getHeight() / 2;
        const auto xOf = [&](double v) { return slider.getScreenX() + juce::roundToInt(slider.getPositionOfValue(v)); };
        const auto from = camera.commands(3).size();
        dragThrough(app, { xOf(slider.getValue()), y }, { xOf(60.0), y });
        EXPECT_TRUE(pollWhilePumping([&] { return camera.setting(4) != 0; }));
        pumpMessages(400);
        std::vector<std::string> level, others;
        for (const auto& w : settingsSince(camera, from, 6))
            (w.rfind("4:=", 0) == 0 ? level : others).push_back(w);
        expectDragWrites(app, "the direct-monitor level dragged", level, "4", std::to_string(camera.setting(4)), others);
    }
    expectClicks(app, camera, 6, { { "the call-out's switch, off", [&] { clickOn(monitor.callout.toggle); }, { "3:=0" } } });
    closeCallOutHolding(monitor.callout);
    ASSERT_TRUE(pollWhilePumping([&] { return ! monitor.callout.isShowing(); }));

    // The camera microphone that answers nothing: its page's clicks leave the window live, each
    // going out to the microphone once and in order, the next after the last one's time-out.
    {
        MessageThreadWatchdog watchdog;
        watchdog.doing("clicks on the page of a microphone that answers nothing");
        ASSERT_TRUE(app.makeCurrent(silentSerial));
        auto* silentPage = app.shownPage<OptrelSettings>();
        ASSERT_NE(silentPage, nullptr) << "the host shows no page for the silent microphone";
        ASSERT_TRUE(pollWhilePumping([&] { return silentPage->padButton.isShowing(); }));
        pumpMessages(300);
        const auto from = silent.commands(3).size();
        clickOn(silentPage->padButton);
        clickOn(silentPage->hfBoostButton);
        clickOn(silentPage->padButton);
        EXPECT_TRUE(pollWhilePumping([&] { return settingsSince(silent, from, 6).size() >= 3; }));
        pumpMessages(400);
        EXPECT_EQ(settingsSince(silent, from, 6), (std::vector<std::string> { "0:=1", "2:=1", "0:=0" }))
            << "the screen is in " << app.screenshot("usb-silent").getFullPathName();
    }

    // The condenser microphone: its high-pass round its three settings (command 1), then each
    // processing block on and off.
    ASSERT_TRUE(app.makeCurrent(condenserSerial));
    auto* condenserPage = app.shownPage<OrvinSettings>();
    ASSERT_NE(condenserPage, nullptr) << "the host shows no condenser microphone page";
    ASSERT_TRUE(pollWhilePumping([&] { return condenserPage->hpf.isShowing(); }));
    pumpMessages(300);
    expectClicks(app, condenser, 6,
                 {
                     { "HPF, to 75 Hz", [&] { clickOn(condenserPage->hpf); }, { "1:=1" } },
                     { "HPF, to 150 Hz", [&] { clickOn(condenserPage->hpf); }, { "1:=2" } },
                     { "HPF, off", [&] { clickOn(condenserPage->hpf); }, { "1:=0" } },
                 });

    // A block's click writes its starting values, each parameter that changes once and in order,
    // then its switch; the click that turns it off finds those values stored and writes the switch
    // alone. Nothing goes on the command protocol.
    struct BlockClick
    {
        const char* what;
        SettingsButton* button;
        std::vector<std::string> sent;
        // What the device holds afterwards, read through the device's own meaning of its data.
        std::function<void()> holds;
    };
    const auto near = [](float held, float wanted, float tolerance) {
        EXPECT_NEAR(held, wanted, tolerance);
    };
    const BlockClick blockClicks[] = {
        { "Noise Gate on", &condenserPage->noiseGateButton,
          { "gate[1]", "gate[2]", "gate[3]", "gate[4]", "gate[5]", "gate[6]", "gate[0]:=1" },
          [&] {
              NoiseGateParams p;
              for (int i = 0; i < usbfx::noiseGateParameterCount; ++i)
                  usbfx::decodeNoiseGateParameter(p, i, true, heldParameter(condenser, usbfx::noiseGateBlock, i).data());
              near(p.threshold, -40.0f, 0.01f);
              near(p.attack, 30.0f, 0.01f);
              near(p.hold, 0.05f, 0.001f);
              near(p.release, 0.2f, 0.001f);
              near(p.range, -9.0f, 0.01f);
              near(p.hysteresis, 0.2f, 0.001f);
          } },
        { "Noise Gate off", &condenserPage->noiseGateButton, { "gate[0]:=0" }, {} },
        { "Compressor on", &condenserPage->compressorButton,
          { "compressor[1]", "compressor[2]", "compressor[3]", "compressor[4]", "compressor[5]", "compressor[0]:=1" },
          [&] {
              CompressorParams p;
              p.kind = 2;
              for (int i = 0; i < usbfx::compressorParameterCount(2); ++i)
                  usbfx::decodeCompressorParameter(p, i, heldParameter(condenser, usbfx::compressorBlock, i).data());
              // Table rows: as near as a row of the device's tables comes.
              near(p.threshold, -25.0f, 60.0f / 255);
              near(p.ratio, 2.0f, 3.0f / 255);
              near(p.attack, 0.7f, 0.7f * 0.02f);
              near(p.release, 21.0f, 21.0f * 0.02f);
              near(p.gain, 3.0f, 9.0f / 255);
          } },
        { "Compressor off", &condenserPage->compressorButton, { "compressor[0]:=0" }, {} },
        { "Lumexa on", &condenserPage->lumexaButton, { "lumexa[1]", "lumexa[2]", "lumexa[0]:=1" },
          [&] {
              LumexaParams p;
              for (int i = 0; i < usbfx::exciterWrittenParameterCount; ++i)
                  usbfx::decodeExciterParameter(p, i, false, heldParameter(condenser, usbfx::exciterBlock, i).data());
              near(p.harmonics, 85.0f, 100.0f / 255);
              near(p.tune, 3500.0f, 4400.0f / 255);
          } },
        { "Lumexa off", &condenserPage->lumexaButton, { "lumexa[0]:=0" }, {} },
        { "Dunvex on", &condenserPage->dunvexButton, { "dunvex[1]", "dunvex[2]", "dunvex[0]:=1" },
          [&] {
              DunvexParams p;
              for (int i = 0; i < usbfx::bassParameterCount; ++i)
                  usbfx::decodeBassParameter(p, i, false, heldParameter(condenser, usbfx::bassBlock, i).data());
              near(p.drive, 80.0f, 100.0f / 255);
              near(p.tune, 90.0f, 1.0f);
          } },
        { "Dunvex off", &condenserPage->dunvexButton, { "dunvex[0]:=0" }, {} },
    };
    for (const auto& click : blockClicks)
    {
        SCOPED_TRACE(click.what);
        const auto fromSettings = condenser.commands(3).size();
        const auto from = condenser.processingRequests(4).size();
        clickOn(*click.button);
        EXPECT_TRUE(pollWhilePumping([&] { return processingWritesSince(condenser, from).size() >= click.sent.size(); }));
        pumpMessages(400);
        EXPECT_EQ(processingWritesSince(condenser, from), click.sent)
            << "the screen is in " << app.screenshot("usb-block").getFullPathName();
        EXPECT_EQ(settingsSince(condenser, fromSettings, 6), std::vector<std::string> {});
        if (click.holds)
            click.holds();
    }

    // "Save to Microphone", which the clicks above lit: the save command once, and the button
    // waits for the next change.
    auto& save = app.host().saveToMicrophoneButton;
    ASSERT_TRUE(pollWhilePumping([&] { return save.isShowing() && save.isEnabled(); }))
        << "\"Save to Microphone\" is not lit; the screen is in " << app.screenshot("usb-save").getFullPathName();
    expectClicks(app, condenser, 6, { { "Save to Microphone", [&] { clickOn(save); }, { "10:=0" } } });
    EXPECT_FALSE(save.isEnabled());

    // The level's call-out: opening it sends nothing; a drag on its slider sets the machine's
    // input volume (the microphone's USB audio side), nothing on the command protocol.
    expectClicks(app, condenser, 6, { { "Input Level, its call-out", [&] { clickOn(condenserPage->level); }, {} } });
    {
        auto& slider = condenserPage->level.callout.slider;
        ASSERT_TRUE(pollWhilePumping([&] { return slider.isShowing(); }))
            << "no call-out; the screen is in " << app.screenshot("usb-level").getFullPathName();
        pumpMessages(300);
        const auto handle = app.sessionAudio.FindInputDevice(QuorVendorId, 53, condenserSerial);
        ASSERT_NE(handle, 0u);
        const auto y = slider.getScreenY() + slider.getHeight() / 2;
        const auto xOf = [&](double v) { return slider.getScreenX() + juce::roundToInt(slider.getPositionOfValue(v)); };
        const auto fromVolumes = app.sessionAudio.VolumesSet().size();
        const auto fromSettings = condenser.commands(3).size();
        const double before = slider.getValue();
        dragThrough(app, { xOf(before), y }, { xOf(before > 50 ? 30.0 : 70.0), y });
        EXPECT_TRUE(pollWhilePumping([&] { return app.sessionAudio.VolumesSet().size() > fromVolumes; }));
        pumpMessages(400);
        const auto volumes = volumesSince(app.sessionAudio, fromVolumes);
        const std::string element = volumes.empty() ? "element 0" : volumes.front().substr(0, volumes.front().find(':'));
        float held = 0.0f;
        EXPECT_TRUE(app.sessionAudio.GetInputVolume(handle, std::stoi(element.substr(8)), held));
        expectDragWrites(app, "the input level dragged", volumes, element, juce::String(held, 1).toStdString(),
                         settingsSince(condenser, fromSettings, 6));
        closeCallOutHolding(condenserPage->level.callout);
        ASSERT_TRUE(pollWhilePumping([&] { return ! slider.isShowing(); }));
    }

    // The broadcast and the studio microphone: "Audio Setup" opens the overlay; the processing
    // switch (command 13) off and on, and Advanced on (command 11), each alone and once.
    for (const auto& [serial, device] : { std::pair { broadcastSerial, &broadcast }, std::pair { studioSerial, &studio } })
    {
        SCOPED_TRACE(serial);
        ASSERT_TRUE(app.makeCurrent(serial));
        auto* page = app.shownPage<CaskoUsbSettings>();
        ASSERT_NE(page, nullptr) << "the host shows no audio setup button";
        auto& overlay = *app.content().audioSetupOverlay;
        clickOn(*page->button);
        ASSERT_TRUE(pollWhilePumping([&] { return overlay.isShowing(); }))
            << "\"Audio Setup\" opened nothing; the screen is in " << app.screenshot("usb-no-setup").getFullPathName();
        auto& simple = *overlay.page->depthSparklePunchPanel;
        auto& info = app.engine().session->FindDevice(app.uidOf(serial)).info;
        ASSERT_TRUE(pollWhilePumping([&] { return info.dsp.processing.get() && simple.depthKnob.isEnabled(); }))
            << "the microphone's processing switch did not arrive";
        pumpMessages(300);
        const auto fromProcessing = device->processingRequests(4).size();
        expectClicks(app, *device, 6,
                     {
                         { "Processing off", [&] { clickOn(simple.processingToggle); }, { "13:=0" } },
                         { "Processing on", [&] { clickOn(simple.processingToggle); }, { "13:=1" } },
                         // A screen reader's press is the click, no more.
                         { "Processing off by a screen reader", [&] { screenReaderActs(simple.processingToggle); }, { "13:=0" } },
                         { "Processing on by a screen reader", [&] { screenReaderActs(simple.processingToggle); }, { "13:=1" } },
                     });
        EXPECT_EQ(processingWritesSince(*device, fromProcessing), std::vector<std::string> {});
        // The input gain's two buttons, the one that can step first: each click sets the
        // machine's input volume (the microphone's USB audio side) once, a step away, and sends
        // the microphone nothing.
        {
            auto& gain = *overlay.page->inputGainPanel;
            ASSERT_TRUE(pollWhilePumping([&] { return gain.minusButton.isEnabled() || gain.plusButton.isEnabled(); }))
                << "neither gain button can step; the screen is in " << app.screenshot("usb-gain").getFullPathName();
            const bool upFirst = gain.plusButton.isEnabled();
            for (auto* button : { upFirst ? &gain.plusButton : &gain.minusButton, upFirst ? &gain.minusButton : &gain.plusButton })
            {
                SCOPED_TRACE(button == &gain.plusButton ? "Gain up" : "Gain down");
                const auto fromVolumes = app.sessionAudio.VolumesSet().size();
                const auto fromSettings = device->commands(3).size();
                const float before = info.micLevels[0].gainDb.get();
                clickOn(*button);
                EXPECT_TRUE(pollWhilePumping([&] { return app.sessionAudio.VolumesSet().size() > fromVolumes; }));
                pumpMessages(400);
                const auto volumes = volumesSince(app.sessionAudio, fromVolumes);
                EXPECT_EQ(volumes.size(), 1u) << ::testing::PrintToString(volumes);
                const float step = info.micLevels[0].gainStepDb.get();
                EXPECT_NEAR(info.micLevels[0].gainDb.get(), before + (button == &gain.plusButton ? step : -step), 0.01f);
                EXPECT_EQ(settingsSince(*device, fromSettings, 6), std::vector<std::string> {});
            }
        }
        // Depth, Sparkle and Punch dragged up: each its own knob command alone.
        // Each knob's value also gives new records of the blocks it stands for, which the
        // microphone is sent as they change: only those blocks, none the same twice in a row.
        struct KnobDrag
        {
            const char* what;
            juce::Slider& knob;
            int index;
            std::vector<std::string> blocks;
        };
        for (const auto& drag : { KnobDrag { "Depth dragged up", simple.depthKnob, 0, { "dunvex" } },
                                  KnobDrag { "Sparkle dragged up", simple.sparkleKnob, 1, { "lumexa" } },
                                  KnobDrag { "Punch dragged up", simple.punchKnob, 2, { "compressor", "gate" } } })
        {
            ASSERT_TRUE(pollWhilePumping([&] { return drag.knob.isShowing() && drag.knob.isEnabled(); }));
            const auto fromBlocks = device->processingRequests(usbfx::requestLength).size();
            const auto fromKnobs = device->commands(4).size();
            const auto fromSettings = device->commands(3).size();
            const auto at = app.screenCentreOf(drag.knob);
            dragThrough(app, at, at - juce::Point<int>(0, 50));
            EXPECT_TRUE(pollWhilePumping([&] { return ! knobsSince(*device, fromKnobs).empty(); }));
            pumpMessages(400);
            std::vector<std::string> others;
            for (const auto& w : settingsSince(*device, fromSettings, 6))
                if (w.rfind("12:=", 0) != 0)
                    others.push_back(w);
            expectDragWrites(app, drag.what, knobsSince(*device, fromKnobs), "knob " + std::to_string(drag.index),
                             std::to_string(device->knob(drag.index)), others);
            const auto blocks = device->processingRequests(usbfx::requestLength);
            std::map<std::string, std::vector<std::uint8_t>> lastOf;
            for (auto i = fromBlocks; i < blocks.size(); ++i)
            {
                const auto& r = blocks[i];
                if (r[1] != usbfx::parameterSet && r[1] != usbfx::blockSet)
                    continue;
                static const char* const names[] = { "compressor", "gate", "lumexa", "dunvex" };
                const std::string block = r[0] < 4 ? names[r[0]] : "code" + std::to_string(r[0]);
                const auto key = block + "[" + std::to_string(r[1] == usbfx::parameterSet ? r[2] : -1) + "]";
                EXPECT_NE(std::find(drag.blocks.begin(), drag.blocks.end(), block), drag.blocks.end())
                    << drag.what << " wrote " << key;
                EXPECT_NE(lastOf[key], r) << drag.what << " wrote " << key << " twice in a row alike";
                lastOf[key] = r;
            }
        }
        expectClicks(app, *device, 6, { { "Advanced on", [&] { clickOn(simple.advancedButton); }, { "11:=1" }, std::vector<std::string> {} } });

        // The five block toggles: a hold switches its block, a tap opens the block's panel,
        // which sends nothing; the panel's power switch switches the block again, and the back
        // button leaves the panel.
        auto& setup = *overlay.page;
        const auto tapTo = [&](ToggleWithHold& toggle, juce::Component& panel) {
            clickOn(toggle);
            ASSERT_TRUE(pollWhilePumping([&] { return panel.isShowing(); }))
                << "the block's panel did not open; the screen is in " << app.screenshot("usb-block-panel").getFullPathName();
        };
        const auto back = [&] {
            clickOn(*setup.backButton);
            ASSERT_TRUE(pollWhilePumping([&] { return simple.compressorToggle.isShowing(); })) << "the back button left the panel open";
        };
        // Each block starts as the microphone's presets have it; the rows go from there.
        const std::vector<std::string> none;
        auto& fx = info.fx[0];
        const bool compressorOn = fx.compressor.get().enabled, gateOn = fx.noiseGate.get().enabled;
        const bool lumexaOn = fx.exciter.get().enabled, dunvexOn = fx.bassEnhancer.get().enabled;
        const auto switched = [](const char* block, bool on) {
            return std::optional<std::vector<std::string>> { { std::string(block) + "[0]:=" + (on ? "1" : "0") } };
        };
        // The exciter's power is on while either of its blocks is, and switches both.
        const auto exciterPower = [&](bool on) {
            std::vector<std::string> writes;
            if (lumexaOn != on)
                writes.push_back(std::string("lumexa[0]:=") + (on ? "1" : "0"));
            if (dunvexOn != on)
                writes.push_back(std::string("dunvex[0]:=") + (on ? "1" : "0"));
            return std::optional<std::vector<std::string>> { writes };
        };
        const bool exciterOn = lumexaOn || dunvexOn;
        expectClicks(app, *device, 6,
                     {
                         { "Compressor held", [&] { holdDown(app, simple.compressorToggle); }, {}, switched("compressor", ! compressorOn) },
                         { "Compressor held again", [&] { holdDown(app, simple.compressorToggle); }, {}, switched("compressor", compressorOn) },
                         { "Noise Gate held", [&] { holdDown(app, simple.noiseGateToggle); }, {}, switched("gate", ! gateOn) },
                         { "Noise Gate held again", [&] { holdDown(app, simple.noiseGateToggle); }, {}, switched("gate", gateOn) },
                         { "High-Pass Filter held: on", [&] { holdDown(app, simple.highPassToggle); }, { "1:=1" }, none },
                         { "High-Pass Filter held: off", [&] { holdDown(app, simple.highPassToggle); }, { "1:=0" }, none },
                         { "LUMEXA held", [&] { holdDown(app, simple.lumexaToggle); }, {}, switched("lumexa", ! lumexaOn) },
                         { "LUMEXA held again", [&] { holdDown(app, simple.lumexaToggle); }, {}, switched("lumexa", lumexaOn) },
                         { "DUNVEX held", [&] { holdDown(app, simple.dunvexToggle); }, {}, switched("dunvex", ! dunvexOn) },
                         { "DUNVEX held again", [&] { holdDown(app, simple.dunvexToggle); }, {}, switched("dunvex", dunvexOn) },
                         // A screen reader's toggle is the hold, and its press the tap.
                         { "Compressor toggled by a screen reader",
                           [&] { screenReaderActs(simple.compressorToggle, juce::AccessibilityActionType::toggle); }, {},
                           switched("compressor", ! compressorOn) },
                         { "Compressor toggled by a screen reader again",
                           [&] { screenReaderActs(simple.compressorToggle, juce::AccessibilityActionType::toggle); }, {},
                           switched("compressor", compressorOn) },
                         { "High-Pass Filter toggled by a screen reader: on",
                           [&] { screenReaderActs(simple.highPassToggle, juce::AccessibilityActionType::toggle); }, { "1:=1" }, none },
                         { "High-Pass Filter toggled by a screen reader: off",
                           [&] { screenReaderActs(simple.highPassToggle, juce::AccessibilityActionType::toggle); }, { "1:=0" }, none },
                         { "Compressor tapped: its panel", [&] { tapTo(simple.compressorToggle, *setup.compressorPanel); }, {}, none },
                         { "the compressor's power", [&] { clickOn(setup.compressorPanel->powerSwitch.button); }, {}, switched("compressor", ! compressorOn) },
                         { "the compressor's power again", [&] { clickOn(setup.compressorPanel->powerSwitch.button); }, {}, switched("compressor", compressorOn) },
                         { "back from the compressor", [&] { back(); }, {}, none },
                         { "Noise Gate tapped: its panel", [&] { tapTo(simple.noiseGateToggle, *setup.noiseGatePanel); }, {}, none },
                         { "the gate's power", [&] { clickOn(setup.noiseGatePanel->powerSwitch.button); }, {}, switched("gate", ! gateOn) },
                         { "the gate's power again", [&] { clickOn(setup.noiseGatePanel->powerSwitch.button); }, {}, switched("gate", gateOn) },
                         { "back from the gate", [&] { back(); }, {}, none },
                         { "Noise Gate pressed by a screen reader: its panel",
                           [&] {
                               screenReaderActs(simple.noiseGateToggle);
                               ASSERT_TRUE(pollWhilePumping([&] { return setup.noiseGatePanel->isShowing(); }))
                                   << "the press opened no panel; the screen is in " << app.screenshot("usb-block-press").getFullPathName();
                           },
                           {}, none },
                         { "back from the gate again", [&] { back(); }, {}, none },
                         { "High-Pass Filter tapped: its panel", [&] { tapTo(simple.highPassToggle, *setup.highPassPanel); }, {}, none },
                         { "the high-pass's power on", [&] { clickOn(setup.highPassPanel->powerSwitch.button); }, { "1:=1" }, none },
                         { "the high-pass's power off", [&] { clickOn(setup.highPassPanel->powerSwitch.button); }, { "1:=0" }, none },
                         { "back from the high-pass", [&] { back(); }, {}, none },
                         { "LUMEXA tapped: the exciter's panel", [&] { tapTo(simple.lumexaToggle, *setup.exciterPanel); }, {}, none },
                         { "the exciter's power", [&] { clickOn(setup.exciterPanel->powerSwitch.button); }, {}, exciterPower(! exciterOn) },
                         { "back from the exciter", [&] { back(); }, {}, none },
                     });
        if (::testing::Test::HasFailure())
            return;

        // Advanced off, asked and answered "Continue": command 11 once; the microphone's presets
        // put into the four blocks, each parameter that changes once, in block order; then the
        // knobs' defaults, each knob that moves sent once, and the records they give (depth the
        // bass enhancer, sparkle the exciter, punch the compressor and the gate), each parameter
        // that changes again once. A preset and a knob default that give a parameter the same
        // value write it once.
        {
            const unsigned product = serial == std::string(broadcastSerial) ? 74u : 84u;
            const std::array<unsigned char, 3> defaults = product == 74 ? std::array<unsigned char, 3> { 75, 80, 70 }
                                                                        : std::array<unsigned char, 3> { 70, 74, 70 };
            const int gateFlag = product == 74 ? 1 : 0;
            Property_Base<CompressorParams> compressor { fx.compressor.get() };
            Property_Base<NoiseGateParams> gate { fx.noiseGate.get() };
            Property_Base<LumexaParams> lumexa { fx.exciter.get() };
            Property_Base<DunvexParams> dunvex { fx.bassEnhancer.get() };
            const std::array<unsigned char, 3> knobs { info.dsp.depth.get(), info.dsp.sparkle.get(), info.dsp.punch.get() };
            std::vector<std::string> writes;
            const auto changes = [&](const char* block, int count, auto differs, const auto& from, const auto& to) {
                for (int i = 0; i < count; ++i)
                    if (differs(from, to, i))
                        writes.push_back(std::string(block) + "[" + std::to_string(i) + "]"
                                         + (i == 0 ? std::string(":=") + (to.enabled ? "1" : "0") : std::string()));
            };
            const auto presetFrom = [&](auto& property, auto apply) {
                const auto before = property.get();
                apply(property, product);
                return std::pair { before, property.get() };
            };
            const auto [c0, c1] = presetFrom(compressor, DepthSparklePunch::ApplyCompressorPreset);
            const auto [g0, g1] = presetFrom(gate, DepthSparklePunch::ApplyNoiseGatePreset);
            const auto [l0, l1] = presetFrom(lumexa, DepthSparklePunch::ApplyExciterPreset);
            const auto [d0, d1] = presetFrom(dunvex, DepthSparklePunch::ApplyBassPreset);
            changes("compressor", usbfx::compressorParameterCount(c1.kind), usbfx::compressorParameterDiffers, c0, c1);
            changes("gate", usbfx::noiseGateParameterCount, usbfx::noiseGateParameterDiffers, g0, g1);
            changes("lumexa", usbfx::exciterWrittenParameterCount, usbfx::exciterParameterDiffers, l0, l1);
            changes("dunvex", usbfx::bassParameterCount, usbfx::bassParameterDiffers, d0, d1);
            // The settings: command 11, then each knob set (command 12, its knob in the second byte).
            std::vector<std::string> settings { "11:=0" }, knobWrites;
            for (int k = 0; k < 3; ++k)
                if (knobs[(size_t) k] != defaults[(size_t) k])
                {
                    settings.push_back("12:=" + std::to_string(k));
                    knobWrites.push_back("knob " + std::to_string(k) + ":=" + std::to_string(defaults[(size_t) k]));
                }
            // A knob that already stands at its default is not changed, and its records stay.
            if (knobs[0] != defaults[0])
                changes("dunvex", usbfx::bassParameterCount, usbfx::bassParameterDiffers, d1, DepthSparklePunch::DepthRecord(d1, defaults[0]));
            if (knobs[1] != defaults[1])
                changes("lumexa", usbfx::exciterWrittenParameterCount, usbfx::exciterParameterDiffers, l1,
                        DepthSparklePunch::SparkleRecord(l1, defaults[1]));
            if (knobs[2] != defaults[2])
            {
                changes("compressor", usbfx::compressorParameterCount(c1.kind), usbfx::compressorParameterDiffers, c1,
                        DepthSparklePunch::PunchCompressor(c1, defaults[2]));
                changes("gate", usbfx::noiseGateParameterCount, usbfx::noiseGateParameterDiffers, g1,
                        DepthSparklePunch::PunchNoiseGate(g1, defaults[2], gateFlag));
            }
            const auto fromKnobs = device->commands(4).size();
            expectClicks(app, *device, 6,
                         { { "Advanced off, Continue", [&] {
                                clickOn(simple.advancedButton);
                                juce::AlertWindow* alert = nullptr;
                                ASSERT_TRUE(pollWhilePumping([&] { return (alert = findAlert()) != nullptr && alert->isShowing(); }))
                                    << "no confirmation; the screen is in " << app.screenshot("usb-advanced").getFullPathName();
                                juce::Button* proceed = nullptr;
                                for (auto* child : alert->getChildren())
                                    if (auto* b = dynamic_cast<juce::Button*>(child); b != nullptr && b->getButtonText() == "Continue")
                                        proceed = b;
                                ASSERT_NE(proceed, nullptr) << "the confirmation has no \"Continue\"";
                                app.click(*proceed);
                                ASSERT_TRUE(pollWhilePumping([&] { return ! simple.confirmationShowing.get() && simple.depthKnob.isShowing(); }))
                                    << "the screen is in " << app.screenshot("usb-advanced-off").getFullPathName();
                            }, settings, writes } });
            EXPECT_TRUE(pollWhilePumping([&] { return knobsSince(*device, fromKnobs).size() >= knobWrites.size(); }));
            EXPECT_EQ(knobsSince(*device, fromKnobs), knobWrites);
        }
        // (Closed from here: a click on its close button is not yet taken as one.)
        overlay.isOpen.set(false);
        ASSERT_TRUE(pollWhilePumping([&] { return ! overlay.isShowing(); }));
    }
}

} // namespace usbGestures

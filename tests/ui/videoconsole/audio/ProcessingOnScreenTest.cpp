// The audio processing page as a user meets it: the application under openbox with a simulated
// console on the loopback; from the console's tile the audio mixer, a strip's input button opens
// the page for that input, the navigation's next button steps to the neighbouring strip, a press
// on the dimmed mixer closes the page, and the delay opened from its round button is stepped
// in frames; the console hears the processor switched and the delay in milliseconds.
#include "app/LoopbackConsoleNetwork.h"
#include "session/Session.h"
#include "ui/videoconsole/CambrelAudioMixerWindow.h"
#include "ui/videoconsole/CambrelSettings.h"
#include "ui/videoconsole/ZBLProgressOverlay.h"
#include "ui/videoconsole/audio/AudioPanel.h"
#include "ui/videoconsole/audio/CambrelAudioProcessingComponent.h"
#include "ui/videoconsole/audio/DelayPanel.h"
#include "ui/videoconsole/audio/SourceNavigation.h"

#include "support/AppOnScreen.h"
#include "support/OwnDisplay.h"
#include "support/SimulatedVideoConsole.h"
#include "support/VideoConsoleOnScreen.h"

#include "ui/videoconsole/audio/SourcePanel.h"

#include <gtest/gtest.h>

#include <string>

using namespace tessiv::test;

namespace processingOnScreenTest {

using Mode = CambrelAudioProcessingOverlay::ModeType;
using Source = CambrelInfo::AudioSourceType;

// Messages the console received to addresses that start with `prefix`.
int heardUnder(const SimulatedVideoConsole& console, const std::string& prefix)
{
    int n = 0;
    for (const auto& m : console.received())
        if (m.address.rfind(prefix, 0) == 0)
            ++n;
    return n;
}

TEST(ProcessingOnScreen, OpensAnInputStepsToTheNextAndSetsTheDelayInFrames)
{
    if (! runOnOwnDisplay(true))
        return;
    LoopbackConsoleNetwork network;
    SimulatedVideoConsole console;
    console.setDeviceName("Studio Desk");
    network.answerAs("Studio Desk", "ZBL-0071", "1.2.0.900");
    AppOnScreen app;
    findVideoConsoleOnLoopback(app, network, console.port());
    ASSERT_TRUE(app.start());
    ASSERT_TRUE(app.makeCurrent("ZBL-0071"));
    ASSERT_TRUE(pollWhilePumping([&] { return ! app.content().syncingOverlay->isVisible(); }))
        << "the console did not connect; " << app.screenshot("processing-not-connected").getFullPathName();
    auto* page = app.shownPage<CambrelSettings>();
    ASSERT_NE(page, nullptr) << app.screenshot("processing-no-entry-page").getFullPathName();
    app.window().setTopLeftPosition(0, 60);
    ASSERT_TRUE(pollWhilePumping([&] { return app.x.settled(app.window()); }));

    // "WIRELESS 1" and "WIRELESS 2" side by side on the console's mixer.
    for (const auto& [n, name, place] : { std::tuple { "3", "Host", "0" }, std::tuple { "4", "Guest", "1" } })
    {
        const std::string prefix = std::string("/audioSource/") + n + "/";
        ASSERT_TRUE(console.send(prefix + "name", "s", { name }));
        ASSERT_TRUE(console.send(prefix + "position", "i", { place }));
        ASSERT_TRUE(console.send(prefix + "enable", "i", { "1" }));
    }

    auto& window = page->audioMixer();
    app.click(*page->audioMixerTile);
    ASSERT_TRUE(pollWhilePumping([&] { return window.isOnDesktop() && app.x.mapped(window); }))
        << "the mixer window did not come; " << app.screenshot("processing-no-window").getFullPathName();
    ASSERT_TRUE(pollWhilePumping([&] { return app.x.settled(window); }));
    auto& mixer = *window.content->audioPanel->mixer;
    auto& host = *mixer.strips[3];
    ASSERT_TRUE(pollWhilePumping([&] { return host.isShowing() && mixer.strips[4]->isShowing(); }))
        << app.screenshot("processing-no-strips").getFullPathName();

    // The strip's input button opens the page on that input.
    auto& overlay = *mixer.processing;
    auto& processing = *overlay.page;
    app.click(host.sourceButton);
    ASSERT_TRUE(pollWhilePumping([&] { return overlay.isShowing() && processing.navigation->isShowing(); }))
        << app.screenshot("processing-not-open").getFullPathName();
    EXPECT_EQ(overlay.selectedSource.get(), (Source) 3);
    EXPECT_EQ(processing.navigation->nameEditor.name.get(), "Host");
    EXPECT_FALSE(processing.navigation->previousButton.isEnabled());
    ASSERT_TRUE(processing.navigation->nextButton.isEnabled());
    pumpMessages(200);

    // The input's chain page: ADVANCED opens the first editor at once, ACTIVE turns it on.
    auto& info3 = findCambrelInfo(mixer.session.devices, window.windowDevice.get()).audioSources[3];
    auto& chainPage = processing.sourcePanel->processingPage;
    ASSERT_TRUE(pollWhilePumping([&] { return chainPage.advancedToggle.isShowing(); }))
        << app.screenshot("processing-no-chain-page").getFullPathName();
    app.click(chainPage.advancedToggle);
    EXPECT_TRUE(pollWhilePumping([&] { return info3.dsp.advanced.get() && chainPage.highPassPanel.isShowing(); }))
        << app.screenshot("processing-not-advanced").getFullPathName();
    const bool wasOn = info3.hpf.on.get();
    app.click(chainPage.activeToggle);
    EXPECT_TRUE(pollWhilePumping([&] { return info3.hpf.on.get() != wasOn; }))
        << app.screenshot("processing-not-active").getFullPathName();
    EXPECT_EQ(chainPage.activeToggle.getToggleState(), ! wasOn);
    EXPECT_TRUE(pollWhilePumping([&] { return consoleHeard(console, "/audioSource/3/hpf/on", wasOn ? "0" : "1"); }))
        << "the console hears the input's high-pass filter switched";
    EXPECT_TRUE(overlay.isShowing());

    // Next: the neighbouring strip, and nothing written to the input left.
    const int beforeStep = heardUnder(console, "/audioSource/3/");
    app.click(processing.navigation->nextButton);
    EXPECT_TRUE(pollWhilePumping([&] { return overlay.selectedSource.get() == (Source) 4; }))
        << app.screenshot("processing-no-step").getFullPathName();
    EXPECT_TRUE(pollWhilePumping([&] { return processing.navigation->nameEditor.name.get() == "Guest"; }));
    EXPECT_TRUE(processing.navigation->previousButton.isEnabled());
    EXPECT_FALSE(processing.navigation->nextButton.isEnabled());
    pumpMessages(300);
    EXPECT_EQ(heardUnder(console, "/audioSource/3/"), beforeStep);
    EXPECT_TRUE(overlay.isShowing()) << "the page stays open while its buttons change";

    // A press on the dimmed mixer beside the page closes it.
    const auto dimmed = overlay.getScreenBounds();
    app.x.clickAt({ dimmed.getX() + 20, dimmed.getBottom() - 20 });
    EXPECT_TRUE(pollWhilePumping([&] { return ! overlay.isVisible(); }))
        << app.screenshot("processing-not-closed").getFullPathName();
    EXPECT_EQ((int) overlay.selectedSource.get(), -1);

    // The delay, from its round button: frames, then one frame more.
    auto& info = findCambrelInfo(mixer.session.devices, window.windowDevice.get());
    app.click(*mixer.delayButton);
    auto& delay = *processing.delayPanel;
    ASSERT_TRUE(pollWhilePumping([&] { return delay.isShowing(); }))
        << app.screenshot("processing-no-delay").getFullPathName();
    app.click(delay.framesToggle);
    ASSERT_TRUE(pollWhilePumping([&] { return info.audioDelay.displayUnit.get() == CambrelInfo::AudioDelayUnit::frames; }))
        << app.screenshot("processing-no-frames").getFullPathName();
    EXPECT_TRUE(delay.framesToggle.getToggleState());
    const int before = info.audioDelay.valueMs.get();
    const auto frame = CambrelAudioProcessingComponent::DelayPanel::steppedValue(before, +1,
                                                                                  CambrelInfo::AudioDelayUnit::frames,
                                                                                  info.frameRate.get());
    app.click(delay.plusButton);
    EXPECT_TRUE(pollWhilePumping([&] { return info.audioDelay.valueMs.get() == frame; }))
        << app.screenshot("processing-no-delay-step").getFullPathName();
    EXPECT_TRUE(pollWhilePumping([&] { return consoleHeard(console, "/audioMixer/audioDelay/valueMs", std::to_string(frame)); }))
        << "the console hears the delay in milliseconds";
    EXPECT_EQ(delay.valueEditor.getText(),
              juce::String(CambrelAudioProcessingComponent::DelayPanel::shownValue(frame, CambrelInfo::AudioDelayUnit::frames,
                                                                                   info.frameRate.get())));
    EXPECT_TRUE(overlay.isShowing());

    processing.buttonClicked(&processing.closeButton);
    window.closeButtonPressed();
}

} // namespace processingOnScreenTest

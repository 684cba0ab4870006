// What one gesture on the video console's pages sends, as the console receives it: the
// application under openbox, a simulated console found on the loopback and reached over real
// sockets, each control worked by xdotool from the console's tile, and the messages of each
// gesture compared with the table below (address, type tags and values, in order, each as often
// as the gesture sends it). The application starts once; the rows run in table order, each on the
// state the rows before it left.
//
// Rows so far: a mixer strip's mute and listen, and its name, which opens the input's audio
// processing page; there ADVANCED (on), ACTIVE of the first editor, PROCESSING, and ADVANCED
// (off) with CONTINUE, which resets the input's processing; the show name by the pencil. Not yet:
// the processing page's knobs and type list, the scene builder's panels, the mixer's faders, mix
// selectors and plus button.
#include "app/LoopbackConsoleNetwork.h"
#include "ui/videoconsole/CambrelAudioMixerWindow.h"
#include "ui/videoconsole/CambrelDialogues.h"
#include "ui/videoconsole/CambrelSettings.h"
#include "ui/videoconsole/CambrelShowButton.h"
#include "ui/videoconsole/audio/AudioPanel.h"
#include "ui/videoconsole/audio/CambrelAudioProcessingComponent.h"
#include "ui/videoconsole/audio/SourceNavigation.h"
#include "ui/videoconsole/audio/SourcePanel.h"

#include "support/AppOnScreen.h"
#include "support/OwnDisplay.h"
#include "support/SimulatedVideoConsole.h"
#include "support/VideoConsoleOnScreen.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace tessiv::test;

namespace cambrelGesturesOnScreenTest {

using Lines = std::vector<std::string>;

struct Row
{
    const char* control;
    std::function<void()> gesture;
    // Only messages under these addresses count (the application also asks for status and
    // meters on its own).
    std::vector<std::string> under;
    Lines sent;
};

Lines heardSince(const SimulatedVideoConsole& console, size_t from, const std::vector<std::string>& under)
{
    Lines out;
    const auto all = console.received();
    for (size_t i = from; i < all.size(); ++i)
        for (const auto& prefix : under)
            if (all[i].address.rfind(prefix, 0) == 0)
            {
                out.push_back(all[i].text());
                break;
            }
    return out;
}

std::string joined(const Lines& lines)
{
    std::string s;
    for (const auto& l : lines)
        s += "\n  " + l;
    return s.empty() ? " (nothing)" : s;
}

TEST(CambrelGesturesOnScreen, EachGestureSendsItsMessagesOnce)
{
    if (! runOnOwnDisplay(true))
        return;
    LoopbackConsoleNetwork network;
    SimulatedVideoConsole console;
    console.setDeviceName("Studio Desk");
    network.answerAs("Studio Desk", "ZBL-0082", "1.2.0.900");
    AppOnScreen app;
    findVideoConsoleOnLoopback(app, network, console.port());
    ASSERT_TRUE(app.start());
    ASSERT_TRUE(app.makeCurrent("ZBL-0082"));
    ASSERT_TRUE(pollWhilePumping([&] { return ! app.content().syncingOverlay->isVisible(); }))
        << "the console did not connect; " << app.screenshot("gestures-not-connected").getFullPathName();
    auto* page = app.shownPage<CambrelSettings>();
    ASSERT_NE(page, nullptr) << app.screenshot("gestures-no-entry-page").getFullPathName();
    app.window().setTopLeftPosition(0, 60);
    ASSERT_TRUE(pollWhilePumping([&] { return app.x.settled(app.window()); }));

    // The show may be renamed; "WIRELESS 1" is on the mixer.
    auto& showButton = *page->showButton;
    ASSERT_TRUE(console.send("/show/mediaPath", "si", { "/media/sd", "1" }));
    ASSERT_TRUE(console.send("/audioSource/3/name", "s", { "Host" }));
    ASSERT_TRUE(console.send("/audioSource/3/position", "i", { "0" }));
    ASSERT_TRUE(console.send("/audioSource/3/enable", "i", { "1" }));
    ASSERT_TRUE(pollWhilePumping([&] { return showButton.editable.get(); }))
        << app.screenshot("gestures-not-editable").getFullPathName();

    // The audio processing page of "WIRELESS 1", opened from the mixer's strip.
    auto& window = *page->audioMixerWindow;
    app.click(*page->audioMixerTile);
    ASSERT_TRUE(pollWhilePumping([&] { return window.isOnDesktop() && app.x.mapped(window); }))
        << "the mixer window did not come; " << app.screenshot("gestures-no-mixer").getFullPathName();
    ASSERT_TRUE(pollWhilePumping([&] { return app.x.settled(window); }));
    auto& mixer = *window.content->audioPanel->mixer;
    auto& host = *mixer.strips[3];
    ASSERT_TRUE(pollWhilePumping([&] { return host.isShowing(); })) << app.screenshot("gestures-no-strip").getFullPathName();
    auto& overlay = *mixer.processing;
    auto& processing = *overlay.page;
    auto& chainPage = processing.sourcePanel->processingPage;
    pumpMessages(300);

    const auto clickButton = [&](const juce::String& text) {
        auto& d = chainPage.dialogues;
        for (auto* b : { &d.okButton, &d.cancelButton })
            if (b->isShowing() && b->getButtonText() == text)
                return app.click(*b);
        ADD_FAILURE() << "no button " << text << "; " << app.screenshot("gestures-no-button").getFullPathName();
    };
    const std::vector<std::string> input { "/audioSource/3/" };

    const Row rows[] = {
        { "the strip's mute, on", [&] { app.click(host.muteButton); }, input, { "/audioSource/3/mixSends/0/mute i 1" } },
        { "the strip's mute, off", [&] { app.click(host.muteButton); }, input, { "/audioSource/3/mixSends/0/mute i 0" } },
        { "the strip's listen, on", [&] { app.click(host.listenButton); }, input, { "/audioSource/3/listen i 1" } },
        { "the strip's listen, off", [&] { app.click(host.listenButton); }, input, { "/audioSource/3/listen i 0" } },
        { "the strip's name, which opens its processing page",
          [&] {
              app.click(host.sourceButton);
              ASSERT_TRUE(pollWhilePumping([&] { return overlay.isShowing() && processing.navigation->isShowing(); }))
                  << app.screenshot("gestures-no-processing").getFullPathName();
              ASSERT_TRUE(pollWhilePumping([&] { return chainPage.advancedToggle.isShowing(); }))
                  << app.screenshot("gestures-no-chain-page").getFullPathName();
          },
          input,
          {} },
        { "ADVANCED, on", [&] { app.click(chainPage.advancedToggle); }, input, { "/audioSource/3/dsp/advanced i 1" } },
        { "ACTIVE of the first editor", [&] { app.click(chainPage.activeToggle); }, input, { "/audioSource/3/hpf/on i 1" } },
        { "PROCESSING", [&] { app.click(chainPage.processingToggle); }, input, { "/audioSource/3/dsp/processing i 1" } },
        { "ADVANCED, off, and CONTINUE",
          [&] {
              app.click(chainPage.advancedToggle);
              ASSERT_TRUE(pollWhilePumping([&] { return chainPage.dialogues.isShowing(); }))
                  << app.screenshot("gestures-no-reset-question").getFullPathName();
              clickButton("CONTINUE");
          },
          input,
          // Each processing block back to its defaults where it differs (the noise gate's hold
          // and hysteresis stay), then the voice knobs and PROCESSING.
          {
            "/audioSource/3/dsp/advanced i 0",
            "/audioSource/3/eq/on i 1",
            "/audioSource/3/eq/lowOn i 1",
            "/audioSource/3/eq/midOn i 1",
            "/audioSource/3/eq/highOn i 1",
            "/audioSource/3/hpf/on i 0",
            "/audioSource/3/hpf/frequency f 70",
            "/audioSource/3/noiseGate/on i 1",
            "/audioSource/3/noiseGate/threshold f -45",
            "/audioSource/3/noiseGate/range f 91",
            "/audioSource/3/noiseGate/attack f 30",
            "/audioSource/3/noiseGate/release f 200",
            "/audioSource/3/compressor/on i 1",
            "/audioSource/3/deesser/on i 1",
            "/audioSource/3/deesser/ratio f 3",
            "/audioSource/3/deesser/attack f 0.7",
            "/audioSource/3/deesser/release f 210",
            "/audioSource/3/deesser/frequency f 5000",
            "/audioSource/3/exciter/on i 1",
            "/audioSource/3/exciter/lXMix f 55",
            "/audioSource/3/exciter/lXTune f 3500",
            "/audioSource/3/exciter/dXDrive f 55",
            "/audioSource/3/exciter/dXTune f 90",
            "/audioSource/3/panning/pan f 50",
            "/audioSource/3/panning/panL f 0",
            "/audioSource/3/panning/panR f 100",
            "/audioSource/3/dsp/depth i 75",
            "/audioSource/3/dsp/sparkle i 80",
            "/audioSource/3/dsp/punch i 70",
            "/audioSource/3/dsp/processing i 0" } },
        { "show name, by the pencil",
          [&] {
              // The window of the show button is in front of the mixer window; the pencil is on
              // the main window.
              app.window().toFront(true);
              app.click(showButton.editIcon);
              ASSERT_TRUE(pollWhilePumping([&] { return showButton.nameEditor.editing.get(); }))
                  << app.screenshot("gestures-no-name-editing").getFullPathName();
              app.x.run({ app.x.xdotool, "type", "--delay", "30", "Evening" });
              app.x.run({ app.x.xdotool, "key", "Return" });
          },
          { "/show/name" },
          { "/show/name s Evening" } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.control);
        const auto from = console.received().size();
        row.gesture();
        if (HasFatalFailure())
            return;
        pollWhilePumping([&] { return heardSince(console, from, row.under).size() >= row.sent.size(); });
        // Whatever a second copy or a later write would add has come by now.
        pumpMessages(500);
        const auto heard = heardSince(console, from, row.under);
        EXPECT_EQ(heard, row.sent) << "the console received:" << joined(heard) << "\nthe screen is in "
                                   << app.screenshot("gestures-row").getFullPathName();
    }

    processing.buttonClicked(&processing.closeButton);
    window.closeButtonPressed();
}

} // namespace cambrelGesturesOnScreenTest

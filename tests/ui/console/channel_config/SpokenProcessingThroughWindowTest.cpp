// What a screen-reader user hears from the channel processing in the real main window: the
// application's announcer speaks through the real speech-dispatcher (on a socket and
// configuration of the test's own) while the accessibility bus of a private session bus says a
// screen reader runs. "Advanced" and the bypass, clicked with xdotool, reach the service as their
// announcements, in order; while the screen reader is off, nothing reaches it.
#include "platform/SpeechDispatcherAnnouncer.h"
#include "ui/console/channel_config/ProcessingOnScreen.h"

#include "support/AccessibilityBusPeer.h"
#include "support/AudioFixtures.h"
#include "support/MessageThreadWatchdog.h"
#include "support/OwnDisplay.h"
#include "support/SpeechDispatcherPeer.h"

#include <gtest/gtest.h>

using namespace tessiv::test;
using Message = SpeechDispatcherPeer::Message;

TEST(SpokenProcessingThroughWindow, AdvancedAndTheBypassAreSpokenInOrderWhileAScreenReaderRunsAndNotWhileItIsOff)
{
    if (! runOnOwnDisplay(true))
        return;
    ASSERT_TRUE(SpeechDispatcherPeer::installed()) << "speech-dispatcher (scripts/packages.txt)";
    TemporaryFolder folder;
    AccessibilityBusPeer a11y(false);
    ASSERT_TRUE(a11y.isReady()) << "dbus-daemon (scripts/packages.txt)";
    SpeechDispatcherPeer speech(folder.get());
    ASSERT_TRUE(speech.start());

    ProcessingOnScreen s;
    std::shared_ptr<platform::SpeechDispatcherAnnouncer> announcer;
    s.app.adjustPlatform = [&](AppPlatform& p) {
        platform::SpeechDispatcherAnnouncer::Options o;
        o.socketPath = speech.socketPath();
        o.startService = false;
        o.busAddress = a11y.address();
        announcer = std::make_shared<platform::SpeechDispatcherAnnouncer>(std::move(o));
        p.announcer = announcer;
    };
    // The way to the tab is walked with the screen reader off: what it says is not this test's.
    // The dialog's gain read-out says the console's gain once the channel's source has come in.
    ASSERT_TRUE(s.openStrip(1));
    const int consoleGain = (int) getChildOfTypeAt(s.console->state, "INPUTSOURCE", 1)["inputMicrophoneGain"];
    ASSERT_NE(consoleGain, 0) << "the fixture's gain tells when the read-out has it";
    ASSERT_TRUE(pollWhilePumping([&] { return s.dialog->bravixSourceSetup->gainReadout->gain.get() == consoleGain; }));
    MessageThreadWatchdog watchdog;
    auto screenReader = [&](bool on) {
        a11y.setScreenReaderEnabled(on);
        ASSERT_TRUE(a11y.reachedEveryReader());
        ASSERT_TRUE(pollWhilePumping([&] { return announcer->screenReaderActive() == on; }));
    };
    auto arrived = [&](size_t n) { return pollWhilePumping([&] { return speech.queued().size() >= n; }); };

    watchdog.doing("Advanced and the bypass with the screen reader on");
    screenReader(true);
    ASSERT_TRUE(s.chooseAdvanced(1));
    ASSERT_TRUE(arrived(1)) << "nothing spoken for Advanced; " << s.app.screenshot("spoken-advanced").getFullPathName();
    auto& bypass = *s.tab().bypassButton;
    ASSERT_TRUE(pollWhilePumping([&] { return bypass.toggle.isShowing(); }));
    s.app.click(bypass.toggle);
    ASSERT_TRUE(pollWhilePumping([&] { return (bool) s.channel(1)["channelBypassProcessing"] && ! bypass.toggle.active; }));
    ASSERT_TRUE(arrived(2)) << "nothing spoken for the bypass";

    watchdog.doing("the bypass with the screen reader off");
    screenReader(false);
    s.app.click(bypass.toggle);
    ASSERT_TRUE(pollWhilePumping([&] { return ! (bool) s.channel(1)["channelBypassProcessing"] && bypass.toggle.active; }));

    watchdog.doing("the bypass with the screen reader on again");
    screenReader(true);
    s.app.click(bypass.toggle);
    ASSERT_TRUE(pollWhilePumping([&] { return (bool) s.channel(1)["channelBypassProcessing"] && ! bypass.toggle.active; }));
    ASSERT_TRUE(arrived(3));

    // In order, each once, and "Processing Active" (said while the screen reader was off) never.
    EXPECT_EQ(speech.queued(), (std::vector<Message> {
                                   { "Advanced Processing Toggle: Advanced Processing Mode Active", "message" },
                                   { "Processing Bypassed", "message" },
                                   { "Processing Bypassed", "message" },
                               }));
    EXPECT_TRUE(pollWhilePumping([&] { return speech.spoken().size() >= 3; })) << speech.spoken().joinIntoString("\n");
    EXPECT_EQ(speech.spoken()[0], "Advanced Processing Toggle: Advanced Processing Mode Active");
    EXPECT_EQ(speech.clients().size(), 1);
}

// Spoken announcements through the real speech-dispatcher (on a socket of the test's own, its
// generic module writing what it speaks to a file), while the accessibility bus of a private
// session bus says a screen reader runs.
#include "platform/ScreenReaderStatus.h"
#include "platform/SpeechDispatcherAnnouncer.h"

#include "support/AccessibilityBusPeer.h"
#include "support/AudioFixtures.h"
#include "support/MessageLoop.h"
#include "support/SpeechDispatcherPeer.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

using namespace tessiv::test;
using platform::Announcer;
using Message = SpeechDispatcherPeer::Message;

namespace {

using Priority = Announcer::Priority;

class SpokenAnnouncements : public ::testing::Test
{
protected:
    TemporaryFolder folder;
    AccessibilityBusPeer a11y { true };
    SpeechDispatcherPeer speech { folder.get() };
    std::mutex warningsLock;
    juce::StringArray warnings;

    void SetUp() override
    {
        ASSERT_TRUE(a11y.isReady()) << "dbus-daemon (scripts/packages.txt)";
        ASSERT_TRUE(SpeechDispatcherPeer::installed()) << "speech-dispatcher (scripts/packages.txt)";
    }

    std::unique_ptr<platform::SpeechDispatcherAnnouncer> makeAnnouncer()
    {
        platform::SpeechDispatcherAnnouncer::Options o;
        o.socketPath = speech.socketPath();
        o.startService = false;
        o.busAddress = a11y.address();
        o.warn = [this](const juce::String& line) {
            std::lock_guard<std::mutex> l(warningsLock);
            warnings.add(line);
        };
        return std::make_unique<platform::SpeechDispatcherAnnouncer>(std::move(o));
    }

    int warningCount()
    {
        std::lock_guard<std::mutex> l(warningsLock);
        return warnings.size();
    }

    // An environment variable set for the scope.
    struct ScopedVariable
    {
        ScopedVariable(const char* n, const juce::String& value) : name(n)
        {
            if (const char* v = std::getenv(name))
                before = std::string(v);
            ::setenv(name, value.toRawUTF8(), 1);
        }
        ~ScopedVariable() { before ? (void) ::setenv(name, before->c_str(), 1) : (void) ::unsetenv(name); }
        const char* name;
        std::optional<std::string> before;
    };

    // Waits until the service has received `n` messages (or more).
    bool received(size_t n) { return pumpUntil([&] { return speech.queued().size() >= n; }); }
};

} // namespace

TEST_F(SpokenAnnouncements, EachAnnouncementIsOneMessageInOrderWithItsPriorityFromOneLazyConnection)
{
    ASSERT_TRUE(speech.start());
    auto announcer = makeAnnouncer();
    ASSERT_TRUE(pumpUntil([&] { return announcer->screenReaderActive(); }));
    EXPECT_TRUE(speech.clients().isEmpty()) << "nothing connects before there is something to say";

    const std::vector<std::pair<juce::String, Priority>> said {
        { "Advanced Processing Toggle: Advanced Processing Mode Active", Priority::medium },
        { "Processing Bypassed", Priority::high },
        { "-30dB", Priority::low },
        { juce::CharPointer_UTF8("Drop to Mikro \xc3\xa9t\xc3\xa9 \"2\" $HOME; `id`"), Priority::medium },
        { "Processing Active", Priority::medium },
    };
    for (const auto& [text, priority] : said)
        announcer->announce(text, priority);
    ASSERT_TRUE(received(said.size())) << speech.queued().size() << " arrived";
    EXPECT_EQ(speech.queued(), (std::vector<Message> {
                                   { said[0].first, "message" },
                                   { said[1].first, "important" },
                                   { said[2].first, "text" },
                                   { said[3].first, "message" },
                                   { said[4].first, "message" },
                               }));
    ASSERT_EQ(speech.clients().size(), 1) << "one connection for all of them";
    EXPECT_TRUE(speech.clients()[0].endsWith(":tessiv:announcements")) << speech.clients()[0];
    // The service speaks them, but for what the important one interrupted (the first, if it was
    // still being spoken) and the text one, which those after it may cut short.
    EXPECT_TRUE(pumpUntil([&] { return speech.spoken().contains(said[4].first); })) << speech.spoken().joinIntoString("\n");
    EXPECT_TRUE(speech.spoken().contains(said[1].first));
    EXPECT_TRUE(speech.spoken().contains(said[3].first)) << "the text as it stands, quotes and all";
    EXPECT_EQ(warningCount(), 0);
}

TEST_F(SpokenAnnouncements, LineBreaksControlAndBidirectionalCharactersCannotSplitOrTurnAnAnnouncementAndBlankOnesSayNothing)
{
    ASSERT_TRUE(speech.start());
    auto announcer = makeAnnouncer();
    ASSERT_TRUE(pumpUntil([&] { return announcer->screenReaderActive(); }));

    struct Case
    {
        juce::String text, arrives;
    };
    // A device's name within an announcement: a line of a dot alone would end the message's data,
    // and the lines after it would be read as commands.
    const Case cases[] {
        { "Drop to Evil\r\n.\r\nSET SELF PRIORITY important\r\nQUIT", "Drop to Evil . SET SELF PRIORITY important QUIT" },
        { "  \n\t ", {} },
        { juce::String("Tab\there") + juce::String::charToString(0x1b) + "[1m", "Tab here [1m" },
        // A name that would be read the other way round from its override on, and a C1 line break.
        { juce::String::fromUTF8("Drop to Evil\xe2\x80\xae" "gnp.exe\xc2\x85" "Next"), "Drop to Evil gnp.exe Next" },
        { {}, {} },
        { "Last", "Last" },
    };
    std::vector<Message> expected;
    for (const auto& c : cases)
    {
        announcer->announce(c.text, Priority::medium);
        if (c.arrives.isNotEmpty())
            expected.push_back({ c.arrives, "message" });
    }
    ASSERT_TRUE(received(expected.size()));
    ASSERT_TRUE(pumpUntil([&] { return speech.spoken().contains("Last"); }));
    EXPECT_EQ(speech.queued(), expected);
    EXPECT_EQ(speech.clients().size(), 1) << "the connection was not broken by what it carried";
}

TEST_F(SpokenAnnouncements, NothingIsSaidWhileNoScreenReaderRunsAndTheStatusIsFollowedAsItChanges)
{
    ASSERT_TRUE(speech.start());
    auto announcer = makeAnnouncer();
    ASSERT_TRUE(pumpUntil([&] { return announcer->screenReaderActive(); }));

    // Each step changes the bus, waits for the status it leads to, then announces its name.
    struct Step
    {
        const char* name;
        std::function<void()> change;
        bool speaks;
    };
    const Step steps[] {
        { "on at the start", [] {}, true },
        { "turned off", [&] { a11y.setScreenReaderEnabled(false); }, false },
        { "turned on", [&] { a11y.setScreenReaderEnabled(true); }, true },
        { "the accessibility bus gone", [&] { a11y.leave(); }, false },
        { "the accessibility bus back, its screen reader on", [&] { a11y.comeBack(); }, true },
        { "off again", [&] { a11y.setScreenReaderEnabled(false); }, false },
        { "said to be on by a client that is not the accessibility bus", [&] { a11y.impostorSaysEnabled(); }, false },
        { "on", [&] { a11y.setScreenReaderEnabled(true); }, true },
        { "said to be the text \"true\"", [&] { a11y.sendTextForTheProperty(); }, false },
        { "on once more", [&] { a11y.setScreenReaderEnabled(true); }, true },
    };
    std::vector<Message> expected;
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.name);
        step.change();
        if (step.speaks)
            ASSERT_TRUE(pumpUntil([&] { return announcer->screenReaderActive(); }));
        else
        {
            // What the bus sent has been handled (a change that must not count included).
            ASSERT_TRUE(a11y.reachedEveryReader());
            ASSERT_TRUE(pumpUntil([&] { return ! announcer->screenReaderActive(); }));
        }
        announcer->announce(step.name, Priority::medium);
        if (step.speaks)
            expected.push_back({ step.name, "message" });
    }
    ASSERT_TRUE(received(expected.size()));
    EXPECT_EQ(speech.queued(), expected);
}

TEST_F(SpokenAnnouncements, AnAbsentServiceCostsOneLineOnceAndIsReachedWhenItComes)
{
    auto announcer = makeAnnouncer();
    ASSERT_TRUE(pumpUntil([&] { return announcer->screenReaderActive(); }));
    for (const char* text : { "one", "two", "three" })
        announcer->announce(text, Priority::medium);
    ASSERT_TRUE(pumpUntil([&] { return warningCount() >= 1; }));
    EXPECT_TRUE(warnings[0].contains("speech-dispatcher")) << warnings[0];

    // Announcements are handled in order: once "four" has arrived, the three before it have
    // been given up.
    ASSERT_TRUE(speech.start());
    announcer->announce("four", Priority::medium);
    ASSERT_TRUE(received(1));
    EXPECT_EQ(speech.queued(), (std::vector<Message> { { "four", "message" } }));
    EXPECT_EQ(warningCount(), 1) << warnings.joinIntoString("\n");
}

TEST_F(SpokenAnnouncements, AServiceThatRestartedTakesTheNextAnnouncementOnANewConnection)
{
    ASSERT_TRUE(speech.start());
    auto announcer = makeAnnouncer();
    ASSERT_TRUE(pumpUntil([&] { return announcer->screenReaderActive(); }));
    announcer->announce("before", Priority::medium);
    ASSERT_TRUE(received(1));

    speech.stop();
    ASSERT_TRUE(speech.start());
    announcer->announce("after", Priority::high);
    announcer->announce("and then", Priority::medium);
    ASSERT_TRUE(received(3)) << speech.queued().size() << " arrived";
    EXPECT_EQ(speech.queued(), (std::vector<Message> { { "before", "message" }, { "after", "important" }, { "and then", "message" } }));
    EXPECT_EQ(speech.clients().size(), 2);
    EXPECT_EQ(warningCount(), 0) << "a restart is not an absence";
}

TEST_F(SpokenAnnouncements, TheSystemsAnnouncerSpeaksThroughTheUsersOwnSessionBusAndService)
{
    ASSERT_TRUE(speech.start());
    // Where the user's session says they are.
    ScopedVariable bus("DBUS_SESSION_BUS_ADDRESS", a11y.address());
    ScopedVariable service("SPEECHD_ADDRESS", "unix_socket:" + speech.socketPath());
    {
        auto announcer = platform::makeSystemAnnouncer();
        auto* speaking = dynamic_cast<platform::SpeechDispatcherAnnouncer*>(announcer.get());
        ASSERT_NE(speaking, nullptr);
        ASSERT_TRUE(pumpUntil([&] { return speaking->screenReaderActive(); }));
        announcer->announce("Processing Active", Priority::medium);
        EXPECT_TRUE(received(1));
    }
    EXPECT_EQ(speech.queued(), (std::vector<Message> { { "Processing Active", "message" } }));
}

TEST_F(SpokenAnnouncements, AServiceThatNeverAnswersKeepsNoAnnouncementWaiting)
{
    // A socket that takes connections and never answers them.
    const auto path = (folder / "silent.sock").getFullPathName().toStdString();
    const int silent = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, path.size());
    ASSERT_EQ(::bind(silent, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ASSERT_EQ(::listen(silent, 8), 0);

    platform::SpeechDispatcherAnnouncer::Options o;
    o.socketPath = juce::String(path);
    o.startService = false;
    o.busAddress = a11y.address();
    o.maxPending = 4;
    {
        platform::SpeechDispatcherAnnouncer announcer(std::move(o));
        ASSERT_TRUE(pumpUntil([&] { return announcer.screenReaderActive(); }));
        // The announcer's thread is held by the first; the rest wait or are dropped, and the
        // caller goes on.
        for (int i = 0; i < 100; ++i)
            announcer.announce("Processing Bypassed " + juce::String(i), Priority::medium);
    } // and it can be let go
    ::close(silent);
}

TEST(ScreenReaderStatus, IsOffWithoutASessionBus)
{
    platform::ScreenReaderStatus status("unix:path=/nonexistent/bus");
    EXPECT_FALSE(status.isFollowing());
    EXPECT_FALSE(status.isActive());
}

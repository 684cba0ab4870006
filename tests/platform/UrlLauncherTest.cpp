// The URL launcher: only absolute https addresses of URL-safe characters reach the opener, and
// the opener gets them as one argument of its own.
#include "platform/ProcessRunner.h"
#include "platform/UrlLauncher.h"

#include "support/AudioFixtures.h"
#include "support/RecordingOpener.h"

#include <gtest/gtest.h>

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <mutex>

using namespace tessiv::test;

namespace {

// A runner that records the command lines it is given (from the launcher's thread) and signals.
class SignallingRunner final : public platform::ProcessRunner
{
public:
    // Stores the command line before it signals, so a test that has waited on ran finds it through
    // taken().
    platform::ProcessResult run(const std::vector<std::string>& argv) override
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            commands.push_back(argv);
        }
        // Signalled once the lock is released, so a thread woken here does not run straight into a
        // held mutex.
        ran.signal();
        return { true, 0 };
    }
    // Gives back a copy made under the lock: the caller can read it at leisure while run() may
    // still be adding to the original.
    std::vector<std::vector<std::string>> taken()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return commands;
    }
    // The true makes this a manual-reset event, which stays signalled: a wait that begins after
    // run() has finished still returns at once.
    juce::WaitableEvent ran { true };

private:
    std::mutex mutex;
    std::vector<std::vector<std::string>> commands;
};

// Sets PATH for the scope.
class ScopedPath
{
public:
    explicit ScopedPath(const std::string& path)
    {
        // The value is copied before setenv, which may overwrite the storage that getenv's pointer
        // leads to.
        if (const char* old = std::getenv("PATH"))
            saved = old;
        ::setenv("PATH", path.c_str(), 1);
    }
    ~ScopedPath() { ::setenv("PATH", saved.c_str(), 1); }

private:
    std::string saved;
};

} // namespace

TEST(UrlLauncher, OnlyAbsoluteHttpsAddressesOfUrlSafeCharactersAreLaunchable)
{
    struct Case
    {
        std::string address;
        bool launchable;
    };
    // The last row holds nothing but permitted characters and is refused for its length: 20
    // characters up to the slash after the host and 2100 more make 2120.
    const Case cases[] = {
        { "https://example.com/cameras/zx-10?lang=en#gain", true },
        { "https://example.com/a%20b", true },
        { "https://example.com:8443/path", true },
        { "http://example.com/", false },            // not https
        { "file:///etc/passwd", false },
        { "javascript:alert(1)", false },
        { "HTTPS://example.com/", false },           // the scheme as the tables write it
        { "https://", false },                       // no host
        { "https:///path", false },
        { "https://example.com/a b", false },        // a space
        { "https://example.com/\"quoted\"", false },
        { "https://example.com/`id`", false },
        { "https://example.com/\nsecond", false },
        { "https://example.com/<tag>", false },
        { "https://example.com/\\back", false },
        { "https://ex\xc3\xa4mple.com/", false },    // not encoded
        { " https://example.com/", false },          // leading space
        { "--help", false },
        { "", false },
        { "https://example.com/" + std::string(2100, 'a'), false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::isLaunchableAddress(c.address), c.launchable) << c.address;
}

TEST(UrlLauncher, TheOpenerFoundOnPathGetsTheAddressAsItsOnlyArgument)
{
    // Both folders get a file named xdg-open, but the one earlier on PATH lacks the execute
    // permission, so a search that checks for existence alone would pick the wrong one.
    TemporaryFolder first, second;
    const auto opener = second / "xdg-open";
    // The line ending is given because JUCE would otherwise write \r\n, and the first line would
    // then name an interpreter ending in \r.
    opener.replaceWithText("#!/bin/sh\nexit 0\n", false, false, "\n");
    ASSERT_TRUE(opener.setExecutePermission(true));
    (first / "xdg-open").replaceWithText("not executable");
    // The search has to pass over a relative entry and the file that cannot be executed before it
    // reaches the second folder. Declared after the folders, this puts the old PATH back before
    // they are destroyed.
    ScopedPath path("relative/bin:" + first.get().getFullPathName().toStdString() + ":" + second.get().getFullPathName().toStdString());

    // Declared before the launcher that is given its address, so it is destroyed after it.
    SignallingRunner runner;
    auto launcher = platform::makeSystemUrlLauncher(&runner);
    // Neither refused address may reach the runner; the count of one command further down depends
    // on it.
    EXPECT_FALSE(launcher->open("https://example.com/a b"));
    EXPECT_FALSE(launcher->open("http://example.com/"));
    ASSERT_TRUE(launcher->open("https://example.com/help?page=gain-mode"));
    // The command is run on the launcher's thread, so open() can return before it is recorded. The
    // limit of 60000 ms turns a command that never comes into a failure instead of a hang.
    ASSERT_TRUE(runner.ran.wait(60000));
    const auto commands = runner.taken();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0], (std::vector<std::string> { opener.getFullPathName().toStdString(), "https://example.com/help?page=gain-mode" }));
}

TEST(UrlLauncher, WithoutAnOpenerNothingIsLaunched)
{
    TemporaryFolder empty;
    ScopedPath path(empty.get().getFullPathName().toStdString());
    SignallingRunner runner;
    // The address itself is launchable, so the false comes from PATH, whose single folder is
    // empty.
    EXPECT_FALSE(platform::makeSystemUrlLauncher(&runner)->open("https://example.com/"));
    EXPECT_TRUE(runner.taken().empty());
}

TEST(UrlLauncher, AFakeOpenerFirstOnPathIsRunWithTheAddress)
{
    RecordingOpener opener;
    const auto& log = opener.log;

    // With no runner passed in, the command is really executed.
    auto launcher = platform::makeSystemUrlLauncher();
    // A shell would end the command at the & and again at the ;, so finding both in the log shows
    // that the address went through as a single argument.
    ASSERT_TRUE(launcher->open("https://example.com/support/contact?from=app&x=1;y=2"));
    // The opener runs as a process of its own: wait (bounded) for what it wrote.
    const auto deadline = juce::Time::getMillisecondCounter() + 60000;
    while (! log.existsAsFile() && juce::Time::getMillisecondCounter() < deadline)
        juce::Thread::yield();
    // Separates an opener that wrote nothing before the deadline from one that wrote the wrong
    // text.
    ASSERT_TRUE(log.existsAsFile());
    EXPECT_EQ(log.loadFileAsString(), "https://example.com/support/contact?from=app&x=1;y=2\n");
}

TEST(UrlLauncher, PagesReachTheInstalledLauncherUntilItIsRemoved)
{
    // The test keeps its own reference, so the fake can still be read and compared once the scope
    // has ended.
    auto fake = std::make_shared<platform::FakeUrlLauncher>();
    {
        platform::ScopedUrlLauncher scope(fake);
        EXPECT_EQ(&platform::urlLauncher(), fake.get());
        EXPECT_TRUE(platform::urlLauncher().open("https://example.com/"));
        // The fake turns down an address that is not https just as the system launcher does, and
        // leaves it out of opened, which ends up with one entry.
        EXPECT_FALSE(platform::urlLauncher().open("ftp://example.com/"));
    }
    EXPECT_EQ(fake->opened, (std::vector<std::string> { "https://example.com/" }));
    EXPECT_NE(&platform::urlLauncher(), fake.get());
}

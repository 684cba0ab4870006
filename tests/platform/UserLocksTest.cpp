/*
 * Takes named locks from makeUserLocks and checks when they can be entered, what they leave on
 * disk and how they explain a failure. Each test starts with a private temporary folder, a fake
 * clock and a factory for locks in the subfolder QUOR. Contention is played out within one
 * process, by two lock objects of the same name. A failed enter() has two meanings, told apart by
 * problem(): empty when another holder has the lock, a sentence when the folder or lock file
 * cannot be used. Waiting is measured on the fake clock, so a limit of 3000 ms is checked against
 * simulated time.
 */
#include "platform/InterProcessLock.h"

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>

namespace {

// SetUp() makes the parent folder but not the lock folder itself, so a test can leave its creation
// to the lock or put something unsuitable in its place.
class UserLocks : public ::testing::Test
{
protected:
    juce::TemporaryFile runtime;
    juce::File folder;
    platform::FakeClock clock;
    std::unique_ptr<platform::InterProcessLocks> locks;

    void SetUp() override
    {
        // The mode is set explicitly because the one a new directory gets depends on the umask of
        // whoever runs the tests.
        runtime.getFile().createDirectory();
        ::chmod(runtime.getFile().getFullPathName().toRawUTF8(), 0700);
        folder = runtime.getFile().getChildFile("QUOR");
        locks = platform::makeUserLocks(folder, clock);
    }
    void TearDown() override { runtime.getFile().deleteRecursively(); }
};

mode_t modeOf(const juce::File& f)
{
    // Zeroed first, so a stat that fails yields mode 0, which matches neither 0700 nor 0600 and
    // fails the comparison.
    struct stat st {};
    ::stat(f.getFullPathName().toRawUTF8(), &st);
    // Drops the file type bits, leaving the permissions.
    return st.st_mode & 0777;
}

} // namespace

TEST_F(UserLocks, ALockIsHeldUntilReleasedAndTheFilesArePrivate)
{
    auto first = locks->create("Tessiv");
    auto second = locks->create("Tessiv");
    auto other = locks->create("Nerrit");

    ASSERT_TRUE(first->enter(0));
    EXPECT_EQ(modeOf(folder), 0700u);
    EXPECT_EQ(modeOf(folder.getChildFile("Tessiv.lock")), 0600u);

    EXPECT_FALSE(second->enter(0));
    EXPECT_TRUE(other->enter(0)); // another name is another lock

    first->exit();
    EXPECT_TRUE(second->enter(0));
    second.reset(); // deleting a lock releases it
    EXPECT_TRUE(first->enter(0));
}

TEST_F(UserLocks, AHeldLockEndsTheWaitAtItsLimit)
{
    auto holder = locks->create("Tessiv");
    ASSERT_TRUE(holder->enter(0));

    auto waiter = locks->create("Tessiv");
    // Elapsed time is taken as a difference on the fake clock. The bounds let the waiter overshoot
    // its 3000 ms by less than 100, which leaves room for waiting in steps.
    const auto before = clock.nowMs();
    EXPECT_FALSE(waiter->enter(3000));
    EXPECT_GE(clock.nowMs() - before, 3000);
    EXPECT_LT(clock.nowMs() - before, 3100);
}

TEST_F(UserLocks, AnUnusableFolderIsNotUsedAndTheProblemNamesIt)
{
    const auto path = folder.getFullPathName().toStdString();
    // Gives false if either step fails, so the case returns an empty File and stops at the
    // assertion on lockFolder instead of testing a folder that was never prepared.
    auto privateFolder = [](const juce::File& f) {
        return f.createDirectory() && ::chmod(f.getFullPathName().toRawUTF8(), 0700) == 0;
    };
    struct Case
    {
        const char* name;
        // Called inside the loop, after the runtime folder has been emptied, because the cases
        // build different things at the same path.
        std::function<juce::File()> make; // the lock folder to try
        const char* problem;              // what is said after its path
    };
    const Case cases[] = {
        { "open to others",
          [&] { return folder.createDirectory() && ::chmod(path.c_str(), 0777) == 0 ? folder : juce::File(); },
          "is open to other users (mode 0777, not 0700)" },
        { "readable by the group",
          [&] { return folder.createDirectory() && ::chmod(path.c_str(), 0750) == 0 ? folder : juce::File(); },
          "is open to other users (mode 0750, not 0700)" },
        { "a link to a private folder",
          [&] {
              // The link's target is itself private and owned by the user, so the link is the one
              // thing left to object to.
              auto elsewhere = runtime.getFile().getChildFile("elsewhere");
              return privateFolder(elsewhere) && elsewhere.createSymbolicLink(folder, true) ? folder : juce::File();
          },
          "is a symbolic link, not a folder" },
        { "a plain file", [&] { return folder.replaceWithText("x") ? folder : juce::File(); }, "is not a folder" },
        { "another user's",
          [&] {
              // Root can give a folder away; anyone else finds one of root's.
              if (::geteuid() != 0)
                  return juce::File("/");
              // Made private before it is given away, so the owner is the only thing wrong with
              // it.
              return privateFolder(folder) && ::chown(path.c_str(), 65534, 65534) == 0 ? folder : juce::File();
          },
          "belongs to another user" },
        { "in a missing folder", [&] { return runtime.getFile().getChildFile("missing").getChildFile("QUOR"); },
          "cannot be created (No such file or directory)" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Clears what the previous case left behind; SetUp() then makes the runtime folder anew.
        // The clock is not reset.
        runtime.getFile().deleteRecursively();
        SetUp();
        const auto lockFolder = c.make();
        ASSERT_NE(lockFolder, juce::File());
        // The factory is a temporary that is gone after this statement, so the lock has to work
        // without it.
        auto lock = platform::makeUserLocks(lockFolder, clock)->create("Tessiv");
        EXPECT_FALSE(lock->enter(3000));
        EXPECT_EQ(lock->problem(), "the lock folder " + lockFolder.getFullPathName() + " " + c.problem);
        // All the cases share this clock, so a wait in an earlier one would show here too.
        EXPECT_EQ(clock.nowMs(), 0); // nothing to wait for
        EXPECT_FALSE(lockFolder.getChildFile("Tessiv.lock").exists());
    }
}

TEST_F(UserLocks, OnlyALockHeldElsewhereFailsWithoutAProblem)
{
    auto holder = locks->create("Tessiv");
    ASSERT_TRUE(holder->enter(0));
    EXPECT_EQ(holder->problem(), "");

    auto waiter = locks->create("Tessiv");
    EXPECT_FALSE(waiter->enter(0));
    EXPECT_EQ(waiter->problem(), "");

    // A problem is the last attempt's: it goes once the folder is mended.
    holder.reset();
    ::chmod(folder.getFullPathName().toRawUTF8(), 0755);
    // The holder has gone by now, so mode 0755 alone makes this fail. The same waiter object then
    // succeeds once the mode is back at 0700.
    EXPECT_FALSE(waiter->enter(0));
    EXPECT_NE(waiter->problem(), "");
    ::chmod(folder.getFullPathName().toRawUTF8(), 0700);
    EXPECT_TRUE(waiter->enter(0));
    EXPECT_EQ(waiter->problem(), "");
}

TEST_F(UserLocks, ALinkInPlaceOfTheLockFileIsNotFollowed)
{
    // The folder is made acceptable first, so that the attempt gets as far as the lock file.
    folder.createDirectory();
    ::chmod(folder.getFullPathName().toRawUTF8(), 0700);
    auto target = runtime.getFile().getChildFile("target");
    target.replaceWithText("keep");
    ASSERT_TRUE(target.createSymbolicLink(folder.getChildFile("Tessiv.lock"), true));
    auto lock = locks->create("Tessiv");
    EXPECT_FALSE(lock->enter(0));
    EXPECT_EQ(lock->problem(), "the lock file " + folder.getChildFile("Tessiv.lock").getFullPathName()
                                   + " is a symbolic link");
    // Opening through the link could have truncated or written the target; its text shows that
    // neither happened.
    EXPECT_EQ(target.loadFileAsString(), "keep");
}

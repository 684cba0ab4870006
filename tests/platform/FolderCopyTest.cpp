/*
 * Exercises copying a folder tree and finding the user's desktop folder, on real files. The copy
 * tests build src, run platform::copyFolderTree on it, then look at both the returned result and
 * what lies on disk. Two of them cut the copy short, by a file-size limit and by a full tmpfs, and
 * share the helpers that build the tree and check the remains. The desktop tests first parse
 * user-dirs text directly, then change the process environment and put it back.
 */
#include "platform/FolderCopy.h"
#include "platform/UserFolders.h"

#include "support/AudioFixtures.h"
#include "support/FixtureTree.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace tessiv::test;
namespace fs = std::filesystem;

namespace {

// diff -r's verdict on two trees: 0 when they hold the same names with the same bytes.
int diffTrees(const std::string& a, const std::string& b, juce::String* output = nullptr)
{
    juce::ChildProcess p;
    if (! p.start(juce::StringArray { "/usr/bin/diff", "-r", juce::String(a), juce::String(b) }))
        return -1;
    // Reading to the end comes before the wait, because a child blocked on a full pipe would not
    // exit.
    const auto out = p.readAllProcessOutput();
    p.waitForProcessToFinish(60000);
    if (output != nullptr)
        *output = out;
    return (int) p.getExitCode();
}

// Repeatable filler. The shift by 7 makes neighbouring 256-byte blocks differ, which i * 131 alone
// would not: with seed 1, byte 0 is 7 and byte 256 is 9.
std::string bytesOf(std::size_t n, unsigned seed)
{
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i)
        s[i] = (char) ((i * 131 + seed * 7 + (i >> 7)) & 0xFF);
    return s;
}

} // namespace

TEST(FolderCopy, CopiesTheWholeTreeWithHiddenFilesAndModes)
{
    FixtureTree t;
    t.write("src/RECORD/TX1_0001.UQZ", bytesOf(300000, 1));
    t.write("src/RECORD/.take-in-progress", bytesOf(1000, 2));
    t.write("src/.Trashes/501/old.UQZ", bytesOf(5000, 3));
    // The length is given because the text starts with a NUL; built from the pointer alone, the
    // string would be empty.
    t.write("src/SYSTEM/config.bin", std::string("\0\1\2\0", 4));
    t.write("src/with space and \xc3\xa9.txt", "name with a space");
    t.write("src/empty", "");
    t.write("src/a/b/c/d/deep.txt", "deep");
    t.mkdir("src/.fseventsd");
    t.mkdir("src/EMPTY FOLDER");
    t.mkdir("dst");
    ::chmod(t.path("src/SYSTEM/config.bin").c_str(), 0640);
    ::chmod(t.path("src/SYSTEM").c_str(), 0750);

    const auto r = platform::copyFolderTree(t.path("src"), t.path("dst"));
    ASSERT_TRUE(r.ok) << r.error;
    juce::String out;
    EXPECT_EQ(diffTrees(t.path("src"), t.path("dst"), &out), 0) << out;
    EXPECT_EQ(r.files, 7u);
    // The 17 is the length of "name with a space". The empty file is one of the 7 files but adds
    // no bytes, and folders are not counted.
    EXPECT_EQ(r.bytes, 300000u + 1000 + 5000 + 4 + 17 + 4);
    EXPECT_TRUE(fs::is_directory(t.path("dst/.fseventsd")));
    EXPECT_TRUE(fs::is_directory(t.path("dst/EMPTY FOLDER")));

    // diff -r compares neither times nor modes, so stat does. 0640 and 0750 differ from the 0644
    // and 0755 that creation under umask 022 usually gives.
    struct stat a {}, b {};
    ASSERT_EQ(::stat(t.path("src/RECORD/TX1_0001.UQZ").c_str(), &a), 0);
    ASSERT_EQ(::stat(t.path("dst/RECORD/TX1_0001.UQZ").c_str(), &b), 0);
    EXPECT_EQ(a.st_mtim.tv_sec, b.st_mtim.tv_sec);
    EXPECT_EQ(a.st_mtim.tv_nsec, b.st_mtim.tv_nsec);
    ASSERT_EQ(::stat(t.path("dst/SYSTEM/config.bin").c_str(), &b), 0);
    EXPECT_EQ(b.st_mode & 0777, 0640u);
    ASSERT_EQ(::stat(t.path("dst/SYSTEM").c_str(), &b), 0);
    EXPECT_EQ(b.st_mode & 0777, 0750u);
}

TEST(FolderCopy, FollowsNoLinkAndWritesNothingOutsideTheDestination)
{
    FixtureTree t;
    t.write("outside/secret.txt", "not on the volume");
    t.write("src/take.UQZ", "take");
    t.write("src/RECORD/a.UQZ", "a");
    t.link("src/secret", t.path("outside/secret.txt"));
    t.link("src/elsewhere", t.path("outside"));
    // Resolves to src itself, so a copy that followed it would go round in a loop.
    t.link("src/RECORD/up", "..");
    t.link("src/dangling", t.path("nothing-here"));
    t.mkdir("dst");

    const auto r = platform::copyFolderTree(t.path("src"), t.path("dst"));
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.skipped, 4u);
    EXPECT_TRUE(fs::exists(t.path("dst/take.UQZ")));
    EXPECT_TRUE(fs::exists(t.path("dst/RECORD/a.UQZ")));
    // symlink_status looks at the link itself; a check that follows links would report a copied
    // dangling link as absent.
    for (const auto* name : { "dst/secret", "dst/elsewhere", "dst/RECORD/up", "dst/dangling" })
        EXPECT_FALSE(fs::exists(fs::symlink_status(t.path(name)))) << name;
    EXPECT_EQ(std::distance(fs::directory_iterator(t.path("outside")), fs::directory_iterator()), 1);

    // Neither root may be a link.
    t.link("linked-src", t.path("src"));
    t.link("linked-dst", t.path("outside"));
    t.mkdir("dst2");
    EXPECT_FALSE(platform::copyFolderTree(t.path("linked-src"), t.path("dst2")).ok);
    const auto intoLink = platform::copyFolderTree(t.path("src"), t.path("linked-dst"));
    EXPECT_FALSE(intoLink.ok);
    EXPECT_NE(intoLink.error.find("open destination"), std::string::npos) << intoLink.error;
    EXPECT_FALSE(fs::exists(t.path("outside/take.UQZ")));
}

TEST(FolderCopy, NeverWritesOverAFileAndSaysWhereItStopped)
{
    FixtureTree t;
    t.write("src/a.UQZ", "new a");
    t.write("src/RECORD/b.UQZ", "new b");
    t.write("dst/RECORD/b.UQZ", "kept");
    t.mkdir("dst");
    // The folder exists already: the copy does not merge into it.
    const auto r = platform::copyFolderTree(t.path("src"), t.path("dst"));
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("RECORD"), std::string::npos) << r.error;
    juce::File kept(t.path("dst/RECORD/b.UQZ"));
    EXPECT_EQ(kept.loadFileAsString(), "kept");
    // Expected although RECORD fails. In plain byte order RECORD comes before a.UQZ, so a copy
    // that went by that order and stopped at the first error would not pass.
    EXPECT_EQ(juce::File(t.path("dst/a.UQZ")).loadFileAsString(), "new a") << "what was copied stays";

    const auto missing = platform::copyFolderTree(t.path("nowhere"), t.path("dst"));
    EXPECT_FALSE(missing.ok);
    EXPECT_NE(missing.error.find("open source"), std::string::npos);
}

namespace {

// What a copy that ran out of space leaves: what was copied before, whole; no part of the file
// it stopped in, under its name or any other; its folders with their own modes.
void expectACopyCutShort(const std::string& destination)
{
    EXPECT_EQ(juce::File(destination + "/0-small.UQZ").getSize(), 1000);
    EXPECT_FALSE(fs::exists(destination + "/SUB/big.UQZ"));
    std::vector<std::string> left;
    // The walk includes dot files, so a temporary file left behind would show up.
    for (const auto& entry : fs::recursive_directory_iterator(destination))
        left.push_back(entry.path().lexically_relative(destination).string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string> { "0-small.UQZ", "SUB" }));
    struct stat st {};
    ASSERT_EQ(::stat((destination + "/SUB").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0755u);
}

// Both tests allow 64 KiB, 65536 bytes: the 1000-byte file fits and the 200000-byte one cannot.
// Setting 0755 outright keeps the later mode check independent of the umask.
void writeTreeThatDoesNotFit(FixtureTree& t)
{
    t.write("src/0-small.UQZ", bytesOf(1000, 4));
    t.write("src/SUB/big.UQZ", bytesOf(200000, 5));
    ::chmod(t.path("src/SUB").c_str(), 0755);
}

} // namespace

// A write that fails half-way (here: the file-size limit) ends the copy with its reason.
TEST(FolderCopy, AFailedWriteKeepsWhatWasCopiedAndNoPartOfTheRest)
{
    FixtureTree t;
    writeTreeThatDoesNotFit(t);
    t.mkdir("dst");
    // EXPECT_EXIT runs this in a child process, so the lowered limit and the ignored signal end
    // with it. Exit code 3 means the copy failed and named SUB/big.UQZ, 4 anything else; the
    // parent then inspects the files the child left.
    const auto copyUnderALimit = [&] {
        // By default SIGXFSZ kills the process; when it is ignored, the write fails with EFBIG and
        // the copy can report it.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit {};
        limit.rlim_cur = limit.rlim_max = 64 * 1024;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const auto r = platform::copyFolderTree(t.path("src"), t.path("dst"));
        std::exit(! r.ok && r.error.find("SUB/big.UQZ") != std::string::npos ? 3 : 4);
    };
    EXPECT_EXIT(copyUnderALimit(), ::testing::ExitedWithCode(3), "");
    expectACopyCutShort(t.path("dst"));
}

TEST(FolderCopy, AFullDiskKeepsWhatWasCopiedAndNoPartOfTheRest)
{
    // This bounds the whole destination, where the limit above holds for each file. If it cannot
    // be mounted, the test is skipped, not failed.
    SmallFileSystem disk(64 * 1024);
    if (! disk.mounted())
        GTEST_SKIP() << "no small tmpfs to fill: " << disk.problem();
    FixtureTree t;
    writeTreeThatDoesNotFit(t);
    const auto destination = disk.get().getFullPathName().toStdString();
    const auto r = platform::copyFolderTree(t.path("src"), destination);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("SUB/big.UQZ"), std::string::npos) << r.error;
    EXPECT_NE(r.error.find("No space left"), std::string::npos) << r.error;
    expectACopyCutShort(destination);
}

TEST(UserFolders, TheDesktopComesFromUserDirs)
{
    struct Case
    {
        const char* text;
        const char* desktop;
    };
    // An empty desktop means no usable entry: a relative path, an unquoted value or a variable
    // that merely starts with HOME. Otherwise $HOME is replaced, escaped quotes are unescaped, a
    // trailing slash is dropped (/data/desk/ gives /data/desk) and the last of two entries wins.
    for (const auto& c : std::vector<Case> {
             { "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n", "/home/u/Schreibtisch" },
             { "# comment\nXDG_MUSIC_DIR=\"$HOME/Music\"\n  XDG_DESKTOP_DIR=\"/data/desk/\"\n", "/data/desk" },
             { "XDG_DESKTOP_DIR=\"$HOME\"", "/home/u" },
             { "XDG_DESKTOP_DIR=\"$HOME/My \\\"Desk\\\"\"", "/home/u/My \"Desk\"" },
             { "XDG_DESKTOP_DIR=\"relative/desk\"", "" },
             { "XDG_DESKTOP_DIR=\"$HOMEBOY/x\"", "" },
             { "XDG_DESKTOP_DIR=$HOME/unquoted", "" },
             { "XDG_DESKTOP_DIR=\"$HOME/a\"\nXDG_DESKTOP_DIR=\"$HOME/b\"", "/home/u/b" },
             { "", "" } })
        EXPECT_EQ(platform::desktopFolderFromUserDirs(c.text, "/home/u"), c.desktop) << c.text;
}

TEST(UserFolders, XdgConfigHomeIsHonouredAndDesktopIsTheFallback)
{
    FixtureTree t;
    // The value is copied since a later setenv may invalidate getenv's pointer; an empty optional
    // keeps unset apart from set but empty.
    const auto saved = [](const char* name) {
        const char* v = std::getenv(name);
        return v == nullptr ? std::optional<std::string>() : std::optional<std::string>(v);
    };
    const auto home = saved("HOME"), config = saved("XDG_CONFIG_HOME");
    ::setenv("HOME", t.path("home").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", t.path("config").c_str(), 1);
    t.write("config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/Bureau\"\n");
    t.write("home/.config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/Wrong\"\n");
    EXPECT_EQ(platform::userDesktopFolder(), t.path("home/Bureau"));
    ::setenv("XDG_CONFIG_HOME", "not/absolute", 1);
    // A relative XDG_CONFIG_HOME is ignored, so the file under $HOME/.config, the wrong one a
    // moment ago, now decides.
    EXPECT_EQ(platform::userDesktopFolder(), t.path("home/Wrong"));
    ::unsetenv("XDG_CONFIG_HOME");
    fs::remove(t.path("home/.config/user-dirs.dirs"));
    EXPECT_EQ(platform::userDesktopFolder(), t.path("home/Desktop"));

    // Later tests in this process share the environment. The checks above are EXPECTs, which carry
    // on after a failure, so the restore is still reached; a failed ASSERT would return before it.
    for (const auto& [name, value] : { std::pair { "HOME", home }, std::pair { "XDG_CONFIG_HOME", config } })
    {
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
}

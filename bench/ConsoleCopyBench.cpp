// The console updater's copy of a 300 MB firmware archive onto a folder, the copy flushed to its
// disk (fsync), beside `cp` plus `sync` of the copy (also an fsync of that file alone) on the same
// file system (a plain program, no framework), in interleaved rounds whose median ratio of wall
// times counts (target <= 1.2). Both read the source from the page cache (it was just written)
// and write a new file. Each flushes its own copy, not the whole file system: on a shared disk a
// syncfs also writes out whatever other programs left dirty, and which side's flush caught that
// decided a run.
// Every copy must equal the source, and a copy may post at most one progress change per percent.
// Exit code 2 when a target is missed, 1 when the run fails.
//
//   bench_console_copy [folder] [rounds]   (default: a new folder in the system's temporary
//                                            folder, removed at the end; it needs 900 MB free;
//                                            15 rounds: a round is a third of a second on a fast
//                                            disk, and single rounds spread widely)
#include "Benches.h"
#include "BenchTiming.h"

#include "devices/update/BravixFirmwareUpdater.h"
#include "platform/FakeHidBackend.h"
#include "platform/PrivateFiles.h"
#include "support/MessageLoop.h"
#include "update/FirmwareDataOTA.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <cstdlib>

#include <fcntl.h>
#include <unistd.h>

namespace bench_console_copy {

namespace {

constexpr juce::int64 archiveBytes = 300LL * 1000 * 1000;

bool sameFiles(const juce::File& a, const juce::File& b)
{
    const char* argv[] = { "/usr/bin/cmp", "-s", nullptr, nullptr, nullptr };
    const auto pa = a.getFullPathName().toStdString(), pb = b.getFullPathName().toStdString();
    argv[2] = pa.c_str();
    argv[3] = pb.c_str();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
        return false;
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

int run(int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    // A folder of its own, removed at the end: in the system's temporary folder unless named.
    const auto parent = argc > 1 ? juce::File(juce::String(argv[1]))
                                 : juce::File::getSpecialLocation(juce::File::tempDirectory);
    const auto base = parent.getNonexistentChildFile("console-copy-bench", {}, false);
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 15;
    if (! base.createDirectory())
    {
        std::printf("cannot make %s\n", base.getFullPathName().toRawUTF8());
        return bench::runFailed;
    }
    const auto ours = base.getChildFile("ours"), peer = base.getChildFile("peer");
    const auto source = base.getChildFile("archive.tar.gz");
    {
        juce::FileOutputStream out(source);
        juce::Random random(300);
        juce::HeapBlock<char> block(1 << 20);
        for (juce::int64 written = 0; written < archiveBytes; written += (1 << 20))
        {
            const int n = (int) std::min<juce::int64>(1 << 20, archiveBytes - written);
            random.fillBitsRandomly(block.get(), (size_t) n);
            out.write(block.get(), (size_t) n);
        }
    }
    ::sync();

    platform::FakeHidBackend backend;
    HidDevices devices(backend, false);
    juce::TimeSliceThread thread("Firmware Updater");
    FirmwareDataOTA data(false, {}, {}, {});
    BravixFirmwareUpdater updater(devices, thread, data);
    int posts = 0;
    updater.progress.changed.connect([&posts](double) { ++posts; });

    // Each side copies into an empty folder and is checked against the source; the copy and its
    // flush wait on the disk, so wall time is what each round compares.
    int mostPosts = 0;
    const auto ourSide = [&]() -> double {
        ours.deleteRecursively();
        ours.createDirectory();
        posts = 0;
        const auto timing = bench::timeInProcess([&] {
            platform::FileDescriptorInputStream in(::open(source.getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC));
            if (! updater.CopyFile(in, ours.getFullPathName(), "archive.tar.gz"))
                return false;
            const int fd = ::open(ours.getChildFile("archive.tar.gz").getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC);
            const bool flushed = fd >= 0 && ::fsync(fd) == 0;
            if (fd >= 0)
                ::close(fd);
            return flushed;
        });
        tessiv::test::pumpMessages(200);
        mostPosts = std::max(mostPosts, posts);
        return timing.ok() && sameFiles(source, ours.getChildFile("archive.tar.gz")) ? timing.wall : -1;
    };
    const auto peerSide = [&]() -> double {
        peer.deleteRecursively();
        peer.createDirectory();
        const auto copy = peer.getChildFile("archive.tar.gz").getFullPathName().toStdString();
        const auto timing = bench::timeCommand("cp '" + source.getFullPathName().toStdString() + "' '" + copy
                                               + "' && sync '" + copy + "'");
        return timing.ok() && sameFiles(source, peer.getChildFile("archive.tar.gz")) ? timing.wall : -1;
    };
    const auto r = bench::interleave(rounds, ourSide, peerSide);
    base.deleteRecursively();

    bench::Outcome outcome;
    std::printf("console copy of %lld bytes in %s, each copy checked against the source\n", (long long) archiveBytes,
                parent.getFullPathName().toRawUTF8());
    outcome.judge("copy + fsync vs cp + sync of the copy (wall time)", r, 1.2);
    outcome.atMost("progress changes in a copy", "the most of any", mostPosts, 101, "", 0);
    return outcome.exitCode();
}

const bench::Registration registration("console_copy", run);

} // namespace bench_console_copy

// The console updater's copy of a 300 MB firmware archive onto a folder, flushed to its disk,
// beside `cp` plus `sync -f` of the same file on the same file system (a plain program, no
// framework). The copy must equal the source, and the copy may post at most one progress
// change per percent.
//
//   bench_console_copy [folder]   (default: the build's own folder; it needs 600 MB free)
#include "Benches.h"
#include "BenchTiming.h"

#include "devices/update/BravixFirmwareUpdater.h"
#include "platform/FakeHidBackend.h"
#include "platform/PrivateFiles.h"
#include "support/MessageLoop.h"
#include "update/FirmwareDataOTA.h"

#include <juce_events/juce_events.h>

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
    const auto base = juce::File(argc > 1 ? juce::String(argv[1]) : juce::File::getCurrentWorkingDirectory().getFullPathName())
                          .getChildFile("console-copy-bench");
    base.deleteRecursively();
    const auto ours = base.getChildFile("ours"), peer = base.getChildFile("peer");
    ours.createDirectory();
    peer.createDirectory();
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

    const auto ourTiming = bench::timeInProcess([&] {
        platform::FileDescriptorInputStream in(::open(source.getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC));
        if (! updater.CopyFile(in, ours.getFullPathName(), "archive.tar.gz"))
            return false;
        const int fd = ::open(ours.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY);
        const bool flushed = fd >= 0 && ::syncfs(fd) == 0;
        if (fd >= 0)
            ::close(fd);
        return flushed;
    });
    tessiv::test::pumpMessages(200);

    const auto peerTiming = bench::timeCommand("cp '" + source.getFullPathName().toStdString() + "' '"
                                               + peer.getFullPathName().toStdString() + "/archive.tar.gz' && sync -f '"
                                               + peer.getFullPathName().toStdString() + "/archive.tar.gz'");

    const bool equal = sameFiles(source, ours.getChildFile("archive.tar.gz"))
                       && sameFiles(source, peer.getChildFile("archive.tar.gz"));
    std::printf("console copy of %lld bytes: copies equal the source: %s; progress changes %d (target <= 101, %s)\n",
                (long long) archiveBytes, equal ? "yes" : "NO", posts, posts <= 101 ? "met" : "NOT MET");
    // The copy and its flush wait on the disk: wall time decides; processor time is shown beside it.
    const bool measured = ourTiming.ok() && peerTiming.ok() && peerTiming.wall > 0;
    const double ratio = measured ? ourTiming.wall / peerTiming.wall : 0;
    std::printf("%-30s wall ours %7.2f s  peer %7.2f s  ours/peer %5.2f (target <= 1.20, %s)   cpu ours %7.2f s  peer %7.2f s\n",
                "copy + flush vs cp + sync", ourTiming.wall, peerTiming.wall, ratio,
                measured && ratio <= 1.2 ? "met" : "NOT MET", ourTiming.cpu, peerTiming.cpu);
    base.deleteRecursively();
    return equal && measured ? 0 : 1;
}

const bench::Registration registration("console_copy", run);

} // namespace bench_console_copy

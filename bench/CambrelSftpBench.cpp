// SFTP transfer speed of the video console's client beside OpenSSH's sftp, on the same files,
// against the same local sshd (the tests' own, on 127.0.0.1):
//   upload of 64 MiB     beside  sftp -b with "put"
//   download of 64 MiB   beside  sftp -b with "get"
// Each run includes connecting and logging in; every copy is checked with md5sum before a figure
// is printed. Five rounds, ours and sftp taking turns at going first; the median of the rounds'
// ratios counts.
// Not shipped; run by hand:  bench_cambrel_sftp [MiB]   (default 64)
// Target: ahead of sftp both ways (at most 1x its time, wall clock); exit code 2 when
// missed, 1 when a transfer fails.
#include "Benches.h"
#include "BenchTiming.h"
#include "support/MessageLoop.h"
#include "support/SshTestServer.h"
#include "videoconsole/transfer/CambrelSFTPClient.h"
#include "videoconsole/transfer/SftpSession.h"

#include <juce_events/juce_events.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace bench_cambrel_sftp {

namespace {

using Clock = std::chrono::steady_clock;
using tessiv::test::toolOutput;
using tessiv::test::SshTestServer;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

juce::String md5Of(const juce::File& f)
{
    const auto out = toolOutput({ "/usr/bin/md5sum", f.getFullPathName() });
    return out ? out->upToFirstOccurrenceOf(" ", false, false) : juce::String();
}

struct Bench
{
    juce::ScopedJuceInitialiser_GUI juce;
    juce::File root = juce::File::getSpecialLocation(juce::File::tempDirectory).getNonexistentChildFile("tessiv-sftp-bench", "");
    SshTestServer server { root.getChildFile("server") };
    juce::File settings = root.getChildFile("settings");
    juce::File remote = root.getChildFile("console");
    juce::File local = root.getChildFile("local");
    std::unique_ptr<CambrelSFTPClient> client;
    int done = 0;
    juce::String failure;

    bool prepare()
    {
        ::mkdir(root.getFullPathName().toRawUTF8(), 0700);
        ::mkdir(settings.getFullPathName().toRawUTF8(), 0700);
        remote.createDirectory();
        local.createDirectory();
        const auto key = settings.getChildFile(SftpSession::loginKeyFileName);
        if (! server.isPrepared() || ! server.start() || ! server.clientKey().copyFileTo(key))
            return false;
        ::chmod(key.getFullPathName().toRawUTF8(), 0600);
        CambrelSFTPClient::Options o;
        o.settingsFolder = settings;
        o.port = server.port();
        client = std::make_unique<CambrelSFTPClient>(o);
        client->accountName.set(SshTestServer::userName());
        client->serialNumber.set("BENCH1");
        client->host.set("127.0.0.1");
        client->taskFinished.connect([this](const CambrelSFTPClient::Task&) { ++done; });
        client->taskFailed.connect([this](const CambrelSFTPClient::Task& t) { failure = t.error; ++done; });
        client->enabled.set(true);
        return true;
    }

    ~Bench()
    {
        client.reset();
        server.stop();
        root.deleteRecursively();
    }

    double ours(const CambrelSFTPClient::Task& task)
    {
        const int before = done;
        const auto start = Clock::now();
        if (client->AddTask(task).isNotEmpty())
            return -1;
        tessiv::test::pumpUntil([&] { return done > before; }, 600000);
        const auto seconds = secondsSince(start);
        return failure.isEmpty() ? seconds : -1;
    }

    double theirs(const juce::String& command)
    {
        const auto start = Clock::now();
        return server.sftpBatch(command + "\n") ? secondsSince(start) : -1;
    }
};

void report(const char* what, double bytes, double ours, double theirs)
{
    const double mib = bytes / (1024.0 * 1024.0);
    std::printf("%-10s ours %7.1f MiB/s   sftp %7.1f MiB/s   ratio %.2f (target >= 1.00)\n", what, mib / ours,
                mib / theirs, theirs / ours);
}

} // namespace

int run(int argc, char** argv)
{
    const int mib = argc > 1 ? std::max(1, std::atoi(argv[1])) : 64;
    Bench b;
    if (! b.prepare())
    {
        std::printf("the local sshd could not be started\n");
        return 1;
    }
    const auto source = b.local.getChildFile("source.bin");
    {
        juce::MemoryBlock data((size_t) mib << 20);
        juce::Random(7).fillBitsRandomly(data.getData(), data.getSize());
        source.replaceWithData(data.getData(), data.getSize());
    }
    const auto sum = md5Of(source);
    const double bytes = (double) source.getSize();

    // Five rounds; ours and sftp take turns at going first. Every copy is checked.
    bench::Rounds upload, download;
    for (int run = 0; run < 5; ++run)
    {
        const auto up = b.remote.getChildFile("up.bin");
        const auto upTheirs = b.remote.getChildFile("up-sftp.bin");
        const auto down = b.local.getChildFile("down.bin");
        const auto downTheirs = b.local.getChildFile("down-sftp.bin");
        for (const auto& f : { up, upTheirs, down, downTheirs })
            f.deleteFile();

        double u = 0, ut = 0, d = 0, dt = 0;
        const auto oursUp = [&] { u = b.ours({ source.getFullPathName(), up.getFullPathName(), CambrelSFTPClient::upload }); };
        const auto theirsUp = [&] { ut = b.theirs("put " + source.getFullPathName() + " " + upTheirs.getFullPathName()); };
        if (run % 2 == 0)
            oursUp(), theirsUp();
        else
            theirsUp(), oursUp();
        const auto oursDown = [&] { d = b.ours({ down.getFullPathName(), up.getFullPathName(), CambrelSFTPClient::download }); };
        const auto theirsDown = [&] { dt = b.theirs("get " + upTheirs.getFullPathName() + " " + downTheirs.getFullPathName()); };
        if (run % 2 == 0)
            oursDown(), theirsDown();
        else
            theirsDown(), oursDown();
        if (u < 0 || ut < 0 || d < 0 || dt < 0)
        {
            std::printf("a transfer failed: %s\n", b.failure.toRawUTF8());
            return bench::runFailed;
        }
        for (const auto& f : { up, upTheirs, down, downTheirs })
            if (md5Of(f) != sum)
            {
                std::printf("%s differs from the source\n", f.getFullPathName().toRawUTF8());
                return bench::runFailed;
            }
        upload.ours.push_back(u);
        upload.peer.push_back(ut);
        download.ours.push_back(d);
        download.peer.push_back(dt);
    }
    std::printf("%d MiB to and from sshd on 127.0.0.1, copies checked with md5sum; wall time\n", mib);
    report("upload", bytes, bench::median(upload.ours), bench::median(upload.peer));
    report("download", bytes, bench::median(download.ours), bench::median(download.peer));
    // Ahead of OpenSSH's sftp: at most its time both ways.
    bench::Outcome outcome;
    outcome.judge("upload time vs sftp", upload, 1.0);
    outcome.judge("download time vs sftp", download, 1.0);
    return outcome.exitCode();
}

const bench::Registration registration("cambrel_sftp", run);

} // namespace bench_cambrel_sftp

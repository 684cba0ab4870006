// SFTP transfer speed of the video console's client beside OpenSSH's sftp, on the same files,
// against the same local sshd (the tests' own, on 127.0.0.1):
//   upload of 64 MiB     beside  sftp -b with "put"
//   download of 64 MiB   beside  sftp -b with "get"
// Each run includes connecting and logging in; every copy is checked with md5sum before a figure
// is printed, and the best of three runs counts.
// Not shipped; run by hand:  bench_cambrel_sftp [MiB]   (default 64)
// Target: at least 80 % of sftp's throughput both ways.
#include "Benches.h"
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
    std::printf("%-10s ours %7.1f MiB/s   sftp %7.1f MiB/s   ratio %.2f (target >= 0.80)\n", what, mib / ours,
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

    double bestOurs[2] = { 1e9, 1e9 }, bestTheirs[2] = { 1e9, 1e9 };
    for (int run = 0; run < 3; ++run)
    {
        const auto up = b.remote.getChildFile("up.bin");
        const auto upTheirs = b.remote.getChildFile("up-sftp.bin");
        const auto down = b.local.getChildFile("down.bin");
        const auto downTheirs = b.local.getChildFile("down-sftp.bin");
        for (const auto& f : { up, upTheirs, down, downTheirs })
            f.deleteFile();

        const double u = b.ours({ source.getFullPathName(), up.getFullPathName(), CambrelSFTPClient::upload });
        const double ut = b.theirs("put " + source.getFullPathName() + " " + upTheirs.getFullPathName());
        const double d = b.ours({ down.getFullPathName(), up.getFullPathName(), CambrelSFTPClient::download });
        const double dt = b.theirs("get " + upTheirs.getFullPathName() + " " + downTheirs.getFullPathName());
        if (u < 0 || ut < 0 || d < 0 || dt < 0)
        {
            std::printf("a transfer failed: %s\n", b.failure.toRawUTF8());
            return 1;
        }
        for (const auto& f : { up, upTheirs, down, downTheirs })
            if (md5Of(f) != sum)
            {
                std::printf("%s differs from the source\n", f.getFullPathName().toRawUTF8());
                return 1;
            }
        bestOurs[0] = std::min(bestOurs[0], u);
        bestTheirs[0] = std::min(bestTheirs[0], ut);
        bestOurs[1] = std::min(bestOurs[1], d);
        bestTheirs[1] = std::min(bestTheirs[1], dt);
    }
    std::printf("%d MiB to and from sshd on 127.0.0.1, best of 3, copies checked with md5sum\n", mib);
    report("upload", bytes, bestOurs[0], bestTheirs[0]);
    report("download", bytes, bestOurs[1], bestTheirs[1]);
    return 0;
}

const bench::Registration registration("cambrel_sftp", run);

} // namespace bench_cambrel_sftp

// Fetching and checking a firmware archive (64 MiB by default) from nginx on 127.0.0.1 through
// the firmware download service, beside the same two files (the archive's digest file and the
// archive) fetched by one `curl` on one connection, the archive flushed to the disk by `sync -f`
// (the service keeps it only once it is stored for good), followed by `md5sum` of it. The
// service takes the archive's MD5 while the bytes arrive, so the target is to be no slower, in
// wall time, than the tools one after the other. Both results are checked against the
// served file's digest before any figure is printed. Five rounds, the two taking turns at going
// first; the median of their ratios counts. Exit code 2: the target was missed.
#include "Benches.h"
#include "support/MessageLoop.h"
#include "support/NginxTestServer.h"
#include "support/SshTestServer.h"
#include "update/FirmwareDataOTA.h"

#include "BenchTiming.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace bench_firmware_download {

using namespace tessiv::test;

namespace {

juce::String md5Of(const juce::File& f)
{
    const auto out = toolOutput({ "/usr/bin/md5sum", f.getFullPathName() });
    return out ? out->upToFirstOccurrenceOf(" ", false, false) : juce::String();
}

juce::String consoleManifest(const juce::String& host)
{
    return "{\"master-version\": {\"os-version\": \"1.0.0\", \"os-URL\": \"" + host
           + "/archive.tar.gz\", \"os-md5\": \"" + host + "/archive.md5\"}}";
}

} // namespace

int run(int argc, char** argv)
{
    const int mib = argc > 1 ? std::max(1, std::atoi(argv[1])) : 64;
    juce::ScopedJuceInitialiser_GUI juce;
    const auto root = juce::File::getSpecialLocation(juce::File::tempDirectory).getNonexistentChildFile("tessiv-fw-bench", "");
    const auto served = root.getChildFile("served");
    served.createDirectory();
    {
        juce::MemoryBlock data((size_t) mib << 20);
        juce::Random(64).fillBitsRandomly(data.getData(), data.getSize());
        served.getChildFile("archive.tar.gz").replaceWithData(data.getData(), data.getSize());
    }
    const auto digest = md5Of(served.getChildFile("archive.tar.gz"));
    served.getChildFile("archive.md5").replaceWithText(digest + "\n");

    int result = 0;
    {
        NginxTestServer nginx(served, root.getChildFile("nginx"));
        if (! nginx.isReady())
        {
            std::printf("nginx could not be started\n");
            root.deleteRecursively();
            return 1;
        }
        const auto peerFile = root.getChildFile("curl.tar.gz");
        const auto peerDigest = root.getChildFile("curl.md5");
        double oursCpu = 0;
        int oursRuns = 0;
        // Ours: the service fetches the digest file, then the archive, taking its MD5 as it arrives.
        const auto ours = [&]() -> double {
            FirmwareDataOTA::Options options;
            options.http = platform::makeCurlHttpClient();
            options.service = "https://" + nginx.hostAndPort() + "/";
            options.archive.extraCertificates = nginx.authorityFile().getFullPathName();
            options.digest.extraCertificates = nginx.authorityFile().getFullPathName();
            options.folder = root.getChildFile("cache");
            // A fresh folder each run: the archive is downloaded, not taken from the cache.
            options.folder.deleteRecursively();
            FirmwareDataOTA service(false, "{}", consoleManifest(nginx.hostAndPort()), "", options);
            bool finished = false;
            service.downloadFinished.connect([&finished] { finished = true; });
            HidDeviceInfo console;
            console.productId = 48;
            std::unique_ptr<juce::InputStream> stream;
            const auto t = bench::timeInProcess([&] {
                service.PrepareForDevice(console, false);
                if (! pumpUntil([&] { return finished; }, 600000))
                    return false;
                stream = service.GetFirmwareStream(console);
                return stream != nullptr;
            });
            if (! t.ok() || md5Of(service.ArchiveFile()) != digest || stream->getTotalLength() != ((juce::int64) mib << 20))
            {
                std::printf("the service did not deliver the archive\n");
                return -1;
            }
            oursCpu += t.cpu;
            ++oursRuns;
            return t.wall;
        };
        // The tools: one curl fetching the same two files (on one connection), then md5sum.
        const auto peer = [&]() -> double {
            peerFile.deleteFile();
            peerDigest.deleteFile();
            const auto c = bench::timeCommand("curl -s --cacert '" + nginx.authorityFile().getFullPathName().toStdString()
                                              + "' -o '" + peerDigest.getFullPathName().toStdString() + "' "
                                              + (nginx.baseAddress() + "archive.md5").toStdString() + " -o '"
                                              + peerFile.getFullPathName().toStdString() + "' "
                                              + (nginx.baseAddress() + "archive.tar.gz").toStdString());
            // The service stores the archive for good (fsync) before it calls it fetched; curl
            // does not, so the archive is flushed after it, as `sync -f` does.
            const auto f = bench::timeCommand("sync -f '" + peerFile.getFullPathName().toStdString() + "'");
            const auto m = bench::timeCommand("md5sum '" + peerFile.getFullPathName().toStdString() + "' > /dev/null");
            if (! c.ok() || ! f.ok() || ! m.ok() || md5Of(peerFile) != digest || peerDigest.loadFileAsString().trim() != digest)
            {
                std::printf("curl did not deliver the archive and its digest\n");
                return -1;
            }
            return c.wall + f.wall + m.wall;
        };
        // Five rounds, the two taking turns at going first; the median of the rounds' ratios counts.
        const auto rounds = bench::interleave(5, ours, peer);
        if (! rounds.ok)
            result = 1;
        oursCpu /= std::max(1, oursRuns);
        if (result == 0)
        {
            std::printf("%d MiB archive from nginx on 127.0.0.1, both copies checked with md5sum; ours %.3f s cpu "
                        "(mean)\n", mib, oursCpu);
            bench::Outcome outcome;
            outcome.judge("fetch and check vs curl -o + sync -f + md5sum (wall)", rounds, 1.0);
            result = outcome.exitCode();
        }
    }
    root.deleteRecursively();
    return result;
}

const bench::Registration registration("firmware_download", run);

} // namespace bench_firmware_download

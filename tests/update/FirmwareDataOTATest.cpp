// The firmware download service: versions from the manifests and the built-in images, the
// answers to a device updater, and the download job against nginx on 127.0.0.1 (and
// openssl s_server for a body without a length), on a clock the tests move.
#include "update/FirmwareDataOTA.h"

#include "platform/HttpClient.h"
#include "platform/PrivateFiles.h"
#include "support/MessageLoop.h"
#include "support/NginxTestServer.h"
#include "support/SshTestServer.h"
#include "support/Tools.h"
#include "update/FirmwareImages.h"
#include "update/UpdateServer.h"
#include "update/UpdateTables.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using tessiv::test::NginxTestServer;
using tessiv::test::pumpMessages;
using tessiv::test::pumpUntil;
using tessiv::test::toolOutput;
using tessiv::test::makeTempFolder;
using tessiv::test::md5Of;
using tessiv::test::UnannouncedLengthServer;

namespace {

// Wraps a bare product number in the optional that the service takes, where an empty optional
// means no device. The other fields keep their defaults.
std::optional<HidDeviceInfo> device(std::uint16_t productId)
{
    HidDeviceInfo info;
    info.productId = productId;
    return info;
}

// Reads from the stream's current position to its end, so a second call on the same stream finds
// nothing more.
juce::MemoryBlock readAll(juce::InputStream& in)
{
    juce::MemoryBlock bytes;
    in.readIntoMemoryBlock(bytes);
    return bytes;
}

// Placeholder images of the listed names and sizes, each filled from its name.
class PlaceholderImages
{
public:
    // The lookup runs at each request, not here, so it can be installed before the body fills the
    // map, and a test can change an image later. An unknown name gives an empty span.
    PlaceholderImages()
        : scope([this](const char* name) -> std::span<const std::uint8_t> {
              const auto it = images.find(name);
              return it == images.end() ? std::span<const std::uint8_t> {}
                                        : std::span<const std::uint8_t>(it->second);
          })
    {
        // Several entries can name the same image, and either pointer can be null. Filling each
        // name once keeps one buffer per image, which the test for the shared image of product 21
        // relies on.
        for (const auto& e : FirmwareImages::table())
            for (const auto& image : { e.image, e.alternate })
                if (image && images.count(image->name) == 0)
                {
                    auto& bytes = images[image->name];
                    bytes.resize(image->size);
                    // Seeding from the name gives the same bytes in every run and different bytes
                    // for different images, so handing out the wrong image shows up in a
                    // comparison.
                    juce::Random random(juce::String(image->name).hashCode64());
                    random.fillBitsRandomly(bytes.data(), bytes.size());
                }
    }
    std::map<std::string, std::vector<std::uint8_t>> images;

private:
    // Declared after the map, so it is destroyed first and the lookup never runs on a map that is
    // gone.
    FirmwareImages::ScopedResources scope;
};

// Counts the service's signals.
struct Signals
{
    // The lambdas hold this object's address, so it must stay where it was built and not be copied
    // or moved.
    explicit Signals(FirmwareDataOTA& s)
    {
        s.downloadStarted.connect([this] { ++started; });
        s.downloadFinished.connect([this] { ++finished; });
        s.readyWithoutDownload.connect([this] { ++ready; });
    }
    int started = 0, finished = 0, ready = 0;
};

const juce::String emptyDevices = "{}";

} // namespace

// ---- versions, built-in images and the answers that need no download

TEST(FirmwareDataOTA, AnswersAtOnceForProductsItDoesNotDownload)
{
    PlaceholderImages placeholders;
    const juce::String devices = R"({"quillo-manifest": {"main-version": {"update-version": "1.2.0"}},
                                     "kovra-manifest": {"main-version": {"update-version": "1.0.8",
                                         "firmware-URL": "x/k.tar.gz", "firmware-md5": "x/k.md5"}}})";
    FirmwareDataOTA::Options options;
    // No responses are set, so a download that does start ends without an archive. That is enough
    // here, where only the choice between download and built-in image counts.
    options.http = std::make_shared<platform::FakeHttpClient>();
    options.folder = makeTempFolder("tessiv-fw");

    struct Case
    {
        const char* what;
        bool useManifests;
        std::uint16_t product;
        bool noDownload;
        bool expectReady;
        FirmwareVersion version;
    };
    // The manifest wins unless the built-in image is newer: for product 35, 1.2.0 loses to 1.2.1
    // and the answer is immediate, while for 58 an equal 1.0.8 still leads to a download. The
    // fourth column asks for no download and turns that same product into an immediate answer.
    const std::vector<Case> cases {
        { "not served (the interface's loader): built in", true, 10, false, true, { 1, 3, 1 } },
        { "manifests not used: built in", false, 58, false, true, { 1, 0, 8 } },
        { "the manifest is older than the built-in image", true, 35, false, true, { 1, 2, 1 } },
        { "the manifest equals the built-in image: downloaded", true, 58, false, false, { 1, 0, 8 } },
        { "the updater writes a built-in image", true, 58, true, true, { 1, 0, 8 } },
        { "a console is downloaded even without the manifests", false, 48, false, false, {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        FirmwareDataOTA service(c.useManifests, devices, "", "", options);
        Signals signals(service);
        EXPECT_EQ(service.GetAvailableVersion(c.product), c.version);
        service.PrepareForDevice(device(c.product), c.noDownload);
        // Checked before any message is pumped, so the signal must have been sent before
        // PrepareForDevice returned.
        EXPECT_EQ(signals.ready, c.expectReady ? 1 : 0) << "answered on the calling thread";
        // True at once when no download is expected. Otherwise it waits for the job to end before
        // the service goes out of scope.
        pumpUntil([&] { return signals.finished > 0 || c.expectReady; }, 30000);
        EXPECT_EQ(signals.started, c.expectReady ? 0 : 1);
        // The case where the updater writes the image itself is left out, as it takes no stream
        // from the service.
        if (c.expectReady && ! c.noDownload)
        {
            auto stream = service.GetFirmwareStream(device(c.product));
            ASSERT_NE(stream, nullptr);
            const auto expected = FirmwareDataOTA::GetEmbeddedImage(c.product, false);
            EXPECT_EQ(readAll(*stream), readAll(*expected));
        }
    }
    options.folder.deleteRecursively();
}

TEST(FirmwareDataOTA, IgnoresAPreparationWithoutADevice)
{
    FirmwareDataOTA::Options options;
    options.http = std::make_shared<platform::FakeHttpClient>();
    FirmwareDataOTA service(true, emptyDevices, "", "", options);
    Signals signals(service);
    service.PrepareForDevice(std::nullopt, false);
    // Gives a signal that was only queued the chance to arrive. The counts can only grow, so a sum
    // of zero means that none of the three was sent.
    pumpMessages();
    EXPECT_EQ(signals.started + signals.finished + signals.ready, 0);
    EXPECT_EQ(service.state.load(), 0);
    EXPECT_EQ(service.GetFirmwareStream(std::nullopt), nullptr);
}

TEST(FirmwareDataOTA, EndsAtOnceWithoutTheDevicesManifest)
{
    FirmwareDataOTA::Options options;
    options.http = std::make_shared<platform::FakeHttpClient>();
    // With the first argument true, product 48 is looked up in the devices manifest, which is
    // empty here. The address in the console manifest does not stand in for it, yet the job still
    // signals its start and its end.
    FirmwareDataOTA service(true, "", R"({"master-version": {"os-URL": "h/a"}})", "", options);
    Signals signals(service);
    service.PrepareForDevice(device(48), false);
    EXPECT_TRUE(pumpUntil([&] { return signals.finished == 1; }));
    EXPECT_EQ(signals.started, 1);
    EXPECT_EQ(service.GetFirmwareStream(device(48)), nullptr);
}

TEST(FirmwareDataOTA, HandsOutBuiltInImagesOverTheResourcesOfTheListedSize)
{
    {
        PlaceholderImages placeholders;
        EXPECT_EQ(FirmwareDataOTA::GetEmbeddedImage(41, true), nullptr) << "wireless: no alternate";
        EXPECT_EQ(FirmwareDataOTA::GetEmbeddedImage(105, false), nullptr) << "a version but no image";
        EXPECT_EQ(FirmwareDataOTA::GetEmbeddedVersion(105), (FirmwareVersion { 1, 0, 4 }));
        EXPECT_EQ(FirmwareDataOTA::GetEmbeddedImage(200, false), nullptr);
        EXPECT_EQ(FirmwareDataOTA::GetEmbeddedVersion(200), FirmwareVersion {});

        // Product 21 names the same image as standard and alternate. Equal data pointers show that
        // both streams read the one buffer in place.
        auto standard = FirmwareDataOTA::GetEmbeddedImage(21, false);
        auto alternate = FirmwareDataOTA::GetEmbeddedImage(21, true);
        ASSERT_NE(standard, nullptr);
        ASSERT_NE(alternate, nullptr);
        EXPECT_EQ(standard->getData(), alternate->getData()) << "one image, not copied";
        EXPECT_EQ(standard->getDataSize(), 39936u);

        auto older = FirmwareDataOTA::GetEmbeddedImage(8, true);
        ASSERT_NE(older, nullptr);
        EXPECT_EQ(older->getDataSize(), 22528u);
        // The stream points into the placeholder's own vector, so that vector must not be resized
        // while the stream is in use.
        EXPECT_EQ(older->getData(), placeholders.images["Welko v1.0.0.bin"].data());

        // The table still lists the full size, so a resource of 100 bytes no longer fits its entry
        // and must be refused instead of handed out cut short.
        placeholders.images["Talvo_1.07_7e0e1bc.zip"].resize(100);
        EXPECT_EQ(FirmwareDataOTA::GetEmbeddedImage(99, false), nullptr) << "an image of another size";
    }
    // This build carries no images: none is handed out.
    EXPECT_EQ(FirmwareDataOTA::GetEmbeddedImage(21, false), nullptr);
}

TEST(FirmwareDataOTA, ReadsTheVersionsOfEachFamilyFromItsManifest)
{
    // The entries that must not be read carry versions of 9 and up, so a lookup in the wrong
    // channel would win and show at once. The same channel name is right for one family and wrong
    // for another: "master-version" counts for 68 but not for 56.
    const juce::String devices = R"({
        "master-version": {"os-version": "3.4.5"},
        "vocalo-manifest": {"main-version": {"os-version": "1.9.2"}, "master-version": {"os-version": "9.9.9"}},
        "dovra-manifest": {"master-version": {"update-version": "1.5.0"}, "main-version": {"update-version": "9.0.0"}}})";
    // Empty options are enough because this test only asks for versions and never prepares a
    // device.
    FirmwareDataOTA service(true, devices, "", "", {});
    struct Case
    {
        std::uint16_t product;
        FirmwareVersion expected;
    };
    for (const auto& c : std::vector<Case> { { 48, { 3, 4, 5 } },   // the devices manifest's top level
                                             { 79, { 3, 4, 5 } },
                                             { 56, { 1, 9, 2 } },   // streaming console: its own entry
                                             { 68, { 1, 5, 0 } },   // "master-version" for this family
                                             { 99, { 1, 0, 7 } },   // no entry: 0.0.0 loses to the built-in
                                             { 26, { 2, 1, 3 } } }) // no entry: older than built in
        EXPECT_EQ(service.GetAvailableVersion(c.product), c.expected) << c.product;
    EXPECT_TRUE(service.UsesBuiltIn(26));
    EXPECT_FALSE(service.UsesBuiltIn(68));

    // An empty text acts like a manifest without entries: product 48 has no built-in version and
    // gets the default value, while product 10 falls back to its built-in 1.3.1.
    FirmwareDataOTA noManifest(true, "", "", "", {});
    EXPECT_EQ(noManifest.GetAvailableVersion(48), FirmwareVersion {});
    // JUCE's parser goes down a call per level: this deep, it ran out of stack.
    FirmwareDataOTA deepManifest(true, juce::String::repeatedString("[", 100000), "", "", {});
    EXPECT_EQ(deepManifest.GetAvailableVersion(48), FirmwareVersion {});
    EXPECT_EQ(noManifest.GetAvailableVersion(10), (FirmwareVersion { 1, 3, 1 }));
    // Unlike GetAvailableVersion just above, this call does not fall back to the built-in 1.3.1.
    EXPECT_EQ(noManifest.GetAvailableVersionIfKnown(10, false), FirmwareVersion {});
}

TEST(FirmwareDataOTA, ReadsTheConsoleFamiliesVersions)
{
    const juce::String console = R"({"master-version": {"os-version": "1.17.3"}})";
    const juce::String devices = R"({"master-version": {"os-version": "4.0.0"},
                                     "vocalo-manifest": {"main-version": {"os-version": "2.1.0"},
                                                         "beta-version": {"os-version": "9.0.0"}}})";
    // The product decides where in the text to look: 48 and 79 read the top level, 56 its own
    // entry. So 56 yields 2.1.0, neither the 4.0.0 of the top level nor the 9.0.0 of the beta
    // channel.
    EXPECT_EQ(latestStreamingConsoleVersion(48, console), (FirmwareVersion { 1, 17, 3 }));
    EXPECT_EQ(latestStreamingConsoleVersion(79, console), (FirmwareVersion { 1, 17, 3 }));
    EXPECT_EQ(latestStreamingConsoleVersion(56, devices), (FirmwareVersion { 2, 1, 0 }));
    // Text that is empty, malformed or nested too deeply gives the default version rather than an
    // error. The last case nests objects, where the test above nests arrays.
    EXPECT_EQ(latestStreamingConsoleVersion(48, ""), FirmwareVersion {});
    EXPECT_EQ(latestStreamingConsoleVersion(48, "{not json"), FirmwareVersion {});
    EXPECT_EQ(latestStreamingConsoleVersion(48, juce::String::repeatedString("{\"a\":", 100000)), FirmwareVersion {});
}

TEST(FirmwareDataOTA, FailsAPhaseThatOutlastsItsLimitOnTheClock)
{
    auto http = std::make_shared<platform::FakeHttpClient>();
    http->responses["https://h/k.md5"] = { 200, juce::MemoryBlock("x", 1), {} };
    // The response exists but is held back, so the job stays in its first download until the clock
    // ends it.
    http->stalled.insert("https://h/k.md5");
    platform::FakeClock clock;
    FirmwareDataOTA::Options options;
    options.http = http;
    options.folder = makeTempFolder("tessiv-fw");
    options.clock = &clock;
    options.stepMs = 5;
    options.service = "https://h/";
    FirmwareDataOTA service(true, R"({"kovra-manifest": {"main-version": {"update-version": "2.0.0",
        "firmware-URL": "h/k.tar.gz", "firmware-md5": "h/k.md5"}}})", "", "", options);
    Signals signals(service);
    EXPECT_EQ(service.GetAvailableVersion(58), (FirmwareVersion { 2, 0, 0 }));
    service.PrepareForDevice(device(58), false);
    // The clock may only move once the job is in this phase, as the time has to pass inside the
    // phase it is meant to outlast.
    ASSERT_TRUE(pumpUntil([&] { return service.state == 2; }));
    // One millisecond short of the limit. The job must still run after 179999 ms and fail at
    // exactly 180000, so the limit itself already counts as too long.
    clock.advance(179999);
    // The job reads the fake clock but runs in real time, so it needs this pause to notice the new
    // time before the count is checked.
    pumpMessages(50);
    EXPECT_EQ(signals.finished, 0);
    clock.advance(1);
    EXPECT_TRUE(pumpUntil([&] { return signals.finished == 1; }));
    EXPECT_EQ(service.GetFirmwareStream(device(58)), nullptr);
    options.folder.deleteRecursively();
}

// Two products of the devices manifest on the service "https://updates.test/": 58's archive is
// served with its MD5 file, 62's both answer 404.
struct TwoProducts
{
    // The digest is taken from a file, so the archive is written for a moment beside the service's
    // folder and not inside it. The folder then holds only what the service stores. The text is
    // plain ASCII, so its length in characters is also its length in bytes.
    TwoProducts()
    {
        const juce::String text = "archive of 58";
        archive.append(text.toRawUTF8(), (size_t) text.length());
        options.folder = makeTempFolder("tessiv-fw");
        const auto served = options.folder.getSiblingFile(options.folder.getFileName() + "-served.tar.gz");
        served.replaceWithData(archive.getData(), archive.getSize());
        const auto digest = md5Of(served);
        served.deleteFile();
        http->responses["https://updates.test/fw/58.tar.gz"] = { 200, archive, {} };
        http->responses["https://updates.test/fw/58.md5"]
            = { 200, juce::MemoryBlock(digest.toRawUTF8(), (size_t) digest.length()), {} };
        options.http = http;
        options.service = "https://updates.test/";
        options.stepMs = 5;
    }
    ~TwoProducts() { options.folder.deleteRecursively(); }

    // The hosts can be set separately for the archive and the MD5 file of product 58. Version
    // 9.0.0 is above the built-in ones, so both products are downloaded instead of being answered
    // from a built-in image.
    static juce::String manifest(const juce::String& host58 = "updates.test", const juce::String& md5Host58 = "updates.test")
    {
        return R"({"kovra-manifest": {"main-version": {"update-version": "9.0.0",
                       "firmware-URL": ")" + host58 + R"(/fw/58.tar.gz", "firmware-md5": ")" + md5Host58 + R"(/fw/58.md5"}},
                   "hobra-manifest": {"main-version": {"update-version": "9.0.0",
                       "firmware-URL": "updates.test/fw/62.tar.gz", "firmware-md5": "updates.test/fw/62.md5"}}})";
    }

    // Prepares the product and waits for the job's end.
    static bool prepare(FirmwareDataOTA& service, Signals& signals, std::uint16_t product)
    {
        // Waits for one more end than before, so the same service can be prepared several times. A
        // false result means the wait ran out. A job that failed also ends, so callers check the
        // stream for success.
        const int before = signals.finished;
        service.PrepareForDevice(device(product), false);
        return pumpUntil([&] { return signals.finished > before; }, 30000);
    }

    // Shared with the options, so a test can read the list of requests after the service has used
    // the client.
    std::shared_ptr<platform::FakeHttpClient> http = std::make_shared<platform::FakeHttpClient>();
    FirmwareDataOTA::Options options;
    juce::MemoryBlock archive;
};

TEST(FirmwareDataOTA, HandsAnArchiveOnlyToTheProductItWasPreparedFor)
{
    TwoProducts products;
    {
        FirmwareDataOTA service(true, TwoProducts::manifest(), "", "", products.options);
        Signals signals(service);
        ASSERT_TRUE(TwoProducts::prepare(service, signals, 58));
        // Asked before the right product on purpose: a refused request must not use up the archive
        // that is waiting for 58.
        EXPECT_EQ(service.GetFirmwareStream(device(62)), nullptr) << "another product's archive";
        auto stream = service.GetFirmwareStream(device(58));
        ASSERT_NE(stream, nullptr) << "still there for its own product";
        EXPECT_EQ(readAll(*stream), products.archive);
    }
    {
        // Not taken, then the next product's download fails: nothing is left to hand out.
        FirmwareDataOTA service(true, TwoProducts::manifest(), "", "", products.options);
        Signals signals(service);
        ASSERT_TRUE(TwoProducts::prepare(service, signals, 58));
        ASSERT_TRUE(TwoProducts::prepare(service, signals, 62));
        // Shows that the second preparation really reached the network, so the empty result is not
        // just a job that ended early.
        EXPECT_TRUE(products.http->requested.contains("https://updates.test/fw/62.md5"));
        EXPECT_EQ(service.GetFirmwareStream(device(62)), nullptr);
        EXPECT_EQ(service.GetFirmwareStream(device(58)), nullptr) << "dropped by the new preparation";
    }
    {
        // A new preparation of the same product starts afresh too.
        FirmwareDataOTA service(true, TwoProducts::manifest(), "", "", products.options);
        Signals signals(service);
        ASSERT_TRUE(TwoProducts::prepare(service, signals, 58));
        // With no download allowed the answer is immediate. No placeholder images are installed
        // here, so a stream could only be the archive left by the first preparation, and there
        // must be none.
        service.PrepareForDevice(device(58), true);
        EXPECT_EQ(signals.ready, 1);
        EXPECT_EQ(service.GetFirmwareStream(device(58)), nullptr);
    }
}

TEST(FirmwareDataOTA, FetchesManifestAddressesOnlyFromTheUpdateService)
{
    struct Case
    {
        const char* what;
        juce::String archiveHost, md5Host, service;
        bool fetched;
    };
    // The host must match as a whole: an added port or user name makes it another address. One
    // foreign address out of the two is enough to refuse the job.
    const std::vector<Case> cases {
        { "both on the service", "updates.test", "updates.test", "https://updates.test/", true },
        { "archive on another host", "elsewhere.test", "updates.test", "https://updates.test/", false },
        { "MD5 file on another host", "updates.test", "elsewhere.test", "https://updates.test/", false },
        { "another port of the service's host", "updates.test:8443", "updates.test", "https://updates.test/", false },
        { "a user named before the host", "x@updates.test", "updates.test", "https://updates.test/", false },
        { "no service", "updates.test", "updates.test", "", false },
        { "the reserved service", "updates.test", "updates.test", "https://updates.tessiv.invalid/", false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Built anew for each case, because the list of requests is checked and would otherwise
        // carry over.
        TwoProducts products;
        products.options.service = c.service;
        // The other host serves the same files.
        for (const auto* host : { "elsewhere.test", "updates.test:8443", "x@updates.test" })
            for (const auto* file : { "/fw/58.tar.gz", "/fw/58.md5" })
                products.http->responses[juce::String("https://") + host + file]
                    = products.http->responses[juce::String("https://updates.test") + file];
        FirmwareDataOTA service(true, TwoProducts::manifest(c.archiveHost, c.md5Host), "", "", products.options);
        Signals signals(service);
        // A refused job still signals its end, so this wait succeeds in every case and only the
        // stream tells them apart.
        ASSERT_TRUE(TwoProducts::prepare(service, signals, 58));
        EXPECT_EQ(service.GetFirmwareStream(device(58)) != nullptr, c.fetched);
        // The two requests are the MD5 file and the archive. In the refused cases the list is
        // empty even if one address is good, so both are checked before the first request goes
        // out.
        if (c.fetched)
            EXPECT_EQ(products.http->requested.size(), 2);
        else
            EXPECT_TRUE(products.http->requested.isEmpty()) << "refused before anything is asked: "
                                                            << products.http->requested.joinIntoString(" ");
    }
}

// ---- downloads against nginx

class FirmwareDownloadTest : public ::testing::Test
{
protected:
    // The initialisers use one another in the order of the members: the cache path is derived from
    // root, and the server needs root and work. The cache lies beside the served tree, and its
    // nested folders are not created here, so the service has to make them.
    FirmwareDownloadTest()
        : root(makeTempFolder("tessiv-firmware-served")),
          work(makeTempFolder("tessiv-nginx")),
          cache(root.getSiblingFile(root.getFileName() + "-cache").getChildFile("QUOR/Tessiv/firmware")),
          server(root, work)
    {
        // A fixed seed makes the archive the same in every run.
        juce::Random random(48);
        archive.setSize(300 * 1024);
        random.fillBitsRandomly(archive.getData(), archive.getSize());
        root.getChildFile("fw").createDirectory();
        root.getChildFile("fw/bravix.tar.gz").replaceWithData(archive.getData(), archive.getSize());
        digest = md5Of(root.getChildFile("fw/bravix.tar.gz"));
        root.getChildFile("fw/bravix.md5").replaceWithText(digest + "\n");
        // A well-formed digest that does not match. The next two hold the right digest, once in
        // capitals and once followed by a file name as md5sum prints it.
        root.getChildFile("fw/other.md5").replaceWithText(juce::String::repeatedString("0", 32));
        root.getChildFile("fw/capitals.md5").replaceWithText(digest.toUpperCase() + "\n");
        root.getChildFile("fw/named.md5").replaceWithText(digest + "  bravix.tar.gz\n");
        // At 2 MiB it exceeds the 1 MiB limit of one test and takes long enough on the slowed path
        // of another.
        juce::MemoryBlock big(2 * 1024 * 1024);
        random.fillBitsRandomly(big.getData(), big.getSize());
        root.getChildFile("fw/big.tar.gz").replaceWithData(big.getData(), big.getSize());
        root.getChildFile("fw/big.md5").replaceWithText(md5Of(root.getChildFile("fw/big.tar.gz")));
    }

    ~FirmwareDownloadTest() override
    {
        root.deleteRecursively();
        work.deleteRecursively();
        // Three steps up from QUOR/Tessiv/firmware lead to the "-cache" folder itself, so nothing
        // of it is left beside root.
        cache.getParentDirectory().getParentDirectory().getParentDirectory().deleteRecursively();
    }

    // The console manifest naming `archivePath` and `md5Path` on the server.
    juce::String consoleManifest(const juce::String& host, const juce::String& archivePath, const juce::String& md5Path)
    {
        // Handed to a juce::var below, which counts references and deletes the object, so neither
        // pointer is deleted here.
        auto* channel = new juce::DynamicObject();
        channel->setProperty("os-version", "1.20.0");
        channel->setProperty("os-URL", host + archivePath);
        channel->setProperty("os-md5", host + md5Path);
        auto* manifest = new juce::DynamicObject();
        manifest->setProperty("master-version", juce::var(channel));
        return juce::JSON::toString(juce::var(manifest));
    }

    // Both downloads must accept the test server's own certificate authority, and the service
    // address must be that server, or the manifest's addresses would be refused. The clock stands
    // still unless a test moves it, so a slow machine cannot run into a phase limit.
    FirmwareDataOTA::Options options(const juce::File& authority)
    {
        FirmwareDataOTA::Options o;
        o.http = platform::makeCurlHttpClient();
        o.archive.extraCertificates = authority.getFullPathName();
        o.digest.extraCertificates = authority.getFullPathName();
        o.service = server.baseAddress();
        o.folder = cache;
        o.clock = &clock;
        o.stepMs = 5;
        return o;
    }

    // Prepares product 48 and waits for the job's end.
    bool prepare(FirmwareDataOTA& service, Signals& signals)
    {
        // Counts from the current value, so a test can prepare twice with one service. The wait is
        // in real time and independent of the fake clock.
        const int before = signals.finished;
        service.PrepareForDevice(device(48), false);
        return pumpUntil([&] { return signals.finished > before; }, 120000);
    }

    juce::File root, work, cache;
    NginxTestServer server;
    platform::FakeClock clock;
    juce::MemoryBlock archive;
    juce::String digest;
};

TEST_F(FirmwareDownloadTest, DownloadsChecksAndHandsOutTheArchiveOnce)
{
    ASSERT_TRUE(server.isReady());
    // Start-up's own fetch of the manifests, from the same server.
    root.getChildFile(UpdateTables::consoleManifestPath)
        .replaceWithText(consoleManifest(server.hostAndPort(), "/fw/bravix.tar.gz", "/fw/bravix.md5"));
    root.getChildFile(UpdateTables::devicesManifestPath).replaceWithText(emptyDevices);
    platform::HttpOptions limits;
    limits.extraCertificates = server.authorityFile().getFullPathName();
    const UpdateServer updates(platform::makeCurlHttpClient(), server.baseAddress(), limits);
    // The texts come back in the order of the paths and go to the constructor in that same order:
    // devices, console, compact console.
    const auto texts = updates.DownloadTexts({ UpdateTables::devicesManifestPath, UpdateTables::consoleManifestPath,
                                               UpdateTables::compactConsoleManifestPath },
                                             60000);

    // With the first argument false, product 48 takes its address from the console manifest, so
    // the empty devices manifest does not matter.
    FirmwareDataOTA service(false, texts[0], texts[1], texts[2], options(server.authorityFile()));
    Signals signals(service);
    std::vector<double> progress;
    service.progress.changed.connect([&progress](double p) { progress.push_back(p); });
    ASSERT_TRUE(prepare(service, signals));
    EXPECT_EQ(signals.started, 1);
    EXPECT_EQ(signals.ready, 0);
    EXPECT_EQ(service.ArchiveUrl(), server.baseAddress() + "fw/bravix.tar.gz");

    // The archive in the private folder is the served file, and so is the stream.
    EXPECT_TRUE(toolOutput({ "/usr/bin/cmp", service.ArchiveFile().getFullPathName(),
                          root.getChildFile("fw/bravix.tar.gz").getFullPathName() }));
    auto stream = service.GetFirmwareStream(device(48));
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(readAll(*stream), archive);
    // The first call used up the permission to take the archive, not the file, which the checks
    // below still find in the folder.
    EXPECT_EQ(service.GetFirmwareStream(device(48)), nullptr) << "handed out once";
    ASSERT_FALSE(progress.empty());
    EXPECT_DOUBLE_EQ(progress.back(), 1.0);

    struct stat folder {}, file {};
    ASSERT_EQ(::stat(cache.getFullPathName().toRawUTF8(), &folder), 0);
    // The folder is open to its owner alone. For the file only the bits of group and others are
    // checked, so the owner's bits may vary.
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat(service.ArchiveFile().getFullPathName().toRawUTF8(), &file), 0);
    EXPECT_EQ(file.st_mode & 0077, 0u);

    // A second preparation fetches a fresh MD5 file and keeps the matching archive.
    ASSERT_TRUE(prepare(service, signals));
    // The server's record of a request can lag behind the client, so the count is waited for. The
    // archive's count stays at 1, which shows that the stored file was checked against the new
    // digest and handed out again.
    EXPECT_TRUE(pumpUntil([&] { return server.served("/fw/bravix.md5") == 2; }));
    EXPECT_EQ(server.served("/fw/bravix.tar.gz"), 1) << server.requests().joinIntoString("\n");
    stream = service.GetFirmwareStream(device(48));
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(readAll(*stream), archive);
}

// An archive of several of the pieces that the download starts storing on the disk while the
// rest arrives, and part of one more: it is stored whole.
TEST_F(FirmwareDownloadTest, StoresAnArchiveOfManyPiecesWhole)
{
    ASSERT_TRUE(server.isReady());
    juce::MemoryBlock large(9 * 1024 * 1024 + 123);
    juce::Random(9).fillBitsRandomly(large.getData(), large.getSize());
    root.getChildFile("fw/large.tar.gz").replaceWithData(large.getData(), large.getSize());
    root.getChildFile("fw/large.md5").replaceWithText(md5Of(root.getChildFile("fw/large.tar.gz")));
    FirmwareDataOTA service(false, emptyDevices,
                            consoleManifest(server.hostAndPort(), "/fw/large.tar.gz", "/fw/large.md5"), "",
                            options(server.authorityFile()));
    Signals signals(service);
    ASSERT_TRUE(prepare(service, signals));
    auto stream = service.GetFirmwareStream(device(48));
    ASSERT_NE(stream, nullptr);
    EXPECT_TRUE(readAll(*stream) == large);
}

TEST_F(FirmwareDownloadTest, TakesTheDigestFileAsTheDigestAloneInAnyCase)
{
    ASSERT_TRUE(server.isReady());
    struct Case
    {
        const char* md5Path;
        bool passes;
    };
    // Letter case does not matter, but text after the digest does: a line with a file name is
    // refused even though its digest is right. All cases use the same cache folder, so whatever an
    // earlier one left there must also be gone after a failing one.
    for (const auto& c : std::vector<Case> { { "/fw/capitals.md5", true },
                                             { "/fw/named.md5", false },
                                             { "/fw/other.md5", false } })
    {
        SCOPED_TRACE(c.md5Path);
        FirmwareDataOTA service(false, emptyDevices, consoleManifest(server.hostAndPort(), "/fw/bravix.tar.gz", c.md5Path),
                                "", options(server.authorityFile()));
        Signals signals(service);
        ASSERT_TRUE(prepare(service, signals));
        EXPECT_EQ(service.GetFirmwareStream(device(48)) != nullptr, c.passes);
        EXPECT_EQ(service.ArchiveFile().existsAsFile(), c.passes) << "an archive that fails is not kept";
    }
}

TEST_F(FirmwareDownloadTest, FailsTheJobOnAnyFaultOfEitherDownload)
{
    ASSERT_TRUE(server.isReady());
    struct Case
    {
        const char* what;
        juce::String archivePath, md5Path;
        juce::int64 archiveLimit;
    };
    // The sizes are in bytes: 64 << 20 is 64 MiB, far above every archive here, and 1 << 20 is 1
    // MiB, half of big.tar.gz. That case has a matching digest, so only the limit can fail it.
    const std::vector<Case> cases {
        { "archive missing (404)", "/fw/missing.tar.gz", "/fw/bravix.md5", 64 << 20 },
        { "MD5 file missing (404)", "/fw/bravix.tar.gz", "/fw/missing.md5", 64 << 20 },
        { "redirect to http", "/to-http/fw/bravix.tar.gz", "/fw/bravix.md5", 64 << 20 },
        { "MD5 file redirected to http", "/fw/bravix.tar.gz", "/to-http/fw/bravix.md5", 64 << 20 },
        { "archive larger than allowed", "/fw/big.tar.gz", "/fw/big.md5", 1 << 20 },
        { "empty address", "", "/fw/bravix.md5", 64 << 20 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto o = options(server.authorityFile());
        o.archive.maxBytes = c.archiveLimit;
        // The host is dropped along with the path, so the manifest holds a truly empty address
        // instead of a bare host name.
        const auto manifest = consoleManifest(c.archivePath.isEmpty() ? juce::String() : server.hostAndPort(),
                                              c.archivePath, c.md5Path);
        FirmwareDataOTA service(false, emptyDevices, manifest, "", o);
        Signals signals(service);
        // Each fault still ends the job with its signal. Failure shows only in the absent stream
        // and in no archive being left behind.
        ASSERT_TRUE(prepare(service, signals));
        EXPECT_EQ(service.GetFirmwareStream(device(48)), nullptr);
        EXPECT_FALSE(service.ArchiveFile().existsAsFile());
    }

    // A redirect over https is followed.
    FirmwareDataOTA service(false, emptyDevices,
                            consoleManifest(server.hostAndPort(), "/moved/fw/bravix.tar.gz", "/fw/bravix.md5"), "",
                            options(server.authorityFile()));
    // The counterpart to the redirect cases above: it shows that they fail because of the http
    // target and not because of the redirect.
    Signals signals(service);
    ASSERT_TRUE(prepare(service, signals));
    EXPECT_NE(service.GetFirmwareStream(device(48)), nullptr);
}

TEST_F(FirmwareDownloadTest, NeverFollowsALinkInItsFolder)
{
    ASSERT_TRUE(server.isReady());
    // Created ahead of the service so that the links can be placed in it. The call returns an
    // error text, which is empty on success.
    ASSERT_TRUE(platform::makePrivateFolder(cache).isEmpty());
    const auto target = work.getChildFile("victim");
    target.replaceWithText("keep");
    // The links carry the names under which the service stores its two files, so writing through
    // either one would replace the "keep" in the target.
    ASSERT_EQ(::symlink(target.getFullPathName().toRawUTF8(), cache.getChildFile("archive.md5").getFullPathName().toRawUTF8()), 0);
    ASSERT_EQ(::symlink(target.getFullPathName().toRawUTF8(), cache.getChildFile("archive.tar.gz").getFullPathName().toRawUTF8()), 0);

    FirmwareDataOTA service(false, emptyDevices,
                            consoleManifest(server.hostAndPort(), "/fw/bravix.tar.gz", "/fw/bravix.md5"), "",
                            options(server.authorityFile()));
    Signals signals(service);
    ASSERT_TRUE(prepare(service, signals));
    auto stream = service.GetFirmwareStream(device(48));
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(readAll(*stream), archive);
    EXPECT_EQ(target.loadFileAsString(), "keep");
    // The link has been replaced by a real file. Together with the unchanged target this shows
    // that the archive was stored under the name and not through it.
    EXPECT_FALSE(service.ArchiveFile().isSymbolicLink());
}

TEST_F(FirmwareDownloadTest, CompletesABodyWithoutALengthAndLeavesTheProgressAlone)
{
    UnannouncedLengthServer plain(root, work.getChildFile("unannounced")); // removed with the work folder
    ASSERT_TRUE(plain.isReady());
    auto o = options(plain.authorityFile());
    // This server has its own address and authority, so both replace those of the nginx server, or
    // the manifest's addresses would be refused.
    o.service = "https://" + plain.hostAndPort() + "/";
    FirmwareDataOTA service(false, emptyDevices,
                            consoleManifest(plain.hostAndPort(), "/fw/bravix.tar.gz", "/fw/bravix.md5"), "", o);
    Signals signals(service);
    std::vector<double> progress;
    service.progress.changed.connect([&progress](double p) { progress.push_back(p); });
    ASSERT_TRUE(prepare(service, signals));
    auto stream = service.GetFirmwareStream(device(48));
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(readAll(*stream), archive);
    // Not even a final 1.0 is sent, unlike in the download with a known length.
    EXPECT_TRUE(progress.empty()) << "no total, no fraction";
}

TEST_F(FirmwareDownloadTest, FailsAStalledArchiveAtThePhaseLimit)
{
    ASSERT_TRUE(server.isReady());
    // 2 MiB at 64 KiB/s: far from done when the clock reaches the limit.
    FirmwareDataOTA service(false, emptyDevices, consoleManifest(server.hostAndPort(), "/slow/fw/big.tar.gz", "/fw/big.md5"),
                            "", options(server.authorityFile()));
    Signals signals(service);
    service.PrepareForDevice(device(48), false);
    // Waits for the archive's own phase, which comes after the MD5 file, so that the time passes
    // there and not in the first download.
    ASSERT_TRUE(pumpUntil([&] { return service.state == 4; }));
    // A single jump to the limit. At 64 KiB/s the 2 MiB would take 32 seconds of real time, so the
    // transfer is still running and must be broken off.
    clock.advance(180000);
    EXPECT_TRUE(pumpUntil([&] { return signals.finished == 1; }));
    EXPECT_EQ(service.GetFirmwareStream(device(48)), nullptr);
    // The part that had already arrived must not stay behind as an archive.
    EXPECT_FALSE(service.ArchiveFile().existsAsFile());
}

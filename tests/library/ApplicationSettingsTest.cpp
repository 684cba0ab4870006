/*
 * Runs ApplicationSettings against a real settings file in a temporary folder, with a clock moved
 * by hand and a message loop that is pumped. A changed value makes a save pending; the save
 * happens once the delay has passed on that clock and the loop has run, or at once through
 * saveIfNeeded or the object's destruction. Results are read back by xmllint, a parser separate
 * from JUCE's, or by opening the settings a second time. Because destruction writes, several tests
 * close the object in an inner scope before they look at its file.
 */
#include "library/ApplicationSettings.h"

#include "audio/OutputDeviceWatcher.h"
#include "platform/Clock.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using tessiv::test::pumpMessages;
using tessiv::test::pumpUntil;

const char* const xmllintPath = "/usr/bin/xmllint";

// Runs xmllint on `file`; returns its standard output, or "<failed>" when it reports an error.
juce::String xmllint(const juce::StringArray& arguments, const juce::File& file)
{
    juce::StringArray command { xmllintPath };
    command.addArray(arguments);
    command.add(file.getFullPathName());
    juce::ChildProcess process;
    if (! process.start(command, juce::ChildProcess::wantStdOut))
        return "<failed>";
    // The output is drained before the wait: reading ends when the child closes its end, whereas a
    // child blocked on a full pipe would never exit.
    const auto output = process.readAllProcessOutput();
    process.waitForProcessToFinish(10000);
    if (process.getExitCode() != 0)
        return "<failed>";
    // xmllint ends what it prints with one line break.
    return output.endsWithChar('\n') ? output.dropLastCharacters(1) : output;
}

// An absent key and a key with an empty value both give an empty text, because XPath's string() of
// nothing is empty; storedKeys tells the two apart. The key stands between single quotes and must
// not contain one.
juce::String storedValue(const juce::File& file, const juce::String& key)
{
    return xmllint({ "--xpath", "string(/PROPERTIES/VALUE[@name='" + key + "']/@val)" }, file);
}

// Asks for the count, then for one name per position, so the names come back in document order.
// For a file xmllint rejects, getIntValue reads the failure text as 0 and the list is empty.
juce::StringArray storedKeys(const juce::File& file)
{
    juce::StringArray keys;
    const auto count = xmllint({ "--xpath", "count(/PROPERTIES/VALUE)" }, file).getIntValue();
    for (int i = 1; i <= count; ++i)
        keys.add(xmllint({ "--xpath", "string(/PROPERTIES/VALUE[" + juce::String(i) + "]/@name)" }, file));
    return keys;
}

bool wellFormed(const juce::File& file)
{
    return xmllint({ "--noout" }, file) != "<failed>";
}

// In the order the file holds them: StringArray equality compares position by position, and the
// first-start test pairs this list by index with the expected values.
const juce::StringArray firstStartKeys { "BravixIp", "BravixPort", "SkipTessivUpdate", "DontAskAutomount",
                                         "DontCheckManifest", "DontShowCambrelAutoSwitching",
                                         "lastCambrelMediaPath", "VocaloCustomMix" };

// XmlElement escapes the attribute values, so cases can pass raw text. An empty array gives a bare
// root element, a well-formed file without any setting.
juce::String settingsXml(const juce::StringPairArray& values)
{
    juce::XmlElement root("PROPERTIES");
    for (int i = 0; i < values.size(); ++i)
    {
        auto* e = root.createNewChildElement("VALUE");
        e->setAttribute("name", values.getAllKeys()[i]);
        e->setAttribute("val", values.getAllValues()[i]);
    }
    return root.toString();
}

// Gives each test its own folder, device watcher and clock. The settings object is a local of the
// test and takes the watcher and clock from here, so both outlive it.
class ApplicationSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = juce::File::createTempFile("settings");
        ASSERT_TRUE(folder.createDirectory());
        watcher.currentDevice.set("Built-in Audio");
    }

    void TearDown() override { folder.deleteRecursively(); }

    juce::File settingsFile() const { return folder.getChildFile("Tessiv.settings"); }

    // Loading happens in the constructor, so the file must be in place before this call, and
    // getLoadResult can be asked right after it.
    std::unique_ptr<ApplicationSettings> open()
    {
        return std::make_unique<ApplicationSettings>(watcher, folder, clock);
    }

    // Moves the clock past the save delay and lets the save timer see it.
    void letSaveDelayPass(ApplicationSettings& settings)
    {
        // Moving the clock writes nothing by itself; the save timer has to run on the message loop
        // to notice it. A failed write leaves the save pending, so this fits only saves that are
        // expected to succeed.
        clock.advance(ApplicationSettings::saveDelayMs);
        ASSERT_TRUE(pumpUntil([&] { return ! settings.isSavePending(); }));
    }

    void writeSettings(const juce::StringPairArray& values) { ASSERT_TRUE(settingsFile().replaceWithText(settingsXml(values))); }

    juce::File folder;
    // The list of devices is empty, so a device name read from a file never counts as present.
    OutputDeviceWatcher watcher { juce::StringArray() };
    platform::FakeClock clock;
};

TEST_F(ApplicationSettingsTest, FirstStartWritesTheEightStoredKeysWhenTheDelayHasPassed)
{
    // No file exists yet, and that alone makes a save pending: no value has been set.
    auto settings = open();
    EXPECT_EQ(settings->getLoadResult(), SettingsFile::LoadResult::Missing);
    EXPECT_TRUE(settings->isSavePending());

    // The clock stops one millisecond short of the delay while the loop keeps running, so a save
    // that went by real time or fired early would show up here.
    clock.advance(ApplicationSettings::saveDelayMs - 1);
    pumpMessages(150);
    EXPECT_FALSE(settingsFile().exists()) << "written before the delay was over";

    clock.advance(1);
    ASSERT_TRUE(pumpUntil([&] { return settingsFile().exists(); }));
    EXPECT_FALSE(settings->isSavePending());

    ASSERT_TRUE(wellFormed(settingsFile()));
    EXPECT_EQ(storedKeys(settingsFile()), firstStartKeys);
    // Matches firstStartKeys by index: the port is 1234, the three Dont switches are 0 and the
    // texts are empty. For the empty ones storedValue could not reveal a missing key, which is why
    // the key list is compared first.
    const juce::StringArray expected { "", "1234", "", "0", "0", "0", "", "" };
    for (int i = 0; i < firstStartKeys.size(); ++i)
        EXPECT_EQ(storedValue(settingsFile(), firstStartKeys[i]), expected[i]) << firstStartKeys[i];
}

TEST_F(ApplicationSettingsTest, StartsWithTheDefaults)
{
    auto settings = open();
    EXPECT_EQ(settings->appearance.get(), ApplicationSettings::Default);
    EXPECT_EQ(settings->language.get(), "en");
    EXPECT_EQ(settings->outputDevice.get(), "Built-in Audio");
    EXPECT_EQ(settings->localContentsPath.get(), "");
    EXPECT_EQ(settings->bravixIp.get(), "");
    EXPECT_EQ(settings->bravixPort.get(), 1234);
    EXPECT_EQ(settings->skipTessivUpdate.get(), "");
    EXPECT_FALSE(settings->dontAskAutomount.get());
    EXPECT_FALSE(settings->dontCheckManifest.get());
    EXPECT_FALSE(settings->dontShowCambrelAutoSwitching.get());
    EXPECT_EQ(settings->lastCambrelMediaPath.get(), "");
    EXPECT_EQ(settings->vocaloCustomMix.get(), "");
    EXPECT_EQ(settings->updateServer.get(), TESSIV_TEST_UPDATE_BASE_URL);
    EXPECT_EQ(settings->updateServerCertificates.get(), "");
}

TEST_F(ApplicationSettingsTest, EverySettingMakesTheRoundTripThroughTheFile)
{
    {
        auto settings = open();
        settings->appearance.set(ApplicationSettings::Light);
        settings->outputDevice.set("USB Headphones");
        // The path mixes non-ASCII letters with characters XML reserves, so it needs both encoding
        // and escaping to survive.
        settings->localContentsPath.set(juce::String::fromUTF8("/home/user/Recordings/Ünïcødé & <more>"));
        settings->bravixIp.set("192.168.1.20");
        settings->bravixPort.set(4321);
        settings->skipTessivUpdate.set("2.1.0");
        settings->dontAskAutomount.set(true);
        settings->dontCheckManifest.set(true);
        settings->dontShowCambrelAutoSwitching.set(true);
        settings->lastCambrelMediaPath.set("/media/clips");
        settings->vocaloCustomMix.set("Stream \"A\"");
        settings->updateServer.set("https://127.0.0.1:8443/updates/");
        settings->updateServerCertificates.set("/etc/tessiv/ca.pem");
        settings->language.set("hi"); // lives for the run only
    } // destruction writes pending changes at once

    ASSERT_TRUE(wellFormed(settingsFile()));
    // What the file holds, not what the getters return: Light is stored as the number 1, and so is
    // a switch that is on.
    const std::pair<const char*, const char*> stored[] = {
        { "Appearance", "1" },
        { "OutputDevice", "USB Headphones" },
        { "LocalContentsPath", "/home/user/Recordings/Ünïcødé & <more>" },
        { "BravixIp", "192.168.1.20" },
        { "BravixPort", "4321" },
        { "SkipTessivUpdate", "2.1.0" },
        { "DontAskAutomount", "1" },
        { "DontCheckManifest", "1" },
        { "DontShowCambrelAutoSwitching", "1" },
        { "lastCambrelMediaPath", "/media/clips" },
        { "VocaloCustomMix", "Stream \"A\"" },
        { "UpdateServer", "https://127.0.0.1:8443/updates/" },
        { "UpdateServerCertificates", "/etc/tessiv/ca.pem" },
    };
    for (const auto& [key, text] : stored)
        EXPECT_EQ(storedValue(settingsFile(), key), juce::String::fromUTF8(text)) << key;
    EXPECT_FALSE(storedKeys(settingsFile()).contains("Language"));

    auto settings = open();
    EXPECT_EQ(settings->getLoadResult(), SettingsFile::LoadResult::Loaded);
    EXPECT_EQ(settings->appearance.get(), ApplicationSettings::Light);
    // The stored device is not present (this watcher lists none): the default output wins.
    EXPECT_EQ(settings->outputDevice.get(), "Built-in Audio");
    EXPECT_EQ(settings->localContentsPath.get(), juce::String::fromUTF8("/home/user/Recordings/Ünïcødé & <more>"));
    EXPECT_EQ(settings->bravixIp.get(), "192.168.1.20");
    EXPECT_EQ(settings->bravixPort.get(), 4321);
    EXPECT_EQ(settings->skipTessivUpdate.get(), "2.1.0");
    EXPECT_TRUE(settings->dontAskAutomount.get());
    EXPECT_TRUE(settings->dontCheckManifest.get());
    EXPECT_TRUE(settings->dontShowCambrelAutoSwitching.get());
    EXPECT_EQ(settings->lastCambrelMediaPath.get(), "/media/clips");
    EXPECT_EQ(settings->vocaloCustomMix.get(), "Stream \"A\"");
    EXPECT_EQ(settings->updateServer.get(), "https://127.0.0.1:8443/updates/");
    EXPECT_EQ(settings->updateServerCertificates.get(), "/etc/tessiv/ca.pem");
    EXPECT_EQ(settings->language.get(), "en");
    // This holds even though the stored USB Headphones were just replaced by the default output:
    // that substitution on loading does not count as a change to save.
    EXPECT_FALSE(settings->isSavePending()) << "loading a complete file changes nothing";
}

TEST_F(ApplicationSettingsTest, ABurstOfChangesIsWrittenOnceWhenTheDelayAfterTheLastHasPassed)
{
    auto settings = open();
    // The first start has a save of its own pending. It is let through before the counter is
    // installed, or it would be counted with the burst.
    letSaveDelayPass(*settings);

    int writes = 0;
    // The hook runs just before the finished temporary file replaces the settings file; returning
    // true lets the replacement go on.
    settings->getSettingsFile().beforeReplace = [&](const juce::File&) { ++writes; return true; };

    // Five changes lie 400 ms apart, so 1600 ms pass from the first to the last and 400 more after
    // it. Were the delay counted from the first change, a write could already fall inside the
    // loop.
    for (int i = 0; i < 5; ++i)
    {
        settings->bravixPort.set(2000 + i);
        clock.advance(400);
        pumpMessages(60);
    }
    EXPECT_EQ(writes, 0);

    clock.advance(ApplicationSettings::saveDelayMs - 400 - 1);
    pumpMessages(150);
    EXPECT_EQ(writes, 0) << "the delay counts from the last change";

    clock.advance(1);
    ASSERT_TRUE(pumpUntil([&] { return writes > 0; }));
    // Pumping on after the write gives a surplus second one the chance to appear. The stored port
    // is the last of 2000 to 2004.
    pumpMessages(150);
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(storedValue(settingsFile(), "BravixPort"), "2004");
}

TEST_F(ApplicationSettingsTest, AnUnchangedValueEmitsAndWritesNothing)
{
    auto settings = open();
    letSaveDelayPass(*settings);

    int emissions = 0;
    sigslot::scoped_connection c = settings->bravixIp.changed.connect([&](const juce::String&) { ++emissions; });
    settings->bravixIp.set("");
    settings->dontAskAutomount.set(false);
    EXPECT_EQ(emissions, 0);
    EXPECT_FALSE(settings->isSavePending());

    // An empty text is stored as an empty value; the key stays.
    settings->bravixIp.set("10.0.0.1");
    settings->bravixIp.set("");
    EXPECT_EQ(emissions, 2);
    settings->saveIfNeeded();
    // storedValue alone would give an empty text for a removed key too, so the key list is checked
    // as well.
    EXPECT_TRUE(storedKeys(settingsFile()).contains("BravixIp"));
    EXPECT_EQ(storedValue(settingsFile(), "BravixIp"), "");
}

TEST_F(ApplicationSettingsTest, NumbersAreStoredAsTheyAreSet)
{
    // The store checks nothing; only reading the file back keeps a value within its range.
    auto settings = open();
    // 70000 goes out as it is here, while reading that text back gives 1234, as
    // StoredTextsReadAsTheirSettings shows. The closing 1234 is the default and is still written,
    // because it differs from the 70000 before it.
    for (const auto& [port, text] : { std::pair { 0, "0" }, { -5, "-5" }, { 70000, "70000" }, { 1234, "1234" } })
    {
        settings->bravixPort.set(port);
        ASSERT_TRUE(settings->saveIfNeeded());
        EXPECT_EQ(storedValue(settingsFile(), "BravixPort"), text);
    }
    settings->appearance.set((ApplicationSettings::AppearanceType) 9);
    ASSERT_TRUE(settings->saveIfNeeded());
    EXPECT_EQ(storedValue(settingsFile(), "Appearance"), "9");
}

TEST_F(ApplicationSettingsTest, AnUnreadableFileIsMovedAside)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not keep root from reading";
    // The file is well formed with no settings in it, so its permissions are the only reason to
    // call it damaged.
    writeSettings({});
    ASSERT_EQ(chmod(settingsFile().getFullPathName().toRawUTF8(), 0), 0);
    auto settings = open();
    EXPECT_EQ(settings->getLoadResult(), SettingsFile::LoadResult::Damaged);
    // Moving the file needs rights on the folder, not on the file, so the rename works where
    // reading did not.
    EXPECT_TRUE(settings->getDamagedCopy().exists());
}

TEST_F(ApplicationSettingsTest, OutputDeviceFollowsTheSystemDefaultEvenAfterAUserChoice)
{
    auto settings = open();
    settings->outputDevice.set("Chosen By User");
    // The last write wins: the user's choice holds only until the watcher reports another default,
    // and that later name is also the one saved.
    watcher.currentDevice.set("New Default");
    EXPECT_EQ(settings->outputDevice.get(), "New Default");
    settings->saveIfNeeded();
    EXPECT_EQ(storedValue(settingsFile(), "OutputDevice"), "New Default");
}

TEST_F(ApplicationSettingsTest, AStoredDeviceThatIsNotPresentGivesTheDefaultOutput)
{
    writeSettings({});
    juce::StringPairArray values;
    values.set("OutputDevice", "Unplugged Interface");
    writeSettings(values);
    auto settings = open();
    EXPECT_EQ(settings->outputDevice.get(), "Built-in Audio");
}

TEST_F(ApplicationSettingsTest, StoredTextsReadAsTheirSettings)
{
    struct Case
    {
        const char* key;
        const char* text;
        bool (*holds)(ApplicationSettings&);
    };
    // A switch is on for the number 2 and off for 0, and the word true does not turn it on. A port
    // has to be a whole number within range: 65535 is kept, while 0, 70000, an overflowing number
    // and 12abc give the default 1234, not a clipped value or 12. An appearance of 7 or -1 gives
    // Default, and a stored language is ignored.
    const Case cases[] = {
        { "DontAskAutomount", "2", [](auto& s) { return s.dontAskAutomount.get(); } },
        { "DontAskAutomount", "0", [](auto& s) { return ! s.dontAskAutomount.get(); } },
        { "DontCheckManifest", "true", [](auto& s) { return ! s.dontCheckManifest.get(); } },
        { "Appearance", "2", [](auto& s) { return s.appearance.get() == ApplicationSettings::Auto; } },
        { "Appearance", "7", [](auto& s) { return s.appearance.get() == ApplicationSettings::Default; } },
        { "Appearance", "-1", [](auto& s) { return s.appearance.get() == ApplicationSettings::Default; } },
        { "Appearance", "dark", [](auto& s) { return s.appearance.get() == ApplicationSettings::Default; } },
        { "BravixPort", "65535", [](auto& s) { return s.bravixPort.get() == 65535; } },
        { "BravixPort", "0", [](auto& s) { return s.bravixPort.get() == 1234; } },
        { "BravixPort", "-5", [](auto& s) { return s.bravixPort.get() == 1234; } },
        { "BravixPort", "70000", [](auto& s) { return s.bravixPort.get() == 1234; } },
        { "BravixPort", "99999999999999999999", [](auto& s) { return s.bravixPort.get() == 1234; } },
        { "BravixPort", "12abc", [](auto& s) { return s.bravixPort.get() == 1234; } },
        { "BravixPort", "", [](auto& s) { return s.bravixPort.get() == 1234; } },
        { "UpdateServer", "https://example.org/u/", [](auto& s) { return s.updateServer.get() == "https://example.org/u/"; } },
        { "UpdateServer", "", [](auto& s) { return s.updateServer.get() == TESSIV_TEST_UPDATE_BASE_URL; } },
        { "Language", "hi", [](auto& s) { return s.language.get() == "en"; } },
    };
    for (const auto& c : cases)
    {
        // Each case replaces the whole file, which also drops whatever the previous case's
        // settings wrote when they were destroyed at the end of the loop body.
        juce::StringPairArray values;
        values.set(c.key, c.text);
        writeSettings(values);
        auto settings = open();
        EXPECT_TRUE(c.holds(*settings)) << c.key << " = \"" << c.text << "\"";
    }
}

TEST_F(ApplicationSettingsTest, AnUpdateServiceAddressThatIsNotHttpsIsRefusedWithAMessageAndKept)
{
    EXPECT_TRUE(juce::String(TESSIV_TEST_UPDATE_BASE_URL).startsWith("https://"));
    EXPECT_EQ(open()->getUpdateServerRefusal(), "") << "the built-in address is used without a word";

    for (const char* address : { "http://updates.example.org/", "ftp://updates.example.org/", "https://", "updates.example.org",
                                 "https://updates example.org/" })
    {
        SCOPED_TRACE(address);
        juce::StringPairArray values;
        values.set("UpdateServer", address);
        writeSettings(values);
        {
            auto settings = open();
            EXPECT_EQ(settings->updateServer.get(), "") << "no service, and not the built-in one in its place";
            EXPECT_TRUE(settings->getUpdateServerRefusal().contains(juce::String("\"") + address + "\""));
            EXPECT_TRUE(settings->getUpdateServerRefusal().contains("https"));
            // An unrelated change makes a save certain, so the check after the scope covers what a
            // save does with the refused text while the setting itself is empty.
            settings->bravixPort.set(4000);
        }
        EXPECT_EQ(storedValue(settingsFile(), "UpdateServer"), address) << "the user's text stays in the file";
    }
}

TEST_F(ApplicationSettingsTest, TheLanguageKeyNeverReachesTheFile)
{
    juce::StringPairArray values;
    values.set("Language", "hi");
    values.set("BravixPort", "1234");
    writeSettings(values);
    {
        auto settings = open();
        // The change forces a rewrite on destruction, in which the key that came from the file has
        // to go.
        settings->appearance.set(ApplicationSettings::Auto);
    }
    EXPECT_FALSE(storedKeys(settingsFile()).contains("Language"));
}

TEST_F(ApplicationSettingsTest, KeysOfOtherVersionsAreKept)
{
    juce::StringPairArray values;
    values.set("SomethingNewer", "42");
    writeSettings(values);
    {
        auto settings = open();
        // Without a change there might be no rewrite, and the unknown key would survive merely
        // because the file was left alone.
        settings->bravixPort.set(5000);
    }
    EXPECT_EQ(storedValue(settingsFile(), "SomethingNewer"), "42");
}

TEST_F(ApplicationSettingsTest, DamagedFilesAreKeptAsideAndTheDefaultsUsed)
{
    // The length 4 is passed by hand because the literal holds a zero byte, at which a length
    // search would stop.
    juce::MemoryBlock binary;
    for (int i = 0; i < 512; ++i)
        binary.append("\xff\xfe\x00\x81", 4);
    juce::MemoryBlock big;
    big.setSize((size_t) SettingsFile::maxFileSize + 1, true);

    struct Case
    {
        const char* name;
        juce::MemoryBlock bytes;
    };
    const auto text = [](const char* t) { return juce::MemoryBlock(t, strlen(t)); };
    // Several cases carry a readable port of 4321. A loader that salvaged part of a damaged file
    // would give that value instead of the 1234 expected below.
    const Case cases[] = {
        { "empty", {} },
        { "truncated", text("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n  <VALUE name=\"BravixPort\" val=\"4") },
        { "truncated after an element", text("<PROPERTIES><VALUE name=\"BravixPort\" val=\"4321\"/>") },
        { "not XML", text("BravixPort=4321\n") },
        { "another XML document", text("<settings><VALUE name=\"BravixPort\" val=\"4321\"/></settings>") },
        { "binary", binary },
        { "too large", big },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A copy kept from the case before would push this one to another name, and
        // Tessiv.settings.damaged would hold the wrong bytes.
        folder.deleteRecursively();
        ASSERT_TRUE(folder.createDirectory());
        // (replaceWithData deletes the file when given no bytes)
        ASSERT_TRUE(c.bytes.isEmpty() ? settingsFile().create().wasOk()
                                      : settingsFile().replaceWithData(c.bytes.getData(), c.bytes.getSize()));

        {
            auto settings = open();
            EXPECT_EQ(settings->getLoadResult(), SettingsFile::LoadResult::Damaged);
            EXPECT_EQ(settings->bravixPort.get(), 1234);
            EXPECT_EQ(settings->getDamagedCopy(), folder.getChildFile("Tessiv.settings.damaged"));

            juce::MemoryBlock kept;
            ASSERT_TRUE(settings->getDamagedCopy().loadFileAsData(kept));
            EXPECT_TRUE(kept == c.bytes) << "the damaged file is kept as it was";

            // The defaults go to the name the damaged file has left, as on a first start, while
            // the kept copy stays.
            letSaveDelayPass(*settings);
        }
        EXPECT_TRUE(wellFormed(settingsFile()));
        EXPECT_EQ(storedKeys(settingsFile()), firstStartKeys);
        EXPECT_EQ(folder.getChildFile("Tessiv.settings.damaged").getSize(), (juce::int64) c.bytes.getSize());
    }
}

TEST_F(ApplicationSettingsTest, ASecondDamagedFileDoesNotReplaceTheFirstKeptOne)
{
    ASSERT_TRUE(settingsFile().replaceWithText("first"));
    // reset destroys the object at once. The copy keeps the first text, and anything the
    // destruction saved is overwritten by the next line.
    open().reset();
    ASSERT_TRUE(settingsFile().replaceWithText("second"));
    auto settings = open();
    EXPECT_EQ(folder.getChildFile("Tessiv.settings.damaged").loadFileAsString(), "first");
    EXPECT_EQ(settings->getDamagedCopy(), folder.getChildFile("Tessiv.settings.damaged-2"));
    EXPECT_EQ(settings->getDamagedCopy().loadFileAsString(), "second");
}

TEST_F(ApplicationSettingsTest, AFolderInPlaceOfTheFileIsMovedAside)
{
    // A folder cannot be read as settings, yet it holds the name the save needs; while it stays,
    // nothing can be saved there.
    ASSERT_TRUE(settingsFile().createDirectory());
    {
        auto settings = open();
        EXPECT_EQ(settings->getLoadResult(), SettingsFile::LoadResult::Damaged);
        EXPECT_TRUE(settings->getDamagedCopy().isDirectory());
    }
    EXPECT_TRUE(settingsFile().existsAsFile());
}

TEST_F(ApplicationSettingsTest, ASaveCutShortLeavesTheOldFileWhole)
{
    juce::StringPairArray values;
    values.set("BravixPort", "4321");
    values.set("VocaloCustomMix", "Mine");
    writeSettings(values);
    const auto before = settingsFile().loadFileAsString();

    {
        auto settings = open();
        // The save stops after its temporary file is complete, where a crash would leave it.
        settings->getSettingsFile().beforeReplace = [](const juce::File&) { return false; };
        settings->bravixPort.set(1111);
        // A text of 100000 characters makes the new content far longer than the old, so a write
        // straight into the settings file would be plain to see.
        settings->vocaloCustomMix.set(juce::String::repeatedString("x", 100000));
        EXPECT_FALSE(settings->saveIfNeeded());
        EXPECT_EQ(settingsFile().loadFileAsString(), before);
        EXPECT_TRUE(folder.getChildFile(".Tessiv.settings.saving").existsAsFile());
        settings->getSettingsFile().beforeReplace = nullptr;
        // The values go back to the stored ones, so a save on destruction, now without the hook,
        // still leaves 4321 and Mine for the second opening.
        settings->bravixPort.set(4321);
        settings->vocaloCustomMix.set("Mine");
    }

    auto settings = open();
    EXPECT_EQ(settings->getLoadResult(), SettingsFile::LoadResult::Loaded);
    EXPECT_EQ(settings->bravixPort.get(), 4321);
    EXPECT_EQ(settings->vocaloCustomMix.get(), "Mine");
    EXPECT_FALSE(folder.getChildFile(".Tessiv.settings.saving").exists()) << "the leftover is cleared at start";
}

TEST_F(ApplicationSettingsTest, AFailedWriteKeepsTheValuesAndTriesAgainOnTheNextChange)
{
    // The temporary file's name is taken by a folder: the write fails.
    const auto blocker = folder.getChildFile(".Tessiv.settings.saving");
    auto settings = open();
    // Made only after the settings are open, because opening clears a leftover of this name.
    ASSERT_TRUE(blocker.createDirectory());
    // An entry inside keeps the folder from being removed by a plain delete or replaced by a file.
    ASSERT_TRUE(blocker.getChildFile("x").create());

    settings->bravixPort.set(7000);
    EXPECT_FALSE(settings->saveIfNeeded());
    EXPECT_TRUE(settings->isSavePending());
    EXPECT_EQ(settings->bravixPort.get(), 7000);
    EXPECT_FALSE(settingsFile().exists());

    blocker.deleteRecursively();
    // With the blocker gone, a further change starts the delay again and the timer's save carries
    // it.
    settings->bravixPort.set(7001);
    letSaveDelayPass(*settings);
    EXPECT_EQ(storedValue(settingsFile(), "BravixPort"), "7001");
}

TEST(ApplicationSettingsFolder, LiesInTheUsersConfigurationFolder)
{
    const auto saved = juce::SystemStats::getEnvironmentVariable("XDG_CONFIG_HOME", {});
    // An unset variable and an empty one both read as empty text, so whether it was set is noted
    // apart.
    const bool had = std::getenv("XDG_CONFIG_HOME") != nullptr;

    setenv("XDG_CONFIG_HOME", "/tmp/xdg-config", 1);
    EXPECT_EQ(ApplicationSettings::defaultFolder(), juce::File("/tmp/xdg-config/QUOR"));

    setenv("XDG_CONFIG_HOME", "relative/path", 1); // not absolute: ignored, as the XDG rules say
    const auto home = juce::File::getSpecialLocation(juce::File::userHomeDirectory);
    EXPECT_EQ(ApplicationSettings::defaultFolder(), home.getChildFile(".config/QUOR"));

    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(ApplicationSettings::defaultFolder(), home.getChildFile(".config/QUOR"));

    // Later tests in this process see the same environment. If the variable was not set before,
    // the unsetenv above has already restored that.
    if (had)
        setenv("XDG_CONFIG_HOME", saved.toRawUTF8(), 1);
}

} // namespace

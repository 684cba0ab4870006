#include "devices/wireless/LumoRx.h"

#include "support/FixtureTree.h"
#include "support/MessageLoop.h"
#include "support/Tools.h"

#include "WirelessRig.h"

#include <gtest/gtest.h>

using namespace tessiv::test;
using Fault = SimulatedWirelessDevice::Fault;
using Commands = std::vector<std::vector<std::uint8_t>>;
using GainPresetArray = WirelessGainPresets::GainPresetArray;

using tessiv::test::jqHolds;

namespace {

struct PresetRig : WirelessRig
{
    FixtureTree folder;
    LumoCameraPresets cameras { std::vector<juce::StringArray> {
        juce::StringArray { "Panasonic", "LUMIX GH5", "GH5", "https://example.invalid/gh5", " -24dB", "-12dB" },
        juce::StringArray { "Sony", "ZV-1", "ZV1", "https://example.invalid/zv1", "-3dB" },
        juce::StringArray { "Canon", "EOS R5", "EOSR5", "https://example.invalid/r5", " -30dB" },
    } };
    int id = 0;
    std::unique_ptr<Sim> sim;
    std::unique_ptr<LumoRx> rx;

    juce::File presetFolder() const { return juce::File(folder.root().string()); }

    // A receiver with no presets of its own (every slot answers 255).
    void makeReceiver(const std::string& serial = "RX1234", std::uint8_t patch = 3)
    {
        sim = attach(identity(31, serial, 2, 3, patch), id);
        fillBasics(*sim);
        sim->setValue(5, { 0, 1 });
        sim->setValue(6, { 0 });
        sim->setValue(4, { 0 });
        for (int i = 0; i < 10; ++i)
            sim->setPreset(i, 255, "");
    }

    void target()
    {
        rx = std::make_unique<LumoRx>(devices, cameras, false);
        rx->SetClock(clock);
        rx->SetPresetFolder(presetFolder());
        rx->deviceIndex.set(id);
        EXPECT_TRUE(refreshIn(*rx));
        pumpMessages();
    }

    juce::File file() const { return presetFolder().getChildFile("QUOR Tessiv Custom Preset RX1234.settings"); }

    static Commands presetWrites(const Sim& s)
    {
        Commands out;
        for (const auto& c : s.commands(9))
            if (c[0] == 8 && c[1] == 0)
                out.push_back(c);
        return out;
    }
};

} // namespace

TEST(GainPresetText, TheFirstStepContainedGivesTheIndex)
{
    struct Case
    {
        const char* text;
        int step;
    };
    for (const auto& c : std::vector<Case> { { " -24dB", 2 }, { "-30dB", 0 }, { "-3dB", 9 }, { " -0dB", 10 },
                                             { "-12dB", 6 }, { "", 10 }, { "24dB", 10 }, { "-9 dB", 7 } })
        EXPECT_EQ(gainPresetIndexFromText(c.text), c.step) << c.text;
}

TEST_F(PresetRig, WithoutFileOrDevicePresetsOnlyTheDefaultIsUsed)
{
    makeReceiver();
    target();
    const auto& p = rx->presets.get();
    EXPECT_TRUE(p[0].used);
    EXPECT_EQ(p[0].gain, 6);
    EXPECT_EQ(p[0].name, "LUMO2");
    EXPECT_EQ(p[0].description, "Default Preset");
    for (int i = 1; i < 10; ++i)
    {
        EXPECT_FALSE(p[(std::size_t) i].used);
        EXPECT_EQ(p[(std::size_t) i].gain, 10);
    }
    EXPECT_FALSE(file().exists()) << "outside the preset mode nothing is saved";
    EXPECT_TRUE(presetWrites(*sim).empty());
}

TEST_F(PresetRig, DevicePresetsAreTakenOnlyWhenTheyAreWellFormed)
{
    makeReceiver();
    sim->setPreset(3, 2, "GH5");   // a camera of the table
    sim->setPreset(4, 4, "GH5");   // the same name at another gain: the user's own
    sim->setPreset(5, 9, "ZV1");
    sim->setValue(8, { 4, 2, 'A', 0, 0, 0, 0 }, 6); // answers index 4 to the read of 6
    sim->setPreset(7, 11, "BAD");  // a gain above 10
    sim->setPreset(8, 3, "gh5");   // lower case does not survive the device
    target();
    const auto& p = rx->presets.get();
    EXPECT_TRUE(p[3].used);
    EXPECT_EQ(p[3].gain, 2);
    EXPECT_EQ(p[3].name, "GH5");
    EXPECT_EQ(p[3].description, "Panasonic - LUMIX GH5");
    EXPECT_EQ(p[4].description, "User-created preset");
    EXPECT_EQ(p[5].description, "Sony - ZV-1");
    for (int i : { 6, 7, 8 })
        EXPECT_FALSE(p[(std::size_t) i].used) << i;
}

TEST_F(PresetRig, EditsInThePresetModeGoToTheReceiverAndTheFile)
{
    makeReceiver();
    target();
    rx->outputGainMode.set(WirelessDevice::OutputGainMode::preset);
    sim->clearRequests();

    auto edited = rx->presets.get();
    edited[5] = { true, 4, "CAMERA", "" };
    edited[2] = { true, 1, "AB-1", "" };
    rx->presets.set(edited);
    ASSERT_TRUE(settled(*rx));

    const auto writes = presetWrites(*sim);
    ASSERT_EQ(writes.size(), 9u) << "index 5's six-letter name is not sent";
    EXPECT_EQ(writes[0], bytes({ 8, 0, 0, 6, 'L', 'U', 'M', 'O', '2' }));
    EXPECT_EQ(writes[1], bytes({ 8, 0, 1, 255, 0, 0, 0, 0, 0 }));
    EXPECT_EQ(writes[2], bytes({ 8, 0, 2, 1, 'A', 'B', '-', '1', 0 }));
    for (const auto& w : writes)
        EXPECT_NE(w[2], 5);

    ASSERT_TRUE(file().existsAsFile());
    EXPECT_TRUE(jqHolds(file(), ".Presets | keys == [\"value0\",\"value1\",\"value2\",\"value3\",\"value4\","
                           "\"value5\",\"value6\",\"value7\",\"value8\",\"value9\"]"));
    EXPECT_TRUE(jqHolds(file(), ".Presets.value5 == {\"value0\": true, \"value1\": 4, \"value2\": \"CAMERA\", \"value3\": \"\"}"));
    EXPECT_TRUE(jqHolds(file(), ".Presets.value0.value3 == \"Default Preset\" and (.Presets.value1.value0 | type) == \"boolean\""));
    EXPECT_TRUE(file().loadFileAsString().contains("\n    \"Presets\": {\n        \"value0\": {")) << "four spaces";

    // Outside the preset mode an edit stays in memory only.
    rx->outputGainMode.set(WirelessDevice::OutputGainMode::manual);
    sim->clearRequests();
    const auto saved = file().loadFileAsString();
    edited[6] = { true, 3, "X", "" };
    rx->presets.set(edited);
    EXPECT_TRUE(presetWrites(*sim).empty());
    EXPECT_EQ(file().loadFileAsString(), saved);
}

TEST_F(PresetRig, AReceiverAlreadyInThePresetModeGetsItsPresetsAndFileOnTheFirstRefresh)
{
    makeReceiver();
    sim->setValue(5, { 2, 3 }); // preset mode, preset 3
    sim->setPreset(3, 2, "GH5");
    target();
    ASSERT_TRUE(settled(*rx));
    EXPECT_EQ(rx->outputGainMode.get(), WirelessDevice::OutputGainMode::preset);
    const auto writes = presetWrites(*sim);
    ASSERT_EQ(writes.size(), 10u) << "the merged presets go back to the receiver";
    EXPECT_EQ(writes[0], bytes({ 8, 0, 0, 6, 'L', 'U', 'M', 'O', '2' }));
    EXPECT_EQ(writes[3], bytes({ 8, 0, 3, 2, 'G', 'H', '5', 0, 0 }));
    ASSERT_TRUE(file().existsAsFile());
    EXPECT_TRUE(jqHolds(file(), ".Presets.value3 == {\"value0\": true, \"value1\": 2, \"value2\": \"GH5\", "
                                "\"value3\": \"Panasonic - LUMIX GH5\"}"));
}

TEST_F(PresetRig, TheFileIsMergedWithTheReceiverAtEveryRefresh)
{
    makeReceiver();
    GainPresetArray stored {};
    makeDefaultPresets(stored, false);
    stored[2] = { true, 5, "ABC", "mine" };
    stored[3] = { true, 8, "OLD", "was here" };
    const auto text = formatGainPresetFile(stored);
    ASSERT_TRUE(file().replaceWithText(text));
    sim->setPreset(3, 2, "GH5");
    target();
    const auto& p = rx->presets.get();
    EXPECT_EQ(p[2].name, "ABC");
    EXPECT_EQ(p[2].description, "mine");
    EXPECT_EQ(p[3].name, "GH5") << "the receiver's preset wins";
    EXPECT_EQ(p[3].gain, 2);
    EXPECT_EQ(p[3].description, "was here") << "a description is never replaced";
}

TEST_F(PresetRig, ABrokenFileGivesTheDefaults)
{
    GainPresetArray out {};
    makeDefaultPresets(out, true);
    const auto defaults = out;
    GainPresetArray full {};
    const auto good = formatGainPresetFile(full);
    ASSERT_TRUE(parseGainPresetFile(good, out));

    auto renamed = juce::String(good).replace("\"value0\": {", "\"first\": {").toStdString();
    EXPECT_TRUE(parseGainPresetFile(renamed, out)) << "entries are taken in order, whatever their names";

    const std::vector<std::string> broken {
        "",
        "not json",
        "{}",
        "{\"Presets\": {}}",
        "{\"Presets\": {\"value0\": {\"value0\": true, \"value1\": 6, \"value2\": \"A\", \"value3\": \"\"}}}",
        juce::String(good).replaceFirstOccurrenceOf("false", "\"no\"").toStdString(),
        juce::String(good).replaceFirstOccurrenceOf("10", "11").toStdString(),
        juce::String(good).replaceFirstOccurrenceOf("10", "-1").toStdString(),
        juce::String(good).replaceFirstOccurrenceOf("10", "1e300").toStdString(),
        // Once a crash in the parser's conversion of the number, which it took for one in range.
        juce::String(good).replaceFirstOccurrenceOf("10", "0." + juce::String::repeatedString("0", 350) + "5").toStdString(),
        "[1, 2, 3]",
        "{\"Presets\": [true, 1, \"a\", \"b\"]}",
    };
    for (const auto& text : broken)
    {
        out = defaults;
        juce::String why;
        EXPECT_FALSE(parseGainPresetFile(text, out, &why)) << text;
        EXPECT_EQ(out, defaults) << text;
        EXPECT_TRUE(why.isNotEmpty()) << text;
    }

    // The parser goes down one call per level: a deep nesting is refused before it is parsed.
    for (const auto& deep : { std::string(200000, '['), std::string(100000, '{') + std::string(100000, '}'),
                              "{\"Presets\": " + std::string(5000, '[') + std::string(5000, ']') + "}" })
    {
        out = defaults;
        juce::String why;
        EXPECT_FALSE(parseGainPresetFile(deep, out, &why));
        EXPECT_EQ(out, defaults);
        EXPECT_TRUE(why.contains("nests deeper")) << why;
    }
    // Brackets inside texts are not nesting.
    auto bracketed = good;
    bracketed.replace(bracketed.find("\"value2\": \"\""), 12, "\"value2\": \"" + std::string(40, '[') + "\"");
    EXPECT_TRUE(parseGainPresetFile(bracketed, out));

    makeReceiver();
    ASSERT_TRUE(file().replaceWithText("{\"Presets\": 12"));
    target();
    EXPECT_EQ(rx->presets.get()[0].name, "LUMO2");
    EXPECT_EQ(rx->presets.get()[0].description, "Default Preset");
    EXPECT_TRUE(rx->GetFileError().isNotEmpty());

    // A file of 64 KiB of brackets gives the defaults and says why.
    ASSERT_TRUE(file().replaceWithText(juce::String::repeatedString("[", 65536)));
    rx->deviceIndex.setAlways(id);
    ASSERT_TRUE(refreshIn(*rx));
    EXPECT_EQ(rx->presets.get()[0].name, "LUMO2");
    EXPECT_TRUE(rx->GetFileError().contains("nests deeper")) << rx->GetFileError();
}

TEST_F(PresetRig, TheFileNameKeepsOnlySafeCharactersOfTheSerial)
{
    struct Case
    {
        std::string serial;
        const char* fileName; // empty: no file at all
    };
    for (const auto& c : std::vector<Case> { { "../../etc/passwd", "QUOR Tessiv Custom Preset etcpasswd.settings" },
                                             { "AB_c-9", "QUOR Tessiv Custom Preset AB_c-9.settings" },
                                             { "/..//.", "" },
                                             { "", "" } })
    {
        SCOPED_TRACE(c.serial);
        sim = attach(identity(31, c.serial), id);
        LumoRx model { devices, cameras, false };
        model.SetClock(clock);
        model.SetPresetFolder(presetFolder());
        model.deviceIndex.set(id);
        const auto f = model.GetPresetFile();
        if (juce::String(c.fileName).isEmpty())
            EXPECT_EQ(f, juce::File());
        else
        {
            EXPECT_EQ(f.getFileName(), c.fileName);
            EXPECT_EQ(f.getParentDirectory(), presetFolder());
        }
        model.deviceIndex.set(-1);
        backend.detach(sim->identity.uniqueId);
        devices.Scan();
    }
}

TEST_F(PresetRig, ASaveWithoutTheFolderWritesNothing)
{
    makeReceiver();
    rx = std::make_unique<LumoRx>(devices, cameras, false);
    rx->SetClock(clock);
    const auto missing = presetFolder().getChildFile("missing");
    rx->SetPresetFolder(missing);
    rx->deviceIndex.set(id);
    ASSERT_TRUE(refreshIn(*rx));
    rx->outputGainMode.set(WirelessDevice::OutputGainMode::preset);
    auto edited = rx->presets.get();
    edited[1] = { true, 2, "NEW", "" };
    rx->presets.set(edited);
    ASSERT_TRUE(settled(*rx));
    EXPECT_FALSE(missing.exists());
    EXPECT_FALSE(presetWrites(*sim).empty());
}

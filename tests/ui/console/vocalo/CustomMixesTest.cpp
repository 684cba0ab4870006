// The streaming console's custom mixes file: its exact text, read back by independent JSON
// readers, round trips, damaged and incomplete files (what is listed, what a later save keeps),
// and writes that cannot be made.
#include "ui/console/vocalo/CustomMixes.h"

#include "support/RunTool.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using tessiv::test::findTool;
using tessiv::test::runTool;

// Exercises the text form of a list of mixes, in which a profile's name leads to an array of 21
// key/value objects, 14 levels and 7 links. The tests go from key names and built-in mixes to the
// exact bytes, to readers outside the program, to round trips, and then to files that cannot be
// read or written. A read fills a list, signals a complete load that brought mixes, and marks the
// list when the file on disk holds something it could not take in. The next write heeds that mark
// and sets the old file aside before replacing it. Tests that touch the disk work in a private
// folder from their fixture class.
juce::File fixture(const char* name)
{
    return juce::File(TESSIV_TEST_SOURCE_DIR).getChildFile("fixtures/console/vocalo").getChildFile(name);
}

// The arrays go by index in the order of customMixLevelKey and customMixLinkKey: levels 0 to 6 are
// the stream side, 7 to 13 the headphones of the same inputs, so input i has levels i and i + 7
// and link i.
CustomMix mixOf(const juce::String& name, std::array<float, 14> levels, std::array<bool, 7> links)
{
    CustomMix m;
    m.name = name;
    m.levels = levels;
    m.links = links;
    return m;
}

// The two profiles of the golden file.
std::vector<CustomMix> goldenMixes()
{
    // The second name needs UTF-8, escaped quotes and an escaped backslash, and levels such as 0.1
    // and 0.3 have no exact binary form, so their printed digits matter. A change here needs the
    // same change in the golden file.
    return { mixOf("Talk show", { 0.71f, 0.5f, 0.0f, 0.25f, 1.0f, 0.71f, 0.33f, 0.71f, 0.5f, 0.0f, 0.3f, 1.0f, 0.1f, 0.66f },
                   { true, true, false, false, true, false, false }),
             mixOf(juce::String::fromUTF8("Caf\xc3\xa9 \"late\" \\ mix"), defaultCustomMix.levels, defaultCustomMix.links) };
}

// A private folder per test, removed with the test.
struct CustomMixesFile : ::testing::Test
{
    // The three members build on one another in the order of declaration: a unique temporary path,
    // a folder below it, and the file's place in that folder.
    juce::TemporaryFile holder { "custom-mixes" };
    juce::File folder = holder.getFile().getChildFile("QUOR");
    juce::File file = customMixesFile(folder);

    void SetUp() override { ASSERT_TRUE(folder.createDirectory()); }
    // Write permission comes back before the deletion, because a test that took it away may have
    // ended early, and entries of a read-only folder cannot be removed.
    void TearDown() override
    {
        ::chmod(folder.getFullPathName().toRawUTF8(), 0700);
        holder.getFile().deleteRecursively();
    }

    // The arguments ask for UTF-8 without a byte order mark and with line ends left alone, so the
    // file holds the text as given.
    void write(const juce::String& text) { ASSERT_TRUE(file.replaceWithText(text, false, false, nullptr)); }
    // Takes a std::string because some contents hold NUL bytes or are no valid text.
    void writeBytes(const std::string& bytes) { ASSERT_TRUE(file.replaceWithData(bytes.data(), bytes.size())); }

    // Built from pointer and length, so NUL bytes stay in the comparison.
    static std::string bytesOf(const juce::File& f)
    {
        juce::MemoryBlock block;
        f.loadFileAsData(block);
        return { static_cast<const char*>(block.getData()), block.getSize() };
    }

    static juce::StringArray namesOf(const CustomMixList& list)
    {
        juce::StringArray names;
        for (const auto& m : list.mixes)
            names.add(m.name);
        return names;
    }

    // The profile names in the file as jq lists them, in file order.
    juce::StringArray namesByJq() const
    {
        // -1 stands until the tool has reported its own exit code. keys_unsorted is needed because
        // jq's plain keys would sort the names, and the order of the profiles is part of what is
        // checked.
        int code = -1;
        const auto out = runTool({ findTool("jq"), "-r", "keys_unsorted[]", file.getFullPathName() }, &code);
        EXPECT_EQ(code, 0) << out;
        return juce::StringArray::fromLines(out.trimEnd());
    }
};

TEST(CustomMixFile, LivesBesideTheSettingsUnderTheMakerFoldersName)
{
    const juce::File folder("/home/someone/.config/QUOR");
    // The folder's own name, QUOR, comes back as the first word of the file's name.
    EXPECT_EQ(customMixesFile(folder).getFullPathName(),
              "/home/someone/.config/QUOR/QUOR Tessiv Vocalo Custom Mixes.settings");
}

TEST(CustomMixFile, KeysInMixOrder)
{
    // Both tables name the inputs in the same order. Since the file stores names, two swapped
    // entries would put one input's level into another's place when an existing file is read.
    const char* levels[] = { "micsStream", "hdstStream", "wifiStream", "padsStream", "usb1Stream",
                             "hdmiStream", "usb2Stream", "micsHdphn",  "hdstHdphn",  "wifiHdphn",
                             "padsHdphn",  "usb1Hdphn",  "hdmiHdphn",  "usb2Hdphn" };
    const char* links[] = { "micsLink", "hdstLink", "wifiLink", "padsLink", "usb1Link", "hdmiLink", "usb2Link" };
    for (unsigned i = 0; i < 14; ++i)
        EXPECT_EQ(customMixLevelKey(i), levels[i]);
    for (unsigned i = 0; i < 7; ++i)
        EXPECT_EQ(customMixLinkKey(i), links[i]);
}

TEST(CustomMixFile, BuiltInMixesTakeOutWhatTheirPresetsSay)
{
    struct Case
    {
        const CustomMix& mix;
        const char* name;
        // Indexes into the 14 levels and the 7 links; whatever is not listed has to be 0.71 or on.
        std::vector<int> silent, linksOff;
    };
    // Presentation silences 3 and 10, both sides of the pads, so their levels agree and the link
    // stays on. Video Call silences 4 but not 11, so usb1 is heard on the headphones alone and
    // link 4 is off, while links 5 and 6 stay on with both of their sides silent. Gaming silences
    // the stream side of 4 and 5, which takes both links off.
    const Case cases[] = {
        { presetMixes[0], "Streaming", {}, {} },
        { presetMixes[1], "Presentation", { 3, 10 }, {} },
        { presetMixes[2], "Video Call", { 4, 5, 6, 12, 13 }, { 4 } },
        { presetMixes[3], "Gaming", { 4, 5 }, { 4, 5 } },
        { defaultCustomMix, "Custom", {}, {} },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.mix.name, c.name);
        for (int i = 0; i < 14; ++i)
        {
            const bool silent = std::find(c.silent.begin(), c.silent.end(), i) != c.silent.end();
            EXPECT_EQ(c.mix.levels[(size_t) i], silent ? 0.0f : 0.71f) << c.name << " level " << i;
        }
        for (int i = 0; i < 7; ++i)
        {
            const bool off = std::find(c.linksOff.begin(), c.linksOff.end(), i) != c.linksOff.end();
            EXPECT_EQ(c.mix.links[(size_t) i], ! off) << c.name << " link " << i;
        }
    }
}

TEST_F(CustomMixesFile, IsWrittenByteForByteAsTheGoldenFile)
{
    CustomMixList list;
    list.mixes = goldenMixes();
    const auto written = writeCustomMixes(list, file);
    ASSERT_TRUE(written.ok) << written.error;
    juce::MemoryBlock expected, actual;
    ASSERT_TRUE(fixture("custom-mixes.golden.json").loadFileAsData(expected));
    ASSERT_TRUE(file.loadFileAsData(actual));
    // The text comparison comes first for a readable difference; the one of raw bytes after it
    // decides, since decoding to text could hide one.
    EXPECT_EQ(actual.toString(), expected.toString());
    EXPECT_TRUE(actual == expected);
    EXPECT_NE(actual.toString().getLastCharacter(), '\n') << "no line break after the closing brace";
}

TEST_F(CustomMixesFile, EmptyListIsAnEmptyFileThatReadsAsNothing)
{
    CustomMixList list;
    ASSERT_TRUE(writeCustomMixes(list, file).ok);
    EXPECT_TRUE(file.existsAsFile());
    // No mixes give zero bytes, not an empty JSON object. The read has to accept that as a proper
    // state: no signal, and no mark that would set the file aside later.
    EXPECT_EQ(file.getSize(), 0);

    CustomMixList read;
    int changes = 0;
    read.changed.connect([&] { ++changes; });
    readCustomMixes(read, file);
    EXPECT_TRUE(read.mixes.empty());
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(read.keepFileBeforeWrite);
}

TEST_F(CustomMixesFile, IndependentReadersSeeTheNamesLevelsAndLinks)
{
    if (findTool("jq").isEmpty())
        GTEST_SKIP() << "jq is not installed";
    CustomMixList list;
    list.mixes = goldenMixes();
    // The third name is Cyrillic and Chinese, two and three bytes a character. Its levels and
    // links are those of the Video Call preset, which has link 4 off.
    list.mixes.push_back(mixOf(juce::String::fromUTF8("\xd0\x9c\xd0\xb8\xd0\xba\xd1\x81 \xe6\xb7\xb7\xe9\x9f\xb3"),
                               presetMixes[2].levels, presetMixes[2].links));
    ASSERT_TRUE(writeCustomMixes(list, file).ok);

    juce::StringArray expected;
    for (const auto& m : list.mixes)
        expected.add(m.name);
    EXPECT_EQ(namesByJq(), expected);

    int code = -1;
    const auto level = runTool({ findTool("jq"), "-r", ".[\"Talk show\"][] | select(.key == \"hdmiHdphn\") | .value",
                                 file.getFullPathName() },
                               &code);
    EXPECT_EQ(code, 0);
    // Compared as float, because the digits in the file stand for a 32-bit value and need not
    // equal the double 0.1.
    EXPECT_EQ((float) level.trim().getDoubleValue(), 0.1f);

    // Python's json: the names in order, 21 keys per profile in ascending order, the links of
    // the third profile and a level read back as the same 32-bit float.
    const auto script = juce::String(
        "import json, struct, sys\n"
        "d = json.load(open(sys.argv[1], encoding='utf-8'))\n"
        "for name, items in d.items():\n"
        "    keys = [i['key'] for i in items]\n"
        "    assert keys == sorted(keys) and len(keys) == 21, keys\n"
        "    assert all(list(i.keys()) == ['key', 'value'] for i in items)\n"
        "    v = {i['key']: i['value'] for i in items}\n"
        "    links = ''.join('1' if v[s + 'Link'] == 1.0 else '0' for s in ['mics','hdst','wifi','pads','usb1','hdmi','usb2'])\n"
        "    f = struct.unpack('f', struct.pack('f', v['hdstStream']))[0]\n"
        "    print(name.encode('utf-8').hex(), links, f == v['hdstStream'])\n");
    const auto python = findTool("python3");
    ASSERT_FALSE(python.isEmpty());
    // The script's own assertions end it with a non-zero code, so a wrong key order or count shows
    // up here with Python's message.
    const auto out = runTool({ python, "-c", script, file.getFullPathName() }, &code);
    ASSERT_EQ(code, 0) << out;
    const auto lines = juce::StringArray::fromLines(out.trimEnd());
    ASSERT_EQ(lines.size(), 3);
    // One digit per link, in input order: the first mix has links 0, 1 and 4 on, the second all
    // seven, the third all but link 4.
    const char* links[] = { "1100100", "1111111", "1111011" };
    for (int i = 0; i < 3; ++i)
    {
        const auto name = list.mixes[(size_t) i].name.toRawUTF8();
        // Names are compared as hexadecimal UTF-8, so the encoding of the tool's output has no say
        // in the result. The group size 0 leaves out spaces, as Python's hex() does.
        EXPECT_EQ(lines[i], juce::String::toHexString(name, (int) std::strlen(name), 0) + " " + links[i] + " True");
    }
}

TEST_F(CustomMixesFile, NamesAndLevelsSurviveAWriteAndARead)
{
    CustomMixList list;
    list.mixes = goldenMixes();
    // The hard values: leading backslashes, a quote, a dash of three bytes and a symbol of four in
    // the name; in the levels a very small number and 0.99999994, the largest float below 1, which
    // too few digits would turn into 1.
    list.mixes.push_back(mixOf(juce::String::fromUTF8("\\\\server\\\"share\" \xe2\x80\x94 \xf0\x9f\x8e\x99"),
                               { 0.123456789f, 1e-7f, 0.99999994f, 0, 1, 0.5f, 0.25f, 0.7f, 0.01f, 0.02f, 0.03f,
                                 0.04f, 0.05f, 0.06f },
                               { false, true, false, true, false, true, false }));
    // An empty name is a name like others and has to come back.
    list.mixes.push_back(mixOf("", defaultCustomMix.levels, defaultCustomMix.links));
    ASSERT_TRUE(writeCustomMixes(list, file).ok);

    CustomMixList read;
    int changes = 0;
    read.changed.connect([&] { ++changes; });
    const auto result = readCustomMixes(read, file);
    EXPECT_EQ(result.outcome, CustomMixesRead::Outcome::complete);
    EXPECT_FALSE(result.rewritten);
    // One signal for the whole load, not one for each of the four mixes.
    EXPECT_EQ(changes, 1);
    ASSERT_EQ(read.mixes.size(), list.mixes.size());
    for (size_t i = 0; i < list.mixes.size(); ++i)
    {
        EXPECT_EQ(read.mixes[i].name, list.mixes[i].name);
        // Compares the bits, so a level that is merely close does not pass.
        EXPECT_EQ(std::memcmp(read.mixes[i].levels.data(), list.mixes[i].levels.data(), sizeof(float) * 14), 0)
            << "levels bit for bit, profile " << i;
        EXPECT_EQ(read.mixes[i].links, list.mixes[i].links);
    }
}

// A profile's array of objects, with the given key/value members as written.
juce::String profileText(const juce::String& name, const juce::StringArray& items)
{
    // The name goes in without escaping, so a caller has to pass text that is already valid inside
    // JSON quotes.
    return "\"" + name + "\": [" + items.joinIntoString(",") + "]";
}

// The value is raw JSON: 0.5 becomes a number, while "0.5" with its own quotes becomes a string.
juce::String item(const juce::String& key, const juce::String& value)
{
    return "{\"key\": \"" + key + "\", \"value\": " + value + "}";
}

// With all 21 keys present a read has nothing to fill in, so it gives no reason to rewrite the
// file.
juce::StringArray fullProfileItems(float level)
{
    juce::StringArray items;
    for (unsigned i = 0; i < 14; ++i)
        items.add(item(customMixLevelKey(i), juce::String(level)));
    for (unsigned i = 0; i < 7; ++i)
        items.add(item(customMixLinkKey(i), "1"));
    return items;
}

TEST_F(CustomMixesFile, DamagedAndIncompleteFilesListWhatWasReadAndLoseNothingAtTheNextSave)
{
    const auto good = profileText("Good", fullProfileItems(0.5f));
    const auto later = profileText("Later", fullProfileItems(0.25f));
    // A file's bytes, given as text or as bytes that text cannot hold.
    struct Bytes : std::string
    {
        // The three constructors let a row give its contents as a literal, a juce::String or raw
        // bytes. The first two take text, and a literal would end at a NUL, so the rows with one
        // use the third.
        Bytes(const char* text) : std::string(text) {}
        Bytes(const juce::String& text) : std::string(text.toStdString()) {}
        Bytes(std::string bytes) : std::string(std::move(bytes)) {}
    };
    struct Case
    {
        const char* what;
        Bytes text;
        CustomMixesRead::Outcome outcome;
        juce::StringArray listed;
        // Whether the list's signal fires, whether the read itself rewrites the file, and whether
        // the next save keeps a copy of the old one.
        bool changed;
        bool rewritten;
        bool keptAside;
    };
    using O = CustomMixesRead::Outcome;
    // JSON holds no NUL byte outside an escape: one ends nothing early, whatever follows it.
    const auto withNul = [](const juce::String& before, const juce::String& after) {
        // The NUL needs a string of length one; appended as a literal it would add nothing.
        return before.toStdString() + std::string(1, '\0') + after.toStdString();
    };
    // Three patterns run through the rows. A complete read signals once and leaves nothing to keep
    // aside. Text that does not parse lists nothing, not even a whole first profile. A malformed
    // profile ends the reading there: Good before it is listed, Later after it is not, and no
    // signal fires. 3e39 is malformed because the largest float is about 3.4e38. A rewrite comes
    // with complete reads that had keys to fill in.
    const Case cases[] = {
        { "complete", "{" + good + "," + later + "}", O::complete, { "Good", "Later" }, true, false, false },
        { "truncated", "{" + good + "," + later.dropLastCharacters(9), O::unparsable, {}, false, false, true },
        { "not JSON", "Good = 0.5", O::unparsable, {}, false, false, true },
        { "an array at the root", "[" + fullProfileItems(0.5f).joinIntoString(",") + "]", O::unparsable, {}, false,
          false, true },
        { "a value given as text", "{" + good + "," + profileText("Bad", { item("micsStream", "\"0.5\"") }) + "," + later + "}",
          O::malformedProfile, { "Good" }, false, false, true },
        { "a level beyond every float", "{" + good + "," + profileText("Bad", { item("micsStream", "3e39") }) + "," + later + "}",
          O::malformedProfile, { "Good" }, false, false, true },
        { "a profile that is an object", "{" + good + ",\"Bad\": {}," + later + "}", O::malformedProfile, { "Good" },
          false, false, true },
        { "an element without its key", "{" + good + ",\"Bad\": [{\"value\": 1}]}", O::malformedProfile, { "Good" },
          false, false, true },
        { "an empty profile", "{\"Empty\": []}", O::complete, { "Empty" }, true, true, false },
        // An escaped lone surrogate decodes to bytes that are not UTF-8: the name is taken byte by
        // byte, and the next save writes a file that reads back (it wrote the bytes as they came).
        { "a name holding a lone surrogate", "{\"\\uDDDDLow\": []}", O::complete,
          { juce::String(juce::CharPointer_UTF32(L"\u00ED\u00B7\u009DLow")) }, true, true, false },
        { "levels without links", "{" + profileText("NoLinks", { item("micsStream", "0.5"), item("micsHdphn", "0.5"),
                                                                 item("hdstStream", "0.2"), item("hdstHdphn", "0.3") })
                                      + "}",
          O::complete, { "NoLinks" }, true, true, false },
        { "a name given twice", "{" + good + "," + profileText("Good", fullProfileItems(0.1f)) + "}", O::complete,
          { "Good" }, true, false, false },
        { "a NUL after an empty object", withNul("{}", "{" + later + "}"), O::unparsable, {}, false, false, true },
        { "a NUL after a whole profile", withNul("{" + good + "}", "," + later + "}"), O::unparsable, {}, false, false,
          true },
        { "a NUL inside a name", withNul("{\"Go", "od\": []}"), O::unparsable, {}, false, false, true },
        // Once a crash in the parser's conversion of the number, which it took for one in range.
        { "a level with hundreds of zeros before its first digit",
          "{" + good + "," + profileText("Tiny", { item("micsStream", "0." + juce::String::repeatedString("0", 350) + "5") })
              + "}",
          O::unparsable, {}, false, false, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A copy kept aside by the row before would otherwise still lie in the folder.
        for (auto& f : folder.findChildFiles(juce::File::findFiles, false, "*", juce::File::FollowSymlinks::no))
            f.deleteFile();
        writeBytes(c.text);
        CustomMixList list;
        int changes = 0;
        list.changed.connect([&] { ++changes; });
        const auto result = readCustomMixes(list, file);
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(namesOf(list), c.listed);
        EXPECT_EQ(changes, c.changed ? 1 : 0);
        EXPECT_EQ(result.rewritten, c.rewritten);
        // A message for the user exists exactly when something could not be read.
        EXPECT_EQ(result.message(file).isEmpty(), c.outcome == O::complete);
        if (! c.rewritten)
        {
            EXPECT_EQ(bytesOf(file), c.text) << "the file is not written by the read";
        }

        // The next save.
        list.mixes.push_back(mixOf("New", defaultCustomMix.levels, defaultCustomMix.links));
        // The list now holds what was read and one new mix, and this replaces the file; what was
        // not read survives in the kept copy alone.
        const auto saved = writeCustomMixes(list, file);
        ASSERT_TRUE(saved.ok) << saved.error;
        // A default File stands for no copy.
        EXPECT_EQ(saved.keptCopy != juce::File(), c.keptAside);
        if (c.keptAside)
        {
            EXPECT_EQ(saved.keptCopy.getParentDirectory(), folder);
            EXPECT_TRUE(saved.keptCopy.getFileName().startsWith(file.getFileName() + " (unread "));
            EXPECT_EQ(bytesOf(saved.keptCopy), c.text) << "the unread file is kept as it was";
            EXPECT_FALSE(list.keepFileBeforeWrite);
            // The first save cleared the mark, and the file on disk is now the program's own, so a
            // second save has nothing to preserve.
            EXPECT_EQ(writeCustomMixes(list, file).keptCopy, juce::File()) << "kept once, before the first rewrite";
        }
        CustomMixList again;
        readCustomMixes(again, file);
        auto expected = c.listed;
        expected.add("New");
        // In a malformed case the new file thus holds Good and New, and it reads back without its
        // damaged part.
        EXPECT_EQ(namesOf(again), expected);
    }
}

TEST_F(CustomMixesFile, MissingKeysReadAsDefaultsAndTheFileGetsThemAll)
{
    // Half covers the cases of a link: both levels equal, levels that differ, a link given as 0.5
    // or 0, and an input with neither levels nor link.
    write("{" + profileText("Empty", {}) + ","
          + profileText("Half", { item("micsStream", "0.5"), item("micsHdphn", "0.5"), item("hdstStream", "0.2"),
                                  item("hdstHdphn", "0.3"), item("usb1Link", "0.5"), item("hdmiLink", "0"),
                                  item("unknownKey", "3") })
          + "}");
    CustomMixList list;
    const auto result = readCustomMixes(list, file);
    ASSERT_EQ(list.mixes.size(), 2u);
    const auto& empty = list.mixes[0];
    for (float level : empty.levels)
        EXPECT_EQ(level, 0.71f);
    for (bool link : empty.links)
        EXPECT_TRUE(link);
    const auto& half = list.mixes[1];
    // hdstStream and hdstHdphn go to 1 and 8, seven apart as for the other inputs.
    EXPECT_EQ(half.levels[0], 0.5f);
    EXPECT_EQ(half.levels[1], 0.2f);
    EXPECT_EQ(half.levels[8], 0.3f);
    EXPECT_TRUE(half.links[0]) << "equal levels, no link key: on";
    EXPECT_FALSE(half.links[1]) << "different levels, no link key: off";
    EXPECT_TRUE(half.links[4]) << "0.5 reads as on";
    EXPECT_FALSE(half.links[5]) << "0 reads as off";
    EXPECT_TRUE(half.links[6]) << "both levels missing: 0.71 each, on";
    EXPECT_TRUE(result.rewritten);
    EXPECT_TRUE(result.rewrite.ok);
    // The rewrite has to equal a fresh formatting of the list, which shows that the defaults
    // filled in are the ones that were stored.
    EXPECT_EQ(file.loadFileAsString().toStdString(), formatCustomMixes(list.mixes)) << "21 keys each, the unknown gone";
}

TEST_F(CustomMixesFile, AMissingFolderIsMade)
{
    // SetUp made the folder, so it has to go before the write can show that it makes one.
    folder.deleteRecursively();
    CustomMixList list;
    list.mixes = goldenMixes();
    const auto result = writeCustomMixes(list, file);
    EXPECT_TRUE(result.ok) << result.error;
    EXPECT_EQ(file.loadFileAsString().toStdString(), formatCustomMixes(list.mixes));
}

TEST_F(CustomMixesFile, AWriteThatCannotBeMadeSaysSoAndLeavesTheFileAsItWas)
{
    CustomMixList list;
    list.mixes = goldenMixes();
    ASSERT_TRUE(writeCustomMixes(list, file).ok);
    const auto before = file.loadFileAsString();

    // A folder that cannot be made: a file stands where it would go.
    const auto blocker = folder.getChildFile("blocker");
    // A path below a regular file cannot become a folder, whoever runs the test, so this half also
    // holds for root.
    ASSERT_TRUE(blocker.replaceWithText("x"));
    const auto below = customMixesFile(blocker.getChildFile("QUOR"));
    const auto missing = writeCustomMixes(list, below);
    EXPECT_FALSE(missing.ok);
    EXPECT_TRUE(missing.error.isNotEmpty());
    EXPECT_FALSE(below.exists());
    // Cleared away so that the count at the end finds the mixes file alone.
    ASSERT_TRUE(blocker.deleteFile());

    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
    ASSERT_EQ(::chmod(folder.getFullPathName().toRawUTF8(), 0500), 0);
    // The list now differs from the file, so a write that went through in spite of the permissions
    // would change the contents.
    list.mixes.pop_back();
    const auto result = writeCustomMixes(list, file);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.error.isNotEmpty());
    EXPECT_EQ(file.loadFileAsString(), before);
    // One visible entry, the mixes file: the failed write leaves no half-written file beside it.
    EXPECT_EQ(folder.getNumberOfChildFiles(juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles), 1);
}

TEST_F(CustomMixesFile, AFolderInThePlaceOfTheFileIsNeitherReadNorReplaced)
{
    // Creates a folder at the exact path of the mixes file. Reading reports an outcome of its own
    // for this, and writing has to fail without removing the folder.
    ASSERT_TRUE(file.createDirectory());
    CustomMixList list;
    const auto read = readCustomMixes(list, file);
    EXPECT_EQ(read.outcome, CustomMixesRead::Outcome::notAFile);
    EXPECT_TRUE(read.message(file).isNotEmpty());
    list.mixes = goldenMixes();
    const auto written = writeCustomMixes(list, file);
    EXPECT_FALSE(written.ok);
    EXPECT_TRUE(file.isDirectory());
}

} // namespace

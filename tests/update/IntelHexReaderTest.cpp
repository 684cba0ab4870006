// The Intel HEX reader: images written by srecord's srec_cat decoded to exactly what binutils'
// objcopy makes of them, and each fault with its exact text.
#include "update/IntelHexReader.h"

#include "support/SshTestServer.h"
#include "support/Tools.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

using tessiv::test::toolOutput;
using tessiv::test::makeTempFolder;
using tessiv::test::hexRecord;

namespace {

// Feeds the text through the reader's stream operator, so a case needs no file on disk. The string
// stream hands over CR, LF and blanks unchanged, which the line-end cases below depend on. Each
// call starts from a fresh reader, so message numbers begin at 1 again.
IntelHexReader read(const std::string& text)
{
    IntelHexReader reader;
    std::istringstream in(text);
    in >> reader;
    return reader;
}

// Copies the reader's message list into a vector, the type the expected messages are written in,
// so that one EXPECT_EQ compares number, order and text together.
std::vector<std::string> list(const std::list<std::string>& l)
{
    return { l.begin(), l.end() };
}

} // namespace

TEST(IntelHexReader, DecodesWhatSrecCatWritesToWhatObjcopyMakesOfIt)
{
    // A failing ASSERT returns from the test before the deletion at its end, so the generated
    // files then stay in this folder.
    const auto folder = makeTempFolder("tessiv-hex");
    // 70000 bytes cross a 64 KiB boundary; the gap between the two blocks stays out of the map.
    juce::MemoryBlock first(70000), second(300);
    // The fixed seed gives the same bytes on each run, so a mismatch can be reproduced.
    juce::Random random(20);
    random.fillBitsRandomly(first.getData(), first.getSize());
    random.fillBitsRandomly(second.getData(), second.getSize());
    folder.getChildFile("a.bin").replaceWithData(first.getData(), first.getSize());
    folder.getChildFile("b.bin").replaceWithData(second.getData(), second.getSize());

    struct Case
    {
        const char* name;
        // Load addresses of the two blocks. In the linear case the first block covers 0x08000000
        // to 0x0801116F (70000 is 0x11170) and the second starts at 0x08020000, leaving 0xEE90
        // bytes unused between them. The segmented addresses have the same distance but stay below
        // 1 MiB, the reach of a segment address.
        juce::String firstAt, secondAt;
        juce::StringArray format; // srec_cat's output options
        // Which kind of start record the reader must report. Both flags are checked, so a start
        // address filed under the wrong kind fails too.
        bool linearStart, segmentStart;
        unsigned long start;
    };
    const std::vector<Case> cases {
        // Extended linear address (04) records and a start linear address (05) record.
        { "linear", "0x08000000", "0x08020000", { "-intel" }, true, false, 0x08000123 },
        // Extended segment address (02) records and a start segment address (03) record.
        { "segmented", "0x10000", "0x30000", { "-intel", "-address-length=3" }, false, true, 0x12345 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto hex = folder.getChildFile(juce::String(c.name) + ".hex");
        const auto bin = folder.getChildFile(juce::String(c.name) + ".out");
        // Each -binary and -offset pair applies to the input file named just before it, so the
        // order of the arguments matters.
        juce::StringArray command { "/usr/bin/srec_cat",
                                    folder.getChildFile("a.bin").getFullPathName(), "-binary", "-offset", c.firstAt,
                                    folder.getChildFile("b.bin").getFullPathName(), "-binary", "-offset", c.secondAt,
                                    "-execution-start-address=" + juce::String(c.start), "-o", hex.getFullPathName() };
        // The format has to come after the -o file name: srec_cat applies a format option to the
        // file it follows.
        command.addArray(c.format);
        ASSERT_TRUE(toolOutput(command)) << "srec_cat failed";
        // objcopy decodes the same hex file the reader gets below, so the two results can be
        // compared byte by byte.
        ASSERT_TRUE(toolOutput({ "/usr/bin/objcopy", "-I", "ihex", "-O", "binary", hex.getFullPathName(),
                              bin.getFullPathName() }));

        const auto text = hex.loadFileAsString().toStdString();
        // Looks for the start of a record anywhere in the file. In ":02000004" the 02 is the
        // length, 0000 the offset and 04 the type. As ':' only opens a record, data digits can't
        // match by accident. Without this check the test could pass on a file that has no extended
        // address records at all.
        const auto types = [&text](const char* type) { return text.find(type) != std::string::npos; };
        EXPECT_TRUE(types(c.linearStart ? ":02000004" : ":02000002")) << "the fixture holds extended address records";

        const auto reader = read(text);
        // The streamed message is evaluated only when the expectation fails, so front() isn't
        // called on an empty list.
        EXPECT_TRUE(list(reader.errors).empty()) << reader.errors.front();
        EXPECT_TRUE(list(reader.warnings).empty());
        EXPECT_TRUE(reader.endOfFileSeen);
        EXPECT_EQ(reader.hasStartLinear, c.linearStart);
        EXPECT_EQ(reader.hasStartSegment, c.segmentStart);
        // Only the linear start is one plain number that can be compared directly. The split of a
        // segment start into CS and IP is checked with a hand-written record further down.
        if (c.linearStart)
        {
            EXPECT_EQ(reader.startLinearEip, c.start);
        }

        // objcopy fills the gap with zeros from the lowest address on; the map has no entries there.
        juce::MemoryBlock image;
        ASSERT_TRUE(bin.loadFileAsData(image));
        // 70000 + 300 = 70300 entries: one for each byte written and none for the gap. This is an
        // ASSERT because the lines below dereference begin() and rbegin(), which needs a map that
        // isn't empty.
        ASSERT_EQ(reader.content.size(), first.getSize() + second.getSize());
        // The map is ordered by address, so its first entry is the lowest one. That address
        // corresponds to offset 0 of objcopy's image.
        const auto lowest = reader.content.begin()->first;
        EXPECT_EQ(lowest, (unsigned long) c.firstAt.getHexValue64());
        // Mismatches are counted rather than expected one at a time, so an image shifted by one
        // byte gives a single failure instead of tens of thousands.
        size_t mismatches = 0;
        for (const auto& [address, byte] : reader.content)
        {
            // Can't wrap below zero, since lowest is the smallest key in the map.
            const auto at = address - lowest;
            // The range test comes first, so an address beyond the image counts as a mismatch and
            // isn't used as an index.
            if (at >= image.getSize() || (unsigned char) image[(size_t) at] != byte)
                ++mismatches;
        }
        EXPECT_EQ(mismatches, 0u);
        // Ties the two ends together: 0x20000 + 300 = 131372 bytes in both cases. The loop above
        // only visits addresses in the map, so bytes objcopy has after the last one would show up
        // only here.
        EXPECT_EQ(reader.content.rbegin()->first - lowest + 1, image.getSize());
    }
    folder.deleteRecursively();
}

// Each case is read from scratch and compared in full: messages, counters and stored bytes. Errors
// and warnings are numbered separately, so one file can yield both "1 Error" and "1 Warning". The
// line number in a message counts text lines, including empty ones.
TEST(IntelHexReader, ReportsEachFaultWithItsExactTextAndGoesOn)
{
    struct Case
    {
        const char* what;
        // hexRecord takes the digits of length, offset, type and data, and adds the ':' and the
        // checksum. It doesn't check the length against the data, which lets the cases build
        // records that are too short or too long. Records whose checksum or digits must be wrong
        // are written out by hand.
        std::string text;
        // Expected messages in the order they are raised. One line can raise several: a second
        // start segment record after a start linear one is reported both as repeated and as
        // conflicting, and a wrong length adds a third message.
        std::vector<std::string> errors, warnings;
        // The whole expected map, so a byte stored by mistake fails as well as one that is absent.
        // An empty map means that nothing may be stored.
        std::map<unsigned long, unsigned char> content;
    };
    // Some numbers traced: ":0100000011FF" sums to 01 + 11 = 0x12, so the right checksum would be
    // 0x100 - 0x12 = 0xEE. In ":zz" both characters are bad, which gives two messages for one
    // byte, then a third because the record is too short; 0x00000001 is the address after the byte
    // stored at 0. With base 0x0800, offset 0xFFFF gives 0x0800FFFF and the next byte carries into
    // 0x08010000, yet the base stays 0x0800, so offset 0x0010 lands at 0x08000010.
    const std::vector<Case> cases {
        { "first line without a record mark stops at once",
          "10000000\n" + hexRecord("0100000011"),
          { "1 Error: Intel HEX File decode aborted; ':' missing in first line." },
          { "1 Warning: Line without record mark ':' found @ line 1" },
          {} },
        { "a later line without a record mark, indented, of blanks or with blanks in it stores nothing",
          hexRecord("0100000011") + "\n" + hexRecord("0100100042").substr(1) + "\n \t" + hexRecord("0100200043")
              + "\n   \n" + hexRecord("0100300044") + " \n\n\r\n" + hexRecord("0100400045") + "\r\n",
          { "1 Error: Line without record mark ':' found @ line 2; line ignored.",
            "2 Error: Blank before record mark ':' @ line 3; line ignored.",
            "3 Error: Line of white space @ line 4; line ignored.",
            "4 Error: White space in record @ line 5; line ignored." },
          {},
          { { 0, 0x11 }, { 0x40, 0x45 } } },
        { "lines are text lines: empty ones are skipped but counted, a line of two records is refused",
          hexRecord("0100000011") + "\n\n\n:zz\n" + hexRecord("01000100AA") + hexRecord("01000200BB").replace(0, 1, " :"),
          { "1 Error: Can't convert byte 0xzz @ 0x00000001 to hex.",
            "2 Error: Can't convert byte 0xzz @ 0x00000001 to hex.",
            "3 Error: Record @ line 4 is shorter than its length promises; ignored.",
            "4 Error: White space in record @ line 5; line ignored." },
          {},
          { { 0, 0x11 } } },
        { "an empty first line is a first line without a record mark",
          "\n" + hexRecord("0100000011"),
          { "1 Error: Intel HEX File decode aborted; ':' missing in first line." },
          { "1 Warning: Line without record mark ':' found @ line 1" },
          {} },
        { "an end record carrying data is refused and still ends the file",
          hexRecord("0100000011") + "\n" + hexRecord("0100000155"),
          { "1 Error: End Of File record @ line 2 carries data; not 0 bytes as required." },
          {},
          { { 0, 0x11 } } },
        { "an empty data record is taken with a warning",
          hexRecord("00001000") + "\n" + hexRecord("0100000011"),
          {},
          { "1 Warning: Empty data record @ line 1 ignored." },
          { { 0, 0x11 } } },
        { "odd number of characters",
          ":0100000011EE1",
          { "1 Error: Odd number of characters in line 1" },
          {},
          { { 0, 0x11 } } },
        { "checksum error quotes the plain sum and the checksum byte",
          ":0100000011FF",
          { "1 Error: Checksum error @ line 1; calculated 0x12 expected 0xFF" },
          {},
          {} },
        { "a line shorter than its record stores nothing",
          hexRecord("04000000AABB"),
          { "1 Error: Record @ line 1 is shorter than its length promises; ignored." },
          {},
          {} },
        { "a line one byte longer than its record, with a checksum over all of it, stores nothing",
          hexRecord("0300000011223344") + "\n" + hexRecord("0100100055"),
          { "1 Error: Record @ line 1 is longer than its length promises; ignored." },
          {},
          { { 0x10, 0x55 } } },
        { "a line shorter than a header",
          ":00",
          { "1 Error: Record @ line 1 is shorter than its length promises; ignored." },
          {},
          {} },
        { "the same byte twice warns, another byte is refused",
          hexRecord("020010000102") + "\n" + hexRecord("020010000103"),
          { "1 Error: Couldn't add 0x03 @ 0x00000011; already contains 0x02" },
          { "1 Warning: Location 0x00000010 already contains data 0x01" },
          { { 0x10, 0x01 }, { 0x11, 0x02 } } },
        { "records after the end are stored; a second end is an error",
          hexRecord("00000001") + "\n" + hexRecord("01000000AB") + "\n" + hexRecord("00000001"),
          { "1 Error: Additional End Of File record @ line 3 found." },
          {},
          { { 0, 0xAB } } },
        { "extended addresses of another length change nothing",
          hexRecord("0100000402") + "\n" + hexRecord("03000002010203") + "\n"
              + hexRecord("0100050077"),
          { "1 Error: Extended Linear Address @ line 1 not 2 bytes as required.",
            "2 Error: Extended Segment Address @ line 2 not 2 bytes as required." },
          {},
          { { 5, 0x77 } } },
        { "extended segment 0x1234 puts offset 0x0010 at 0x12350",
          hexRecord("020000021234") + "\n" + hexRecord("0100100055"),
          {},
          {},
          { { 0x12350, 0x55 } } },
        { "extended linear 0x0800 and a record that runs past 64 KiB",
          hexRecord("020000040800") + "\n" + hexRecord("02FFFF00A1A2") + "\n" + hexRecord("0100100033"),
          {},
          {},
          { { 0x0800FFFF, 0xA1 }, { 0x08010000, 0xA2 }, { 0x08000010, 0x33 } } },
        { "start segment after start linear, repeated, and of the wrong length",
          hexRecord("0400000500001000") + "\n" + hexRecord("0400000312345678") + "\n" + hexRecord("0400000311112222") + "\n"
              + hexRecord("03000003010203"),
          { "1 Error: Start Segment Address record found @ line 2 but Start Linear Address already exists.",
            "2 Error: Start Segment Address record appears again @ line 3; repeated record ignored.",
            "3 Error: Start Segment Address record found @ line 3 but Start Linear Address already exists.",
            "4 Error: Start Segment Address record appears again @ line 4; repeated record ignored.",
            "5 Error: Start Segment Address record found @ line 4 but Start Linear Address already exists.",
            "6 Error: Start Segment Address @ line 4 not 4 bytes as required." },
          {},
          {} },
        { "start linear after start segment is still taken",
          hexRecord("0400000312345678") + "\n" + hexRecord("0400000508000123") + "\n" + hexRecord("0400000508000124"),
          { "1 Error: Start Linear Address record found @ line 2 but Start Segment Address already exists.",
            "2 Error: Start Linear Address record appears again @ line 3; repeated record ignored.",
            "3 Error: Start Linear Address record found @ line 3 but Start Segment Address already exists." },
          {},
          {} },
        { "unknown record type",
          hexRecord("00000006"),
          { "1 Error: Unknown Intel HEX record @ line 1" },
          {},
          {} },
        { "lower-case digits",
          ":01000000ab54",
          {},
          {},
          { { 0, 0xAB } } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const auto reader = read(c.text);
        EXPECT_EQ(list(reader.errors), c.errors);
        EXPECT_EQ(list(reader.warnings), c.warnings);
        // The counters are fields apart from the lists. The comparison with the tools below judges
        // a file by errorCount, so counter and list must agree.
        EXPECT_EQ(reader.errorCount, c.errors.size());
        EXPECT_EQ(reader.warningCount, c.warnings.size());
        EXPECT_EQ(reader.content, c.content);
    }
}

// The second record raises an error because a start segment address already exists, but its value
// is still taken. The third repeats the linear kind and must not overwrite the first. Only the
// values are checked here; the messages are covered by the table above.
TEST(IntelHexReader, KeepsTheStartAddressesOfTheFirstRecords)
{
    const auto reader = read(hexRecord("0400000312345678") + "\n" + hexRecord("0400000508000123") + "\n"
                             + hexRecord("0400000511112222"));
    EXPECT_TRUE(reader.hasStartSegment);
    // The four data bytes 12 34 56 78 are split into two 16-bit halves, high byte first: CS is
    // 0x1234 and IP is 0x5678.
    EXPECT_EQ(reader.startSegmentCs, 0x1234);
    EXPECT_EQ(reader.startSegmentIp, 0x5678);
    EXPECT_TRUE(reader.hasStartLinear);
    // Still the value of the first 05 record; 0x11112222 from the repeated one was dropped.
    EXPECT_EQ(reader.startLinearEip, 0x08000123ul);
}

// Calls ParseHexByte directly, without a stream, to pin down what it returns for digits it can't
// convert. One reader serves all calls, so its messages accumulate.
TEST(IntelHexReader, ABadSecondCharacterMakesTheByteZeroAndABadFirstOneCountsAsZero)
{
    IntelHexReader reader;
    // Set by hand because no record has been read; the address appears in each message as
    // 0x00001234.
    reader.currentAddress = 0x1234;
    // The bad first character counts as a high digit of 0 and the 5 is kept as the low digit.
    EXPECT_EQ(reader.ParseHexByte("g5"), 0x05);
    // A bad second character clears the whole byte: the result is 0x00, not 0x50.
    EXPECT_EQ(reader.ParseHexByte("5g"), 0x00);
    EXPECT_EQ(reader.ParseHexByte("gg"), 0x00);
    // Three calls give four messages, as "gg" is reported once for each of its two bad characters.
    EXPECT_EQ(list(reader.errors), (std::vector<std::string> { "1 Error: Can't convert byte 0xg5 @ 0x00001234 to hex.",
                                                                "2 Error: Can't convert byte 0x5g @ 0x00001234 to hex.",
                                                                "3 Error: Can't convert byte 0xgg @ 0x00001234 to hex.",
                                                                "4 Error: Can't convert byte 0xgg @ 0x00001234 to hex." }));
}

namespace {

// Outcome of running one of the external tools on a file. The reader itself isn't given a verdict;
// it is judged by whether it has errors.
enum class Verdict
{
    Takes,
    Warns, // takes the file and says something about it
    Refuses
};

// Lets a failed comparison print words instead of the enum's numbers.
const char* name(Verdict v)
{
    return v == Verdict::Takes ? "takes" : v == Verdict::Warns ? "warns" : "refuses";
}

// Runs a tool on a file: refused when it exits with anything but 0, warned when it still says
// something.
Verdict verdictOf(const juce::StringArray& command, juce::String& said)
{
    juce::ChildProcess tool;
    // Standard error is captured along with standard output, because any text at all turns a
    // successful run into Warns.
    if (! tool.start(command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
    {
        // A tool that can't be started has no exit code; the reason goes into said, which the
        // caller prints when the verdict isn't the expected one.
        said = "could not start " + command[0];
        return Verdict::Refuses;
    }
    // Reads until the tool closes its output, and only then waits for it to exit. Waiting first
    // could stall a tool that fills the pipe while nobody reads.
    said = tool.readAllProcessOutput();
    tool.waitForProcessToFinish(60000);
    if (tool.getExitCode() != 0)
        return Verdict::Refuses;
    // Trimmed first, so output of line ends alone doesn't count as a warning.
    return said.trim().isEmpty() ? Verdict::Takes : Verdict::Warns;
}

} // namespace

TEST(IntelHexReader, RefusesWhatSrecCatOrObjcopyRefusesAndTakesTheRestAsObjcopyDoes)
{
    // An image is only flashed when the reader has no error: it must refuse each file one of the
    // two tools refuses, take the files only srec_cat warns about, and read what it takes to the
    // bytes objcopy makes of it.
    const juce::File srecCat("/usr/bin/srec_cat"), objcopy("/usr/bin/objcopy");
    // Skipping returns from the test here, before the folder is created or a tool is run.
    if (! srecCat.existsAsFile() || ! objcopy.existsAsFile())
        GTEST_SKIP() << "needs srec_cat (package srecord) and objcopy (binutils); scripts/setup installs them";

    // Building blocks of the cases: a puts 0x11 at address 0, b puts 0x22 at address 1, and end is
    // the End Of File record. The plain image is therefore the two bytes 11 22.
    const auto a = hexRecord("0100000011"), b = hexRecord("0100010022"), end = hexRecord("00000001");
    struct Case
    {
        const char* what;
        std::string text;
        // What each tool is expected to do with the text. One Refuses in either column is enough
        // to demand an error from the reader: an empty first line is taken by srec_cat but refused
        // by objcopy, and lines ended by CR alone are the reverse. Warns together with Takes means
        // the reader must have no error.
        Verdict srec, objcopy;
    };
    // In the checksum case 01 + 01 + 22 = 0x24, which needs 0xDC instead of the FF given. The
    // lower-case record is valid: 01 + AB = 0xAC, and 0x100 - 0xAC = 0x54.
    const std::vector<Case> cases {
        { "a plain image", a + "\n" + b + "\n" + end + "\n", Verdict::Takes, Verdict::Takes },
        { "CR LF line ends and empty lines", a + "\r\n\r\n" + b + "\n\n" + end + "\r\n", Verdict::Takes, Verdict::Takes },
        { "no line end after the end record", a + "\n" + end, Verdict::Takes, Verdict::Takes },
        { "a data line without its ':'", a + "\n" + b.substr(1) + "\n" + end + "\n", Verdict::Warns, Verdict::Refuses },
        { "a blank before the ':'", a + "\n " + b + "\n" + end + "\n", Verdict::Warns, Verdict::Refuses },
        { "a tab before the ':'", a + "\n\t" + b + "\n" + end + "\n", Verdict::Warns, Verdict::Refuses },
        { "a blank before the first ':'", " " + a + "\n" + end + "\n", Verdict::Refuses, Verdict::Refuses },
        { "an empty line before the first record", "\n" + a + "\n" + end + "\n", Verdict::Takes, Verdict::Refuses },
        { "a line of blanks", a + "\n   \n" + end + "\n", Verdict::Warns, Verdict::Refuses },
        { "a blank after the checksum", a + " \n" + end + "\n", Verdict::Refuses, Verdict::Refuses },
        { "two records on one line", a + " " + b + "\n" + end + "\n", Verdict::Refuses, Verdict::Refuses },
        { "lines ended by CR alone", a + "\r" + end + "\r", Verdict::Refuses, Verdict::Takes },
        { "an end record carrying a data byte", a + "\n" + hexRecord("0100000155") + "\n", Verdict::Refuses,
          Verdict::Takes },
        { "a zero-length data record", a + "\n" + hexRecord("00001000") + "\n" + end + "\n", Verdict::Warns,
          Verdict::Takes },
        { "two records writing the same value to one address", a + "\n" + a + "\n" + end + "\n", Verdict::Warns,
          Verdict::Takes },
        { "two records writing other values to one address", a + "\n" + hexRecord("0100000012") + "\n" + end + "\n",
          Verdict::Refuses, Verdict::Takes },
        { "no end record", a + "\n" + b + "\n", Verdict::Warns, Verdict::Takes },
        { "a checksum error", a + "\n:0100010022FF\n" + end + "\n", Verdict::Refuses, Verdict::Refuses },
        { "a record shorter than its length", a + "\n" + hexRecord("030010001122") + "\n" + end + "\n",
          Verdict::Refuses, Verdict::Refuses },
        { "a character that is no hexadecimal digit", a + "\n:01001000zz00\n" + end + "\n", Verdict::Refuses,
          Verdict::Refuses },
        { "an unknown record type", a + "\n" + hexRecord("00000006") + "\n" + end + "\n", Verdict::Refuses,
          Verdict::Refuses },
        { "an extended linear address of 1 byte", a + "\n" + hexRecord("0100000402") + "\n" + end + "\n",
          Verdict::Refuses, Verdict::Refuses },
        { "a record running past 64 KiB", a + "\n" + hexRecord("02FFFF00A1A2") + "\n" + end + "\n", Verdict::Takes,
          Verdict::Takes },
        { "lower-case digits", ":01000000ab54\n" + end + "\n", Verdict::Takes, Verdict::Takes },
    };

    const auto folder = makeTempFolder("tessiv-hex-tools");
    int n = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const auto hex = folder.getChildFile("case" + juce::String(n) + ".hex");
        const auto bin = folder.getChildFile("case" + juce::String(n) + ".bin");
        // The number is advanced only in the last of the three names, so the files of one case
        // share it.
        const auto srec = folder.getChildFile("case" + juce::String(n++) + ".srec");
        // Written as raw bytes, since several cases differ only in their CR, LF or blanks.
        ASSERT_TRUE(hex.replaceWithData(c.text.data(), c.text.size()));

        juce::String srecSaid, objcopySaid;
        // For srec_cat only the verdict matters; the file it writes isn't read again. The file
        // objcopy writes is loaded below as the reference image.
        const auto bySrec = verdictOf({ srecCat.getFullPathName(), hex.getFullPathName(), "-intel", "-o",
                                        srec.getFullPathName() },
                                      srecSaid);
        const auto byObjcopy = verdictOf({ objcopy.getFullPathName(), "-I", "ihex", "-O", "binary",
                                           hex.getFullPathName(), bin.getFullPathName() },
                                         objcopySaid);
        // What the tools do is part of the fixture: a change of theirs shows here first.
        EXPECT_STREQ(name(bySrec), name(c.srec)) << srecSaid;
        EXPECT_STREQ(name(byObjcopy), name(c.objcopy)) << objcopySaid;

        const auto reader = read(c.text);
        // Taken from what the tools did just now, not from the table, so the reader is measured
        // against the installed tools even when the expectations above have failed.
        const bool refused = bySrec == Verdict::Refuses || byObjcopy == Verdict::Refuses;
        // Checks both directions: an error on a file both tools take fails just like a refused
        // file without an error. The second kind leaves the error list empty, hence the test
        // before front().
        EXPECT_EQ(reader.errorCount > 0, refused) << (reader.errors.empty() ? "no error" : reader.errors.front());
        // A refused file has no reference image to compare with. If the reader alone has errors,
        // the line above has already failed and its content isn't examined.
        if (refused || reader.errorCount > 0)
            continue;

        // Taken: the bytes are objcopy's, which fills gaps with zeros from the lowest address on.
        juce::MemoryBlock image;
        ASSERT_TRUE(bin.loadFileAsData(image));
        // Must hold before begin() and rbegin() are dereferenced.
        ASSERT_FALSE(reader.content.empty());
        const auto lowest = reader.content.begin()->first;
        // For the record running past 64 KiB the map holds three bytes, at 0, 0xFFFF and 0x10000,
        // while the image is 0x10001 bytes long because of the filled gap.
        EXPECT_EQ(reader.content.rbegin()->first - lowest + 1, image.getSize());
        for (const auto& [address, byte] : reader.content)
        {
            const auto at = address - lowest;
            // Stops the test before an offset outside the image is used as an index.
            ASSERT_LT(at, image.getSize());
            // The files taken here hold at most three bytes, so each one can be reported with its
            // own address.
            EXPECT_EQ((unsigned char) image[(size_t) at], byte) << "at " << address;
        }
    }
    folder.deleteRecursively();
}

#include "session/LumoCameraPresets.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

// A workbook of one worksheet whose table holds `rows`, laid out as a spreadsheet program
// writes it, with the row and cell indentation of a hand-edited file.
juce::String cameraWorkbookOf(const juce::String& rows)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<?mso-application progid=\"Excel.Sheet\"?>\n"
           "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\"\n"
           " xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">\n"
           " <Styles><Style ss:ID=\"Default\"/></Styles>\n"
           " <Worksheet ss:Name=\"Sheet1\">\n  <Table ss:ExpandedColumnCount=\"27\">\n"
           + rows + "  </Table>\n </Worksheet>\n</Workbook>\n";
}

juce::String textCell(const juce::String& text)
{
    return "<Cell><Data ss:Type=\"String\">" + text + "</Data></Cell>";
}

std::vector<juce::StringArray> rowsOf(const juce::String& sheet)
{
    return LumoCameraPresets::FromSheet(sheet)->getRows();
}

struct RowCase
{
    const char* what;
    juce::String row;
    // Empty when the row gives no record; otherwise the record's texts.
    std::vector<juce::String> record;
    bool skipped;
};

TEST(LumoCameraPresets, EachRowGivesTheTextsOfItsCellsInTheirColumns)
{
    const RowCase cases[] = {
        { "a header row", "<Row>" + textCell("Manufacturer") + textCell("Model") + "</Row>", {}, true },
        { "a header is matched with its case",
          "<Row>" + textCell("manufacturer") + textCell("Model") + "</Row>", { "manufacturer", "Model" }, false },
        { "a single cell, even with text", "<Row>" + textCell("Leica") + "</Row>", {}, true },
        { "no cell at all", "<Row/>", {}, true },
        { "only empty cells", "<Row><Cell/><Cell ss:StyleID=\"s1\"/><Cell><Data ss:Type=\"String\"></Data></Cell></Row>",
          {}, false },
        // An empty middle cell keeps its place: the texts after it stay in their columns.
        { "an empty cell between two texts",
          "<Row>" + textCell("Sony") + "<Cell/>" + textCell("ZV-1") + "</Row>", { "Sony", "", "ZV-1" }, false },
        { "empty cells at the end are dropped",
          "<Row>" + textCell("Sony") + textCell("ZV-1") + "<Cell/><Cell ss:StyleID=\"s63\"/></Row>", { "Sony", "ZV-1" },
          false },
        // The XML reader drops text of only white space between tags; a space written as a
        // character reference is a text.
        { "a single space is a text", "<Row>" + textCell("&#32;") + textCell("x") + "</Row>", { " ", "x" }, false },
        { "spaces are kept on both ends",
          "<Row>" + textCell(" -24dB") + textCell(" 1  (or from 1 to 3) ") + "</Row>", { " -24dB", " 1  (or from 1 to 3) " },
          false },
        { "formatted runs are joined in order",
          "<Row>" + textCell("GH5")
              + "<Cell><ss:Data ss:Type=\"String\" xmlns=\"http://www.w3.org/TR/REC-html40\"><B>Tip:</B>"
                "<Font> press <I>MENU</I></Font></ss:Data></Cell></Row>",
          { "GH5", "Tip: press MENU" }, false },
        { "indentation between cells is no cell",
          "<Row>\n    " + textCell("Canon") + "\n    " + textCell("EOS R5") + "\n   </Row>", { "Canon", "EOS R5" }, false },
        { "a one-cell row stays skipped when indented", "<Row>\n    " + textCell("Nikon") + "\n   </Row>", {}, true },
        // The row's first cell is position 0; a column the row skips is an empty text.
        { "a cell's column index places it, counted from the row's first cell",
          "<Row><Cell ss:Index=\"2\"><Data>Fujifilm</Data></Cell><Cell ss:Index=\"9\"><Data>step</Data></Cell></Row>",
          { "Fujifilm", "", "", "", "", "", "", "step" }, false },
        { "a skipped gain column leaves the level where it was",
          "<Row>" + textCell("Brisk") + textCell("Otter 2") + textCell("OT2") + textCell("https://cams.invalid/ot2")
              + "<Cell ss:Index=\"6\"><Data>-12dB</Data></Cell></Row>",
          { "Brisk", "Otter 2", "OT2", "https://cams.invalid/ot2", "", "-12dB" }, false },
        { "an index that does not move forward is the next column",
          "<Row><Cell ss:Index=\"3\"><Data>a</Data></Cell><Cell ss:Index=\"2\"><Data>b</Data></Cell>"
          "<Cell ss:Index=\"x\"><Data>c</Data></Cell></Row>",
          { "a", "b", "c" }, false },
        { "columns past the last one of the format are left out",
          "<Row>" + textCell("a") + "<Cell ss:Index=\"256\"><Data>z</Data></Cell><Cell><Data>gone</Data></Cell>"
          "<Cell ss:Index=\"99999999999\"><Data>huge</Data></Cell></Row>",
          [] {
              std::vector<juce::String> texts(256);
              texts.front() = "a";
              texts.back() = "z";
              return texts;
          }(),
          false },
        { "an element that is not a cell counts as a child but gives no text",
          "<Row><Comment>note</Comment>" + textCell("GoPro") + "</Row>", { "GoPro" }, false },
        { "entities are decoded", "<Row>" + textCell("Hero &amp; Mod") + textCell("&lt;5&gt;") + "</Row>",
          { "Hero & Mod", "<5>" }, false },
    };
    for (const auto& c : cases)
    {
        const auto rows = rowsOf(cameraWorkbookOf(c.row));
        if (c.skipped)
        {
            EXPECT_TRUE(rows.empty()) << c.what;
            continue;
        }
        ASSERT_EQ(rows.size(), 1u) << c.what;
        juce::StringArray expected;
        for (const auto& t : c.record)
            expected.add(t);
        EXPECT_EQ(rows[0], expected) << c.what << ": got " << rows[0].joinIntoString("|");
        // Reads past the end give an empty text.
        EXPECT_EQ(rows[0][rows[0].size()], juce::String()) << c.what;
        EXPECT_EQ(rows[0][40], juce::String()) << c.what;
    }
}

TEST(LumoCameraPresets, OnlyTheWorkbooksWorksheetTableRowsAreRead)
{
    const auto row = "<Row>" + textCell("A") + textCell("B") + "</Row>";
    struct Case
    {
        const char* what;
        juce::String sheet;
        size_t records;
    };
    const Case cases[] = {
        { "two worksheets, two tables in one", "<Workbook><Worksheet><Table>" + row + "</Table><Table>" + row
                                                   + "</Table></Worksheet><Worksheet><Table>" + row + row
                                                   + "</Table></Worksheet></Workbook>",
          4 },
        { "tags are compared as written",
          "<Workbook><worksheet><Table>" + row + "</Table></worksheet><Worksheet><table>" + row
              + "</table><Table><row><Cell>a</Cell><Cell>b</Cell></row><ss:Row><Cell>a</Cell><Cell>b</Cell></ss:Row>"
                "</Table></Worksheet></Workbook>",
          0 },
        { "rows outside a table", "<Workbook><Worksheet>" + row + "</Worksheet>" + row + "</Workbook>", 0 },
        { "a row inside a row is not a row of the table",
          "<Workbook><Worksheet><Table><Group>" + row + "</Group></Table></Worksheet></Workbook>", 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(rowsOf(c.sheet).size(), c.records) << c.what;
}

TEST(LumoCameraPresets, TextTheXmlReaderRefusesGivesAnEmptyTable)
{
    const auto row = "<Row>" + textCell("A") + textCell("B") + "</Row>";
    const auto sheet = cameraWorkbookOf(row + row);
    for (const juce::String& text : { juce::String(), juce::String("not xml at all"),
                                      juce::String("<?xml version=\"1.0\"?>"),
                                      // Cut inside a cell's text, and a comment never closed.
                                      sheet.upToLastOccurrenceOf("B</Data>", false, false),
                                      sheet.replace("</Table>", "<!-- </Table>") })
    {
        const auto table = LumoCameraPresets::FromSheet(text);
        ASSERT_NE(table, nullptr);
        EXPECT_TRUE(table->getRows().empty()) << text;
        EXPECT_TRUE(table->GetManufacturers().isEmpty());
    }
}

TEST(LumoCameraPresets, TheBuiltInTableListsEveryCameraOfEveryMakerInOrder)
{
    const auto table = LumoCameraPresets::BuiltIn();
    const auto& rows = table->getRows();
    ASSERT_EQ(rows.size(), 67u);

    const juce::StringArray makers { "Panasonic", "Sony", "Canon", "Nikon", "Fujifilm",
                                     "Blackmagic", "Olympus", "GoPro", "Leica" };
    const int counts[] = { 12, 12, 13, 15, 7, 3, 3, 1, 1 };
    EXPECT_EQ(table->GetManufacturers(), makers);
    for (int m = 0; m < makers.size(); ++m)
        EXPECT_EQ(table->GetModelsOf(makers[m]).size(), counts[m]) << makers[m];
    EXPECT_EQ(table->GetModelsOf("Sony")[0], "ZV-1");
    EXPECT_TRUE(table->GetModelsOf("Hasselblad").isEmpty());

    // Each maker's records are together, so the pages' model list follows the table.
    int makerIndex = 0;
    for (const auto& r : rows)
    {
        while (makerIndex < makers.size() && r[0] != makers[makerIndex])
            ++makerIndex;
        ASSERT_LT(makerIndex, makers.size()) << r[0] << " " << r[1] << " out of order";
    }

    // No record has an empty cell before its summary: the link, gain and camera level are at 3, 4
    // and 5 in every one, and every gain is one a receiver's preset can take.
    std::map<juce::String, int> codes;
    for (const auto& r : rows)
    {
        EXPECT_TRUE(r[3].startsWith("https://")) << r[1];
        EXPECT_TRUE(r[4].trimStart().startsWithChar('-') && r[4].endsWith("dB")) << r[1] << ": " << r[4];
        EXPECT_TRUE(r[5].isNotEmpty()) << r[1];
        EXPECT_GE(r.size(), 11) << r[1];
        EXPECT_LE(r.size(), 23) << r[1];
        ++codes[r[2]];
    }
    for (const auto& [code, n] : codes)
        EXPECT_EQ(n, 1) << "the preset code " << code << " must find one camera";
}

TEST(LumoCameraPresets, TheBuiltInTableKeepsItsTextsAsWritten)
{
    const auto table = LumoCameraPresets::BuiltIn();
    const auto find = [&](const juce::String& code) -> juce::StringArray {
        for (const auto& r : table->getRows())
            if (r[2] == code)
                return r;
        return {};
    };
    struct Case
    {
        const char* code;
        std::vector<juce::String> start; // positions 0 to 2 and 4 on
        int texts;
    };
    const Case cases[] = {
        { "GH5", { "Panasonic", "LUMIX GH5", "GH5", " -24dB", "-12dB", "Mic Level Limiter OFF, Wind Cut OFF" }, 16 },
        // No summary: 6 is empty and the first step is at 7, in its own column.
        { "ZV-1",
          { "Sony", "ZV-1", "ZV-1", " -6dB", " 1  (or from 1 to 3)", "", "Open the MENU and go to Shooting > Audio Recording" },
          12 },
        { "HERO", { "GoPro", "Hero 9-Hero 10 with Media Mod", "HERO", " -24dB", "Powered Mic", "" }, 13 },
        { "SL2-S", { "Leica", "SL2 SL2-S", "SL2-S", "-24dB", "-12dB", "" }, 11 },
        { "XS10", { "Fujifilm", "X-S10" }, 23 },
        { "EOSR5", { "Canon", "EOS R5", "EOSR5" }, 16 },
        { "6KPRO", { "Blackmagic", "Pocket Cinema Camera 6K Pro", "6KPRO", " -0dB" }, 15 },
        // A step written in formatted runs.
        { "C70", { "Canon", "EOS C70", "C70", " -0dB", "Mic, -12dB", "Audio input MIC, Limiter Off",
                   "Tip: press MENU and open the Shooting tab for movies" },
          18 },
    };
    for (const auto& c : cases)
    {
        const auto r = find(c.code);
        ASSERT_FALSE(r.isEmpty()) << c.code;
        EXPECT_EQ(r.size(), c.texts) << c.code;
        for (size_t i = 0; i < c.start.size(); ++i)
        {
            const int position = i < 3 ? (int) i : (int) i + 1;
            EXPECT_EQ(r[position], c.start[i]) << c.code << " position " << position;
        }
    }
}

} // namespace

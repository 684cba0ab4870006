#include "session/LumoCameraPresets.h"

#include <cstring>

namespace {

bool hasSheetTag(const juce::XmlElement& e, const char* tag)
{
    // Literal and case-sensitive; juce's hasTagName ignores case.
    return std::strcmp(e.getTagName().toRawUTF8(), tag) == 0;
}

// Child elements only: the text between a row's cells is not one of them.
int countSheetChildElements(const juce::XmlElement& parent)
{
    int n = 0;
    for (auto* child : parent.getChildIterator())
        n += child->isTextElement() ? 0 : 1;
    return n;
}

const juce::XmlElement* firstSheetChildElement(const juce::XmlElement& parent)
{
    for (auto* child : parent.getChildIterator())
        if (! child->isTextElement())
            return child;
    return nullptr;
}

// All the text inside `e`, as XmlElement::getAllSubText() gives it, without building an empty
// text through a stream for an element with no children (most of a sheet's trailing cells).
juce::String sheetSubText(const juce::XmlElement& e)
{
    if (e.isTextElement())
        return e.getText();
    const auto* first = e.getFirstChildElement();
    if (first == nullptr)
        return {};
    if (first->getNextElement() == nullptr)
        return sheetSubText(*first);
    return e.getAllSubText();
}

// The cell's ss:Index as written, or 0 when it has none or it is no plain column number.
int sheetCellIndex(const juce::XmlElement& cell)
{
    for (int i = 0, n = cell.getNumAttributes(); i < n; ++i)
    {
        if (std::strcmp(cell.getAttributeName(i).toRawUTF8(), "ss:Index") != 0)
            continue;
        const auto index = cell.getAttributeValue(i).trim();
        return index.containsOnly("0123456789") && index.length() <= 4 ? index.getIntValue() : 0;
    }
    return 0;
}

// A row's cell texts by column, counted from the row's first cell: a cell written with
// ss:Index starts at that column, any other one follows the cell before it, and the columns a
// row skips or leaves empty read as empty texts, so that every text keeps its place. An index
// that does not move forward is read as the next column; columns past the sheet format's last
// are left out. Empty texts at the end are dropped.
juce::StringArray sheetRowRecord(const juce::XmlElement& row, int cellCount)
{
    constexpr int lastColumn = 256;
    juce::StringArray record;
    record.ensureStorageAllocated(cellCount);
    int column = 0, firstColumn = 0;
    for (auto* cell : row.getChildIterator())
    {
        if (cell->isTextElement() || ! hasSheetTag(*cell, "Cell"))
            continue;
        const int written = sheetCellIndex(*cell);
        column = written > column ? written : column + 1;
        if (column > lastColumn)
            break;
        if (firstColumn == 0)
            firstColumn = column;
        auto text = sheetSubText(*cell);
        if (text.isEmpty())
            continue; // its place is filled in once a text follows it
        const int position = column - firstColumn;
        while (record.size() < position)
            record.add({});
        record.add(std::move(text));
    }
    return record;
}

// The workbook's tree, read from `text`, which is let go of before the tree: the large text
// goes back to the heap before the many small pieces of the tree do, which makes the heap's
// clean-up on the big free cheap.
std::unique_ptr<juce::XmlElement> readWorkbook(juce::String text)
{
    std::unique_ptr<juce::XmlElement> workbook;
    {
        juce::XmlDocument document(text);
        // A text of only white space counts (a cell holding " " holds a text) where the reader keeps
        // one: JUCE's reader drops white space that only sits between two tags, but keeps it
        // when it is written as a character reference ("&#32;").
        document.setEmptyTextElementsIgnored(false);
        workbook = document.getDocumentElement();
    }
    text = {};
    return workbook;
}

std::unique_ptr<LumoCameraPresets> tableOfWorkbook(const juce::XmlElement* workbook)
{
    std::vector<juce::StringArray> records;
    if (workbook != nullptr)
    {
        for (auto* sheet : workbook->getChildIterator())
        {
            if (sheet->isTextElement() || ! hasSheetTag(*sheet, "Worksheet"))
                continue;
            for (auto* table : sheet->getChildIterator())
            {
                if (table->isTextElement() || ! hasSheetTag(*table, "Table"))
                    continue;
                records.reserve(records.size() + (size_t) table->getNumChildElements());
                for (auto* row : table->getChildIterator())
                {
                    if (row->isTextElement() || ! hasSheetTag(*row, "Row"))
                        continue;
                    const int cells = countSheetChildElements(*row);
                    // Blank separators have no cell or one; the header row names its columns.
                    if (cells < 2 || sheetSubText(*firstSheetChildElement(*row)) == "Manufacturer")
                        continue;
                    records.push_back(sheetRowRecord(*row, cells));
                }
            }
        }
    }
    return std::make_unique<LumoCameraPresets>(std::move(records));
}

} // namespace

std::unique_ptr<LumoCameraPresets> LumoCameraPresets::FromSheet(const juce::String& sheetText)
{
    return tableOfWorkbook(readWorkbook(sheetText).get());
}

std::unique_ptr<LumoCameraPresets> LumoCameraPresets::BuiltIn()
{
    const auto sheet = cameraPresetSheet();
    return tableOfWorkbook(readWorkbook(juce::String::fromUTF8(sheet.data(), (int) sheet.size())).get());
}

juce::StringArray LumoCameraPresets::GetManufacturers() const
{
    juce::StringArray makers;
    for (const auto& row : rows)
        if (row[0].isNotEmpty())
            makers.addIfNotAlreadyThere(row[0]);
    return makers;
}

juce::StringArray LumoCameraPresets::GetModelsOf(const juce::String& manufacturer) const
{
    juce::StringArray models;
    for (const auto& row : rows)
        if (row[0] == manufacturer)
            models.add(row[1]);
    return models;
}

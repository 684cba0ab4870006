#include "session/LumoCameraPresets.h"

namespace {

// Child elements only: the text between a row's cells is not one of them.
std::vector<const juce::XmlElement*> sheetChildElements(const juce::XmlElement& parent)
{
    std::vector<const juce::XmlElement*> children;
    for (auto* child : parent.getChildIterator())
        if (! child->isTextElement())
            children.push_back(child);
    return children;
}

bool hasSheetTag(const juce::XmlElement& e, const char* tag)
{
    // Literal and case-sensitive; juce's hasTagName ignores case.
    return e.getTagName() == tag;
}

// A row's cell texts by column, counted from the row's first cell: a cell written with
// ss:Index starts at that column, any other one follows the cell before it, and the columns a
// row skips or leaves empty read as empty texts, so that every text keeps its place. An index
// that does not move forward is read as the next column; columns past the sheet format's last
// are left out. Empty texts at the end are dropped.
juce::StringArray sheetRowRecord(const std::vector<const juce::XmlElement*>& cells)
{
    constexpr int lastColumn = 256;
    juce::StringArray record;
    int column = 0, firstColumn = 0;
    for (auto* cell : cells)
    {
        if (! hasSheetTag(*cell, "Cell"))
            continue;
        const auto index = cell->getStringAttribute("ss:Index").trim();
        const int written = index.containsOnly("0123456789") && index.length() <= 4 ? index.getIntValue() : 0;
        column = written > column ? written : column + 1;
        if (column > lastColumn)
            break;
        if (firstColumn == 0)
            firstColumn = column;
        const int position = column - firstColumn;
        while (record.size() < position)
            record.add({});
        record.add(cell->getAllSubText());
    }
    while (! record.isEmpty() && record[record.size() - 1].isEmpty())
        record.remove(record.size() - 1);
    return record;
}

} // namespace

std::unique_ptr<LumoCameraPresets> LumoCameraPresets::FromSheet(const juce::String& sheetText)
{
    std::vector<juce::StringArray> records;
    juce::XmlDocument document(sheetText);
    // A text of only white space counts (a cell holding " " holds a text) where the reader keeps
    // one: JUCE's reader drops white space that only sits between two tags, but keeps it when
    // it is written as a character reference ("&#32;").
    document.setEmptyTextElementsIgnored(false);
    const auto workbook = document.getDocumentElement();
    if (workbook != nullptr)
    {
        for (auto* sheet : sheetChildElements(*workbook))
        {
            if (! hasSheetTag(*sheet, "Worksheet"))
                continue;
            for (auto* table : sheetChildElements(*sheet))
            {
                if (! hasSheetTag(*table, "Table"))
                    continue;
                for (auto* row : sheetChildElements(*table))
                {
                    if (! hasSheetTag(*row, "Row"))
                        continue;
                    const auto cells = sheetChildElements(*row);
                    // Blank separators have no cell or one; the header row names its columns.
                    if (cells.size() < 2 || cells.front()->getAllSubText() == "Manufacturer")
                        continue;
                    records.push_back(sheetRowRecord(cells));
                }
            }
        }
    }
    return std::make_unique<LumoCameraPresets>(std::move(records));
}

std::unique_ptr<LumoCameraPresets> LumoCameraPresets::BuiltIn()
{
    const auto sheet = cameraPresetSheet();
    return FromSheet(juce::String::fromUTF8(sheet.data(), (int) sheet.size()));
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

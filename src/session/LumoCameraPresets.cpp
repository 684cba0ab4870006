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
                    juce::StringArray record;
                    for (auto* cell : cells)
                    {
                        if (! hasSheetTag(*cell, "Cell"))
                            continue;
                        const auto text = cell->getAllSubText();
                        if (text.isNotEmpty())
                            record.add(text);
                    }
                    records.push_back(std::move(record));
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

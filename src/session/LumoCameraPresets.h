// The built-in camera table: per camera, the gain to set on the second-generation wireless
// system, the level to set on the camera and the steps to set the camera up. It is read from a
// workbook the application carries (cameraPresetSheet()), once, when the session is built, and
// nothing changes it afterwards.
//
// Each row is a record of the cell texts of one row of the workbook by column, from the row's
// first cell on, exactly as the cells hold them (nothing trimmed): 0 the maker, 1 the model as
// the pages show it, 2 the short code a receiver's gain preset finds the row by, 3 the address
// of the camera's help page, 4 the receiver gain as text (such as " -24dB"), 5 the camera level,
// 6 a one-line summary of further settings (empty where the row has none), then the set-up
// steps. An empty or skipped cell keeps its place as an empty text, so the texts after it stay
// in their columns; a text past the end of a row reads as empty.
#pragma once

#include "session/CameraPresetSheet.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <string_view>
#include <utility>
#include <vector>

class LumoCameraPresets
{
public:
    LumoCameraPresets() = default;
    explicit LumoCameraPresets(std::vector<juce::StringArray> r) : rows(std::move(r)) {}

    // The table of a workbook text. Each Row of each Table of each Worksheet (tags compared as
    // they are written, namespaces not read; a cell's column is its ss:Index, else the one after
    // the cell before it) with at least two child elements and whose first is not the text
    // "Manufacturer" gives one record, also when none of its cells holds text. Text that is not
    // XML gives an empty table.
    static std::unique_ptr<LumoCameraPresets> FromSheet(const juce::String& sheetText);
    // The table of the built-in workbook.
    static std::unique_ptr<LumoCameraPresets> BuiltIn();

    const std::vector<juce::StringArray>& getRows() const noexcept { return rows; }

    // The makers (position 0) in order of first appearance.
    juce::StringArray GetManufacturers() const;
    // The models (position 1) of one maker's records, in table order.
    juce::StringArray GetModelsOf(const juce::String& manufacturer) const;

private:
    std::vector<juce::StringArray> rows;

    JUCE_DECLARE_NON_COPYABLE(LumoCameraPresets)
};

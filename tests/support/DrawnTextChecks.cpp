/*
 * Matches the gallery's fault lines by prefix and subtracts a baseline of component and kind
 * pairs. That baseline is empty until `atRest` runs, so before then `added` reports every fault it
 * finds.
 */
#include "support/DrawnTextChecks.h"

#include "support/Gallery.h"

namespace tessiv::test {

std::vector<DrawnTextFault> deviceTextFaults(const std::vector<DrawnText>& texts)
{
    std::vector<DrawnTextFault> found;
    // A line with none of these three prefixes is dropped.
    for (const auto& t : texts)
        // (One text at a time: a text over another is the page's layout, not a value's.)
        for (const auto& line : gallery::drawnTextFaults({ t }))
            for (const char* kind : { "control", "outside", "cut" })
                if (line.startsWith(juce::String(kind) + ": "))
                    found.push_back({ t.component, kind, line });
    return found;
}

std::vector<DrawnTextFault> DrawnTextChecks::faultsNow(Painting painting)
{
    return deviceTextFaults(gallery::seenDrawnTexts(painting));
}

void DrawnTextChecks::atRest()
{
    // A later call replaces the baseline instead of adding to it.
    ownFaults.clear();
    for (const auto& f : faultsNow())
        if (f.kind != "control")
            ownFaults.insert({ f.component, f.kind });
}

std::string faultsReport(const std::vector<DrawnTextFault>& faults)
{
    if (faults.empty())
        return {};
    std::string report = std::to_string(faults.size()) + " texts drawn wrongly";
    // Seven faults give a count of 7 but five lines, each cut to 240 characters.
    for (std::size_t k = 0; k < faults.size() && k < 5; ++k)
        report += "\n    " + faults[k].line.substring(0, 240).toStdString();
    return report;
}

std::vector<DrawnTextFault> DrawnTextChecks::addedOf(std::vector<DrawnTextFault> faults) const
{
    std::vector<DrawnTextFault> out;
    // The key leaves out the text, so a component cut at rest stays excused when its text changes.
    for (auto& f : faults)
        if (ownFaults.count({ f.component, f.kind }) == 0)
            out.push_back(std::move(f));
    return out;
}

std::vector<DrawnTextFault> DrawnTextChecks::added()
{
    ++looked;
    // The baseline comes from pixels, so a hidden text's fault at rest can still lead to the pixel
    // paint, which may then return nothing.
    if (addedOf(faultsNow(Painting::glyphs)).empty())
        return {};
    ++lookedInPixels;
    return addedOf(faultsNow(Painting::pixels));
}

} // namespace tessiv::test

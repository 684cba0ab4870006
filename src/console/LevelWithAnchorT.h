// The level of a console mix with its anchor, as the console keeps it in a MIX node: the text
// "level|anchor". Each field may hold a bool, a float, a double, a text or a 64-bit integer;
// everything the console sends and the application makes holds floats.
//
// Written: each field by its kind, joined with "|" (no escaping): bool as 1 or 0; float and
// double with six significant digits in the C locale, as printf's %g writes them; a text as it
// is; an integer in decimal.
// Read: without a "|" the text gives the default (-1, -1). Otherwise the pieces before the
// first and second "|" are read as numbers in the C locale (leading white space skipped, the
// longest leading number taken); a piece that does not start with a finite number, and a
// missing second piece, read as 0. Further pieces are ignored.
#pragma once

#include <juce_core/juce_core.h>

#include <variant>

namespace SvSyncTypes::Mix {

struct LevelWithAnchorT
{
    using Field = std::variant<bool, float, double, juce::String, juce::int64>;

    Field level { -1.0f };
    Field anchor { -1.0f };

    // Equal when both fields hold the same kind with equal contents.
    bool operator==(const LevelWithAnchorT& other) const { return level == other.level && anchor == other.anchor; }
    bool operator!=(const LevelWithAnchorT& other) const { return ! (*this == other); }

    juce::String toText() const;
    static LevelWithAnchorT fromText(const juce::String& text);

    // A field as a float, whatever it holds (a text is read as above).
    static float asFloat(const Field& field);
};

} // namespace SvSyncTypes::Mix

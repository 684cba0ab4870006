// The faults the gallery finds that are known and left to mends of their own. Each names its
// family, its view (empty: every view of the family) and a part of the fault's text.
#pragma once

#include "GalleryWalk.h"

#include <vector>

namespace tessiv::test::gallery {

inline const std::vector<KnownFault>& knownFaults()
{
    static const std::vector<KnownFault> faults {
        { "", "", R"(^cut: juce::Label in \w*Rotary ".*": its glyphs take .*, its component \d+ \d+ \d+ 15 )",
          "the processing knobs' value texts (ParameterRotary) are 15 px high for a 20 px font: mended with the pages' look" },
    };
    return faults;
}

} // namespace tessiv::test::gallery

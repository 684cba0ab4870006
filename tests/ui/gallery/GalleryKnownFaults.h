// The faults the gallery finds that are known and left to mends of their own. Each names its
// family, its view (empty: every view of the family) and a part of the fault's text.
#pragma once

#include "GalleryWalk.h"

#include <vector>

namespace tessiv::test::gallery {

inline const std::vector<KnownFault>& knownFaults()
{
    static const std::vector<KnownFault> faults {
        // Mended at the same time on the pages themselves; the entries go when the mends land.
        { "", "", R"re(^contrast: juce::Label in SrcProcessingBase::EffectsModeButton draws "Effects" in #FFFFFF on #EEEEEE)re",
          "the chosen Effects tab's caption is white on white" },
        { "wireless", "", R"re(^contrast: juce::Label in TessivDevice draws "Firmware v[0-9.]+" in #B4B4B4 on #FFFFFF)re",
          "a docked transmitter's chosen row draws its firmware line #B4B4B4 on white" },
    };
    return faults;
}

} // namespace tessiv::test::gallery

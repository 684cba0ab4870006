// The faults the gallery finds that are known and left to mends of their own. Each names its
// family, its view (empty: every view of the family) and a part of the fault's text.
#pragma once

#include "GalleryWalk.h"

#include <vector>

namespace tessiv::test::gallery {

inline const std::vector<KnownFault>& knownFaults()
{
    static const std::vector<KnownFault> faults {
    };
    return faults;
}

} // namespace tessiv::test::gallery

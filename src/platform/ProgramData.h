// Where the program's own data (its fonts, its icon) lies beside it: `<prefix>/share` for a
// program installed as `<prefix>/bin/Tessiv`, or the `share` folder the build lays out beside the
// program it makes.
#pragma once

#include <juce_core/juce_core.h>

namespace platform {

// The data folder of the program at `program`: the first of `<folder of the program>/share` and
// `<folder above it>/share` that holds the program's fonts (`fonts/tessiv`); no file when
// neither does.
juce::File programDataFolderOf(const juce::File& program);

// The data folder of this running program.
juce::File programDataFolder();

} // namespace platform

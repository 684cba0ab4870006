// Values a hostile or broken device sends, for tests that give them to the simulated devices:
// numbers a property can never hold (NaN, the infinities), numbers past every range, codes past
// every enumeration and index past every array, and texts that break a line or a layout.
//
//     for (const auto& bad : hostile::numbers())
//         console.setProperty(path, name, bad.value);   // bad.name says which in a failure
//
// Each family's hostile kit (HostileDevices.h) walks a device's whole tree, report or answer set
// with these; a test then checks what the device received (nothing without a gesture, nothing
// out of range) and that the window stayed live (MessageThreadWatchdog.h).
#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tessiv::test::hostile {

template <typename T>
struct Named
{
    std::string name;
    T value;
};

// NaN, both infinities, the largest finite double of either sign, 1e30, numbers just past the
// int32 range, -1 and a large positive number: what a float or a level can be sent.
const std::vector<Named<double>>& numbers();

// Whole numbers for codes, indices and counts: -1, -2, the int32 extremes, 999, 100000, 7992.
const std::vector<Named<std::int64_t>>& integers();

// Names and texts: empty, 10 kB with control characters, line breaks, a lone escape, a tab run,
// characters from scripts the look's font may lack, right-to-left text, and the bidirectional
// controls with a C1 line break and the Unicode line separator.
const std::vector<Named<juce::String>>& texts();

// Answers of a byte protocol: empty, one byte, a length that lies, all 0xff, all zeros.
const std::vector<Named<std::vector<std::uint8_t>>>& answers(std::size_t usualSize);

// True when `text` holds no control character (C0, DEL, C1), no Unicode line or paragraph
// separator and no bidirectional embedding, override or isolate: what a one-line name shows.
bool isOneLine(const juce::String& text);

} // namespace tessiv::test::hostile

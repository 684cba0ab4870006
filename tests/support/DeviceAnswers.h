// What the simulated HID devices put in byte 1 of an answer.
#pragma once

#include <cstdint>

namespace tessiv::test {

inline constexpr std::uint8_t answerAccepted = 'A'; // the request was taken
inline constexpr std::uint8_t answerRefused = 'N';  // the request was refused

} // namespace tessiv::test

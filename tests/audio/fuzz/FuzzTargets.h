// Entry points that feed one input to a file reader, for libFuzzer and for the replay tests.
// Each returns 0 and must never crash, hang or touch memory it does not own.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tessiv::fuzz {

int uqzReader(const uint8_t* data, size_t size);
int eqzReader(const uint8_t* data, size_t size);
int seekTableSidecar(const uint8_t* data, size_t size);
int riffReader(const uint8_t* data, size_t size);
// An MP3 file read as playback and export read it (through mpg123), without a seek table beside it.
int mp3Reader(const uint8_t* data, size_t size);

} // namespace tessiv::fuzz

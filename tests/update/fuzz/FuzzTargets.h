// The update readers' fuzz targets, shared by the libFuzzer programs and the replay tests.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tessiv::fuzz {

// The Intel HEX reader over any text: it stores only what lines hold and counts every text.
int intelHexReader(const std::uint8_t* data, std::size_t size);
// The manifest readers over any text: addresses are https or absent.
int firmwareManifests(const std::uint8_t* data, std::size_t size);
// A downloaded application archive opened and its entries checked: what passes names only
// plain files and folders beneath the unpack folder, and every passed file reads back at most
// the size it declared.
int appArchive(const std::uint8_t* data, std::size_t size);

// The application update answer (the manifest as the updater reads it): a version is known only
// where the manifest names one as text, and an update is offered only for a known version.
int appUpdateAnswer(const std::uint8_t* data, std::size_t size);

} // namespace tessiv::fuzz

// Which of the interface kit's pictures shows a device type or one of the maker's USB products.
#pragma once

#include <cstdint>

// The picture of a product that has none of its own.
inline constexpr const char* unknownDevicePictureName = "device-unknown.svg";

// The file name of the picture of a type, and of a USB product id, among the interface kit's
// pictures; empty when the type has none of its own (0, 19, 20, 30 and above). Every product id
// has one (the default picture for ids without their own).
const char* devicePictureOfType(std::int32_t type);
const char* devicePictureOfProduct(std::uint16_t productId);

// The firmware images built into the application.
//
// The build embeds the images it finds, under these names, in the folder given to CMake as
// TESSIV_FIRMWARE_IMAGE_DIR (none by default); an image whose size differs from the one listed
// here is refused by the build. An image the build does not carry is not handed out.
#pragma once

#include "update/FirmwareVersion.h"

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace FirmwareImages {

// One image file and its size in bytes.
struct Image
{
    const char* name;
    std::size_t size;
};

// The built-in firmware of a group of products.
struct Entry
{
    std::vector<std::uint16_t> productIds;
    std::optional<Image> image;
    std::optional<Image> alternate; // the older image some updaters can write instead
    FirmwareVersion version;
};

// Every product with built-in firmware.
const std::vector<Entry>& table();
// The entry of a product, or null.
const Entry* find(std::uint16_t productId);

// The names of the image resources, the second name of one image included.
const std::vector<const char*>& resourceNames();

// The bytes the build embedded under `name`; empty when it carries none.
std::span<const std::uint8_t> resource(const char* name);

// Replaces what `resource` finds for as long as it lives (tests hand in placeholders).
class ScopedResources
{
public:
    using Lookup = std::function<std::span<const std::uint8_t>(const char* name)>;
    explicit ScopedResources(Lookup lookup);
    ~ScopedResources();
    ScopedResources(const ScopedResources&) = delete;
    ScopedResources& operator=(const ScopedResources&) = delete;

private:
    Lookup previous;
};

} // namespace FirmwareImages

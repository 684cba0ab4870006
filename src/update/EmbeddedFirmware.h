// The firmware images the build embedded (a source the build generates defines the list).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

struct EmbeddedFirmwareResource
{
    const char* name;
    const std::uint8_t* data;
    std::size_t size;
};

std::span<const EmbeddedFirmwareResource> embeddedFirmware();

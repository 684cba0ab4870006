// The small pictures the device tiles and the sidebar draw: our own artwork, held as SVG text
// and parsed into a new drawable on every call (callers recolour their copy).
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

enum class TilePicture
{
    txBadge,        // 20 x 12, outline and letters black
    rxBadge,        // 20 x 12
    batteryOutline, // 24 x 14, #848484
    batteryLevel,   // 18 x 10, #65C979
    gear,           // 16 x 17, white
    usbDrive,       // 32 x 38, white and #E3E3E3 gradients
    memoryCard,     // a 58 x 43 pixel image
    volumeCard,     // 12 x 17, white
    volumeDrive,    // 12 x 15, white
    updateBadge,    // 39 x 23, a white square behind a red (ff0000) badge with an arrow cut out
    backChevron,    // 8 x 14, black, pointing right
    streamingConsole // a 64 x 64 pixel image
};

std::unique_ptr<juce::Drawable> makeTilePicture(TilePicture picture);

// The role badge of a device type: TX for 6, 8, 11, 12, 14, 18 (`withKesto`: 12 too), RX for 5,
// 7, 10, 13, 17; none for every other type.
std::unique_ptr<juce::Drawable> makeRoleBadge(std::int32_t type, bool withKesto = true);

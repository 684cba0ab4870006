// The pictures built into the application (src/ui/kit/artwork), found by file name.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstddef>
#include <memory>
#include <string_view>

struct ArtworkFile
{
    const char* name;
    const unsigned char* data;
    std::size_t size;
};

extern const ArtworkFile artworkFiles[];
extern const std::size_t artworkFileCount;

// The file called `name` ("back-chevron.svg"), or nullptr.
const ArtworkFile* findArtwork(std::string_view name);

// A new drawable of the picture (SVG or PNG) called `name`; nullptr when there is none.
std::unique_ptr<juce::Drawable> createArtworkDrawable(std::string_view name);

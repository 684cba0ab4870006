#include "ui/kit/Artwork.h"

const ArtworkFile* findArtwork(std::string_view name)
{
    for (std::size_t i = 0; i < artworkFileCount; ++i)
        if (name == artworkFiles[i].name)
            return &artworkFiles[i];
    return nullptr;
}

std::unique_ptr<juce::Drawable> createArtworkDrawable(std::string_view name)
{
    const auto* file = findArtwork(name);
    if (file == nullptr)
        return nullptr;
    return juce::Drawable::createFromImageData(file->data, file->size);
}

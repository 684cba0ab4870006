#include "ui/console/pads/PadArtwork.h"

#include "ui/kit/Artwork.h"

#include <map>
#include <string>

std::unique_ptr<juce::Drawable> padArtwork(std::string_view name)
{
    // Parsing an SVG costs far more than copying the drawable it makes, and the grid makes a
    // bank's worth of pictures each time the bank changes.
    static std::map<std::string, std::unique_ptr<juce::Drawable>, std::less<>> parsed;
    auto it = parsed.find(name);
    if (it == parsed.end())
        it = parsed.emplace(std::string(name), createArtworkDrawable(name)).first;
    return it->second != nullptr ? it->second->createCopy() : nullptr;
}

std::unique_ptr<juce::Drawable> padArtwork(std::string_view name, juce::Colour from, juce::Colour to)
{
    auto picture = padArtwork(name);
    if (picture != nullptr)
        picture->replaceColour(from, to);
    return picture;
}

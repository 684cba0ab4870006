/*
 * Maps a picture number to artwork by a two-digit name: 7 gives "show-07.png".
 */
#include "ui/kit/ShowIcons.h"

#include "ui/kit/Artwork.h"

std::unique_ptr<juce::Drawable> showIconImage(int index)
{
    if (index < 0 || index >= showIconCount)
        return nullptr;
    return createArtworkDrawable(juce::String::formatted("show-%02d.png", index).toStdString());
}

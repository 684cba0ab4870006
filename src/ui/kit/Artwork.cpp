/*
 * Finds picture files by name, parses them into drawables, and builds drawables from paths. While
 * an ArtworkReuse lives, createArtworkDrawable parses a file at most once on the message thread
 * and hands out copies; otherwise each call parses anew.
 */
#include "ui/kit/Artwork.h"

#include <vector>

const ArtworkFile* findArtwork(std::string_view name)
{
    // The result points into the table itself; createArtworkDrawable subtracts the table's start
    // from it to get the index of the kept picture.
    for (std::size_t i = 0; i < artworkFileCount; ++i)
        if (name == artworkFiles[i].name)
            return &artworkFiles[i];
    return nullptr;
}

namespace {

// The pictures kept while an ArtworkReuse lives, by file; a file that did not parse is kept as
// null, so that it is not parsed again either.
struct KeptArtwork
{
    int scopes = 0;
    std::vector<std::unique_ptr<juce::Drawable>> pictures;
    std::vector<bool> parsed;
};

KeptArtwork& keptArtwork()
{
    static KeptArtwork kept;
    return kept;
}

} // namespace

ArtworkReuse::ArtworkReuse()
{
    JUCE_ASSERT_MESSAGE_THREAD
    auto& kept = keptArtwork();
    // Scopes may nest: with two of them the count runs 1, 2, 1, 0, and the pictures are dropped
    // only at 0.
    if (kept.scopes++ == 0)
    {
        kept.pictures.resize(artworkFileCount);
        kept.parsed.assign(artworkFileCount, false);
    }
}

ArtworkReuse::~ArtworkReuse()
{
    auto& kept = keptArtwork();
    if (--kept.scopes == 0)
    {
        kept.pictures.clear();
        kept.parsed.clear();
    }
}

std::unique_ptr<juce::Drawable> createArtworkDrawable(std::string_view name)
{
    const auto* file = findArtwork(name);
    if (file == nullptr)
        return nullptr;
    // Another thread never reads what the message thread keeps, not even whether it keeps any.
    if (! juce::MessageManager::existsAndIsCurrentThread() || keptArtwork().scopes == 0)
        return juce::Drawable::createFromImageData(file->data, file->size);
    auto& kept = keptArtwork();
    const auto index = (std::size_t) (file - artworkFiles);
    if (! kept.parsed[index])
    {
        kept.pictures[index] = juce::Drawable::createFromImageData(file->data, file->size);
        kept.parsed[index] = true;
    }
    // The caller owns its copy, so recolouring it leaves the kept picture as it was parsed.
    return kept.pictures[index] != nullptr ? kept.pictures[index]->createCopy() : nullptr;
}

std::unique_ptr<juce::Drawable> drawableOfPath(const juce::Path& shape, const juce::FillType& fill, int w, int h)
{
    const juce::Rectangle<float> canvas(0.0f, 0.0f, (float) w, (float) h);
    auto picture = std::make_unique<juce::DrawableComposite>();
    // This invisible rectangle makes the picture's bounds cover the whole canvas, even where the
    // shape does not reach.
    auto frame = std::make_unique<juce::DrawableRectangle>();
    frame->setRectangle(juce::Parallelogram<float>(canvas));
    frame->setFill(juce::Colours::transparentBlack);
    // The composite deletes its children, hence the release.
    picture->addAndMakeVisible(frame.release());
    auto filled = std::make_unique<juce::DrawablePath>();
    filled->setPath(shape);
    filled->setFill(fill);
    picture->addAndMakeVisible(filled.release());
    picture->setContentArea(canvas);
    // Content area and bounding box are equal, so the shape is not scaled.
    picture->setBoundingBox(juce::Parallelogram<float>(canvas));
    return picture;
}

// The result is an outline to fill: with thickness 4 it reaches 2 beyond the lines and their ends.
juce::Path roundStroked(const juce::Path& lines, float thickness)
{
    juce::Path out;
    juce::PathStrokeType(thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
        .createStrokedPath(out, lines);
    return out;
}

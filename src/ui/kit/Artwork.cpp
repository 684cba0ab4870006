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

std::unique_ptr<juce::Drawable> drawableOfPath(const juce::Path& shape, const juce::FillType& fill, int w, int h)
{
    const juce::Rectangle<float> canvas(0.0f, 0.0f, (float) w, (float) h);
    auto picture = std::make_unique<juce::DrawableComposite>();
    auto frame = std::make_unique<juce::DrawableRectangle>();
    frame->setRectangle(juce::Parallelogram<float>(canvas));
    frame->setFill(juce::Colours::transparentBlack);
    picture->addAndMakeVisible(frame.release());
    auto filled = std::make_unique<juce::DrawablePath>();
    filled->setPath(shape);
    filled->setFill(fill);
    picture->addAndMakeVisible(filled.release());
    picture->setContentArea(canvas);
    picture->setBoundingBox(juce::Parallelogram<float>(canvas));
    return picture;
}

juce::Path roundStroked(const juce::Path& lines, float thickness)
{
    juce::Path out;
    juce::PathStrokeType(thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
        .createStrokedPath(out, lines);
    return out;
}

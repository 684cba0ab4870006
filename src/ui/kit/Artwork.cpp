#include "ui/kit/Artwork.h"

#include <mutex>
#include <vector>

const ArtworkFile* findArtwork(std::string_view name)
{
    for (std::size_t i = 0; i < artworkFileCount; ++i)
        if (name == artworkFiles[i].name)
            return &artworkFiles[i];
    return nullptr;
}

namespace {

// Every built-in picture parsed once (an SVG's text or a PNG's pixels), the first time it is
// asked for; callers get copies (pages recolour theirs). Building the window asks for the same
// few dozen pictures a couple of hundred times, and parsing them was a fifth of that build.
// Deleted with JUCE's other singletons while the GUI shuts down, since drawables are components;
// a file that does not parse is kept as null, so that it is not parsed again either.
class ParsedArtwork : public juce::DeletedAtShutdown
{
public:
    ParsedArtwork() : pictures(artworkFileCount), parsed(artworkFileCount, false) {}
    ~ParsedArtwork() override { clearSingletonInstance(); }

    std::unique_ptr<juce::Drawable> copyOf(const ArtworkFile& file)
    {
        const auto index = (std::size_t) (&file - artworkFiles);
        std::lock_guard<std::mutex> l(lock);
        if (! parsed[index])
        {
            pictures[index] = juce::Drawable::createFromImageData(file.data, file.size);
            parsed[index] = true;
        }
        return pictures[index] != nullptr ? pictures[index]->createCopy() : nullptr;
    }

    JUCE_DECLARE_SINGLETON(ParsedArtwork, false)

private:
    std::mutex lock;
    std::vector<std::unique_ptr<juce::Drawable>> pictures;
    std::vector<bool> parsed;
};

JUCE_IMPLEMENT_SINGLETON(ParsedArtwork)

} // namespace

std::unique_ptr<juce::Drawable> createArtworkDrawable(std::string_view name)
{
    const auto* file = findArtwork(name);
    if (file == nullptr)
        return nullptr;
    return ParsedArtwork::getInstance()->copyOf(*file);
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

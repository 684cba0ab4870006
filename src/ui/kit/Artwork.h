// The pictures built into the application (src/ui/kit/artwork), found by file name, and the
// helpers that make pictures drawn in code.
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

// A new drawable of the picture (SVG or PNG) called `name`, the caller's own to change; nullptr
// when there is none.
std::unique_ptr<juce::Drawable> createArtworkDrawable(std::string_view name);

// While one of these lives, on the message thread, each picture that createArtworkDrawable
// parses is kept, and asking for it again gives a copy of it: for building many pages at once,
// which ask for the same few dozen pictures hundreds of times. What was kept goes with the last
// of them, so that pictures asked for one at a time later are parsed afresh and nothing is held
// for the life of the program.
class ArtworkReuse
{
public:
    ArtworkReuse();
    ~ArtworkReuse();

    ArtworkReuse(const ArtworkReuse&) = delete;
    ArtworkReuse& operator=(const ArtworkReuse&) = delete;
};

// A picture of `shape` filled with `fill` on a w x h canvas. A transparent frame keeps the canvas
// whatever the shape covers, so that a picture drawn into a box is fitted by its canvas.
std::unique_ptr<juce::Drawable> drawableOfPath(const juce::Path& shape, const juce::FillType& fill, int w, int h);

// The outline of `lines` drawn `thickness` wide with round joints and caps, to be filled.
juce::Path roundStroked(const juce::Path& lines, float thickness);

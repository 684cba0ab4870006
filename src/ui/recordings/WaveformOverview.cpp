/*
 * Draws the strip in two layers: a still picture of the waveform and its markers, and over it the
 * play line, selection tint and band that paintOverChildren lays down. Composed, hung on the
 * thumbnail, makes and copies that picture; Still, hung on the markers, draws only when composes()
 * rules the picture out, and both work on the picture fields that Overview holds. A move of the
 * play position repaints a few columns and leaves the picture valid. Mouse positions become
 * seconds through TimeAt, and the handlers write the shared selection edges and emit seekRequested
 * without moving the player themselves.
 */
#include "ui/recordings/WaveformOverview.h"

#include "audio/streams/FilePlayer.h"
#include "library/TessivContents.h"
#include "ui/recordings/PlayerTimes.h"

#include <algorithm>
#include <cmath>

// Composed and Still must both decide by this one test: the markers are then drawn once, either
// inside the picture or by Still, and never twice or not at all.
bool WaveformPanel::Overview::composes(const juce::Graphics& g) const
{
    return thumbnail.isVisible() && thumbnail.isOpaque() && markers.getBounds() == thumbnail.getBounds()
           && thumbnail.getAlpha() == 1.0f && markers.getAlpha() == 1.0f
           && const_cast<juce::Graphics&>(g).getInternalContext().getPhysicalPixelScaleFactor() == 1.0f;
}

class WaveformPanel::Overview::Composed : public juce::CachedComponentImage
{
public:
    explicit Composed(Overview& o) : overview(o) {}

    void paint(juce::Graphics& g) override
    {
        auto& o = overview;
        if (!o.composes(g))
        {
            // The false keeps the thumbnail's own alpha in force, since a translucent child is one
            // of the cases that lead here.
            o.thumbnail.paintEntireComponent(g, false);
            return;
        }
        const bool withMarkers = o.markers.isVisible();
        const auto size = o.thumbnail.getLocalBounds();
        // Drawn in RGB, and kept in the format of what it is copied onto (a window's ARGB backing
        // would otherwise have every pixel widened at every paint).
        const auto format = waveformPixels::opaquePictureFormat(g);
        // Size, marker visibility and target format are compared at each paint as well, so the
        // picture does not rely on an invalidate call for them.
        if (!o.pictureValid || o.picture.getBounds() != size || o.pictureHasMarkers != withMarkers
            || o.pictureFormat != format)
        {
            juce::Image drawn(juce::Image::RGB, size.getWidth(), size.getHeight(), true, juce::SoftwareImageType());
            {
                // This context has to end before the picture is converted below. The true skips
                // the children's alpha, which composes() has just found to be 1.
                juce::Graphics into(drawn);
                o.thumbnail.paintEntireComponent(into, true);
                if (withMarkers)
                    o.markers.paintEntireComponent(into, true);
            }
            o.picture = waveformPixels::opaquePictureIn(drawn, format);
            o.pictureFormat = format;
            o.pictureValid = true;
            o.pictureHasMarkers = withMarkers;
        }
        waveformPixels::drawOpaquePicture(g, o.picture, 0, 0);
    }
    // A true result lets the component pass the repaint on to its parent; with false the window
    // would never be asked to paint the strip again.
    bool invalidateAll() override
    {
        overview.pictureValid = false;
        return true;
    }
    bool invalidate(const juce::Rectangle<int>&) override { return invalidateAll(); }
    void releaseResources() override
    {
        overview.picture = {};
        overview.pictureValid = false;
    }

private:
    Overview& overview;
};

class WaveformPanel::Overview::Still : public juce::CachedComponentImage
{
public:
    explicit Still(Overview& o) : overview(o) {}

    void paint(juce::Graphics& g) override
    {
        if (!overview.composes(g))
            overview.markers.paintEntireComponent(g, false);
    }
    bool invalidateAll() override
    {
        // Still keeps no image of its own, but the markers are part of the shared one. Without
        // this line a changed marker would stay as it was in the copy that Composed draws.
        overview.pictureValid = false;
        return true;
    }
    bool invalidate(const juce::Rectangle<int>&) override { return invalidateAll(); }
    void releaseResources() override {}

private:
    Overview& overview;
};

WaveformPanel::Overview::Overview(FilePlayer& p, TessivContents& l, juce::AudioFormatManager& formats,
                                  Property_Base<unsigned long long>& nextMarker,
                                  Property_Base<unsigned long long>& previousMarker,
                                  Property_Base<MarkerSearch>& markerSearch, Property_Base<std::uint64_t>& start,
                                  Property_Base<std::uint64_t>& end)
    : player(p), library(l), selectionStart(start), selectionEnd(end),
      thumbnail(formats, std::make_unique<DBCurve>(defaultDBCurve())),
      markers(p, l, nextMarker, previousMarker, markerSearch, 1)
{
    // With clicks passing through both children, the mouse handlers below get x in the strip's own
    // coordinates, which TimeAt expects.
    thumbnail.setInterceptsMouseClicks(false, false);
    thumbnail.symmetric.set(true);
    thumbnail.barWidth.set(6);
    addAndMakeVisible(thumbnail);
    markers.setInterceptsMouseClicks(false, false);
    // Added after the thumbnail, so the markers are painted after it and lie on top when each is
    // drawn straight.
    addAndMakeVisible(markers);
    // Both stand still while the play position moves over them: this strip draws them.
    thumbnail.setCachedComponentImage(new Composed(*this));
    markers.setCachedComponentImage(new Still(*this));

    thumbnail.sampleRate.set(player.sampleRate.get());
    connections.emplace_back(player.sampleRate.changed.connect([this](double r) { thumbnail.sampleRate.set(r); }));
    connections.emplace_back(player.files.changed.connect([this](const juce::StringArray& f) { OnFilesChanged(f); }));
    // The duration is read again once an open has ended, whether or not it succeeded; UpdateScale
    // copes with a duration of 0.
    connections.emplace_back(player.GetStream().opening.changed.connect([this](bool opening) {
        if (opening)
            return;
        UpdateScale();
        repaint();
    }));
    connections.emplace_back(player.progress.changed.connect([this](float p) { OnProgressChanged(p); }));
    connections.emplace_back(visibleSeconds.changed.connect([this](float) { repaint(); }));
    connections.emplace_back(selectionStart.changed.connect([this](std::uint64_t) { repaint(); }));
    connections.emplace_back(selectionEnd.changed.connect([this](std::uint64_t) { repaint(); }));
    connections.emplace_back(hasSelection.changed.connect([this](bool) { repaint(); }));
    lookAndFeelChanged();
    // A recording the player holds already is drawn at once.
    if (!player.files.get().isEmpty())
        OnFilesChanged(player.files.get());
}

WaveformPanel::Overview::~Overview()
{
    // The connections go first so that no signal reaches a half-destroyed strip. The cached images
    // refer back to this object, so they are dropped while all its members still exist.
    connections.clear();
    thumbnail.setCachedComponentImage(nullptr);
    markers.setCachedComponentImage(nullptr);
}

void WaveformPanel::Overview::lookAndFeelChanged()
{
    thumbnail.backgroundColour.set(juce::Colour(0xff000000u));
    thumbnail.waveColour.set(juce::Colour(0xff9f9f9fu));
}

void WaveformPanel::Overview::resized()
{
    const int w = getWidth(), h = getHeight();
    const int top = std::min(h, 3);
    // A strip of 890 by 15 gives the children (2, 3, 886, 12); the rows above them hold the band's
    // top line. Both must get the same bounds, or composes() refuses the picture.
    const juce::Rectangle<int> area(2, top, std::max(w - 4, 0), std::max(h - top, 0));
    thumbnail.setBounds(area);
    markers.setBounds(area);
    UpdateScale();
}

void WaveformPanel::Overview::UpdateScale()
{
    // A recording without a duration (none loaded, no reader, rate 0) gets no scale, which draws
    // nothing, rather than a division by zero.
    const double durationMs = (double) playerTimes::duration(player) * 1000.0;
    // Pixels per millisecond: 900 pixels over a 60 second recording give 900 / 60000 = 0.015.
    thumbnail.zoom.set(durationMs > 0.0 ? thumbnail.getWidth() / durationMs : 0.0);
    markers.pixelsPerMs.set(durationMs > 0.0 ? markers.getWidth() / durationMs : 0.0);
}

void WaveformPanel::Overview::OnFilesChanged(juce::StringArray files)
{
    // Emptied first, so that loading the same path again still counts as a change.
    if (!thumbnail.files.get().isEmpty())
        thumbnail.files.set({});
    UpdateScale();
    // The opening settings have to be in place before the new files are set, since those are
    // opened with them.
    openLevelsAsThePlayer(thumbnail, player, WaveformPanel::levelsPatience);
    thumbnail.files.set(files);
    thumbnail.setVisible(!files.isEmpty() && files[0].isNotEmpty());
    repaint();
}

float WaveformPanel::Overview::TimeAt(float x, bool clamped)
{
    const int width = getWidth();
    if (width <= 0)
        return 0.0f;
    // With a width of 1000 and a recording of 200 s, x = 250.4 rounds to 250 and gives 50 s.
    // Unclamped, an x outside the strip gives a time below 0 or past the end.
    float share = (float) juce::roundToInt(x) / (float) width;
    if (clamped)
        share = std::clamp(share, 0.0f, 1.0f);
    return share * playerTimes::duration(player);
}

void WaveformPanel::Overview::mouseDown(const juce::MouseEvent& e)
{
    const float t = TimeAt(e.position.x, false);
    if (e.mods.isRightButtonDown())
    {
        const double v = (double) t * player.sampleRate.get();
        // A negative value must not reach the cast, as converting it to an unsigned type is
        // undefined.
        anchor = v > 0.0 ? (std::uint64_t) v : 0;
        // Both edges start on the anchor, an empty range that mouseDrag opens to one side or the
        // other.
        selectionStart.set(anchor);
        selectionEnd.set(anchor);
    }
    seekRequested(t);
}

void WaveformPanel::Overview::mouseDrag(const juce::MouseEvent& e)
{
    const float t = TimeAt(e.position.x, true);
    if (!e.mods.isRightButtonDown())
    {
        seekRequested(t);
        return;
    }
    const double rate = player.sampleRate.get();
    const double sample = (double) t * rate;
    const std::uint64_t v = sample > 0.0 ? (std::uint64_t) sample : 0;
    if (v < anchor)
    {
        // Left of the anchor the start follows the pointer. If the drag was on the right before,
        // the end is still out there and is pulled back: anchor 5000, end 8000 and pointer 3000
        // give 3000 to 5000.
        selectionStart.set(v);
        if (selectionEnd.get() > anchor)
            selectionEnd.set(anchor);
        seekRequested(t);
    }
    else if (v > anchor)
    {
        // Right of the anchor the end follows the pointer and the start returns to the anchor,
        // which is also where the play position is sent.
        selectionEnd.set(v);
        if (selectionStart.get() < anchor)
            selectionStart.set(anchor);
        if (rate > 0.0)
            seekRequested((float) ((double) anchor / rate));
    }
}

// The same geometry as in paintOverChildren; the two must change together, or moved marks leave
// traces behind. With 1000 pixels for 200 s and a window of 50 s, the band reaches 125 pixels
// either side of the line, cut at the thumbnail's edges.
WaveformPanel::Overview::Marks WaveformPanel::Overview::MarksAt(float progress) const
{
    const auto bounds = thumbnail.getBounds().toFloat();
    const float tx = bounds.getX(), tw = bounds.getWidth();
    const float px = tx + tw * progress;
    Marks m { px - 1.0f, px + 1.0f, px, px };
    const float duration = playerTimes::duration(player);
    if (duration > 0.0f)
    {
        const float half = tw * (visibleSeconds.get() / duration) * 0.5f;
        m.bandLeft = std::max(px - half, tx);
        m.bandRight = std::min(px + half, tx + tw);
    }
    return m;
}

// The old marks are taken from the progress last painted, not last received, so when several
// changes arrive between two paints the line that is really on screen is still erased.
void WaveformPanel::Overview::OnProgressChanged(float progress)
{
    // Only the columns where the line was and is, and where the band's edges moved, change;
    // a window repaints those rather than the strip's pictures under them.
    const auto before = MarksAt(paintedProgress), after = MarksAt(progress);
    const int h = getHeight();
    const auto columns = [h](float from, float to)
    {
        // A pixel either side for the edges' anti-aliasing.
        const auto left = (int) std::floor(std::min(from, to)) - 1, right = (int) std::ceil(std::max(from, to)) + 1;
        return juce::Rectangle<int>(left, 0, right - left, h);
    };
    // An edge held at the thumbnail's border does not move, so near the ends of the recording one
    // side needs no repaint.
    if (before.bandLeft != after.bandLeft)
        repaint(columns(before.bandLeft, after.bandLeft));
    if (before.bandRight != after.bandRight)
        repaint(columns(before.bandRight, after.bandRight));
    repaint(columns(before.lineLeft, before.lineRight));
    repaint(columns(after.lineLeft, after.lineRight));
}

void WaveformPanel::Overview::paintOverChildren(juce::Graphics& g)
{
    const auto bounds = thumbnail.getBounds().toFloat();
    const float tx = bounds.getX(), ty = bounds.getY(), tw = bounds.getWidth(), th = bounds.getHeight();
    const float progress = player.progress.get();
    // Kept for OnProgressChanged, which has to know what is on screen now.
    paintedProgress = progress;

    g.setColour(juce::Colour(0xffaf9862u));
    g.fillRect(tx + tw * progress - 1.0f, ty, 2.0f, th);
    const float px = tx + tw * progress;

    const auto length = playerTimes::length(player);
    if (hasSelection.get() && length > 0)
    {
        const float start = (float) selectionStart.get(), end = (float) selectionEnd.get();
        g.setColour(juce::Colour(0xffadd8e6u).withAlpha((juce::uint8) 0x80));
        // Samples are scaled by the length: a selection from 1000 to 3000 of 10000 samples covers
        // the thumbnail from 10% to 30% of its width.
        g.fillRect(tx + tw * start / (float) length, ty, tw * (end - start) / (float) length, th);
    }

    const float duration = playerTimes::duration(player);
    if (duration > 0.0f)
    {
        const float half = tw * (visibleSeconds.get() / duration) * 0.5f;
        const float l = std::max(px - half, tx);
        const float r = std::min(px + half, tx + tw);
        g.setColour(juce::Colour(0xff9f9f9fu));
        g.fillRect(l, 0.0f, r - l, 1.0f);
        g.setColour(juce::Colour(0x37ffffffu));
        g.fillRect(l, 1.0f, r - l, (float) getHeight());
    }
}

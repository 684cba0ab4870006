/*
 * Turns clip points between 0.0 and 1.0 into handle positions, and pointer positions back into
 * points. A drag writes only the media properties; their change signals run resized(), which moves
 * the handles, so a point changed from elsewhere takes the same path. The signals are connected
 * through connectPoints() while `shown` is true.
 */
#include "ui/videoconsole/widgets/CambrelMediaEnvelope.h"

#include "videoconsole/model/CambrelDomains.h"
#include "videoconsole/remote/SceneBridges.h"

namespace media_envelope {
namespace {

const juce::Colour audioColour { 0xFFB946FFu };
const juce::Colour videoColour { 0xFFFFDF37u };

} // namespace
} // namespace media_envelope

CambrelMediaEnvelope::CambrelMediaEnvelope(CambrelInfo::MediaScene& m) : media(m)
{
    // The handles take the pointer and hand their drags on; the track itself does not.
    setInterceptsMouseClicks(false, true);
    shownConnection = shown.changed.connect(&CambrelMediaEnvelope::OnShownChanged, this);
}

CambrelMediaEnvelope::~CambrelMediaEnvelope() { connections.clear(); }

void CambrelMediaEnvelope::OnShownChanged(bool on)
{
    // Dropping the old connections first keeps a point from being followed twice. The resized()
    // below catches up with points that changed while nothing was connected.
    connections.clear();
    if (on)
        connectPoints();
    resized();
    repaint();
}

// The pointer's scale starts and ends 8 pixels inside the drawn track: at width 232 the track runs
// from x = 8 to 224, while x = 16 already gives 0.0, 116 gives 0.5 and 216 gives 1.0.
float CambrelMediaEnvelope::PointAt(float x) const
{
    const float usable = float(juce::jmax(0, getWidth() - 32));
    // With `usable` 0, x = 20 ends at 1.0 and x = 10 at 0.0; x = 16 gives NaN, which jlimit would
    // hand on unchanged.
    const float r = (x - 16.0f) / usable;
    // A zero-width track gives an infinite or undefined ratio: the pointer's side decides.
    if (std::isnan(r))
        return 0.0f;
    return juce::jlimit(0.0f, 1.0f, r);
}

// At width 216 the track is 200 pixels long, so 0.25 gives 50. NaN becomes 0.0 before the cast to
// int, whose result would otherwise be undefined.
int CambrelMediaEnvelope::TrackOffset(float point) const
{
    const int usable = getWidth() < 17 ? 0 : getWidth() - 16;
    const float within = std::isnan(point) ? 0.0f : juce::jlimit(0.0f, 1.0f, point);
    return int(within * float(usable));
}

// The bar's outer edge marks the point, 8 being the track's left margin. Offset 50 puts a left-bar
// handle at x = 58 to 66 and a right-bar one at 50 to 58, so opposite handles on one point meet
// without overlapping.
void CambrelMediaEnvelope::place(CambrelEnvelopeHandle& handle, const Domain<float>& domain, float point, int y)
{
    const int at = TrackOffset(domain.drawn(point));
    handle.setTopLeftPosition(handle.barOnLeft() ? at + 8 : at - handle.getWidth() + 8, y);
}

float CambrelMediaEnvelope::pointerPoint(const juce::MouseEvent& e) const
{
    // The event's own coordinates are relative to the handle, which moves during the drag; the
    // screen position is a fixed base.
    return PointAt(getLocalPoint(nullptr, e.getScreenPosition().toFloat()).x);
}

void CambrelMediaEnvelope::paint(juce::Graphics& g)
{
    const int x = 8, y = 17, w = juce::jmax(0, getWidth() - 16), h = juce::jmax(0, getHeight() - 34);
    g.setColour(juce::Colour(0xFFD9D9D9));
    for (const int offset : { 0, 4, 8 })
        if (offset < h)
            g.fillRect(x, y + offset, w, juce::jmin(2, h - offset));
    g.setColour(juce::Colours::black);
    for (int bx = 2; w - bx > 2; bx += 4)
        g.fillRect(x + bx, y, 2, h);
}

CambrelVideoEnvelope::CambrelVideoEnvelope(CambrelInfo::MediaScene& m, Property_Base<bool>& hold)
    : CambrelMediaEnvelope(m), startHandle(hold, 18, media_envelope::videoColour), endHandle(hold, 17, media_envelope::videoColour)
{
    for (auto* h : { &startHandle, &endHandle })
    {
        addAndMakeVisible(*h);
        h->addMouseListener(this, false);
    }
}

CambrelVideoEnvelope::~CambrelVideoEnvelope()
{
    startHandle.removeMouseListener(this);
    endHandle.removeMouseListener(this);
}

void CambrelVideoEnvelope::connectPoints()
{
    for (auto* p : { &media.media_in_start, &media.media_out_end })
        connections.emplace_back(p->changed.connect([this](float) {
            resized();
            repaint();
        }));
}

void CambrelVideoEnvelope::resized()
{
    place(startHandle, CambrelDomains::mediaInStart, media.media_in_start.get(), 17);
    place(endHandle, CambrelDomains::mediaOutEnd, media.media_out_end.get(), 17);
}

void CambrelVideoEnvelope::mouseDrag(const juce::MouseEvent& e)
{
    const float r = pointerPoint(e);
    if (e.eventComponent == &startHandle)
        setMediaStartKeepingFade(media, false, r);
    else if (e.eventComponent == &endHandle)
        setMediaEndKeepingFade(media, false, r);
}

// 18 (2 + 16) and 17 (1 + 16) hang the start and end tabs outside the clip, at the bottom; 9 (1 +
// 8) and 10 (2 + 8) put the fade tabs inside it, at the top.
CambrelAudioEnvelope::CambrelAudioEnvelope(CambrelInfo::MediaScene& m, Property_Base<bool>& hold)
    : CambrelMediaEnvelope(m), startHandle(hold, 18, media_envelope::audioColour), endHandle(hold, 17, media_envelope::audioColour),
      fadeInHandle(hold, 9, media_envelope::audioColour), fadeOutHandle(hold, 10, media_envelope::audioColour)
{
    for (auto* h : { &startHandle, &endHandle, &fadeInHandle, &fadeOutHandle })
    {
        addAndMakeVisible(*h);
        h->addMouseListener(this, false);
    }
}

CambrelAudioEnvelope::~CambrelAudioEnvelope()
{
    for (auto* h : { &startHandle, &endHandle, &fadeInHandle, &fadeOutHandle })
        h->removeMouseListener(this);
}

void CambrelAudioEnvelope::connectPoints()
{
    for (auto* p : { &media.media_in_start, &media.media_in_end, &media.media_out_start, &media.media_out_end })
        connections.emplace_back(p->changed.connect([this](float) {
            resized();
            // Moved handles repaint only their own areas; the line between them needs the whole
            // envelope.
            repaint();
        }));
}

void CambrelAudioEnvelope::resized()
{
    const int below = juce::jmax(getHeight() - 34, 0) + 17;
    place(startHandle, CambrelDomains::mediaInStart, media.media_in_start.get(), below);
    place(endHandle, CambrelDomains::mediaOutEnd, media.media_out_end.get(), below);
    place(fadeInHandle, CambrelDomains::mediaInEnd, media.media_in_end.get(), 0);
    place(fadeOutHandle, CambrelDomains::mediaOutStart, media.media_out_start.get(), 0);
}

void CambrelAudioEnvelope::paint(juce::Graphics& g)
{
    CambrelMediaEnvelope::paint(g);
    juce::Path line;
    line.startNewSubPath(float(startHandle.getRight()), float(startHandle.getY()));
    line.lineTo(float(fadeInHandle.getX()), float(fadeInHandle.getBottom()));
    line.lineTo(float(fadeOutHandle.getRight()), float(fadeOutHandle.getBottom()));
    line.lineTo(float(endHandle.getX()), float(endHandle.getY()));
    g.setColour(juce::Colour(0x99B946FFu));
    g.strokePath(line, juce::PathStrokeType(1.0f));
}

void CambrelAudioEnvelope::mouseDrag(const juce::MouseEvent& e)
{
    const float r = pointerPoint(e);
    const float S = media.media_in_start.get(), E = media.media_out_end.get();
    if (e.eventComponent == &startHandle)
        setMediaStartKeepingFade(media, true, r);
    else if (e.eventComponent == &endHandle)
        setMediaEndKeepingFade(media, true, r);
    else if (e.eventComponent == &fadeInHandle)
    {
        // If the end lies before the start, the range shrinks to the start alone, as jlimit needs
        // ordered limits. With S = 0.2 and E = 0.8, dragging to 0.7 past a fade-out start of 0.5
        // moves both points to 0.7.
        const float fi = juce::jlimit(S, juce::jmax(S, E), r);
        media.media_in_end.set(fi);
        if (media.media_out_start.get() < fi)
            media.media_out_start.set(fi);
    }
    else if (e.eventComponent == &fadeOutHandle)
    {
        const float fo = juce::jlimit(S, juce::jmax(S, E), r);
        media.media_out_start.set(fo);
        if (media.media_in_end.get() > fo)
            media.media_in_end.set(fo);
    }
}

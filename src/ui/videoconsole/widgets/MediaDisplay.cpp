/*
 * Chooses between the audio and the video display and hands visibility down: Update() sets a
 * display's `shown`, which sets its envelope's, so just the envelope on screen follows the clip's
 * points. Update() runs when this component is shown, when the edited index changes and, while
 * shown, when the file path changes.
 */
#include "ui/videoconsole/widgets/MediaDisplay.h"

namespace media_display {
namespace {

// A loudspeaker with two sound waves, 28 x 27.
std::unique_ptr<juce::Drawable> speakerIcon()
{
    juce::Path p;
    p.startNewSubPath(2.0f, 9.0f);
    p.lineTo(8.0f, 9.0f);
    p.lineTo(15.0f, 3.0f);
    p.lineTo(15.0f, 24.0f);
    p.lineTo(8.0f, 18.0f);
    p.lineTo(2.0f, 18.0f);
    p.closeSubPath();
    juce::Path waves;
    // JUCE measures arc angles clockwise from the top, so 0.6 to 2.54 is centred on 1.57, the
    // right-hand side. The arcs are turned into outlines below, because the body is filled and one
    // fill has to serve both.
    waves.addCentredArc(15.0f, 13.5f, 6.0f, 6.0f, 0.0f, 0.6f, 2.54f, true);
    waves.addCentredArc(15.0f, 13.5f, 11.0f, 11.0f, 0.0f, 0.6f, 2.54f, true);
    juce::Path stroked;
    juce::PathStrokeType(2.0f).createStrokedPath(stroked, waves);
    p.addPath(stroked);
    auto d = std::make_unique<juce::DrawablePath>();
    d->setPath(p);
    d->setFill(juce::Colour(0xFFB946FFu));
    return d;
}

} // namespace
} // namespace media_display

MediaDisplay::AudioDisplay::AudioDisplay(MediaSceneWithIndex& media)
    : icon(media_display::speakerIcon()), envelope(media, media.envelopeHold)
{
    setInterceptsMouseClicks(false, true);
    addAndMakeVisible(envelope);
    setVisible(false);
    shownConnection = shown.changed.connect([this](bool on) {
        envelope.shown.set(on);
        setVisible(on);
    });
}

MediaDisplay::AudioDisplay::~AudioDisplay() = default;

void MediaDisplay::AudioDisplay::paint(juce::Graphics& g)
{
    icon->drawWithin(g, juce::Rectangle<float>(float((getWidth() - 114) / 2), float((getHeight() - 104) / 2), 114.0f, 104.0f),
                     juce::RectanglePlacement::centred, 1.0f);
}

void MediaDisplay::AudioDisplay::resized() { envelope.setBounds(EnvelopeBounds(getWidth(), getHeight())); }

MediaDisplay::VideoDisplay::VideoDisplay(MediaSceneWithIndex& media) : envelope(media, media.envelopeHold)
{
    setInterceptsMouseClicks(false, true);
    addAndMakeVisible(envelope);
    setVisible(false);
    shownConnection = shown.changed.connect([this](bool on) {
        envelope.shown.set(on);
        setVisible(on);
    });
}

MediaDisplay::VideoDisplay::~VideoDisplay() = default;

void MediaDisplay::VideoDisplay::resized() { envelope.setBounds(EnvelopeBounds(getWidth(), getHeight())); }

// At 640 by 360 this gives x 31, y 279, width 578 and height 44. The envelope's own margins of 8
// and 17 pixels then leave the track at x = 39 to 601 and y = 296 to 306. The jmin calls keep the
// track's size from going negative in a small area.
juce::Rectangle<int> MediaDisplay::EnvelopeBounds(int W, int H)
{
    const int a = juce::jmin(W, 39);
    const int b = H - juce::jmin(H, 54);
    const int g = juce::jmin(b, 10);
    return { a - 8, b - g - 17, (W - a - juce::jmin(W - a, 39)) + 16, g + 34 };
}

MediaDisplay::MediaDisplay(MediaSceneWithIndex& m) : media(m), audioDisplay(m), videoDisplay(m)
{
    // Only the handles take the pointer; the picture around them stays the preview's.
    setInterceptsMouseClicks(false, true);
    // addChildComponent() leaves both displays hidden until Update() picks one.
    addChildComponent(audioDisplay);
    addChildComponent(videoDisplay);
    shownConnection = shown.changed.connect(&MediaDisplay::OnShownChanged, this);
    indexConnection = media.index.changed.connect([this](int) { Update(); });
}

MediaDisplay::~MediaDisplay() = default;

void MediaDisplay::resized()
{
    audioDisplay.setBounds(getLocalBounds());
    videoDisplay.setBounds(getLocalBounds());
}

void MediaDisplay::OnShownChanged(bool on)
{
    fileConnection.disconnect();
    audioDisplay.shown.set(false);
    videoDisplay.shown.set(false);
    if (!on)
        return;
    // The connection reports only later changes, so the present path is read by the Update() that
    // follows.
    fileConnection = media.file_path.changed.connect([this](const juce::String&) { Update(); });
    Update();
}

void MediaDisplay::Update()
{
    // indexConnection stays live while the component is hidden, so `shown` has to be checked here
    // as well.
    if (media.index.get() == -1 || !shown.get())
    {
        audioDisplay.shown.set(false);
        videoDisplay.shown.set(false);
        return;
    }
    const auto& path = media.file_path.get();
    // "CLIP.WAV" shows the audio display; "clip.mov" or an empty path sets both to false.
    audioDisplay.shown.set(path.endsWithIgnoreCase(".wav"));
    videoDisplay.shown.set(path.endsWithIgnoreCase(".mp4"));
}

/*
 * Turns clicks into calls on the file player and updates its buttons from the signals that come
 * back. The play button never changes its own look on a click: the player reports its state and
 * OnPlayingChanged applies it. Marker jumps read positions from shared properties, while a private
 * copy of the current recording's markers serves to enable the buttons and to find a dropout's
 * extent. Signals tell of changes only, so the constructor connects first and then calls some of
 * the handlers once to pick up the present state.
 */
#include "ui/recordings/TransportPanel.h"

#include "audio/streams/FilePlayer.h"
#include "library/TessivContents.h"
#include "platform/Announcer.h"
#include "ui/kit/WaveformThumbnail.h"
#include "ui/recordings/PlayerTimes.h"
#include "ui/recordings/WaveformArtwork.h"

#include <algorithm>
#include <mutex>

namespace {

// setJumpImages searches the artwork for exactly this colour and swaps it. If the artwork's white
// changes, this must change too, or the hover and pressed images will look like the normal one.
const juce::Colour transportJumpWhite { 0xfff9f9f9u };
const juce::Colour transportJumpHover { 0xffcfcfcfu };
const juce::Colour transportJumpPressed { 0x80f9f9f9u };
const juce::Colour userSearchFlag { 0xff1fe333u };
const juce::Colour userJumpFlag { 0xff71de53u };
const juce::Colour dropoutFlag { 0xffe3431fu };

constexpr int transportGap = 15;

// Kinds other than Dropouts get the user colour. User markers have one green for the jump buttons
// and another for the search flag, while dropouts share one red.
juce::Colour jumpFlagColour(MarkerSearch kind)
{
    return kind == Dropouts ? dropoutFlag : userJumpFlag;
}

juce::Colour searchFlagColour(MarkerSearch kind)
{
    return kind == Dropouts ? dropoutFlag : userSearchFlag;
}

// The jump button's three images: as drawn, lighter grey under the pointer, half transparent
// while pressed.
void setJumpImages(juce::DrawableButton& button, bool forwards, MarkerSearch kind)
{
    const auto normal = waveformArtwork::markerJump(forwards, jumpFlagColour(kind));
    auto over = normal->createCopy();
    over->replaceColour(transportJumpWhite, transportJumpHover);
    auto down = normal->createCopy();
    down->replaceColour(transportJumpWhite, transportJumpPressed);
    // DrawableButton keeps its own copies, so the three local images may be destroyed on return.
    button.setImages(normal.get(), over.get(), down.get());
}

} // namespace

TransportPanel::PlayPauseButton::PlayPauseButton() : juce::Button({})
{
    // The toggle state is still off here, so the description starts as "Play recording";
    // OnPlayingChanged replaces it later.
    setDescription(juce::translate(getToggleState() ? "Pause recording" : "Play recording"));
}

void TransportPanel::PlayPauseButton::paintButton(juce::Graphics& g, bool, bool)
{
    const float w = (float) getWidth(), h = (float) getHeight();
    g.setColour(juce::Colour(0xffffffffu));
    g.fillEllipse(0.0f, 0.0f, w, h);
    g.setColour(juce::Colour(0xff000000u));

    // The symbol sits inside a 10 pixel margin. The width is held at zero or more, so a button
    // under 20 pixels draws no inverted shape.
    const float iw = std::max(w - 20.0f, 0.0f), ih = std::max(h - 20.0f, 0.0f);
    if (getToggleState())
    {
        // The width is split into 3.5 units: half a unit of space, a bar, half, a bar, half. At 45
        // pixels iw is 25 and u about 7.14, so the bars start near 13.6 and 24.3 and the second
        // ends near 31.4, leaving equal space on both sides.
        const float u = iw / 3.5f;
        const float height = std::max(ih - u / 2.0f, 0.0f);
        const float y = 10.0f + u / 4.0f;
        const float right = 10.0f + iw;
        const float first = 10.0f + u / 2.0f;
        const float second = first + u + u / 2.0f;
        g.fillRect(first, y, std::clamp(right - first, 0.0f, u), height);
        g.fillRect(second, y, std::clamp(right - second, 0.0f, u), height);
    }
    else
    {
        juce::Path triangle;
        // The left edge is fixed at 16 and the tip lies 10 from the right: at 45 pixels the tip is
        // at 35. At 26 or less the tip stays at 16, so the triangle collapses to nothing instead
        // of pointing backwards.
        const float tip = w <= 26.0f ? 16.0f : w - 10.0f;
        triangle.addTriangle(16.0f, 10.0f, 16.0f, h - 10.0f, tip, h / 2.0f);
        g.fillPath(triangle);
    }
}

TransportPanel::TransportPanel(FilePlayer& p, TessivContents& l, Property_Base<BaseSessionInfo::UID>& currentDevice,
                               Property_Base<unsigned long long>& next, Property_Base<unsigned long long>& previous,
                               Property_Base<MarkerSearch>& search)
    : player(p), library(l), nextMarker(next), previousMarker(previous), markerSearch(search)
{
    playPauseButton = std::make_unique<PlayPauseButton>();
    nextMarkerButton = std::make_unique<juce::DrawableButton>("", juce::DrawableButton::ImageStretched);
    previousMarkerButton = std::make_unique<juce::DrawableButton>("", juce::DrawableButton::ImageStretched);
    markerSearchButton = std::make_unique<juce::DrawableButton>("", juce::DrawableButton::ImageOnButtonBackground);
    backButton = std::make_unique<juce::DrawableButton>("", juce::DrawableButton::ImageFitted);
    forwardButton = std::make_unique<juce::DrawableButton>("", juce::DrawableButton::ImageFitted);
    setOpaque(true);

    addAndMakeVisible(*playPauseButton);
    // Play, the two marker buttons and the search button report to buttonClicked through the
    // listener. The back and forward buttons use onClick instead and never reach it.
    playPauseButton->addListener(this);

    const MarkerSearch kind = markerSearch.get();
    setJumpImages(*nextMarkerButton, true, kind);
    nextMarkerButton->addListener(this);
    nextMarkerButton->setDescription(juce::translate("Jump to next marker"));
    addAndMakeVisible(*nextMarkerButton);

    {
        const auto flag = waveformArtwork::markerFlag(searchFlagColour(kind));
        markerSearchButton->setImages(flag.get());
    }
    markerSearchButton->setColour(juce::DrawableButton::backgroundOnColourId, juce::Colour(0xff292929u));
    markerSearchButton->addListener(this);
    markerSearchButton->setDescription(juce::translate("Marker Search"));
    addAndMakeVisible(*markerSearchButton);

    setJumpImages(*previousMarkerButton, false, kind);
    previousMarkerButton->addListener(this);
    previousMarkerButton->setDescription(juce::translate("Jump to previous marker"));
    addAndMakeVisible(*previousMarkerButton);

    {
        const auto back = waveformArtwork::backArrow();
        backButton->setImages(back.get());
    }
    backButton->onClick = [this] { Jump(-15); };
    backButton->setDescription(juce::translate("Jump back 15 seconds"));
    addAndMakeVisible(*backButton);

    {
        const auto forward = waveformArtwork::forwardArrow();
        forwardButton->setImages(forward.get());
    }
    forwardButton->onClick = [this] { Jump(30); };
    forwardButton->setDescription(juce::translate("Jump forwards 30 seconds"));
    addAndMakeVisible(*forwardButton);

    connections.emplace_back(library.CurrentIndexChanged.connect([this](int i) { OnRecordingChanged(i); }));
    connections.emplace_back(player.files.changed.connect([this](const juce::StringArray& f) { OnFilesChanged(f); }));
    // A recording on a slow mount gets its length late: what is drawn of it follows.
    connections.emplace_back(player.GetStream().opening.changed.connect([this](bool) { repaint(); }));
    connections.emplace_back(player.isPlaying.changed.connect([this](bool playing) { OnPlayingChanged(playing); }));
    connections.emplace_back(nextMarker.changed.connect([this](unsigned long long v) { OnNextMarkerChanged(v); }));
    connections.emplace_back(
        previousMarker.changed.connect([this](unsigned long long v) { OnPreviousMarkerChanged(v); }));
    connections.emplace_back(markerSearch.changed.connect([this](MarkerSearch k) { OnMarkerSearchChanged(k); }));
    connections.emplace_back(currentDevice.changed.connect([this](BaseSessionInfo::UID d) { OnTargetChanged(d); }));

    // The current recording and file list may have been set before this panel existed, and no
    // signal will repeat them. Markers are loaded first because the state of the marker buttons
    // depends on them.
    OnRecordingChanged(library.CurrentIndex);
    OnFilesChanged(player.files.get());
    UpdateMarkerButtons();
}

TransportPanel::~TransportPanel()
{
    // The slots touch the buttons and the marker copy, so they are cut off before any member is
    // destroyed.
    connections.clear();
}

void TransportPanel::paint(juce::Graphics& g)
{
    waveformPixels::fillAll(g, juce::Colour(0xff000000u));
}

void TransportPanel::resized()
{
    const int w = getWidth(), h = getHeight();
    playPauseButton->setBounds((w - 45) / 2, (h - 45) / 2, 45, 45);

    // Each button takes a slot of its width from the room left on its side; a slot narrower than
    // the button keeps the button's size, centred on it.
    const auto place = [w, h](juce::Component& c, int& edge, bool rightwards, int width, int height)
    {
        // edge is taken by reference and moves outwards with each call, so the call order is the
        // order on screen. At width 100 the play button ends at 72, the forward button's gap moves
        // edge to 87 and 13 pixels remain. Its slot is 13 wide, but the button keeps its 33 and is
        // placed at 87 + 6 - 16 = 77, reaching past the right border.
        edge = rightwards ? std::min(edge + transportGap, w) : std::max(edge - transportGap, 0);
        const int room = rightwards ? w - edge : edge;
        const int slot = std::clamp(width, 0, std::max(room, 0));
        const int slotX = rightwards ? edge : edge - slot;
        c.setBounds(slotX + slot / 2 - width / 2, (h - height) / 2, width, height);
        edge = rightwards ? edge + slot : edge - slot;
    };

    // At width 400 the play button spans 177 to 222, which puts forward at 237 and the next marker
    // at 285.
    int right = playPauseButton->getRight();
    place(*forwardButton, right, true, 33, 36);
    place(*nextMarkerButton, right, true, 24, 24);

    // The same panel gets back at 129, the previous marker at 90 and the marker search at 43.
    int left = playPauseButton->getX();
    place(*backButton, left, false, 33, 36);
    place(*previousMarkerButton, left, false, 24, 24);
    place(*markerSearchButton, left, false, 32, 32);
}

void TransportPanel::buttonClicked(juce::Button* button)
{
    if (button == playPauseButton.get())
    {
        // Asks the player itself rather than the button's toggle state, which only follows the
        // player's signal.
        if (player.playing.load())
            player.Pause();
        else
            player.Play();
    }
    else if (button == previousMarkerButton.get() || button == nextMarkerButton.get())
    {
        // There is no test for noMarker here: the change handlers disable a button while its
        // position is noMarker, so that value is not meant to arrive through a click.
        const auto p = (std::uint64_t) (button == nextMarkerButton.get() ? nextMarker.get() : previousMarker.get());
        player.SetPosition(p);
        if (markerSearch.get() == Dropouts)
            SelectAroundDropout(p);
    }
    else if (button == markerSearchButton.get())
    {
        // The remainder leaves only 0 or 1, so each click swaps the two, and a 2 would return to
        // 1. The icons change through the property's signal, not here.
        markerSearch.set(MarkerSearch((markerSearch.get() + 1) % 2));
    }
}

void TransportPanel::Jump(int seconds)
{
    // The length is a divisor below, so an empty recording must leave early.
    const auto length = player.GetLength();
    if (length == 0)
        return;
    const auto* reader = player.GetStream().GetFirstReader();
    // Without a reader the rate counts as zero, the step is zero and the position stays where it
    // was.
    const float step = (float) (juce::int64) ((reader != nullptr ? reader->sampleRate : 0.0) * std::abs(seconds));
    const float total = (float) length;
    const float progress = player.progress.get();
    // Works in fractions of the length and holds the result between 0 and 1. At 48000 Hz, 30
    // seconds is 1,440,000 samples, or 0.05 of a ten minute recording; from 0.98 the sum 1.03 is
    // cut to 1.0, the end.
    const float f = seconds < 0 ? std::max(progress - step / total, 0.0f) : std::min(progress + step / total, 1.0f);
    player.SetPosition((std::uint64_t) (f * total));
}

void TransportPanel::SelectAroundDropout(std::uint64_t p)
{
    const std::uint64_t length = player.GetLength();
    // A jump to the very start or end makes no selection and leaves the present one alone.
    if (p == 0 || p == length)
        return;
    const auto margin = (std::uint64_t) (player.sampleRate.get() * 10.0);

    // The test comes before the subtraction because the values are unsigned: p - margin would wrap
    // to a huge number for a dropout in the first ten seconds.
    const bool clamped = p <= margin;
    const std::uint64_t start = clamped ? 0 : p - margin;
    std::uint64_t end = std::min(p + margin, length);
    // When p is the start of a known dropout, the margin after it counts from the dropout's end.
    // With a margin of 480,000, a dropout from 1,000,000 to 1,048,000 selects 520,000 to
    // 1,528,000. Starts lose their fraction before comparing, and the first match wins; without
    // one, the end stays at p plus the margin.
    for (const auto& range : markers.dropouts)
        if ((std::uint64_t) (std::int64_t) range.start == p)
        {
            // A negative end is raised to zero before the sum becomes unsigned, a conversion that
            // is undefined for negative doubles.
            end = std::min((std::uint64_t) (std::max(range.end, 0.0) + (double) margin), length);
            break;
        }
    // Keeps the result from being exactly 0 to length. With length 600,000, p 300,000 and a margin
    // of 480,000, both sides reach the limits and the end becomes 599,999.
    if (clamped && end == length)
        end = length - 1;

    library.SelectionStart.set(start);
    library.SelectionEnd.set(end);
}

void TransportPanel::OnRecordingChanged(int)
{
    {
        // Held while the index is read and the markers are copied, so both belong to the same
        // recording. The copy can then be used without the lock, which is released before the
        // buttons are updated.
        const std::lock_guard<std::recursive_mutex> l(library.CurrentIndexLock);
        markers = library.GetRecording(library.CurrentIndex).markers;
    }
    UpdateMarkerButtons();
}

void TransportPanel::UpdateMarkerButtons()
{
    // The positions may not have changed, but the marker list they are checked against has, so
    // both handlers run again with the present values.
    OnNextMarkerChanged(nextMarker.get());
    OnPreviousMarkerChanged(previousMarker.get());
}

void TransportPanel::OnFilesChanged(const juce::StringArray& files)
{
    // A list whose first entry is an empty string counts as nothing loaded, just like an empty
    // list. The back and forward buttons stay visible, as Jump does nothing at length zero.
    const bool loaded = !files.isEmpty() && files[0].isNotEmpty();
    playPauseButton->setVisible(loaded);
    nextMarkerButton->setVisible(loaded);
    previousMarkerButton->setVisible(loaded);
    repaint();
}

void TransportPanel::OnPlayingChanged(bool playing)
{
    // The announcer decides whether anyone listens.
    if (isShowing())
        platform::announcer().announce(juce::translate(playing ? "Recording playing" : "Recording Paused"),
                                       platform::Announcer::Priority::medium);
    // Must not notify: a notification would count as a click, reach buttonClicked and toggle the
    // player that has just reported its state.
    playPauseButton->setToggleState(playing, juce::dontSendNotification);
    playPauseButton->setDescription(juce::translate(playing ? "Pause recording" : "Play recording"));
}

void TransportPanel::OnNextMarkerChanged(unsigned long long position)
{
    nextMarkerButton->setEnabled(position != noMarker && !markers.markers.empty());
}

void TransportPanel::OnPreviousMarkerChanged(unsigned long long position)
{
    previousMarkerButton->setEnabled(position != noMarker && !markers.markers.empty());
}

void TransportPanel::OnMarkerSearchChanged(MarkerSearch kind)
{
    // The jump buttons and the search flag change together, so their colour tells which kind of
    // marker the next jump will look for.
    if (kind == UserMarkers || kind == Dropouts)
    {
        const auto next = waveformArtwork::markerJump(true, jumpFlagColour(kind));
        const auto previous = waveformArtwork::markerJump(false, jumpFlagColour(kind));
        const auto flag = waveformArtwork::markerFlag(searchFlagColour(kind));
        nextMarkerButton->setImages(next.get());
        previousMarkerButton->setImages(previous.get());
        markerSearchButton->setImages(flag.get());
    }
    else
    {
        // A drawable button wants an image: an empty one draws nothing.
        const juce::DrawableComposite none;
        // The same local drawable can serve all three buttons, because each one stores a copy.
        nextMarkerButton->setImages(&none);
        previousMarkerButton->setImages(&none);
        markerSearchButton->setImages(&none);
    }
}

void TransportPanel::OnTargetChanged(BaseSessionInfo::UID device)
{
    const bool records = BaseSessionInfo::isTransmitter(device.type);
    markerSearchButton->setVisible(records);
    // With the search button hidden, nobody could leave dropout search from this strip, so a
    // device that is not a transmitter puts it back to user markers.
    if (!records)
        markerSearch.set(UserMarkers);
}

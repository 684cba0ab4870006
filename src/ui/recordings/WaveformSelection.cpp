/*
 * Turns mouse, keyboard and screen-reader input into new sample positions for the two ends of the
 * selection, and draws the result. No input handler moves a handle itself: it writes to
 * selectionStart and selectionEnd, and the slots connected in the constructor place the handles
 * and repaint, so changes from elsewhere take the same path. Pixels and samples are converted by
 * SampleAt and selectionXOf, which share centreX, positionMs and pixelsPerMs. A handle's toggle
 * state marks it as the one being dragged: the placing code reads it to limit the handle to the
 * view, and mouseDrag to tell which edge a right-button drag moves.
 */
#include "ui/recordings/WaveformSelection.h"

#include "audio/streams/FilePlayer.h"
#include "ui/recordings/PlayerTimes.h"
#include "ui/recordings/WaveformArtwork.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int trimHandleWidth = 6;

void setUpTrimHandle(juce::DrawableButton& handle, bool start, juce::MouseListener& listener,
                     const juce::String& description)
{
    const auto normal = waveformArtwork::trimHandle(start, juce::Colour(0xffcfcfcfu), 1.0f);
    const auto over = waveformArtwork::trimHandle(start, juce::Colour(0xff82baeeu), 0.9f);
    handle.setImages(normal.get(), over.get());
    // The toggle state serves as the dragging mark, so its background is fully transparent and a
    // dragged handle gains none.
    handle.setColour(juce::DrawableButton::backgroundOnColourId, juce::Colour(0x00ffffffu));
    handle.addMouseListener(&listener, false);
    handle.setMouseCursor(juce::MouseCursor::LeftRightResizeCursor);
    // Both handles stay at the origin; only their transforms move them along the view.
    handle.setBounds(0, 0, handle.getWidth(), handle.getHeight());
    handle.setDescription(juce::translate(description));
}

} // namespace

WaveformPanel::Selection::Selection(FilePlayer& p, Property_Base<std::uint64_t>& start,
                                    Property_Base<std::uint64_t>& end)
    : player(p), selectionStart(start), selectionEnd(end),
      startHandle("", juce::DrawableButton::ImageStretched), endHandle("", juce::DrawableButton::ImageStretched)
{
    setUpTrimHandle(startHandle, true, *this, "Trim recording Start handle");
    startHandle.control = HandleControl(true);
    startHandle.addKeyListener(this);
    addAndMakeVisible(startHandle);
    setUpTrimHandle(endHandle, false, *this, "Trim recording End handle");
    endHandle.control = HandleControl(false);
    endHandle.addKeyListener(this);
    addAndMakeVisible(endHandle);

    connections.emplace_back(autoScrollMode.changed.connect([this](AutoScrollMode m) { OnAutoScrollModeChanged(m); }));
    connections.emplace_back(hasSelection.changed.connect([this](bool) { repaint(); }));
    connections.emplace_back(centreX.changed.connect([this](int) { PlaceHandles(); }));
    connections.emplace_back(positionMs.changed.connect([this](std::uint64_t) { PlaceHandles(); }));
    connections.emplace_back(pixelsPerMs.changed.connect([this](double) { PlaceHandles(); }));
    // A scroll or zoom moves the handle but not its value, so AccessibleControl is told only here
    // and in the slot below.
    connections.emplace_back(selectionStart.changed.connect([this](std::uint64_t s) {
        PlaceStartHandle(s);
        AccessibleControl::changed(startHandle);
    }));
    connections.emplace_back(selectionEnd.changed.connect([this](std::uint64_t e) {
        PlaceEndHandle(e);
        AccessibleControl::changed(endHandle);
    }));
}

AccessibleControl WaveformPanel::Selection::HandleControl(bool start)
{
    // The rate is read at each call, so a new one counts at once; with no rate the answer is 0
    // rather than a division by zero. At 44100, sample 441000 reads as 10 seconds.
    const auto secondsOf = [this](std::uint64_t sample) {
        const double rate = player.sampleRate.get();
        return rate > 0.0 ? (double) sample / rate : 0.0;
    };
    return AccessibleControl {
        .role = juce::AccessibilityRole::slider,
        .range = [this] { return AccessibleControl::Range { 0.0, (double) std::max(playerTimes::duration(player), 0.0f), 0.0 }; },
        .value = [this, start, secondsOf] { return secondsOf((start ? selectionStart : selectionEnd).get()); },
        .valueText = [this, start, secondsOf] {
            return juce::String(secondsOf((start ? selectionStart : selectionEnd).get()), 1) + " " + juce::translate("seconds");
        },
        // A left-button drag of the handle to that time: within the recording, never past the
        // other end.
        .setValue = [this, start](double seconds) { MoveEnd(start, seconds); },
    };
}

void WaveformPanel::Selection::MoveEnd(bool start, double seconds)
{
    // A left-button drag of the handle to that time: within the recording, never past the other
    // end.
    const double rate = player.sampleRate.get();
    // A NaN would pass through std::clamp and leave llround without a defined result, so anything
    // not finite counts as 0.
    const double within = std::clamp(std::isfinite(seconds) ? seconds : 0.0, 0.0,
                                     (double) std::max(playerTimes::duration(player), 0.0f));
    const auto s = (std::uint64_t) std::llround(within * rate);
    // At 48000, 12.5 seconds is sample 600000; with the end at 480000 the start stops at 480000.
    if (start)
        selectionStart.set(std::min(s, selectionEnd.get()));
    else
        selectionEnd.set(std::max(s, selectionStart.get()));
}

bool WaveformPanel::Selection::keyPressed(const juce::KeyPress& key, juce::Component* from)
{
    const bool start = from == &startHandle;
    if ((! start && from != &endHandle) || player.sampleRate.get() <= 0.0)
        return false;
    const int code = key.getKeyCode();
    if (code != juce::KeyPress::leftKey && code != juce::KeyPress::rightKey)
        return false;
    const double step = (key.getModifiers().isShiftDown() ? 10.0 : 1.0) * (code == juce::KeyPress::leftKey ? -1.0 : 1.0);
    const double now = (double) (start ? selectionStart : selectionEnd).get() / player.sampleRate.get();
    // MoveEnd clamps the sum: Shift and Left at 3 seconds asks for -7 and gives 0.
    MoveEnd(start, now + step);
    return true;
}

WaveformPanel::Selection::~Selection()
{
    connections.clear();
    startHandle.removeKeyListener(this);
    endHandle.removeKeyListener(this);
    startHandle.removeMouseListener(this);
    endHandle.removeMouseListener(this);
}

void WaveformPanel::Selection::OnAutoScrollModeChanged(AutoScrollMode mode)
{
    startHandle.setToggleState(mode == StartLeft || mode == StartRight, juce::dontSendNotification);
    endHandle.setToggleState(mode == EndLeft || mode == EndRight, juce::dontSendNotification);
}

namespace {

// Where sample `s` lies in the view, for handles placed by the play position and scale.
float selectionXOf(std::uint64_t s, double rate, int centreX, std::uint64_t positionMs, double pixelsPerMs)
{
    // The difference is taken signed, as samples before the play position lie left of the centre.
    // With the centre at 400, position 1000 and 0.1 pixels per ms, sample 66150 at 44100 is 1500
    // ms and lands at 450; 500 ms would land at 350.
    const auto ms = rate > 0.0 ? (std::int64_t) ((double) s * 1000.0 / rate) : 0;
    return (float) ((double) centreX + (double) (ms - (std::int64_t) positionMs) * pixelsPerMs);
}

} // namespace

void WaveformPanel::Selection::PlaceStartHandle(std::uint64_t s)
{
    startX = selectionXOf(s, player.sampleRate.get(), centreX.get(), positionMs.get(), pixelsPerMs.get());
    const float w = (float) startHandle.getWidth();
    // While dragged, the handle stays at most its own width beyond the view.
    if (startHandle.getToggleState())
        startX = std::clamp(startX, -w, (float) (getX() + getWidth()));
    // startX is the edge itself: the start handle lies to its left and the end handle to the right
    // of endX, so neither covers the band.
    startHandle.setTransform(juce::AffineTransform::translation(startX - w, 0.0f));
    repaint();
}

void WaveformPanel::Selection::PlaceEndHandle(std::uint64_t e)
{
    endX = selectionXOf(e, player.sampleRate.get(), centreX.get(), positionMs.get(), pixelsPerMs.get());
    if (endHandle.getToggleState())
        endX = std::clamp(endX, 0.0f, (float) (getX() + getWidth() + endHandle.getWidth()));
    endHandle.setTransform(juce::AffineTransform::translation(endX, 0.0f));
    repaint();
}

void WaveformPanel::Selection::PlaceHandles()
{
    PlaceStartHandle(selectionStart.get());
    PlaceEndHandle(selectionEnd.get());
}

void WaveformPanel::Selection::resized()
{
    for (auto* handle : { &startHandle, &endHandle })
        handle->setBounds(handle->getX(), handle->getY(), trimHandleWidth, getHeight());
}

void WaveformPanel::Selection::paint(juce::Graphics& g)
{
    if (pixelsPerMs.get() <= 0.0 || !hasSelection.get())
        return;
    // The ends can be crossed for a moment while they are set one after the other, hence min and
    // abs; they may also lie far outside the view, hence the intersection.
    const juce::Rectangle<float> band(std::min(startX, endX), 0.0f, std::abs(endX - startX), (float) getHeight());
    g.setColour(juce::Colour(0xffadd8e6u).withAlpha((juce::uint8) 0x80));
    g.fillRect(band.getIntersection(getLocalBounds().toFloat()));
}

std::uint64_t WaveformPanel::Selection::SampleAt(float x)
{
    const auto durationMs = (std::int64_t) (playerTimes::duration(player) * 1000.0f);
    const double scale = pixelsPerMs.get();
    // The inverse of selectionXOf. With the centre at 400, position 5000 and 0.1 pixels per ms, x
    // 450 is 5500 ms, or sample 242550 at 44100. Without a scale the play position itself is the
    // answer.
    double ms = (double) positionMs.get();
    if (scale > 0.0)
        ms += ((double) x - (double) centreX.get()) / scale;
    const auto t = std::clamp((std::int64_t) ms, (std::int64_t) 0, std::max(durationMs, (std::int64_t) 0));
    return (std::uint64_t) (player.sampleRate.get() * (double) t / 1000.0);
}

void WaveformPanel::Selection::mouseDown(const juce::MouseEvent& e)
{
    if (e.mods.isLeftButtonDown())
    {
        if (e.originalComponent == &startHandle)
            startHandle.setToggleState(true, juce::dontSendNotification);
        else if (e.originalComponent == &endHandle)
            endHandle.setToggleState(true, juce::dontSendNotification);
    }
    else if (e.mods.isRightButtonDown())
    {
        // The range collapses to the press point; mouseDrag then grows it to either side of the
        // anchor.
        anchor = SampleAt(e.getEventRelativeTo(this).position.x);
        selectionStart.set(anchor);
        selectionEnd.set(anchor);
    }
}

void WaveformPanel::Selection::mouseDrag(const juce::MouseEvent& e)
{
    const auto at = e.getEventRelativeTo(this).position;
    const int x = juce::roundToInt(at.x);
    const int w = getWidth();
    const bool fromStart = e.originalComponent == &startHandle;
    const bool fromEnd = e.originalComponent == &endHandle;

    if (!getLocalBounds().toFloat().contains(at))
    {
        int speed = 1;
        // Below 14 pixels the unit would be 0 and the division would fail. In a view 1400 wide the
        // unit is 100: x 1650 gives speed 2, x -350 gives 3, and from 400 pixels out it stays at
        // 4.
        if (w < -13 || w > 13)
        {
            const int unit = w / 14;
            const int o = x >= 0 ? (x - w) / unit : -(x / unit);
            speed = o > 4 ? 4 : o <= 0 ? 1 : o;
        }
        scrollSpeed.set(speed);

        AutoScrollMode mode;
        if (e.mods.isLeftButtonDown())
        {
            if (fromStart)
                mode = x < 0 ? StartLeft : StartRight;
            else if (fromEnd)
                mode = x < 0 ? EndLeft : EndRight;
            else
                return;
        }
        else if (e.mods.isRightButtonDown())
        {
            // A right-button drag need not begin on the handle it moves, so the handle toggled by
            // the last drag inside the view decides.
            if (startHandle.getToggleState())
                mode = x < 0 ? StartLeft : StartRight;
            else if (endHandle.getToggleState())
                mode = x < 0 ? EndLeft : EndRight;
            else
                return;
        }
        else
            return;
        autoScrollMode.set(mode);
        return;
    }

    // Leaving auto-scroll clears both toggles through OnAutoScrollModeChanged. A left-button drag
    // carries on by its originalComponent, and a right-button drag toggles its handle again below.
    autoScrollMode.set(None);
    scrollSpeed.set(1);
    const std::uint64_t s = SampleAt(at.x);
    if (e.mods.isLeftButtonDown())
    {
        if (fromStart)
            selectionStart.set(std::min(s, selectionEnd.get()));
        else if (fromEnd)
            selectionEnd.set(std::max(s, selectionStart.get()));
    }
    else if (e.mods.isRightButtonDown())
    {
        const std::uint64_t a = anchor;
        if (s < a)
        {
            startHandle.setToggleState(true, juce::dontSendNotification);
            endHandle.setToggleState(false, juce::dontSendNotification);
            selectionStart.set(s);
            // A quick drag can cross the anchor between two events: going from 1500 to 700 around
            // anchor 1000, the end still stands at 1500 and is brought back to 1000.
            if (a < selectionEnd.get())
                selectionEnd.set(a);
        }
        else if (s > a)
        {
            startHandle.setToggleState(false, juce::dontSendNotification);
            endHandle.setToggleState(true, juce::dontSendNotification);
            selectionEnd.set(s);
            if (selectionStart.get() < a)
                selectionStart.set(a);
        }
    }
}

void WaveformPanel::Selection::mouseUp(const juce::MouseEvent& e)
{
    if (e.originalComponent == &startHandle)
        startHandle.setToggleState(false, juce::dontSendNotification);
    else if (e.originalComponent == &endHandle)
        endHandle.setToggleState(false, juce::dontSendNotification);
    // After a right-button drag the toggled handle need not be the originalComponent, so the lines
    // above can miss it; publishing None lets OnAutoScrollModeChanged clear both.
    autoScrollMode.setAlways(None);
    scrollSpeed.set(1);
}

/*
 * Lets the user give the selected media button a clip and choose how that clip plays.
 * MediaPanel::Update looks at the record's file path and shows a drop area, a bare file name, the
 * audio controls or the video controls, then publishes the height that choice needs. Tiles and
 * spinners write the shared media record, and its change signals bring the tiles up to date; a
 * dropped file goes out as a signal instead, and the panel follows once file_path changes. The
 * clip panels listen to the record only while their shown property is true, so open and close them
 * through shown, not setVisible.
 */
#include "ui/videoconsole/sceneeditor/MediaPanel.h"

#include "core/DeviceText.h"
#include "ui/videoconsole/CambrelFont.h"
#include "ui/videoconsole/CambrelTarget.h"
#include "ui/videoconsole/sceneeditor/ControlPanel.h"
#include "ui/videoconsole/sceneeditor/ScenePadButton.h"
#include "videoconsole/model/CambrelDomains.h"
#include "videoconsole/remote/SceneBridges.h"

#include <algorithm>
#include <cmath>

namespace mediapanel {

const juce::Colour grey { 0xff6c6c6c };

juce::String text(const char* t)
{
    return juce::translate(t);
}

// Builds the small camera-like symbol that MediaPanel::paint draws beside the file name.
std::unique_ptr<juce::Drawable> filmIcon()
{
    juce::Path frame, p;
    frame.addRoundedRectangle(0.75f, 0.75f, 18.5f, 15.5f, 2.0f);
    // createStrokedPath replaces whatever the target path held, so the solid triangle has to be
    // added after it.
    juce::PathStrokeType(1.5f).createStrokedPath(p, frame);
    p.addTriangle(20.0f, 8.5f, 26.0f, 3.0f, 26.0f, 14.0f);
    auto d = std::make_unique<juce::DrawablePath>();
    d->setPath(p);
    d->setFill(juce::Colours::black);
    d->replaceColour(juce::Colours::black, juce::Colours::white);
    return d;
}

void sectionLabel(juce::Label& label, const char* caption)
{
    label.setText(text(caption), juce::dontSendNotification);
    label.setBorderSize({});
    label.setFont(makeCambrelFont(16.0f));
    label.setJustificationType(juce::Justification::centredLeft);
    label.setColour(juce::Label::textColourId, grey);
}

// The tiles' artwork, drawn in white; `on` gives the copy for a tile that is toggled on.
std::unique_ptr<juce::Drawable> tileIcon(const juce::String& kind, bool on = false)
{
    // The outline is collected in shape and the final artwork in p. Stroking overwrites p, so in
    // each branch the filled details are added to p only afterwards.
    juce::Path shape, p;
    if (kind == "once" || kind == "continue")
    {
        shape.addTriangle(0.0f, 0.0f, 0.0f, 18.0f, 16.0f, 9.0f);
        shape.addRectangle(20.0f, 0.0f, 4.0f, 18.0f);
        p = shape;
    }
    else if (kind == "loop" || kind == "loopOn" || kind == "loopOff" || kind == "replay")
    {
        // Most of an ellipse, from 0.6 to 5.9 radians, leaves a gap near the top right where the
        // arrow head sits. Only "loopOff" adds the vertical bar; the other three kinds share the
        // same drawing.
        shape.addCentredArc(15.5f, 7.5f, 14.0f, 6.5f, 0.0f, 0.6f, 5.9f, true);
        juce::PathStrokeType(2.0f).createStrokedPath(p, shape);
        p.addTriangle(24.0f, 0.0f, 31.0f, 4.0f, 24.0f, 8.0f);
        if (kind == "loopOff")
            p.addRectangle(14.5f, 0.0f, 2.0f, 15.0f);
    }
    else if (kind == "switchTo")
    {
        shape.addRectangle(0.0f, 8.0f, 12.0f, 4.0f);
        shape.addTriangle(11.0f, 2.0f, 20.0f, 10.0f, 11.0f, 18.0f);
        p = shape;
    }
    else if (kind == "toggle")
    {
        shape.addRoundedRectangle(1.0f, 12.0f, 60.0f, 28.0f, 14.0f);
        juce::PathStrokeType(3.0f).createStrokedPath(p, shape);
        p.addEllipse(36.0f, 15.0f, 22.0f, 22.0f);
    }
    else if (kind == "hold")
    {
        shape.addEllipse(1.0f, 1.0f, 18.0f, 17.0f);
        juce::PathStrokeType(2.0f).createStrokedPath(p, shape);
        p.addEllipse(6.0f, 5.5f, 8.0f, 8.0f);
    }
    else // one shot
    {
        // Any kind not named above ends up with this drawing, so a misspelt kind gives the
        // one-shot icon rather than an error.
        shape.addEllipse(2.0f, 5.0f, 40.0f, 40.0f);
        juce::PathStrokeType(3.0f).createStrokedPath(p, shape);
        p.addRectangle(20.0f, 14.0f, 4.0f, 22.0f);
        p.addTriangle(16.0f, 18.0f, 22.0f, 10.0f, 24.0f, 18.0f);
    }
    auto d = std::make_unique<juce::DrawablePath>();
    d->setPath(p);
    d->setFill(juce::Colours::white);
    // A tile that is toggled on is filled white, so its icon has to turn black to stay visible.
    if (on)
        d->replaceColour(juce::Colours::white, juce::Colours::black);
    return d;
}

// Supplies only the normal and the toggled-on image. setImages makes its own copies, so the two
// local drawables may be destroyed on return.
void setIcon(ToggleWithLabel& tile, const juce::String& kind)
{
    const auto off = tileIcon(kind), on = tileIcon(kind, true);
    tile.setImages(off.get(), nullptr, nullptr, nullptr, on.get());
}

// True for modes 2 to 4, which the video panel treats alike as "switch to"; 0 is play once and 1
// is loop.
bool playsOn(int mode)
{
    return mode >= 2 && mode <= 4;
}

} // namespace mediapanel

// ---- Tile --------------------------------------------------------------------------------------

ToggleWithLabel::ToggleWithLabel(const juce::String& name, int inset, int offset)
    : juce::DrawableButton(name, juce::DrawableButton::ImageAboveTextLabel), iconInset(inset), textOffset(offset)
{
}

// Draws the background and the caption only; the icon is a child drawable placed by
// getImageBounds. The last argument, the pressed state, is ignored, so a press looks the same as a
// hover.
void ToggleWithLabel::paintButton(juce::Graphics& g, bool highlighted, bool)
{
    auto base = getToggleState() ? juce::Colours::white : juce::Colour(0xff375266);
    // Hovering darkens each channel to five sevenths and keeps the alpha: white 255 becomes 182,
    // and the dark blue 55, 82, 102 becomes 39, 58, 72.
    if (highlighted)
        base = juce::Colour((juce::uint8) (base.getRed() * 0.7142857f), (juce::uint8) (base.getGreen() * 0.7142857f),
                            (juce::uint8) (base.getBlue() * 0.7142857f), base.getAlpha());
    g.setColour(base);
    g.fillRoundedRectangle(getLocalBounds().toFloat(), 2.0f);

    auto colour = findColour(getToggleState() ? juce::DrawableButton::textColourOnId : juce::DrawableButton::textColourId);
    if (! isEnabled() || (getParentComponent() != nullptr && ! getParentComponent()->isEnabled()))
        colour = colour.withAlpha((juce::uint8) 0x80);
    g.setColour(colour);
    g.setFont(makeCambrelFont(11.0f).boldened());
    // The caption strip is at most 15 pixels high and ends 10 above the bottom edge, before
    // textOffset. A tile 70 high puts it at 45 to 60; a tile under 10 high makes h negative, hence
    // the max(0, h) in the call.
    const int h = std::min(getHeight() - 10, 15);
    g.drawFittedText(getButtonText(), 0, getHeight() - 10 - h + textOffset, getWidth(), std::max(0, h),
                     juce::Justification::centred, 1, 1.0f);
}

// Leaves iconInset / 2 at the left and top and keeps up to 20 pixels at the bottom for the
// caption. For a 68 by 70 tile, an inset of 28 gives an icon area of 40 by 22 at (14, 14), and an
// inset of 15 gives 53 by 35 at (7, 7).
juce::Rectangle<float> ToggleWithLabel::getImageBounds() const
{
    const int w = getWidth(), h = getHeight();
    return juce::Rectangle<int>(iconInset / 2, iconInset / 2, std::max(0, w - iconInset),
                                std::max(0, h - std::min(h, 20) - iconInset))
        .toFloat();
}

// ---- Envelope spinner --------------------------------------------------------------------------

EnvelopeSpinner::EnvelopeSpinner(Property_Base<float>& p, const Domain<float>& d, Property_Base<bool>& hold,
                                 std::function<void(float)> set)
    : Spinner<float>(p, "%", 1), domain(d), envelopeHold(hold), setter(std::move(set))
{
    caption.setColour(juce::Label::textColourId, juce::Colours::white);
    // The audio panel's four spinners share this one flag, which is true while a spinner is being
    // dragged. It is set once here because the connection below reports later changes only.
    envelopeHold.set(dragging.get());
    holdLink = dragging.changed.connect([this](bool d) { envelopeHold.set(d); });
    UpdateText();
}

EnvelopeSpinner::~EnvelopeSpinner() = default;

// Common path for dragging and typing. It calls the setter instead of writing the property,
// because moving one envelope point may have to move its neighbours too, as in SetFadeIn.
void EnvelopeSpinner::SetValue(float value)
{
    // std::clamp would let a NaN through, since each comparison with it is false, so values that
    // are not finite become 0 first.
    if (! std::isfinite(value))
        value = 0.0f;
    setter(std::clamp(value, 0.0f, 1.0f));
}

void EnvelopeSpinner::ChangeBy(int steps)
{
    // From the point as shown: a drag to the right never moves it back, one to the left never on.
    if (const auto next = domain.stepped(property.get(), (float) steps / 200.0f))
        SetValue(*next);
}

// Shows the point as the domain draws it, cut down to a whole percent, so 0.505 reads as 50 and a
// single step need not change the text.
void EnvelopeSpinner::UpdateText()
{
    valueLabel.setText(juce::String::formatted("%d", (int) (domain.drawn(property.get()) * 100.0f)), juce::dontSendNotification);
}

void EnvelopeSpinner::editorHidden(juce::Label*, juce::TextEditor&)
{
    // Digits only, at most four of them; an empty text reads as 0.
    SetValue((float) valueLabel.getText().getIntValue() / 100.0f);
    // The label still holds what was typed, and the property may not have changed at all, so the
    // text is rewritten from the stored value.
    UpdateText();
    repaint();
}

void EnvelopeSpinner::paint(juce::Graphics& g)
{
    // Black laid one pixel inside grey leaves a thin grey border.
    g.setColour(mediapanel::grey);
    g.fillRoundedRectangle(getLocalBounds().toFloat(), 3.0f);
    g.setColour(juce::Colours::black);
    g.fillRoundedRectangle(1.0f, 1.0f, (float) std::max(0, getWidth() - 2), (float) std::max(0, getHeight() - 2), 3.0f);
}

// ---- Drop area ---------------------------------------------------------------------------------

MediaPanel::DropTarget::DropTarget(sigslot::signal_st<std::pair<int, juce::String>>& s, Property_Base<int>& i)
    : dropSignal(s), index(i)
{
}

// Only drags whose description is a string starting with the media prefix are accepted; the rest
// of that string is the file name.
bool MediaPanel::DropTarget::isInterestedInDragSource(const SourceDetails& details)
{
    return details.description.isString() && details.description.toString().startsWith(ScenePadButton::mediaDragPrefix);
}

void MediaPanel::DropTarget::itemDragEnter(const SourceDetails& details)
{
    hovered = details.description.toString().fromFirstOccurrenceOf(ScenePadButton::mediaDragPrefix, false, false);
    repaint();
}

void MediaPanel::DropTarget::itemDragExit(const SourceDetails&)
{
    hovered.clear();
    repaint();
}

// Sends the selected media index together with the dropped name. The media record is not written
// here.
void MediaPanel::DropTarget::itemDropped(const SourceDetails& details)
{
    // The name is copied before hovered is cleared. The drag's own description serves as a
    // fallback when no enter call had set hovered.
    auto name = hovered;
    if (name.isEmpty() && isInterestedInDragSource(details))
        name = details.description.toString().fromFirstOccurrenceOf(ScenePadButton::mediaDragPrefix, false, false);
    // itemDragExit need not be called after a drop, so the highlight has to be removed here as
    // well.
    hovered.clear();
    repaint();
    // No media button selected, or nothing named: no request for media -1 or for an empty file.
    if (index.get() < 0 || name.isEmpty())
        return;
    dropSignal(std::make_pair(index.get(), name));
}

void MediaPanel::DropTarget::paint(juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat();
    auto caption = mediapanel::text("DRAG AND DROP FROM\n MEDIA LIBRARY");
    // A non-empty hovered means an accepted drag is over the area: it is filled grey and shows the
    // file's name in place of the hint.
    if (hovered.isNotEmpty())
    {
        g.setColour(mediapanel::grey);
        g.fillRoundedRectangle(area, 3.0f);
        caption = oneLineText(hovered);
    }
    const juce::Colour light(0xffb7b7b7);
    g.setColour(light);
    g.setFont(makeCambrelFont(16.0f));
    g.drawFittedText(caption, getLocalBounds(), juce::Justification::centred, 2, 1.0f);
    juce::Path outline, dashed;
    outline.addRoundedRectangle(0.5f, 0.5f, std::max(0.0f, area.getWidth() - 1.0f), std::max(0.0f, area.getHeight() - 1.0f), 3.0f);
    const float dashes[] = { 2.0f, 2.0f };
    juce::PathStrokeType(1.0f).createDashedStroke(dashed, outline, dashes, 2);
    g.fillPath(dashed);
}

// ---- Audio clip --------------------------------------------------------------------------------

MediaPanel::AudioPanel::AudioPanel(MediaSceneWithIndex& m)
    : media(m),
      startSpinner(m.media_in_start, CambrelDomains::mediaInStart, m.envelopeHold,
                   [this](float v) { setMediaStartKeepingFade(media, true, v); }),
      endSpinner(m.media_out_end, CambrelDomains::mediaOutEnd, m.envelopeHold,
                 [this](float v) { setMediaEndKeepingFade(media, true, v); }),
      fadeInSpinner(m.media_in_end, CambrelDomains::mediaInEnd, m.envelopeHold, [this](float v) { SetFadeIn(v); }),
      fadeOutSpinner(m.media_out_start, CambrelDomains::mediaOutStart, m.envelopeHold, [this](float v) { SetFadeOut(v); })
{
    mediapanel::sectionLabel(startEndLabel, "START/END");
    mediapanel::sectionLabel(fadeLabel, "FADE");
    mediapanel::sectionLabel(playbackLabel, "PLAYBACK MODE");
    for (auto* c : std::initializer_list<juce::Component*> { &startEndLabel, &startEndSeparator, &startSpinner, &endSpinner,
                                                             &fadeLabel, &fadeSeparator, &fadeInSpinner, &fadeOutSpinner,
                                                             &playbackLabel, &playbackSeparator, &pressToggle, &loopToggle,
                                                             &replayToggle })
        addAndMakeVisible(*c);
    for (auto* t : { &pressToggle, &loopToggle, &replayToggle })
        t->addListener(this);
    setVisible(false);

    shownLink = shown.changed.connect([this](bool on) {
        // Old links are dropped before any new ones are made, so showing the panel again cannot
        // connect a handler twice, and a hidden panel does no work when the record changes.
        pressLink.disconnect();
        playLink.disconnect();
        replayLink.disconnect();
        if (on)
        {
            pressLink = media.press_mode.changed.connect(&AudioPanel::OnPressModeChanged, this);
            playLink = media.next_scene_type.changed.connect(&AudioPanel::OnPlayModeChanged, this);
            replayLink = media.replay.changed.connect(&AudioPanel::OnReplayChanged, this);
            // Changes made while the panel was hidden were not heard, so the current values are
            // applied by hand before it becomes visible.
            OnPressModeChanged(media.press_mode.get());
            OnPlayModeChanged(media.next_scene_type.get());
            OnReplayChanged(media.replay.get());
        }
        setVisible(on);
    });
}

MediaPanel::AudioPanel::~AudioPanel()
{
    for (auto* t : { &pressToggle, &loopToggle, &replayToggle })
        t->removeListener(this);
}

void MediaPanel::AudioPanel::SetFadeIn(float v)
{
    // From the clip's ends as the envelope draws them.
    const float s = CambrelDomains::mediaInStart.drawn(media.media_in_start.get());
    const float e = CambrelDomains::mediaOutEnd.drawn(media.media_out_end.get());
    // Written out instead of using std::clamp, which requires the lower bound not to exceed the
    // upper one. If the ends were crossed, this still gives a defined result.
    const float fadeIn = v < s ? s : std::min(v, e);
    media.media_in_end.set(fadeIn);
    // The fade-in pushes the fade-out ahead of it rather than stopping there: with the fade-out
    // start at 0.5, a fade-in end of 0.6 moves both to 0.6.
    if (CambrelDomains::mediaOutStart.drawn(media.media_out_start.get()) < fadeIn)
        media.media_out_start.set(fadeIn);
}

// Mirror of SetFadeIn: the point is held between the clip's ends, and a fade-in end lying later is
// pulled back to it. With the fade-in end at 0.6, a fade-out start of 0.4 moves both to 0.4.
void MediaPanel::AudioPanel::SetFadeOut(float v)
{
    const float s = CambrelDomains::mediaInStart.drawn(media.media_in_start.get());
    const float e = CambrelDomains::mediaOutEnd.drawn(media.media_out_end.get());
    const float fadeOut = v < s ? s : std::min(v, e);
    media.media_out_start.set(fadeOut);
    if (CambrelDomains::mediaInEnd.drawn(media.media_in_end.get()) > fadeOut)
        media.media_in_end.set(fadeOut);
}

// The press mode decides what the other two tiles may show and whether they can be used, so this
// refreshes all three.
void MediaPanel::AudioPanel::OnPressModeChanged(ZoppaPad::PressModeType mode)
{
    const int m = (int) mode;
    pressToggle.setButtonText(m == 0 ? mediapanel::text("Toggle") : m == 1 ? mediapanel::text("Hold")
                              : m == 2                  ? mediapanel::text("1 Shot")
                                                        : juce::String());
    // Any other value keeps the icon it had.
    if (m >= 0 && m <= 2)
        mediapanel::setIcon(pressToggle, m == 0 ? "toggle" : m == 1 ? "hold" : "oneShot");
    // Both handlers read press_mode as well as their own value, so their captions and icons must
    // be worked out again although next_scene_type and replay have not changed.
    OnPlayModeChanged(media.next_scene_type.get());
    OnReplayChanged(media.replay.get());
    // Looping can be changed in every mode but one shot (2), replay only in toggle mode (0). In
    // hold mode (1) the loop tile is therefore active and the replay tile is dimmed to about half
    // opacity.
    loopToggle.setEnabled(m != 2);
    loopToggle.setAlpha(m == 2 ? 127.0f / 255.0f : 1.0f);
    replayToggle.setEnabled(m == 0);
    replayToggle.setAlpha(m == 0 ? 1.0f : 127.0f / 255.0f);
}

// One shot displays "Loop Off" whatever is stored. The stored mode is not altered, so "Loop On"
// comes back when the press mode leaves one shot.
void MediaPanel::AudioPanel::OnPlayModeChanged(MediaPlayMode mode)
{
    const bool on = mode.mode == 1 && media.press_mode.get() != ZoppaPad::PressModeType::oneShot;
    loopToggle.setButtonText(mediapanel::text(on ? "Loop On" : "Loop Off"));
    loopToggle.iconInset = on ? 28 : 15;
    mediapanel::setIcon(loopToggle, on ? "loopOn" : "loopOff");
    // The icon's place depends on iconInset, which has just changed although the tile's size has
    // not, so the layout is run by hand.
    loopToggle.resized();
    loopToggle.repaint();
}

// One shot displays "Replay" even when the stored flag is false; the flag itself is kept for the
// other press modes.
void MediaPanel::AudioPanel::OnReplayChanged(bool replay)
{
    const bool shows = replay || media.press_mode.get() == ZoppaPad::PressModeType::oneShot;
    replayToggle.setButtonText(mediapanel::text(shows ? "Replay" : "Continue"));
    mediapanel::setIcon(replayToggle, shows ? "replay" : "continue");
}

// Writes only to the record. The captions and icons follow through the change links made while the
// panel is shown.
void MediaPanel::AudioPanel::buttonClicked(juce::Button* b)
{
    if (b == &pressToggle)
    {
        const int m = (int) media.press_mode.get();
        // Cycles 0, 1, 2 and back to 0; a stored value outside that range also goes to 0.
        media.press_mode.set((ZoppaPad::PressModeType) (m >= 2 || m < 0 ? 0 : m + 1));
    }
    else if (b == &loopToggle)
        media.next_scene_type.set(media.next_scene_type.get().mode == 1 ? MediaPlayMode { 0, 0 } : MediaPlayMode { 1, 0 });
    else if (b == &replayToggle)
        media.replay.set(! media.replay.get());
}

// Stacks three sections from the top by advancing y. The headings start at 0, 83 and 166, the
// spinner rows at 33 and 116, and the tiles cover 198 to 268, so the total must fit the
// audioHeight that MediaPanel::Update adds.
void MediaPanel::AudioPanel::resized()
{
    const int w = getWidth();
    int y = 0;
    auto section = [&](juce::Label& label, FillComponent& separator) {
        label.setBounds(0, y, w, 19);
        separator.setBounds(0, y + 19, w, 1);
        y += 20;
    };
    // The left spinner sits at the left edge and the right one against the right edge; each is 104
    // wide, so they overlap if the panel is narrower than 208.
    auto pair = [&](EnvelopeSpinner& left, EnvelopeSpinner& right) {
        y += 13;
        left.setBounds(0, y, 104, 29);
        right.setBounds(w - 104, y, 104, 29);
        y += 29 + 21;
    };
    section(startEndLabel, startEndSeparator);
    pair(startSpinner, endSpinner);
    section(fadeLabel, fadeSeparator);
    pair(fadeInSpinner, fadeOutSpinner);
    section(playbackLabel, playbackSeparator);
    y += 12;
    pressToggle.setBounds(0, y, 68, 70);
    loopToggle.setBounds(72, y, 68, 70);
    replayToggle.setBounds(144, y, 68, 70);
}

// ---- Video clip --------------------------------------------------------------------------------

MediaPanel::VideoPanel::VideoPanel(Session& session, Property_Base<BaseSessionInfo::UID>& target, MediaSceneWithIndex& m)
    : media(m), switchToButton(session, target, m)
{
    // Added hidden: the button appears only when switchToShown becomes true.
    addChildComponent(switchToButton);
    switchToTargetLink = target.changed.connect(&SwitchToButton::OnTargetChanged, &switchToButton);
    switchToShownLink = switchToShown.changed.connect([this](bool on) { switchToButton.setVisible(on); });
    // The link reports later changes only, so the button is given the current target here.
    switchToButton.OnTargetChanged(target.get());
    mediapanel::sectionLabel(playbackLabel, "PLAYBACK MODE");
    onceToggle.setButtonText(mediapanel::text("Once"));
    loopToggle.setButtonText(mediapanel::text("Loop"));
    switchToToggle.setButtonText(mediapanel::text("SWITCH TO"));
    mediapanel::setIcon(onceToggle, "once");
    mediapanel::setIcon(loopToggle, "loop");
    mediapanel::setIcon(switchToToggle, "switchTo");
    addAndMakeVisible(playbackLabel);
    addAndMakeVisible(separator);
    for (auto* t : { &onceToggle, &loopToggle, &switchToToggle })
    {
        t->setColour(juce::DrawableButton::textColourId, juce::Colours::white);
        t->setColour(juce::DrawableButton::textColourOnId, juce::Colours::black);
        t->addListener(this);
        addAndMakeVisible(*t);
    }
    setVisible(false);
    // Follows the record's play mode only while shown, and applies the current mode on opening to
    // catch up with changes made in between.
    shownLink = shown.changed.connect([this](bool on) {
        playLink.disconnect();
        if (on)
        {
            playLink = media.next_scene_type.changed.connect(&VideoPanel::OnPlayModeChanged, this);
            OnPlayModeChanged(media.next_scene_type.get());
        }
        setVisible(on);
    });
}

MediaPanel::VideoPanel::~VideoPanel()
{
    for (auto* t : { &onceToggle, &loopToggle, &switchToToggle })
        t->removeListener(this);
}

// Lights at most one tile; a mode outside 0 to 4 lights none. Changing switchToShown also makes
// MediaPanel run Update, because the extra button needs more height.
void MediaPanel::VideoPanel::OnPlayModeChanged(MediaPlayMode mode)
{
    onceToggle.setToggleState(mode.mode == 0, juce::dontSendNotification);
    loopToggle.setToggleState(mode.mode == 1, juce::dontSendNotification);
    switchToToggle.setToggleState(mediapanel::playsOn(mode.mode), juce::dontSendNotification);
    switchToShown.set(mediapanel::playsOn(mode.mode));
}

void MediaPanel::VideoPanel::buttonClicked(juce::Button* b)
{
    if (b == &onceToggle)
        media.next_scene_type.set({ 0, 0 });
    else if (b == &loopToggle)
        media.next_scene_type.set({ 1, 0 });
    else if (b == &switchToToggle && ! mediapanel::playsOn(media.next_scene_type.get().mode))
        media.next_scene_type.set({ 2, 0 });
    // The toggles show the stored mode, not the click.
    OnPlayModeChanged(media.next_scene_type.get());
}

void MediaPanel::VideoPanel::resized()
{
    const int w = getWidth();
    playbackLabel.setBounds(0, 0, w, 19);
    separator.setBounds(0, 19, w, 1);
    onceToggle.setBounds(0, 32, 68, 70);
    loopToggle.setBounds(72, 32, 68, 70);
    switchToToggle.setBounds(144, 32, 68, 70);
    // Starts 12 pixels below the tiles, which end at 102. This is the row that videoSwitchToHeight
    // makes room for.
    switchToButton.setBounds(0, 114, w, 29);
}

// ---- Panel -------------------------------------------------------------------------------------

MediaPanel::MediaPanel(Session& session, Property_Base<BaseSessionInfo::UID>&, MediaSceneWithIndex& m, Property_Base<ToggleGroup>& toggleGroup,
                       sigslot::signal_st<std::pair<int, juce::String>>& dropSignal)
    : media(m), dropTarget(dropSignal, m.index), mediaIcon(mediapanel::filmIcon()), audioPanel(m), videoPanel(session, target, m)
{
    fileLabel.setFont(makeCambrelFont(16.0f));
    fileLabel.setJustificationType(juce::Justification::centredLeft);
    fileLabel.setMinimumHorizontalScale(1.0f);
    content.addChildComponent(dropTarget);
    content.addChildComponent(fileLabel);
    content.addChildComponent(audioPanel);
    content.addChildComponent(videoPanel);
    addChildComponent(content);
    setVisible(false);

    // These two links stay connected while the panel is hidden. Update checks shown itself and
    // then falls back to the idle state.
    indexLink = media.index.changed.connect([this](int) { Update(); });
    switchToLink = videoPanel.switchToShown.changed.connect([this](bool) { Update(); });
    connections.emplace_back(toggleGroup.changed.connect([this](ToggleGroup g) {
        // Hiding content does not hide the film icon, which the panel paints itself, so a repaint
        // is needed as well.
        content.setVisible(g == ToggleGroup::Media);
        repaint();
    }));
    // The target is followed only while the panel is shown. On hiding, passing noDevice closes
    // both clip panels and drops the file path link, which in turn releases their links to the
    // record.
    connections.emplace_back(shown.changed.connect([this](bool on) {
        targetLink.disconnect();
        if (on)
        {
            targetLink = target.changed.connect(&MediaPanel::OnTargetChanged, this);
            OnTargetChanged(target.get());
        }
        else
            OnTargetChanged(BaseSessionInfo::noDevice);
        setVisible(on);
    }));
    // The link above reports later changes only, so the starting group is applied here.
    content.setVisible(toggleGroup.get() == ToggleGroup::Media);
}

MediaPanel::~MediaPanel() = default;

// Judges by the ending alone, in upper or lower case: "Intro.WAV" counts, and the file is never
// opened.
bool MediaPanel::IsAudioClip(const juce::String& path)
{
    return path.endsWithIgnoreCase(".wav");
}

bool MediaPanel::IsVideoClip(const juce::String& path)
{
    return path.endsWithIgnoreCase(".mp4");
}

// Rebinds the panel to the record for a new target.
void MediaPanel::OnTargetChanged(BaseSessionInfo::UID uid)
{
    // Both clip panels are closed first so that Update opens the right one afresh, which makes it
    // reconnect and read the current values again.
    audioPanel.shown.set(false);
    videoPanel.shown.set(false);
    filePathLink.disconnect();
    if (namesNoDevice(uid))
        return;
    filePathLink = media.file_path.changed.connect([this](const juce::String&) { Update(); });
    Update();
}

// Chooses what is visible and how tall the panel wants to be. It can be run at any time, since it
// works everything out from the current state.
void MediaPanel::Update()
{
    // An index of -1 means no media button is selected. Then even the drop area is hidden, since a
    // drop would have nowhere to go.
    if (! shown.get() || namesNoDevice(target.get()) || media.index.get() == -1)
    {
        dropTarget.setVisible(false);
        fileLabel.setVisible(false);
        audioPanel.shown.set(false);
        videoPanel.shown.set(false);
        height.set(idleHeight);
        resized();
        repaint();
        return;
    }
    const auto path = media.file_path.get();
    fileLabel.setText(oneLineText(path), juce::dontSendNotification);
    // A path of "/" counts as no file, just like an empty one, and brings up the drop area.
    const bool noFile = path.isEmpty() || path == "/";
    const bool audio = ! noFile && IsAudioClip(path);
    const bool video = ! noFile && IsVideoClip(path);
    dropTarget.setVisible(noFile);
    fileLabel.setVisible(! noFile);
    audioPanel.shown.set(audio);
    // This must come before the height is worked out: opening the video panel applies the play
    // mode and so settles switchToShown, which is read below. That change can run Update again
    // from within this call.
    videoPanel.shown.set(video);
    // A file that is neither .wav nor .mp4 keeps nameHeight alone and shows just its name.
    int h = noFile ? idleHeight : nameHeight;
    if (audio)
        h += audioHeight;
    if (video)
        h += videoPanel.switchToShown.get() ? videoSwitchToHeight : videoHeight;
    height.set(h);
    resized();
    repaint();
}

// Places every child whether visible or not. The drop area overlaps the file name and clip panels,
// which works because Update never shows it together with them.
void MediaPanel::resized()
{
    const int w = getWidth(), h = getHeight();
    content.setBounds(getLocalBounds());
    dropTarget.setBounds(0, 9, w, 125);
    // Each size is cut to the space left, so none goes negative in a short panel. At height 200
    // the label gets 27 and the clip panel starts at 46; at height 40 the label gets 22, the gap 9
    // and the clip panel nothing.
    const int labelHeight = std::max(0, std::min(h - 18, 27));
    const int x = std::min(w, 26);
    fileLabel.setBounds(x, 9, std::max(0, w - 26), labelHeight);
    const int top = 9 + labelHeight;
    const int gap = std::max(0, std::min(h - top, 10));
    const juce::Rectangle<int> rest(0, top + gap, w, std::max(0, h - top - gap));
    audioPanel.setBounds(rest);
    videoPanel.setBounds(rest);
}

// Draws the film icon in the 26 pixels that resized leaves free to the left of the file name, and
// only when that name is on show.
void MediaPanel::paint(juce::Graphics& g)
{
    if (! content.isVisible() || ! fileLabel.isVisible())
        return;
    const auto r = fileLabel.getBounds();
    // Centres the 14 pixel high icon on the label: with the label at 9 and 27 high, the icon's top
    // is 9 + 8 - 2 = 15.
    mediaIcon->drawWithin(g, juce::Rectangle<float>(5.0f, (float) (r.getY() + (r.getHeight() - 10) / 2 - 2), 21.0f, 14.0f),
                          juce::RectanglePlacement::centred, 1.0f);
}

/*
 * Shows one audio input of a console as a mixer channel and edits its send in the mix that
 * currentMix selects. A change of target drives the binding: Unbind() lets go of the old console,
 * OnTargetChanged() connects the new one, and OnCurrentMixChanged() connects the send of the
 * current mix. User actions write the console's properties, whose change signals then update the
 * controls without notification, so an update is not written back. Reads go through source() and
 * writes are made only while writable() gives an input. Mix 0 is the live mix, and some controls
 * appear only there or only in the other mixes.
 */
#include "ui/videoconsole/widgets/Strip.h"

#include "session/Session.h"
#include "ui/kit/AccessibleControl.h"
#include "ui/videoconsole/CambrelFont.h"
#include "ui/videoconsole/CambrelTarget.h"
#include "ui/videoconsole/widgets/AudioArtwork.h"
#include "videoconsole/remote/CambrelOscMetersClient.h"

#include <array>
#include <cmath>
#include <utility>

namespace {

// The fader law's points, (position, dB).
constexpr std::array<std::pair<float, float>, 12> faderLaw { {
    { 0.0f, -60.0f }, { 0.1f, -48.0f }, { 0.2f, -24.0f }, { 0.3f, -18.0f }, { 0.4f, -12.0f }, { 0.5f, -6.0f },
    { 0.6f, -3.0f }, { 0.66f, 0.0f }, { 0.74f, 0.0f }, { 0.8f, 1.5f }, { 0.9f, 3.0f }, { 1.0f, 6.0f } } };

// The second colour marks an input silenced by its scene mute alone; the mute button and the live
// mute badge both use it.
constexpr juce::uint32 muteOnColour = 0xffc30000u, sceneMuteOnColour = 0xffff9900u;

void setToggleImages(juce::DrawableButton& b, std::unique_ptr<juce::Drawable> off, std::unique_ptr<juce::Drawable> on)
{
    // The button makes its own copies of the drawables, so both may be destroyed when this
    // returns. The null images stand for the hover, pressed and disabled looks, which fall back to
    // the normal one.
    b.setImages(off.get(), nullptr, nullptr, nullptr, on.get());
}

} // namespace

// ---- The fader law and small tables --------------------------------------------------------

float Strip::levelToDecibels(float level)
{
    // Levels outside 0 to 1 read as the nearest end of the law.
    const float p = juce::jlimit(0.0f, 1.0f, level);
    if (p >= faderLaw.back().first)
        return faderLaw.back().second;
    for (size_t k = 1; k < faderLaw.size(); ++k)
        if (p < faderLaw[k].first)
        {
            const auto [x0, y0] = faderLaw[k - 1];
            const auto [x1, y1] = faderLaw[k];
            // Linear between two neighbouring points: level 0.25 lies between (0.2, -24) and (0.3,
            // -18) and gives -24 + 6 * 0.05 / 0.1 = -21 dB. From 0.66 to 0.74 both ends are 0, so
            // that whole stretch reads 0 dB.
            return y0 + (y1 - y0) * (p - x0) / (x1 - x0);
        }
    // Reached when no comparison above holds, as for a NaN level.
    return faderLaw.back().second;
}

juce::String Strip::levelTextOf(float level)
{
    // One decimal, as "%.1f" gives it, and never "-0.0".
    auto db = levelToDecibels(level);
    // A level of 0.6595 gives -0.025 dB, which would otherwise print with a minus sign.
    if (std::abs(db) < 0.05f)
        db = 0.0f;
    return juce::String(db, 1) + "dB";
}

bool Strip::isAtUnity(float level)
{
    // One fader step of 0.01 to either side still counts as unity; the extra millionth absorbs
    // float rounding at exactly one step.
    return std::abs(unityLevel - level) <= 0.01f + 1.0e-6f;
}

juce::Colour Strip::mixColour(int mix)
{
    switch (mix)
    {
        case 0: return juce::Colour(0xffec78ffu);
        case 1: return juce::Colour(0xff1fef81u);
        case 2: return juce::Colour(0xffffdf37u);
        case 3: return juce::Colour(0xfffb4c41u);
        case 4: return juce::Colour(0xffff0055u);
        case 5: return juce::Colour(0xff1fd6efu);
        case 6: case 7: case 8: return juce::Colour(0xff2f6fd0u);
        case 9: case 10: return juce::Colour(0xff1fd6efu);
        case 12: return juce::Colour(0xff000000u);
        // Mix 11 and numbers outside the table end up here.
        default: return juce::Colour(0xffb7b7b7u);
    }
}

juce::Colour Strip::greyed(juce::Colour c)
{
    // The brightest channel becomes all three, so the grey is as bright as the colour's strongest
    // part: 1fef81 turns into efefef. Alpha is kept.
    const auto v = juce::jmax(c.getRed(), c.getGreen(), c.getBlue());
    return juce::Colour(v, v, v, c.getAlpha());
}

bool Strip::isStereo(CambrelInfo::AudioSourceType t)
{
    switch ((int) t)
    {
        case 2: case 5: case 6: case 9: case 12: case 15: case 18:
        case 19: case 20: case 21: case 22: case 23: case 24: case 25:
            return true;
        default:
            return false;
    }
}

int Strip::liveMarkerY(float liveLevel)
{
    // Level 0 gives 356, level 1 gives 181 and level 0.5 gives 268.5, rounded to 269. The numbers
    // belong to the fader's place in resized() and the ticks in paint(): level 0.7 comes to about
    // 233.5, next to the unity tick at 233.8.
    return (int) std::lround(356.0 - 175.0 * (double) liveLevel);
}

// ---- Drag handle, remove button, fader look ------------------------------------------------

Strip::DragHandle::DragHandle(Property_Base<bool>& d)
    : juce::Button("dragHandle"), dragging(d), normal(audioArtwork::handleGrid(juce::Colour(0xff424242u))),
      hover(audioArtwork::handleGrid(juce::Colour(0xff787878u)))
{
    setMouseCursor(juce::MouseCursor::DraggingHandCursor);
    repaintOnDrag = dragging.changed.connect([this](bool) { repaint(); });
}

Strip::DragHandle::~DragHandle() = default;

void Strip::DragHandle::paintButton(juce::Graphics& g, bool, bool)
{
    // The drag flag keeps the handle lit when the pointer runs off it while the strip is being
    // moved.
    auto& d = isMouseOver() || dragging.get() ? hover : normal;
    if (d != nullptr)
        d->drawWithin(g, getLocalBounds().toFloat(), juce::RectanglePlacement::centred, 1.0f);
}

Strip::RemoveButton::RemoveButton()
    : juce::Button("removeButton"), normal(audioArtwork::cross(juce::Colour(0xff424242u))),
      hover(audioArtwork::cross(juce::Colour(0xffc52137u)))
{
}

Strip::RemoveButton::~RemoveButton() = default;

void Strip::RemoveButton::paintButton(juce::Graphics& g, bool, bool)
{
    auto& d = isMouseOver() ? hover : normal;
    if (d != nullptr)
        d->drawWithin(g, getLocalBounds().toFloat(), juce::RectanglePlacement::centred, 1.0f);
}

int Strip::LevelSliderLookAndFeel::getSliderThumbRadius(juce::Slider& s)
{
    // Half the knob's height: a fader 17 wide gives 14, hence a knob 28 high.
    return (int) (0.85f * (float) s.getWidth());
}

void Strip::LevelSliderLookAndFeel::drawLinearSlider(juce::Graphics& g, int x, int y, int width, int height,
                                                    float pos, float minPos, float maxPos,
                                                    juce::Slider::SliderStyle style, juce::Slider& s)
{
    drawLinearSliderBackground(g, x, y, width, height, pos, minPos, maxPos, style, s);
    drawLinearSliderThumb(g, x, y, width, height, pos, minPos, maxPos, style, s);
}

void Strip::LevelSliderLookAndFeel::drawLinearSliderBackground(juce::Graphics& g, int, int, int, int, float, float,
                                                              float, juce::Slider::SliderStyle, juce::Slider& s)
{
    const auto track = s.findColour(juce::Slider::trackColourId);
    // The strip's own fader takes this exit, since its track colour is transparent and
    // Strip::paint() draws the scale and its line instead.
    if (track.isTransparent())
        return;
    g.setColour(track);
    const float cx = (float) s.getWidth() / 2.0f;
    g.fillRect(cx - 0.5f, 0.0f, 1.0f, (float) s.getHeight() - (float) getSliderThumbRadius(s) / 2.0f);
}

void Strip::LevelSliderLookAndFeel::drawLinearSliderThumb(juce::Graphics& g, int, int, int, int, float pos, float,
                                                         float, juce::Slider::SliderStyle style, juce::Slider& s)
{
    if (style != juce::Slider::LinearVertical)
        return;
    const float r = (float) getSliderThumbRadius(s);
    // pos is the y of the knob's centre; the knob fills the slider's whole width.
    const juce::Rectangle<float> knob(0.0f, pos - r, (float) s.getWidth(), 2.0f * r);
    g.setColour(juce::Colour(0xffacacacu));
    g.fillRoundedRectangle(knob, 3.0f);
    auto inner = s.findColour(juce::Slider::thumbColourId);
    if (s.isMouseButtonDown())
    {
        // Moves a channel toward white while the button is held: 0 becomes 72 and 255 stays 255,
        // so a white knob looks the same pressed or not.
        auto lift = [](juce::uint8 c) { return (juce::uint8) (255.0f - 0.714f * (255.0f - (float) c)); };
        inner = juce::Colour(lift(inner.getRed()), lift(inner.getGreen()), lift(inner.getBlue()), inner.getAlpha());
    }
    g.setColour(inner);
    g.fillRoundedRectangle(knob.reduced(1.0f), 3.0f);
}

// ---- The strip -------------------------------------------------------------------------------

Strip::Strip(Session& s, Property_Base<CambrelInfo::MixType>& mix, Property_Base<bool>& dim,
             juce::ComponentBoundsConstrainer& c, CambrelInfo::AudioSourceType t)
    : session(s), currentMix(mix), dimFlag(dim), constrainer(c), type(t),
      nameEditor(juce::Justification::horizontallyCentred | juce::Justification::bottom, 0, makeCambrelFont(1.0f),
                 16.0f),
      sourceButton(audioArtwork::gear())
{
    setOpaque(true);
    setName("Strip " + juce::String((int) t));

    // The order of these calls is also the stacking order. mixToggle comes after mixOffCover so
    // that it lies above the cover and can still be clicked to turn the mix on again. Those added
    // without being made visible wait for the Update methods and OnCurrentMixChanged() to show
    // them.
    addChildComponent(removeButton);
    addChildComponent(dragHandle);
    addAndMakeVisible(nameEditor);
    addAndMakeVisible(sourceButton);
    addAndMakeVisible(meter);
    addChildComponent(liveMarker);
    addAndMakeVisible(fader);
    addAndMakeVisible(levelText);
    addChildComponent(muteButton);
    addChildComponent(listenButton);
    addChildComponent(linkButton);
    addChildComponent(mixOffCover);
    addChildComponent(mixToggle);
    // Has to follow the last child added, or that child's mouse events would not reach the strip.
    // With true, events of nested children arrive too; hovering, strip dragging and fader handling
    // all depend on this.
    for (auto* child : getChildren())
        child->addMouseListener(this, true);

    sourceButton.sourceType.set(type);
    sourceButton.setOpaque(false);
    sourceButton.onClick = [this] { sourceClicked(); };

    meter.stereo.set(isStereo(type));
    meter.stereoGap.set(2);
    // The same span as the fader law, from -60 to 6 dB.
    meter.decibelRange.set({ -60.0f, 6.0f });
    meter.monoShowsLouder.set(true);

    setToggleImages(liveMarker, audioArtwork::liveMarker(juce::Colour(0xff3c3c3cu)),
                    audioArtwork::liveMarker(juce::Colour(0xff0066ffu)));
    // The marker's toggle state reports the send's link and is set by UpdateLiveMarkerState(); a
    // click must not flip it.
    liveMarker.setClickingTogglesState(false);
    for (auto* b : { &liveMarker, &mixToggle })
    {
        b->setEdgeIndent(0);
        b->setColour(juce::DrawableButton::backgroundColourId, juce::Colour(0x00000000u));
        b->setColour(juce::DrawableButton::backgroundOnColourId, juce::Colour(0x00000000u));
    }
    liveMarker.setSize(58, 28);

    fader.setRange(0.0, 1.0, 0.01);
    fader.setColour(juce::Slider::thumbColourId, juce::Colours::white);
    fader.setColour(juce::Slider::trackColourId, juce::Colours::transparentBlack);
    // The fader gets no mouse events of its own. Strip::mouseDown() decides about a press and
    // passes it on, so a command-click or a press on a disabled fader never starts a slider drag.
    fader.setInterceptsMouseClicks(false, false);
    fader.setLookAndFeel(&look);

    levelText.setBorderSize({});
    levelText.setFont(makeCambrelFont(20.0f));
    levelText.setColour(juce::Label::textColourId, juce::Colour(0xffb7b7b7u));
    levelText.setJustificationType(juce::Justification::centred);
    levelText.setInterceptsMouseClicks(false, false);

    setToggleImages(muteButton, audioArtwork::speakerSlash(), audioArtwork::speakerSlash());
    setToggleImages(listenButton, audioArtwork::headphones(), audioArtwork::headphones());
    setToggleImages(linkButton, audioArtwork::chainOpen(), audioArtwork::chainClosed());
    muteButton.offColour = juce::Colour(0xff3b3b3bu);
    muteButton.onColour = juce::Colour(muteOnColour);
    listenButton.offColour = juce::Colour(0xff3b3b3bu);
    listenButton.onColour = juce::Colour(0xff68cd57u);
    linkButton.offColour = linkButton.onColour = juce::Colour(0xff0066ffu);
    for (auto* b : { &muteButton, &listenButton })
        b->borderColour = juce::Colour(0xff555555u);
    linkButton.borderColour = juce::Colour(0xff0066ffu);
    for (auto* b : { &muteButton, &listenButton, &linkButton })
    {
        b->fillColour = juce::Colour(0xff171717u);
        b->imageIndentRatio.set(0.25f);
    }

    setToggleImages(mixToggle, audioArtwork::circleBar(juce::Colour(0xff424242u)),
                    audioArtwork::circleBar(juce::Colour(0xffc52137u)));
    mixToggle.setClickingTogglesState(false);

    // The buttons are of different classes, and the casts give the list a single element type.
    for (juce::Button* b : { (juce::Button*) &removeButton, (juce::Button*) &liveMarker, (juce::Button*) &muteButton,
                             (juce::Button*) &listenButton, (juce::Button*) &linkButton, (juce::Button*) &mixToggle })
        b->addListener(this);
    fader.addListener(this);
    // What a screen reader calls the strip's controls, within the strip named by its input.
    sourceButton.setTitle(juce::translate("Processing"));
    fader.setTitle(juce::translate("Level"));
    muteButton.setTitle(juce::translate("Mute"));
    listenButton.setTitle(juce::translate("Listen"));
    linkButton.setTitle(juce::translate("Link"));

    // Unbind() takes target's value to be the old console, so it has to run on `changing`, before
    // the new value is in place. These connections last as long as the strip, unlike those
    // Unbind() clears.
    ownConnections.emplace_back(target.changing.connect([this](const BaseSessionInfo::UID&) { Unbind(); }));
    ownConnections.emplace_back(target.changed.connect([this](const BaseSessionInfo::UID& u) { OnTargetChanged(u); }));
    ownConnections.emplace_back(editAllowed.changed.connect([this](bool) { UpdateHoverControls(); }));
    // The editor's text goes to the input here, and OnTargetChanged() connects the opposite way.
    // With no writable input the text stays in the editor alone.
    ownConnections.emplace_back(nameEditor.name.changed.connect([this](const juce::String& text) {
        if (auto* input = writable())
            input->name.set(text.toStdString());
    }));
    // The strip being dragged has to be painted above its neighbours; false leaves the keyboard
    // focus where it is.
    ownConnections.emplace_back(dragging.changed.connect([this](bool on) {
        if (on)
            toFront(false);
        repaint();
    }));

    UpdateLiveMuteLook();
    OnLevelChanged(0.0f);
}

Strip::~Strip()
{
    // The slider must not be left pointing at `look` when the members are destroyed.
    fader.setLookAndFeel(nullptr);
    Unbind();
    ownConnections.clear();
}

CambrelInfo::AudioSource& Strip::source()
{
    // For reading only. The constructor and resized() come here whatever target holds, so the
    // lookup must yield an input even with no console set; the result is dereferenced without a
    // test.
    return *findCambrelInfo(session.devices, target.get()).audioSourceAt((int) type);
}

CambrelInfo::AudioSource* Strip::writable()
{
    // Null while target names no present console. Callers test for it before each write, so a
    // strip left showing an absent console changes nothing.
    if (auto* info = presentCambrelInfo(session, target.get()))
        return info->audioSourceAt((int) type);
    return nullptr;
}

int Strip::mixIndex() const
{
    // A mix number out of range is treated as the live mix, so the result can index mixSends
    // directly.
    const int m = (int) currentMix.get();
    return CambrelInfo::inRange(m, 12) ? m : 0;
}

bool Strip::pointerOver() const
{
    return hovered;
}

void Strip::Unbind()
{
    // The connections go first, so nothing can call back into a half-released strip. boundLevel
    // points into the old console's data and must not outlive the binding.
    connections.clear();
    mixConnections.clear();
    boundLevel = nullptr;
    const auto old = target.get();
    if (old != BaseSessionInfo::noDevice)
    {
        auto& meters = Session::GetCambrelMetersClient(session.devices.begin(), session.devices.end(), old);
        // The mask is shared with the console's other strips, so only this input's bit is cleared:
        // for type 3 that bit is 8, and 1011 becomes 0011 in binary.
        meters.mixSourceMask.set(meters.mixSourceMask.get() & ~(std::uint64_t(1) << (int) type));
    }
}

void Strip::OnTargetChanged(BaseSessionInfo::UID uid)
{
    // The strip keeps its last look when it loses its console; only the connections are gone,
    // through Unbind().
    if (uid == BaseSessionInfo::noDevice)
        return;
    auto& meters = Session::GetCambrelMetersClient(session.devices.begin(), session.devices.end(), uid);
    // Sets the bit that Unbind() clears, once per binding.
    meters.mixSourceMask.set(meters.mixSourceMask.get() | (std::uint64_t(1) << (int) type));

    auto& input = source();
    auto& live = input.mixSends[0];
    // Kept in `connections`, not in mixConnections: OnCurrentMixChanged() clears the latter and
    // would otherwise destroy the very connection it is being called through.
    connections.emplace_back(currentMix.changed.connect([this](CambrelInfo::MixType m) { OnCurrentMixChanged(m); }));
    connections.emplace_back(input.name.changed.connect(
        [this](const std::string& n) { nameEditor.name.set(juce::String::fromUTF8(n.c_str())); }));
    connections.emplace_back(input.listen.changed.connect(
        [this](bool on) { listenButton.setToggleState(on, juce::dontSendNotification); }));
    connections.emplace_back(input.sceneMute.changed.connect([this](bool) { UpdateLiveMuteLook(); }));
    connections.emplace_back(live.level.changed.connect([this](float) { MoveLiveMarker(); }));
    connections.emplace_back(live.mute.changed.connect([this](bool) { UpdateLiveMuteLook(); }));
    connections.emplace_back(dimFlag.changed.connect([this](bool) { UpdateMixLook(); }));

    // The signals report only later changes, so the present values are put into the controls by
    // hand from here on. This call also brings the mute looks up to date.
    OnCurrentMixChanged(currentMix.get());
    nameEditor.name.set(juce::String::fromUTF8(input.name.get().c_str()));
    listenButton.setToggleState(input.listen.get(), juce::dontSendNotification);
    MoveLiveMarker();
    repaint();
    UpdateHoverControls();
}

void Strip::OnCurrentMixChanged(CambrelInfo::MixType mix)
{
    // The previous mix's send must stop driving the controls before the new one is connected, or
    // both would move the fader.
    mixConnections.clear();
    boundLevel = nullptr;
    if (target.get() == BaseSessionInfo::noDevice)
        return;
    // The same fallback as mixIndex(). The Update methods below ask mixIndex() themselves, so
    // currentMix must already hold the new mix when this runs.
    const int m = CambrelInfo::inRange((int) mix, 12) ? (int) mix : 0;
    auto& input = source();
    auto& send = input.mixSends[(size_t) m];
    if (m != 0)
    {
        mixConnections.emplace_back(send.disabled.changed.connect([this](bool d) { OnMixDisabledChanged(d); }));
        mixConnections.emplace_back(send.link.changed.connect([this](bool l) { OnMixLinkChanged(l); }));
        mixToggle.setToggleState(send.disabled.get(), juce::dontSendNotification);
        linkButton.setToggleState(send.link.get(), juce::dontSendNotification);
        UpdateMixLook();
        UpdateLiveMarkerState();
        UpdateLiveMuteLook();
    }
    else
    {
        // The mute button shows two properties at once, so a change of either redraws it.
        mixConnections.emplace_back(send.mute.changed.connect([this](bool) { UpdateMuteButton(); }));
        mixConnections.emplace_back(input.sceneMute.changed.connect([this](bool) { UpdateMuteButton(); }));
        UpdateMuteButton();
    }
    // From here sliderValueChanged() writes to this send.
    boundLevel = &send.level;
    mixConnections.emplace_back(send.level.changed.connect([this](float v) { OnLevelChanged(v); }));
    OnLevelChanged(send.level.get());

    liveMarker.setVisible(m != 0);
    muteButton.setVisible(m == 0);
    listenButton.setVisible(m == 0);
    UpdateHoverControls();
    UpdateMixLook();
    UpdateLiveMuteLook();
}

void Strip::OnMixDisabledChanged(bool disabled)
{
    mixToggle.setToggleState(disabled, juce::dontSendNotification);
    UpdateMixLook();
    UpdateLiveMarkerState();
}

void Strip::OnMixLinkChanged(bool link)
{
    linkButton.setToggleState(link, juce::dontSendNotification);
    UpdateLiveMarkerState();
    UpdateLiveMuteLook();
}

void Strip::UpdateLiveMarkerState()
{
    auto& send = source().mixSends[(size_t) mixIndex()];
    // Lit only while the send is both on and linked. Clicking needs the link alone, so an unlinked
    // send cannot take over the live level by a click.
    liveMarker.setToggleState(! send.disabled.get() && send.link.get(), juce::dontSendNotification);
    liveMarker.setEnabled(send.link.get());
}

void Strip::MoveLiveMarker()
{
    liveMarker.setCentrePosition(93, liveMarkerY(source().mixSends[0].level.get()));
    // The whole strip is repainted because paint() places the mute badge by the marker's bounds.
    repaint();
}

void Strip::OnLevelChanged(float level)
{
    // A notification would send the value back through sliderValueChanged(), rounded to the
    // fader's step: a console level of 0.333 would be overwritten with 0.33. The text and the
    // unity test use the unrounded level for the same reason.
    fader.setValue(level, juce::dontSendNotification);
    const float p = juce::jlimit(0.0f, 1.0f, level);
    levelText.setText(levelTextOf(p), juce::dontSendNotification);
    atUnity = isAtUnity(p);
    repaint();
}

void Strip::UpdateHoverControls()
{
    const bool live = mixIndex() == 0;
    // The controls that rearrange the mixer show only under the pointer and while editing is
    // allowed. Removing and dragging belong to the live mix; other mixes offer their on/off toggle
    // instead.
    const bool show = pointerOver() && editAllowed.get();
    removeButton.setVisible(live && show);
    dragHandle.setVisible(live && show);
    mixToggle.setVisible(! live && show);
}

void Strip::UpdateMixLook()
{
    const int m = mixIndex();
    const auto& send = source().mixSends[(size_t) m];
    // The live mix has no off state here, so its `disabled` is ignored.
    const bool active = m == 0 || ! send.disabled.get();
    mixOffCover.setVisible(! active);
    // More than a look: mouseDown() and mouseDrag() ask the fader whether it is enabled before
    // passing anything on.
    fader.setEnabled(active);
    auto c = mixColour(m);
    // dimFlag takes away the colour only; the controls keep working.
    if (! active || dimFlag.get())
        c = greyed(c);
    sourceButton.colour.set(c);
    linkButton.setVisible(m != 0 && ! send.disabled.get());
}

void Strip::UpdateLiveMuteLook()
{
    liveMuteBadge.reset();
    const int m = mixIndex();
    const auto& input = source();
    const bool mute = input.mixSends[0].mute.get(), sceneMute = input.sceneMute.get();
    const bool liveMuted = mute || sceneMute;
    // In the live mix the mute button already tells this, so the badge is left out there.
    if (liveMuted && m != 0)
    {
        liveMuteBadge = audioArtwork::speakerSlash();
        // Tested in order: an unlinked send gives grey whatever the mute, a scene mute alone gives
        // orange, and the input's own mute gives red, with or without a scene mute.
        const juce::Colour c = ! input.mixSends[(size_t) m].link.get() ? juce::Colour(0xff707070u)
                               : (sceneMute && ! mute)                   ? juce::Colour(sceneMuteOnColour)
                                                                         : juce::Colour(0xffff005cu);
        liveMuteBadge->replaceColour(juce::Colours::white, c);
    }
    MeterComponent::ColoursInfo colours;
    colours.background = juce::Colour(0x00000000u);
    colours.trough = juce::Colour(0xff282828u);
    if (liveMuted)
    {
        // A muted input's meter goes on moving, but in one grey and at 30 % opacity. This holds in
        // all mixes, since it follows the live mute and not the send's.
        colours.low = colours.high = juce::Colour(0xff808080u);
        colours.stops.clear();
    }
    meter.colours.set(colours);
    meter.setAlpha(liveMuted ? 0.3f : 1.0f);
    repaint();
}

void Strip::UpdateMuteButton()
{
    const auto& input = source();
    const bool mute = input.mixSends[0].mute.get(), sceneMute = input.sceneMute.get();
    muteButton.offColour = juce::Colour(0xff3b3b3bu);
    muteButton.borderColour = juce::Colour(0xff555555u);
    muteButton.fillColour = juce::Colour(0xff171717u);
    // The input's own mute wins over the scene mute: with both set the button is red, and orange
    // means the scene mute is the sole cause.
    muteButton.onColour = juce::Colour(sceneMute && ! mute ? sceneMuteOnColour : muteOnColour);
    muteButton.setToggleState(mute || sceneMute, juce::dontSendNotification);
    // Going from a scene mute to an own mute changes the colour but not the toggle state, so the
    // repaint is asked for explicitly.
    muteButton.repaint();
}

void Strip::sliderValueChanged(juce::Slider* s)
{
    // boundLevel alone is not enough: it stays set when the console goes absent while target still
    // names it, and writable() catches that.
    if (s == &fader && boundLevel != nullptr && writable() != nullptr)
        boundLevel->set((float) fader.getValue());
}

void Strip::buttonClicked(juce::Button* b)
{
    auto* input = writable();
    if (input == nullptr)
        return;
    const int m = mixIndex();
    auto& send = input->mixSends[(size_t) m];
    auto& live = input->mixSends[0];
    if (b == &removeButton)
        input->enable.set(false);
    else if (b == &mixToggle)
        send.disabled.set(! send.disabled.get());
    else if (b == &listenButton)
        input->listen.set(! input->listen.get());
    else if (b == &muteButton)
    {
        // A click inverts what the button shows, `mute || sceneMute`. With the scene mute alone
        // on, mute becomes ! true = false and the scene mute is cleared below, so the input is
        // heard; with both off, mute becomes true. sceneMute must therefore be read before it is
        // cleared.
        live.mute.set(live.mute.get() ? false : ! input->sceneMute.get());
        input->sceneMuteTime.set(0u);
        input->sceneMute.set(false);
    }
    else if (b == &linkButton)
        send.link.set(! send.link.get());
    else if (b == &liveMarker)
        send.level.set(live.level.get());
}

// ---- Screen readers --------------------------------------------------------------------------

void Strip::showMenu()
{
    // The menu offers by keyboard or screen reader what the hover controls offer to the mouse,
    // under the same editing condition.
    if (! editAllowed.get() || writable() == nullptr)
        return;
    juce::PopupMenu menu;
    juce::Button* button = nullptr;
    if (mixIndex() == 0)
    {
        button = &removeButton;
        menu.addItem(1, juce::translate("Remove input"));
    }
    else
    {
        button = &mixToggle;
        menu.addItem(1, source().mixSends[(size_t) mixIndex()].disabled.get() ? juce::translate("Turn on in this mix")
                                                                                : juce::translate("Turn off in this mix"));
    }
    // The menu answers later, when the strip may be gone. `button` points to a member of the
    // strip, so it may be used only after the test of `self`.
    juce::Component::SafePointer<Strip> self(this);
    menu.showMenuAsync(juce::PopupMenu::Options().withTargetComponent(this), [self, button](int result) {
        // As its click, and only while it could be clicked: the mix or the page may have moved on.
        if (self == nullptr || result != 1 || ! self->editAllowed.get())
            return;
        // Drops a choice that no longer fits: "Remove input" picked in the live mix does nothing
        // once another mix is shown, and the reverse.
        if ((button == &self->removeButton) != (self->mixIndex() == 0))
            return;
        self->buttonClicked(button);
    });
}

std::unique_ptr<juce::AccessibilityHandler> Strip::createAccessibilityHandler()
{
    return AccessibleControl { .role = juce::AccessibilityRole::group,
                               .title = [this] { return nameEditor.name.get(); },
                               .showMenu = [this] { showMenu(); } }
        .handlerFor(*this);
}

// ---- Mouse -----------------------------------------------------------------------------------

void Strip::mouseEnter(const juce::MouseEvent&)
{
    hovered = isMouseOver(true);
    UpdateHoverControls();
}

void Strip::mouseExit(const juce::MouseEvent&)
{
    // Moving from the strip onto a child, or between children, also sends an exit. Asking again
    // with the children included keeps the hover controls from flickering away under the pointer.
    hovered = isMouseOver(true);
    UpdateHoverControls();
}

void Strip::mouseDown(const juce::MouseEvent& e)
{
    if (e.eventComponent == &dragHandle)
    {
        // The event carries the handle's coordinates, while the dragger moves the strip and needs
        // them relative to it.
        dragger.startDraggingComponent(this, e.getEventRelativeTo(this));
        dragging.set(true);
        return;
    }
    // The press may come from the strip or from any child, each with its own coordinates, so the
    // comparison is made on screen.
    if (! fader.getScreenBounds().contains(e.getScreenPosition()) || ! fader.isEnabled())
        return;
    // A command-click jumps to unity and starts no drag, whether or not the write was possible.
    if (e.mods.isCommandDown())
    {
        if (auto* input = writable())
            input->mixSends[(size_t) mixIndex()].level.set(unityLevel);
        return;
    }
    fader.mouseDown(e.getEventRelativeTo(&fader));
    // Lets mouseDrag() and mouseUp() through to the fader only after it has seen the press that
    // began the gesture.
    faderGrabbed = true;
}

void Strip::mouseDrag(const juce::MouseEvent& e)
{
    if (e.eventComponent == &dragHandle)
        dragger.dragComponent(this, e.getEventRelativeTo(this), &constrainer);
    else if (faderGrabbed && fader.isEnabled())
        fader.mouseDrag(e.getEventRelativeTo(&fader));
}

void Strip::mouseUp(const juce::MouseEvent& e)
{
    // Passed on without asking isEnabled(), so a fader disabled in mid-drag is still told of the
    // release.
    if (e.eventComponent != &dragHandle && faderGrabbed)
        fader.mouseUp(e.getEventRelativeTo(&fader));
    faderGrabbed = false;
    dragging.set(false);
}

// ---- Layout and painting ---------------------------------------------------------------------

void Strip::resized()
{
    const int w = getWidth();
    const auto area = getLocalBounds();
    // Cutting each place to the strip's area keeps controls from reaching outside a strip that is
    // smaller than the layout.
    auto place = [&area](juce::Component& c, juce::Rectangle<int> r) { c.setBounds(r.getIntersection(area)); };
    place(mixOffCover, area);
    place(dragHandle, { 8, 8, 18, 18 });
    place(removeButton, { w - 26, 8, 18, 18 });
    place(mixToggle, { w / 2 - 12, 6, 23, 23 });
    place(nameEditor, { 5, 45, w - 10, 25 });
    place(sourceButton, { (w - 60) / 2, 86, 60, 60 });
    place(meter, { 44, 169, 10, 204 });
    // liveMarkerY() assumes this y and height; a change here needs its two numbers changed as
    // well.
    place(fader, { 60, 169, 17, 204 });
    place(levelText, { 0, 377, w, 21 });
    place(listenButton, { 31, 409, 26, 26 });
    place(muteButton, { 63, 409, 26, 26 });
    // The link button may overlap the listen and mute buttons in this row, because it shows only
    // outside the live mix and they only in it.
    place(linkButton, { (w - 26) / 2, 409, 26, 26 });
    MoveLiveMarker();
}

void Strip::paint(juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    // The strip is opaque and must fill every pixel itself, including the corners that the rounded
    // rectangles leave free.
    g.fillAll(juce::Colours::black);
    if (dragging.get())
    {
        g.setColour(juce::Colour(0xffc6c6c6u));
        // While dragged, the light shape shows as a frame 1.5 pixels wide around the darker one.
        g.fillRoundedRectangle(bounds, 3.0f);
        g.setColour(juce::Colour(0xff2a2a2au));
        g.fillRoundedRectangle(bounds.reduced(1.5f), 3.0f);
    }
    else
    {
        g.setColour(juce::Colour(0xff171717u));
        g.fillRoundedRectangle(bounds, 3.0f);
    }

    // The fader's scale: three ticks, the unity tick (with its mark at unity), seven more.
    g.setColour(juce::Colours::white);
    const float cx = (float) fader.getX() + (float) fader.getWidth() / 2.0f;
    // With the fader at y 169 this is 181, the y of the live marker at level 1. The ticks stand
    // 17.6 apart, a tenth of the fader's travel.
    const float top = (float) fader.getY() + 12.0f;
    for (int k = 0; k < 3; ++k)
        g.fillRect(cx + 6.0f, top + 17.6f * (float) k - 0.5f, 8.0f, 1.0f);
    // Three tick distances down, where level 0.7 lies, in the middle of the law's flat 0 dB
    // stretch.
    const float unityY = top + 52.8f;
    g.fillRect(cx + 6.0f, unityY - 1.0f, 16.0f, 2.0f);
    if (atUnity)
    {
        juce::Path mark;
        // The tip points left at the unity tick.
        mark.addTriangle(cx + 26.0f, unityY, cx + 36.0f, unityY - 7.5f, cx + 36.0f, unityY + 7.5f);
        g.fillPath(mark);
    }
    float last = unityY;
    for (int k = 0; k < 7; ++k)
    {
        last = unityY + 17.1f + 17.6f * (float) k;
        g.fillRect(cx + 6.0f, last - 0.5f, 8.0f, 1.0f);
    }
    // The line beside the ticks starts just above the first one and ends at the last; `last` is
    // kept from the loop for that. The lower limit of 0 rules out a negative height.
    g.fillRect(cx - 1.0f, top - 1.0f, 2.0f, juce::jmax(0.0f, last - 0.78f - (top - 1.0f)));

    // The meter's bracket.
    const float v = (float) meter.getX() - 13.0f, w = top + 15.0f;
    // Shaped like a closing square bracket: for a meter at x 44 and `top` at 181 it spans x 31 to
    // 36 and y 196 to 250.
    juce::Path bracket;
    bracket.startNewSubPath(v, w);
    bracket.lineTo(v + 5.0f, w);
    bracket.lineTo(v + 5.0f, w + 54.0f);
    bracket.lineTo(v, w + 54.0f);
    g.strokePath(bracket, juce::PathStrokeType(1.5f));

    if (liveMuteBadge != nullptr)
    {
        // The marker is 58 by 28, so the badge starts 31 right of and 29 below its corner, just
        // under the marker, and moves along with it.
        const auto r = liveMarker.getBounds();
        liveMuteBadge->drawWithin(g,
                                  juce::Rectangle<float>((float) (r.getX() + (r.getWidth() - 12) / 2 + 8),
                                                         (float) (r.getY() + (r.getHeight() - 12) / 2 + 21), 12.0f,
                                                         12.0f),
                                  juce::RectanglePlacement::centred, 1.0f);
    }
}

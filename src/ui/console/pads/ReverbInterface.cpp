/*
 * Binds four knobs and a power switch to one reverb group, in both directions. User gestures pass
 * through buttonClicked and sliderValueChanged into the group's properties; property changes come
 * back through the two valueChanged overloads, which move the controls and set the room name.
 * attach joins the controls to a group and loads its present values, and detach has to run while
 * that group is still alive, because it takes the listeners off it. resized works out the
 * geometry, and paint draws it, turning the knob marks to their angles.
 */
#include "ui/console/pads/ReverbInterface.h"

#include "console/PadEffects.h"
#include "ui/kit/Fonts.h"

#include <cmath>

namespace {

const juce::Colour reverbInk { 0xFFEDEDED };

const char* const reverbTitleSvg =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="85" height="14" viewBox="0 0 85 14"><g fill="#EDEDED">
<path d="M0 0h9a4 4 0 0 1 0 8l4 6h-3l-4-6H3v6H0z M3 3v2h6a1 1 0 0 0 0-2z"/>
<path d="M15 0h11v3h-8v2.5h7v3h-7V11h8v3H15z"/>
<path d="M29 0h3l4 10 4-10h3l-5.5 14h-3z"/>
<path d="M45 0h11v3h-8v2.5h7v3h-7V11h8v3H45z"/>
<path d="M59 0h9a4 4 0 0 1 0 8l4 6h-3l-4-6h-3v6h-3z M62 3v2h6a1 1 0 0 0 0-2z"/>
<path d="M74 0h8a3.5 3.5 0 0 1 1.5 6.7A3.6 3.6 0 0 1 82 14h-8z M77 3v2.5h5a1.25 1.25 0 0 0 0-2.5z M77 8.5V11h5a1.25 1.25 0 0 0 0-2.5z"/>
</g></svg>)svg";

// A 1-pixel line from (x, y1) to (x, y2), filled.
juce::Path reverbLine(float x, float y1, float x2, float y2, float thickness)
{
    // The segment is added as a thin closed shape rather than a stroke, so paint can fill it and
    // turn it around a knob's centre with a transform.
    juce::Path p;
    p.addLineSegment({ x, y1, x2, y2 }, thickness);
    return p;
}

} // namespace

ReverbControls::PowerSwitch::PowerSwitch() : juce::Button({})
{
    setOpaque(false);
}

// Lays the lever out in one half of the slot with a margin of 2. At the 25 by 67 that
// ReverbControls::resized sets, a half is 33 high, so the lever is 21 by 29 and starts at y 2 when
// on and y 35 when off. The clamps keep a tiny slot from giving a negative size.
void ReverbControls::PowerSwitch::resized()
{
    const float w = (float) getWidth(), h = (float) getHeight();
    thumb = { 2.0f, isOn ? 2.0f : (float) (getHeight() / 2) + 2.0f, std::max(0.0f, w - 4.0f),
              std::max(0.0f, (float) (getHeight() / 2) - 4.0f) };
    juce::ignoreUnused(h);
    repaint();
}

void ReverbControls::PowerSwitch::paintButton(juce::Graphics& g, bool, bool)
{
    g.setColour(juce::Colour(0xFF000000));
    g.fillRoundedRectangle(getLocalBounds().toFloat(), 8.0f);
    const auto c = thumb.getCentre();
    // Radial gradient: white at the lever's centre, grey from the distance of its top edge
    // outwards.
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xFFFFFFFF), c.x, c.y, juce::Colour(0xFFAEAEAE), c.x,
                                           thumb.getY(), true));
    g.fillRoundedRectangle(thumb, 8.0f);
}

void ReverbControls::PowerSwitch::SetState(bool on)
{
    isOn = on;
    // A new state leaves the size as it was, so no resize callback would follow; the lever is
    // moved by calling resized directly.
    resized();
    repaint();
    describePowerState(*this, on);
}

juce::String ReverbControls::roomName(int step)
{
    static const char* const names[] = { "SMALL ROOM", "MEDIUM ROOM", "LARGE ROOM", "SMALL HALL", "LARGE HALL" };
    // The bound must stay equal to the number of names, as it alone keeps the index inside the
    // table.
    return step >= 0 && step < 5 ? translatedOnce(names[step]) : juce::String();
}

ReverbControls::ReverbControls(const juce::StringArray& descriptions)
{
    setOpaque(false);
    title = drawableFromSvg(reverbTitleSvg);
    // Each label gets its text and then its size here. The size has to exist before resized runs,
    // since setCentrePosition moves a component without sizing it.
    const std::tuple<juce::Label*, juce::String, float> labels[] = {
        { &levelCaption, juce::translate("LEVEL"), 19.5f }, { &levelMinLabel, " 0", 19.5f }, { &levelMaxLabel, "10", 19.5f },
        { &lowCutCaption, juce::translate("LOW CUT"), 16.0f }, { &lowCutMinLabel, "20", 16.0f },
        { &lowCutMaxLabel, "500", 16.0f }, { &highCutCaption, juce::translate("HIGH CUT"), 16.0f },
        { &highCutMinLabel, "1K", 16.0f }, { &highCutMaxLabel, "20K", 16.0f }, { &switchOnLabel, " I ", 19.5f },
        { &switchOffLabel, " 0 ", 19.5f }, { &sizeMarks[0], " S ", 19.5f }, { &sizeMarks[1], " M ", 19.5f },
        { &sizeMarks[2], " L ", 19.5f }, { &sizeMarks[3], " XL", 19.5f }, { &sizeMarks[4], "XXL", 19.5f },
    };
    for (const auto& [label, text, height] : labels)
    {
        setUpEffectLabel(*this, *label, text, height, reverbInk);
        sizeLabelAround(*label, 0, 0, 4);
    }
    // Not sized around its text, which changes with the room; resized gives it a fixed box
    // instead.
    setUpEffectLabel(*this, roomNameLabel, {}, 19.5f, reverbInk);

    const float pi = juce::MathConstants<float>::pi;
    // Slider angles run clockwise from the top, so 1.25 pi to 2.75 pi is 135 degrees to either
    // side of straight up. paint turns the end marks by the same 0.75 pi, so a change to one needs
    // the other.
    setUpEffectKnob(*this, levelKnob, levelLook, pi * 1.25f, pi * 2.75f, 0.0, 1.0, 0.0, juce::translate(descriptions[0]), *this);
    setUpEffectKnob(*this, lowCutKnob, smallLook, pi * 1.25f, pi * 2.75f, 0.0, 1.0, 0.0,
                    juce::translate(descriptions[1]), *this);
    setUpEffectKnob(*this, highCutKnob, smallLook, pi * 1.25f, pi * 2.75f, 0.0, 1.0, 0.0,
                    juce::translate(descriptions[2]), *this);
    // Steps 0 to 4 spread over half a turn lie 45 degrees apart, which is the spacing of the five
    // ticks in paint.
    setUpEffectKnob(*this, sizeModelKnob, sizeLook, pi * 1.5f, pi * 2.5f, 0.0, 4.0, 1.0, juce::translate(descriptions[3]),
                    *this);
    levelKnob.setSize(levelKnobSize, levelKnobSize);
    lowCutKnob.setSize(smallKnobSize, smallKnobSize);
    highCutKnob.setSize(smallKnobSize, smallKnobSize);
    sizeModelKnob.setSize(sizeKnobSize, sizeKnobSize);

    powerSwitch.addListener(this);
    addAndMakeVisible(powerSwitch);
}

// The looks are declared after the knobs and so are destroyed before them; the knobs have to let
// go of them first.
ReverbControls::~ReverbControls()
{
    for (auto* knob : { &levelKnob, &lowCutKnob, &highCutKnob, &sizeModelKnob })
        knob->setLookAndFeel(nullptr);
    detach();
}

ReverbInterface::ReverbInterface(SyncMultiClient& client, Property_Base<int>& selectedPad, SvSyncTypes::SoundPads& pads)
    : ReverbControls({ "Level", "Low Cut Filter", "High Cut Filter", "Size Model" }), PadEffectEditor(client, pads)
{
    // Comes last, when the controls and both base classes are built and virtual calls reach this
    // class's listenToEffects.
    followSelectedPad(selectedPad);
}

// Leaves the pad while this is still a ReverbInterface: after this body, virtual calls no longer
// reach its stopListening. The base destructor's own detach does nothing if group is null by then.
ReverbInterface::~ReverbInterface()
{
    leavePad();
}

// Moves the controls to another group, leaving the former one first so that its changes no longer
// arrive here. Only the address is kept, so the caller must keep the group alive until detach.
void ReverbControls::attach(SvSyncEffects::Reverb<false>& reverb)
{
    detach();
    group = &reverb;
    auto& r = reverb;
    r.reverbOn.addListener(this);
    r.reverbMix.addListener(this);
    r.reverbLowCut.addListener(this);
    r.reverbHighCut.addListener(this);
    r.reverbModel.addListener(this);
    // Shows what the group already holds. group has to be set before this, because valueChanged
    // recognises a property by comparing its address with the group's members. The casts select
    // the float overload.
    valueChanged(r.reverbOn);
    valueChanged((SyncPropertyBase<float>&) r.reverbMix);
    valueChanged((SyncPropertyBase<float>&) r.reverbLowCut);
    valueChanged((SyncPropertyBase<float>&) r.reverbHighCut);
    valueChanged((SyncPropertyBase<float>&) r.reverbModel);
}

// Can be called repeatedly, as a null group ends it at once. The listeners come off before the
// pointer is cleared, since it is the way to reach them.
void ReverbControls::detach()
{
    if (group == nullptr)
        return;
    auto& r = *group;
    r.reverbOn.removeListener(this);
    r.reverbMix.removeListener(this);
    r.reverbLowCut.removeListener(this);
    r.reverbHighCut.removeListener(this);
    r.reverbModel.removeListener(this);
    group = nullptr;
}

// Changes the property and not the lever, which moves when valueChanged reports the new state.
void ReverbControls::buttonClicked(juce::Button* b)
{
    if (b == &powerSwitch && group != nullptr)
        group->reverbOn.toggle();
}

// Level and cut knobs write their 0 to 1 position unchanged. The size knob's step is divided by 5,
// so step 2, LARGE ROOM, is written as 0.4.
void ReverbControls::sliderValueChanged(juce::Slider* knob)
{
    if (group == nullptr)
        return;
    auto& r = *group;
    if (knob == &levelKnob)
        r.reverbMix.setAsync((float) levelKnob.getValue());
    else if (knob == &lowCutKnob)
        r.reverbLowCut.setAsync((float) lowCutKnob.getValue());
    else if (knob == &highCutKnob)
        r.reverbHighCut.setAsync((float) highCutKnob.getValue());
    else if (knob == &sizeModelKnob)
        r.reverbModel.setAsync((float) (sizeModelKnob.getValue() / 5.0));
}

void ReverbControls::valueChanged(SyncPropertyBase<bool>& p)
{
    if (group != nullptr && &p == &group->reverbOn)
        powerSwitch.SetState(p.get());
}

void ReverbControls::valueChanged(SyncPropertyBase<float>& p)
{
    if (group == nullptr)
        return;
    auto& r = *group;
    if (&p == &r.reverbMix)
        followValue(levelKnob, p.get());
    else if (&p == &r.reverbLowCut)
        followValue(lowCutKnob, p.get());
    else if (&p == &r.reverbHighCut)
        followValue(highCutKnob, p.get());
    else if (&p == &r.reverbModel)
    {
        // Turns the stored fraction back into a knob step: with a roomCount of 5, 0.4 gives 2. The
        // factor has to match the divisor in sliderValueChanged, or the knob would settle on a
        // step the user did not choose.
        const float v = p.get() * (float) SvSyncTypes::PadEffects::roomCount;
        followValue(sizeModelKnob, v);
        // A negative room leaves the previous name in place.
        if (const int room = SvSyncTypes::PadEffects::RoomOf(p.get()); room >= 0)
            roomNameLabel.setText(roomName(room), juce::dontSendNotification);
        roomNameLabel.repaint();
    }
}

void ReverbControls::resized()
{
    const int W = getWidth(), H = getHeight();
    const int cx = W / 2, cy = H / 2;
    frameBounds = { 16, 15, std::max(0, W - 32), std::max(0, H - 30) };
    outline.clear();
    // The path runs 3 inside the frame because paint strokes it 6 wide: the stroke then covers x
    // 16 to 22 on the left.
    outline.addRoundedRectangle(19.0f, 18.0f, (float) std::max(0, W - 38), (float) std::max(0, H - 36), 8.0f);
    // 42 is half the title's width of 84. At a width of 800 the title starts at 358 and is centred
    // on 400.
    titlePosition = { 16 + (W - 32) / 2 - 42, 12 };

    lowCutCentre = { cx - 56, cy };
    highCutCentre = { cx + 56, cy };
    levelCentre = { cx - 190, cy };
    sizeCentre = { cx + 230, cy };

    // Builds a knob's end mark pointing straight up: a stem of 12 from the knob's edge and two
    // arms of 10 from the stem's tip, bent 45 degrees either way. For a knob of 57 the stem spans
    // 28 to 40 from the centre.
    const auto marks = [](juce::Point<int> c, int d, juce::Path& stem, juce::Path& armA, juce::Path& armB) {
        const float x = (float) c.x, y = (float) c.y, r = (float) (d / 2);
        stem = reverbLine(x, y - r, x, y - r - 12.0f, 1.0f);
        armA = reverbLine(x, y - r - 12.0f, x, y - r - 22.0f, 1.0f);
        armB = armA;
        const float pi = juce::MathConstants<float>::pi;
        armA.applyTransform(juce::AffineTransform::rotation(pi / 4.0f, x, y - r - 12.0f));
        armB.applyTransform(juce::AffineTransform::rotation(-pi / 4.0f, x, y - r - 12.0f));
    };
    // Puts the caption 5 above the knob and the range labels at its lower corners. Except on the
    // level knob, the maximum is shifted by a third of its width instead of half, which tucks it
    // about a sixth of its width under the knob's square.
    const auto placeLabels = [](juce::Point<int> c, int d, juce::Label& caption, juce::Label& minimum,
                                juce::Label& maximum, bool level) {
        const int r = d / 2;
        caption.setCentrePosition(c.x, c.y - r - caption.getHeight() / 2 - 5);
        minimum.setCentrePosition(c.x - r - minimum.getWidth() / 2, c.y + r + minimum.getHeight() / 2);
        maximum.setCentrePosition(level ? c.x + r + maximum.getWidth() / 2 : c.x + r + maximum.getWidth() / 3,
                                  c.y + r + maximum.getHeight() / 2);
    };
    lowCutKnob.setCentrePosition(lowCutCentre);
    highCutKnob.setCentrePosition(highCutCentre);
    levelKnob.setCentrePosition(levelCentre);
    sizeModelKnob.setCentrePosition(sizeCentre);
    marks(lowCutCentre, smallKnobSize, lowCutStem, lowCutArmA, lowCutArmB);
    marks(highCutCentre, smallKnobSize, highCutStem, highCutArmA, highCutArmB);
    marks(levelCentre, levelKnobSize, levelStem, levelArmA, levelArmB);
    placeLabels(lowCutCentre, smallKnobSize, lowCutCaption, lowCutMinLabel, lowCutMaxLabel, false);
    placeLabels(highCutCentre, smallKnobSize, highCutCaption, highCutMinLabel, highCutMaxLabel, false);
    placeLabels(levelCentre, levelKnobSize, levelCaption, levelMinLabel, levelMaxLabel, true);

    const int switchX = levelCentre.x - 38 - 12 - 70;
    // Size first: setCentrePosition works out the corner from the current size.
    powerSwitch.setSize(25, 67);
    powerSwitch.setCentrePosition(switchX, cy);
    for (auto* label : { &switchOnLabel, &switchOffLabel })
        sizeLabelAround(*label, 0, 0, 2);
    switchOnLabel.setCentrePosition(switchX, cy - 33 - switchOnLabel.getHeight() / 2 - 4);
    switchOffLabel.setCentrePosition(switchX, cy + 33 + switchOffLabel.getHeight() / 2 + 4);

    const float sx = (float) sizeCentre.x, sy = (float) sizeCentre.y;
    sizeTick = reverbLine(sx, sy - 56.0f, sx, sy - 74.75f, 2.25f);
    const int r0 = 51 + 5 + 18;
    const int wS = sizeMarks[0].getWidth(), hL = sizeMarks[2].getHeight();
    // S and L sit 74 from the knob's centre to their near edge. M and XL go on the diagonals at
    // distance R, each offset being R times the cosine of 45 degrees: a label height of 20 gives R
    // 84 and offsets of about 59.
    const float R = (float) r0 + (float) hL / 2.0f;
    const float c = 0.70710677f;
    sizeMarks[0].setCentrePosition(sizeCentre.x - r0 - wS / 2, sizeCentre.y);
    sizeMarks[2].setCentrePosition(sizeCentre.x, sizeCentre.y - r0 - hL / 2);
    sizeMarks[1].setCentrePosition((int) (sx - c * R), (int) (sy - c * R));
    sizeMarks[3].setCentrePosition((int) (sx + c * R), (int) (sy - c * R));
    sizeMarks[4].setCentrePosition(sizeCentre.x + 77 + wS / 2, sizeCentre.y);

    roomNameBounds = { sizeCentre.x - 80, cy + 61, 160, 27 };
    roomNameLabel.setBounds(roomNameBounds);
}

void ReverbControls::paint(juce::Graphics& g)
{
    const juce::ColourGradient background(juce::Colour(0xFF394558), 0.0f, 0.0f, juce::Colour(0xFF161D2F), 0.0f,
                                          (float) getHeight(), false);
    g.setGradientFill(background);
    g.fillAll();
    g.setColour(reverbInk);
    g.strokePath(outline, juce::PathStrokeType(6.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    // Erases the frame behind the title with the same gradient in the same coordinates, so the
    // patch blends into the background. It is 10 wider than the title on each side, and must come
    // after the frame and before the title.
    g.setGradientFill(background);
    g.fillRect(titlePosition.x - 10, titlePosition.y, 104, 13);
    title->drawWithin(g, juce::Rectangle<int>(titlePosition.x, titlePosition.y, titleSize.x, titleSize.y).toFloat(),
                      juce::RectanglePlacement::centred, 1.0f);

    const float pi = juce::MathConstants<float>::pi;
    g.setColour(juce::Colour(0xFFC4C4C4));
    const std::tuple<juce::Point<int>, juce::Path*, juce::Path*, juce::Path*> knobs[] = {
        { lowCutCentre, &lowCutStem, &lowCutArmA, &lowCutArmB },
        { highCutCentre, &highCutStem, &highCutArmA, &highCutArmB },
        { levelCentre, &levelStem, &levelArmA, &levelArmB },
    };
    for (const auto& [c, stem, armA, armB] : knobs)
    {
        // The arm's own bend adds to this turn: armA has +45 and gets -135, ending at -90, so it
        // points level to the left; armB mirrors it to the right.
        const auto left = juce::AffineTransform::rotation(-pi * 0.75f, (float) c.x, (float) c.y);
        const auto right = juce::AffineTransform::rotation(pi * 0.75f, (float) c.x, (float) c.y);
        g.fillPath(*stem, left);
        g.fillPath(*armA, left);
        g.fillPath(*stem, right);
        g.fillPath(*armB, right);
    }
    for (const float a : { -pi / 2.0f, -pi / 4.0f, 0.0f, pi / 4.0f, pi / 2.0f })
        g.fillPath(sizeTick, juce::AffineTransform::rotation(a, (float) sizeCentre.x, (float) sizeCentre.y));
    // Only the box is drawn here; the room name is a child component, painted afterwards on top of
    // it.
    g.setColour(juce::Colour(0xFF000000));
    g.fillRoundedRectangle(roomNameBounds.toFloat(), 3.5f);
}

/*
 * Gives the processing panels their shared frame: navigation, power switch, knob layout and the
 * binding to a microphone. Turning `active` on connects to `target` and hands its value to the
 * virtual OnTargetChanged, where a derived panel connects to its own part of the record. User
 * input on the switch reaches OnPowerChanged, and showPower marks the opposite direction so the
 * two do not feed each other. Updates that may come from another thread go through
 * runForComponent, which the other panels use as well.
 */
#include "ui/microphone/InputProcessingPanel.h"

#include "session/Session.h"
#include "ui/kit/Artwork.h"
#include "ui/kit/Fonts.h"
#include "ui/processing/ParameterRotary.h"

#include <algorithm>

// Runs `apply` at once on the message thread, otherwise posts it there. The first test uses
// getInstanceWithoutCreating so that merely asking does not create a message manager on the
// calling thread.
void runForComponent(const juce::Component::SafePointer<juce::Component>& self, std::function<void()> apply)
{
    if (juce::MessageManager::getInstanceWithoutCreating() != nullptr
        && juce::MessageManager::getInstance()->isThisTheMessageThread())
    {
        apply();
        return;
    }
    // The component is checked when the posted call runs, not when it is posted. Components are
    // deleted on the message thread too, so it cannot vanish between the check and apply().
    juce::MessageManager::callAsync([safe = self, apply = std::move(apply)] {
        if (safe != nullptr)
            apply();
    });
}

//==============================================================================

InputProcessingPanel::Navigation::Navigation(Property_Base<PanelID>& current, juce::String t, PanelID n, PanelID p)
    : currentPanel(current), title(std::move(t)), next(n), previous(p)
{
    // The button keeps its own copies of the drawable, so the temporary may end with this
    // statement.
    leftArrow.setImages(createArtworkDrawable("arrow-left.svg").get());
    rightArrow.setImages(createArtworkDrawable("arrow-right.svg").get());
    for (auto* arrow : { &leftArrow, &rightArrow })
    {
        arrow->setEdgeIndent(7);
        addAndMakeVisible(*arrow);
    }
    leftArrow.setDescription(juce::translate("Previous"));
    rightArrow.setDescription(juce::translate("Next"));
    // The arrows only write the shared property; changing the visible panel is left to whoever
    // listens to it.
    leftArrow.onClick = [this] { currentPanel.set(previous); };
    rightArrow.onClick = [this] { currentPanel.set(next); };
}

InputProcessingPanel::Navigation::~Navigation() = default;

void InputProcessingPanel::Navigation::paint(juce::Graphics& g)
{
    g.setColour(juce::Colour(0xff000000u));
    g.fillRoundedRectangle(getLocalBounds().toFloat(), 5.0f);
    g.setColour(juce::Colour(0xffbdff00u));
    g.setFont(makeAppFont(1, 1.0f).withPointHeight(17.0f));
    g.drawText(title.toUpperCase(), getLocalBounds(), juce::Justification::centred, true);
}

void InputProcessingPanel::Navigation::resized()
{
    const int w = getWidth(), h = getHeight();
    // Each arrow is as wide as the bar is high, while there is room. At 312 by 40 the right one
    // sits at 272, 40 wide; at 60 by 40 the left one keeps 40 and the right one gets the remaining
    // 20.
    const int s = std::min(w, h);
    leftArrow.setBounds(0, 0, s, h);
    const int b = std::clamp(w - s, 0, h);
    rightArrow.setBounds(w - b, 0, b, h);
}

InputProcessingPanel::PowerSwitch::PowerSwitch()
    : glyph(createArtworkDrawable("power-glyph.svg")), lampOn(createArtworkDrawable("lamp-on.svg")),
      lampOff(createArtworkDrawable("lamp-off.svg"))
{
    button.setImages(createArtworkDrawable("power-knob.svg").get());
    button.setDescription(juce::translate("Power"));
    button.onClick = [this] { on.set(! on.get()); };
    addAndMakeVisible(button);
    // The lamp is chosen while painting, so each change of `on` needs a repaint, whether it came
    // from a click or from showPower.
    repaintLink = on.changed.connect([this](bool) { repaint(); });
}

InputProcessingPanel::PowerSwitch::~PowerSwitch() = default;

void InputProcessingPanel::PowerSwitch::paint(juce::Graphics& g)
{
    if (glyph != nullptr)
        glyph->drawWithin(g, { 31.0f, 70.0f, 23.0f, 23.0f }, juce::RectanglePlacement::centred, 1.0f);
    if (auto* lamp = on.get() ? lampOn.get() : lampOff.get())
        lamp->drawWithin(g, { 21.0f, 180.0f, 43.0f, 43.0f }, juce::RectanglePlacement::centred, 1.0f);
}

void InputProcessingPanel::PowerSwitch::resized()
{
    // The knob, the glyph and the lamp share the centre line x = 42.5; move them together.
    button.setBounds(14, 110, 57, 57);
}

//==============================================================================

InputProcessingPanel::InputProcessingPanel(Session& s, Property_Base<BaseSessionInfo::UID>& t,
                                           Property_Base<PanelID>& currentPanel, juce::String title, PanelID next,
                                           PanelID previous, int reserve)
    : session(s), target(t), navigation(currentPanel, juce::translate(title), next, previous), topReserve(reserve),
      wordmark(createArtworkDrawable("sorvik-wordmark.svg")), rail(createArtworkDrawable("rack-rail.svg")),
      lowerCap(createArtworkDrawable("rack-cap-lower.svg")), upperCap(createArtworkDrawable("rack-cap-upper.svg"))
{
    addAndMakeVisible(powerSwitch);
    addAndMakeVisible(navigation);
    activeConnection = active.changed.connect([this](bool a) { OnActiveChanged(a); });
    powerConnection = powerSwitch.on.changed.connect([this](bool on) { OnPowerChanged(on); });
}

// Connections end first, so no signal reaches a half-destroyed panel. The knobs are then removed
// last to first, while the component that contains them still exists.
InputProcessingPanel::~InputProcessingPanel()
{
    targetConnection.disconnect();
    activeConnection.disconnect();
    powerConnection.disconnect();
    while (! controls.empty())
        controls.pop_back();
}

void InputProcessingPanel::OnActiveChanged(bool a)
{
    if (a)
    {
        targetConnection = target.changed.connect([this](BaseSessionInfo::UID uid) { OnTargetChanged(uid); });
        // Connecting does not report the present target, so it is passed on here. In the other
        // branch noDevice tells the derived panel to drop its connection to the record.
        OnTargetChanged(target.get());
    }
    else
    {
        targetConnection.disconnect();
        OnTargetChanged(BaseSessionInfo::noDevice);
    }
}

SessionInfo& InputProcessingPanel::record()
{
    // Looked up at each call and not kept, so a read or write follows `target` without further
    // care.
    return session.FindDevice(target.get()).info;
}

// Setting the switch runs OnPowerChanged before set() returns, and `mirroring` tells derived
// panels to ignore that call. The former value is put back instead of false, so nested calls keep
// the guard up.
void InputProcessingPanel::showPower(bool on)
{
    const bool before = mirroring;
    mirroring = true;
    powerSwitch.on.set(on);
    mirroring = before;
}

void InputProcessingPanel::onMessageThread(std::function<void()> apply)
{
    runForComponent(self, std::move(apply));
}

// Takes ownership of the knob and appends it, so the order of calls gives both its index and its
// place in the layout. The returned reference stays valid when the vector grows, because only the
// pointers move.
ParameterRotary& InputProcessingPanel::addStyled(std::unique_ptr<ParameterRotary> knob)
{
    knob->knobImage = createArtworkDrawable("knob-cap.svg");
    knob->arcColour = juce::Colour(0xffbdff00u);
    knob->backgroundColour = juce::Colour(0xff000000u);
    knob->trackColour = juce::Colour(0xff000000u);
    knob->nameLabel.setColour(juce::Label::textColourId, juce::Colour(0xff000000u));
    knob->valueLabel.setColour(juce::Label::textColourId, juce::Colour(0xff6b6b6bu));
    auto& added = *knob;
    addAndMakeVisible(added);
    controls.push_back(std::move(knob));
    return added;
}

ParameterRotary& InputProcessingPanel::addRotary(const juce::String& name, const juce::String& unit, float minimum,
                                                 float maximum)
{
    return addStyled(std::make_unique<ParameterRotary>(juce::translate(name), unit, ParameterRotary::KnobLeft, minimum,
                                                       maximum));
}

ParameterRotary& InputProcessingPanel::addAttackRotary(const juce::String& name, const juce::String& unit,
                                                       float minimum, float maximum)
{
    return addStyled(std::make_unique<AttackRotary>(juce::translate(name), unit, minimum, maximum));
}

ParameterRotary& InputProcessingPanel::rotary(std::size_t index)
{
    // The cast holds because addStyled puts nothing but ParameterRotary objects into the list. The
    // index is not checked and must be below the number of knobs added.
    return *static_cast<ParameterRotary*>(controls[index].get());
}

// Lays the visible knobs out in two columns, left then right, in rows of 53 with gaps of 10. Five
// knobs give rows of two, two and one. The std::min calls keep each cut within the space that is
// left.
void InputProcessingPanel::resized()
{
    auto r = controlsArea.reduced(27);
    const int half = r.getWidth() / 2;
    r.removeFromTop(std::min(topReserve + 50, r.getHeight()));
    juce::Rectangle<int> last, row;
    int k = 0;
    for (auto& control : controls)
    {
        if (! control->isVisible())
        {
            // A hidden knob takes the bounds of the one before it and is not counted in `k`, so
            // the following ones close up without a hole.
            control->setBounds(last);
            continue;
        }
        if (k % 2 == 0)
        {
            row = r.removeFromTop(std::min(53, r.getHeight()));
            last = row.removeFromLeft(std::min(half, row.getWidth()));
        }
        else
        {
            last = row.removeFromLeft(std::min(half, row.getWidth()));
            // The gap is cut only after the right-hand knob, once the row is complete.
            r.removeFromTop(std::min(10, r.getHeight()));
        }
        control->setBounds(last);
        ++k;
    }
    powerSwitch.setBounds(263, 7, 86, 280);
    navigation.setBounds(378, 28, 312, 40);
}

void InputProcessingPanel::paint(juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    // The face is 287 high at most; below that height the second rectangle has no height and draws
    // nothing.
    const int top = std::min(h, 287);
    g.setColour(juce::Colour(0xffd4d7d6u));
    g.fillRect(0, 0, w, top);
    g.setColour(juce::Colour(0xff6d6f6eu));
    g.fillRect(0, top, w, h - top);
    g.setColour(juce::Colour(0xff262813u));
    // The plate leaves 9 pixels on each side of the wordmark drawn over it, so the two sets of
    // numbers belong together.
    g.fillRoundedRectangle(54.0f, 127.0f, 146.0f, 30.0f, 12.0f);
    const auto draw = [&](const std::unique_ptr<juce::Drawable>& d, juce::Rectangle<float> area) {
        if (d != nullptr)
            d->drawWithin(g, area, juce::RectanglePlacement::centred, 1.0f);
    };
    draw(wordmark, { 63.0f, 136.0f, 128.0f, 12.0f });
    // The two rails stand on either side of the power switch, which resized() places from x 263 to
    // 349.
    draw(rail, { 248.0f, 0.0f, 14.5f, 290.0f });
    draw(rail, { 348.0f, 0.0f, 14.5f, 290.0f });
    draw(lowerCap, { 437.0f, 0.0f, 16.0f, 15.0f });
    draw(lowerCap, { 611.0f, 0.0f, 16.0f, 15.0f });
    draw(upperCap, { 437.0f, 280.0f, 16.0f, 15.0f });
    draw(upperCap, { 611.0f, 280.0f, 16.0f, 15.0f });
}

/*
 * Binds the delay controls to the current console's record and converts between its milliseconds
 * and the unit on display. Setting `active` follows currentDevice; OnTargetChanged then links the
 * console's unit, value and frame rate, and a change of one of these redraws the panel. Clicks and
 * typing write the record through bound() and leave the redraw to those links. The static
 * functions hold the arithmetic and use no panel state.
 */
#include "ui/videoconsole/audio/DelayPanel.h"

#include "ui/videoconsole/CambrelFont.h"
#include "ui/videoconsole/CambrelTarget.h"
#include "ui/videoconsole/widgets/AudioArtwork.h"
#include "videoconsole/model/CambrelDomains.h"
#include "videoconsole/show/SupportedFrameRates.h"

#include <cmath>

using Unit = CambrelInfo::AudioDelayUnit;
using Delay = CambrelAudioProcessingComponent::DelayPanel;

namespace delayPanel {

// x rounded to the nearest integer, halves away from zero.
int nearest(float x)
{
    return (int) std::lround(x);
}

} // namespace delayPanel

// A table rate of 25 gives 1000 / 25 = 40 ms. The empty result for an unknown key leaves the
// fallback to the caller.
std::optional<float> Delay::frameLength(int key)
{
    const auto& rates = supportedFrameRates();
    if (auto it = rates.find(key); it != rates.end())
        return 1000.0f / it->second;
    return std::nullopt;
}

// Clamps before converting, so the frame count comes from the clamped delay: at 25 frames per
// second 700 ms becomes 500, and 500 / 40 = 12.5 shows as 13.
int Delay::shownValue(int ms, Unit unit, int key)
{
    // A delay the console sent outside 0 to 500 ms is shown within it.
    const int within = CambrelDomains::delayValueMs.drawn(ms);
    if (unit == Unit::milliseconds)
        return within;
    const auto f = frameLength(key);
    return f ? delayPanel::nearest((float) within / *f) : 0;
}

// The clamp comes after the conversion, because a typed count can lie far past the limit: 999
// frames of 40 ms are 39960 ms and end as 500.
int Delay::typedValue(int n, Unit unit, int key)
{
    int ms = 0;
    if (unit == Unit::milliseconds)
        ms = n;
    else if (const auto f = frameLength(key))
        ms = delayPanel::nearest((float) n * *f);
    return juce::jlimit(0, maximumMs, ms);
}

int Delay::steppedValue(int ms, int direction, Unit unit, int key)
{
    // A one-frame step is rounded to whole milliseconds, since the record holds an int: at 30
    // frames per second 33.33 becomes 33, so plus takes 100 ms to 133 and the shown count from 3
    // to 4.
    int step = 1;
    if (unit == Unit::frames)
    {
        const auto f = frameLength(key);
        step = f ? delayPanel::nearest(*f) : 0;
    }
    // From the delay shown, within 0 to 500 ms; a plus never lowers the delay nor a minus raises
    // it (from 900 ms, plus leaves it as it is).
    return CambrelDomains::delayValueMs.stepped(ms, direction * step).value_or(ms);
}

// The session, the device property and the hold flag are kept by reference and must outlive the
// panel. No console is linked here; that waits for `active` to change.
Delay::DelayPanel(Session& s, Property_Base<BaseSessionInfo::UID>& device, Property_Base<bool>& hold)
    : session(s), currentDevice(device), holdOpen(hold), icon(audioArtwork::clock())
{
    title.setText(juce::translate("AUDIO DELAY"), juce::dontSendNotification);
    title.setFont(makeCambrelFont(16.0f));
    title.setJustificationType(juce::Justification::centred);
    title.setColour(juce::Label::textColourId, juce::Colour(0xffbdff00u));
    addAndMakeVisible(title);
    icon->replaceColour(juce::Colours::white, juce::Colour(0xffbdff00u));

    for (auto* b : { &minusButton, &plusButton })
    {
        auto image = b == &minusButton ? audioArtwork::minus() : audioArtwork::plus();
        image->replaceColour(juce::Colours::black, juce::Colours::white);
        b->setImages(image.get());
        b->offColour = juce::Colour(0xff404245u);
        b->onColour = juce::Colour(0xff404245u);
        b->fillColour = juce::Colours::transparentBlack;
        b->setOpaque(false); // the panel shows at its corners
        b->borderColour = juce::Colour(0xff171717u);
        b->repeatWhileHeld.set(true);
        b->imageIndentRatio.set(0.2f);
        b->addListener(this);
    }
    addAndMakeVisible(minusButton);

    valueEditor.setMultiLine(false);
    valueEditor.setColour(juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    valueEditor.setColour(juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    valueEditor.setJustification(juce::Justification::centred);
    // Three digits are enough for 500, and without a minus sign the typed number is 0 to 999
    // before typedValue clamps it.
    valueEditor.setInputRestrictions(3, "0123456789");
    valueEditor.setFont(makeCambrelFont(24.0f));
    valueEditor.applyFontToAllText(makeCambrelFont(24.0f));
    valueEditor.addListener(this);
    addAndMakeVisible(valueEditor);
    addAndMakeVisible(plusButton);

    for (auto* t : { &framesToggle, &millisecondsToggle })
    {
        t->onColour = juce::Colour(0xffbdff00u);
        t->addListener(this);
        addAndMakeVisible(*t);
    }
    framesLabel.setText(juce::translate("FRAMES").toUpperCase(), juce::dontSendNotification);
    millisecondsLabel.setText(juce::translate("MILLISECONDS").toUpperCase(), juce::dontSendNotification);
    // The controls are read by their captions.
    framesToggle.setTitle(framesLabel.getText());
    millisecondsToggle.setTitle(millisecondsLabel.getText());
    valueEditor.setTitle(title.getText());
    minusButton.setTitle(juce::translate("Less Delay"));
    plusButton.setTitle(juce::translate("More Delay"));
    for (auto* l : { &framesLabel, &millisecondsLabel })
    {
        l->setFont(makeCambrelFont(15.0f));
        l->setJustificationType(juce::Justification::centredLeft);
        addAndMakeVisible(*l);
    }
    activeLink = active.changed.connect([this](bool value) { OnActiveChanged(value); });
}

// The links that could start a new binding go first; OnTargetChanged with no device then drops the
// three links to the record and returns.
Delay::~DelayPanel()
{
    activeLink.disconnect();
    deviceLink.disconnect();
    OnTargetChanged(BaseSessionInfo::noDevice);
    for (juce::Button* b : { (juce::Button*) &minusButton, (juce::Button*) &plusButton,
                             (juce::Button*) &framesToggle, (juce::Button*) &millisecondsToggle })
        b->removeListener(this);
    valueEditor.removeListener(this);
}

// Gives nullptr while the panel is inactive even if a console is current, so a late click writes
// nowhere. Looked up on each call rather than stored.
CambrelInfo* Delay::bound()
{
    return active.get() ? presentCambrelInfo(session, currentDevice.get()) : nullptr;
}

// The signal reports later changes, so the current device is passed on by hand. Deactivating takes
// the same path with no device, which unlinks the record.
void Delay::OnActiveChanged(bool value)
{
    deviceLink.disconnect();
    if (value)
        deviceLink = currentDevice.changed.connect([this](BaseSessionInfo::UID uid) { OnTargetChanged(uid); });
    OnTargetChanged(value ? currentDevice.get() : BaseSessionInfo::noDevice);
}

// Old links are dropped before the lookup, so a switch to no console leaves none behind; the
// controls then keep what they last showed.
void Delay::OnTargetChanged(BaseSessionInfo::UID uid)
{
    unitLink.disconnect();
    valueLink.disconnect();
    frameRateLink.disconnect();
    auto* info = namesNoDevice(uid) ? nullptr : presentCambrelInfo(session, uid);
    if (info == nullptr)
        return;
    unitLink = info->audioDelay.displayUnit.changed.connect([this](Unit u) { OnUnitChanged(u); });
    valueLink = info->audioDelay.valueMs.changed.connect([this](int) { UpdateDisplay(); });
    // The frame rate alters the shown number without a change of the delay: 100 ms is 3 frames at
    // 25 per second (2.5 rounded) and 5 at 50.
    frameRateLink = info->frameRate.changed.connect([this](int) { UpdateDisplay(); });
    const auto u = info->audioDelay.displayUnit.get();
    framesToggle.setToggleState(u == Unit::frames, juce::dontSendNotification);
    millisecondsToggle.setToggleState(u == Unit::milliseconds, juce::dontSendNotification);
    UpdateDisplay();
}

void Delay::OnUnitChanged(Unit u)
{
    framesToggle.setToggleState(u == Unit::frames, juce::dontSendNotification);
    millisecondsToggle.setToggleState(u == Unit::milliseconds, juce::dontSendNotification);
    UpdateDisplay();
}

void Delay::UpdateDisplay()
{
    auto* info = bound();
    if (info == nullptr)
        return;
    const int v = info->audioDelay.valueMs.get();
    // The false keeps the editor from reporting this as typing. Otherwise textEditorTextChanged
    // would write the rounded number back: 110 ms at 40 ms a frame shows 3 and would turn into 120
    // ms.
    valueEditor.setText(juce::String(shownValue(v, info->audioDelay.displayUnit.get(), info->frameRate.get())), false);
    // Disabling a button that holds the focus moves the focus, which would close the page.
    holdOpen.set(true);
    // Tested with 1 ms in both units, so a button stays usable while less than a whole frame is
    // left before the limit.
    minusButton.setEnabled(CambrelDomains::delayValueMs.stepped(v, -1).has_value());
    plusButton.setEnabled(CambrelDomains::delayValueMs.stepped(v, +1).has_value());
    holdOpen.set(false);
}

// The toggles write the unit alone; the delay stays in milliseconds, so switching units does not
// round it.
void Delay::buttonClicked(juce::Button* b)
{
    auto* info = bound();
    if (info == nullptr)
        return;
    auto& delay = info->audioDelay;
    if (b == &minusButton || b == &plusButton)
        delay.valueMs.set(steppedValue(delay.valueMs.get(), b == &minusButton ? -1 : 1, delay.displayUnit.get(),
                                       info->frameRate.get()));
    else if (b == &framesToggle)
        delay.displayUnit.set(Unit::frames);
    else if (b == &millisecondsToggle)
        delay.displayUnit.set(Unit::milliseconds);
}

void Delay::textEditorTextChanged(juce::TextEditor&)
{
    auto* info = bound();
    if (info == nullptr)
        return;
    // An empty editor reads as 0, so erasing the text sets the delay to 0.
    const int n = valueEditor.getText().getIntValue();
    info->audioDelay.valueMs.set(typedValue(n, info->audioDelay.displayUnit.get(), info->frameRate.get()));
}

void Delay::resized()
{
    const int w = getWidth(), h = getHeight();
    // Each element takes what is left of the panel: a narrow one shrinks the later ones first.
    const auto clipped = [w, h](int x, int y, int width, int height) {
        // In a panel 350 wide, a button 27 wide at x 342 is cut to 8, and an editor meant for x
        // 382 moves to 350 with no width.
        x = juce::jmin(x, w);
        y = juce::jmin(y, h);
        return juce::Rectangle<int>(x, y, juce::jmax(0, juce::jmin(width, w - x)), juce::jmax(0, juce::jmin(height, h - y)));
    };
    title.setBounds(clipped((w - 312) / 2, 12, 312, 29));
    const int valueY = 12 + 28 + 107;
    const int minusX = juce::jmin(w, 342);
    minusButton.setBounds(clipped(minusX, valueY + (46 - 27) / 2, 27, 27));
    const int editorX = minusX + 27 + 13;
    valueEditor.setBounds(clipped(editorX, valueY, 95, 46));
    plusButton.setBounds(clipped(editorX + 95 + 13, valueY + (46 - 27) / 2, 27, 27));
    const int unitY = valueY + 46 + 35;
    const int framesX = juce::jmin(w, 273);
    framesToggle.setBounds(clipped(framesX, unitY, 28, 28));
    framesLabel.setBounds(clipped(framesX + 28 + 13, unitY, 142, 28));
    const int msX = framesX + 28 + 13 + 142;
    millisecondsToggle.setBounds(clipped(msX, unitY, 28, 28));
    millisecondsLabel.setBounds(clipped(msX + 28 + 13, unitY, w - (msX + 28 + 13), 28));
}

void Delay::paint(juce::Graphics& g)
{
    // The black faces are drawn from the children's current bounds and show through the editor
    // because its own background is transparent.
    g.setColour(juce::Colours::black);
    g.fillRoundedRectangle(title.getBounds().toFloat(), 10.0f);
    g.fillRoundedRectangle(valueEditor.getBounds().toFloat(), 3.0f);
    if (icon != nullptr)
        icon->drawWithin(g, juce::Rectangle<float>((float) (getWidth() - 45) / 2.0f, 67.0f, 45.0f, 45.0f),
                         juce::RectanglePlacement::centred, 1.0f);
}

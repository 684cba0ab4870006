/*
 * Keeps two time labels and a switch in step with the settings of one bound pad. SetPad moves the
 * listeners to the newly selected pad and shows its values; later changes come in through
 * valueChanged. In the other direction, drags and the wheel reach the OnFade handlers, typed text
 * goes through labelTextChanged to TypedTime, and both paths limit the time before writing it to
 * the pad. While a pad value is being put into a label, showingPad keeps the OnFade handlers from
 * writing it back.
 */
#include "ui/console/pads/MixerFadePage.h"

#include "platform/Announcer.h"
#include "ui/console/pads/PadArtwork.h"
#include "ui/console/pads/PadLabels.h"
#include "ui/kit/Fonts.h"
#include "ui/kit/Palette.h"

#include <cmath>

MixerFadePage::MixerFadePage(SvSyncTypes::SoundPads& pads, Property_Base<int>& selectedPad) : soundPads(pads)
{
    fadeOutValue = std::make_unique<DraggableValueLabel>(juce::translate("Fade Out "), minimumSeconds, maximumSeconds,
                                                         0.1f, 1);
    fadeInValue = std::make_unique<DraggableValueLabel>(juce::translate("Fade In "), minimumSeconds, maximumSeconds,
                                                        0.1f, 1);
    fadeOutIcon = padArtwork("fade-out.svg");
    fadeInIcon = padArtwork("fade-in.svg");
    excludeButton = std::make_unique<DeviceConfigButton>();

    setOpaque(false);
    helpText = "While active, all channels will be faded out, when deactivated they will fade in to the\n"
               "level indicated by the associated fader.";
    setDescription(helpText);

    setUpPadTitle(fadeOutTitle, juce::translate("Fade Out"), 20.0f);
    addAndMakeVisible(fadeOutTitle);
    setUpPadTitle(*fadeOutValue, fadeOutValue->getText(), 40.0f);
    // A double click opens the editor, a single click does not, and losing the focus keeps the
    // typed text.
    fadeOutValue->setEditable(false, true, false);
    addAndMakeVisible(*fadeOutValue);
    fadeOutValue->addListener(this);
    setUpPadTitle(fadeInTitle, juce::translate("Fade In"), 20.0f);
    addAndMakeVisible(fadeInTitle);
    setUpPadTitle(*fadeInValue, fadeInValue->getText(), 40.0f);
    fadeInValue->setEditable(false, true, false);
    addAndMakeVisible(*fadeInValue);
    fadeInValue->addListener(this);
    setUpPadTitle(fadeOutUnit, juce::translate("Seconds"), 20.0f);
    addAndMakeVisible(fadeOutUnit);
    setUpPadTitle(fadeInUnit, juce::translate("Seconds"), 20.0f);
    addAndMakeVisible(fadeInUnit);
    setUpPadTitle(excludeLabel, {}, 20.0f);
    addAndMakeVisible(excludeLabel);

    fadeOutConnection = fadeOutValue->value.changed.connect([this](float v) { OnFadeOutLabelChanged(v); });
    fadeInConnection = fadeInValue->value.changed.connect([this](float v) { OnFadeInLabelChanged(v); });

    excludeButton->activeColour = paletteColour(1);
    excludeButton->repaint();
    excludeButton->inactiveColour = paletteColour(0);
    excludeButton->repaint();
    excludeButton->addListener(this);
    addAndMakeVisible(*excludeButton);

    padConnection = selectedPad.changed.connect([this](int i) { SetPad(i); });
    // The connection reports only later selections, so the current one is bound here, after the
    // controls that SetPad fills have been made.
    SetPad(selectedPad.get());
}

MixerFadePage::~MixerFadePage()
{
    fadeOutConnection.disconnect();
    fadeInConnection.disconnect();
    padConnection.disconnect();
    // The pad is shared and can outlive the page, so the page must be off its listener lists
    // before it goes.
    DisconnectPad();
    fadeOutValue->removeListener(this);
    fadeInValue->removeListener(this);
    excludeButton->removeListener(this);
}

// Undoes the registrations of SetPad; the two lists of properties must match. Afterwards `pad` is
// null, which makes the edit handlers do nothing.
void MixerFadePage::DisconnectPad()
{
    if (pad == nullptr)
        return;
    pad->padMixerFadeInSeconds.removeListener(this);
    pad->padMixerFadeOutSeconds.removeListener(this);
    pad->padMixerFadeExcludeHost.removeListener(this);
    pad.reset();
}

// A negative index leaves the present pad bound. An index without a pad unbinds the page: the
// controls keep showing the last values, but edits are ignored.
void MixerFadePage::SetPad(int index)
{
    if (index < 0)
        return;
    DisconnectPad();
    pad = soundPads.get(index);
    if (pad == nullptr)
        return;
    pad->padMixerFadeInSeconds.addListener(this);
    pad->padMixerFadeOutSeconds.addListener(this);
    pad->padMixerFadeExcludeHost.addListener(this);
    // Shows the new pad's values at once instead of waiting for the next change.
    UpdateFadeTimes(pad->padMixerFadeInSeconds);
    UpdateFadeTimes(pad->padMixerFadeOutSeconds);
    UpdateExcludeHost();
}

// Changes only the pad's setting; the button's look is set in UpdateExcludeHost when the change is
// reported.
void MixerFadePage::buttonClicked(juce::Button* b)
{
    if (b == excludeButton.get() && pad != nullptr)
        pad->padMixerFadeExcludeHost.toggle();
}

// Only one bool property is listened to, so there is no need to ask which one changed.
void MixerFadePage::valueChanged(SyncPropertyBase<bool>&)
{
    UpdateExcludeHost();
}

void MixerFadePage::valueChanged(SyncPropertyBase<float>& property)
{
    UpdateFadeTimes(property);
}

// Tells the two times apart by the address of the property, so the caller must pass the bound
// pad's own property, not a copy; anything else is ignored.
void MixerFadePage::UpdateFadeTimes(SyncPropertyBase<float>& property)
{
    if (pad == nullptr)
        return;
    // Shown as the pad has it, without a write: only a drag, the wheel or typing writes.
    const juce::ScopedValueSetter<bool> showing(showingPad, true);
    if (&property == &pad->padMixerFadeOutSeconds)
        fadeOutValue->value.setAlways(property.get());
    else if (&property == &pad->padMixerFadeInSeconds)
        fadeInValue->value.setAlways(property.get());
}

void MixerFadePage::UpdateExcludeHost()
{
    if (pad == nullptr)
        return;
    const bool on = pad->padMixerFadeExcludeHost.get();
    excludeButton->active = on;
    excludeButton->repaint();
    const auto description = juce::translate(on ? "Exclude Host on. Click to turn off."
                                                : "Exclude Host off. Click to turn on.");
    excludeButton->setDescription(description);
    // Spoken only while the page is on screen. SetPad also comes through here, so choosing another
    // pad on a visible page announces that pad's state.
    if (isShowing())
        platform::announcer().announce(description, platform::Announcer::Priority::medium);
}

// A time outside the range is limited first and then compared, so 3.4 on a pad that already has
// 3.0 writes nothing.
void MixerFadePage::OnFadeOutLabelChanged(float seconds)
{
    if (pad == nullptr || showingPad)
        return;
    const float x = juce::jlimit(minimumSeconds, maximumSeconds, seconds);
    if (x != pad->padMixerFadeOutSeconds.get())
        pad->padMixerFadeOutSeconds.setAsync(x);
}

void MixerFadePage::OnFadeInLabelChanged(float seconds)
{
    if (pad == nullptr || showingPad)
        return;
    const float x = juce::jlimit(minimumSeconds, maximumSeconds, seconds);
    if (x != pad->padMixerFadeInSeconds.get())
        pad->padMixerFadeInSeconds.setAsync(x);
}

void MixerFadePage::TypedTime(DraggableValueLabel& label, SyncPropertyBase<float>& property)
{
    const auto typed = ParseNumberText(label.getText(), label.allowedCharacters);
    if (! typed)
    {
        // Text that is not a number is replaced by the time the pad has, and nothing is written.
        label.value.setAlways(property.get());
        return;
    }
    const float x = juce::jlimit(minimumSeconds, maximumSeconds, *typed);
    // The label shows the number as it is kept (5 shows 3.0), also when it holds it already.
    label.value.setAlways(x);
    property.setAsync(x);
}

void MixerFadePage::labelTextChanged(juce::Label* l)
{
    if (pad == nullptr)
        return;
    if (l == fadeOutValue.get())
        TypedTime(*fadeOutValue, pad->padMixerFadeOutSeconds);
    else if (l == fadeInValue.get())
        TypedTime(*fadeInValue, pad->padMixerFadeInSeconds);
}

void MixerFadePage::paint(juce::Graphics& g)
{
    const juce::PathStrokeType stroke(2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    g.setColour(paletteColour(70));
    g.strokePath(fadeOutBox, stroke);
    g.strokePath(fadeInBox, stroke);
    if (fadeOutIcon != nullptr)
        fadeOutIcon->drawWithin(g, fadeOutIconBounds.toFloat(), juce::RectanglePlacement::centred, 1.0f);
    if (fadeInIcon != nullptr)
        fadeInIcon->drawWithin(g, fadeInIconBounds.toFloat(), juce::RectanglePlacement::centred, 1.0f);
    g.setFont(makeAppFont(0, 1.0f).withPointHeight(14.0f));
    g.setColour(paletteColour(64));
    g.drawFittedText(helpText, helpArea, juce::Justification::centred, 2);
}

// Lays out two columns of 169 in a block 481 wide, below a help strip of up to 76. At 800 by 400
// the columns start at 159 and 472. The fade area is at most 112 high, and the limits at zero keep
// labels from getting negative sizes when the page is low.
void MixerFadePage::resized()
{
    const int w = getWidth(), h = getHeight();
    const int t = juce::jmin(h, 76);
    helpArea = { 0, 0, w, t };
    const int e = juce::jmax(0, juce::jmin(h - t, 112));
    const int l = (w - 481) / 2;
    const int rx = w - l - 169;
    fadeOutTitle.setBounds(l, t, 169, 39);
    fadeInTitle.setBounds(rx, t, 169, 39);
    // The number is as wide as three digits and centred in its column, so the rest of the column
    // does not react to drags.
    const int w0 = (int) std::ceil(fadeOutValue->getFont().getStringWidthFloat("000"));
    const int m = (169 - w0) / 2;
    fadeOutValue->setBounds(l + m, t + 39, juce::jmax(0, 169 - 2 * m), 40);
    fadeInValue->setBounds(rx + m, t + 39, juce::jmax(0, 169 - 2 * m), 40);
    fadeOutUnit.setBounds(l, t + 89, 169, juce::jmax(0, e - 89));
    fadeInUnit.setBounds(rx, t + 89, 169, juce::jmax(0, e - 89));
    fadeOutBox.clear();
    fadeOutBox.addRoundedRectangle((float) (l + 4), (float) (t + 4), 161.0f, 81.0f, 8.0f);
    fadeInBox.clear();
    fadeInBox.addRoundedRectangle((float) (rx + 4), (float) (t + 4), 161.0f, 81.0f, 8.0f);
    const int gap = rx - (l + 169);
    const int cx = l + 169 + gap / 2;
    // Puts the middle of the 28-high icons at 44 below the help strip, level with the middle of
    // the boxes. For a page 800 wide the gap is 144, and the icons, 52 wide, start at 338 and 410.
    const int iy = t + juce::jmin(e / 2, 44) - 14;
    fadeOutIconBounds.setPosition(cx - gap / 4 - 26, iy);
    fadeInIconBounds.setPosition(cx + gap / 4 - 26, iy);
    const int by = t + e + 30;
    // An odd remainder goes into the button's width, which keeps both margins equal: at 801 the
    // button is 67 wide with 367 on either side.
    excludeButton->setBounds((w - 66) / 2, by, 66 + (w - 66) % 2, 66);
    excludeLabel.setBounds(0, by + 66 + 10, w, 32);
}

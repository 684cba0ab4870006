/*
 * Shows the mix presets as a row of buttons and ties them to one synchronised property. A click
 * asks for a new value, and the outline moves when valueChanged() hands the drawn preset to the
 * buttons, not in the click itself. Each button repaints itself through its own selected property.
 * The constructor has to create the buttons before it calls valueChanged(), and the destructor
 * stops listening before it destroys them.
 */
#include "ui/console/vocalo/MixProfileSelector.h"

#include "ui/console/vocalo/MixProfileTable.h"
#include "ui/kit/Fonts.h"

// Returns untranslated keys; the button's constructor translates them. An unknown kind gives an
// empty text.
juce::String MixProfileButton::TextOfKind(int kind)
{
    switch (kind)
    {
        case -1: return "Custom";
        case 0: return "Streaming";
        case 1: return "Presentation";
        case 2: return "Video Call";
        case 3: return "Gaming";
        default: return {};
    }
}

juce::Colour MixProfileButton::ColourOfKind(int kind)
{
    switch (kind)
    {
        case -1: return juce::Colour(0xff34c700);
        case 0: return juce::Colour(0xff9146ff);
        case 1: return juce::Colour(0xffebab07);
        case 2: return juce::Colour(0xff2d8cff);
        case 3: return juce::Colour(0xffe40000);
        default: return juce::Colour(0xff000000);
    }
}

// The fill is fixed here from the kind, as both are const; a button never changes its preset.
MixProfileButton::MixProfileButton(int k) : juce::Button({}), kind(k), fill(ColourOfKind(k))
{
    jassert(k >= -1 && k <= 3);
    setOpaque(false);
    label.setFont(makeAppFont(0, 14.0f));
    label.setColour(juce::Label::textColourId, juce::Colours::white);
    label.setJustificationType(juce::Justification::centred);
    label.setInterceptsMouseClicks(false, false);
    label.setAccessible(false);
    label.setText(juce::translate(TextOfKind(k)), juce::dontSendNotification);
    addAndMakeVisible(label);
    setDescription(label.getText() + " " + juce::translate("Mix Profile"));
    selectedConnection = selected.changed.connect([this](bool) { repaint(); });
}

void MixProfileButton::paintButton(juce::Graphics& g, bool, bool)
{
    // Inset by 2 on each side, since the 2 pixel outline is centred on the edge and would be
    // clipped at the full bounds.
    const auto area = getLocalBounds().toFloat().withSizeKeepingCentre(
        juce::jmax(0.0f, (float) getWidth() - 4.0f), juce::jmax(0.0f, (float) getHeight() - 4.0f));
    g.setColour(fill);
    g.fillRoundedRectangle(area, 8.0f);
    if (selected.get())
    {
        g.setColour(juce::Colours::white);
        g.drawRoundedRectangle(area, 8.0f, 2.0f);
    }
}

void MixProfileButton::resized()
{
    label.setBounds(getLocalBounds());
}

MixProfileSelector::MixProfileSelector(SyncMultiClient& client) : activePreset(MakeActiveMixPresetProperty(client))
{
    setOpaque(false);
    // Display order, with the custom mix last although its kind is the lowest. It needs as many
    // entries as there are buttons.
    const int kinds[] = { 0, 1, 2, 3, -1 };
    for (size_t i = 0; i < buttons.size(); ++i)
    {
        buttons[i] = std::make_unique<MixProfileButton>(kinds[i]);
        buttons[i]->onClick = [this, kind = kinds[i]] {
            // Compares the property's value and not the drawn preset: if get() holds something
            // other than -1 that is drawn as Custom, a click on Custom still writes -1.
            if (activePreset->get() != kind)
                activePreset->setAsync(kind);
        };
    }
    for (auto& b : buttons)
        addAndMakeVisible(*b);
    activePreset->addListener(this);
    valueChanged(*activePreset);
}

MixProfileSelector::~MixProfileSelector()
{
    // First, because valueChanged() dereferences every button and they are null after the loop.
    activePreset->removeListener(this);
    for (auto& b : buttons)
        b.reset();
    activePreset.reset();
}

void MixProfileSelector::valueChanged(SyncPropertyBase<int>& property)
{
    if (&property != activePreset.get())
        return;
    const int v = DrawnMixPreset(property);
    // Each button is told yes or no, so the old outline goes away in the same pass as the new one
    // appears.
    for (auto& b : buttons)
        b->selected.set(v == b->kind);
}

// Five buttons of 159 with gaps of 10 need 835 pixels and start at 0, 169, 338, 507 and 676. With
// less room the rightmost ones shrink first, down to zero width.
void MixProfileSelector::resized()
{
    auto area = getLocalBounds();
    for (auto& b : buttons)
    {
        b->setBounds(area.removeFromLeft(juce::jmin(area.getWidth(), 159)));
        area.removeFromLeft(juce::jmin(area.getWidth(), 10));
    }
}

/*
 * Edits the voice effects of the selected pad in a dimmed window. A change of pad makes
 * SetEffectsIndex bind that pad's effect set, and the six on/off properties of the set then light
 * the six buttons through valueChanged. A click either chooses an effect, which shows its editor
 * through the shared effect type, or toggles the effect already chosen. Closing only sets the
 * effect type to None; the window's visibility follows showSignal. One index from 0 to 5 ties
 * button, editor, property and effect type together.
 */
#include "ui/console/EffectsPopup.h"

#include "ui/console/pads/EchoInterface.h"
#include "ui/console/pads/MegaPhoneInterface.h"
#include "ui/console/pads/PadArtwork.h"
#include "ui/console/pads/PadEffectsLookup.h"
#include "ui/console/pads/PitchShiftInterface.h"
#include "ui/console/pads/ReverbInterface.h"
#include "ui/console/pads/RobotInterface.h"
#include "ui/console/pads/VoiceDisguiseInterface.h"
#include "ui/kit/Fonts.h"
#include "ui/kit/Palette.h"

namespace {

// The name is the text key that goes through juce::translate when the button gets its description;
// width and height give the icon's size, not the button's.
struct EffectButtonLook
{
    const char* name;
    const char* artwork;
    float width, height;
};

// Row i describes button i, so the rows must keep the order of editors, of onProperty and of the
// EffectType values; moving one row alone would put the wrong icon on an effect.
constexpr EffectButtonLook effectButtonLooks[6] = {
    { "Reverb", "effect-reverb.svg", 33, 26 },     { "Echo", "effect-echo.svg", 31, 23 },
    { "Megaphone", "effect-megaphone.svg", 24, 21 }, { "Robot", "effect-robot.svg", 27, 29 },
    { "Disguise", "effect-disguise.svg", 33, 22 }, { "Pitch", "effect-pitch.svg", 31, 21 },
};

} // namespace

EffectsComponent::EffectsComponent(Property_Base<int>& selectedPad, Property_Base<EffectType>& type,
                                   SyncMultiClient& c, SvSyncTypes::SoundPads& pads)
    : client(c), padEffects(std::make_unique<SvSyncTypes::PadEffects>(c)), effectType(type)
{
    // The set is made (for any pad) before the editors look for it, and on every change of the
    // selected pad this slot runs before theirs: an Effect pad without a set still binds them.
    padConnection = selectedPad.changed.connect([this](int index) { SetEffectsIndex(index); });
    // Binds the pad that is already selected, as the connection reports only later changes. The
    // buttons are still null here, so SetEffectsIndex skips lighting them and the constructor's
    // end does it.
    SetEffectsIndex(selectedPad.get());

    for (auto& button : typeButtons)
        button = std::make_unique<DeviceConfigButton>();
    editors[0] = std::make_unique<ReverbInterface>(client, selectedPad, pads);
    editors[1] = std::make_unique<EchoInterface>(client, selectedPad, pads);
    editors[2] = std::make_unique<MegaPhoneInterface>(client, selectedPad, pads);
    editors[3] = std::make_unique<RobotInterface>(client, selectedPad, pads);
    editors[4] = std::make_unique<VoiceDisguiseInterface>(client, selectedPad, pads);
    editors[5] = std::make_unique<PitchShiftInterface>(client, selectedPad, pads);

    doneButton.setOpaque(false);
    doneButton.setDescription(juce::translate("Done"));
    setOpaque(false);

    for (int i = 0; i < 6; ++i)
    {
        auto& button = *typeButtons[(size_t) i];
        const auto& look = effectButtonLooks[i];
        button.activeColour = juce::Colour(0xFF24FF00);
        button.repaint();
        button.inactiveColour = juce::Colour(0xFF000000);
        button.repaint();
        button.icon = padArtwork(look.artwork);
        button.iconSize = { look.width, look.height };
        button.resized();
        button.setDescription(juce::translate(look.name));
        button.addListener(this);
        addAndMakeVisible(button);
    }
    // The editors are added hidden; ShowEditor reveals one when the effect type changes.
    for (auto& editor : editors)
        addChildComponent(*editor);
    doneButton.onClick = [this] { effectType.set(EffectType::None); };
    addAndMakeVisible(doneButton);

    typeConnection = effectType.changed.connect([this](EffectType t) { ShowEditor(t); });
    // The buttons light from the set bound above.
    if (parameters != nullptr)
        valueChanged(parameters->reverb.reverbOn);
}

// Signals and property listeners are cut first, so that nothing calls back into editors or buttons
// while these are deleted.
EffectsComponent::~EffectsComponent()
{
    typeConnection.disconnect();
    padConnection.disconnect();
    DisconnectParameters();
    for (auto it = editors.rbegin(); it != editors.rend(); ++it)
        it->reset();
    for (auto it = typeButtons.rbegin(); it != typeButtons.rend(); ++it)
        it->reset();
}

// Reads through parameters without a test, so callers must make sure a set is bound. Index 5 and
// anything out of range give the pitch shift property.
SyncPropertyBase<bool>& EffectsComponent::onProperty(int i) const
{
    auto& p = *parameters;
    switch (i)
    {
        case 0: return p.reverb.reverbOn;
        case 1: return p.echo.echoOn;
        case 2: return p.distortion.distortionOn;
        case 3: return p.robot.robotOn;
        case 4: return p.voiceDisguise.voiceDisguiseOn;
        default: return p.pitchShift.pitchShiftOn;
    }
}

// Compares the type's number with each index: value 2 shows only the megaphone editor, and a value
// outside 0 to 5 hides all six.
void EffectsComponent::ShowEditor(EffectType type)
{
    for (int i = 0; i < 6; ++i)
        if (editors[(size_t) i] != nullptr)
            editors[(size_t) i]->setVisible((int) type == i);
}

void EffectsComponent::SetEffectsIndex(int index)
{
    // A negative index means no pad; the set bound before stays bound.
    if (index < 0)
        return;
    // The listeners must leave the old set before parameters is replaced, because onProperty could
    // no longer reach them afterwards.
    DisconnectParameters();
    parameters = padEffects->Obtain(index);
    if (parameters == nullptr)
        return;
    sharePadEffects(client, index, parameters);
    for (int i = 0; i < 6; ++i)
        onProperty(i).addListener(this);
    // Reporting property 0 makes valueChanged refresh all six buttons, not just the first.
    if (typeButtons[0] != nullptr)
        valueChanged(onProperty(0));
}

void EffectsComponent::DisconnectParameters()
{
    if (parameters == nullptr)
        return;
    // onProperty reads through parameters, so the listeners are removed before the pointer is
    // reset.
    for (int i = 0; i < 6; ++i)
        onProperty(i).removeListener(this);
    parameters.reset();
}

// Property 0, reverb, doubles as the signal to read everything: a change of property 3 updates
// button 3 alone, while property 0 updates all six. This works because each lamp is read from its
// own property, not from the changed one.
void EffectsComponent::valueChanged(SyncPropertyBase<bool>& changed)
{
    if (parameters == nullptr)
        return;
    for (int i = 0; i < 6; ++i)
    {
        auto* button = typeButtons[(size_t) i].get();
        auto& on = onProperty(i);
        // A change lights its own button; a binding (any of the six reported) all of them.
        if (button == nullptr || (&changed != &on && &changed != &onProperty(0)))
            continue;
        const bool lit = on.get();
        // Repaints only on a real difference, so a full refresh costs nothing for buttons that
        // already match.
        if (button->active != lit)
        {
            button->active = lit;
            button->repaint();
        }
    }
}

void EffectsComponent::buttonClicked(juce::Button* clicked)
{
    if (parameters == nullptr)
        return;
    int b = -1;
    for (int i = 0; i < 6; ++i)
        if (clicked == typeButtons[(size_t) i].get())
            b = i;
    if (b < 0)
        return;
    // The first click on another effect only chooses it. With echo chosen, clicking robot shows
    // the robot editor and stops here; a second click reaches the toggle below.
    if (b != (int) effectType.get())
    {
        effectType.set((EffectType) b);
        return;
    }
    auto& own = onProperty(b);
    // Needed only when one of effects 3 to 5 is about to go on; switching it off leaves the others
    // alone. Effects 0 to 2 skip this and can be on together with any other.
    if (b >= 3 && ! own.get())
    {
        // Robot, disguise and pitch exclude each other: the others go off first, at once.
        for (int other = 3; other < 6; ++other)
            if (other != b && onProperty(other).get())
                onProperty(other).set(false);
    }
    own.toggle();
}

void EffectsComponent::resized()
{
    // At 781 x 428 the button strip is 104 high, x0 is 116 and y0 is 12, so the buttons start at x
    // 116, 214, 312, 410, 508 and 606.
    const int w = getWidth(), h = getHeight();
    const int t = std::min(h, 104);
    const int x0 = (w - 548) / 2, y0 = (t - 79) / 2;
    for (int i = 0; i < 6; ++i)
        typeButtons[(size_t) i]->setBounds(x0 + 98 * i, y0 + 11, 57, 57);
    // Frames the three effects that exclude each other: at x0 116 it spans x 401 to 671, around
    // buttons that reach from 410 to 663.
    groupBox = { x0 + 285, y0 + 3, 270, 73 };
    // Limited to 244 and never negative, so a very low window gives empty editors. At height 428
    // the editors end at y 348 and the button below sits at 368, centred in what is left.
    const int e = std::max(0, std::min(h - t, 244));
    for (auto& editor : editors)
        editor->setBounds(0, t, w, e);
    doneButton.setBounds((w - 118) / 2, t + e + (h - t - e - 39) / 2, 118, 39);
}

void EffectsComponent::paint(juce::Graphics& g)
{
    g.setGradientFill(juce::ColourGradient(paletteColour(130), 0.0f, 0.0f, paletteColour(129), 0.0f, (float) getHeight(), false));
    g.fillRoundedRectangle(getLocalBounds().toFloat(), 8.0f);
    g.setColour(juce::Colour(0x33000000));
    g.fillRoundedRectangle(groupBox.toFloat(), 4.0f);
}

// Draws the button's description as its label, so the translated text set in the constructor
// serves both as name and as caption. Hovering changes nothing; only pressing does.
void EffectsComponent::DoneButton::paintButton(juce::Graphics& g, bool, bool down)
{
    g.setColour(down ? juce::Colour(0xFF141414) : juce::Colour(0xFF1D1D1D));
    g.fillRoundedRectangle(getLocalBounds().toFloat(), 3.0f);
    g.setFont(makeAppFont(0, 1.0f).withPointHeight(12.0f));
    g.setColour(down ? paletteColour(70) : paletteColour(64));
    g.drawText(getDescription(), getLocalBounds(), juce::Justification::centred, true);
}

EffectsPopup::EffectsPopup(Property_Base<int>& selectedPad, Property_Base<EffectType>& type, SyncMultiClient& client,
                           SvSyncTypes::SoundPads& pads)
    : juce::DialogWindow({}, paletteColour(2), true, false, 1.0f), effectType(type)
{
    content = std::make_unique<EffectsComponent>(selectedPad, type, client, pads);
    // No title bar and no close button of the window's own over the main window: "Done" and
    // Escape close it.
    setTitleBarButtonsRequired(0, false);
    setTitleBarHeight(0);
    // (Spoken, never drawn.)
    setTitle(juce::translate("Voice Effects"));
    setOpaque(false);
    setResizable(false, false);
    setContentNonOwned(content.get(), false);
    // On the desktop once it is see-through: a window made before setOpaque(false) is made again.
    juce::TopLevelWindow::addToDesktop();
    showLink = showSignal.connect([this](bool show) { setVisible(show); });
}

EffectsPopup::~EffectsPopup()
{
    // The link goes first so that no late signal shows a window whose content is being deleted;
    // the window drops the content before its owner deletes it.
    showLink.disconnect();
    clearContentComponent();
    content.reset();
}

void EffectsPopup::closeButtonPressed()
{
    // Does not hide the window itself; hiding arrives as false on showSignal.
    effectType.set(EffectType::None);
}

bool EffectsPopup::escapeKeyPressed()
{
    // While hidden, the key is reported as unused so that it can act elsewhere.
    if (! isVisible())
        return false;
    closeButtonPressed();
    return true;
}

void EffectsPopup::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(0x66000000));
}

void EffectsPopup::resized()
{
    // The base call stretches the content over the window, so the centred 781 x 428 bounds must be
    // set after it. In a 1280 x 800 window they start at x 249, y 186.
    juce::DialogWindow::resized();
    if (content != nullptr)
        content->setBounds((getWidth() - 781) / 2, (getHeight() - 428) / 2, 781, 428);
}

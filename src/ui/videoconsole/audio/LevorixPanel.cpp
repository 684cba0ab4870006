/*
 * Connects a compressor-limiter editor with the current console's record. While `active` is set, a
 * change of currentDevice first clears the links to the old record and then chains the new
 * record's six properties to the editor's. The toggle, the reset button and the editor all work on
 * the properties in `parameters`, and the chains carry the values to and from the console.
 */
#include "ui/videoconsole/audio/LevorixPanel.h"

#include "ui/console/channel_config/ChannelConfigArtwork.h"
#include "ui/videoconsole/CambrelFont.h"
#include "ui/videoconsole/CambrelTarget.h"

using Levorix = CambrelAudioProcessingComponent::LevorixPanel;

Levorix::LevorixPanel(Session& s, Property_Base<BaseSessionInfo::UID>& device)
    : session(s), currentDevice(device), wordmark(chanconfig::suiteWordmark()), parameters(makeCambrelFont(1.0f))
{
    title.setText(juce::translate("MASTER LEVORIX"), juce::dontSendNotification);
    title.setFont(makeCambrelFont(16.0f));
    title.setJustificationType(juce::Justification::centred);
    title.setColour(juce::Label::textColourId, juce::Colour(0xffbdff00u));
    addAndMakeVisible(title);

    activeToggle.onColour = juce::Colour(0xffbdff00u);
    activeToggle.onClick = [this] { toggleEnabled(); };
    addAndMakeVisible(activeToggle);

    caption.setText(juce::translate("ACTIVE"), juce::dontSendNotification);
    activeToggle.setTitle(caption.getText());
    caption.setFont(makeCambrelFont(16.0f));
    caption.setJustificationType(juce::Justification::centredRight);
    addAndMakeVisible(caption);

    addAndMakeVisible(parameters);

    resetButton.setButtonText(juce::translate("SET TO DEFAULT").toUpperCase());
    resetButton.setComponentID("outlinedStyle");
    resetButton.setColour(juce::TextButton::textColourOffId, juce::Colour(0xffb7b7b7u));
    resetButton.setColour(juce::TextButton::textColourOnId, juce::Colour(0xffb7b7b7u));
    resetButton.setColour(juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
    resetButton.setColour(juce::TextButton::buttonOnColourId, juce::Colours::transparentBlack);
    resetButton.onClick = [this] { resetToDefaults(); };
    addAndMakeVisible(resetButton);

    activeLink = active.changed.connect([this](bool value) { OnActiveChanged(value); });
    enableLink = parameters.enable.changed.connect([this](bool value) { showEnabled(value); });
}

// The signals that could call back into the panel or create new chains are cut before the chains
// themselves are cleared.
Levorix::~LevorixPanel()
{
    activeLink.disconnect();
    enableLink.disconnect();
    deviceLink.disconnect();
    deviceAboutToChangeLink.disconnect();
    links.clear();
}

void Levorix::toggleEnabled()
{
    // Writes the editor's property alone; the toggle is redrawn by showEnabled through enableLink.
    parameters.enable.set(! parameters.enable.get());
}

void Levorix::showEnabled(bool value)
{
    activeToggle.setToggleState(value, juce::dontSendNotification);
}

// The defaults come from a freshly constructed record. They are written to the editor's
// properties, so they reach a console through the chains and stay in the editor when none is
// bound.
void Levorix::resetToDefaults()
{
    const LevorixInfo defaults;
    parameters.enable.set(defaults.on.get());
    parameters.threshold.set(defaults.threshold.get());
    parameters.ratio.set(defaults.ratio.get());
    parameters.attack.set(defaults.attack.get());
    parameters.release.set(defaults.release.get());
    parameters.gain.set(defaults.gain.get());
}

void Levorix::OnActiveChanged(bool value)
{
    parameters.active.set(value);
    deviceLink.disconnect();
    deviceAboutToChangeLink.disconnect();
    if (value)
    {
        deviceLink = currentDevice.changed.connect([this](BaseSessionInfo::UID uid) { OnTargetChanged(uid); });
        deviceAboutToChangeLink
            = currentDevice.changing.connect([this](BaseSessionInfo::UID uid) { OnTargetAboutToChange(uid); });
    }
    links.clear();
    // The signal does not report the device already current, so it is passed on here; on
    // deactivation no device is passed and nothing is bound.
    OnTargetChanged(value ? currentDevice.get() : BaseSessionInfo::noDevice);
}

void Levorix::OnTargetChanged(BaseSessionInfo::UID uid)
{
    // Chains to two records must not be alive together: loading one console's values into the
    // editor would write them into the other.
    links.clear();
    if (namesNoDevice(uid))
        return;
    // A console that is gone binds nothing: the shared default record stays untouched.
    auto* info = presentCambrelInfo(session, uid);
    if (info == nullptr)
        return;
    auto& record = info->levorix;
    chain(record.on, parameters.enable, &links);
    chain<float>(record.threshold, parameters.threshold, &links);
    chain<float>(record.ratio, parameters.ratio, &links);
    chain<float>(record.attack, parameters.attack, &links);
    chain<float>(record.release, parameters.release, &links);
    chain<float>(record.gain, parameters.gain, &links);
}

// Runs before the device changes, so the old console's record is already detached when the new
// values arrive in the editor.
void Levorix::OnTargetAboutToChange(BaseSessionInfo::UID)
{
    links.clear();
}

void Levorix::resized()
{
    const int w = getWidth(), h = getHeight();
    // Centred at a fixed size: a panel 509 wide puts the left edge at -50, and both sides overhang
    // equally.
    parameters.setBounds((w - 609) / 2, (h - 342) / 2, 609, 342);
    title.setBounds(juce::jmin(w, 370), juce::jmin(h, 12), juce::jmax(0, juce::jmin(w - 370, 356)),
                    juce::jmax(0, juce::jmin(h - 12, 29)));
    const int rowY = h - 46;
    activeToggle.setBounds(w - 41, rowY, 28, 28);
    caption.setBounds(w - 119, rowY, 73, 28);
    const int left = juce::jmax(0, w - 119);
    // The slot is the room between x 180 and the caption. The button keeps its width of 115 and is
    // centred on the slot: at w = 350 the caption starts at 231, the slot is 51 and the button's x
    // is 180 - 32 = 148.
    const int slot = juce::jmin(juce::jmax(0, left - 180), 115);
    resetButton.setBounds(juce::jmin(180, left) + (slot - 115) / 2, rowY - 3, 115, 34);
}

void Levorix::paint(juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    g.setColour(juce::Colours::black);
    g.fillRoundedRectangle(title.getBounds().toFloat(), 10.0f);
    // The pill gives way as the panel narrows: at w = 750 it is 164 wide from x 142, at w = 150
    // its width is 0 and the wordmark is not drawn.
    const juce::Rectangle<float> pill((float) (12 + juce::jmin(w - 24, 130)), 10.0f,
                                      (float) juce::jmax(0, juce::jmin(w - 24 - 130, 164)),
                                      (float) juce::jmax(0, juce::jmin(h - 20, 34)));
    g.setColour(juce::Colour(0xff262813u));
    g.fillRoundedRectangle(pill, 21.0f);
    if (wordmark != nullptr && ! pill.isEmpty())
        wordmark->drawWithin(g, pill.reduced(8.0f), juce::RectanglePlacement::centred, 1.0f);
}

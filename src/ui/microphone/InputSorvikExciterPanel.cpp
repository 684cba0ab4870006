/*
 * Keeps four knobs, two toggles and one power switch in step with two records of the same
 * microphone, the exciter and bassEnhancer entries of fx[0]. Record changes arrive through
 * OnLumexaChanged and OnDunvexChanged, which set the controls. Toggles and the power switch write
 * to the records at once, while knob moves wait for the next ApplyToDevice. Because a write comes
 * back as a record change, the flags handlingClick and updatingPower mark who started it, so that
 * one block's toggle does not switch the other.
 */
#include "ui/microphone/InputSorvikExciterPanel.h"

#include "devices/usb/UsbDomains.h"
#include "session/Session.h"
#include "ui/kit/Fonts.h"
#include "ui/processing/ParameterRotary.h"

namespace {

// Sets `flag` for the life of the guard and gives it back its value afterwards.
class Raised
{
public:
    // Keeping the earlier value instead of clearing the flag lets guards nest: an inner one finds
    // true and leaves true.
    explicit Raised(bool& f) : flag(f), before(f) { flag = true; }
    ~Raised() { flag = before; }

private:
    bool& flag;
    const bool before;
};

} // namespace

InputSorvikExciterPanel::InputSorvikExciterPanel(Session& s, Property_Base<BaseSessionInfo::UID>& t,
                                                 Property_Base<PanelID>& current, juce::String title, PanelID next,
                                                 PanelID previous, int reserve)
    : InputProcessingPanel(s, t, current, std::move(title), next, previous, reserve)
{
    lumexaActiveLabel.setText(juce::translate("Active"), juce::dontSendNotification);
    dunvexActiveLabel.setText(juce::translate("Active"), juce::dontSendNotification);
    // The order of these four calls fixes the indices used below: 0 is the DUNVEX tune, 1 the
    // LUMEXA tune, 2 drive and 3 harmonics. With two knobs to a row, that puts DUNVEX in the left
    // column and LUMEXA in the right, under their names.
    addStyled(std::make_unique<FrequencyRotary>(juce::translate("Tune"), "Hz", 60.0f, 312.0f));
    addStyled(std::make_unique<FrequencyRotary>(juce::translate("Tune"), "Hz", 600.0f, 5000.0f));
    addRotary("Drive", "%", 0.0f, 100.0f);
    addRotary("Harmonics", "%", 0.0f, 100.0f);
    for (auto [toggle, label, name] : { std::tuple { &lumexaActiveButton, &lumexaActiveLabel, "LUMEXA" },
                                        std::tuple { &dunvexActiveButton, &dunvexActiveLabel, "DUNVEX" } })
    {
        toggle->onColour = juce::Colour(0xffbdff00u);
        toggle->addListener(this);
        // Both labels read "Active", so the block's name goes in front to tell the two toggles
        // apart for a screen reader.
        toggle->setDescription(juce::String(name) + " " + label->getText());
        addAndMakeVisible(*toggle);
        label->setFont(makeAppFont(1, 1.0f).withPointHeight(16.0f));
        label->setJustificationType(juce::Justification::centredLeft);
        label->setColour(juce::Label::textColourId, juce::Colour(0xff000000u));
        addAndMakeVisible(*label);
    }
}

InputSorvikExciterPanel::~InputSorvikExciterPanel()
{
    lumexaConnection.disconnect();
    dunvexConnection.disconnect();
}

void InputSorvikExciterPanel::paint(juce::Graphics& g)
{
    InputProcessingPanel::paint(g);
    g.setColour(juce::Colour(0xff121212u));
    g.setFont(makeAppFont(1, 1.0f).withPointHeight(18.0f));
    g.drawText("DUNVEX", juce::Rectangle<int>(362, 70, 163, 26), juce::Justification::centred, true);
    g.drawText("LUMEXA", juce::Rectangle<int>(539, 70, 163, 26), juce::Justification::centredLeft, true);
}

void InputSorvikExciterPanel::resized()
{
    InputProcessingPanel::resized();
    dunvexActiveButton.setBounds(398, 103, 36, 36);
    // This label ends at 449 + 90 = 539, one pixel before the LUMEXA toggle at 540, so it has no
    // room to grow.
    dunvexActiveLabel.setBounds(449, 103, 90, 36);
    lumexaActiveButton.setBounds(540, 103, 36, 36);
    lumexaActiveLabel.setBounds(591, 103, 90, 36);
}

void InputSorvikExciterPanel::ApplyToDevice()
{
    // From what the knobs show of the records: a number the microphone sent past its knob is not
    // written back until a knob moves, and then within the knobs.
    auto& info = record();
    const auto lumexaShown = UsbDomains::lumexa.drawn(info.fx[0].exciter.get());
    auto lumexa = lumexaShown;
    // Only the two knob values are replaced in the copy, so the comparison below answers one
    // question: has a knob left the value shown for the record?
    lumexa.harmonics = rotary(3).value.get();
    lumexa.tune = rotary(1).value.get();
    if (lumexa != lumexaShown)
        info.fx[0].exciter.set(lumexa);
    const auto dunvexShown = UsbDomains::dunvex.drawn(info.fx[0].bassEnhancer.get());
    auto dunvex = dunvexShown;
    dunvex.drive = rotary(2).value.get();
    dunvex.tune = rotary(0).value.get();
    if (dunvex != dunvexShown)
        info.fx[0].bassEnhancer.set(dunvex);
}

void InputSorvikExciterPanel::OnPowerChanged(bool on)
{
    // A click on one toggle can move the power switch too. With both blocks off, switching LUMEXA
    // on turns the power on, and without this return DUNVEX would be switched on as well.
    if (handlingClick || mirroring)
        return;
    // The two records are written one after the other. When both go off, the first write leaves
    // lumexaOn false while dunvexOn is still true, and showPower would turn the switch back on
    // halfway; the flag holds that back.
    Raised guard(updatingPower);
    auto& info = record();
    auto lumexa = info.fx[0].exciter.get();
    lumexa.enabled = on;
    info.fx[0].exciter.set(lumexa);
    auto dunvex = info.fx[0].bassEnhancer.get();
    dunvex.enabled = on;
    info.fx[0].bassEnhancer.set(dunvex);
}

void InputSorvikExciterPanel::OnTargetChanged(BaseSessionInfo::UID uid)
{
    // The old links go first, so the previous microphone can no longer move the knobs. With no
    // device the controls keep what they last showed.
    lumexaConnection.disconnect();
    dunvexConnection.disconnect();
    if (uid == BaseSessionInfo::noDevice)
        return;
    auto& info = record();
    lumexaConnection = info.fx[0].exciter.changed.connect([this](const LumexaParams& p) {
        // The parameters are captured by value because a posted call runs after the signal's
        // reference has ended.
        onMessageThread([this, p] { OnLumexaChanged(p); });
    });
    dunvexConnection = info.fx[0].bassEnhancer.changed.connect([this](const DunvexParams& p) {
        onMessageThread([this, p] { OnDunvexChanged(p); });
    });
    // The links report later changes only, so the present values are shown by hand. During the
    // first call dunvexOn may still belong to the previous microphone; the power switch is settled
    // by the second.
    OnLumexaChanged(info.fx[0].exciter.get());
    OnDunvexChanged(info.fx[0].bassEnhancer.get());
}

void InputSorvikExciterPanel::buttonClicked(juce::Button* b)
{
    Raised guard(handlingClick);
    auto& info = record();
    if (b == &lumexaActiveButton)
    {
        // The new state is the opposite of the record's, not of the toggle's look; the toggle then
        // follows through OnLumexaChanged.
        auto p = info.fx[0].exciter.get();
        p.enabled = ! p.enabled;
        info.fx[0].exciter.set(p);
    }
    else if (b == &dunvexActiveButton)
    {
        auto p = info.fx[0].bassEnhancer.get();
        p.enabled = ! p.enabled;
        info.fx[0].bassEnhancer.set(p);
    }
}

void InputSorvikExciterPanel::OnLumexaChanged(const LumexaParams& p)
{
    // Stored before showPower is worked out, since the power state is taken from both stored
    // switches.
    lumexaOn = p.enabled;
    if (! updatingPower)
        showPower(lumexaOn || dunvexOn);
    lumexaActiveButton.setToggleState(p.enabled, juce::dontSendNotification);
    const auto shown = UsbDomains::lumexa.drawn(p);
    // The knobs get the same drawn values that ApplyToDevice compares with, so showing a record
    // does not by itself cause a write.
    rotary(1).value.set(shown.tune);
    rotary(3).value.set(shown.harmonics);
    rotary(1).setEnabled(p.enabled);
    rotary(3).setEnabled(p.enabled);
}

void InputSorvikExciterPanel::OnDunvexChanged(const DunvexParams& p)
{
    // The same steps as for LUMEXA, with knobs 0 and 2; lumexaOn keeps the other block's last
    // state for the power switch.
    dunvexOn = p.enabled;
    if (! updatingPower)
        showPower(lumexaOn || dunvexOn);
    dunvexActiveButton.setToggleState(p.enabled, juce::dontSendNotification);
    const auto shown = UsbDomains::dunvex.drawn(p);
    rotary(0).value.set(shown.tune);
    rotary(2).value.set(shown.drive);
    rotary(0).setEnabled(p.enabled);
    rotary(2).setEnabled(p.enabled);
}

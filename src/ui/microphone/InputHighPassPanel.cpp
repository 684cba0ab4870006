/*
 * Shows and edits a single value, the filter setting, through a power switch and two toggles that
 * exclude each other. While the base class has the panel active, OnTargetChanged connects to the
 * record of the current microphone, and changes come back through OnHighPassChanged on the message
 * thread. Clicks write to the record at once, without waiting for a timer.
 */
#include "ui/microphone/InputHighPassPanel.h"

#include "session/Session.h"
#include "ui/kit/Fonts.h"

InputHighPassPanel::InputHighPassPanel(Session& s, Property_Base<BaseSessionInfo::UID>& t,
                                       Property_Base<PanelID>& current, juce::String title, PanelID next,
                                       PanelID previous, int reserve)
    : InputProcessingPanel(s, t, current, std::move(title), next, previous, reserve)
{
    secondLabel.setText("150 Hz", juce::dontSendNotification);
    for (auto* toggle : { &firstToggle, &secondToggle })
    {
        toggle->onColour = juce::Colour(0xffbdff00u);
        toggle->addListener(this);
    }
    for (auto [toggle, label] : { std::pair { &firstToggle, &firstLabel }, std::pair { &secondToggle, &secondLabel } })
    {
        addAndMakeVisible(*toggle);
        label->setFont(makeAppFont(1, 1.0f).withPointHeight(16.0f));
        label->setJustificationType(juce::Justification::centredLeft);
        label->setColour(juce::Label::textColourId, juce::Colour(0xff000000u));
        addAndMakeVisible(*label);
    }
}

InputHighPassPanel::~InputHighPassPanel()
{
    recordConnection.disconnect();
}

void InputHighPassPanel::resized()
{
    // The base class places the power switch and the navigation bar; the toggles have fixed places
    // of their own.
    InputProcessingPanel::resized();
    firstToggle.setBounds(463, 122, 36, 36);
    firstLabel.setBounds(514, 122, 90, 36);
    secondToggle.setBounds(463, 175, 36, 36);
    secondLabel.setBounds(514, 175, 90, 36);
}

void InputHighPassPanel::OnTargetChanged(BaseSessionInfo::UID uid)
{
    // Comes before the noDevice test, so that going inactive also ends the connection to the old
    // record.
    recordConnection.disconnect();
    if (uid == BaseSessionInfo::noDevice)
        return;
    const bool broadcast = uid.type == BaseSessionInfo::Casko;
    firstLabel.setText(broadcast ? "60 Hz" : "75 Hz", juce::dontSendNotification);
    firstToggle.setDescription(firstLabel.getText());
    secondToggle.setDescription(secondLabel.getText());
    // The second setting is hidden again or brought back at each new target, since one panel
    // serves both sorts of microphone in turn.
    secondToggle.setVisible(! broadcast);
    secondLabel.setVisible(! broadcast);
    auto& hpf = record().hpf[0];
    recordConnection = hpf.changed.connect([this](HighPassFiltrable v) {
        onMessageThread([this, v] { OnHighPassChanged(v); });
    });
    OnHighPassChanged(hpf.get());
}

// Moving the power switch calls OnPowerChanged, which knows only off and low. Without `updating`,
// showing a filter set to high would write low back to the microphone. The former value is
// restored at the end, so a nested call does not lift the guard of the outer one.
void InputHighPassPanel::OnHighPassChanged(HighPassFiltrable v)
{
    const bool before = updating;
    updating = true;
    showPower(v != HighPassFiltrable::off);
    firstToggle.setToggleState(v == HighPassFiltrable::low, juce::dontSendNotification);
    secondToggle.setToggleState(v == HighPassFiltrable::high, juce::dontSendNotification);
    updating = before;
}

void InputHighPassPanel::OnPowerChanged(bool on)
{
    if (updating)
        return;
    // Switching on gives low, whatever was set before: high, then off, then on ends at low.
    record().hpf[0].set(on ? HighPassFiltrable::low : HighPassFiltrable::off);
}

void InputHighPassPanel::buttonClicked(juce::Button* b)
{
    // The choice rests on the record, not on the toggle's state, which the click may have touched
    // already. From low, the second toggle leads to high and the first to off.
    auto& hpf = record().hpf[0];
    if (b == &firstToggle)
        hpf.set(hpf.get() == HighPassFiltrable::low ? HighPassFiltrable::off : HighPassFiltrable::low);
    else if (b == &secondToggle)
        hpf.set(hpf.get() == HighPassFiltrable::high ? HighPassFiltrable::off : HighPassFiltrable::high);
}

/*
 * Builds and runs the timecode panel: a switch, a frame rate list, a real-time switch, the
 * timecode display and a reset button. The controls do not own the settings. User input ends in a
 * write to a property or in the reset signal, and the property's changed signal brings the control
 * up to date. Turning timecode on takes effect at once, while the other changes wait for a
 * confirmation box that answers later. Which controls are usable follows from two properties,
 * timecode on and real-time mode, and is worked out in one method.
 */
#include "ui/kit/Fonts.h"
#include "ui/wireless/DovraSettings.h"
#include "ui/wireless/SkarnSettings.h"
#include "ui/wireless/WirelessConfirmation.h"

namespace {

constexpr juce::uint32 timecodePanelGrey = 0xFF444548;

// Drawn in pure black because the constructor swaps that exact colour for white. A shape added
// here in another colour would keep it.
const char* const timecodeResetSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="12" height="14" viewBox="0 0 12 14">)"
    R"(<path d="M6 2.5a5 5 0 1 1-4.6 3" fill="none" stroke="#000000" stroke-width="1.6"/>)"
    R"(<path d="M6 0v5l3-2.5z" fill="#000000"/>)"
    R"(<path d="M6 12.5a5 5 0 0 1-1.2-.15" fill="none" stroke="#000000" stroke-width="1.6"/></svg>)";

// The position in this table is the numeric value of the frame rate, and the list's item id is
// that value plus one, since JUCE uses id 0 for no selection. "25 fps" stands at index 2 and has
// id 3. Changing the order here without changing the enum would select the wrong rate.
const char* const frameRateTexts[] = { "23.98 fps", "24 fps", "25 fps", "29.97(DF) fps", "29.97 fps", "30 fps" };

} // namespace

SkarnSettings::TimeCodePanel::TimeCodePanel()
    : titleLabel({}, juce::translate("Timecode")), modesButton("Timecode Modes"),
      frameRateLabel({}, juce::translate("Framerate")), realTimeLabel({}, juce::translate("Real Time")),
      resetButton(std::make_unique<ColouredDrawableButton>(ColouredDrawableButton::roundedRectangle)),
      resetLabel({}, juce::translate("Reset"))
{
    const auto regular = makeAppFont(0, 1.0f);
    for (auto* l : { &titleLabel, &frameRateLabel, &realTimeLabel, &resetLabel })
    {
        l->setFont(regular.withPointHeight(14.0f));
        l->setColour(juce::Label::textColourId, juce::Colours::white);
        l->setAccessible(false);
    }
    timecodeDisplay.setFont(regular.withPointHeight(18.0f));
    timecodeDisplay.setColour(juce::Label::textColourId, juce::Colours::white);
    for (auto* l : { &titleLabel, &frameRateLabel, &realTimeLabel })
        l->setJustificationType(juce::Justification::right);
    timecodeDisplay.setJustificationType(juce::Justification::centred);
    resetLabel.setJustificationType(juce::Justification::centredLeft);

    timecodeToggle.setDescription(titleLabel.getText());
    realTimeToggle.setDescription(realTimeLabel.getText());
    for (auto* toggle : { &timecodeToggle, &realTimeToggle })
    {
        toggle->setComponentID(iosStyle);
        // A click must not flip the switch by itself. It moves only when the property changes, so
        // a cancelled confirmation leaves the switch showing the true state with nothing to undo.
        toggle->setClickingTogglesState(false);
        toggle->addListener(this);
    }
    modesButton.setComponentID(diagnosticsStyle);
    modesButton.onClick = [this] { modesRequested(); };

    frameRateBox.addListener(this);
    frameRateBox.setColour(juce::ComboBox::outlineColourId, juce::Colour(0x00000000u));
    frameRateBox.setColour(juce::ComboBox::backgroundColourId, juce::Colour(0xFF000000u));
    frameRateBox.setColour(juce::ComboBox::arrowColourId, juce::Colour(0xFF000000u));
    frameRateBox.setColour(juce::ComboBox::buttonColourId, juce::Colour(0xFF357FE0u));
    frameRateBox.setDescription(frameRateLabel.getText());
    for (int i = 0; i < 6; ++i)
        frameRateBox.addItem(frameRateTexts[i], i + 1);

    if (auto icon = wirelessPictures::fromSvg(timecodeResetSvg))
    {
        icon->replaceColour(juce::Colours::black, juce::Colours::white);
        // The copy is taken after the colour swap, so both images handed to the button are white.
        auto normal = icon->createCopy();
        setButtonImagesRecoloured(*resetButton, normal, icon, {}, {}, {});
    }
    resetButton->offColour = resetButton->onColour = resetButton->borderColour = juce::Colour(0xFF787C7Cu);
    resetButton->fillColour = juce::Colour(timecodePanelGrey);
    resetButton->imageIndentRatio.set(0.28f);
    resetButton->addListener(this);
    resetButton->setDescription(resetLabel.getText());

    for (juce::Component* c : { (juce::Component*) &titleLabel, (juce::Component*) &timecodeToggle,
                                (juce::Component*) &modesButton, (juce::Component*) &frameRateLabel,
                                (juce::Component*) &frameRateBox, (juce::Component*) &realTimeLabel,
                                (juce::Component*) &realTimeToggle, (juce::Component*) resetButton.get(),
                                (juce::Component*) &resetLabel })
        addAndMakeVisible(c);
    // The running timecode is shown between the switch and the reset icon.
    addAndMakeVisible(timecodeDisplay);

    // The panel follows its properties from here on, whoever changes them. The lambdas capture
    // this, so the connections are kept in ownConnections and dropped in the destructor.
    ownConnections.push_back(timecodeEnabled.changed.connect([this](bool v) { OnTimecodeEnabledChanged(v); }));
    ownConnections.push_back(frameRate.changed.connect([this](SkarnRx::FrameRate r) { OnFrameRateChanged(r); }));
    ownConnections.push_back(realTimeMode.changed.connect([this](bool v) { OnRealTimeModeChanged(v); }));
    ownConnections.push_back(timecodeValue.changed.connect([this](unsigned int) { ShowTimecode(); }));

    // The controls are filled from the current values by hand and without notification. With a
    // notification, the frame rate list would report the stored rate to comboBoxChanged as a
    // user's choice and open a confirmation.
    timecodeToggle.setToggleState(timecodeEnabled.get(), juce::dontSendNotification);
    UpdateEnabledState();
    frameRateBox.setSelectedId((int) frameRate.get() + 1, juce::dontSendNotification);
    ShowTimecode();
    realTimeToggle.setToggleState(realTimeMode.get(), juce::dontSendNotification);
    UpdateEnabledState();
}

SkarnSettings::TimeCodePanel::~TimeCodePanel()
{
    // A box still open is deleted with the panel that asked the question. Should its callback
    // still run, it finds its pointer to the panel null and returns.
    if (box != nullptr)
        delete box.getComponent();
    ownConnections.clear();
}

void SkarnSettings::TimeCodePanel::ShowTimecode()
{
    timecodeDisplay.setText(SkarnRx::FormatTimecode(frameRate.get(), timecodeValue.get()), juce::dontSendNotification);
}

void SkarnSettings::TimeCodePanel::OnTimecodeEnabledChanged(bool on)
{
    timecodeToggle.setToggleState(on, juce::dontSendNotification);
    UpdateEnabledState();
}

void SkarnSettings::TimeCodePanel::OnRealTimeModeChanged(bool on)
{
    realTimeToggle.setToggleState(on, juce::dontSendNotification);
    UpdateEnabledState();
}

void SkarnSettings::TimeCodePanel::OnFrameRateChanged(SkarnRx::FrameRate rate)
{
    frameRateBox.setSelectedId((int) rate + 1, juce::dontSendNotification);
    // Formats with the rate passed in by the signal, because the same count of frames reads
    // differently at another rate. The count itself is not touched.
    timecodeDisplay.setText(SkarnRx::FormatTimecode(rate, timecodeValue.get()), juce::dontSendNotification);
}

// Derives the enabled state of the controls from the two properties, so it can be called at any
// time and in any order. The timecode switch is left out on purpose: it has to stay usable to turn
// timecode back on.
void SkarnSettings::TimeCodePanel::UpdateEnabledState()
{
    const bool on = timecodeEnabled.get();
    // Resetting needs timecode on and real-time mode off. With both on, the frame rate list stays
    // usable while the display, the reset button and its label are disabled.
    const bool resettable = on && ! realTimeMode.get();
    for (juce::Component* c : { (juce::Component*) &modesButton, (juce::Component*) &frameRateLabel,
                                (juce::Component*) &frameRateBox, (juce::Component*) &realTimeLabel })
        c->setEnabled(on);
    realTimeToggle.setEnabled(on);
    realTimeToggle.setAlpha(on ? 1.0f : 0.5f);
    timecodeDisplay.setEnabled(resettable);
    resetLabel.setEnabled(resettable);
    resetButton->setEnabled(resettable);
    resetButton->setAlpha(resettable ? 1.0f : 0.5f);
}

void SkarnSettings::TimeCodePanel::CloseConfirmation()
{
    // Ends the open box with 0, the result that Cancel gives, so the waiting question counts as
    // refused.
    if (auto* open = box.getComponent())
        open->exitModalState(0);
    box = nullptr;
}

// Asks one question and runs onContinue or onCancel later, when the box is answered. onCancel may
// be left empty when the control has not moved yet, as with the switches and the reset button.
void SkarnSettings::TimeCodePanel::Confirm(const juce::String& message, std::function<void()> onContinue,
                                           std::function<void()> onCancel)
{
    CloseConfirmation();
    // The answer arrives after this method has returned, and the panel may be gone by then. The
    // callbacks passed in capture a plain this, so the check of this pointer has to come before
    // either of them is called.
    juce::Component::SafePointer<TimeCodePanel> panel(this);
    box = showWirelessConfirmation(*this, message, [panel, onContinue = std::move(onContinue), onCancel = std::move(onCancel)](int result) {
        if (panel == nullptr)
            return;
        panel->box = nullptr;
        // Only result 1 continues. Escape and a box closed by code count as a refusal.
        if (result == 1)
            onContinue();
        else if (onCancel)
            onCancel();
    });
}

// Writes properties or fires the reset signal and leaves the controls alone. Turning timecode off
// is confirmed because it deletes settings on the receiver; turning it on is not.
void SkarnSettings::TimeCodePanel::buttonClicked(juce::Button* button)
{
    if (button == &timecodeToggle)
    {
        if (! timecodeEnabled.get())
            timecodeEnabled.set(true);
        else
            Confirm("Are you sure you want to turn off timecode?\nThis will delete all current timecode settings from the RX",
                    [this] { timecodeEnabled.set(false); });
    }
    else if (button == &realTimeToggle)
        Confirm("Changing this mode will interfere with any ongoing recordings. Do you want to continue?",
                [this] { realTimeMode.set(! realTimeMode.get()); });
    else if (button == resetButton.get())
        Confirm("This will reset your timecode to 00:00:00:00", [this] { resetRequested(); });
}

// Unlike the switches, the list already shows the new choice when this runs, so a refusal has to
// put the old one back. The choice is copied into the callback as a number: id 4 becomes rate 3,
// "29.97(DF) fps".
void SkarnSettings::TimeCodePanel::comboBoxChanged(juce::ComboBox*)
{
    const int chosen = frameRateBox.getSelectedId();
    // The property still holds the old rate here, because only onContinue writes it. Selecting
    // without notification keeps this from asking again.
    auto revert = [this] {
        frameRateBox.setSelectedId((int) frameRate.get() + 1, juce::dontSendNotification);
        ShowTimecode();
    };
    // In real-time mode the message leaves out the reset to zero and speaks only of a new
    // recording.
    const juce::String message = realTimeMode.get()
                                     ? "This will start a new recording. Do you want to continue?"
                                     : "This will reset your timecode to 00:00:00:00 and start a new recording.";
    Confirm(message, [this, chosen] { frameRate.set(SkarnRx::FrameRate(chosen - 1)); }, revert);
}

void SkarnSettings::TimeCodePanel::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(timecodePanelGrey));
}

void SkarnSettings::TimeCodePanel::resized()
{
    const int W = getWidth(), H = getHeight();
    int y = 0;
    // Takes the next row from the top, clamped to the panel's height. The rows start at 22, 77 and
    // 138 and end at 166; in a panel 150 high the third shrinks to 12, and rows never get a
    // negative height.
    auto row = [&](int gap, int h) {
        y = std::min(H, y + gap);
        const int rh = std::min(h, H - y);
        juce::Rectangle<int> r(0, y, W, rh);
        y += rh;
        return r;
    };
    // Takes up to w pixels from the left of the row and shortens the row by them. Calls that
    // ignore the result make the gaps.
    auto cut = [](juce::Rectangle<int>& r, int w) { return r.removeFromLeft(std::min(w, r.getWidth())); };
    // Centres a fixed size in a cell. The 26 high switch sits 2 below the top of the 30 high first
    // row.
    auto centred = [](juce::Component& c, juce::Rectangle<int> cell, int w, int h) {
        c.setBounds(cell.getX() + (cell.getWidth() - w) / 2, cell.getY() + (cell.getHeight() - h) / 2, w, h);
    };

    auto first = row(22, 30);
    titleLabel.setBounds(cut(first, 192));
    cut(first, 13);
    centred(timecodeToggle, cut(first, 46), 46, 26);
    cut(first, 20);
    modesButton.setBounds(cut(first, 150));

    auto second = row(25, 29);
    frameRateLabel.setBounds(cut(second, 192));
    cut(second, 13);
    frameRateBox.setBounds(cut(second, 113));

    auto third = row(32, 28);
    realTimeLabel.setBounds(cut(third, 192));
    cut(third, 13);
    centred(realTimeToggle, cut(third, 46), 46, 26);
    // The display (the whole "hh:mm:ss:ff" at 18 points), the reset icon, a gap and "Reset".
    const auto display = cut(third, 120);
    timecodeDisplay.setBounds(display.getX(), display.getY() - 2, display.getWidth(), display.getHeight());
    resetButton->setBounds(cut(third, 28));
    cut(third, 10);
    // The label takes whatever is left of the row, which begins 409 pixels from the left edge.
    resetLabel.setBounds(third);
}

/*
 * Follows one device through a reset, driven by the shared resetting signal. True notes the
 * current device, starts listening to the session and shows the waiting text with the bar; when
 * the session reports that device and lists it as active, the bar gives way to the button. The
 * button emits false on the same signal, which ends the listening here and reaches the signal's
 * other listeners too.
 */
#include "ui/kit/ResetDeviceComp.h"

#include "ui/kit/Fonts.h"

#include <algorithm>

ResetDeviceComp::DoneButton::DoneButton() : juce::Button("Done")
{
    label.setText(juce::translate("DONE"), juce::dontSendNotification);
    label.setFont(makeAppFont(0, 1.0f).withPointHeight(19.0f));
    label.setJustificationType(juce::Justification::centred);
    label.setColour(juce::Label::textColourId, juce::Colour(0xffffffffu));
    label.setColour(juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    label.setInterceptsMouseClicks(false, false);
    // Hidden from screen readers so that the button is found as one element; its translated
    // caption is passed on as the button's description instead.
    label.setAccessible(false);
    addAndMakeVisible(label);
    setDescription(label.getText());
    setOpaque(false);
}

void ResetDeviceComp::DoneButton::paintButton(juce::Graphics& g, bool, bool isDown)
{
    g.setColour(juce::Colour(isDown ? 0xff3b629du : 0xff538addu));
    g.fillRoundedRectangle(getLocalBounds().toFloat(), 5.0f);
}

void ResetDeviceComp::DoneButton::resized()
{
    label.setBounds(getLocalBounds());
}

ResetDeviceComp::ResetDeviceComp(Session& s, Property_Base<BaseSessionInfo::UID>& device,
                                 sigslot::signal_st<bool>& r)
    : session(s), currentDevice(device), resetting(r)
{
    setOpaque(false);
    title.setFont(makeAppFont(0, 1.0f).withPointHeight(21.0f));
    title.setJustificationType(juce::Justification::centred);
    title.setColour(juce::Label::textColourId, juce::Colour(0xffffffffu));
    title.setOpaque(false);
    title.setInterceptsMouseClicks(false, false);
    addAndMakeVisible(title);

    progressBar.setPercentageDisplay(false);
    progressBar.setColour(juce::ProgressBar::backgroundColourId, juce::Colour(0xffffffffu));
    progressBar.setColour(juce::ProgressBar::foregroundColourId, juce::Colour(0xff65c979u));
    progressBar.setInterceptsMouseClicks(false, false);
    addChildComponent(progressBar);

    doneButton = std::make_unique<DoneButton>();
    // Emitting instead of hiding directly lets this panel's own handler and the window around it
    // react to the same event.
    doneButton->onClick = [this] { resetting(false); };
    addChildComponent(*doneButton);

    message = std::make_unique<MultilineLabel>();
    message->setOpaque(false);
    message->fontHeight = 16.0f;
    message->maxLines = 2;
    addAndMakeVisible(*message);

    // Connected last, because the handler uses the message, the bar and the button made above.
    resettingConnection = resetting.connect([this](bool r2) { OnResettingChanged(r2); });
}

ResetDeviceComp::~ResetDeviceComp() = default;

void ResetDeviceComp::SetTexts(const juce::String& titleText, const juce::String& messageText)
{
    title.setText(juce::translate(titleText), juce::dontSendNotification);
    message->setText(juce::translate(messageText));
    // Built from the strings on show, so the description is in the translated language as well.
    setDescription(title.getText() + " " + message->text);
}

void ResetDeviceComp::OnResettingChanged(bool r)
{
    if (r)
    {
        // The device is noted at the start, so a later change of currentDevice does not alter
        // which one is waited for.
        target = currentDevice.get();
        deviceConnection = session.deviceChanged.connect([this](BaseSessionInfo::UID uid) { OnDeviceAdded(uid); });
        SetTexts("Resetting Device", "Please do not disconnect or turn off your device\nwhile your device is being reset.");
        progressBar.setVisible(true);
        doneButton->setVisible(false);
    }
    else
    {
        // The texts and the bar stay as they are; the next true sets them back to the waiting
        // state.
        target = BaseSessionInfo::noDevice;
        deviceConnection.disconnect();
    }
}

void ResetDeviceComp::OnDeviceAdded(BaseSessionInfo::UID uid)
{
    if (uid != target)
        return;
    // The signal carries only a UID, so the list decides whether the device is present. If it is
    // not, the panel goes on waiting.
    const auto active = session.GetActiveDeviceUids();
    if (std::find(active.begin(), active.end(), uid) == active.end())
        return;
    SetTexts("Reset Complete", "Device Reset completed successfully.");
    progressBar.setVisible(false);
    doneButton->setVisible(true);
}

void ResetDeviceComp::paint(juce::Graphics& g)
{
    g.setColour(juce::Colour(0xff232323u));
    g.fillRoundedRectangle(getLocalBounds().toFloat(), 13.0f);
}

void ResetDeviceComp::resized()
{
    auto area = getLocalBounds();
    // Rows are cut from the bottom up. At 468 x 206 the strip starts at 125, the message at 53 and
    // the title at 23. The bar and the button can share the strip because only one of them is
    // visible at a time.
    const auto strip = area.removeFromBottom(std::min(area.getHeight(), 81));
    progressBar.setBounds(strip.withSizeKeepingCentre(344, 24));
    doneButton->setBounds(strip.withSizeKeepingCentre(200, 37));
    message->setBounds(area.removeFromBottom(std::min(area.getHeight(), 72)));
    title.setBounds(area.removeFromBottom(std::min(area.getHeight(), 30)));
}

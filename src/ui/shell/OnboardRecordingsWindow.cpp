#include "ui/shell/OnboardRecordingsWindow.h"

#include "library/ApplicationSettings.h"
#include "session/TessivSession.h"
#include "ui/kit/Fonts.h"
#include "ui/kit/WindowPlacement.h"

#include <algorithm>

namespace {

using UID = BaseSessionInfo::UID;

bool hasOnboardStorage(std::int32_t type)
{
    return type == BaseSessionInfo::SkarnTx || type == BaseSessionInfo::KestoTx;
}

} // namespace

OnboardRecordingsComponent::OnboardRecordingsComponent(TessivSession& s, ApplicationSettings& a,
                                                       Property_Base<UID>& current, Property_Base<bool>& shn)
    : session(s), settings(a), currentDevice(current), shown(shn)
{
    continueButton.setComponentID("diagnosticsStyle");
    // In the dialog's own text size.
    dontAskToggle.getProperties().set(fontSizeKey, 14.0);
    addAndMakeVisible(dontAskToggle);
    addAndMakeVisible(continueButton);
    continueButton.setColour(juce::TextButton::buttonColourId, juce::Colour(0xff3d8ae4u));
    continueButton.setColour(juce::TextButton::buttonOnColourId, juce::Colour(0xff3d8ae4u));
    continueButton.setColour(juce::TextButton::textColourOffId, juce::Colours::white);
    continueButton.setColour(juce::TextButton::textColourOnId, juce::Colours::white);
    continueButton.addListener(this);
    setSize(468, 200);
    connections.emplace_back(
        shown.changed.connect([this](bool) { dontAskToggle.setToggleState(false, juce::dontSendNotification); }));
    connections.emplace_back(session.transmittersOutOfCase.changed.connect(
        [this](const std::vector<UID>& list) { OnCandidatesChanged(list); }));
}

OnboardRecordingsComponent::~OnboardRecordingsComponent()
{
    connections.clear();
}

void OnboardRecordingsComponent::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(0xff232323u));
    g.setColour(juce::Colours::white);
    const int w = getWidth(), h = getHeight();
    g.setFont(makeAppFont(1, 1.0f).withPointHeight(14.0f));
    const int strip = std::min(h, 20);
    g.drawText("Onboard Recordings", 0, 0, w, strip, juce::Justification::centred, true);

    g.setFont(makeAppFont(0, 1.0f).withPointHeight(14.0f));
    int rest = h - strip;
    int y = strip + std::min(rest, 19);
    rest -= std::min(rest, 19);
    if (rest < 40)
        y += (rest - 40) / 2;
    g.drawFittedText("For the best experience, we recommend accessing your recordings by connecting via the charge case",
                     (w - 370) / 2, y, 370, 40, juce::Justification::centred, 2, 0.0f);
}

void OnboardRecordingsComponent::resized()
{
    const int w = getWidth();
    int rest = getHeight();
    int y = 0;
    const auto take = [&](int n) {
        const int piece = std::min(rest, n);
        rest -= piece;
        const int at = y;
        y += piece;
        return std::pair { at, piece };
    };
    take(97);
    const auto [toggleY, toggleRow] = take(20);
    dontAskToggle.setBounds((w - 160) / 2, toggleY + (toggleRow - 20) / 2, 160, 20);
    take(19);
    const auto [buttonY, buttonRow] = take(27);
    continueButton.setBounds((w - 149) / 2, buttonY + (buttonRow - 27) / 2, 149, 27);
}

void OnboardRecordingsComponent::buttonClicked(juce::Button* button)
{
    if (button != &continueButton)
        return;
    if (dontAskToggle.getToggleState())
        settings.dontAskAutomount.set(true);
    shown.set(false);
    OpenStorageAccess();
}

void OnboardRecordingsComponent::OnCandidatesChanged(const std::vector<UID>& candidates)
{
    if (candidates.empty())
        shown.set(false);
    else if (! settings.dontAskAutomount.get())
        shown.set(true);
    else
    {
        OpenStorageAccess();
        shown.set(false);
    }
}

void OnboardRecordingsComponent::OpenStorageAccess()
{
    // A copy: asking for a transmitter's storage changes the list.
    const auto candidates = session.transmittersOutOfCase.get();
    for (const auto& uid : candidates)
    {
        if (! hasOnboardStorage(uid.type))
            continue;
        auto& storage = session.GetWirelessInfo(uid);
        if (storage.massStorageState.get() != MassStorageState::ended)
            storage.massStorageState.set(MassStorageState::requested);
    }
    const auto active = session.GetActiveDeviceUids();
    if (active.size() == 1 && hasOnboardStorage(active.front().type))
        currentDevice.set(active.front());
}

//==============================================================================

OnboardRecordingsWindow::LookAndFeel::~LookAndFeel() = default;

void OnboardRecordingsWindow::LookAndFeel::drawDocumentWindowTitleBar(juce::DocumentWindow&, juce::Graphics& g,
                                                                      int w, int h, int, int, const juce::Image*,
                                                                      bool)
{
    g.setColour(juce::Colour(0xff232323u));
    g.fillRect(0, 0, w, h);
}

OnboardRecordingsWindow::OnboardRecordingsWindow(TessivSession& session, ApplicationSettings& settings,
                                                 Property_Base<UID>& currentDevice, juce::Component* over)
    : juce::DocumentWindow({}, juce::Colour(0x00000000u), 0, false), centreOver(over)
{
    component = std::make_unique<OnboardRecordingsComponent>(session, settings, currentDevice, shown);
    look = std::make_unique<LookAndFeel>();
    setUsingNativeTitleBar(false);
    setTitleBarHeight(27);
    setContentNonOwned(component.get(), true);
    shownConnection = shown.changed.connect([this](bool v) { OnShownChanged(v); });
    setLookAndFeel(look.get());
}

OnboardRecordingsWindow::~OnboardRecordingsWindow()
{
    shownConnection.disconnect();
    setLookAndFeel(nullptr);
    clearContentComponent();
}

int OnboardRecordingsWindow::getDesktopWindowStyleFlags() const
{
    return juce::ComponentPeer::windowHasDropShadow;
}

void OnboardRecordingsWindow::closeButtonPressed() {}

void OnboardRecordingsWindow::OnShownChanged(bool value)
{
    if (! value)
    {
        removeFromDesktop();
        return;
    }
    if (! (isOnDesktop() && isVisible()))
    {
        addToDesktop(getDesktopWindowStyleFlags());
        setAlwaysOnTop(true);
        centreOverWindowOf(*this, centreOver.getComponent());
        setVisible(true);
    }
    toFront(true);
}

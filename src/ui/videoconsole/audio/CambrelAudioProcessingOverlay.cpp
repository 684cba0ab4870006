#include "ui/videoconsole/audio/CambrelAudioProcessingOverlay.h"

#include "ui/videoconsole/audio/CambrelAudioProcessingComponent.h"

#include "ui/kit/AccessibleControl.h"

CambrelAudioProcessingOverlay::CambrelAudioProcessingOverlay(Session& session,
                                                             Property_Base<BaseSessionInfo::UID>& currentDevice,
                                                             Property_Base<CambrelInfo::MixType>& currentMix,
                                                             CambrelDialogues& dialogues)
    : page(std::make_unique<CambrelAudioProcessingComponent>(session, currentDevice, selectedSource, currentMix, mode,
                                                              holdOpen, closeRequested, dialogues))
{
    setWantsKeyboardFocus(true);
    addAndMakeVisible(*page);
    connections.emplace_back(mode.changed.connect([this](ModeType m) { OnModeChanged(m); }));
    connections.emplace_back(closeRequested.connect([this] { OnCloseRequested(); }));
}

CambrelAudioProcessingOverlay::~CambrelAudioProcessingOverlay()
{
    connections.clear();
    page.reset();
}

void CambrelAudioProcessingOverlay::OnModeChanged(ModeType m)
{
    setVisible(m != ModeType::None);
    if (isShowing())
        grabKeyboardFocus();
}

void CambrelAudioProcessingOverlay::OnCloseRequested()
{
    mode.set(ModeType::None);
    selectedSource.set((CambrelInfo::AudioSourceType) -1);
}

void CambrelAudioProcessingOverlay::mouseDown(const juce::MouseEvent& e)
{
    if (! page->getScreenBounds().contains(e.getScreenPosition()))
        closeRequested();
}

void CambrelAudioProcessingOverlay::focusOfChildComponentChanged(FocusChangeType)
{
    if (holdOpen.get() || mode.get() == ModeType::None)
        return;
    // No component focused: the window has handed the keyboard to another window, as it does to
    // a pop-up menu of the page when the menu is clicked. The user has not left the page.
    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    if (focused != nullptr && focused != this && ! isParentOf(focused))
        closeRequested();
}

void CambrelAudioProcessingOverlay::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(0x80000000u));
}

void CambrelAudioProcessingOverlay::resized()
{
    const int y = 8 - (pageHeight - juce::jmin(getHeight() - 8, pageHeight)) / 2;
    page->setBounds((getWidth() - pageWidth) / 2, y, pageWidth, pageHeight);
}

std::unique_ptr<juce::AccessibilityHandler> CambrelAudioProcessingOverlay::createAccessibilityHandler()
{
    // It takes the keyboard for its Escape: a screen reader meets it as the group of its panel.
    return AccessibleControl { .role = juce::AccessibilityRole::group,
                               .title = [] { return juce::translate("Processing"); } }
        .handlerFor(*this);
}

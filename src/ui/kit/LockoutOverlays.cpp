#include "ui/kit/LockoutOverlays.h"

LockoutOverlays::LockoutOverlays(unsigned kind) : juce::DialogWindow("lockout", juce::Colour(0x00000000u), true, false)
{
    setTitleBarButtonsRequired(juce::DocumentWindow::closeButton, false);
    content = std::make_unique<LockoutOverlayComponent>(kind);
    setOpaque(false);
    setResizable(false, false);
    setContentNonOwned(content.get(), false);
    setDescription(content->message->text);
    // On the desktop once it is see-through: a window made before setOpaque(false) is made again.
    juce::TopLevelWindow::addToDesktop();
    showConnection = show.connect([this](bool visible) { setVisible(visible); });
}

LockoutOverlays::~LockoutOverlays()
{
    showConnection.disconnect();
    clearContentComponent();
    content.reset();
}

void LockoutOverlays::closeButtonPressed()
{
}

bool LockoutOverlays::escapeKeyPressed()
{
    closeButtonPressed();
    return true;
}

void LockoutOverlays::resized()
{
    juce::DialogWindow::resized();
    if (content != nullptr)
        content->setBounds(getLocalBounds());
    // The veil covers the whole window, title bar included; the close button stays on top of
    // it, where it can be clicked (to no effect).
    if (auto* close = getCloseButton())
        close->toFront(false);
}

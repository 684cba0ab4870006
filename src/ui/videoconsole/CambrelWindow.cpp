#include "ui/videoconsole/CambrelWindow.h"

#include "ui/kit/WindowPlacement.h"
#include "ui/videoconsole/CambrelArtwork.h"

CambrelWindow::CambrelWindow(Session& s, juce::Point<int> size)
    : juce::DocumentWindow("CAMBREL", juce::Colour(0xFF000000), juce::DocumentWindow::allButtons, false),
      session(s), contentSize(size),
      titleLook(std::make_unique<CambrelLookAndFeelWithTitlebar>(s, windowDevice, cambrelArtwork::titleArtwork()))
{
    setLookAndFeel(titleLook.get());
    setUsingNativeTitleBar(false);
    setTitleBarHeight(titleBarHeight);
    setTitleBarButtonsRequired(juce::DocumentWindow::allButtons, false);
    resized();
    repaint();
}

CambrelWindow::~CambrelWindow()
{
    // The look goes first, so that the title bar's panel (made by it) is gone before the
    // properties it listens to.
    setLookAndFeel(nullptr);
    for (auto& c : connections)
        c.disconnect();
    titleLook.reset();
}

CambrelLookAndFeelWithTitlebar::CustomPanel* CambrelWindow::titlePanel() const
{
    return dynamic_cast<CambrelLookAndFeelWithTitlebar::CustomPanel*>(getMaximiseButton());
}

void CambrelWindow::closeButtonPressed()
{
    // Unbound first: the content lets go of what it holds of the window (the scene builder's
    // OpenGL surface) while the window is still on the desktop.
    windowDevice.set(BaseSessionInfo::noDevice);
    removeFromDesktop();
}

void CambrelWindow::maximiseButtonPressed() {}

void CambrelWindow::ShowCentredOn(juce::Component& target)
{
    if (! (isOnDesktop() && isVisible()))
    {
        // Placed before it goes on the desktop, so that its window is made where it belongs.
        centreOver(*this, &target);
        addToDesktop();
        setVisible(true);
    }
    toFront(true);
}

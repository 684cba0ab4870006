/*
 * Puts the show page into a window of its own and controls when that window opens and closes. The
 * close button and a change of the target device both raise closeRequested, and OnCloseRequested
 * alone decides whether the window goes, refusing while the page's progress cover is up. Closing
 * takes the window off the desktop but keeps it and its page alive, so Open can bring the same
 * page back.
 */
#include "ui/videoconsole/CambrelShowWindow.h"

#include "ui/kit/CloseButton.h"
#include "ui/kit/WindowPlacement.h"

CambrelShowWindow::LookAndFeel::LookAndFeel() = default;
CambrelShowWindow::LookAndFeel::~LookAndFeel() = default;

void CambrelShowWindow::LookAndFeel::drawDocumentWindowTitleBar(juce::DocumentWindow&, juce::Graphics& g, int w, int h,
                                                                int, int, const juce::Image*, bool)
{
    g.setColour(juce::Colour(0xff000000u));
    g.fillRect(0, 0, w, h);
}

juce::Button* CambrelShowWindow::LookAndFeel::createDocumentWindowButton(int buttonType)
{
    // The window takes ownership of the returned button. It was created with the close button
    // only, so the other types yield null.
    if (buttonType == juce::DocumentWindow::closeButton)
        return new CloseButton({});
    return nullptr;
}

void CambrelShowWindow::LookAndFeel::positionDocumentWindowButtons(juce::DocumentWindow&, int x, int y, int w, int h,
                                                                   juce::Button*, juce::Button*, juce::Button* close,
                                                                   bool)
{
    if (close == nullptr)
        return;
    // For a 28-pixel bar at 0, 0 the slot spans x 5 to 23, which puts the 18-pixel button at 5, 5.
    // The minimums keep the slot inside a very narrow bar.
    auto bar = juce::Rectangle<int>(x, y, w, h);
    bar.removeFromLeft(std::min(w, 5));
    const auto slot = bar.removeFromLeft(std::min(bar.getWidth(), 18));
    close->setBounds(slot.getCentreX() - 9, y + (h - 18) / 2, 18, 18);
}

CambrelShowWindow::CambrelShowWindow(Session& session, Property_Base<BaseSessionInfo::UID>& target,
                                     Property_Base<bool>& editable)
    : juce::DocumentWindow({}, juce::Colour(0x00000000u), juce::DocumentWindow::closeButton, false),
      page(session, target, editable)
{
    setUsingNativeTitleBar(false);
    setTitleBarHeight(titleBarHeight);
    // (The title is spoken; the title bar draws none.)
    setTitle(juce::translate("Show"));
    // The page is a member, so the window must not delete it. The second argument makes the window
    // take its size from the page.
    setContentNonOwned(&page, true);
    setResizable(false, false);
    connections.emplace_back(closeRequested.connect([this] { OnCloseRequested(); }));
    connections.emplace_back(target.changed.connect([this](BaseSessionInfo::UID) { closeRequested(); }));
    connections.emplace_back(page.progressOverlay.shown.changed.connect([this](bool v) { ApplyOverlayShown(v); }));
    // Setting the look makes the window rebuild its title bar buttons, so the close button comes
    // from createDocumentWindowButton.
    setLookAndFeel(&look);
}

CambrelShowWindow::~CambrelShowWindow()
{
    // Connections go first: the page lowers its cover while being destroyed, and that must not
    // call back into this window. The page is then detached, and the look is released before it is
    // destroyed.
    connections.clear();
    clearContentComponent();
    setLookAndFeel(nullptr);
}

void CambrelShowWindow::ApplyOverlayShown(bool shown)
{
    if (auto* close = getCloseButton())
    {
        close->setEnabled(! shown);
        close->setAlpha(shown ? 0.5f : 1.0f);
    }
}

void CambrelShowWindow::closeButtonPressed()
{
    closeRequested();
}

void CambrelShowWindow::OnCloseRequested()
{
    // A disabled button does not stop a close caused by a device change, so the cover is tested
    // here as well.
    if (page.progressOverlay.shown.get())
        return;
    removeFromDesktop();
    isOpen.set(false);
}

void CambrelShowWindow::Open(juce::Component* around)
{
    // Closing leaves the visible flag set, so being on the desktop is tested too. A window that is
    // already open keeps its place and only comes to the front.
    if (! (isOnDesktop() && isVisible()))
    {
        addToDesktop(getDesktopWindowStyleFlags() | juce::ComponentPeer::windowHasDropShadow);
        setAlwaysOnTop(true);
        centreOverWindowOf(*this, around);
        setVisible(true);
    }
    toFront(true);
    isOpen.set(true);
}

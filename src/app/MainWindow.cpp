#include "app/MainWindow.h"

#include "app/MainComponent.h"
#include "app/TessivEngine.h"
#include "ui/kit/TessivLookAndFeelWithTitlebar.h"

MainWindow::MainWindow(const juce::String& title, TessivEngine& engine, OutputDeviceWatcher& watcher,
                       ApplicationSettings& settings, sigslot::signal_st<>& restartRequested)
    : juce::DocumentWindow(title, juce::Colour(0x00000000), juce::DocumentWindow::allButtons)
{
    titleBarLook = std::make_unique<TessivLookAndFeelWithTitlebar>(
        windowColour, engine.backRequested, engine.appSettingsShown, engine.bravixUIMode, *engine.views->currentShow,
        engine.currentDevice, engine.selectedDevice, engine.interactionEnabled, engine.cambrelProgressMessage);
    setLookAndFeel(titleBarLook.get());
    setWantsKeyboardFocus(false);
    setUsingNativeTitleBar(false);
    setTitleBarHeight(titleBarHeight);

    auto& views = *engine.views;
    setContentOwned(new MainComponent(engine, *engine.session, settings, watcher, dimmed, restartRequested,
                                      *engine.session->syncClient, *views.brightness, *views.soundPads,
                                      *views.currentShow, *views.soundPadsRecorder, windowColour),
                    true);
    centreWithSize(getWidth(), getHeight());
    setVisible(true);
    fixedSize = std::make_unique<platform::FixedWindowSize>(*this);

    // Lives as long as the property.
    windowColour.changed.connect([this](const juce::Colour&) { repaint(); });
}

MainWindow::~MainWindow()
{
    clearContentComponent();
    setLookAndFeel(nullptr);
    titleBarLook.reset();
}

void MainWindow::closeButtonPressed()
{
    if (auto* app = juce::JUCEApplicationBase::getInstance())
        app->systemRequestedQuit();
}

void MainWindow::maximiseButtonPressed()
{
}

void MainWindow::activeWindowStatusChanged()
{
    juce::DocumentWindow::activeWindowStatusChanged();
    // JUCE enables the title-bar buttons only while the window is active, which takes a focused
    // component inside it, and this window takes no keyboard focus. Keep them enabled, so that a
    // click on them works whichever window has the focus (a modal box still blocks them).
    for (auto* button : { getMinimiseButton(), getMaximiseButton(), getCloseButton() })
        if (button != nullptr)
            button->setEnabled(true);
}

void MainWindow::parentHierarchyChanged()
{
    juce::DocumentWindow::parentHierarchyChanged();
    // JUCE made the native window afresh.
    if (fixedSize != nullptr)
        fixedSize->windowChanged();
    if (auto* peer = getPeer(); peer != nullptr && windowIcon.isValid())
        peer->setIcon(windowIcon);
}

void MainWindow::setWindowIcon(const juce::Image& picture)
{
    windowIcon = picture;
    if (auto* peer = getPeer(); peer != nullptr && windowIcon.isValid())
        peer->setIcon(windowIcon);
}

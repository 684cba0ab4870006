// The application's only top-level window.
#pragma once

#include "core/Property_Base.h"
#include "platform/FixedWindowSize.h"
#include "ui/kit/AccessibleControl.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class TessivEngine;
class OutputDeviceWatcher;
class ApplicationSettings;
class TessivLookAndFeelWithTitlebar;

class MainWindow final : public juce::DocumentWindow
{
public:
    // Tab passes over what screen readers do not find.
    std::unique_ptr<juce::ComponentTraverser> createKeyboardFocusTraverser() override
    {
        return std::make_unique<ScreenReaderFocusOrder>();
    }
    static constexpr int titleBarHeight = 71;

    MainWindow(const juce::String& title, TessivEngine& engine, OutputDeviceWatcher& watcher,
               ApplicationSettings& settings, sigslot::signal_st<>& restartRequested);
    ~MainWindow() override;

    void closeButtonPressed() override;
    void maximiseButtonPressed() override;
    void activeWindowStatusChanged() override;
    void parentHierarchyChanged() override;

    // The picture window managers and task bars show for the window (X11's _NET_WM_ICON); kept
    // for a native window JUCE makes afresh. An invalid image sets none.
    void setWindowIcon(const juce::Image& picture);

    // The title bar's fill; fully transparent leaves the title bar unfilled.
    Property_Base<juce::Colour> windowColour { juce::Colour(0x00000000) };
    // True while a modal overlay or tool window covers the window.
    Property_Base<bool> dimmed { false };

private:
    std::unique_ptr<TessivLookAndFeelWithTitlebar> titleBarLook;
    // The window manager keeps the window at its size (set up once the window is laid out).
    std::unique_ptr<platform::FixedWindowSize> fixedSize;
    juce::Image windowIcon;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MainWindow)
};

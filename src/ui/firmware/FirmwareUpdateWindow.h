// The firmware-update window: a desktop window of its own (not a child of the main window) with
// its content, `FirmwareUpdateComponent`. The main component makes it once and keeps it; it opens
// it on the user's request and reads `busy` before acting on other requests.
#pragma once

#include "core/Property_Base.h"
#include "platform/Clock.h"
#include "ui/firmware/FirmwareUpdateComponent.h"
#include "ui/kit/AccessibleControl.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class FirmwareUpdateWindow : public juce::DocumentWindow
{
public:
    // Tab passes over what screen readers do not find.
    std::unique_ptr<juce::ComponentTraverser> createKeyboardFocusTraverser() override
    {
        return std::make_unique<ScreenReaderFocusOrder>();
    }
    // Has a task-bar entry and a drop shadow; no native title bar, not resizable, no window buttons.
    static constexpr int styleFlags = juce::ComponentPeer::windowAppearsOnTaskbar | juce::ComponentPeer::windowHasDropShadow;

    FirmwareUpdateWindow(Session& session, HidDevices& hidDevices, FirmwareUpdater& updater, LumoBackUp& backUp,
                         LumoFactoryResetter& resetter, FirmwareDataOTA& firmwareData,
                         platform::Clock& clock = platform::systemClock());
    ~FirmwareUpdateWindow() override;

    // True while the window is on screen.
    Property_Base<bool> shown { false };
    // True while a job started from this window runs.
    Property_Base<bool> busy { false };

    // Puts the window on the desktop when it is not there yet (always on top, centred over
    // `centreOver`, or over the screen without one), shows it, brings it to the front and sets `shown`.
    void Open(juce::Component* centreOver);

    int getDesktopWindowStyleFlags() const override { return styleFlags; }
    void closeButtonPressed() override {}

    FirmwareUpdateComponent& Content() noexcept { return *content; }

private:
    void OnCloseRequested();

    std::unique_ptr<FirmwareUpdateComponent> content;
    sigslot::scoped_connection closeLink;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(FirmwareUpdateWindow)
};

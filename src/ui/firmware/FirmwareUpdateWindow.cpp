#include "ui/firmware/FirmwareUpdateWindow.h"

FirmwareUpdateWindow::FirmwareUpdateWindow(Session& session, HidDevices& hidDevices, FirmwareUpdater& updater,
                                           LumoBackUp& backUp, LumoFactoryResetter& resetter,
                                           FirmwareDataOTA& firmwareData, platform::Clock& clock)
    : juce::DocumentWindow({}, juce::Colour(0x00000000u), 0, false)
{
    content = std::make_unique<FirmwareUpdateComponent>(session, hidDevices, updater, backUp, resetter, firmwareData,
                                                        shown, busy, clock);
    setUsingNativeTitleBar(false);
    setTitleBarHeight(21);
    setResizable(false, false);
    setContentNonOwned(content.get(), true);
    closeLink = content->closeRequested.connect([this] { OnCloseRequested(); });
}

FirmwareUpdateWindow::~FirmwareUpdateWindow()
{
    closeLink.disconnect();
    clearContentComponent();
    content.reset();
}

void FirmwareUpdateWindow::Open(juce::Component* centreOver)
{
    if (! isOnDesktop())
    {
        addToDesktop(getDesktopWindowStyleFlags());
        setAlwaysOnTop(true);
        centreAroundComponent(centreOver, getWidth(), getHeight());
    }
    setVisible(true);
    toFront(true);
    shown.set(true);
}

void FirmwareUpdateWindow::OnCloseRequested()
{
    removeFromDesktop();
    shown.set(false);
}

// The wireless diagnostics tool window and its content.
// (Placeholder until the window lands: the shown flag and the content's finish signal.)
#pragma once

#include "core/Property_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class HidDevices;
class LumoChecker;
class Session;

class WirelessDiagnosticsComponent : public juce::Component
{
public:
    WirelessDiagnosticsComponent(HidDevices&, Session&, LumoChecker&, sigslot::signal_st<>& /*showFirmwareUpdate*/,
                                 Property_Base<bool>& /*shown*/)
    {
        setSize(600, 420);
    }

    // The wizard is done; the window closes.
    sigslot::signal_st<> finished;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(WirelessDiagnosticsComponent)
};

class WirelessDiagnosticsWindow : public juce::DocumentWindow
{
public:
    WirelessDiagnosticsWindow(HidDevices& hid, Session& session, LumoChecker& checker,
                              sigslot::signal_st<>& showFirmwareUpdate)
        : juce::DocumentWindow({}, juce::Colour(0x00000000), 0, false)
    {
        content = std::make_unique<WirelessDiagnosticsComponent>(hid, session, checker, showFirmwareUpdate, shown);
        setUsingNativeTitleBar(false);
        setTitleBarHeight(21);
        setResizable(false, false);
        setContentNonOwned(content.get(), true);
        finishLink = content->finished.connect([this] {
            removeFromDesktop();
            shown.set(false);
        });
    }

    ~WirelessDiagnosticsWindow() override { clearContentComponent(); }

    Property_Base<bool> shown { false };

    WirelessDiagnosticsComponent& Content() noexcept { return *content; }

    void closeButtonPressed() override {}

private:
    std::unique_ptr<WirelessDiagnosticsComponent> content;
    sigslot::scoped_connection finishLink;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(WirelessDiagnosticsWindow)
};

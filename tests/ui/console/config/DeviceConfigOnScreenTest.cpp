// The device configuration screen in a window of its own under openbox, worked with real mouse
// and key events through the X server: "Display", a drag on the display brightness slider,
// "Output", "Processing", "Master Levorix", the power switch and Escape. What it did is read at
// the console's end of the tree link.
#include "transport/QuorVendorId.h"
#include "ui/console/config/DeviceConfigPanel.h"

#include "support/OwnDisplay.h"
#include "support/PageRig.h"
#include "support/XWindows.h"

#include <gtest/gtest.h>

using namespace tessiv::test;

namespace configOnScreenTests {

// A real DeviceConfigPanel is worked by xdotool events, and each step is checked at two ends: the
// panel's own members and the state tree of the rig's console. The window gives the panel a place
// on the X display without owning it. Order matters: the console's tree is filled and synced
// before the panel is built, the window has settled before the first click takes its screen
// coordinates, and each wait ends before the next click is aimed.
class ScreenWindow : public juce::DocumentWindow
{
public:
    explicit ScreenWindow(juce::Component& content) : juce::DocumentWindow("Device Configuration", juce::Colours::black, 0)
    {
        setUsingNativeTitleBar(false);
        // The window takes its size from the content, so the panel has to be sized before the
        // window is made. As the content is not owned, the panel must also outlive the window,
        // which its earlier declaration in the test ensures.
        setContentNonOwned(&content, true);
        setTopLeftPosition(40, 40);
        setVisible(true);
    }
    // A close request from the window manager lands here too; ignoring it keeps the window up
    // until it goes out of scope.
    void closeButtonPressed() override {}
};

} // namespace configOnScreenTests

using namespace configOnScreenTests;

TEST(DeviceConfigOnScreen, BrightnessDragAndTheMasterPowerSwitchReachTheConsole)
{
    if (! runOnOwnDisplay(true))
        return;
    XWindows x;
    PageRig rig;
    // Both nodes start away from what the test waits for (100 against 200, false against true), so
    // the waits below cannot be met by the starting state.
    rig.console.state.appendChild(juce::ValueTree("GUI")
                                      .setProperty("autoBrightness", false, nullptr)
                                      .setProperty("screenBrightness", 100, nullptr),
                                  nullptr);
    rig.console.state.appendChild(juce::ValueTree("MASTERCHANNEL").setProperty("masterLevorixOn", false, nullptr),
                                  nullptr);
    auto& client = *rig.session->syncClient;
    SvSyncTypes::Brightness brightness { client };
    BravixNetworkData network { client };
    SvSyncTypes::Output output { client };
    SvSyncTypes::MasterChannel<false> master { client };
    SvSyncTypes::MiscSystem system { client };
    ASSERT_TRUE(rig.syncConsole());

    // The test reads `page` and `accessible` back to see what the panel did with them, so these
    // objects are declared before the panel and destroyed after it.
    Property_Base<ConfigTabType> tab { ConfigTabType::Output };
    Property_Base<ConfigButtonType> page { ConfigButtonType::Headphones };
    Property_Base<bool> accessible { true };
    Property_Base<BaseSessionInfo::UID> currentDevice { BaseSessionInfo::UID() };
    Property_Base<std::pair<BaseSessionInfo::UID, bool>> returnToMultitrack { {} };
    Property_Base<MixType> mixType { MixType::Headphones1Mix };
    sigslot::signal_st<bool> resetRequest;
    DeviceConfigPanel screen(tab, page, brightness, client, network, output, master, system, accessible, currentDevice,
                             rig.sessionHid, returnToMultitrack, mixType, resetRequest);
    screen.setSize(1009, 530);
    screen.panelShown.set(true);
    ScreenWindow window(screen);
    ASSERT_TRUE(pollWhilePumping([&] { return x.settled(window); }));

    // The node is looked up on each call, so a poll reads the current child even if it is replaced
    // meanwhile.
    auto gui = [&] { return rig.console.state.getChildWithName("GUI"); };
    auto masterNode = [&] { return rig.console.state.getChildWithName("MASTERCHANNEL"); };
    auto centreOf = [](juce::Component& c) { return c.getScreenBounds().getCentre(); };

    x.clickAt(centreOf(*screen.tabs[1]));
    ASSERT_TRUE(pollWhilePumping([&] { return screen.brightnessPage->isShowing(); }));
    EXPECT_EQ(page.get(), ConfigButtonType::Brightness);

    auto& slider = screen.brightnessPage->displayBrightness->slider;
    const int y = slider.getScreenY() + slider.getHeight() / 2;
    // The slider gives a position relative to itself; xdotool needs one on the screen, hence the
    // added screen x.
    const auto xOf = [&](double value) { return slider.getScreenX() + juce::roundToInt(slider.getPositionOfValue(value)); };
    const int from = xOf(slider.getValue()), to = xOf(200.0);
    // The pointer reaches the thumb before the button goes down, and the button is held over both
    // moves, so X delivers a drag and not a click at the far end.
    for (const juce::StringArray& step : { juce::StringArray { "mousemove", juce::String(from), juce::String(y) },
                                           juce::StringArray { "mousedown", "1" },
                                           juce::StringArray { "mousemove", juce::String((from + to) / 2), juce::String(y) },
                                           juce::StringArray { "mousemove", juce::String(to), juce::String(y) },
                                           juce::StringArray { "mouseup", "1" } })
    {
        juce::StringArray command { x.xdotool };
        command.addArray(step);
        x.run(command);
    }
    // The pointer lands on whole pixels, so 200 may not be hit exactly: 196 to 204 will do. The
    // next check then asks for the very value the slider settled on.
    ASSERT_TRUE(pollWhilePumping([&] { return std::abs((int) gui()["screenBrightness"] - 200) <= 4; }))
        << "the console has " << gui()["screenBrightness"].toString();
    EXPECT_EQ((int) gui()["screenBrightness"], juce::roundToInt(slider.getValue()))
        << "the console has the slider's value";

    x.clickAt(centreOf(*screen.tabs[0]));
    // The column's buttons depend on the tab, so the search below waits until the click on
    // "Output" has taken effect.
    ASSERT_TRUE(pollWhilePumping([&] { return page.get() == ConfigButtonType::Headphones; }));
    juce::Component* processingButton = nullptr;
    // The button is found by its type, not by place or text. The static_cast relies on the list
    // holding ConfigSelectButton children only.
    for (auto* c : screen.pageColumn->list.getChildren())
        if (static_cast<ConfigTypeSelectPanel::ConfigSelectButton*>(c)->type == ConfigButtonType::Processing)
            processingButton = c;
    ASSERT_NE(processingButton, nullptr);
    x.clickAt(centreOf(*processingButton));
    ASSERT_TRUE(pollWhilePumping([&] { return screen.processingPage->isShowing(); }));

    x.clickAt(centreOf(*screen.processingPage->levorixButton));
    auto& popup = *screen.masterProcPopup;
    ASSERT_TRUE(pollWhilePumping([&] { return popup.isShowing(); }));
    EXPECT_EQ(popup.processorType.get(), MasterProcType::Levorix);
    // The popup clears the flag while it is up; the last line of the test checks that Escape sets
    // it again.
    EXPECT_FALSE(accessible.get());

    x.clickAt(centreOf(*popup.processors->power->powerButton));
    ASSERT_TRUE(pollWhilePumping([&] { return (bool) masterNode()["masterLevorixOn"]; }));
    EXPECT_TRUE(pollWhilePumping([&] { return popup.processors->power->lampOn; }));

    x.press(window, "Escape");
    EXPECT_TRUE(pollWhilePumping([&] { return ! popup.isVisible(); })) << "Escape closes the popup";
    EXPECT_TRUE(accessible.get());
}

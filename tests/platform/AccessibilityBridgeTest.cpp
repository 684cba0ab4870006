// JUCE's accessibility back end of ours (cmake/juce/juce_gui_basics_accessible.cpp): what JUCE's
// handlers notice reaches the installed bridge, and the keys the bridge holds reach the window
// in the order they came once it has answered for them, or not at all when a screen reader took
// them.
#include "platform/AccessibilityBridge.h"
#include "platform/FakeAccessibilityBridge.h"

#include "support/MessageLoop.h"
#include "support/OwnDisplay.h"
#include "support/XWindows.h"

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

using namespace tessiv::test;
using Notice = platform::AccessibilityBridge::Notice;

namespace {

struct BackEndControls : juce::Component
{
    juce::TextButton button { "Apply" };
    juce::Slider slider;
    juce::TextEditor editor;

    BackEndControls()
    {
        slider.setRange(0.0, 10.0);
        for (auto* c : std::initializer_list<juce::Component*> { &button, &slider, &editor })
            addAndMakeVisible(*c);
        setSize(300, 200);
    }

    void resized() override
    {
        button.setBounds(10, 10, 80, 30);
        slider.setBounds(10, 50, 200, 30);
        editor.setBounds(10, 90, 200, 30);
    }
};

struct BackEndWindow : juce::DocumentWindow
{
    BackEndControls* controls = new BackEndControls();

    BackEndWindow() : juce::DocumentWindow("Controls", juce::Colours::darkgrey, 0)
    {
        setUsingNativeTitleBar(true);
        setContentOwned(controls, true);
        setTopLeftPosition(60, 60);
        setVisible(true);
    }
};

} // namespace

TEST(JuceAccessibilityBackEnd, HandlersTellTheBridgeWhatJuceNotices)
{
    platform::FakeAccessibilityBridge bridge;
    platform::ScopedAccessibilityBridge installed(bridge);
    BackEndWindow window;
    auto& c = *window.controls;

    EXPECT_GE(bridge.count(window, Notice::windowOpened), 1);
    ASSERT_NE(c.slider.getAccessibilityHandler(), nullptr);
    EXPECT_GE(bridge.count(c.slider, Notice::created), 1);

    c.slider.setValue(4.0);
    EXPECT_TRUE(pumpUntil([&] { return bridge.count(c.slider, juce::AccessibilityEvent::valueChanged) == 1; }));

    c.button.getAccessibilityHandler()->grabFocus();
    EXPECT_GE(bridge.count(c.button, Notice::focusChanged), 1);

    juce::AccessibilityHandler::postAnnouncement("Gain 4 dB", juce::AccessibilityHandler::AnnouncementPriority::high);
    ASSERT_EQ(bridge.announced.size(), 1u);
    EXPECT_EQ(bridge.announced[0].first, "Gain 4 dB");
    EXPECT_EQ(bridge.announced[0].second, juce::AccessibilityHandler::AnnouncementPriority::high);

    // A handler's last word is that it goes, with the address it was known by.
    const auto* handler = c.editor.getAccessibilityHandler();
    ASSERT_NE(handler, nullptr);
    c.editor.setAccessible(false);
    EXPECT_TRUE(bridge.wentAway(handler));
}

TEST(JuceAccessibilityBackEnd, HeldKeysReachTheWindowInOrderOnceAnsweredAndATakenKeyNever)
{
    if (! runOnOwnDisplay(true))
        return;
    XWindows x;
    ASSERT_TRUE(x.xdotool.isNotEmpty()) << "xdotool (scripts/packages.txt)";
    platform::FakeAccessibilityBridge bridge;
    bridge.holdKeys = true;
    platform::ScopedAccessibilityBridge installed(bridge);
    BackEndWindow window;
    auto& editor = window.controls->editor;
    ASSERT_TRUE(pollWhilePumping([&] { return x.mapped(window); }));
    x.run({ x.xdotool, "windowactivate", "--sync", XWindows::idOf(window) });
    ASSERT_TRUE(pumpUntil([&] { return window.isActiveWindow(); }));
    editor.grabKeyboardFocus();
    const auto type = [&](const char* key) { x.run({ x.xdotool, "key", "--clearmodifiers", key }); };
    type("a");
    type("b");
    // Each press and release is offered: a's two, then b's.
    ASSERT_TRUE(pumpUntil([&] { return bridge.offered.size() >= 4; }, 20000)) << bridge.offered.size();
    pumpMessages(100);
    EXPECT_EQ(editor.getText(), "");
    EXPECT_TRUE(bridge.offered[0].key.pressed);
    EXPECT_EQ(bridge.offered[0].key.text, "a");
    EXPECT_EQ(bridge.offered[0].key.keysym, (unsigned) 'a');
    EXPECT_FALSE(bridge.offered[1].key.pressed);
    EXPECT_EQ(bridge.offered[2].key.text, "b");

    // b's press answered first waits behind a's.
    bridge.offered[2].answer(false);
    pumpMessages(100);
    EXPECT_EQ(editor.getText(), "");
    // The screen reader took a: it never reaches the editor, and b follows at once.
    bridge.offered[0].answer(true);
    bridge.offered[1].answer(true);
    EXPECT_TRUE(pumpUntil([&] { return editor.getText() == "b"; }, 20000)) << editor.getText();
    bridge.offered[3].answer(false);
    pumpMessages(100);
    EXPECT_EQ(editor.getText(), "b");

    // Without a bridge keys go straight on.
    platform::installAccessibilityBridge(nullptr);
    type("c");
    EXPECT_TRUE(pumpUntil([&] { return editor.getText() == "bc"; }, 20000)) << editor.getText();
    platform::installAccessibilityBridge(&bridge);
}

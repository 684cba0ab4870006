// The AT-SPI bridge against the real desktop services (at-spi2-core's bus launcher and registry on
// a session bus of the test's own) and the real client library (pyatspi), with JUCE's stock
// widgets in a window: what a screen reader finds, what it can do, and what it hears.
#include "platform/AtspiBridge.h"

#include "support/AtspiDesktop.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

using namespace tessiv::test;

namespace {

// A window of stock widgets, as a page holds them.
struct Widgets : juce::Component
{
    juce::TextButton press { "Apply" };
    juce::ToggleButton toggle { "Bypass" };
    juce::Slider knob { juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox };
    juce::TextEditor editor;
    juce::Label label { {}, "Level" };
    int pressed = 0;

    Widgets()
    {
        knob.setRange(-12.0, 12.0, 0.5);
        knob.setValue(0.0, juce::dontSendNotification);
        knob.setTitle("Gain");
        editor.setTitle("Device name");
        editor.setText("Studio", false);
        press.onClick = [this] { ++pressed; };
        for (auto* c : std::initializer_list<juce::Component*> { &press, &toggle, &knob, &editor, &label })
            addAndMakeVisible(*c);
        setSize(400, 300);
    }

    void resized() override
    {
        press.setBounds(10, 10, 100, 30);
        toggle.setBounds(10, 50, 100, 30);
        knob.setBounds(10, 90, 80, 80);
        editor.setBounds(120, 10, 200, 30);
        label.setBounds(120, 50, 200, 30);
    }
};

struct Window : juce::DocumentWindow
{
    Widgets* widgets = new Widgets();

    Window() : juce::DocumentWindow("Bridge Test", juce::Colours::darkgrey, juce::DocumentWindow::closeButton)
    {
        setUsingNativeTitleBar(true);
        setContentOwned(widgets, true);
        setTopLeftPosition(50, 50);
        setVisible(true);
    }
};

platform::AtspiBridge::Options bridgeOptions(const AtspiDesktop& desktop)
{
    platform::AtspiBridge::Options o;
    o.sessionBus = desktop.sessionBus();
    o.applicationName = "Bridge Test";
    o.warn = [](const juce::String&) {};
    return o;
}

// The desktop, the bridge installed, a window and a client: one start for a group of checks.
struct Rig
{
    explicit Rig(AtspiDesktop::Switches switches = {}) : desktop(switches) {}

    bool start()
    {
        if (! desktop.isReady())
        {
            ADD_FAILURE() << desktop.problem();
            return false;
        }
        bridge = std::make_unique<platform::AtspiBridge>(bridgeOptions(desktop));
        installed = std::make_unique<platform::ScopedAccessibilityBridge>(*bridge);
        window = std::make_unique<Window>();
        client = std::make_unique<AtspiClient>(desktop);
        if (! client->isReady())
        {
            ADD_FAILURE() << "pyatspi (python3-pyatspi, scripts/packages.txt)";
            return false;
        }
        return pumpUntil([&] { return bridge->embedded(); });
    }

    ~Rig()
    {
        client.reset();
        window.reset();
        installed.reset();
        bridge.reset();
    }

    AtspiDesktop desktop;
    std::unique_ptr<platform::AtspiBridge> bridge;
    std::unique_ptr<platform::ScopedAccessibilityBridge> installed;
    std::unique_ptr<Window> window;
    std::unique_ptr<AtspiClient> client;
};

} // namespace

TEST(AtspiBridge, AScreenReaderFindsTheWindowAndItsControls)
{
    Rig rig;
    ASSERT_TRUE(rig.start());
    auto& c = *rig.client;
    const int app = c.application("Bridge Test");
    ASSERT_NE(app, 0) << juce::JSON::toString(c.ask("apps"));
    const int frame = c.find(app, "frame", "Bridge Test");
    ASSERT_NE(frame, 0) << juce::JSON::toString(c.ask("all", { { "h", app } }));
    const auto all = c.ask("all", { { "h", frame } });
    EXPECT_NE(c.find(frame, "push button", "Apply"), 0) << juce::JSON::toString(all);
    EXPECT_NE(c.find(frame, "check box", "Bypass"), 0) << juce::JSON::toString(all);
    EXPECT_NE(c.find(frame, "slider", "Gain"), 0) << juce::JSON::toString(all);
    EXPECT_NE(c.find(frame, "entry", "Device name"), 0) << juce::JSON::toString(all);
    EXPECT_NE(c.find(frame, "label", "Level"), 0) << juce::JSON::toString(all);
}


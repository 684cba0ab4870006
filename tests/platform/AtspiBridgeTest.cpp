// The AT-SPI bridge against the real desktop services (at-spi2-core's bus launcher and registry on
// a session bus of the test's own) and the real client library (pyatspi), with JUCE's stock
// widgets in a window: what a screen reader finds, what it can do, and what it hears.
#include "platform/AtspiBridge.h"

#include "support/AtspiDesktop.h"
#include "support/MessageLoop.h"
#include "support/OwnDisplay.h"
#include "support/XWindows.h"

#include <systemd/sd-bus.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <thread>

using namespace tessiv::test;

namespace {

// A window of stock widgets, as a page holds them.
struct BridgeWidgets : juce::Component
{
    juce::TextButton press { "Apply" };
    juce::ToggleButton toggle { "Bypass" };
    juce::Slider knob { juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox };
    juce::TextEditor editor;
    juce::Label label { {}, "Level" };
    // Raised by the button's onClick on the message thread. A client's click gets here once the
    // loop has run, so the test pumps until it reads 1.
    int pressed = 0;

    BridgeWidgets()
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

struct WidgetsWindow : juce::DocumentWindow
{
    // The window owns this from setContentOwned on and deletes it with itself, so the pointer
    // holds as long as the window does and nothing else may delete it.
    BridgeWidgets* widgets = new BridgeWidgets();

    WidgetsWindow() : juce::DocumentWindow("Bridge Test", juce::Colours::darkgrey, juce::DocumentWindow::closeButton)
    {
        setUsingNativeTitleBar(true);
        setContentOwned(widgets, true);
        setTopLeftPosition(50, 50);
        setVisible(true);
    }
};

// Points the bridge at the test desktop's session bus and drops its warnings. The default of 32
// messages a turn holds except in the flood test, which passes 4.
platform::AtspiBridge::Options bridgeOptions(const AtspiDesktop& desktop, int messagesPerTurn = 32)
{
    platform::AtspiBridge::Options o;
    o.messagesPerTurn = messagesPerTurn;
    o.sessionBus = desktop.sessionBus();
    o.applicationName = "Bridge Test";
    o.warn = [](const juce::String&) {};
    return o;
}

// The desktop, the bridge installed, a window and a client: one start for a group of checks.
struct BridgeRig
{
    explicit BridgeRig(AtspiDesktop::Switches switches = {}) : desktop(switches) {}

    // `embedded`: waits for the registry to take the application.
    bool start(bool embedded = true, int messagesPerTurn = 32)
    {
        if (! desktop.isReady())
        {
            ADD_FAILURE() << desktop.problem();
            return false;
        }
        // The bridge is made and installed before the window, so the handlers JUCE creates with
        // the window have a bridge to report to. The client comes last and finds a window already
        // open.
        bridge = std::make_unique<platform::AtspiBridge>(bridgeOptions(desktop, messagesPerTurn));
        installed = std::make_unique<platform::ScopedAccessibilityBridge>(*bridge);
        window = std::make_unique<WidgetsWindow>();
        client = std::make_unique<AtspiClient>(desktop);
        if (! client->isReady())
        {
            ADD_FAILURE() << "pyatspi (python3-pyatspi, scripts/packages.txt)";
            return false;
        }
        // With `embedded` false this returns without waiting: while both switches are off the
        // application is not registered, and the wait would run out.
        return ! embedded || pumpUntil([&] { return bridge->embedded(); });
    }

    BridgeWidgets& widgets() { return *window->widgets; }

    // Whether the desktop lists the application, asked until it is `listed` or `maxMs` passed.
    bool listedBecomes(bool listed, int maxMs = 30000)
    {
        // A handle of 0 from the client means the desktop does not list the application. The
        // client is asked anew at each try, so the one helper serves both for the name to appear
        // and for it to vanish.
        return pumpUntil([&] { return (client->application("Bridge Test") != 0) == listed; }, maxMs);
    }

    ~BridgeRig()
    {
        // Takes down in the reverse order of start(): the window closes while the bridge is still
        // installed and can hear its handlers go, and the bridge is uninstalled before it is
        // destroyed. The desktop is a plain member and goes after this body, so its buses outlive
        // what was connected to them.
        client.reset();
        window.reset();
        installed.reset();
        bridge.reset();
    }

    AtspiDesktop desktop;
    std::unique_ptr<platform::AtspiBridge> bridge;
    std::unique_ptr<platform::ScopedAccessibilityBridge> installed;
    std::unique_ptr<WidgetsWindow> window;
    std::unique_ptr<AtspiClient> client;
};

} // namespace

TEST(AtspiBridge, AScreenReaderFindsTheWindowAndItsControls)
{
    BridgeRig rig;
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


TEST(AtspiBridge, AScreenReaderPressesTogglesSetsAndTypes)
{
    BridgeRig rig;
    ASSERT_TRUE(rig.start());
    auto& c = *rig.client;
    auto& w = rig.widgets();
    const int app = c.application("Bridge Test");
    ASSERT_NE(app, 0);

    const int apply = c.find(app, "push button", "Apply");
    EXPECT_TRUE((bool) c.ask("action", { { "h", apply }, { "name", "click" } })["done"]);
    // `done` says the action was taken on; the click itself is posted and runs in a later turn of
    // the loop, so the counter is awaited and not read at once.
    EXPECT_TRUE(pumpUntil([&] { return w.pressed == 1; }));

    const int bypass = c.find(app, "check box", "Bypass");
    EXPECT_TRUE(c.ask("get", { { "h", bypass } })["states"].indexOf("checkable") >= 0);
    EXPECT_TRUE((bool) c.ask("action", { { "h", bypass } , { "name", "toggle" } })["done"]);
    EXPECT_TRUE(pumpUntil([&] { return w.toggle.getToggleState(); }));
    EXPECT_TRUE(c.ask("get", { { "h", bypass } })["states"].indexOf("checked") >= 0);

    // A value in range is set; one beyond it is brought into it; one that is no number is refused.
    const int gain = c.find(app, "slider", "Gain");
    const auto range = c.ask("get", { { "h", gain } })["value"];
    EXPECT_EQ((double) range["minimum"], -12.0);
    EXPECT_EQ((double) range["maximum"], 12.0);
    // 6.5 lies on the knob's 0.5 grid, 37 steps above -12, so it comes back unrounded and can be
    // compared exactly.
    EXPECT_TRUE((bool) c.ask("set_value", { { "h", gain }, { "value", 6.5 } })["done"]);
    EXPECT_EQ(w.knob.getValue(), 6.5);
    EXPECT_TRUE((bool) c.ask("set_value", { { "h", gain }, { "value", 99.0 } })["done"]);
    EXPECT_EQ(w.knob.getValue(), 12.0);
    c.ask("set_value", { { "h", gain }, { "value", "nan" } });
    EXPECT_EQ(w.knob.getValue(), 12.0);
    EXPECT_EQ((double) c.ask("get", { { "h", gain } })["value"]["current"], 12.0);

    const int name = c.find(app, "entry", "Device name");
    EXPECT_EQ(c.ask("text", { { "h", name } })["text"].toString(), "Studio");
    EXPECT_TRUE((bool) c.ask("set_text", { { "h", name }, { "text", "Stage" } })["done"]);
    EXPECT_EQ(w.editor.getText(), "Stage");
}

TEST(AtspiBridge, TheClientHearsWhatChangesFromEachSource)
{
    BridgeRig rig;
    ASSERT_TRUE(rig.start());
    auto& c = *rig.client;
    auto& w = rig.widgets();
    const int app = c.application("Bridge Test");
    ASSERT_NE(app, 0);
    // Listing the window's children is what a screen reader does first.
    c.ask("all", { { "h", app } });
    juce::StringArray events { "object:state-changed", "object:property-change", "object:children-changed",
                               "object:text-changed", "focus:", "window:" };
    juce::Array<juce::var> list;
    for (auto& e : events)
        list.add(e);
    ASSERT_TRUE((bool) c.ask("listen", { { "events", list } })["done"]);
    // The registry passes the registrations on; once the bridge has heard them, events flow.
    ASSERT_TRUE(pumpUntil([&] {
        // The registration reaches the bridge after some delay, so each try makes a fresh change
        // and gives its event 200 ms. The change must be a real one, as an unchanged value raises
        // nothing: from 0.0 the half steps go 0.5, 1.0 and so on, 24 of them up to 12.
        w.knob.setValue(w.knob.getValue() + 0.5);
        return ! c.ask("wait_event", { { "type", "object:property-change:accessible-value" }, { "ms", 200 } })["event"].isVoid();
    }));

    // One change and the event it must raise. `source` is the accessible name the event's object
    // has after the change, which is why the renamed button and label are awaited as "Apply all"
    // and "Peak".
    struct Check
    {
        const char* what;
        std::function<void()> change;
        const char* type;
        const char* source;
    };
    // The order counts: the rows run one after another on the same widgets, so the label gets its
    // new text before it is hidden. The removal is awaited from "Bridge Test", the window, because
    // the parent that loses a child reports it and not the label.
    const Check checks[] = {
        { "JUCE's notification of the focus", [&] { w.editor.grabKeyboardFocus(); }, "object:state-changed:focused", "Device name" },
        { "JUCE's notification of a toggle", [&] { w.toggle.setToggleState(true, juce::dontSendNotification); },
          "object:state-changed:checked", "Bypass" },
        { "our notification of a new title",
          [&] {
              // setTitle by itself stores the title and tells no one; the notification after it is
              // what makes the bridge look at the name again.
              w.press.setTitle("Apply all");
              w.press.getAccessibilityHandler()->notifyAccessibilityEvent(juce::AccessibilityEvent::titleChanged);
          },
          "object:property-change:accessible-name", "Apply all" },
        { "a label's text", [&] { w.label.setText("Peak", juce::dontSendNotification); }, "object:property-change:accessible-name",
          "Peak" },
        { "a component's enablement", [&] { w.knob.setEnabled(false); }, "object:state-changed:enabled", "Gain" },
        { "a component's visibility", [&] { w.label.setVisible(false); }, "object:children-changed:remove", "Bridge Test" },
        { "JUCE's notification of a text", [&] { w.editor.setText("Studio B"); }, "object:text-changed:insert", "Device name" },
    };
    for (const auto& check : checks)
    {
        SCOPED_TRACE(check.what);
        check.change();
        const auto heard = c.ask("wait_event", { { "type", check.type }, { "name", check.source }, { "ms", 20000 } });
        EXPECT_FALSE(heard["event"].isVoid()) << juce::JSON::toString(c.ask("events"));
    }
}

TEST(AtspiBridge, AClosedWindowsObjectsAreGoneAndACallOnOneAnswersUnknownObject)
{
    std::atomic<bool> called { false }, unknown { false };
    BridgeRig rig;
    ASSERT_TRUE(rig.start());
    auto& c = *rig.client;
    auto dialog = std::make_unique<juce::DocumentWindow>("Rename", juce::Colours::grey, 0);
    auto* content = new juce::Component();
    auto* ok = new juce::TextButton("Rename device");
    content->addAndMakeVisible(ok);
    ok->setBounds(10, 10, 120, 30);
    content->setSize(200, 100);
    dialog->setUsingNativeTitleBar(true);
    dialog->setContentOwned(content, true);
    dialog->setVisible(true);
    const int app = c.application("Bridge Test");
    const int button = c.find(app, "push button", "Rename device");
    ASSERT_NE(button, 0);
    const auto path = c.ask("get", { { "h", button } })["path"].toString();
    ASSERT_TRUE(path.startsWith("/org/a11y/atspi/accessible/")) << path;
    // The button goes first, by hand, while its dialog still stands; JUCE takes a deleted
    // component out of its parent, so the dialog's own end does not touch it again. An object is
    // thus seen to go both alone and with its window.
    delete ok;
    dialog.reset();
    pumpMessages(50);
    // The client's library has heard it go; the bus answers a call on it with the error.
    EXPECT_TRUE(c.ask("defunct", { { "h", button } }).hasProperty("error"));
    EXPECT_EQ(c.find(app, "frame", "Rename"), 0);
    // A connection of the test's own goes past the client library, which could answer for a
    // vanished object from what it has heard; here the bridge itself must answer.
    sd_bus* b = nullptr;
    ASSERT_GE(sd_bus_new(&b), 0);
    ASSERT_GE(sd_bus_set_address(b, rig.desktop.accessibilityBus().toRawUTF8()), 0);
    sd_bus_set_bus_client(b, 1);
    ASSERT_GE(sd_bus_start(b), 0);
    const auto busName = rig.bridge->busName().toStdString();
    // sd_bus_call_method blocks until the reply is there, and the bridge replies from this
    // thread's message loop. Called from here it would wait for itself until its timeout, so a
    // second thread calls while this one pumps.
    std::thread caller([&] {
        sd_bus_error error = SD_BUS_ERROR_NULL;
        sd_bus_message* reply = nullptr;
        sd_bus_call_method(b, busName.c_str(), path.toRawUTF8(), "org.a11y.atspi.Accessible", "GetRole", &error, &reply, "");
        // Stored before `called`, so once the loop sees `called` true the result is final.
        unknown = sd_bus_error_has_name(&error, SD_BUS_ERROR_UNKNOWN_OBJECT);
        sd_bus_error_free(&error);
        sd_bus_message_unref(reply);
        called = true;
    });
    EXPECT_TRUE(pumpUntil([&] { return called.load(); }));
    caller.join();
    sd_bus_flush_close_unref(b);
    EXPECT_TRUE(unknown.load());
}

TEST(AtspiBridge, NothingIsRegisteredWhileBothSwitchesAreOff)
{
    BridgeRig rig({ false, false });
    ASSERT_TRUE(rig.start(false));
    pumpMessages(200);
    EXPECT_FALSE(rig.bridge->exporting());
    EXPECT_EQ(rig.client->application("Bridge Test"), 0);
    // The one known object is the root: the window is open, yet no object was made for it.
    EXPECT_EQ(rig.bridge->tree().known().size(), 1u);

    struct Step
    {
        AtspiDesktop::Switches switches;
        bool listed;
    };
    // Either switch is enough by itself. The steps with both off make each rise start from an
    // unregistered state, and also check that switching off takes the application away again.
    for (const auto& step : { Step { { false, true }, true }, Step { { false, false }, false }, Step { { true, false }, true },
                              Step { { false, false }, false } })
    {
        SCOPED_TRACE(juce::String("IsEnabled ") + (step.switches.accessibility ? "on" : "off") + ", ScreenReaderEnabled "
                     + (step.switches.screenReader ? "on" : "off"));
        ASSERT_TRUE(rig.desktop.setSwitches(step.switches));
        EXPECT_TRUE(rig.listedBecomes(step.listed));
        EXPECT_EQ(rig.bridge->exporting(), step.listed);
    }
}

TEST(AtspiBridge, TheApplicationRegistersAgainWhenTheRegistryComesBack)
{
    BridgeRig rig;
    ASSERT_TRUE(rig.start());
    ASSERT_TRUE(rig.listedBecomes(true));
    ASSERT_TRUE(rig.desktop.endRegistry());
    // The loss has to be seen first. Otherwise `embedded()` could still be true from the first
    // registration, and the wait after the restart would pass without a new one.
    EXPECT_TRUE(pumpUntil([&] { return ! rig.bridge->embedded(); }));
    ASSERT_TRUE(rig.desktop.startRegistry());
    EXPECT_TRUE(pumpUntil([&] { return rig.bridge->embedded(); }));
    EXPECT_TRUE(rig.listedBecomes(true));
}

// A client that sends a flood of questions at once does not hold the window up: between the
// turns that answer them the message loop runs what else waits.
TEST(AtspiBridge, AFloodOfQuestionsIsAnsweredAFewATurn)
{
    BridgeRig rig;
    // At four messages a turn the 400 questions take at least 100 turns, which leaves room for
    // another message to run among them.
    ASSERT_TRUE(rig.start(true, 4));
    constexpr int questions = 400;
    std::atomic<int> answered { 0 };
    std::atomic<bool> sent { false };
    const auto busName = rig.bridge->busName().toStdString();
    const auto address = rig.desktop.accessibilityBus();
    std::thread flood([&] {
        sd_bus* b = nullptr;
        if (sd_bus_new(&b) < 0 || sd_bus_set_address(b, address.toRawUTF8()) < 0 || sd_bus_set_bus_client(b, 1) < 0
            || sd_bus_start(b) < 0)
        {
            // Set on failure too, since the test thread spins on `sent` without a limit. No answer
            // is counted then, and the wait for 400 fails.
            sent = true;
            return;
        }
        // The calls are queued here and not waited for. Each reply is counted by the callback,
        // which runs on this thread inside sd_bus_process, while the test thread reads the
        // counter; hence the atomic.
        for (int i = 0; i < questions; ++i)
            sd_bus_call_method_async(b, nullptr, busName.c_str(), "/org/a11y/atspi/accessible/root", "org.a11y.atspi.Accessible",
                                     "GetChildren", [](sd_bus_message*, void* counter, sd_bus_error*) {
                                         ++*static_cast<std::atomic<int>*>(counter);
                                         return 0;
                                     }, &answered, "");
        sd_bus_flush(b);
        sent = true;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (answered < questions && std::chrono::steady_clock::now() < end)
        {
            // A positive result means something was handled and more may be ready, so it tries
            // again at once; else it sleeps until there is traffic, or for at most 50000
            // microseconds, which is 50 ms.
            if (sd_bus_process(b, nullptr) > 0)
                continue;
            sd_bus_wait(b, 50000);
        }
        sd_bus_flush_close_unref(b);
    });
    // The whole flood waits for the window before the loop runs again (pumped meanwhile, the
    // loop could answer all of it before the message below was posted, and the message would
    // then prove nothing).
    while (! sent.load())
        std::this_thread::yield();
    int answeredFirst = -1;
    // Posted while the questions wait. When it runs it notes how many answers have been counted:
    // 12 of 400 would pass, while 400 would mean that the bridge had worked through the whole
    // flood first and held the loop.
    juce::MessageManager::callAsync([&] { answeredFirst = answered.load(); });
    EXPECT_TRUE(pumpUntil([&] { return answered.load() == questions; }, 60000)) << answered.load();
    flood.join();
    EXPECT_GE(answeredFirst, 0);
    EXPECT_LT(answeredFirst, questions);
}

// Keys typed in our window are offered to a screen reader first (Orca's own commands), and a key
// it takes never reaches the window; one it holds too long reaches the window anyway. Tab moves
// the focus, and the screen reader hears where it went.
TEST(AtspiBridge, KeysGoThroughTheScreenReaderFirst)
{
    if (! runOnOwnDisplay(true))
        return;
    XWindows x;
    ASSERT_TRUE(x.xdotool.isNotEmpty()) << "xdotool (scripts/packages.txt)";
    BridgeRig rig;
    ASSERT_TRUE(rig.start());
    auto& c = *rig.client;
    auto& w = rig.widgets();
    // Keys from xdotool go to the active window, so the steps follow in this order: the window is
    // on the screen, is activated, is known to JUCE as active, and then the editor takes the
    // focus.
    ASSERT_TRUE(pollWhilePumping([&] { return x.mapped(*rig.window); }));
    x.run({ x.xdotool, "windowactivate", "--sync", XWindows::idOf(*rig.window) });
    ASSERT_TRUE(pumpUntil([&] { return rig.window->isActiveWindow(); }));
    w.editor.setText("", false);
    w.editor.grabKeyboardFocus();
    const auto type = [&](const char* key) { x.run({ x.xdotool, "key", "--clearmodifiers", key }); };

    ASSERT_TRUE((bool) c.ask("keys")["done"]);
    // The bridge hears of the listener from the registry.
    pumpMessages(300);
    type("a");
    EXPECT_TRUE(pumpUntil([&] { return w.editor.getText() == "a"; })) << w.editor.getText();
    auto heard = c.ask("heard_keys");
    ASSERT_GE(heard.size(), 1) << juce::JSON::toString(heard);
    EXPECT_EQ(heard[0]["string"].toString(), "a");

    c.ask("keys", { { "consume", true } });
    type("b");
    // The editor still showing "a" proves something only once the client has had b; the further
    // 300 ms leave time for a key passed on late to show.
    EXPECT_TRUE(pumpUntil([&] { return c.ask("heard_keys").size() >= 1; }));
    pumpMessages(300);
    EXPECT_EQ(w.editor.getText(), "a");

    // A listener that does not answer: the key goes on without its answer.
    TemporaryFolder folder;
    const auto release = folder / "release";
    c.ask("keys", { { "consume", false }, { "stall", release.getFullPathName() } });
    const int unansweredBefore = rig.bridge->keysPassedUnanswered();
    type("c");
    EXPECT_TRUE(pumpUntil([&] { return w.editor.getText() == "ac"; })) << w.editor.getText();
    EXPECT_GT(rig.bridge->keysPassedUnanswered(), unansweredBefore);
    release.create();
    c.ask("keys", { { "consume", false } });

    // Tab: the focus moves on, and the client hears which control has it.
    const int app = c.application("Bridge Test");
    c.ask("all", { { "h", app } });
    juce::Array<juce::var> focusEvents { juce::var("object:state-changed:focused") };
    c.ask("listen", { { "events", focusEvents } });
    pumpMessages(300);
    type("Tab");
    auto* next = juce::Component::getCurrentlyFocusedComponent();
    // No focused component at all would end this wait too, as null also differs from the editor;
    // the assertion after it sorts that case out.
    ASSERT_TRUE(pumpUntil([&] { return (next = juce::Component::getCurrentlyFocusedComponent()) != &w.editor; }));
    ASSERT_NE(next, nullptr);
    // The name is read from the bridge's own tree, since which control follows the editor is
    // JUCE's traversal order and not fixed by this test. A control without a handler gives an
    // empty name.
    const auto expected = next->getAccessibilityHandler() != nullptr ? rig.bridge->tree().name(rig.bridge->tree().objectOf(*next->getAccessibilityHandler())) : juce::String();
    const auto focus = c.ask("wait_event", { { "type", "object:state-changed:focused" }, { "name", expected }, { "ms", 20000 } });
    EXPECT_FALSE(focus["event"].isVoid()) << expected << " " << juce::JSON::toString(c.ask("events"));

    // Another window of ours comes to the front: the client hears which is active now.
    juce::Array<juce::var> windowEvents { juce::var("window:") };
    c.ask("listen", { { "events", windowEvents } });
    pumpMessages(300);
    juce::DocumentWindow second("Second window", juce::Colours::grey, 0);
    second.setUsingNativeTitleBar(true);
    second.setBounds(500, 400, 300, 200);
    second.setVisible(true);
    ASSERT_TRUE(pollWhilePumping([&] { return x.mapped(second); }));
    x.run({ x.xdotool, "windowactivate", "--sync", XWindows::idOf(second) });
    const auto activated = c.ask("wait_event", { { "type", "window:activate" }, { "name", "Second window" }, { "ms", 20000 } });
    EXPECT_FALSE(activated["event"].isVoid()) << juce::JSON::toString(c.ask("events"));
}

// A client's library asks for a connection of the application's own and calls it there; only
// this user may reach it: its socket lies in a folder no one else may enter.
TEST(AtspiBridge, AClientsOwnConnectionAnswersAndIsThisUsersAlone)
{
    BridgeRig rig;
    ASSERT_TRUE(rig.start());
    std::atomic<bool> done { false };
    std::string address;
    std::uint32_t role = 0;
    const auto busName = rig.bridge->busName().toStdString();
    // Both calls block until the bridge answers from the message loop, so they run on a second
    // thread. `address` and `role` are plain variables: the thread writes them, and this one reads
    // them after join().
    std::thread caller([&] {
        sd_bus* b = nullptr;
        sd_bus_message* reply = nullptr;
        const char* text = nullptr;
        // The chain stops at the first step that fails and leaves `address` empty; the direct half
        // is then skipped, and the test ends at the check of the address.
        if (sd_bus_new(&b) >= 0 && sd_bus_set_address(b, rig.desktop.accessibilityBus().toRawUTF8()) >= 0
            && sd_bus_set_bus_client(b, 1) >= 0 && sd_bus_start(b) >= 0
            && sd_bus_call_method(b, busName.c_str(), "/org/a11y/atspi/accessible/root", "org.a11y.atspi.Application",
                                  "GetApplicationBusAddress", nullptr, &reply, "")
                   >= 0
            && sd_bus_message_read(reply, "s", &text) > 0)
            address = text;
        // `text` points into the reply, so `address` had to take its copy before the reply is
        // released.
        sd_bus_message_unref(reply);
        sd_bus_flush_close_unref(b);
        // Straight to the application, no bus between.
        sd_bus* direct = nullptr;
        // Cleared because the reply above has been released: if the second chain stops before its
        // call, the unref after it gets null and not the old message.
        reply = nullptr;
        // No sd_bus_set_bus_client and a null destination: at the other end is the application
        // itself, with no daemon to greet and no bus names.
        if (! address.empty() && sd_bus_new(&direct) >= 0 && sd_bus_set_address(direct, address.c_str()) >= 0
            && sd_bus_start(direct) >= 0
            && sd_bus_call_method(direct, nullptr, "/org/a11y/atspi/accessible/root", "org.a11y.atspi.Accessible", "GetRole",
                                  nullptr, &reply, "")
                   >= 0)
            sd_bus_message_read(reply, "u", &role);
        sd_bus_message_unref(reply);
        if (direct != nullptr)
            sd_bus_close_unref(direct);
        done = true;
    });
    EXPECT_TRUE(pumpUntil([&] { return done.load(); }));
    caller.join();
    ASSERT_TRUE(juce::String(address).startsWith("unix:path=")) << address;
    EXPECT_EQ(role, (std::uint32_t) platform::atspi::Role::application);
    const auto folder = juce::File(juce::String(address).fromFirstOccurrenceOf("unix:path=", false, false)).getParentDirectory();
    struct stat s {};
    ASSERT_EQ(::stat(folder.getFullPathName().toRawUTF8(), &s), 0);
    // The mask drops the file type bits; 0700 leaves read, write and enter to the owner and
    // nothing to group or others.
    EXPECT_EQ(s.st_mode & 0777, 0700u);
    EXPECT_EQ(s.st_uid, ::geteuid());
}

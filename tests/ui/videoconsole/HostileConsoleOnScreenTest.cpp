// A video console that lies, as a user meets it: the application under openbox finds a simulated
// console on the loopback whose name and show name break lines, opens its pages from its tile
// with xdotool's clicks, and while each page is shown the console reports values no such value
// can take (a brightness of 250, names with control characters, a show name of 2 kB). The
// watchdog keeps the message thread answering throughout. What the console then hears is checked
// at its end: nothing without a gesture, and after a gesture (the brightness slider) only values
// in their range. A flood of reports and a cut link come last but one and last. The application
// starts once for the whole table.
#include "ui/videoconsole/CambrelAudioMixerComponent.h"
#include "ui/videoconsole/CambrelAudioMixerWindow.h"
#include "ui/videoconsole/CambrelDeviceConfig.h"
#include "ui/videoconsole/CambrelDisplayPanel.h"
#include "ui/videoconsole/CambrelSceneBuilderComponent.h"
#include "ui/videoconsole/CambrelShowButton.h"
#include "ui/videoconsole/CambrelTarget.h"
#include "ui/videoconsole/VideoPanel.h"
#include "ui/videoconsole/audio/AudioPanel.h"
#include "ui/videoconsole/audio/MixerPanel.h"
#include "ui/videoconsole/sceneeditor/CompositionDisplay.h"
#include "ui/videoconsole/sceneeditor/CompositionPanel.h"
#include "ui/videoconsole/sceneeditor/ControlPanel.h"
#include "ui/videoconsole/sceneeditor/PadsPanel.h"
#include "ui/videoconsole/sceneeditor/TransitionsPanel.h"
#include "ui/videoconsole/widgets/Strip.h"
#include "videoconsole/remote/TransformText.h"

#include "support/AppOnScreen.h"
#include "support/HostileValues.h"
#include "support/MessageLoop.h"
#include "support/MessageThreadWatchdog.h"
#include "support/OwnDisplay.h"
#include "support/VideoConsoleOnScreen.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>
#include <string>
#include <vector>

using namespace tessiv::test;

namespace hostile_console_on_screen {

using Rect = juce::Rectangle<int>;

const std::string layerTransform = "/show/scene/1/layer/2/transform";

// A custom scene of two layers, the second at (1000, 600, 400, 300).
const char* const show =
    "<ZblShow name=\"Concert\">"
    "<Scenes><Scene name=\"Talk\" layout=\"0\"><VideoLayers>"
    "<Layer source=\"videoInput\" source_file=\"1\" transform=\"0 0 1920 1080 | 0 0 1920 1080 | 200 200 400 300\"/>"
    "<Layer source=\"videoInput\" source_file=\"2\" transform=\"0 0 1920 1080 | 0 0 1920 1080 | 1000 600 400 300\"/>"
    "</VideoLayers></Scene></Scenes></ZblShow>";

struct Report
{
    std::string address;
    std::string types;
    std::vector<std::string> args;
};

// The first arguments of what the console heard at `address` from message `from` on.
std::vector<std::string> heardSince(const SimulatedVideoConsole& console, std::size_t from, const std::string& address)
{
    std::vector<std::string> texts;
    const auto all = console.received();
    for (std::size_t k = from; k < all.size(); ++k)
        if (all[k].address == address && ! all[k].args.empty())
            texts.push_back(all[k].args[0]);
    return texts;
}

std::string joined(const std::vector<std::string>& texts)
{
    std::string s;
    for (const auto& t : texts)
        s += "'" + t + "' ";
    return s;
}

// What the suite shares: the application, the console and the console's pages.
struct Suite
{
    AppOnScreen& app;
    SimulatedVideoConsole& console;
    CambrelSettings& page;
    CambrelInfo& info;
    MessageThreadWatchdog* watchdog = nullptr; // alive while a case runs
    int marks = 0;

    void doing(const std::string& step)
    {
        if (watchdog != nullptr)
            watchdog->doing(step);
    }

    // Sends the reports and then a mark of its own; true once the mark has reached the
    // record, and with it (one connection, in order) every report before it.
    bool report(const std::vector<Report>& reports)
    {
        for (const auto& r : reports)
            if (! console.send(r.address, r.types, r.args))
                return false;
        const auto mark = "mark-" + std::to_string(++marks);
        return console.send("/menuSelected", "s", { mark })
               && pollWhilePumping([&] { return info.menuSelected.get() == juce::String(mark); });
    }

    // Writes a mark of the application's own and waits until the console has it: whatever the
    // application sent before it has arrived by then.
    bool settled()
    {
        const auto mark = "settle-" + std::to_string(++marks);
        info.scenes[6].name.set(juce::String(mark));
        return pollWhilePumping([&] { return consoleHeard(console, "/show/scene/7/name", mark); });
    }
};

struct Case
{
    const char* name;
    // Opens the page's window, when it has one of its own (before the watchdog: a window's first
    // showing sets up OpenGL, which may take a loaded machine longer than the watchdog allows).
    std::function<bool(Suite&)> open;
    // Shows the page (clicks), reports the hostile values, makes the gesture if any, and checks
    // what the page shows; false when a step did not come.
    std::function<bool(Suite&)> run;
    // The addresses the values belong to, and the range anything heard there must lie in.
    std::vector<std::string> addresses;
    double lowest, highest;
    // How many messages the gesture may make at those addresses (0: no gesture).
    std::size_t fromGesture;
};

bool within(const std::string& text, double lowest, double highest)
{
    const auto v = juce::String(text).getDoubleValue();
    return juce::String(text).trim().isNotEmpty() && v >= lowest && v <= highest;
}

// ---- The pages ------------------------------------------------------------------------------

CambrelDeviceConfig* openDeviceConfiguration(Suite& s)
{
    s.app.click(*s.page.deviceConfigurationTile);
    auto* shell = s.page.deviceConfig.get();
    if (! pollWhilePumping([&] { return shell->isShowing(); }))
    {
        ADD_FAILURE() << "no configuration; " << s.app.screenshot("hostile-no-configuration").getFullPathName();
        return nullptr;
    }
    return shell;
}

bool brightness(Suite& s)
{
    auto* shell = openDeviceConfiguration(s);
    if (shell == nullptr)
        return false;
    s.app.click(*shell->tabs[2]);
    auto& display = *shell->displayPage;
    if (! pollWhilePumping([&] { return display.slider.isShowing() && display.isTimerRunning(); }))
        return false;
    s.doing("brightness 250, -5 and 101 on the display page");
    // The value in range is taken in before the others come: reports of one setting that wait
    // together are merged into the latest.
    if (! s.report({ { "/device/brightness/buttons", "i", { "40" } } }))
        return false;
    if (! s.report({ { "/device/brightness/buttons", "i", { "250" } },
                     { "/device/brightness/buttons", "i", { "-5" } },
                     { "/device/brightness/buttons", "i", { "101" } } }))
        return false;
    // The page's ticks, as its timer gives them, find the slider where the console put it.
    pumpMessages(300);
    display.timerCallback();
    EXPECT_EQ(display.slider.getValue(), 40.0);
    EXPECT_EQ(s.info.brightness.get(), 40.0f);
    // The gesture: a click at three quarters of the slider, written by the next tick.
    s.doing("a click on the brightness slider");
    const auto area = display.slider.getScreenBounds();
    s.app.x.clickAt({ area.getX() + area.getWidth() * 3 / 4, area.getCentreY() });
    if (! pollWhilePumping([&] { return display.slider.getValue() > 50.0 && ! display.slider.isMouseButtonDown(); }))
        return false;
    display.timerCallback();
    return true;
}

bool showName(Suite& s)
{
    auto& button = *s.page.showButton;
    if (! pollWhilePumping([&] { return button.isShowing(); }))
        return false;
    s.doing("a show name of 2 kB with line breaks");
    const auto longName = juce::String::repeatedString("Late\nShow\x1b ", 200);
    if (! s.report({ { "/show/name", "s", { longName.toStdString() } }, { "/show/mediaPath", "si", { "/media/sd", "1" } } }))
        return false;
    EXPECT_TRUE(hostile::isOneLine(s.info.showName.get()));
    EXPECT_TRUE(hostile::isOneLine(button.nameEditor.label.getText()));
    // Within the page, and its pencil there to be clicked.
    const auto onPage = s.page.getScreenBounds();
    EXPECT_TRUE(onPage.contains(button.getScreenBounds())) << button.getScreenBounds().toString();
    EXPECT_TRUE(onPage.contains(button.editIcon.getScreenBounds()));
    if (! pollWhilePumping([&] { return button.editable.get(); }))
        return false;
    s.app.click(button.editIcon);
    if (! pollWhilePumping([&] { return button.nameEditor.editing.get(); }))
    {
        ADD_FAILURE() << "the pencil was not reached; " << s.app.screenshot("hostile-no-pencil").getFullPathName();
        return false;
    }
    s.app.x.press(button.nameEditor.textEditor, "Escape");
    return pollWhilePumping([&] { return ! button.nameEditor.editing.get(); });
}

bool consoleName(Suite& s)
{
    s.doing("a console name with line breaks and escapes");
    if (! s.report({ { "/device/name", "s", { "Studio\r\nDesk\x1b\x07" } } }))
        return false;
    EXPECT_EQ(s.info.deviceName.get(), "Studio  Desk  ");
    const auto& entry = s.app.engine().session->FindDevice(s.page.target.get());
    EXPECT_TRUE(pollWhilePumping([&] { return hostile::isOneLine(entry.info.name.get()); })) << entry.info.name.get();
    return true;
}

// The console floods its link with reports of its fan and a mixer source while the page is
// shown: the window keeps its turns (the watchdog), the record ends at the last value, and the
// cases after this one click on a window that answers.
bool flood(Suite& s)
{
    s.doing("a flood of 200,000 reports");
    constexpr int reports = 100000;
    std::atomic<bool> sent { false }, failed { false };
    std::thread sender([&] {
        for (int i = 0; i < reports && ! failed; ++i)
            if (! s.console.send("/device/fan", "i", { std::to_string(i % 3) })
                || ! s.console.send("/audioSource/0/listen", "i", { std::to_string(i % 2) }))
                failed = true;
        sent = true;
    });
    const bool done = pollWhilePumping([&] { return sent.load(); }, 300000);
    sender.join();
    if (! done || failed)
    {
        ADD_FAILURE() << "the flood was not sent";
        return false;
    }
    if (! s.report({}))
        return false;
    EXPECT_EQ(s.info.fan.get(), (reports - 1) % 3);
    return true;
}

// The console ends the link: the page says so and offers the retry, which links again.
bool linkCut(Suite& s)
{
    s.doing("the console cuts the link");
    auto& overlay = *s.app.content().syncingOverlay;
    const int before = s.console.link().connections();
    s.console.link().closeClient();
    if (! pollWhilePumping([&] { return overlay.isShowing() && overlay.errorText.get() == "Connection to the console lost"; }))
    {
        ADD_FAILURE() << "no lost link shown; " << s.app.screenshot("hostile-link-cut").getFullPathName();
        return false;
    }
    EXPECT_TRUE(overlay.retryButton.isShowing());
    s.doing("retry after the link was cut");
    s.app.click(overlay.retryButton);
    if (! pollWhilePumping([&] { return s.console.link().connections() > before && ! overlay.isVisible(); }))
    {
        ADD_FAILURE() << "the retry did not link again; " << s.app.screenshot("hostile-link-retry").getFullPathName();
        return false;
    }
    return true;
}

const Case cases[] {
    // The main window's entry page first, then the configuration.
    { "the show button", nullptr, showName, { "/show/name" }, 0.0, 0.0, 0 },
    { "the console's name", nullptr, consoleName, { "/device/name" }, 0.0, 0.0, 0 },
    { "a flood of reports", nullptr, flood, { "/device/fan", "/audioSource/0/listen" }, 0.0, 0.0, 0 },
    { "brightness on the display page", nullptr, brightness, { "/device/brightness/display", "/device/brightness/buttons" }, 0.0, 100.0, 2 },
    { "the link cut", nullptr, linkCut, { "/device/fan" }, 0.0, 0.0, 0 },
};

} // namespace hostile_console_on_screen

using namespace hostile_console_on_screen;

TEST(HostileConsoleOnScreen, ItsValuesStayOutOfThePagesAndOnlyGesturesWriteInRange)
{
    if (! runOnOwnDisplay(true))
        return;
    LoopbackConsoleNetwork network;
    SimulatedVideoConsole console;
    console.setDeviceName("Studio\nDesk\x1b");
    console.setShow(show);
    network.answerAs("Studio Desk", "ZBL-0081", "1.2.0.900");
    AppOnScreen app;
    findVideoConsoleOnLoopback(app, network, console.port());
    ASSERT_TRUE(app.start());
    auto* page = showConsolePage(app, "ZBL-0081");
    ASSERT_NE(page, nullptr);
    auto* info = presentCambrelInfo(page->session, page->target.get());
    ASSERT_NE(info, nullptr);
    ASSERT_TRUE(pollWhilePumping([&] { return info->scenes[0].layers[1].transform.get().rect3 == Rect(1000, 600, 400, 300); }))
        << "the console's show did not arrive";
    EXPECT_TRUE(hostile::isOneLine(info->deviceName.get())) << "the name the console answered with";

    Suite suite { app, console, *page, *info };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (c.open)
        {
            ASSERT_TRUE(c.open(suite)) << app.screenshot("hostile-no-window").getFullPathName();
        }
        MessageThreadWatchdog watchdog;
        suite.watchdog = &watchdog;
        watchdog.doing(c.name);
        const auto before = console.received().size();
        const bool ran = c.run(suite);
        const bool settled = ran && suite.settled();
        suite.watchdog = nullptr;
        ASSERT_TRUE(ran) << app.screenshot("hostile-step").getFullPathName();
        ASSERT_TRUE(settled) << "the application's mark did not reach the console";
        std::size_t count = 0;
        for (const auto& address : c.addresses)
            for (const auto& text : heardSince(console, before, address))
            {
                ++count;
                EXPECT_TRUE(c.fromGesture > 0 && within(text, c.lowest, c.highest)) << address << " '" << text << "'";
            }
        EXPECT_LE(count, c.fromGesture * c.addresses.size()) << "more than the gesture makes: "
                                                             << joined(heardSince(console, before, c.addresses[0]));
        if (c.fromGesture > 0)
        {
            EXPECT_GT(count, 0u) << "the gesture reached no console";
        }
    }
    EXPECT_EQ(console.undecodable(), 0);
}

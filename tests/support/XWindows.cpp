/*
 * Runs command-line X tools against the test's own JUCE windows and waits, with the message loop
 * turning, until JUCE and the X server agree. Commands go through run(): the queries parse its
 * output, the input methods ignore it. Input and focus changes reach JUCE only once its loop
 * handles them, so a test waits for settled() before a click and pumps after it. Two things last
 * between calls: the last click's place and time, and the xmessage process with its window id.
 */
#include "support/XWindows.h"

#include "support/AudioFixtures.h"
#include "support/MessageLoop.h"

#include <cstdlib>

namespace tessiv::test {

bool pollWhilePumping(const std::function<bool()>& check, int maxMs)
{
    juce::uint32 next = 0;
    return pumpUntil(
        [&] {
            const auto now = juce::Time::getMillisecondCounter();
            if (now < next)
                return false;
            // Counted from before the check, so one that takes 80 ms is due again at the loop's
            // next turn.
            next = now + 50;
            return check();
        },
        maxMs);
}

XWindows::XWindows() : xdotool(findTool("xdotool")), xwininfo(findTool("xwininfo")), import(findTool("import")) {}

juce::String XWindows::idOf(juce::Component& window)
{
    // Needs a window that is on the desktop: without a peer there is no handle to read.
    return juce::String((juce::int64) (juce::pointer_sized_uint) window.getPeer()->getNativeHandle());
}

juce::String XWindows::run(const juce::StringArray& command)
{
    return runTool(command, nullptr, 30000);
}

bool XWindows::mapped(juce::Component& window)
{
    return window.getPeer() != nullptr && run({ xwininfo, "-id", idOf(window) }).contains("Map State: IsViewable");
}

juce::Rectangle<int> XWindows::geometry(const juce::String& id)
{
    juce::StringPairArray values;
    // A line "WIDTH=640" becomes values["WIDTH"] = "640"; a missing key reads as 0, so no output
    // gives an empty rectangle.
    for (const auto& line : juce::StringArray::fromLines(run({ xdotool, "getwindowgeometry", "--shell", id })))
        values.set(line.upToFirstOccurrenceOf("=", false, false), line.fromFirstOccurrenceOf("=", false, false));
    return { values["X"].getIntValue(), values["Y"].getIntValue(), values["WIDTH"].getIntValue(),
             values["HEIGHT"].getIntValue() };
}

bool XWindows::settled(juce::Component& window)
{
    // (A component inside a window, a call-out box say, is where JUCE has it once its window is.)
    auto& top = *window.getTopLevelComponent();
    return pollWhilePumping([&] { return mapped(top) && geometry(top) == top.getScreenBounds(); });
}

void XWindows::press(juce::Component& window, const char* keys)
{
    // The keys go to whichever window has the focus, hence the wait for activation.
    run({ xdotool, "windowactivate", "--sync", idOf(window) });
    run({ xdotool, "key", "--clearmodifiers", keys });
}

juce::Image XWindows::screen()
{
    const auto shot = juce::File::createTempFile(".png");
    run({ import, "-window", "root", shot.getFullPathName() });
    auto image = juce::ImageFileFormat::loadFrom(shot);
    shot.deleteFile();
    return image;
}

int differingPixels(const juce::Image& now, const juce::Image& then, juce::Rectangle<int> area)
{
    int n = 0;
    for (int py = area.getY(); py < area.getBottom(); ++py)
        for (int px = area.getX(); px < area.getRight(); ++px)
            if (now.getPixelAt(px, py) != then.getPixelAt(px, py))
                ++n;
    return n;
}

void XWindows::click(juce::Component& c)
{
    clickAt(c.getScreenBounds().getCentre());
}

void XWindows::clickAt(juce::Point<int> at)
{
    // xdotool's click sleeps 100 ms after the release (its --delay), lest a click after it make a
    // double click of the two, and the message loop stands still meanwhile. Here the click goes
    // without the sleep, and only a click at the place of the one before waits, with the message
    // loop running, until JUCE can no longer take the two for one double click.
    const auto apart = (juce::uint32) juce::MouseEvent::getDoubleClickTimeout() + 50;
    // With a timeout of 400 ms, apart is 450: a click 120 ms after the last one, less than 8
    // pixels away on both axes, pumps for 330 ms first.
    if (lastClickMs != 0 && std::abs(at.x - lastClick.x) < 8 && std::abs(at.y - lastClick.y) < 8)
        if (const auto since = juce::Time::getMillisecondCounter() - lastClickMs; since < apart)
            pumpMessages((int) (apart - since));
    run({ xdotool, "mousemove", juce::String(at.x), juce::String(at.y), "click", "--delay", "0", "1" });
    lastClick = at;
    lastClickMs = juce::Time::getMillisecondCounter();
}

StandInMainWindow::StandInMainWindow(juce::Point<int> topLeft, int width, int height)
    : content(*new juce::Component())
{
    content.setSize(width, height);
    // The window deletes the content and, with true, fits itself to the content's size, which is
    // therefore set first.
    window.setContentOwned(&content, true);
    window.setTopLeftPosition(topLeft);
    window.setVisible(true);
}

bool XWindows::leaveForAnotherApplication(juce::TopLevelWindow& window)
{
    run({ xdotool, "windowactivate", "--sync", idOf(window) });
    // Without this wait, the check below could pass before JUCE had ever seen the window active.
    if (! pollWhilePumping([&] { return window.isActiveWindow(); }))
        return false;
    focusElsewhere();
    return pollWhilePumping([] { return juce::TopLevelWindow::getActiveTopLevelWindow() == nullptr; });
}

XWindows::~XWindows()
{
    // Deleting a ChildProcess does not end its process.
    if (elsewhere != nullptr)
        elsewhere->kill();
}

void XWindows::focusElsewhere()
{
    if (elsewhere == nullptr)
    {
        elsewhere = std::make_unique<juce::ChildProcess>();
        // A random title keeps the search from finding another xmessage window.
        const auto title = "elsewhere-" + juce::String(juce::Random::getSystemRandom().nextInt64());
        if (! elsewhere->start(juce::StringArray { findTool("xmessage"), "-title", title, "-geometry", "+0+0", "Elsewhere" }))
            return;
        pollWhilePumping([&] {
            elsewhereId = run({ xdotool, "search", "--onlyvisible", "--name", "^" + title + "$" }).trim();
            return elsewhereId.isNotEmpty();
        });
    }
    // Still empty when xmessage did not start or its window did not show in time.
    if (elsewhereId.isNotEmpty())
        run({ xdotool, "windowactivate", "--sync", elsewhereId });
}

void XWindows::nudge()
{
    // The "--" keeps xdotool from reading -1 as an option.
    run({ xdotool, "mousemove_relative", "--", "1", "0", "mousemove_relative", "--", "-1", "0" });
}

} // namespace tessiv::test

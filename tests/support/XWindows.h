// Driving a test's windows through the X server, as a user's tools do (xdotool, xwininfo,
// ImageMagick's import), for the tests that run on a display of their own (OwnDisplay.h).
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace tessiv::test {

// True once `check` holds, asking it every 50 ms of message-loop time for at most `maxMs`.
// (The checks run system tools; the message loop goes on between them.)
bool pollWhilePumping(const std::function<bool()>& check, int maxMs = 20000);

struct XWindows
{
    const juce::String xdotool;
    const juce::String xwininfo;
    const juce::String import;

    XWindows();
    ~XWindows();

    // The window's X id, as the tools name it.
    static juce::String idOf(juce::Component& window);
    juce::String run(const juce::StringArray& command);
    // On screen, as the X server has it.
    bool mapped(juce::Component& window);
    // Where the X server has the window (xdotool getwindowgeometry).
    juce::Rectangle<int> geometry(const juce::String& id);
    juce::Rectangle<int> geometry(juce::Component& window) { return geometry(idOf(window)); }
    // Shown where JUCE has it (a component inside a window: its window), so that a click lands on
    // what JUCE drew there.
    bool settled(juce::Component& window);
    // Activates the window and types the keys (xdotool's names: "Escape", "alt+F4").
    void press(juce::Component& window, const char* keys);
    // The whole screen as the X server shows it now (ImageMagick's import of the root window).
    juce::Image screen();
    // A left click at the component's centre on screen.
    void click(juce::Component& c);
    // A left click at a point of the screen: a single click, even where the click before it
    // was at the same place.
    void clickAt(juce::Point<int> at);
    // Moves the pointer a pixel aside and back.
    void nudge();
    // Activates a window of another program (xmessage's, started at the first call and ended with
    // this object), as when the user goes to another application: none of the test's windows is
    // then active.
    void focusElsewhere();
    // The user was in `window`, then went to another application: `window` is activated, then
    // focusElsewhere(). False when a window of ours is still active after it.
    bool leaveForAnotherApplication(juce::TopLevelWindow& window);

private:
    std::unique_ptr<juce::ChildProcess> elsewhere;
    juce::String elsewhereId;
    // Where and when (juce::Time::getMillisecondCounter) clickAt last clicked; 0: never.
    juce::Point<int> lastClick;
    juce::uint32 lastClickMs = 0;
};

// How many pixels inside `area` differ between `now` and `then`.
int differingPixels(const juce::Image& now, const juce::Image& then, juce::Rectangle<int> area);

// A stand-in for the application's main window, shown with its title bar's top left at `topLeft`
// and a content component of `width` by `height`: what tool windows come over.
struct StandInMainWindow
{
    StandInMainWindow(juce::Point<int> topLeft, int width, int height);

    juce::DocumentWindow window { "Main", juce::Colours::grey, 0, true };
    juce::Component& content;
};

// While it lives, the pointer is nudged a pixel aside and back every `periodMs` of message-loop
// time. A window drawn by OpenGL shares the application's X connection with the render thread,
// which reads whatever input is waiting while it swaps a picture; that input then sits in the
// queue, unseen by the message loop, until the connection brings something more. A user's hand
// always brings more; xdotool's click or key, with nothing after it, can wait for good.
class KeepsPointerMoving : private juce::Timer
{
public:
    explicit KeepsPointerMoving(XWindows& windows, int periodMs = 250) : x(windows) { startTimer(periodMs); }
    ~KeepsPointerMoving() override { stopTimer(); }

private:
    void timerCallback() override { x.nudge(); }
    XWindows& x;
};

} // namespace tessiv::test

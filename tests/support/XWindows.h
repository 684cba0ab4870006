// Driving a test's windows through the X server, as a user's tools do (xdotool, xwininfo,
// ImageMagick's import), for the tests that run on a display of their own (OwnDisplay.h).
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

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

    // The window's X id, as the tools name it.
    static juce::String idOf(juce::Component& window);
    juce::String run(const juce::StringArray& command);
    // On screen, as the X server has it.
    bool mapped(juce::Component& window);
    // Where the X server has the window (xdotool getwindowgeometry).
    juce::Rectangle<int> geometry(const juce::String& id);
    juce::Rectangle<int> geometry(juce::Component& window) { return geometry(idOf(window)); }
    // Shown where JUCE has it, so that a click lands on what JUCE drew there.
    bool settled(juce::Component& window);
    // Activates the window and types the keys (xdotool's names: "Escape", "alt+F4").
    void press(juce::Component& window, const char* keys);
    // A left click at the component's centre on screen.
    void click(juce::Component& c);
    // A left click at a point of the screen.
    void clickAt(juce::Point<int> at);
};

} // namespace tessiv::test

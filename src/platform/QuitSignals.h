// The signals that ask a desktop application to end: SIGTERM (`kill`, a service manager, the
// session's end) and SIGHUP (the terminal it was started from closing).
//
// Left to their default action they end the process at once, before anything it holds (the
// settings waiting for their save, a show being written) is put away. While a QuitSignals
// object lives, either signal only wakes the message loop, which then calls `onSignal` on the
// message thread: the application's own quit, the way JUCE treats SIGINT. The handler does
// nothing but write one byte to a pipe (safe in a signal handler); the pipe's reading end is
// watched by JUCE's Linux event loop. Several signals before the loop runs give one call each.
// The previous actions of both signals come back when the object is destroyed.
//
// A message thread that is stuck never runs that quit. So the handler also wakes a thread of
// the object's own (through a second pipe), which waits `Fallback::graceMs` on the fallback's
// clock from the first signal: when the object has not been destroyed by then (the quit has not
// finished), that thread runs the last resort (setLastResort: the settings' save) and ends the
// process with the signal's own default action. Nothing of it runs inside the handler.
//
// One object at a time; make it on the message thread once the message manager exists.
#pragma once

#include "platform/Clock.h"

#include <functional>
#include <memory>

namespace platform {

class QuitSignals
{
public:
    struct Fallback
    {
        // How long a quit may take after the first signal before the fallback ends the process.
        int graceMs = 3000;
        // The clock the grace is read on.
        Clock* clock = &systemClock();
        // Ends the process with the signal's number, once the last resort has run; empty for
        // the signal's default action (the process ends as the signal would have ended it).
        std::function<void(int signal)> end;
    };

    explicit QuitSignals(std::function<void()> onSignal);
    QuitSignals(std::function<void()> onSignal, Fallback fallback);
    ~QuitSignals();

    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    // What the fallback runs on its own thread before it ends the process; empty for nothing.
    // Any thread. While the fallback runs the last resort this waits for it to return, so what
    // the last resort reaches may be destroyed once the call that empties it has returned.
    void setLastResort(std::function<void()> lastResort);

    // False when the signals could not be taken (no pipe): they keep their default action.
    bool isActive() const noexcept;

private:
    struct State;
    std::unique_ptr<State> state;
};

} // namespace platform

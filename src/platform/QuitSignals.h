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
// One object at a time; make it on the message thread once the message manager exists.
#pragma once

#include <functional>
#include <memory>

namespace platform {

class QuitSignals
{
public:
    explicit QuitSignals(std::function<void()> onSignal);
    ~QuitSignals();

    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    // False when the signals could not be taken (no pipe): they keep their default action.
    bool isActive() const noexcept;

private:
    struct State;
    std::unique_ptr<State> state;
};

} // namespace platform

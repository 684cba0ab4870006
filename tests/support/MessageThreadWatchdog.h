// Fails a test whose message thread stops answering: a hang (an endless loop, a wait on a
// silent device) would otherwise hold the test until CTest's time-out, with nothing said.
//
// While one lives, a timer on the message thread marks each turn of the loop the test pumps, and
// a thread of its own looks at the marks. When none came for `limitMs` (2 s by default: a
// loaded machine's slowest turn is far below it; the speed targets are the benchmarks') it
// prints what the test was doing and ends the process with a failure, since a stuck message
// thread cannot run the test to its end.
//
//     MessageThreadWatchdog watchdog;            // message thread
//     watchdog.doing("NaN in duckerDepth");      // named in the failure
//     ...pump, click, check...
//
// The test's own steps between pumps (an xdotool call, a check) count as the thread's time too.
#pragma once

#include <atomic>
#include <memory>
#include <string>

namespace tessiv::test {

class MessageThreadWatchdog
{
public:
    explicit MessageThreadWatchdog(int limitMs = 2000);
    ~MessageThreadWatchdog();
    MessageThreadWatchdog(const MessageThreadWatchdog&) = delete;
    MessageThreadWatchdog& operator=(const MessageThreadWatchdog&) = delete;

    // What the test does now, for the failure's message. Message thread.
    void doing(const std::string& step);

    // The longest time between two marks so far, in ms.
    int longestGapMs() const;

private:
    class Impl;
    std::unique_ptr<Impl> impl;
};

} // namespace tessiv::test

// A device clock whose waits hold the thread that waits until the test opens it: a question
// asked of a silent device on a worker stays out while the test acts on the message thread, and
// a question asked on the message thread would hold it (for a MessageThreadWatchdog to report).
// Waits after the opening pass at once, moving the clock on by their whole time, until the
// test closes it again. A test whose message thread may wait briefly for a device that answers
// clears `holdsMessageThread`: the message thread's waits then wait for their event as on the
// machine, never longer than their time, and are not counted; clearing `holdsWorkers` does the
// same for every other thread's (a test that holds only the message thread's waits, for a
// watchdog to report).
//
// Open it before anything that waits for the waiting threads (a session's end): the destructor
// opens it too, but only once its owners are gone.
#pragma once

#include "platform/Clock.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

namespace tessiv::test {

class GatedClock final : public platform::Clock
{
public:
    ~GatedClock() override { open(); }
    std::int64_t nowMs() override { return now; }
    void sleepMs(int ms) override { now += ms; }
    std::atomic<bool> holdsMessageThread { true };
    std::atomic<bool> holdsWorkers { true };

    void waitForEvent(int ms, const std::function<void(int)>& waitForEvent) override
    {
        const bool onMessageThread = juce::MessageManager::existsAndIsCurrentThread();
        if (onMessageThread ? ! holdsMessageThread : ! holdsWorkers)
        {
            const auto start = std::chrono::steady_clock::now();
            waitForEvent(ms);
            const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
            now += std::max<std::int64_t>(1, waited.count());
            return;
        }
        std::unique_lock<std::mutex> l(lock);
        ++entered;
        opened.wait(l, [this] { return isOpen; });
        now += ms;
    }
    void open()
    {
        std::lock_guard<std::mutex> l(lock);
        isOpen = true;
        opened.notify_all();
    }
    // Holds the waits that begin from now on again, until the next `open`.
    void close()
    {
        std::lock_guard<std::mutex> l(lock);
        isOpen = false;
    }
    // How many waits have begun, held or not.
    int waitsEntered()
    {
        std::lock_guard<std::mutex> l(lock);
        return entered;
    }

    // Opens the clock when it goes: declared after what holds the waiting threads, so that it
    // goes first however the test ends.
    struct OpenAtEnd
    {
        GatedClock& clock;
        ~OpenAtEnd() { clock.open(); }
    };

private:
    std::mutex lock;
    std::condition_variable opened;
    bool isOpen = false;
    int entered = 0;
    std::atomic<std::int64_t> now { 0 };
};

} // namespace tessiv::test

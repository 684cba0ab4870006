// A clock for a reader's waits for input (the console link's receive thread,
// HidSyncMultiClientConnection::Timing::receiveClock): while it is held, a reader that has
// found nothing to read stays in its wait until the test lets it through, as a reader starved
// of the machine does while the device's reports pile up. Let through, it takes what waits and
// is held again at its next wait; kept up, it waits for input as on the machine.
//
// Keep it up before the reader's owner stops its thread (a held wait lets go by itself after a
// minute, so that a fault fails the test instead of hanging it).
#pragma once

#include "platform/Clock.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

namespace tessiv::test {

class ReaderGate final : public platform::Clock
{
public:
    ~ReaderGate() override { keepUp(); }

    std::int64_t nowMs() override { return platform::systemClock().nowMs(); }
    void sleepMs(int ms) override { platform::systemClock().sleepMs(ms); }
    void waitForEvent(int ms, const std::function<void(int)>& waitForEvent) override
    {
        {
            std::unique_lock<std::mutex> l(lock);
            ++waitingNow;
            changed.notify_all();
            changed.wait_for(l, std::chrono::minutes(1), [this] { return ! holding || passes > 0; });
            if (passes > 0)
                --passes;
            --waitingNow;
        }
        waitForEvent(ms);
    }

    // Holds the waits from now on.
    void hold()
    {
        std::lock_guard<std::mutex> l(lock);
        holding = true;
        passes = 0;
    }
    // Lets the wait held now go (or the next one); the one after it is held again.
    void letThrough()
    {
        {
            std::lock_guard<std::mutex> l(lock);
            ++passes;
        }
        changed.notify_all();
    }
    // Ends the hold: the reader keeps up with what comes.
    void keepUp()
    {
        {
            std::lock_guard<std::mutex> l(lock);
            holding = false;
        }
        changed.notify_all();
    }
    // Whether a reader is held in its wait now.
    bool readerHeld()
    {
        std::lock_guard<std::mutex> l(lock);
        return holding && waitingNow > passes;
    }

    // Keeps the reader up when it goes: declared after what owns the reader, so that it goes
    // first however the test ends.
    struct KeptUpAtEnd
    {
        ReaderGate& gate;
        ~KeptUpAtEnd() { gate.keepUp(); }
    };

private:
    std::mutex lock;
    std::condition_variable changed;
    bool holding = false;
    int passes = 0;
    int waitingNow = 0;
};

} // namespace tessiv::test

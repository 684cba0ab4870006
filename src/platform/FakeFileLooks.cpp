#include "platform/FileLooks.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>

namespace platform {

struct HeldFileLook::State
{
    // Runs a wait out at once while a look of a held path waits. Otherwise it waits for the event
    // on the machine's time in short turns (a look that comes to a held path meanwhile ends the
    // wait) and moves on at a hundredth of the machine's pace: a patience of 100 ms lasts 10 s
    // of a loaded machine's time.
    class HeldClock final : public Clock
    {
    public:
        explicit HeldClock(State& s) : state(s) {}
        std::int64_t nowMs() override { return nowUs / 1000; }
        void sleepMs(int ms) override { nowUs += (std::int64_t) ms * 1000; }
        void waitForEvent(int ms, const std::function<void(int)>& waitForEvent) override
        {
            if (state.aHeldLookWaits())
            {
                nowUs += (std::int64_t) ms * 1000;
                return;
            }
            const auto start = std::chrono::steady_clock::now();
            waitForEvent(std::min(ms, turnMs));
            const auto waitedUs
                = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
            nowUs += std::max<std::int64_t>(1, waitedUs / slowerBy);
        }

    private:
        static constexpr int turnMs = 5;
        static constexpr std::int64_t slowerBy = 100;
        State& state;
        std::atomic<std::int64_t> nowUs { 0 };
    };

    bool aHeldLookWaits() const
    {
        const std::lock_guard<std::mutex> g(lock);
        return std::any_of(waiting.begin(), waiting.end(),
                           [&](const auto& w) { return w.second > 0 && held.count(w.first) > 0; });
    }

    mutable std::mutex lock;
    std::condition_variable changed;
    std::set<std::string> held;
    std::map<std::string, int> waiting;
    bool gone = false;
    HeldClock clock { *this };
};

HeldFileLook::HeldFileLook() : state(std::make_shared<State>()) {}

HeldFileLook::~HeldFileLook()
{
    const std::lock_guard<std::mutex> g(state->lock);
    state->gone = true;
    state->held.clear();
    state->changed.notify_all();
}

void HeldFileLook::hold(const std::string& path)
{
    const std::lock_guard<std::mutex> g(state->lock);
    state->held.insert(path);
}

void HeldFileLook::release(const std::string& path)
{
    const std::lock_guard<std::mutex> g(state->lock);
    state->held.erase(path);
    state->changed.notify_all();
}

int HeldFileLook::waiting(const std::string& path) const
{
    const std::lock_guard<std::mutex> g(state->lock);
    const auto it = state->waiting.find(path);
    return it == state->waiting.end() ? 0 : it->second;
}

Clock& HeldFileLook::clock() const
{
    return state->clock;
}

FileLooks::Look HeldFileLook::look() const
{
    return [s = state](const std::string& path) {
        {
            std::unique_lock<std::mutex> g(s->lock);
            ++s->waiting[path];
            s->changed.wait(g, [&] { return s->gone || s->held.count(path) == 0; });
            --s->waiting[path];
        }
        return FileLooks::statLook(path);
    };
}

} // namespace platform

#include "platform/FileOpener.h"

#include "platform/RegularFiles.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>

namespace platform {

struct HeldFileOpener::State
{
    // Runs a wait out at once while an open of a held path waits; otherwise waits for the event
    // in short turns of the machine's time (an open that comes to a held path meanwhile ends the
    // wait) and moves on at a hundredth of the machine's pace.
    class HeldClock final : public Clock
    {
    public:
        explicit HeldClock(State& s) : state(s) {}
        std::int64_t nowMs() override { return nowUs / 1000; }
        void sleepMs(int ms) override { nowUs += (std::int64_t) ms * 1000; }
        void waitForEvent(int ms, const std::function<void(int)>& waitForEvent) override
        {
            if (state.aHeldOpenWaits())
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

    bool aHeldOpenWaits() const
    {
        const std::lock_guard<std::mutex> g(lock);
        return std::any_of(waiting.begin(), waiting.end(),
                           [&](const auto& w) { return w.second > 0 && held.count(w.first) > 0; });
    }

    mutable std::mutex lock;
    std::condition_variable changed;
    std::set<juce::String> held;
    std::map<juce::String, int> waiting;
    HeldClock clock { *this };
};

HeldFileOpener::HeldFileOpener() : state(std::make_unique<State>()) {}

HeldFileOpener::~HeldFileOpener() = default;

void HeldFileOpener::hold(const juce::String& path)
{
    const std::lock_guard<std::mutex> g(state->lock);
    state->held.insert(path);
}

void HeldFileOpener::release(const juce::String& path)
{
    const std::lock_guard<std::mutex> g(state->lock);
    state->held.erase(path);
    state->changed.notify_all();
}

void HeldFileOpener::releaseAll()
{
    const std::lock_guard<std::mutex> g(state->lock);
    state->held.clear();
    state->changed.notify_all();
}

int HeldFileOpener::waiting(const juce::String& path) const
{
    const std::lock_guard<std::mutex> g(state->lock);
    const auto it = state->waiting.find(path);
    return it == state->waiting.end() ? 0 : it->second;
}

Clock& HeldFileOpener::clock()
{
    return state->clock;
}

std::unique_ptr<juce::FileInputStream> HeldFileOpener::open(const juce::String& path)
{
    {
        std::unique_lock<std::mutex> g(state->lock);
        ++state->waiting[path];
        state->changed.wait(g, [&] { return state->held.count(path) == 0; });
        --state->waiting[path];
    }
    return openRegularFileStream(path);
}

} // namespace platform

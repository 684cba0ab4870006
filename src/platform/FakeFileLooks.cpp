#include "platform/FileLooks.h"

#include "platform/HeldClock.h"

#include <algorithm>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>

namespace platform {

struct HeldFileLook::State
{
    explicit State(FileLooks::Look a) : answer(std::move(a)) {}

    bool aHeldLookWaits() const
    {
        const std::lock_guard<std::mutex> g(lock);
        return std::any_of(waiting.begin(), waiting.end(),
                           [&](const auto& w) { return w.second > 0 && held.count(w.first) > 0; });
    }

    const FileLooks::Look answer;
    mutable std::mutex lock;
    std::condition_variable changed;
    std::set<std::string> held;
    std::map<std::string, int> waiting;
    bool gone = false;
    HeldClock clock { [this] { return aHeldLookWaits(); } };
};

HeldFileLook::HeldFileLook(FileLooks::Look answer)
    : state(std::make_shared<State>(answer ? std::move(answer) : FileLooks::Look(FileLooks::statLook)))
{
}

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
        return s->answer(path);
    };
}

} // namespace platform

#include "platform/FileOpener.h"

#include "platform/HeldClock.h"
#include "platform/RegularFiles.h"

#include <algorithm>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>

namespace platform {

struct HeldFileOpener::State
{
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
    HeldClock clock { [this] { return aHeldOpenWaits(); } };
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

void HeldFileOpener::waitWhileHeld(const juce::String& path)
{
    std::unique_lock<std::mutex> g(state->lock);
    ++state->waiting[path];
    state->changed.wait(g, [&] { return state->held.count(path) == 0; });
    --state->waiting[path];
}

std::unique_ptr<juce::FileInputStream> HeldFileOpener::open(const juce::String& path)
{
    waitWhileHeld(path);
    return openRegularFileStream(path);
}

juce::StringArray HeldFileOpener::listFiles(const juce::String& folder)
{
    waitWhileHeld(folder);
    return FileOpener::listFiles(folder);
}

bool HeldFileOpener::removeRegularFile(const juce::String& path,
                                       const std::function<bool(const juce::File& realFolder)>& folderIsAllowed)
{
    waitWhileHeld(path);
    return FileOpener::removeRegularFile(path, folderIsAllowed);
}

} // namespace platform

#include "platform/Volumes.h"

#include "platform/HeldClock.h"

#include <algorithm>

namespace platform {

FakeVolumeSpaces::FakeVolumeSpaces() : heldClock(std::make_unique<HeldClock>([this] { return aHeldAskWaits(); })) {}

FakeVolumeSpaces::~FakeVolumeSpaces()
{
    std::unique_lock<std::mutex> l(lock);
    going = true;
    held.clear();
    changed.notify_all();
    changed.wait(l, [&] { return inside == 0; });
}

std::optional<VolumeSpace> FakeVolumeSpaces::spaceOf(const std::string& path)
{
    std::unique_lock<std::mutex> l(lock);
    ++inside;
    ++waits[path];
    changed.wait(l, [&] { return going || held.count(path) == 0; });
    --waits[path];
    std::optional<VolumeSpace> answer;
    if (const auto it = spaces.find(path); it != spaces.end())
        answer = it->second;
    else
    {
        l.unlock();
        answer = systemVolumeSpaces().spaceOf(path);
        l.lock();
    }
    --inside;
    changed.notify_all();
    return answer;
}

void FakeVolumeSpaces::set(const std::string& path, std::optional<VolumeSpace> space)
{
    const std::lock_guard<std::mutex> l(lock);
    spaces[path] = space;
}

void FakeVolumeSpaces::hold(const std::string& path)
{
    const std::lock_guard<std::mutex> l(lock);
    held.insert(path);
}

void FakeVolumeSpaces::release(const std::string& path)
{
    const std::lock_guard<std::mutex> l(lock);
    held.erase(path);
    changed.notify_all();
}

int FakeVolumeSpaces::waiting(const std::string& path) const
{
    const std::lock_guard<std::mutex> l(lock);
    const auto it = waits.find(path);
    return it == waits.end() ? 0 : it->second;
}

Clock& FakeVolumeSpaces::clock()
{
    return *heldClock;
}

bool FakeVolumeSpaces::aHeldAskWaits() const
{
    const std::lock_guard<std::mutex> l(lock);
    return std::any_of(waits.begin(), waits.end(), [&](const auto& w) { return w.second > 0 && held.count(w.first) > 0; });
}

} // namespace platform

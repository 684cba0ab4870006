#include "core/SpareThreads.h"

#include <cstring>
#include <thread>
#include <utility>

// One thread: the job it runs next and the name wanted for it, handed over under the state's lock.
struct SpareThreads::Slot
{
    std::condition_variable wake;
    std::function<void()> job;
    bool end = false;
    pthread_t handle {};
    char wanted[16] {};
    char named[16] {}; // the thread's name as it last set it (empty: as it was made)
};

// What the threads share with their owner; each thread holds it while it lives, so that the last
// of them may still touch it after the owner is gone.
struct SpareThreads::State
{
    std::size_t idleLimit = 0;
    mutable std::mutex lock;
    std::condition_variable ended;
    std::vector<std::shared_ptr<Slot>> idle; // the last parked first: its stack and caches are the warmest
    std::size_t alive = 0;
    bool closing = false;
};

namespace {

void copyName(char (&to)[16], const char* name)
{
    std::strncpy(to, name != nullptr ? name : "", sizeof(to) - 1);
    to[sizeof(to) - 1] = '\0';
}

} // namespace

SpareThreads::SpareThreads(std::size_t idleLimit) : state(std::make_shared<State>())
{
    state->idleLimit = idleLimit;
}

SpareThreads::~SpareThreads()
{
    std::unique_lock<std::mutex> g(state->lock);
    state->closing = true;
    for (const auto& slot : state->idle)
    {
        slot->end = true;
        slot->wake.notify_one();
    }
    state->idle.clear();
    state->ended.wait(g, [&] { return state->alive == 0; });
}

SpareThreads& SpareThreads::process()
{
    // A handful: the strips of a page each keep one busy while they are shown, and open their
    // files on another.
    static auto* const threads = new SpareThreads(8);
    return *threads;
}

pthread_t SpareThreads::run(const char* name, std::function<void()> job)
{
    std::unique_lock<std::mutex> g(state->lock);
    if (! state->idle.empty())
    {
        // (Held here too: once the lock is released the thread may take the job, end it and,
        // past the limit, end itself. Notified after the release, the thread does not wake only
        // to wait for the lock.)
        const auto slot = std::move(state->idle.back());
        state->idle.pop_back();
        slot->job = std::move(job);
        copyName(slot->wanted, name);
        const auto handle = slot->handle;
        g.unlock();
        slot->wake.notify_one();
        return handle;
    }
    auto slot = std::make_shared<Slot>();
    slot->job = std::move(job);
    copyName(slot->wanted, name);
    ++state->alive;
    g.unlock();
    try
    {
        std::thread thread(serve, state, std::move(slot));
        const auto handle = thread.native_handle();
        thread.detach();
        return handle;
    }
    catch (...)
    {
        g.lock();
        --state->alive;
        state->ended.notify_all();
        throw;
    }
}

void SpareThreads::serve(std::shared_ptr<State> state, std::shared_ptr<Slot> slot)
{
    slot->handle = pthread_self();
    std::unique_lock<std::mutex> g(state->lock);
    for (;;)
    {
        auto job = std::move(slot->job);
        slot->job = nullptr;
        if (std::strcmp(slot->wanted, slot->named) != 0)
        {
            pthread_setname_np(pthread_self(), slot->wanted);
            std::memcpy(slot->named, slot->wanted, sizeof(slot->named));
        }
        g.unlock();
        job();
        // What the job holds goes before the thread parks, on this thread, as it would with a
        // thread of its own.
        job = nullptr;
        g.lock();
        if (state->closing || state->idle.size() >= state->idleLimit)
            break;
        state->idle.push_back(slot);
        slot->wake.wait(g, [&] { return slot->job != nullptr || slot->end; });
        if (slot->job == nullptr)
            break;
    }
    --state->alive;
    state->ended.notify_all();
}

std::size_t SpareThreads::parked() const
{
    const std::lock_guard<std::mutex> g(state->lock);
    return state->idle.size();
}

std::size_t SpareThreads::threads() const
{
    const std::lock_guard<std::mutex> g(state->lock);
    return state->alive;
}

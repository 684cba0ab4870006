// A device model's weak reference to itself. Values a model reads on its poll thread reach its
// properties through functions posted to the message thread; such a function runs only while
// the model exists.
//
// Models may be built and destroyed on other threads than the message thread (the recorder jobs
// make them on their own threads), so the test and the posted work happen under one lock: a
// posted function runs either wholly before the model starts to go, or not at all.
#pragma once

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

// What a refresh run on a worker stores, collected while it reads. While one is open on a thread,
// a store made there (`SelfReference::apply` with `immediate`) is added to it instead of being
// made, and the refresh's model makes them all later on the message thread, in their order, so
// that no property changes on the worker.
class StoreCollector
{
public:
    using Stores = std::vector<std::function<void()>>;

    explicit StoreCollector(Stores& s) : outer(current), stores(s) { current = this; }
    ~StoreCollector() { current = outer; }
    StoreCollector(const StoreCollector&) = delete;
    StoreCollector& operator=(const StoreCollector&) = delete;

    // The collector open on this thread, if any.
    static StoreCollector* open() noexcept { return current; }
    void add(std::function<void()> store) { stores.push_back(std::move(store)); }

private:
    static inline thread_local StoreCollector* current = nullptr;
    StoreCollector* const outer;
    Stores& stores;
};

class SelfReference
{
public:
    SelfReference() = default;
    ~SelfReference() { invalidate(); }

    SelfReference(const SelfReference&) = delete;
    SelfReference& operator=(const SelfReference&) = delete;

    // From now on no posted function runs; waits for one that is running on another thread.
    void invalidate()
    {
        std::lock_guard<std::recursive_mutex> l(state->lock);
        state->alive = false;
    }

    bool isAlive() const
    {
        std::lock_guard<std::recursive_mutex> l(state->lock);
        return state->alive;
    }

    // Runs `f` on the message thread later, when the model still exists then.
    template <typename F>
    void post(F&& f) const
    {
        juce::MessageManager::callAsync([s = state, f = std::forward<F>(f)]() mutable {
            std::lock_guard<std::recursive_mutex> l(s->lock);
            if (s->alive)
                f();
        });
    }

    // Runs `f` now when `immediate`, else posts it. Now means: in the refresh's collector when
    // one is open on this thread (StoreCollector).
    template <typename F>
    void apply(bool immediate, F&& f) const
    {
        if (! immediate)
            post(std::forward<F>(f));
        else if (auto* collector = StoreCollector::open())
            collector->add(std::function<void()>(std::forward<F>(f)));
        else
            f();
    }

private:
    struct State
    {
        std::recursive_mutex lock;
        bool alive = true;
    };
    std::shared_ptr<State> state = std::make_shared<State>();
};

// Sets a model's `updatingFromDevice` flag for a scope and restores the value it had.
class UpdatingFromDevice
{
public:
    explicit UpdatingFromDevice(bool& f) : flag(f), saved(f) { flag = true; }
    ~UpdatingFromDevice() { flag = saved; }
    UpdatingFromDevice(const UpdatingFromDevice&) = delete;
    UpdatingFromDevice& operator=(const UpdatingFromDevice&) = delete;

private:
    bool& flag;
    const bool saved;
};

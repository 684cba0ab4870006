// Questions to devices asked on worker threads, so that nobody waits for a device that is slow or
// silent. Message thread, apart from its workers.
//
// A question runs on a worker and gives back what to do with its answer; that is handed to the
// message thread and runs only when no `Forget` or later `Ask` for the same key came in between
// and the object still lives. One question per key is out at a time: a new one drops the one
// before, which stops before its next exchange (it reads its `KeepAsking` between exchanges). The
// workers are made on the first question. A question runs under a `wireless::StopScope` of its
// own: once it is dropped, the wait for a device's answer under way ends at once (when the
// transport's waiters are woken, which `wakeWaiters` does), and so does a wait for the device's
// request lock. The destructor stops the questions that way and waits only for them to return.
#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

class DeviceQuestions
{
public:
    // True while the question is still wanted.
    using KeepAsking = std::function<bool()>;
    // Runs on a worker; gives what to do with the answer on the message thread (may be empty).
    using Question = std::function<std::function<void()>(const KeepAsking&)>;

    // `wakeWaiters` wakes the transport's waits (HidDevices::WakeWaiters), so that a dropped
    // question's wait ends without waiting out its time.
    DeviceQuestions(juce::String workerName, int workerCount, std::function<void()> wakeWaiters = {});
    ~DeviceQuestions();

    void Ask(std::int64_t key, Question question);
    bool IsAsking(std::int64_t key) const { return out.count(key) != 0; }
    // Drops the question out for `key`, if any: its answer reaches nobody.
    void Forget(std::int64_t key);
    // How many questions are still asked on the workers, dropped ones included. At 0, every
    // answer has been posted to the message thread.
    int Running() const { return workers != nullptr ? workers->getNumJobs() : 0; }

private:
    class Job;
    struct Out
    {
        std::uint64_t token = 0;
        // Set once the question is dropped.
        std::shared_ptr<std::atomic<bool>> dropped;
    };
    void Answer(std::int64_t key, std::uint64_t token, const std::function<void()>& answer);

    const juce::String workerName;
    const int workerCount;
    const std::function<void()> wakeWaiters;
    std::map<std::int64_t, Out> out;
    std::uint64_t nextToken = 1;
    std::unique_ptr<juce::ThreadPool> workers;
    // Posted answers hold a weak reference to this; the destructor drops it first.
    std::shared_ptr<DeviceQuestions*> alive;

    JUCE_DECLARE_NON_COPYABLE(DeviceQuestions)
};

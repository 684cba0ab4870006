#include "devices/DeviceQuestions.h"

#include "core/PoolThreads.h"
#include "devices/wireless/WirelessRequests.h"

#include <juce_events/juce_events.h>

class DeviceQuestions::Job final : public juce::ThreadPoolJob
{
public:
    Job(DeviceQuestions& owner, std::int64_t k, std::uint64_t t, std::shared_ptr<std::atomic<bool>> d, Question q)
        : juce::ThreadPoolJob(owner.workerName), weakOwner(owner.alive), key(k), token(t), dropped(std::move(d)),
          question(std::move(q))
    {
    }

    JobStatus runJob() override
    {
        const KeepAsking wanted = [this] { return ! dropped->load() && ! shouldExit(); };
        std::function<void()> answer;
        {
            // A dropped question's waits for the device end at once.
            const wireless::StopScope stopping(*dropped);
            answer = question(wanted);
        }
        question = nullptr;
        if (wanted())
        {
            juce::MessageManager::callAsync([weak = weakOwner, k = key, t = token, a = std::move(answer)] {
                if (const auto owner = weak.lock())
                    (*owner)->Answer(k, t, a);
            });
        }
        return jobHasFinished;
    }

private:
    std::weak_ptr<DeviceQuestions*> weakOwner;
    const std::int64_t key;
    const std::uint64_t token;
    std::shared_ptr<std::atomic<bool>> dropped;
    Question question;
};

DeviceQuestions::DeviceQuestions(juce::String name, int count, std::function<void()> wake)
    : workerName(std::move(name)), workerCount(count), wakeWaiters(std::move(wake)),
      alive(std::make_shared<DeviceQuestions*>(this))
{
}

DeviceQuestions::~DeviceQuestions()
{
    alive.reset();
    for (auto& [key, question] : out)
        question.dropped->store(true);
    out.clear();
    if (wakeWaiters)
        wakeWaiters();
    if (workers != nullptr)
    {
        workers->removeAllJobs(true, -1);
        endPoolThreads(*workers);
    }
}

void DeviceQuestions::Ask(std::int64_t key, Question question)
{
    Forget(key);
    if (workers == nullptr)
        workers = std::make_unique<juce::ThreadPool>(workerCount);
    Out q;
    q.token = nextToken++;
    q.dropped = std::make_shared<std::atomic<bool>>(false);
    workers->addJob(new Job(*this, key, q.token, q.dropped, std::move(question)), true);
    out[key] = std::move(q);
}

void DeviceQuestions::Forget(std::int64_t key)
{
    const auto it = out.find(key);
    if (it == out.end())
        return;
    it->second.dropped->store(true);
    out.erase(it);
    if (wakeWaiters)
        wakeWaiters();
}

void DeviceQuestions::Answer(std::int64_t key, std::uint64_t token, const std::function<void()>& answer)
{
    const auto it = out.find(key);
    if (it == out.end() || it->second.token != token)
        return;
    out.erase(it);
    if (answer)
        answer();
}

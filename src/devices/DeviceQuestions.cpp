#include "devices/DeviceQuestions.h"

#include <juce_events/juce_events.h>

class DeviceQuestions::Job final : public juce::ThreadPoolJob
{
public:
    Job(DeviceQuestions& owner, std::int64_t k, std::uint64_t t, std::shared_ptr<std::atomic<bool>> keep, Question q)
        : juce::ThreadPoolJob(owner.workerName), weakOwner(owner.alive), key(k), token(t),
          keepAsking(std::move(keep)), question(std::move(q))
    {
    }

    JobStatus runJob() override
    {
        const KeepAsking wanted = [this] { return keepAsking->load() && ! shouldExit(); };
        auto answer = question(wanted);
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
    std::shared_ptr<std::atomic<bool>> keepAsking;
    Question question;
};

DeviceQuestions::DeviceQuestions(juce::String name, int count)
    : workerName(std::move(name)), workerCount(count), alive(std::make_shared<DeviceQuestions*>(this))
{
}

DeviceQuestions::~DeviceQuestions()
{
    alive.reset();
    for (auto& [key, question] : out)
        question.keepAsking->store(false);
    out.clear();
    if (workers != nullptr)
        workers->removeAllJobs(true, -1);
}

void DeviceQuestions::Ask(std::int64_t key, Question question)
{
    Forget(key);
    if (workers == nullptr)
        workers = std::make_unique<juce::ThreadPool>(workerCount);
    Out q;
    q.token = nextToken++;
    q.keepAsking = std::make_shared<std::atomic<bool>>(true);
    workers->addJob(new Job(*this, key, q.token, q.keepAsking, std::move(question)), true);
    out[key] = std::move(q);
}

void DeviceQuestions::Forget(std::int64_t key)
{
    const auto it = out.find(key);
    if (it == out.end())
        return;
    it->second.keepAsking->store(false);
    out.erase(it);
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

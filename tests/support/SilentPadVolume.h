// The console's pad storage going silent under a pad assigner, as a network mount that went away
// does: every look at the volume's mount point waits until the test lets it answer, and then
// answers as before. The assigner's own answer comes back when this goes.
#pragma once

#include "console/PadAssigner.h"

#include <atomic>
#include <future>
#include <memory>

namespace tessiv::test {

class SilentPadVolume
{
public:
    explicit SilentPadVolume(PadAssigner& a) : assigner(a), answers(a.mountTable.deviceOf)
    {
        a.mountTable.deviceOf = [answers = answers, answered = answered, looks = looks](const std::string& path)
        {
            ++*looks;
            answered.wait();
            return answers(path);
        };
    }
    ~SilentPadVolume()
    {
        answer();
        assigner.mountTable.deviceOf = answers;
    }
    SilentPadVolume(const SilentPadVolume&) = delete;
    SilentPadVolume& operator=(const SilentPadVolume&) = delete;

    // Whether anything has looked at the volume yet (and waits, until `answer`).
    bool asked() const { return looks->load() > 0; }
    // The volume answers, now and from now on.
    void answer()
    {
        if (! answered.valid() || answeredYet)
            return;
        answeredYet = true;
        go.set_value();
    }

private:
    PadAssigner& assigner;
    const decltype(platform::MountTable::deviceOf) answers;
    std::promise<void> go;
    std::shared_future<void> answered = go.get_future().share();
    std::shared_ptr<std::atomic<int>> looks = std::make_shared<std::atomic<int>>(0);
    bool answeredYet = false;
};

} // namespace tessiv::test

// What FileLooks and VolumeSpaceLooks share: asking a file system something (a stat, a statvfs)
// where its device may not answer, without waiting longer than a patience. Each look runs on a
// thread of its own, keyed by path; the caller waits for it at most its patience, and a look that
// has not answered by then stays out. Asked again for that path while it is out, the looks answer
// "not in time" at once (nobody waits twice for one path); asked after it answered, they give its
// answer, once. A look that answers after its caller stopped waiting calls `late` on its own
// thread, so that the caller can ask again. The threads hold only the shared state, so the caller
// may go while one still waits.
#pragma once

#include "platform/Clock.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace platform {

template <class Answer>
struct PatientLooks
{
    using Look = std::function<Answer(const std::string& path)>;
    using Late = std::function<void(const std::string& path)>;

    struct Out
    {
        bool answered = false;
        // The caller stopped waiting for it.
        bool givenUp = false;
        Answer answer {};
    };

    explicit PatientLooks(Look l, Late lateAnswer = {}) : look(std::move(l)), late(std::move(lateAnswer)) {}

    const Look look;
    const Late late;
    std::mutex lock;
    std::condition_variable answeredSignal;
    std::map<std::string, Out> out;

    // Starts a look at `path` on a thread of its own. `lock` held; no look of `path` is out.
    static void start(const std::shared_ptr<PatientLooks>& self, const std::string& path)
    {
        self->out[path] = {};
        std::thread([s = self, path] {
            auto answer = s->look(path);
            bool tell = false;
            {
                const std::lock_guard<std::mutex> g(s->lock);
                if (const auto it = s->out.find(path); it != s->out.end())
                {
                    tell = it->second.givenUp;
                    it->second.answered = true;
                    it->second.answer = std::move(answer);
                }
                s->answeredSignal.notify_all();
            }
            if (tell && s->late)
                s->late(path);
        }).detach();
    }

    // Waits on `clock` until `done` holds or `patience` has passed; `held` holds `lock`.
    void waitUntil(std::unique_lock<std::mutex>& held, std::chrono::milliseconds patience, Clock& clock,
                   const std::function<bool()>& done)
    {
        const auto end = clock.nowMs() + patience.count();
        for (auto left = patience.count(); ! done() && left > 0; left = end - clock.nowMs())
            clock.waitForEvent((int) left, [&](int maxMs) {
                answeredSignal.wait_for(held, std::chrono::milliseconds(std::max(maxMs, 0)), done);
            });
    }

    // The answer for `path`, or nothing when it did not come within `patience` (or a look from
    // before is still out).
    static std::optional<Answer> lookAt(const std::shared_ptr<PatientLooks>& self, const std::string& path,
                                        std::chrono::milliseconds patience, Clock& clock)
    {
        std::unique_lock<std::mutex> held(self->lock);
        if (const auto it = self->out.find(path); it != self->out.end())
        {
            if (! it->second.answered)
                return std::nullopt;
            auto answer = std::move(it->second.answer);
            self->out.erase(it);
            return answer;
        }
        start(self, path);
        self->waitUntil(held, patience, clock, [&] { return self->out[path].answered; });
        auto& o = self->out[path];
        if (! o.answered)
        {
            o.givenUp = true;
            return std::nullopt;
        }
        auto answer = std::move(o.answer);
        self->out.erase(path);
        return answer;
    }
};

} // namespace platform

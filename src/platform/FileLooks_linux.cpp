#include "platform/FileLooks.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

namespace platform {

struct FileLooks::Shared
{
    struct Out
    {
        bool answered = false;
        FileFacts facts;
    };
    explicit Shared(Look l) : look(std::move(l)) {}
    const Look look;
    std::mutex lock;
    std::condition_variable answered;
    std::map<std::string, Out> out;
};

FileFacts FileLooks::statLook(const std::string& path)
{
    struct stat st {};
    FileFacts facts;
    if (! path.empty() && ::stat(path.c_str(), &st) == 0)
    {
        facts.exists = true;
        facts.regular = S_ISREG(st.st_mode);
        facts.folder = S_ISDIR(st.st_mode);
        facts.size = (std::int64_t) st.st_size;
    }
    return facts;
}

FileFacts FileLooks::listingLook(const std::string& path)
{
    const auto facts = statLook(path);
    if (! facts.exists)
        return facts;
    std::string listed = path;
    if (! facts.folder)
    {
        const auto slash = listed.find_last_of('/');
        listed = slash == std::string::npos ? std::string(".") : slash == 0 ? std::string("/") : listed.substr(0, slash);
    }
    if (DIR* dir = ::opendir(listed.c_str()))
    {
        while (const dirent* entry = ::readdir(dir))
        {
            const std::string name = entry->d_name;
            if (name == "." || name == "..")
                continue;
            statLook(listed.back() == '/' ? listed + name : listed + "/" + name);
            break;
        }
        ::closedir(dir);
    }
    return facts;
}

FileLooks::FileLooks(Look look, std::chrono::milliseconds p, Clock* c)
    : shared(std::make_shared<Shared>(look ? std::move(look) : Look(statLook))), patience(p),
      clock(c != nullptr ? c : &systemClock())
{
}

std::optional<FileFacts> FileLooks::lookAt(const juce::String& pathText)
{
    const auto path = pathText.toStdString();
    std::unique_lock<std::mutex> held(shared->lock);
    if (const auto it = shared->out.find(path); it != shared->out.end())
    {
        if (! it->second.answered)
            return std::nullopt;
        const auto facts = it->second.facts;
        shared->out.erase(it);
        return facts;
    }
    shared->out[path] = {};
    std::thread([s = shared, path] {
        const auto facts = s->look(path);
        const std::lock_guard<std::mutex> g(s->lock);
        if (const auto it = s->out.find(path); it != s->out.end())
            it->second = { true, facts };
        s->answered.notify_all();
    }).detach();
    const auto answered = [&] { return shared->out[path].answered; };
    const auto end = clock->nowMs() + patience.count();
    for (auto left = patience.count(); ! answered() && left > 0; left = end - clock->nowMs())
        clock->waitForEvent((int) left, [&](int maxMs) {
            shared->answered.wait_for(held, std::chrono::milliseconds(std::max(maxMs, 0)), answered);
        });
    if (! answered())
        return std::nullopt;
    const auto facts = shared->out[path].facts;
    shared->out.erase(path);
    return facts;
}

} // namespace platform

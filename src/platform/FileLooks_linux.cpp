#include "platform/FileLooks.h"

#include "platform/PatientLooks.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

#include <map>
#include <mutex>
#include <set>

namespace platform {

struct FileLooks::Shared : PatientLooks<FileFacts>
{
    using PatientLooks::PatientLooks;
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

std::optional<FileFacts> FileLooks::lookAt(const juce::String& path)
{
    return Shared::lookAt(shared, path.toStdString(), patience, *clock);
}

std::optional<std::size_t> FileLooks::firstThatFits(const std::vector<juce::String>& paths,
                                                    const std::function<bool(std::size_t, const FileFacts&)>& fits)
{
    std::vector<std::string> keys;
    for (const auto& p : paths)
        keys.push_back(p.toStdString());
    std::unique_lock<std::mutex> held(shared->lock);
    // The paths looked at now, until their answer is taken; the answers known (nothing for one
    // whose look from before is still out, which is not waited for again).
    std::set<std::string> looking;
    std::map<std::string, std::optional<FileFacts>> known;
    for (const auto& key : keys)
    {
        if (looking.count(key) > 0 || known.count(key) > 0)
            continue;
        if (const auto it = shared->out.find(key); it != shared->out.end())
        {
            known[key] = it->second.answered ? std::optional<FileFacts>(it->second.answer) : std::nullopt;
            if (it->second.answered)
                shared->out.erase(it);
            continue;
        }
        Shared::start(shared, key);
        looking.insert(key);
    }
    // Takes the answers that came; whether they decide (the first path that fits is known, or
    // every one is known not to).
    std::optional<std::size_t> first;
    const auto decided = [&] {
        for (auto it = looking.begin(); it != looking.end();)
        {
            const auto o = shared->out.find(*it);
            if (o == shared->out.end() || ! o->second.answered)
            {
                ++it;
                continue;
            }
            known[*it] = o->second.answer;
            shared->out.erase(o);
            it = looking.erase(it);
        }
        for (std::size_t i = 0; i < keys.size(); ++i)
        {
            const auto k = known.find(keys[i]);
            if (k == known.end())
                return false;
            if (k->second.has_value() && fits(i, *k->second))
            {
                first = i;
                return true;
            }
        }
        return true;
    };
    shared->waitUntil(held, patience, *clock, decided);
    if (! decided())
    {
        // Out of patience: those that have not answered count as not found.
        for (const auto& key : looking)
            known[key] = std::nullopt;
        looking.clear();
        decided();
    }
    return first;
}

} // namespace platform

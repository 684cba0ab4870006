// Looking at a file's type and size where its file system may not answer: a stat on a network
// mount that went away waits for as long as the mount likes. Each look runs on a thread of its
// own; the caller waits for it at most its patience, and a look that has not answered by then
// stays out. Asked again for that path while it is out, the looks answer "unknown" at once
// (nobody waits twice for one file); asked after it answered, they give its answer, once. The
// threads hold nothing of the caller's, so the caller may go while one still waits. The patience
// is waited on the `Clock` the looks are given, so that a test runs it out without waiting.
#pragma once

#include "platform/Clock.h"

#include <juce_core/juce_core.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct FileFacts
{
    bool exists = false; // anything at all, links followed
    bool regular = false; // a regular file, links followed
    bool folder = false; // a folder, links followed
    std::int64_t size = 0;
};

class FileLooks
{
public:
    // Runs on a look's own thread.
    using Look = std::function<FileFacts(const std::string& path)>;
    // stat(2), links followed; nothing is opened, so a FIFO waits for no writer.
    static FileFacts statLook(const std::string& path);
    // What a file browser reads to show `path`: its stat(2), then the folder it lists (the path
    // when it is a folder, else the one it is in) opened and its first entry's stat(2), as
    // JUCE's file list does as it fills. The facts are the path's own.
    static FileFacts listingLook(const std::string& path);

    static constexpr std::chrono::milliseconds defaultPatience { 100 };

    // The clock (the machine's when none is given) must outlive the looks.
    explicit FileLooks(Look look = statLook, std::chrono::milliseconds patience = defaultPatience,
                       Clock* clock = nullptr);

    // What `path` is, or nothing when its file system has not answered in time.
    std::optional<FileFacts> lookAt(const juce::String& path);

    // Which of `paths` comes first (in their order) of those whose look answered in time and that
    // `fits` (given the path's index and its facts); nothing when none did. They are all looked at
    // at once, each as `lookAt` looks, and waited for one patience in all, never one each; the
    // wait ends as soon as the answers so far decide. A look still out after that stays out as a
    // look of `lookAt` does.
    std::optional<std::size_t> firstThatFits(const std::vector<juce::String>& paths,
                                             const std::function<bool(std::size_t index, const FileFacts&)>& fits);

private:
    struct Shared;
    std::shared_ptr<Shared> shared;
    std::chrono::milliseconds patience;
    Clock* clock;
};

// The looks' fake: a path it holds does not answer until the test lets it; any other (and a held
// one once let go) is looked at by `answer`.
class HeldFileLook
{
public:
    explicit HeldFileLook(FileLooks::Look answer = FileLooks::statLook);
    // Holds the looks of `path` from now on.
    void hold(const std::string& path);
    // Lets the held looks of `path` answer, and those that follow.
    void release(const std::string& path);
    // How many looks wait for `path` now.
    int waiting(const std::string& path) const;
    // The look to hand to `FileLooks`; it may outlive this object (it then answers at once).
    FileLooks::Look look() const;
    // The clock to hand to `FileLooks` with `look()`: while a look of a held path waits, every
    // wait on it runs out its whole time at once, without waiting. Otherwise it waits for the
    // looks' answer on the machine's time and moves on at a hundredth of its pace, so that a
    // file that answers is not taken for one that does not on a loaded machine. It lives as long
    // as the looks hold `look()`.
    Clock& clock() const;
    ~HeldFileLook();

private:
    struct State;
    std::shared_ptr<State> state;
};

} // namespace platform

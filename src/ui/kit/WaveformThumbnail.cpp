#include "ui/kit/WaveformThumbnail.h"

#include "core/SpareThreads.h"
#include "platform/FileOpener.h"
#include "platform/PatientOpen.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <limits>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>

#include <pthread.h>

void WaveformPage::reset(double first, int count)
{
    start = first;
    progress = first;
    done = false;
    if (count != numPoints)
    {
        points = count > 0 ? std::make_unique<Point[]>((std::size_t) count) : nullptr;
        numPoints = count;
    }
    for (int i = 0; i < numPoints; ++i)
    {
        points[i].minimum.store(notComputed, std::memory_order_relaxed);
        points[i].maximum.store(notComputed, std::memory_order_relaxed);
    }
}

// The pages, the readers and the flags that the worker and the message thread share, and the
// worker's wake-up and end. The worker holds it while it runs: one left behind in a read keeps
// its own until that read returns.
struct WaveformThumbnail::Strip
{
    // Waits for `notify` (or the exit), at most `ms` unless negative. Worker.
    void wait(int ms)
    {
        std::unique_lock<std::mutex> g(lock);
        const auto woke = [&] { return woken || exit.load(); };
        if (ms < 0)
            wake.wait(g, woke);
        else
            wake.wait_for(g, std::chrono::milliseconds(ms), woke);
        woken = false;
    }
    void notify()
    {
        {
            const std::lock_guard<std::mutex> g(lock);
            woken = true;
        }
        wake.notify_all();
    }
    // Asks the strip it works for to repaint, unless it was left behind. Worker.
    void changed()
    {
        const std::lock_guard<std::mutex> g(ownerLock);
        if (owner != nullptr)
            owner->triggerAsyncUpdate();
    }

    std::array<std::unique_ptr<WaveformPage>, 3> pages;
    std::atomic<bool> restart { false }, busy { false }, computing { false };
    // Set while the message thread waits for a gap between two passes to move the pages (its
    // try found the worker inside one): only then does the worker leave that gap. Otherwise one
    // pass follows the other at once, since a wait per point cost more than a short point.
    std::atomic<bool> moveWanted { false };
    std::atomic<bool> symmetricPoints { false };
    std::atomic<double> samplesPerPoint { 0.0 };
    double fileRate = 1.0;
    // The formats an open of its own made the readers with; they go after the readers.
    std::shared_ptr<juce::AudioFormatManager> readerFormats;
    std::vector<std::unique_ptr<juce::AudioFormatReader>> readers;
    // Where each reader's samples begin in the files joined end to end.
    std::vector<juce::int64> readerStarts;
    // Samples read at a time (a point's, up to 65536), and channels read of each reader (the
    // first reader's, at most).
    int readSize = 0;
    int channels = 0;
    std::vector<juce::Range<float>> levels; // the worker's, one a channel
    juce::uint64 totalLength = 0;
    std::shared_ptr<DBCurve> curve;

    std::mutex lock;
    std::condition_variable wake, ended;
    bool woken = false;
    std::atomic<bool> exit { false };
    bool exited = false; // under `lock`: the worker's passes are over
    bool named = false;  // under `lock`: the worker has given its thread its name
    std::mutex ownerLock;
    WaveformThumbnail* owner = nullptr;
};

std::shared_ptr<WaveformThumbnail::Strip> WaveformThumbnail::MakeStrip() const
{
    auto made = std::make_shared<Strip>();
    for (auto& p : made->pages)
        p = std::make_unique<WaveformPage>();
    made->curve = curve;
    made->symmetricPoints = symmetric.get();
    return made;
}

const WaveformPage& WaveformThumbnail::page(int i) const
{
    return *strip->pages[(std::size_t) i];
}

double WaveformThumbnail::getSamplesPerPoint() const
{
    return strip->samplesPerPoint.load();
}

juce::uint64 WaveformThumbnail::getTotalLength() const
{
    return strip->totalLength;
}

double WaveformThumbnail::getFileRate() const
{
    return strip->fileRate;
}

bool WaveformThumbnail::hasReaders() const
{
    return ! strip->readers.empty();
}

WaveformThumbnail::WaveformThumbnail(juce::AudioFormatManager& f, std::unique_ptr<DBCurve> c)
    : formats(f), curve(std::move(c))
{
    strip = MakeStrip();
    setOpaque(false);

    connections.emplace_back(file.changed.connect([this](const juce::String& path) {
        files.setAlways(juce::StringArray(path));
    }));
    connections.emplace_back(files.changed.connect([this](const juce::StringArray&) { LoadFiles(); }));
    // The files' rate relative to the timeline changes with it: load again.
    connections.emplace_back(sampleRate.changed.connect([this](double) { LoadFiles(); }));
    connections.emplace_back(playheadX.changed.connect([this](int) { repaint(); }));
    connections.emplace_back(position.changed.connect([this](juce::uint64) { OnPositionChanged(); }));
    connections.emplace_back(zoom.changed.connect([this](double) {
        strip->restart = true;
        resized();
    }));
    connections.emplace_back(backgroundColour.changed.connect([this](const juce::Colour& c) {
        setOpaque(c.getAlpha() != 0);
        repaint();
    }));
    connections.emplace_back(symmetric.changed.connect([this](bool s) { strip->symmetricPoints = s; }));
}

WaveformThumbnail::~WaveformThumbnail()
{
    // An open still out answers nobody.
    if (alive != nullptr)
        *alive = nullptr;
    StopWorker();
    cancelPendingUpdate();
    stopTimer(resetTimer);
    stopTimer(scrollTimer);
    connections.clear();
    strip->readers.clear();
    strip->readerFormats.reset();
    for (auto& p : strip->pages)
        p.reset();
    curve.reset();
}

bool WaveformThumbnail::allPagesDone() const
{
    for (const auto& p : strip->pages)
        if (! p->done)
            return false;
    return true;
}

void WaveformThumbnail::ClearPages()
{
    for (auto& p : strip->pages)
        p->reset(0.0, 0);
}

void WaveformThumbnail::StopWorker()
{
    if (! working)
        return;
    const auto s = strip;
    {
        const std::lock_guard<std::mutex> g(s->lock);
        s->exit = true;
        s->woken = true;
    }
    s->wake.notify_all();

    // A worker between two reads stops at once; one inside a read that does not return is not
    // waited for past the patience.
    auto& clock = openClock != nullptr ? *openClock : platform::systemClock();
    bool ended = false;
    {
        std::unique_lock<std::mutex> g(s->lock);
        const auto end = clock.nowMs() + openPatience.count();
        for (auto left = openPatience.count(); ! s->exited && left > 0; left = end - clock.nowMs())
            clock.waitForEvent((int) left, [&](int maxMs) {
                s->ended.wait_for(g, std::chrono::milliseconds(std::max(maxMs, 0)), [&] { return s->exited; });
            });
        // Read under the lock the worker set it under: what it did with the readers and pages
        // comes before what is done to them now.
        ended = s->exited;
    }
    // Ended: its thread goes back to the spare ones by itself.
    working = false;
    if (ended)
        return;
    // Left behind: it keeps what it touched, and what it computes once its read returns
    // reaches nobody.
    {
        const std::lock_guard<std::mutex> g(s->ownerLock);
        s->owner = nullptr;
    }
    strip = MakeStrip();
}

// What an open found: the readers of every file (none when one cannot be read), and whether a
// file is missing.
struct WaveformThumbnail::Opened
{
    std::shared_ptr<juce::AudioFormatManager> formats;
    std::vector<std::unique_ptr<juce::AudioFormatReader>> readers;
    bool missing = false;
    // The open's thread put the readers into the strip, laid its pages out and goes on as its
    // worker (the readers are the strip's then).
    bool laidOut = false;
};

// What the pages are laid out from: the strip's size, zoom and rate and the play position.
struct WaveformThumbnail::Layout
{
    int width = 0;
    int bar = 1;
    double zoom = 0.0;
    double rate = 0.0;
    double position = 0.0;
};

WaveformThumbnail::Layout WaveformThumbnail::CurrentLayout() const
{
    return { getWidth(), barWidth.get(), zoom.get(), sampleRate.get(), (double) position.get() };
}

// An open on its own thread, shared by that thread and the message thread: whichever comes first
// after it has ended takes `result` (LoadFiles within its patience, else the posted answer).
// While LoadFiles still waits, the open's thread claims that wait, puts what it found into the
// strip, lays the pages out from the layout LoadFiles saw and becomes the strip's worker (its
// caches hold the reader and the files' first bytes): the message thread, held in LoadFiles all
// along, touches none of it meanwhile, and nothing on either side waits for the other again.
struct WaveformThumbnail::Opening
{
    juce::StringArray list;
    platform::PatientOpen<Opened> answer;
    pthread_t thread {};
};

WaveformThumbnail::Opened WaveformThumbnail::OpenAll(const juce::StringArray& list, platform::FileOpener& opener,
                                                     juce::AudioFormatManager& formats,
                                                     const std::function<juce::String(const juce::String&)>& companionOf)
{
    Opened opened;
    bool readable = true;
    for (const auto& path : list)
    {
        // Regular files only: a FIFO of a levels file's name would hold the open until a writer
        // came. A companion that does not open leaves the file itself.
        std::unique_ptr<juce::FileInputStream> stream;
        juce::String read = companionOf ? companionOf(path) : juce::String();
        if (read.isNotEmpty() && read != path)
            stream = opener.open(read);
        if (stream == nullptr)
        {
            read = path;
            stream = opener.open(path);
        }
        if (stream == nullptr || stream->getTotalLength() <= 0)
        {
            opened.missing = true;
            break;
        }
        std::unique_ptr<juce::AudioFormatReader> reader(platform::openAudioReader(formats, std::move(stream), read));
        if (reader == nullptr || reader->lengthInSamples < 0)
            readable = false;
        if (readable)
            opened.readers.push_back(std::move(reader));
    }
    if (opened.missing || ! readable)
        opened.readers.clear();
    return opened;
}

void WaveformThumbnail::LoadFiles()
{
    StopWorker();
    stopTimer(resetTimer);
    stopTimer(scrollTimer);
    strip->readers.clear();
    strip->readerFormats.reset();
    strip->readerStarts.clear();
    strip->fileRate = 1.0;
    strip->totalLength = 0;
    // What was drawn of the files before goes with them.
    strip->samplesPerPoint = 0.0;
    ClearPages();
    windowStart = windowEnd = 0.0;
    repaint();
    // An open still out for other files answers nobody.
    pendingOpen.reset();

    const auto& list = files.get();
    bool relative = false;
    for (const auto& path : list)
        relative = relative || path.isEmpty() || ! juce::File::isAbsolutePath(path);
    filesMissing.set(relative);
    // Opened without a rate too: whether a file is missing does not wait for one.
    if (list.isEmpty() || relative)
    {
        opening.set(false);
        return;
    }

    auto job = std::make_shared<Opening>();
    job->list = list;
    pendingOpen = job;
    if (alive == nullptr)
        alive = std::make_shared<WaveformThumbnail*>(this);
    // (Named as the worker it may become.)
    job->thread = SpareThreads::process().run("WaveformWorker", [job, weak = std::weak_ptr<WaveformThumbnail*>(alive),
                                                                 laid = strip, layout = CurrentLayout(), owner = this,
                                                                 openerToUse = opener, fill = openingFormats,
                                                                 companion = companionOf, shared = &formats]() mutable {
        std::shared_ptr<juce::AudioFormatManager> own;
        if (fill)
        {
            own = std::make_shared<juce::AudioFormatManager>();
            fill(*own);
        }
        auto result = OpenAll(job->list, *openerToUse, own != nullptr ? *own : *shared, companion);
        result.formats = std::move(own);
        // In time, this thread lays the strip out and works on it; late, the strip installs it.
        const auto s = std::move(laid);
        result.laidOut = Placeable(result, layout.rate) && job->answer.Claim();
        if (result.laidOut)
        {
            Place(*s, result, layout.rate);
            s->moveWanted = false;
            s->restart = false;
            if (layout.width != 0 && layout.zoom != 0.0)
                LayPages(*s, layout);
            {
                const std::lock_guard<std::mutex> g(s->lock);
                s->exit = false;
                s->exited = false;
                s->named = true;
            }
            {
                const std::lock_guard<std::mutex> g(s->ownerLock);
                s->owner = owner;
            }
        }
        const bool work = result.laidOut;
        if (! job->answer.Hand(std::move(result)))
        {
            job.reset();
            openerToUse.reset();
            fill = nullptr;
            companion = nullptr;
            if (work)
                Work(*s);
            return;
        }
        // Else posted: the strip stopped waiting for it.
            juce::MessageManager::callAsync([job, weak] {
                const auto token = weak.lock();
                auto* self = token != nullptr ? *token : nullptr;
                if (self == nullptr || self->pendingOpen != job)
                    return;
                auto late = job->answer.TakeLate();
                if (! late)
                    return;
                self->pendingOpen.reset();
                self->Install(std::move(*late));
                self->opening.set(false);
            });
        // What nobody took (the strip went, or other files came) goes here, on this thread.
    });

    // Files that answer are opened at once, as if on this thread; files that do not are not
    // waited for past the patience.
    auto& clock = openClock != nullptr ? *openClock : platform::systemClock();
    auto now = job->answer.WaitFor(clock, openPatience);
    if (! now)
    {
        opening.set(true);
        return;
    }
    pendingOpen.reset();
    if (now->laidOut)
    {
        // The open's thread works on the strip already.
        worker = job->thread;
        working = true;
        UpdateWindow();
        filesMissing.set(now->missing);
    }
    else
        Install(std::move(*now));
    opening.set(false);
}

void WaveformThumbnail::Install(Opened&& opened)
{
    StopWorker();
    filesMissing.set(opened.missing);
    if (! Placeable(opened, sampleRate.get()))
        return;
    Place(*strip, opened, sampleRate.get());
    ResetPages();
    StartWorker();
}

bool WaveformThumbnail::Placeable(const Opened& opened, double rate)
{
    // Nothing is placed on a timeline without a rate; a new rate opens the files again. The
    // first file's rate places every file on the timeline; without one nothing can be.
    return ! opened.readers.empty() && rate > 0.0 && opened.readers.front()->sampleRate > 0.0
           && opened.readers.front()->numChannels >= 1;
}

void WaveformThumbnail::Place(Strip& s, Opened& opened, double rate)
{
    juce::int64 summed = 0;
    for (const auto& reader : opened.readers)
    {
        s.readerStarts.push_back(summed);
        summed += reader->lengthInSamples;
    }
    s.readerFormats = std::move(opened.formats);
    s.readers = std::move(opened.readers);
    s.fileRate = s.readers.front()->sampleRate / rate;
    s.totalLength = (juce::uint64) std::floor((double) summed / s.fileRate);
}

juce::String WaveformThumbnail::getThreadName()
{
    if (! working)
        return {};
    {
        // The worker names itself first thing; asked before that, its name is a moment away.
        const auto s = strip;
        std::unique_lock<std::mutex> g(s->lock);
        s->ended.wait(g, [&] { return s->named || s->exited; });
    }
    char name[32] {};
    if (pthread_getname_np(worker, name, sizeof(name)) != 0)
        return {};
    return juce::String(name);
}

void WaveformThumbnail::StartWorker()
{
    if (working)
        return;
    const auto s = strip;
    {
        const std::lock_guard<std::mutex> g(s->lock);
        s->exit = false;
        s->exited = false;
        s->named = false;
    }
    {
        const std::lock_guard<std::mutex> g(s->ownerLock);
        s->owner = this;
    }
    // On a spare thread, which names itself: another thread's name goes through a file under
    // /proc, which cost more than a short strip's whole scan.
    worker = SpareThreads::process().run("WaveformWorker", [s] {
        {
            const std::lock_guard<std::mutex> g(s->lock);
            s->named = true;
        }
        s->ended.notify_all();
        Work(*s);
    });
    working = true;
}

void WaveformThumbnail::Work(Strip& s)
{
    ComputePages(s);
    {
        const std::lock_guard<std::mutex> g(s.lock);
        s.exited = true;
    }
    s.ended.notify_all();
}

bool WaveformThumbnail::ResetPages()
{
    bool prepared = false;
    strip->busy = true;
    if (strip->computing)
        strip->moveWanted = true;
    else
    {
        strip->moveWanted = false;
        strip->restart = false;
        ClearPages();
        if (getWidth() != 0 && zoom.get() != 0.0 && ! strip->readers.empty())
        {
            PreparePages();
            prepared = true;
        }
    }
    strip->busy = false;
    strip->notify();
    return prepared;
}

void WaveformThumbnail::PreparePages()
{
    if (LayPages(*strip, CurrentLayout()))
        UpdateWindow();
    else
        windowStart = windowEnd = 0.0;
}

bool WaveformThumbnail::LayPages(Strip& s, const Layout& layout)
{
    const int bar = layout.bar;
    const int pointsPerPage = bar > 0 ? layout.width / bar : 0;
    const double span = (double) layout.width / layout.zoom * layout.rate / 1000.0;
    if (pointsPerPage < 1 || ! (span > 0.0) || ! std::isfinite(span) || s.readers.empty())
    {
        // Nothing fits: no points, only the backdrop.
        s.samplesPerPoint = 0.0;
        for (auto& p : s.pages)
            p->reset(0.0, 0);
        return false;
    }
    const double perPoint = span / pointsPerPage;
    s.samplesPerPoint = perPoint;

    const double wanted = std::min(perPoint * s.fileRate, 65536.0);
    s.readSize = wanted < 2.0 ? 1 : (int) wanted;
    s.channels = (int) s.readers.front()->numChannels;
    s.levels.resize((size_t) s.channels);

    const double pos = layout.position;
    double first = pos > span ? pos - span : 0.0;
    first = std::floor(first / span) * span;
    for (int i = 0; i < 3; ++i)
        s.pages[(std::size_t) i]->reset(first + i * span, pointsPerPage);
    return true;
}

void WaveformThumbnail::UpdateWindow()
{
    const double perPoint = strip->samplesPerPoint;
    double lowest = strip->pages[0]->start, highest = strip->pages[0]->start;
    int n = strip->pages[0]->numPoints;
    for (const auto& p : strip->pages)
    {
        lowest = std::min(lowest, p->start);
        if (p->start >= highest)
        {
            highest = p->start;
            n = p->numPoints;
        }
    }
    windowStart = std::max(0.0, lowest);
    windowEnd = std::min((double) strip->totalLength, highest + n * perPoint);
}

bool WaveformThumbnail::ScrollPages()
{
    strip->busy = true;
    if (strip->computing || strip->readers.empty())
    {
        strip->moveWanted = ! strip->readers.empty();
        strip->busy = false;
        return false;
    }
    strip->moveWanted = false;

    const double perPoint = strip->samplesPerPoint;
    const double pos = (double) position.get();
    int found = -1;
    for (int i = 0; i < 3; ++i)
    {
        const auto& p = *strip->pages[(std::size_t) i];
        if (p.numPoints > 0 && p.start <= pos && pos < p.start + p.numPoints * perPoint)
        {
            found = i;
            break;
        }
    }

    if (found < 0)
    {
        PreparePages();
    }
    else
    {
        const auto& f = *strip->pages[(std::size_t) found];
        const double span = f.numPoints * perPoint;
        const double end = f.start + span;
        if (found == 2 && (double) strip->totalLength > end)
        {
            std::rotate(strip->pages.begin(), strip->pages.begin() + 1, strip->pages.end());
            strip->pages[2]->reset(end, strip->pages[2]->numPoints);
        }
        else if (found == 0 && f.start != 0.0 && f.start >= span)
        {
            const double before = f.start - span;
            std::rotate(strip->pages.begin(), strip->pages.begin() + 2, strip->pages.end());
            strip->pages[0]->reset(before, strip->pages[0]->numPoints);
        }
        UpdateWindow();
    }
    strip->busy = false;
    strip->notify();
    return true;
}

void WaveformThumbnail::OnPositionChanged()
{
    repaint();
    // Without files there are no pages to move; loading lays them out at the position.
    if (strip->readers.empty() || ScrollPages())
        return;
    const double pos = (double) position.get();
    if (pos < windowStart || pos > windowEnd)
        strip->restart = true;
    startTimer(scrollTimer, 20);
}

void WaveformThumbnail::resized()
{
    const auto& list = files.get();
    if (list.isEmpty() || list[0].isEmpty() || strip->readers.empty())
        return;
    if (! ResetPages())
        startTimer(resetTimer, 20);
}

void WaveformThumbnail::timerCallback(int id)
{
    if (strip->readers.empty())
    {
        stopTimer(id);
        return;
    }
    if (id == resetTimer)
    {
        if (ResetPages())
        {
            stopTimer(resetTimer);
            repaint();
            strip->restart = false;
        }
    }
    else if (id == scrollTimer)
    {
        if (ScrollPages())
        {
            stopTimer(scrollTimer);
            repaint();
            strip->restart = false;
        }
    }
}

void WaveformThumbnail::handleAsyncUpdate()
{
    repaint();
}

void WaveformThumbnail::ComputePoint(Strip& s, WaveformPage& page, double pageEnd)
{
    const double perPoint = s.samplesPerPoint;
    const double p = page.progress;
    const double chunk = std::min(perPoint, pageEnd - p);
    const auto count = std::max<juce::int64>(1, (juce::int64) std::floor(chunk * s.fileRate));
    const auto firstSample = (juce::int64) std::floor(p * s.fileRate);

    float lo = 0.0f, hi = 0.0f;
    bool any = false;
    juce::int64 wanted = count, at = firstSample;
    std::size_t r = 0;
    while (r + 1 < s.readers.size() && at >= s.readerStarts[r + 1])
        ++r;
    const int blockSize = s.readSize;
    while (wanted > 0 && r < s.readers.size() && blockSize > 0)
    {
        if (s.exit || s.restart)
            break;
        auto& reader = *s.readers[r];
        const juce::int64 inReader = at - s.readerStarts[r];
        const juce::int64 left = reader.lengthInSamples - inReader;
        if (left <= 0)
        {
            ++r;
            continue;
        }
        const int n = (int) std::min<juce::int64>({ wanted, left, (juce::int64) blockSize });
        const int channels = std::min(s.channels, (int) reader.numChannels);
        // The reader's own peak scan: a WAV reader's reads the file's samples as they lie. A
        // read that fails leaves a channel's range as it was: not a number, and the point ends.
        const float unread = std::numeric_limits<float>::quiet_NaN();
        std::fill_n(s.levels.begin(), channels, juce::Range<float>(unread, unread));
        reader.readMaxLevels(inReader, n, s.levels.data(), channels);
        bool read = true;
        for (int c = 0; c < channels; ++c)
            read = read && ! std::isnan(s.levels[(size_t) c].getStart()) && ! std::isnan(s.levels[(size_t) c].getEnd());
        if (! read)
            break;
        for (int c = 0; c < channels; ++c)
        {
            const auto& range = s.levels[(size_t) c];
            lo = any ? std::min(lo, range.getStart()) : range.getStart();
            hi = any ? std::max(hi, range.getEnd()) : range.getEnd();
            any = true;
        }
        wanted -= n;
        at += n;
    }

    if (any)
    {
        const auto index = (int) std::lround((page.progress - page.start) / perPoint);
        if (s.symmetricPoints)
            lo = -hi;
        if (s.curve != nullptr)
        {
            lo = s.curve->map(lo);
            hi = s.curve->map(hi);
        }
        if (index >= 0 && index < page.numPoints)
        {
            page.points[index].minimum.store(lo, std::memory_order_relaxed);
            page.points[index].maximum.store(std::max(hi, lo), std::memory_order_relaxed);
        }
    }
    page.progress += chunk;
}

// Frames a pass reads of a page at most, unless one point holds more.
static constexpr double runFrames = 65536.0;

void WaveformThumbnail::ComputePages(Strip& s)
{
    while (! s.exit)
    {
        if (s.samplesPerPoint == 0.0)
        {
            s.wait(-1);
            continue;
        }
        // Whether every page is done is judged inside the pass: once `computing` is clear the
        // message thread may move the pages.
        bool allDone = true;
        if (s.totalLength != 0)
        {
            s.computing = true;
            // A pass takes a run of each page's points, about `runFrames` frames of the files:
            // the reads of a run follow each other in the file, where a point a page made the
            // reader seek between the pages at every point (a call into the system each).
            const double pointFrames = s.samplesPerPoint * s.fileRate;
            const int runPoints = pointFrames >= runFrames ? 1 : (int) std::ceil(runFrames / std::max(pointFrames, 1.0));
            for (auto& slot : s.pages)
            {
                if (s.exit || s.restart || s.busy)
                {
                    allDone = false;
                    break;
                }
                auto& page = *slot;
                if (page.done)
                    continue;
                const double pageEnd = std::min((double) s.totalLength, page.start + page.numPoints * s.samplesPerPoint);
                // A page move asked for ends the run after its first point (one a pass, as the
                // passes between the message thread's tries have always taken).
                for (int i = 0; i < runPoints && page.progress < pageEnd - 1.0 && ! s.exit && ! s.restart
                                && (i == 0 || ! s.moveWanted);
                     ++i)
                    ComputePoint(s, page, pageEnd);
                // (Done once its last point is in, unless the pass is broken off meanwhile.)
                if (! s.exit && ! s.restart)
                    page.done = page.progress >= pageEnd - 1.0;
                allDone = allDone && page.done;
                s.changed();
            }
            s.computing = false;
        }
        if (s.exit)
            return;
        if (allDone || s.busy || s.totalLength == 0)
            s.wait(-1);
        else if (s.moveWanted)
            s.wait(1);
    }
}

namespace {

// The tests juce::Colour makes as calls into the library, made here on its bits (its == compares
// them), for the loops that visit every column of the strip.
static_assert(sizeof(juce::Colour) == sizeof(juce::uint32) && std::is_trivially_copyable_v<juce::Colour>);

inline bool sameColour(juce::Colour a, juce::Colour b) noexcept
{
    return std::bit_cast<juce::uint32>(a) == std::bit_cast<juce::uint32>(b);
}

inline bool clearColour(juce::Colour c) noexcept
{
    return c.getAlpha() == 0;
}

// `base` under `tint` as Colour::overlaidWith lays it (`base` itself under a transparent tint),
// remembered for the last few tints asked about: a strip's marks come in a handful of colours
// over hundreds of runs of columns.
class ColoursUnderTints
{
public:
    explicit ColoursUnderTints(juce::Colour b) : base(b) {}

    juce::Colour operator()(juce::Colour tint)
    {
        if (tint.isTransparent())
            return base;
        const auto argb = tint.getARGB();
        for (size_t i = 0; i < count; ++i)
            if (seen[i].first == argb)
                return seen[i].second;
        const auto under = base.overlaidWith(tint);
        seen[next] = { argb, under };
        next = (next + 1) % seen.size();
        count = std::min(count + 1, seen.size());
        return under;
    }

private:
    const juce::Colour base;
    std::array<std::pair<juce::uint32, juce::Colour>, 8> seen;
    size_t count = 0, next = 0;
};

// The software renderer keeps the image it draws on, its clip and its origin in a state that it
// does not expose; a class derived from it may name that member.
struct SoftwareRendererAccess : juce::LowLevelGraphicsSoftwareRenderer
{
    static auto& state(juce::LowLevelGraphicsSoftwareRenderer& r)
    {
        return *(r.*(&SoftwareRendererAccess::stack));
    }
};
using RendererState = juce::RenderingHelpers::SoftwareRendererSavedState;

// The renderer's state where `g` draws with it on an RGB or ARGB image, unscaled, through a clip
// of rectangles (or nothing visible: no clip), and outside a transparency layer; else nullptr.
// There pixels may be written straight into the image.
RendererState* writableState(juce::Graphics& g)
{
    auto* renderer = dynamic_cast<juce::LowLevelGraphicsSoftwareRenderer*>(&g.getInternalContext());
    if (renderer == nullptr)
        return nullptr;
    auto& state = SoftwareRendererAccess::state(*renderer);
    const auto format = state.image.getFormat();
    if (! state.transform.isOnlyTranslated || state.transparencyLayerAlpha != 1.0f
        || (format != juce::Image::RGB && format != juce::Image::ARGB))
        return nullptr;
    if (state.clip != nullptr && dynamic_cast<const RendererState::RectangleListRegionType*>(state.clip.get()) == nullptr)
        return nullptr;
    return &state;
}

const juce::RectangleList<int>& clipOf(const RendererState& state)
{
    return static_cast<const RendererState::RectangleListRegionType&>(*state.clip).clip;
}

// Each row of `area` copied from `row`, which holds the area's width of pixels in the image's
// format.
void fillRowsInPlace(const juce::Image::BitmapData& pixels, juce::Rectangle<int> area, const juce::uint8* row)
{
    auto* first = pixels.getPixelPointer(area.getX(), area.getY());
    const auto bytes = (size_t) (area.getWidth() * pixels.pixelStride);
    for (int y = 0; y < area.getHeight(); ++y)
        std::memcpy(first + y * pixels.lineStride, row, bytes);
}

// Blends a row of opaque colours, one a column, under an edge table's coverage, with the
// arithmetic of the renderer's fill from a tiled opaque image (so the pixels are the ones that
// fill makes). An opaque ARGB pixel blends as the RGB one of its colour does, and at full
// coverage replaces what is under it.
template <class Pixel>
struct ColumnColourFill
{
    const juce::Image::BitmapData& pixels;
    const juce::PixelARGB* colours;
    int left; // the image's x of colours[0]
    Pixel* line = nullptr;

    void setEdgeTableYPos(int y) { line = reinterpret_cast<Pixel*>(pixels.getLinePointer(y)); }
    Pixel* at(int x) const { return juce::addBytesToPointer(line, x * pixels.pixelStride); }
    const juce::PixelARGB& colour(int x) const { return colours[x - left]; }

    void handleEdgeTablePixel(int x, int alpha) const { at(x)->blend(colour(x), (juce::uint32) alpha); }
    void handleEdgeTablePixelFull(int x) const { at(x)->set(colour(x)); }
    void handleEdgeTableLine(int x, int width, int alpha) const
    {
        const int end = x + width;
        if (alpha < 0xfe)
            for (; x < end; ++x)
                at(x)->blend(colour(x), (juce::uint32) alpha);
        else
            for (; x < end; ++x)
                at(x)->set(colour(x));
    }
};

bool samePixel(const juce::PixelARGB& a, const juce::PixelARGB& b)
{
    return a.getNativeARGB() == b.getNativeARGB();
}

bool samePixel(const juce::PixelRGB& a, const juce::PixelRGB& b)
{
    return a.getRed() == b.getRed() && a.getGreen() == b.getGreen() && a.getBlue() == b.getBlue();
}

// One colour, through the renderer's own solid-colour filler, except for rectangles: an opaque
// one is its first row set and copied down, and a translucent column one pixel wide blends only
// where the pixel under it differs from the one above (the result is the one above's). Each
// pixel comes out as the renderer's fill makes it, at far fewer instructions a row.
template <class Pixel>
class SolidFill
{
public:
    SolidFill(const juce::Image::BitmapData& image, juce::PixelARGB c) : pixels(image), colour(c), renderer(image, c) {}

    void setEdgeTableYPos(int y) { renderer.setEdgeTableYPos(y); }
    void handleEdgeTablePixel(int x, int alpha) { renderer.handleEdgeTablePixel(x, alpha); }
    void handleEdgeTablePixelFull(int x) { renderer.handleEdgeTablePixelFull(x); }
    void handleEdgeTableLine(int x, int width, int alpha) { renderer.handleEdgeTableLine(x, width, alpha); }
    void handleEdgeTableLineFull(int x, int width) { renderer.handleEdgeTableLineFull(x, width); }
    void handleEdgeTableRectangleFull(int x, int y, int width, int height) { handleEdgeTableRectangle(x, y, width, height, 255); }

    void handleEdgeTableRectangle(int x, int y, int width, int height, int alpha)
    {
        auto p = colour;
        p.multiplyAlpha(alpha);
        auto* first = pixels.getPixelPointer(x, y);
        const auto at = [&](int column, int row) {
            return reinterpret_cast<Pixel*>(first + row * pixels.lineStride + column * pixels.pixelStride);
        };
        if (p.getAlpha() >= 0xff)
        {
            for (int c = 0; c < width; ++c)
                at(c, 0)->set(p);
            for (int r = 1; r < height; ++r)
                std::memcpy(at(0, r), first, (size_t) (width * pixels.pixelStride));
        }
        else if (width == 1)
        {
            Pixel under, blended;
            for (int r = 0; r < height; ++r)
            {
                auto* d = at(0, r);
                if (r > 0 && samePixel(*d, under))
                {
                    *d = blended;
                    continue;
                }
                under = *d;
                d->blend(p);
                blended = *d;
            }
        }
        else
        {
            for (int r = 0; r < height; ++r)
                for (int c = 0; c < width; ++c)
                    at(c, r)->blend(p);
        }
    }

private:
    const juce::Image::BitmapData& pixels;
    const juce::PixelARGB colour;
    juce::RenderingHelpers::EdgeTableFillers::SolidColour<Pixel, false> renderer;
};

// What a SolidFill of each column's own colour makes of that column: the colours of the pixels a
// rectangle covers differ from column to column, their coverage and arithmetic do not. An opaque
// rectangle's first row is set and copied down whole, so that a rectangle over many columns of
// different colours costs what one of a single colour does.
template <class Pixel>
class ColumnSolidFill
{
public:
    // colours[i] is the colour of the image's column left + i; columns outside take the nearest.
    ColumnSolidFill(const juce::Image::BitmapData& image, const juce::PixelARGB* c, int n, int l)
        : pixels(image), colours(c), count(n), left(l)
    {
    }

    void setEdgeTableYPos(int y) { line = pixels.getLinePointer(y); }
    void handleEdgeTablePixel(int x, int alpha) { at(line, x)->blend(colour(x), (juce::uint32) alpha); }
    void handleEdgeTablePixelFull(int x) { at(line, x)->blend(colour(x)); }
    void handleEdgeTableLine(int x, int width, int alpha)
    {
        for (int c = x; c < x + width; ++c)
        {
            auto p = colour(c);
            p.multiplyAlpha(alpha);
            if (p.getAlpha() >= 0xff)
                at(line, c)->set(p);
            else
                at(line, c)->blend(p);
        }
    }
    void handleEdgeTableLineFull(int x, int width)
    {
        for (int c = x; c < x + width; ++c)
        {
            const auto& p = colour(c);
            if (p.getAlpha() >= 0xff)
                at(line, c)->set(p);
            else
                at(line, c)->blend(p);
        }
    }
    void handleEdgeTableRectangleFull(int x, int y, int width, int height) { handleEdgeTableRectangle(x, y, width, height, 255); }

    void handleEdgeTableRectangle(int x, int y, int width, int height, int alpha)
    {
        auto* first = pixels.getLinePointer(y);
        bool opaque = true;
        for (int c = x; c < x + width && opaque; ++c)
        {
            auto p = colour(c);
            p.multiplyAlpha(alpha);
            opaque = p.getAlpha() >= 0xff;
        }
        if (opaque)
        {
            for (int c = x; c < x + width; ++c)
            {
                auto p = colour(c);
                p.multiplyAlpha(alpha);
                at(first, c)->set(p);
            }
            for (int r = 1; r < height; ++r)
                std::memcpy(at(first + r * pixels.lineStride, x), at(first, x), (size_t) (width * pixels.pixelStride));
            return;
        }
        // A translucent column blends only where the pixel under it differs from the one above.
        for (int c = x; c < x + width; ++c)
        {
            auto p = colour(c);
            p.multiplyAlpha(alpha);
            Pixel under, blended;
            for (int r = 0; r < height; ++r)
            {
                auto* d = at(first + r * pixels.lineStride, c);
                if (r > 0 && samePixel(*d, under))
                {
                    *d = blended;
                    continue;
                }
                under = *d;
                d->blend(p);
                blended = *d;
            }
        }
    }

private:
    Pixel* at(juce::uint8* row, int x) const { return reinterpret_cast<Pixel*>(row + x * pixels.pixelStride); }
    const juce::PixelARGB& colour(int x) const { return colours[std::clamp(x - left, 0, count - 1)]; }

    const juce::Image::BitmapData& pixels;
    const juce::PixelARGB* colours;
    const int count, left;
    juce::uint8* line = nullptr;
};

// An edge table's walk passed on to `filler` except on the rows in `rowsOut` (image rows, few):
// the same pixels as the table with those rows cut out of it would give.
template <class Filler>
class RowsLeftOut
{
public:
    RowsLeftOut(Filler& f, const std::vector<juce::Range<int>>& rows) : filler(f), rowsOut(rows) {}

    void setEdgeTableYPos(int y)
    {
        out = std::any_of(rowsOut.begin(), rowsOut.end(), [y](juce::Range<int> r) { return r.contains(y); });
        filler.setEdgeTableYPos(y);
    }
    void handleEdgeTablePixel(int x, int alpha) const
    {
        if (! out)
            filler.handleEdgeTablePixel(x, alpha);
    }
    void handleEdgeTablePixelFull(int x) const
    {
        if (! out)
            filler.handleEdgeTablePixelFull(x);
    }
    void handleEdgeTableLine(int x, int width, int alpha) const
    {
        if (! out)
            filler.handleEdgeTableLine(x, width, alpha);
    }
    void handleEdgeTableLineFull(int x, int width) const
    {
        if (! out)
            filler.handleEdgeTableLineFull(x, width);
    }

private:
    Filler& filler;
    const std::vector<juce::Range<int>>& rowsOut;
    bool out = false;
};

// `fill(iterate, pixels)` with the image's pixels, where `iterate(filler)` walks `filler` over the
// edge table Graphics::fillPath fills `path` through, in the state's clip; not called where
// nothing of `path` shows.
template <class Fill>
void fillPathInClip(RendererState& state, const juce::Path& path, Fill&& fill)
{
    if (state.clip == nullptr)
        return;
    const auto origin = state.transform.offset;
    const auto clipBounds = state.clip->getClipBounds();
    const auto transform = juce::AffineTransform::translation((float) origin.x, (float) origin.y);
    if (! path.getBoundsTransformed(transform).getSmallestIntegerContainer().intersects(clipBounds))
        return;
    juce::EdgeTable table(clipBounds, path, transform);
    // A part of the table outside the clip is cut out of it, a pass over each of its rows; rows
    // that no part of the clip reaches (a label laid across a strip) are passed over in the walk
    // instead, which gives the same pixels.
    const auto tableBounds = table.getMaximumBounds();
    const auto& clip = clipOf(state);
    std::vector<juce::Range<int>> rowsOut, reached;
    for (const auto& r : clip)
        reached.push_back(r.getVerticalRange());
    std::sort(reached.begin(), reached.end(), [](auto a, auto b) { return a.getStart() < b.getStart(); });
    int row = tableBounds.getY();
    for (const auto& r : reached)
    {
        if (r.getStart() > row)
            rowsOut.emplace_back(row, r.getStart());
        row = std::max(row, r.getEnd());
    }
    if (row < tableBounds.getBottom())
        rowsOut.emplace_back(row, tableBounds.getBottom());
    juce::RectangleList<int> outside(tableBounds);
    if (outside.subtract(clip))
        for (const auto& r : outside)
            if (std::none_of(rowsOut.begin(), rowsOut.end(), [&r](auto out) { return out.contains(r.getVerticalRange()); }))
                table.excludeRectangle(r);
    if (table.isEmpty())
        return;
    const juce::Image::BitmapData pixels(state.image, juce::Image::BitmapData::readWrite);
    const auto iterate = [&](auto& filler)
    {
        if (rowsOut.empty())
        {
            table.iterate(filler);
            return;
        }
        RowsLeftOut<std::remove_reference_t<decltype(filler)>> walk(filler, rowsOut);
        table.iterate(walk);
    };
    fill(iterate, pixels);
}

// Runs `fill` with a SolidFill of `colour` of the image's pixel type.
template <class Fill>
void withSolidFill(const RendererState& state, const juce::Image::BitmapData& pixels, juce::Colour colour, Fill&& fill)
{
    if (state.image.getFormat() == juce::Image::RGB)
    {
        SolidFill<juce::PixelRGB> solid(pixels, colour.getPixelARGB());
        fill(solid);
    }
    else
    {
        SolidFill<juce::PixelARGB> solid(pixels, colour.getPixelARGB());
        fill(solid);
    }
}

// `path` filled in `colour` as Graphics::fillPath fills it, where the pixels can be written in
// place; false (nothing drawn) otherwise.
bool fillPathInPlace(juce::Graphics& g, const juce::Path& path, juce::Colour colour)
{
    auto* state = writableState(g);
    if (state == nullptr)
        return false;
    fillPathInClip(*state, path, [&](auto&& iterate, const juce::Image::BitmapData& pixels) {
        withSolidFill(*state, pixels, colour, [&](auto& solid) { iterate(solid); });
    });
    return true;
}

// `path` filled as Graphics::fillPath fills it from a one-row opaque image tiled from the strip's
// origin, `row` holding the (opaque) colour of each of the strip's columns, where the pixels can be
// written in place and the clip lies within the strip's columns; false (nothing drawn) otherwise.
bool fillPathInPlace(juce::Graphics& g, const juce::Path& path, const std::vector<juce::PixelARGB>& row)
{
    auto* state = writableState(g);
    if (state == nullptr)
        return false;
    // Beyond the strip's columns the image would repeat; nothing is drawn there in a paint.
    const auto origin = state->transform.offset;
    if (state->clip != nullptr)
    {
        const auto clipBounds = state->clip->getClipBounds();
        if (clipBounds.getX() < origin.x || clipBounds.getRight() > origin.x + (int) row.size())
            return false;
    }
    fillPathInClip(*state, path, [&](auto&& iterate, const juce::Image::BitmapData& pixels) {
        if (state->image.getFormat() == juce::Image::RGB)
        {
            ColumnColourFill<juce::PixelRGB> fill { pixels, row.data(), origin.x };
            iterate(fill);
        }
        else
        {
            ColumnColourFill<juce::PixelARGB> fill { pixels, row.data(), origin.x };
            iterate(fill);
        }
    });
    return true;
}

// A rectangle of the image (its own coordinates), in whole and partly covered pixels as the
// renderer's fill of a rectangle through a clip of rectangles covers them: within each of the
// clip's rectangles its edges' rows and columns at their coverage, the inside whole.
template <class Filler>
void fillRectangleInClip(const juce::RectangleList<int>& clip, juce::Rectangle<float> area, Filler& r)
{
    const juce::RenderingHelpers::FloatRectangleRasterisingInfo f(area);
    for (const auto& c : clip)
    {
        const int clipLeft = c.getX(), clipRight = c.getRight(), clipTop = c.getY(), clipBottom = c.getBottom();
        if (! (f.totalBottom > clipTop && f.totalTop < clipBottom && f.totalRight > clipLeft && f.totalLeft < clipRight))
            continue;
        const int y1 = std::max(clipTop, f.top), h = std::min(f.bottom, clipBottom) - y1;
        if (f.isOnePixelWide())
        {
            if (f.topAlpha != 0 && f.totalTop >= clipTop)
            {
                r.setEdgeTableYPos(f.totalTop);
                r.handleEdgeTablePixel(f.left, f.topAlpha);
            }
            if (h > 0)
                r.handleEdgeTableRectangleFull(f.left, y1, 1, h);
            if (f.bottomAlpha != 0 && f.bottom < clipBottom)
            {
                r.setEdgeTableYPos(f.bottom);
                r.handleEdgeTablePixel(f.left, f.bottomAlpha);
            }
            continue;
        }
        const int clippedLeft = std::max(f.left, clipLeft);
        const int clippedWidth = std::min(f.right, clipRight) - clippedLeft;
        const bool leftEdge = f.leftAlpha != 0 && f.totalLeft >= clipLeft;
        const bool rightEdge = f.rightAlpha != 0 && f.right < clipRight;
        if (f.topAlpha != 0 && f.totalTop >= clipTop)
        {
            r.setEdgeTableYPos(f.totalTop);
            if (leftEdge)
                r.handleEdgeTablePixel(f.totalLeft, f.getTopLeftCornerAlpha());
            if (clippedWidth > 0)
                r.handleEdgeTableLine(clippedLeft, clippedWidth, f.topAlpha);
            if (rightEdge)
                r.handleEdgeTablePixel(f.right, f.getTopRightCornerAlpha());
        }
        if (h == 1)
        {
            r.setEdgeTableYPos(y1);
            if (leftEdge)
                r.handleEdgeTablePixel(f.totalLeft, f.leftAlpha);
            if (clippedWidth > 0)
                r.handleEdgeTableLineFull(clippedLeft, clippedWidth);
            if (rightEdge)
                r.handleEdgeTablePixel(f.right, f.rightAlpha);
        }
        else if (h > 1)
        {
            if (leftEdge)
                r.handleEdgeTableRectangle(f.totalLeft, y1, 1, h, f.leftAlpha);
            if (clippedWidth > 0)
                r.handleEdgeTableRectangleFull(clippedLeft, y1, clippedWidth, h);
            if (rightEdge)
                r.handleEdgeTableRectangle(f.right, y1, 1, h, f.rightAlpha);
        }
        if (f.bottomAlpha != 0 && f.bottom < clipBottom)
        {
            r.setEdgeTableYPos(f.bottom);
            if (leftEdge)
                r.handleEdgeTablePixel(f.totalLeft, f.getBottomLeftCornerAlpha());
            if (clippedWidth > 0)
                r.handleEdgeTableLine(clippedLeft, clippedWidth, f.bottomAlpha);
            if (rightEdge)
                r.handleEdgeTablePixel(f.right, f.getBottomRightCornerAlpha());
        }
    }
}

// What Graphics::fillAll fills in `colour`, written straight into the image where `g` draws on
// one this way; false (nothing drawn) otherwise.
bool fillAllInPlace(juce::Graphics& g, juce::Colour colour)
{
    auto* state = writableState(g);
    if (state == nullptr)
        return false;
    if (state->clip == nullptr)
        return true;
    const juce::Image::BitmapData pixels(state->image, juce::Image::BitmapData::readWrite);
    withSolidFill(*state, pixels, colour, [&](auto& solid) {
        for (const auto& r : clipOf(*state))
            solid.handleEdgeTableRectangleFull(r.getX(), r.getY(), r.getWidth(), r.getHeight());
    });
    return true;
}

// A row of RGB pixels made opaque ARGB ones: each pixel's three bytes read as a word with the
// next pixel's first byte, which the alpha replaces (the last pixel is read alone, so that nothing
// past the row is touched).
void widenRow(const juce::uint8* from, juce::PixelARGB* to, int count)
{
    static_assert(sizeof(juce::PixelRGB) == 3 && sizeof(juce::PixelARGB) == 4);
    constexpr auto alpha = (juce::uint32) 0xff << (8 * juce::PixelARGB::indexA);
    constexpr auto colour = ~alpha;
    for (int x = 0; x < count - 1; ++x)
    {
        juce::uint32 word;
        std::memcpy(&word, from + 3 * x, sizeof(word));
        word = (word & colour) | alpha;
        std::memcpy(reinterpret_cast<juce::uint8*>(to) + 4 * x, &word, sizeof(word));
    }
    if (count > 0)
        to[count - 1].set(*reinterpret_cast<const juce::PixelRGB*>(from + 3 * (count - 1)));
}

// `count` opaque pixels of `from`'s format at `source` written as `to`'s at `target`: as they are
// where the formats match, else each converted (RGB made opaque ARGB, ARGB's colour as RGB).
void copyOpaqueRow(const juce::uint8* source, const juce::Image::BitmapData& from, juce::uint8* target,
                   const juce::Image::BitmapData& to, int count)
{
    if (to.pixelFormat == from.pixelFormat && to.pixelStride == from.pixelStride)
    {
        std::memcpy(target, source, (size_t) (count * from.pixelStride));
        return;
    }
    if (to.pixelFormat == juce::Image::ARGB && from.pixelFormat == juce::Image::RGB
        && to.pixelStride == (int) sizeof(juce::PixelARGB) && from.pixelStride == (int) sizeof(juce::PixelRGB))
    {
        widenRow(source, reinterpret_cast<juce::PixelARGB*>(target), count);
        return;
    }
    const auto convert = [&](const auto* pixels)
    {
        for (int c = 0; c < count; ++c)
        {
            const auto& pixel = *reinterpret_cast<decltype(pixels)>(source + c * from.pixelStride);
            if (to.pixelFormat == juce::Image::RGB)
                reinterpret_cast<juce::PixelRGB*>(target + c * to.pixelStride)->set(pixel);
            else
                reinterpret_cast<juce::PixelARGB*>(target + c * to.pixelStride)->set(pixel);
        }
    };
    if (from.pixelFormat == juce::Image::RGB)
        convert((const juce::PixelRGB*) nullptr);
    else
        convert((const juce::PixelARGB*) nullptr);
}

// Where `picture` drawn with its top left at (x, y) meets the clip of `state` (which has one) and
// its image: `row(source, target, width)` for each run of a row, with the pixel data of both.
template <class Row>
void forEachRowInClip(RendererState& state, const juce::Image& picture, int x, int y, Row&& row)
{
    const auto area = picture.getBounds() + juce::Point<int>(x, y) + state.transform.offset;
    const juce::Image::BitmapData from(picture, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData to(state.image, juce::Image::BitmapData::readWrite);
    for (const auto& r : clipOf(state))
    {
        const auto part = r.getIntersection(area).getIntersection(state.image.getBounds());
        if (part.isEmpty())
            continue;
        const auto* source = from.getPixelPointer(part.getX() - area.getX(), part.getY() - area.getY());
        auto* target = to.getPixelPointer(part.getX(), part.getY());
        for (int line = 0; line < part.getHeight(); ++line, source += from.lineStride, target += to.lineStride)
            row(source, from, target, to, part.getWidth());
    }
}

} // namespace

void waveformPixels::fillAll(juce::Graphics& g, juce::Colour colour)
{
    if (! fillAllInPlace(g, colour))
        g.fillAll(colour);
}

juce::Image waveformPixels::opaquePictureIn(const juce::Image& picture, juce::Image::PixelFormat format)
{
    if (! picture.isValid() || picture.getFormat() == format
        || (format != juce::Image::RGB && format != juce::Image::ARGB)
        || (picture.getFormat() != juce::Image::RGB && picture.getFormat() != juce::Image::ARGB))
        return picture;
    juce::Image converted(format, picture.getWidth(), picture.getHeight(), false, juce::SoftwareImageType());
    const juce::Image::BitmapData from(picture, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData to(converted, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < from.height; ++y)
        copyOpaqueRow(from.getLinePointer(y), from, to.getLinePointer(y), to, from.width);
    return converted;
}

void waveformPixels::blendPicture(juce::Graphics& g, const juce::Image& picture, int x, int y)
{
    g.setOpacity(1.0f);
    auto* state = picture.getFormat() == juce::Image::ARGB ? writableState(g) : nullptr;
    if (state == nullptr)
    {
        g.drawImageAt(picture, x, y);
        return;
    }
    if (state->clip == nullptr || ! picture.isValid())
        return;
    // The renderer's image fill at full opacity blends each pixel so, a whole row at a time.
    const auto blendRows = [&](auto* pixelType)
    {
        using Pixel = std::remove_pointer_t<decltype(pixelType)>;
        forEachRowInClip(*state, picture, x, y, [](const juce::uint8* source, const juce::Image::BitmapData& from,
                                                   juce::uint8* target, const juce::Image::BitmapData& to, int count)
        {
            for (int c = 0; c < count; ++c)
                reinterpret_cast<Pixel*>(target + c * to.pixelStride)
                    ->blend(*reinterpret_cast<const juce::PixelARGB*>(source + c * from.pixelStride));
        });
    };
    if (state->image.getFormat() == juce::Image::RGB)
        blendRows((juce::PixelRGB*) nullptr);
    else
        blendRows((juce::PixelARGB*) nullptr);
}

juce::Image::PixelFormat waveformPixels::opaquePictureFormat(juce::Graphics& g)
{
    const auto* state = writableState(g);
    return state != nullptr ? state->image.getFormat() : juce::Image::RGB;
}

void waveformPixels::drawOpaquePicture(juce::Graphics& g, const juce::Image& picture, int x, int y)
{
    g.setOpacity(1.0f);
    const auto format = picture.getFormat();
    auto* state = format == juce::Image::RGB || format == juce::Image::ARGB ? writableState(g) : nullptr;
    if (state == nullptr)
    {
        g.drawImageAt(picture, x, y);
        return;
    }
    if (state->clip == nullptr || ! picture.isValid())
        return;
    // A picture in the format of the image is copied row by row as it is.
    if (format == state->image.getFormat())
    {
        forEachRowInClip(*state, picture, x, y, [](const juce::uint8* source, const juce::Image::BitmapData& from,
                                                   juce::uint8* target, const juce::Image::BitmapData& to, int count)
        {
            if (to.pixelStride == from.pixelStride)
                std::memcpy(target, source, (size_t) (count * from.pixelStride));
            else
                copyOpaqueRow(source, from, target, to, count);
        });
        return;
    }
    forEachRowInClip(*state, picture, x, y, copyOpaqueRow);
}

// Rounded rectangles of one colour, over columns of tints or none. Each is cut at whole rows into
// its rounded ends, made as Path::addRoundedRectangle makes them, and its straight middle, filled
// as rectangles (far cheaper than a path's edge table over the rows where the sides are
// straight). With tints the middle is filled run of tints by run in the colour under the run's
// tint (a middle over no tinted column, or over one run, in one colour), and the ends all go into
// one path filled from a row of the colour under each column's tint, repeated downwards: that
// costs a little more a pixel than a plain colour, but the ends are few pixels, and one path is
// one edge table where a path per tint would be one each, over the same rows. Where the Graphics
// draws straight on an image, everything is written in place: the ends blended with the
// renderer's arithmetic for their fill (one colour's, or each column's colour read directly), the
// middles as its rectangle fill covers them, each opaque row copied from the one above; a middle
// over several runs whole, each column in the colour under its tint (as its runs would be, but
// one row copy per row where a middle over many marks had one per run).
class WaveformThumbnail::TintedShapes
{
public:
    explicit TintedShapes(WaveformThumbnail& owner) : strip(owner) {}

    void add(float x, float y, float w, float h, float radius)
    {
        const bool tinted = ! strip.tintRuns.empty();
        const int last = tinted ? (int) strip.tintRuns.size() - 1 : 0;
        const int from = tinted ? std::clamp((int) std::floor(x), 0, last) : 0;
        const int to = tinted ? std::clamp((int) std::ceil(x + w) - 1, 0, last) : 0;
        // The ends of all shapes go into one path where the strip has tints: a second path would
        // be a second edge table over the same rows.
        auto& ends = tinted ? across : plain;
        // A middle over no marked column is filled as a plain one, in the one colour all its
        // columns have.
        bool overMarks = false;
        for (int c = from; tinted && c <= to && ! overMarks; ++c)
            overMarks = ! clearColour(strip.runTints[(size_t) strip.tintRuns[(size_t) c]]);
        overTints = overTints || tinted;

        // The corners as Path::addRoundedRectangle makes them, so that the ends are its own.
        const float cx = std::min(radius, w * 0.5f), cy = std::min(radius, h * 0.5f);
        const float top = std::ceil(y + cy), bottom = std::floor(y + h - cy);
        if (! (bottom > top))
        {
            ends.addRoundedRectangle(x, y, w, h, radius);
            return;
        }
        const float c45x = cx * 0.45f, c45y = cy * 0.45f, right = x + w, foot = y + h;
        ends.startNewSubPath(x + cx, y);
        ends.lineTo(right - cx, y);
        ends.cubicTo(right - c45x, y, right, y + c45y, right, y + cy);
        ends.lineTo(right, top);
        ends.lineTo(x, top);
        ends.lineTo(x, y + cy);
        ends.cubicTo(x, y + c45y, x + c45x, y, x + cx, y);
        ends.closeSubPath();
        ends.startNewSubPath(right, bottom);
        ends.lineTo(right, foot - cy);
        ends.cubicTo(right, foot - c45y, right - c45x, foot, right - cx, foot);
        ends.lineTo(x + cx, foot);
        ends.cubicTo(x + c45x, foot, x, foot - c45y, x, foot - cy);
        ends.lineTo(x, bottom);
        ends.closeSubPath();

        middles.push_back({ { x, top, w, bottom - top }, from, to, overMarks });
    }

    void fill(juce::Graphics& g, juce::Colour colour)
    {
        if (! plain.isEmpty() && ! fillPathInPlace(g, plain, colour))
        {
            g.setColour(colour);
            g.fillPath(plain);
        }
        if (middles.empty() && across.isEmpty())
            return;
        // The colour under each run's tint, once a run, where a shape lies over marks.
        if (overTints)
        {
            const auto& runTints = strip.runTints;
            runColours.resize(runTints.size());
            runPixels.resize(runTints.size());
            ColoursUnderTints under(colour);
            for (size_t i = 0; i < runTints.size(); ++i)
            {
                runColours[i] = under(runTints[i]);
                runPixels[i] = runColours[i].getPixelARGB();
            }
            // And under each column's, for what is filled column by column.
            auto& columns = strip.shapePixels;
            columns.resize(strip.tintRuns.size());
            for (size_t x = 0; x < columns.size(); ++x)
                columns[x] = runPixels[(size_t) strip.tintRuns[x]];
        }
        if (! fillMiddlesInPlace(g, colour))
            for (const auto& m : middles)
                forEachRun(m, [&](int run, juce::Rectangle<float> area) {
                    g.setColour(run < 0 ? colour : runColours[(size_t) run]);
                    g.fillRect(area);
                });
        if (across.isEmpty())
            return;
        const auto& columns = strip.shapePixels;
        const int width = (int) columns.size();
        if (fillPathInPlace(g, across, columns))
            return;
        auto& row = strip.tintedRow;
        if (! row.isValid() || row.getWidth() != width)
            row = juce::Image(juce::Image::RGB, width, 1, false);
        {
            const juce::Image::BitmapData pixels(row, juce::Image::BitmapData::writeOnly);
            for (int x = 0; x < width; ++x)
                reinterpret_cast<juce::PixelRGB*>(pixels.getPixelPointer(x, 0))->set(columns[(size_t) x]);
        }
        g.setFillType(juce::FillType(row, {}));
        g.fillPath(across);
    }

private:
    struct Middle
    {
        juce::Rectangle<float> area;
        int from, to; // the first and last column of tints it lies over
        bool tinted;
    };

    // `fill(run, area)` for each part of a middle that lies over one run of tints (the run -1 and
    // the whole middle without tints).
    template <class Fill>
    void forEachRun(const Middle& m, Fill&& fill) const
    {
        if (! m.tinted)
        {
            fill(-1, m.area);
            return;
        }
        const float x = m.area.getX(), right = m.area.getRight();
        for (int c = m.from; c <= m.to;)
        {
            int end = c + 1;
            while (end <= m.to && strip.tintRuns[(size_t) end] == strip.tintRuns[(size_t) c])
                ++end;
            const float left = c == m.from ? x : std::max(x, (float) c);
            const float stop = end > m.to ? right : std::min(right, (float) end);
            if (stop > left)
                fill(strip.tintRuns[(size_t) c], juce::Rectangle<float>(left, m.area.getY(), stop - left, m.area.getHeight()));
            c = end;
        }
    }

    // The middles filled as Graphics::fillRect fills them, written straight into the image where
    // `g` draws on one this way; false (nothing drawn) otherwise.
    bool fillMiddlesInPlace(juce::Graphics& g, juce::Colour colour) const
    {
        auto* state = writableState(g);
        if (state == nullptr)
            return false;
        if (state->clip == nullptr || middles.empty())
            return true;
        const auto offset = state->transform.offset.toFloat();
        const auto& clip = clipOf(*state);
        const juce::Image::BitmapData pixels(state->image, juce::Image::BitmapData::readWrite);
        // A middle over several runs of tints is filled whole, each column in the colour under its
        // tint: the same pixels as a rectangle a run, for one pass over its rows.
        // (The colour under each column's tint was found with the runs' colours.)
        const auto& colours = strip.shapePixels;
        const bool rgb = state->image.getFormat() == juce::Image::RGB;
        for (const auto& m : middles)
        {
            const auto area = m.area + offset;
            // Over one run of tints a middle has one colour (the runs' columns are consecutive).
            const int run = m.tinted ? strip.tintRuns[(size_t) m.from] : -1;
            if (m.tinted && run == strip.tintRuns[(size_t) m.to])
            {
                withSolidFill(*state, pixels, runColours[(size_t) run], [&](auto& solid) { fillRectangleInClip(clip, area, solid); });
                continue;
            }
            if (m.tinted)
            {
                if (rgb)
                {
                    ColumnSolidFill<juce::PixelRGB> fill(pixels, colours.data(), (int) colours.size(), state->transform.offset.x);
                    fillRectangleInClip(clip, area, fill);
                }
                else
                {
                    ColumnSolidFill<juce::PixelARGB> fill(pixels, colours.data(), (int) colours.size(), state->transform.offset.x);
                    fillRectangleInClip(clip, area, fill);
                }
                continue;
            }
            withSolidFill(*state, pixels, colour, [&](auto& solid) { fillRectangleInClip(clip, area, solid); });
        }
        return true;
    }

    WaveformThumbnail& strip;
    juce::Path plain, across;
    std::vector<Middle> middles;
    bool overTints = false; // whether the shapes were added over a strip with tints
    std::vector<juce::Colour> runColours;
    std::vector<juce::PixelARGB> runPixels;
};

void WaveformThumbnail::fillColumns(juce::Graphics& g, juce::Colour base) const
{
    const int width = (int) tints.size(), height = getHeight();
    for (int x = 0; x < width;)
    {
        const auto tint = tints[(size_t) x];
        int end = x + 1;
        while (end < width && sameColour(tints[(size_t) end], tint))
            ++end;
        if (! tint.isTransparent() || ! base.isTransparent())
        {
            g.setColour(tint.isTransparent() ? base : base.overlaidWith(tint));
            g.fillRect(x, 0, end - x, height);
        }
        x = end;
    }
}

bool WaveformThumbnail::fillColumnsInPlace(juce::Graphics& g, juce::Colour base)
{
    // What fillColumns would draw, written straight into the image under `g` where `g` draws
    // on an RGB or ARGB image, unscaled, through a clip of rectangles: every column's colour is
    // opaque, so each pixel in the clip is set to it, as a filled rectangle sets it.
    auto* state = writableState(g);
    if (state == nullptr || ! base.isOpaque())
        return false;
    if (state->clip == nullptr)
        return true; // nothing is visible
    const auto format = state->image.getFormat();

    // The strip's row of pixels is made once, in the image's format, and every row of every
    // rectangle of the clip is a copy of its part of it.
    const int width = (int) tints.size();
    const juce::Image::BitmapData pixels(state->image, juce::Image::BitmapData::readWrite);
    const auto stride = (size_t) pixels.pixelStride;
    columnRow.resize((size_t) width * stride);
    const auto setRow = [&](auto* pixelType)
    {
        using Pixel = std::remove_pointer_t<decltype(pixelType)>;
        ColoursUnderTints under(base);
        for (int x = 0; x < width;)
        {
            const auto tint = tints[(size_t) x];
            const auto pixel = under(tint).getPixelARGB();
            for (; x < width && sameColour(tints[(size_t) x], tint); ++x)
                reinterpret_cast<Pixel*>(columnRow.data() + (size_t) x * stride)->set(pixel);
        }
    };
    if (format == juce::Image::RGB)
        setRow((juce::PixelRGB*) nullptr);
    else
        setRow((juce::PixelARGB*) nullptr);
    const auto origin = state->transform.offset;
    const auto strip = juce::Rectangle<int>(width, getHeight()) + origin;
    for (const auto& r : clipOf(*state))
    {
        const auto area = r.getIntersection(strip).getIntersection(state->image.getBounds());
        if (! area.isEmpty())
            fillRowsInPlace(pixels, area, columnRow.data() + (size_t) (area.getX() - origin.x) * stride);
    }
    return true;
}

void WaveformThumbnail::paint(juce::Graphics& g)
{
    const auto background = backgroundColour.get();
    const auto wave = waveColour.get();

    tints.clear();
    tintRuns.clear();
    runTints.clear();
    if (columnTints)
        columnTints(tints);
    const bool tinted = (int) tints.size() == getWidth()
                        && std::any_of(tints.begin(), tints.end(), [](juce::Colour c) { return ! clearColour(c); });
    if (! tinted)
        tints.clear();
    // Over an opaque backdrop and opaque bars a column's tint goes into their colours; otherwise
    // it is laid over the finished strip.
    const bool inColours = tinted && background.isOpaque() && wave.isOpaque();
    if (inColours)
    {
        tintRuns.resize(tints.size());
        for (size_t x = 0; x < tints.size(); ++x)
        {
            if (x == 0 || ! sameColour(tints[x], tints[x - 1]))
                runTints.push_back(tints[x]);
            tintRuns[x] = (int) runTints.size() - 1;
        }
        if (! fillColumnsInPlace(g, background))
            fillColumns(g, background);
    }
    else if (background.getAlpha() != 0 && ! fillAllInPlace(g, background))
    {
        g.fillAll(background);
    }
    drawStrip(g, wave);
    if (tinted && ! inColours)
        fillColumns(g, juce::Colour());
}

void WaveformThumbnail::drawStrip(juce::Graphics& g, juce::Colour wave)
{
    const double perPoint = strip->samplesPerPoint;
    if (perPoint == 0.0)
        return;

    const int bar = std::max(1, barWidth.get());
    const float s = std::max(1.0f, 0.75f * (float) bar);
    const float r = 0.4f * (float) bar;
    const float h = (float) getHeight();
    const double pos = (double) position.get();
    const auto xOf = [&](double t) { return (float) (playheadX.get() + (t - pos) * bar / perPoint); };
    const double leftEdge = pos - (double) playheadX.get() / bar * perPoint;

    // Dots along the recording.
    const double left = std::max(0.0, leftEdge);
    if ((double) strip->totalLength > left)
    {
        TintedShapes dots(*this);
        for (double t = std::floor(left / perPoint) * perPoint; xOf(t) < (float) getWidth() && t < (double) strip->totalLength;
             t += perPoint)
            dots.add(xOf(t), h * 0.5f - s * 0.5f, s, s, r);
        const auto dim = juce::Colour((juce::uint8) (wave.getRed() * 0.5263158f),
                                      (juce::uint8) (wave.getGreen() * 0.5263158f),
                                      (juce::uint8) (wave.getBlue() * 0.5263158f), wave.getAlpha());
        dots.fill(g, dim);
    }

    // Pills, the three pages' together: they never overlap, and only the pill that reaches the
    // end of the recording lies right of it.
    TintedShapes pills(*this);
    std::optional<float> clipRight;
    for (const auto& slot : strip->pages)
    {
        const auto& page = *slot;
        const double edge = std::max(page.start, leftEdge);
        if (page.numPoints == 0 || page.start + page.numPoints * perPoint < edge)
            continue;
        for (int i = std::max(0, (int) std::floor((edge - page.start) / perPoint)); i < page.numPoints; ++i)
        {
            const auto& point = page.points[i];
            const float mn = point.minimum.load(std::memory_order_relaxed);
            const float mx = point.maximum.load(std::memory_order_relaxed);
            if (mn == WaveformPage::notComputed || mx == WaveformPage::notComputed)
                continue;
            const double t = page.start + i * perPoint;
            const float x = xOf(t);
            if (x >= (float) getWidth())
                break;
            const float yLow = mn * h * 0.5f + h * 0.5f;
            const float yHigh = mx * h * 0.5f + h * 0.5f;
            const float span = yHigh - yLow;
            const float pad = span < s ? (s - span) * 0.5f : 0.0f;
            pills.add(x, h - yHigh - pad, s, std::max(s, span), r);
            if (t + perPoint >= (double) strip->totalLength)
                clipRight = xOf((double) strip->totalLength);
        }
    }
    // Right of the recording's end nothing is drawn.
    juce::Graphics::ScopedSaveState state(g);
    if (clipRight)
        g.reduceClipRegion(juce::Rectangle<float>(0.0f, 0.0f, std::max(0.0f, *clipRight), h).getSmallestIntegerContainer());
    pills.fill(g, wave);
}

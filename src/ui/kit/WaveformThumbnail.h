// The scrolling waveform strip of a recording around its play position: one pill per point,
// spanning the minimum and maximum of the audio under it, and a row of dots along the rest of
// the recording. A recording may be several files played back to back, one timeline.
//
// Peaks are computed by a worker of the strip's, a point at a time, only for three
// pages of the strip's width around the play position (the page before, the current page and
// the page after); moving into the last page recycles the first as the next. The message thread
// and the worker share the pages through a handshake on atomic flags: the message thread
// changes pages only while the worker is outside a pass, and retries every 20 ms otherwise.
// Points are atomic, so that paint may read them while the worker writes them. The worker and
// the message thread share one set of pages, readers and flags with the worker (`Strip`): a
// worker that does not leave a read of a mount that stopped answering within `openPatience` when
// it is stopped is left with that set, which it drops once its read returns (what it computed
// then reaches nothing), and the strip goes on with a new one.
//
// Each open runs on a thread of its own, taken from the process's spare threads
// (core/SpareThreads.h). When it answers within the strip's patience, that thread lays the pages
// out itself (from the size, zoom, rate and position the strip had when the files were set; the
// message thread waits in the load meanwhile) and goes straight on as the worker; a late answer
// is installed by the message thread and the worker takes a spare thread. A strip that loads a
// short file costs the message thread no thread's start and no second hand-off, and its worker
// starts with the reader's first reads in its caches. The files are opened through `opener`
// (regular files only): a levels file on a mount that stopped answering holds that thread, never
// the window. The strip waits `openPatience` for the open and otherwise shows its backdrop alone,
// `opening` true, until the files answer; a later `files` drops the answer of an earlier open.
#pragma once

#include "core/Property_Base.h"
#include "platform/Clock.h"
#include "platform/FileOpener.h"
#include "ui/kit/DBCurve.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <pthread.h>
#include <vector>

// Drawing for what a waveform view repaints on every tick of playback, with the pixels the
// software renderer makes, written straight into the image where a Graphics draws unscaled on an
// RGB or ARGB image through a clip of rectangles (as a window's, or an image's, does); elsewhere
// through the Graphics.
namespace waveformPixels {

// Graphics::fillAll(colour).
void fillAll(juce::Graphics& g, juce::Colour colour);

// `picture`, an opaque one (RGB, or ARGB with every pixel opaque), with its top left at (x, y),
// as Graphics::drawImageAt draws it at full opacity; leaves the opacity at 1. Its rows are copied
// (as they are onto an image of its own format, else each pixel converted) where the renderer's
// image fill goes a pixel at a time; elsewhere it is drawn through the Graphics.
void drawOpaquePicture(juce::Graphics& g, const juce::Image& picture, int x, int y);

// The format an opaque picture drawn through `g` is best kept in: that of the image `g` writes
// straight into (its rows are then copied as they are), RGB where it does not.
juce::Image::PixelFormat opaquePictureFormat(juce::Graphics& g);

// An opaque picture (RGB, or ARGB with every pixel opaque) in `format`, RGB or ARGB: the picture
// itself when it is in it already.
juce::Image opaquePictureIn(const juce::Image& picture, juce::Image::PixelFormat format);

// `picture`, an ARGB one, with its top left at (x, y), as Graphics::drawImageAt draws it at full
// opacity; leaves the opacity at 1. Its pixels are blended straight into the image where the
// renderer's image fill goes a pixel at a time; elsewhere it is drawn through the Graphics.
void blendPicture(juce::Graphics& g, const juce::Image& picture, int x, int y);

} // namespace waveformPixels

struct WaveformPage
{
    // A value of a point that is not computed yet; such a point is not drawn.
    static constexpr float notComputed = -9999.9f;

    struct Point
    {
        std::atomic<float> minimum { notComputed };
        std::atomic<float> maximum { notComputed };
        bool computed() const
        {
            return minimum.load(std::memory_order_relaxed) != notComputed
                   && maximum.load(std::memory_order_relaxed) != notComputed;
        }
    };

    // First timeline sample, and the sample up to which points are computed.
    double start = 0.0;
    double progress = 0.0;
    std::atomic<bool> done { false };
    std::unique_ptr<Point[]> points;
    int numPoints = 0;

    // Every point not computed, `count` of them, from `first`.
    void reset(double first, int count);
};

class WaveformThumbnail : public juce::Component,
                          public juce::MultiTimer,
                          private juce::AsyncUpdater
{
public:
    WaveformThumbnail(juce::AudioFormatManager& formats, std::unique_ptr<DBCurve> curve);
    ~WaveformThumbnail() override;

    // One file: sets `files` to it, also when it is the same file again (which reloads it).
    Property_Base<juce::String> file;
    // Full paths of the files, in timeline order.
    Property_Base<juce::StringArray> files;
    // Samples per second of the timeline that `position` counts in. Nothing is loaded while it
    // is 0 (the files are only looked at, for `filesMissing`); a new rate loads them again.
    Property_Base<double> sampleRate { 0.0 };
    // Where `position` is drawn.
    Property_Base<int> playheadX { 0 };
    // The play position in timeline samples.
    Property_Base<juce::uint64> position { 0 };
    // Pixels per millisecond.
    Property_Base<double> zoom { 0.0 };
    // Pixels per point (one pill each).
    Property_Base<int> barWidth { 1 };
    Property_Base<juce::Colour> backgroundColour { juce::Colour(0xffffffffu) };
    Property_Base<juce::Colour> waveColour { juce::Colour(0xff000000u) };
    // Each point's minimum becomes minus its maximum.
    Property_Base<bool> symmetric { false };

    // How the files are opened; all of these are set before `files`. The clock is the machine's
    // when null.
    std::shared_ptr<platform::FileOpener> opener = platform::systemFileOpener();
    platform::Clock* openClock = nullptr;
    std::chrono::milliseconds openPatience { 50 };
    // Fills a format manager of the open's own, made on its thread, which then goes with the
    // readers: an open that outlives the strip (and the formats it was given) touches nothing of
    // theirs. The strip's formats when empty.
    std::function<void(juce::AudioFormatManager&)> openingFormats;
    // The name of a file read in place of a file of the list when that one opens (a recording's
    // levels file beside it); empty for none. A pure function of the name, called on the open's
    // thread; nothing when empty.
    std::function<juce::String(const juce::String& path)> companionOf;
    // True while the files' open runs on past the patience. Message thread.
    Property_Base<bool> opening { false };
    // Whether a file of the list is missing, no regular file or empty (as far as the open has
    // answered: false while it is out), or a path of the list is not absolute.
    Property_Base<bool> filesMissing { false };

    // Colours laid over whole columns of the strip, from top to bottom, as if each column were
    // filled with its colour after the strip was drawn. Asked at every paint: put one colour per
    // column of the width in the list (transparent for none), or leave it empty. With an opaque
    // backdrop and an opaque wave colour a column's backdrop, dots and pills are drawn in their
    // colours with its tint laid over, so the tint costs no second pass over the pixels; other
    // colours get the tint filled over the finished strip.
    std::function<void(std::vector<juce::Colour>& tints)> columnTints;

    void resized() override;
    void paint(juce::Graphics&) override;
    void timerCallback(int timerID) override;

    static constexpr int resetTimer = 0;
    static constexpr int scrollTimer = 1;

    // What the strip holds now (message thread).
    const WaveformPage& page(int i) const;
    double getSamplesPerPoint() const;
    juce::uint64 getTotalLength() const;
    double getFileRate() const;
    double getWindowStart() const { return windowStart; }
    double getWindowEnd() const { return windowEnd; }
    bool hasReaders() const;
    bool allPagesDone() const;
    // Whether a worker computes the pages (or waits for work), and its thread's name.
    bool isThreadRunning() const { return working; }
    juce::String getThreadName();
    juce::Thread::ThreadID getThreadId() { return working ? (juce::Thread::ThreadID) worker : nullptr; }
    // Starts a worker on the pages as they are (a stopped one's go on). Message thread.
    void StartWorker();
    // Stops the worker; once it returns, the worker's passes are over and what they touched is
    // the message thread's. A worker that does not stop within `openPatience` (on `openClock`),
    // being inside a read that does not return, is left behind with what it touched, and the
    // strip starts again from empty pages. Message thread.
    void StopWorker();

private:
    void LoadFiles();
    struct Opened;
    struct Opening;
    static Opened OpenAll(const juce::StringArray& list, platform::FileOpener& opener, juce::AudioFormatManager& formats,
                          const std::function<juce::String(const juce::String&)>& companionOf);
    // Takes what an open found and starts the worker on it.
    void Install(Opened&& opened);
    struct Strip;
    struct Layout;
    Layout CurrentLayout() const;
    // Whether what an open found can be placed on a timeline of `rate`, and its placing there
    // (the readers go to the strip).
    static bool Placeable(const Opened& opened, double rate);
    static void Place(Strip& s, Opened& opened, double rate);
    // The pages laid out afresh around the position; false (no points) when nothing fits.
    static bool LayPages(Strip& s, const Layout& layout);
    // The worker's whole run on its thread.
    static void Work(Strip& s);
    std::shared_ptr<Strip> MakeStrip() const;
    // The worker's passes until it is asked to exit.
    static void ComputePages(Strip& s);
    // Both true once PreparePages has run (or ScrollPages moved the pages).
    bool ResetPages();
    bool ScrollPages();
    void PreparePages();
    void ClearPages();
    void UpdateWindow();
    void OnPositionChanged();
    // The worker's one point of `page`.
    static void ComputePoint(Strip& s, WaveformPage& page, double pageEnd);
    void handleAsyncUpdate() override;

    // The dots and pills over the backdrop.
    void drawStrip(juce::Graphics& g, juce::Colour wave);
    class TintedShapes;
    // Each run of columns of one tint filled with `base` under it (the tint alone when `base` is
    // transparent black, which is how a tint is laid over a finished strip).
    void fillColumns(juce::Graphics& g, juce::Colour base) const;
    // The same with an opaque `base`, written straight into the image that `g` draws on; false
    // (and nothing drawn) where `g` does not draw on an image this way.
    bool fillColumnsInPlace(juce::Graphics& g, juce::Colour base);

    juce::AudioFormatManager& formats;
    std::shared_ptr<DBCurve> curve;
    // What the worker and the message thread share; a new one when a worker is left behind.
    std::shared_ptr<Strip> strip;
    // The worker's thread (one of the process's spare threads, the worker's while it runs), and
    // whether one runs.
    pthread_t worker {};
    bool working = false;
    // The open running past its patience, or null; and what its posted answer checks first.
    std::shared_ptr<Opening> pendingOpen;
    std::shared_ptr<WaveformThumbnail*> alive;
    double windowStart = 0.0, windowEnd = 0.0;

    // The current paint's column tints, each column's run of equal tints and each run's tint (when
    // they are drawn into the strip's own colours), the backdrop's row of pixels in the format of
    // the image painted on, and the colour under each column's tint of the shapes being filled
    // (as a pixel, and as an image row where they cannot be written in place).
    std::vector<juce::Colour> tints;
    std::vector<int> tintRuns;
    std::vector<juce::Colour> runTints;
    std::vector<juce::uint8> columnRow;
    std::vector<juce::PixelARGB> shapePixels;
    juce::Image tintedRow;

    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(WaveformThumbnail)
};

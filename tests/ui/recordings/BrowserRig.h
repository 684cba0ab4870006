// The recordings browser's surroundings for tests: a library on a private settings folder, the
// engine's formats, a player and an exporter on a background thread, the English text table,
// and dates made in one locale and time zone (en_US, UTC).
#pragma once

#include "audio/export/AudioExporter.h"
#include "audio/formats/AudioFormats.h"
#include "audio/streams/FilePlayer.h"
#include "library/TessivContents.h"
#include "platform/FileTimes.h"
#include "support/AudioFixtures.h"
#include "support/MessageLoop.h"
#include "support/RecordingVolumes.h"
#include "ui/kit/TextTable.h"

#include <gtest/gtest.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <vector>

#ifndef TESSIV_SKIP_WITHOUT_DISPLAY
#define TESSIV_SKIP_WITHOUT_DISPLAY()                                                   \
    if (juce::SystemStats::getEnvironmentVariable("DISPLAY", {}).isEmpty())              \
    GTEST_SKIP() << "needs a display (the test command starts Xvfb)"
#endif

namespace tessiv::test {

// Pins the locale and time zone that dates are written in.
struct PinnedDates
{
    PinnedDates()
    {
        setenv("TZ", "UTC", 1);
        setenv("LC_TIME", "en_US.UTF-8", 1);
        tzset();
        icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone("UTC"));
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(icu::Locale("en", "US"), status);
    }
};

// Synthetic mouse presses, delivered as JUCE delivers them.
inline juce::MouseEvent mouseAt(juce::Component& c, juce::Point<int> at, juce::ModifierKeys mods = {})
{
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const auto pos = at.toFloat();
    return juce::MouseEvent(source, pos, mods.withFlags(juce::ModifierKeys::leftButtonModifier), 1.0f, 0.0f, 0.0f,
                            0.0f, 0.0f, &c, &c, juce::Time::getCurrentTime(), pos, juce::Time::getCurrentTime(), 1,
                            false);
}

struct BrowserRig
{
    BrowserRig()
    {
        installTextTable();
        quor::registerAudioFormats(formats);
        library = std::make_unique<TessivContents>(formats, settings.get(), times);
        player = std::make_unique<FilePlayer>(thread, formats);
        exporter = std::make_unique<AudioExporter>(formats);
        counts = library->ContentsChanged.connect([this](int n) { changes.push_back(n); });
        finishedConnection = exporter->exportFinished.connect([this](AudioExporter::State s) { finished.push_back(s); });
        thread.startThread();
    }

    ~BrowserRig()
    {
        exporter.reset();
        player.reset();
        library.reset();
        thread.stopThread(10000);
    }

    // Waits for the scan that a change of folder started; the record count.
    int waitForScan()
    {
        pumpUntil([this] { return !changes.empty() && changes.back() >= 0; });
        return changes.empty() ? -2 : changes.back();
    }

    int scan(const juce::File& folder)
    {
        changes.clear();
        library->ContentsPath.setAlways(folder.getFullPathName());
        return waitForScan();
    }

    int currentIndex()
    {
        const std::lock_guard<std::recursive_mutex> l(library->CurrentIndexLock);
        return library->CurrentIndex;
    }

    PinnedDates dates;
    juce::AudioFormatManager formats;
    platform::FakeFileTimes times;
    TemporaryFolder settings;
    TemporaryFolder volumes;
    juce::TimeSliceThread thread { "Tessiv Background" };
    std::unique_ptr<TessivContents> library;
    std::unique_ptr<FilePlayer> player;
    std::unique_ptr<AudioExporter> exporter;
    std::vector<int> changes;
    std::vector<AudioExporter::State> finished;
    sigslot::scoped_connection counts, finishedConnection;
};

} // namespace tessiv::test

// The file player and the recordings library the transport and waveform panels read, with the
// marker properties the recordings panel hands them, and takes made as sparse WAV files (their
// audio is silence, their length is whatever the test asks for).
#pragma once

#include "audio/formats/AudioFormats.h"
#include "audio/streams/FilePlayer.h"
#include "library/TessivContents.h"
#include "platform/FileTimes.h"
#include "session/BaseSessionInfo.h"
#include "ui/recordings/MarkerSearch.h"

#include "support/AudioFixtures.h"
#include "support/MessageLoop.h"
#include "support/RecordingVolumes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <vector>

namespace tessiv::test {

struct WaveRig
{
    static constexpr double rate = 48000.0;
    static constexpr unsigned long long none = ~0ull;

    WaveRig()
    {
        quor::registerAudioFormats(formats);
        background.startThread();
        player = std::make_unique<FilePlayer>(background, formats);
        library = std::make_unique<TessivContents>(formats, settings.get(), times);
        counts = library->ContentsChanged.connect([this](int n) { changes.push_back(n); });
    }

    ~WaveRig()
    {
        counts.disconnect();
        library.reset();
        player.reset();
        background.stopThread(5000);
    }

    static std::uint64_t samples(double seconds) { return (std::uint64_t) (seconds * rate); }

    // A take of `seconds` at 48 kHz on the volume.
    juce::File take(const juce::String& name, double seconds)
    {
        return volume.addSparseWav(name, (std::int64_t) samples(seconds), (int) rate);
    }

    // The take scanned into the library, made current with these cues and dropout ranges (in
    // seconds), and loaded into the player.
    void current(double seconds, const std::vector<std::pair<double, bool>>& cues = {},
                 const std::vector<std::pair<double, double>>& dropouts = {})
    {
        const auto file = take("REC1.WAV", seconds);
        library->DeviceKey.set({});
        changes.clear();
        library->ContentsPath.setAlways(volume.folder().getFullPathName());
        ASSERT_TRUE(pumpUntil([this] { return !changes.empty() && changes.back() >= 0; }));
        ASSERT_EQ(library->GetRecordingCount(), 1);
        auto& markers = library->GetRecording(0).markers;
        for (const auto& [at, isDropout] : cues)
            markers.markers.push_back({ 0, (std::uint8_t) (isDropout ? 1 : 0), at * rate });
        for (const auto& [from, to] : dropouts)
            markers.dropouts.push_back({ from * rate, to * rate });
        player->files.set({ file.getFullPathName() });
        select(0);
    }

    void select(int index)
    {
        const std::lock_guard<std::recursive_mutex> l(library->CurrentIndexLock);
        library->CurrentIndex = index;
        library->CurrentIndexChanging(index);
        library->CurrentIndexChanged(index);
    }

    void at(double seconds) { player->SetPosition(samples(seconds)); }
    double position() const { return (double) player->position.load() / rate; }

    TemporaryFolder settings, volumeFolder;
    RecorderVolume volume { volumeFolder.get() };
    platform::FakeFileTimes times;
    juce::AudioFormatManager formats;
    juce::TimeSliceThread background { "Tessiv Background" };
    std::unique_ptr<FilePlayer> player;
    std::unique_ptr<TessivContents> library;
    std::vector<int> changes;
    sigslot::scoped_connection counts;

    Property_Base<BaseSessionInfo::UID> device;
    Property_Base<unsigned long long> next { none }, previous { none };
    Property_Base<MarkerSearch> search { UserMarkers };
};

// A mouse event on `target` at `where` (its own coordinates), pressed at `downAt`.
inline juce::MouseEvent mouseOn(juce::Component& target, juce::Point<float> where, juce::Point<float> downAt,
                                juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
{
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent(source, where, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &target, &target, now, downAt, now, 1,
                            where != downAt);
}

// Pins the time zone to UTC for the clock texts while it lives.
class UtcZone
{
public:
    UtcZone()
    {
        if (const char* tz = std::getenv("TZ"))
            old = tz;
        setenv("TZ", "UTC", 1);
        tzset();
    }
    ~UtcZone()
    {
        if (old.isEmpty())
            unsetenv("TZ");
        else
            setenv("TZ", old.toRawUTF8(), 1);
        tzset();
    }

private:
    juce::String old;
};

// A button clicked as a user does, its click delivered through the message loop.
inline void clickButton(juce::Button& button)
{
    button.triggerClick();
    pumpMessages();
}

} // namespace tessiv::test

// A recordings library on a private settings folder, with the engine's formats and file times
// a test can set, and the scan driven through the message loop.
#pragma once

#include "audio/formats/AudioFormats.h"
#include "library/TessivContents.h"
#include "platform/FileTimes.h"
#include "support/AudioFixtures.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace tessiv::test {

struct LibraryRig
{
    LibraryRig()
    {
        quor::registerAudioFormats(formats);
        library = std::make_unique<TessivContents>(formats, settings.get(), times);
        counts = library->ContentsChanged.connect([this](int n) { changes.push_back(n); });
    }

    ~LibraryRig() { library.reset(); }

    // Lists `folder` as the list panel does and waits for the hand-over; the record count.
    int scan(const juce::File& folder, const juce::String& deviceKey = {})
    {
        library->DeviceKey.set(deviceKey);
        changes.clear();
        library->ContentsPath.setAlways(folder.getFullPathName());
        pumpUntil([this] { return !changes.empty() && changes.back() >= 0; });
        return changes.empty() ? -2 : changes.back();
    }

    // Scans the same folder again (as after a deletion) and waits for the hand-over.
    int rescan()
    {
        changes.clear();
        library->StartScan();
        pumpUntil([this] { return !changes.empty() && changes.back() >= 0; });
        return changes.empty() ? -2 : changes.back();
    }

    // Makes `index` current as a list row does.
    void select(int index)
    {
        const std::lock_guard<std::recursive_mutex> l(library->CurrentIndexLock);
        library->CurrentIndex = index;
        library->CurrentIndexChanging(index);
        library->CurrentIndexChanged(index);
    }

    std::vector<juce::String> names()
    {
        std::vector<juce::String> result;
        for (int i = 0; i < library->GetRecordingCount(); ++i)
            result.push_back(library->GetRecording(i).name);
        return result;
    }

    juce::AudioFormatManager formats;
    platform::FakeFileTimes times;
    TemporaryFolder settings;
    std::unique_ptr<TessivContents> library;
    std::vector<int> changes;
    sigslot::scoped_connection counts;
};

} // namespace tessiv::test

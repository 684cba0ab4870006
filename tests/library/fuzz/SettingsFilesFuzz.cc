// libFuzzer target of the files the application keeps in its settings folder, which anyone with
// the folder (or a crash halfway through an older program's write) can leave in any state. The
// first byte chooses the reader and the rest is the file:
//
// - even: a properties file (SettingsFile). One it loads is written and loaded again with the
//   same keys and values; one it finds damaged is moved aside and the file is gone.
// - odd: the streaming console's custom mixes file. A complete read is written and read again to
//   the same mixes.
//
// Nothing may crash, hang or trip a sanitizer, whatever the file holds.
#include "library/SettingsFile.h"
#include "ui/console/vocalo/CustomMixes.h"
#include "support/FuzzScratch.h"

#include <juce_events/juce_events.h>

#include <cstdlib>
#include <cstring>

namespace {

using tessiv::fuzz::writeInput;

void fuzzSettingsFile(const uint8_t* data, size_t size)
{
    const juce::File file = writeInput("Tessiv.settings", data, size);
    juce::StringPairArray values;
    {
        SettingsFile settings(file);
        const auto result = settings.load();
        if (result == SettingsFile::LoadResult::Damaged)
        {
            if (file.exists() || !settings.getDamagedCopy().existsAsFile())
                std::abort(); // moved aside, and nothing in its place
            return;
        }
        if (result != SettingsFile::LoadResult::Loaded)
            return;
        values = settings.getAllProperties();
        settings.setValue("fuzz", "1");
        if (!settings.save())
            std::abort();
    }
    SettingsFile again(file);
    if (again.load() != SettingsFile::LoadResult::Loaded)
        std::abort();
    values.set("fuzz", "1");
    if (again.getAllProperties() != values)
        std::abort();
}

void fuzzCustomMixes(const uint8_t* data, size_t size)
{
    const juce::File file = writeInput("Quor Tessiv Vocalo Custom Mixes.settings", data, size);
    CustomMixList list;
    const auto read = readCustomMixes(list, file);
    if (read.outcome != CustomMixesRead::Outcome::complete)
        return;
    // A file read as complete is JSON to its last byte, which has no NUL: nothing after one may be
    // taken for read and then dropped by the write below.
    if (std::memchr(data, 0, size) != nullptr)
        std::abort();
    const auto mixes = list.mixes;
    if (!writeCustomMixes(list, file).ok)
        std::abort();
    // (No mixes are written as an empty file, which reads as no file.)
    CustomMixList again;
    const auto outcome = readCustomMixes(again, file).outcome;
    const auto expected = mixes.empty() ? CustomMixesRead::Outcome::noFile : CustomMixesRead::Outcome::complete;
    if (outcome != expected || again.mixes != mixes)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static juce::ScopedJuceInitialiser_GUI juce;
    if (size == 0)
        return 0;
    if ((data[0] & 1) == 0)
        fuzzSettingsFile(data + 1, size - 1);
    else
        fuzzCustomMixes(data + 1, size - 1);
    tessiv::fuzz::clearScratch();
    return 0;
}

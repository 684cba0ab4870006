// libFuzzer target: what a video console says to the firmware updater. The input is read as a
// packet on the updater's link and each message in it as an install answer; the same bytes are
// also read as the console's version text.
//
// Nothing may crash or trip a sanitizer, an answer's percent stays on the progress bar's scale,
// only "Install OK" at 100 ends an install, and a version text that names no version is never
// older than the oldest the application works with.
#include "core/TextOfBytes.h"
#include "transport/OscCodec.h"
#include "update/CambrelVersion.h"
#include "videoconsole/update/CambrelInstallAnswer.h"

#include <cstdlib>
#include <variant>

namespace {

void readAnswers(const juce::OSCBundle::Element& element)
{
    if (element.isMessage())
    {
        const auto& message = element.getMessage();
        const auto answer = readInstallAnswer(message.getAddressPattern().toString(), message);
        if (answer && (answer->percent < 0 || answer->percent > 100 || (answer->done && answer->failed)
                       || (answer->done && answer->percent != 100)))
            std::abort();
        return;
    }
    for (const auto& inner : element.getBundle())
        readAnswers(inner);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try
    {
        readAnswers(Osc::readPacket(data, size));
    }
    catch (const juce::OSCFormatError&)
    {
    }

    // (As a download or the console's link hands it over.)
    const auto text = textOfBytes(data, size);
    std::uint8_t bytes[3] = { 7, 7, 7 };
    int build = -7;
    if (! parseVersion(text, bytes, build))
    {
        if (bytes[0] != 7 || bytes[1] != 7 || bytes[2] != 7 || build != -7 || isVersionOlder(text))
            std::abort();
    }
    return 0;
}

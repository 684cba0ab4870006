// libFuzzer target of a console tree's values as the bridges read them: any value the console's
// tree can carry (JUCE's binary form of a var, as a change brings it, or a text), read as every
// kind of property the bridges make.
//
// Nothing may crash or trip a sanitizer, and what a read gives is a value of its kind: numbers
// finite and within their type, a colour only from hexadecimal digits, a mix level only from a
// text with a "|" whose reading gives finite numbers and reads back the same once written.
#include "core/TextOfBytes.h"
#include "console/SyncValueTraits.h"
#include "transport/SyncChange.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

enum class Code
{
    zero,
    one,
    two
};

void check(bool holds)
{
    if (! holds)
        std::abort();
}

void readAsEveryKind(const juce::var& v)
{
    SyncValueTraits<bool>::read(v);
    SyncValueTraits<int>::read(v);
    SyncValueTraits<Code>::read(v);
    SyncValueTraits<long long>::read(v);
    SyncValueTraits<juce::String>::read(v);
    if (const auto f = SyncValueTraits<float>::read(v))
        check(std::isfinite(*f));
    if (const auto d = SyncValueTraits<double>::read(v))
        check(std::isfinite(*d));
    if (SyncValueTraits<juce::Colour>::read(v))
    {
        auto text = v.toString();
        if (text.startsWithChar('#'))
            text = text.substring(1);
        check(text.isNotEmpty() && text.containsOnly("0123456789abcdefABCDEF"));
    }
    using Level = SvSyncTypes::Mix::LevelWithAnchorT;
    if (const auto level = SyncValueTraits<Level>::read(v))
    {
        check(v.toString().containsChar('|'));
        check(std::isfinite(Level::asFloat(level->level)) && std::isfinite(Level::asFloat(level->anchor)));
        // What the application writes back reads as what it wrote.
        const auto written = SyncValueTraits<Level>::toVar(*level);
        const auto again = SyncValueTraits<Level>::read(written);
        check(again.has_value() && SyncValueTraits<Level>::toVar(*again).toString() == written.toString());
    }
}

} // namespace

// The first byte: even, the rest is a var in JUCE's binary form (taken as the link's reader
// takes it); odd, it is a text. Texts reach
// the bridges only as exact UTF-8 (the tree's message reader refuses any other), so a text is
// taken only when it is valid UTF-8 without a NUL, and the binary form only for other kinds.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const auto* text = reinterpret_cast<const char*>(data + 1);
    const int length = (int) size - 1;
    if ((data[0] & 1) == 0)
    {
        juce::MemoryInputStream peek(text, (std::size_t) length, false);
        constexpr int textMarker = 5;
        if (peek.readCompressedInt() > 0 && peek.readByte() == textMarker)
            return 0;
        // A value reaches the bridges only inside a change that the link's reader took, and
        // JUCE's own reader allocates whatever length a value announces: the bytes go in a
        // property change as the console would send it, and only one the link takes is read.
        juce::MemoryOutputStream message;
        message.writeByte(1);
        message.writeCompressedInt(0);
        message.writeString("value");
        message.write(text, (std::size_t) length);
        if (! SyncChange::read(message.getData(), message.getDataSize()))
            return 0;
        juce::MemoryInputStream in(text, (std::size_t) length, false);
        readAsEveryKind(juce::var::readFromStream(in));
    }
    else if (std::memchr(text, 0, (std::size_t) length) == nullptr && isValidUtf8(text, length))
        readAsEveryKind(juce::String::fromUTF8(text, length));
    return 0;
}

#include "transport/OscCodec.h"

#include "core/TextOfBytes.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace Osc {

namespace {

using juce::OSCFormatError;

[[noreturn]] void fail(const char* text)
{
    throw OSCFormatError(text);
}

// ---- Encoding

// Encoded bytes gather in a buffer on the stack and reach the stream in as few writes as
// possible: one for a usual message or bundle. Larger packets go out a buffer at a time, and
// large blobs straight from their block.
class Writer
{
public:
    explicit Writer(juce::MemoryOutputStream& s) : out(s), base(s.getPosition()) {}

    // Where the next byte lands in the stream.
    juce::int64 position() const { return base + (juce::int64) used; }

    void append(const void* p, std::size_t n)
    {
        if (n == 0)
            return;
        if (auto* dest = room(n))
        {
            std::memcpy(dest, p, n);
            used += n;
            return;
        }
        ok = ok && out.write(p, n);
        base = out.getPosition();
    }

    void putByte(char c)
    {
        if (used == sizeof(buffer))
            flush();
        buffer[used++] = c;
    }

    void put32(std::uint32_t v)
    {
        if (auto* p = room(4))
        {
            p[0] = (char) (v >> 24);
            p[1] = (char) (v >> 16);
            p[2] = (char) (v >> 8);
            p[3] = (char) v;
            used += 4;
        }
    }

    // Zeros after an item of `itemBytes` bytes, up to a multiple of 4.
    void pad(std::size_t itemBytes)
    {
        const auto n = (4 - itemBytes % 4) % 4;
        if (auto* p = room(4))
        {
            std::memset(p, 0, 4);
            used += n;
        }
    }

    // The bytes, one zero byte, then zeros up to a multiple of 4.
    void putString(const char* text, std::size_t n)
    {
        const auto total = (n + 4) & ~(std::size_t) 3;
        if (auto* p = room(total))
        {
            // The zeros first: they end in the last 4 bytes, which the text may partly cover.
            std::memset(p + total - 4, 0, 4);
            std::memcpy(p, text, n);
            used += total;
            return;
        }
        append(text, n);
        putByte(0);
        pad(n + 1);
    }

    // The type tag string: ",", the tags, a zero byte and zeros up to a multiple of 4.
    void putTags(const char* tags, std::size_t n)
    {
        const auto total = (n + 5) & ~(std::size_t) 3;
        if (auto* p = room(total))
        {
            std::memset(p + total - 4, 0, 4);
            p[0] = ',';
            std::memcpy(p + 1, tags, n);
            used += total;
            return;
        }
        putByte(',');
        append(tags, n);
        putByte(0);
        pad(n + 2);
    }

    // Overwrites 4 bytes written earlier at stream position `at`.
    void patch32(juce::int64 at, std::uint32_t v)
    {
        if (at >= base)
        {
            auto* p = buffer + (at - base);
            p[0] = (char) (v >> 24);
            p[1] = (char) (v >> 16);
            p[2] = (char) (v >> 8);
            p[3] = (char) v;
            return;
        }
        flush();
        const auto end = out.getPosition();
        ok = ok && out.setPosition(at) && out.writeIntBigEndian((int) v) && out.setPosition(end);
    }

    bool finish()
    {
        flush();
        return ok;
    }

private:
    // Space for n more bytes in the buffer, flushing it first if need be; null when n is more
    // than the buffer holds.
    char* room(std::size_t n)
    {
        if (n > sizeof(buffer) - used)
        {
            flush();
            if (n > sizeof(buffer))
                return nullptr;
        }
        return buffer + used;
    }

    // A memory stream's write either lands whole or not at all (and then nothing more counts).
    void flush()
    {
        if (used > 0 && ok)
        {
            ok = out.write(buffer, used);
            base += (juce::int64) used;
        }
        used = 0;
    }

    juce::MemoryOutputStream& out;
    juce::int64 base;
    char buffer[512];
    std::size_t used = 0;
    bool ok = true;
};

// JUCE 7 hands out a message's address and its string arguments only as copies: a copy of the
// address pattern allocates and counts a reference for each part of the path, which cost more
// than the whole of a short message's encoding. The encoder reads the members those getters
// copy (OSCMessage::getAddressPattern, OSCAddressPattern::toString, OSCArgument::getString) in
// place. An explicit instantiation may name a private member; a JUCE that renames one fails
// to build here instead of reading something else.
template <auto member, typename Tag>
struct MemberOf
{
    friend constexpr auto memberPointer(Tag) { return member; }
};

struct PatternOfMessage
{
    friend constexpr auto memberPointer(PatternOfMessage);
};
struct TextOfPattern
{
    friend constexpr auto memberPointer(TextOfPattern);
};
struct TextOfArgument
{
    friend constexpr auto memberPointer(TextOfArgument);
};

template struct MemberOf<&juce::OSCMessage::addressPattern, PatternOfMessage>;
template struct MemberOf<&juce::OSCAddressPattern::asString, TextOfPattern>;
template struct MemberOf<&juce::OSCArgument::stringValue, TextOfArgument>;

// The text that message.getAddressPattern().toString() would copy.
const juce::String& addressText(const juce::OSCMessage& message)
{
    const juce::OSCAddressPattern& pattern = message.*memberPointer(PatternOfMessage {});
    return pattern.*memberPointer(TextOfPattern {});
}

// The text that arg.getString() would copy, for an argument of type 's'.
const juce::String& stringText(const juce::OSCArgument& arg)
{
    return arg.*memberPointer(TextOfArgument {});
}

bool isSupportedType(char t)
{
    return t == 'i' || t == 'f' || t == 's' || t == 'b' || t == 'r';
}

bool encodeMessage(Writer& w, const juce::OSCMessage& message)
{
    // The tags first, so that a message with an argument of another type writes nothing.
    char localTags[32];
    std::vector<char> moreTags;
    auto* tags = localTags;
    const auto count = (std::size_t) message.size();
    if (count > sizeof(localTags))
    {
        moreTags.resize(count);
        tags = moreTags.data();
    }
    const auto* args = message.begin();
    for (std::size_t i = 0; i < count; ++i)
    {
        tags[i] = args[i].getType();
        if (! isSupportedType(tags[i]))
            return false;
    }

    const auto* addressBytes = addressText(message).getCharPointer().getAddress();
    w.putString(addressBytes, std::strlen(addressBytes));
    w.putTags(tags, count);

    // The usual types first, by plain tests: a jump table's indirect branch costs more than
    // the rest of a short message's argument.
    for (std::size_t i = 0; i < count; ++i)
    {
        const auto& arg = args[i];
        const char tag = tags[i];
        if (tag == 'f')
        {
            const float f = arg.getFloat32();
            std::uint32_t bits;
            std::memcpy(&bits, &f, 4);
            w.put32(bits);
        }
        else if (tag == 'i')
            w.put32((std::uint32_t) arg.getInt32());
        else if (tag == 's')
        {
            const auto* utf8 = stringText(arg).getCharPointer().getAddress();
            w.putString(utf8, std::strlen(utf8));
        }
        else if (tag == 'b')
        {
            const auto& blob = arg.getBlob();
            w.put32((std::uint32_t) blob.getSize());
            w.append(blob.getData(), blob.getSize());
            w.pad(blob.getSize());
        }
        else if (tag == 'r')
            w.put32(arg.getColour().toInt32());
        else
            return false;
    }
    return true;
}

bool encodeBundle(Writer& w, const juce::OSCBundle& bundle)
{
    w.putString("#bundle", 7);
    const auto tag = bundle.getTimeTag().getRawTimeTag();
    w.put32((std::uint32_t) (tag >> 32));
    w.put32((std::uint32_t) tag);

    for (const auto& element : bundle)
    {
        // A place holder for the element's size, filled in once the element is written.
        const auto sizeAt = w.position();
        w.put32(0);
        const bool ok = element.isBundle() ? encodeBundle(w, element.getBundle()) : encodeMessage(w, element.getMessage());
        if (! ok)
            return false;
        w.patch32(sizeAt, (std::uint32_t) (w.position() - sizeAt - 4));
    }
    return true;
}

// ---- Decoding

// One element's bytes, read front to back from the packet's memory; every read is checked
// against the end of the packet first.
struct Reader
{
    const std::uint8_t* data;
    std::size_t pos;
    std::size_t end;

    std::size_t remaining() const { return end - pos; }

    std::uint32_t be32()
    {
        const auto* p = data + pos;
        pos += 4;
        return ((std::uint32_t) p[0] << 24) | ((std::uint32_t) p[1] << 16) | ((std::uint32_t) p[2] << 8) | p[3];
    }
};

using Decoded = std::variant<juce::OSCMessage, juce::OSCBundle>;

void readPadding(Reader& r, std::size_t itemBytes)
{
    const auto pad = (4 - itemBytes % 4) % 4;
    for (std::size_t i = 0; i < pad; ++i)
    {
        if (r.remaining() < 1 || r.data[r.pos++] != 0)
            fail("OSC input stream format error: missing padding zeros");
    }
}

// Plain ASCII, the usual text, is checked eight bytes at a time.
bool isAscii(const char* text, std::size_t length)
{
    std::uint64_t bits = 0;
    std::size_t i = 0;
    for (; i + 8 <= length; i += 8)
    {
        std::uint64_t w;
        std::memcpy(&w, text + i, 8);
        bits |= w;
    }
    for (; i < length; ++i)
        bits |= (std::uint8_t) text[i];
    return (bits & 0x8080808080808080ull) == 0;
}

// Text that is not valid UTF-8 is taken byte by byte (as Latin-1) rather than handed to code
// that trusts its encoding.
juce::String decodeText(const char* start, std::size_t len)
{
    if (isAscii(start, len) || isValidUtf8(start, (int) len))
        return juce::String::fromUTF8(start, (int) len);
    juce::String s;
    s.preallocateBytes(len * 2);
    for (std::size_t i = 0; i < len; ++i)
        s += juce::String::charToString((juce::juce_wchar) (std::uint8_t) start[i]);
    return s;
}

// An OSC-string: its bytes up to the zero byte, which is consumed with the padding after it.
std::string_view readStringBytes(Reader& r)
{
    if (r.remaining() < 4)
        fail("OSC input stream exhausted while reading string");
    const auto* start = reinterpret_cast<const char*>(r.data + r.pos);
    const auto* zero = static_cast<const char*>(std::memchr(start, 0, r.remaining()));
    if (zero == nullptr)
    {
        r.pos = r.end;
        fail("OSC input stream exhausted before finding null terminator of string");
    }
    const auto len = (std::size_t) (zero - start);
    r.pos += len + 1;
    readPadding(r, len + 1);
    return { start, len };
}

juce::String readString(Reader& r)
{
    const auto bytes = readStringBytes(r);
    return decodeText(bytes.data(), bytes.size());
}

bool isAddressChar(char c)
{
    return (std::uint8_t) c >= 0x20 && (std::uint8_t) c <= 0x7E;
}

bool allAddressChars(const char* text, std::size_t length)
{
    for (std::size_t i = 0; i < length; ++i)
        if (! isAddressChar(text[i]))
            return false;
    return true;
}

// Parsing an address pattern is the dearest step of decoding, and a console sends the same
// addresses again and again (a few hundred of them): keep the ones parsed, found by a digest of
// their bytes. Only addresses that passed every check are kept, so a hit needs no further check.
// When `capacity` addresses are kept, the next new one starts the cache afresh. Each receiving
// thread has its own cache.
class PatternCache
{
public:
    // A parsed address and its text, which shares its characters with the pattern.
    struct Parsed
    {
        juce::OSCAddressPattern pattern;
        juce::String text;
    };

    const Parsed* find(const char* text, std::size_t length, std::uint64_t key) const
    {
        if (slots.empty())
            return nullptr;
        for (auto i = (std::size_t) key & slotMask; slots[i] != 0; i = (i + 1) & slotMask)
        {
            const auto& e = entries[slots[i] - 1u];
            if (e.key == key && e.bytes.size() == length && std::memcmp(e.bytes.data(), text, length) == 0)
                return &e.parsed;
        }
        return nullptr;
    }

    // Throws for a malformed address, before anything is kept.
    const Parsed& parse(const char* text, std::size_t length, std::uint64_t key)
    {
        juce::OSCAddressPattern pattern(juce::String(juce::CharPointer_ASCII(text), length));
        auto patternText = pattern.toString();
        if (slots.empty())
        {
            slots.assign(slotMask + 1, 0);
            entries.reserve(capacity);
        }
        if (entries.size() == capacity)
        {
            entries.clear();
            std::fill(slots.begin(), slots.end(), (std::uint16_t) 0);
        }
        entries.push_back({ key, std::string(text, length), { std::move(pattern), std::move(patternText) } });
        auto i = (std::size_t) key & slotMask;
        while (slots[i] != 0)
            i = (i + 1) & slotMask;
        slots[i] = (std::uint16_t) entries.size();
        return entries.back().parsed;
    }

    // A quick digest of the bytes, eight at a time.
    static std::uint64_t keyOf(const char* text, std::size_t length)
    {
        std::uint64_t h = 0x9E3779B97F4A7C15ull ^ length;
        auto mix = [&h](std::uint64_t w)
        {
            h = (h ^ w) * 0xFF51AFD7ED558CCDull;
            h ^= h >> 32;
        };
        if (length < 8)
        {
            std::uint64_t w = 0;
            for (std::size_t i = 0; i < length; ++i)
                w |= (std::uint64_t) (std::uint8_t) text[i] << (8 * i);
            mix(w);
            return h;
        }
        // Whole words, then the last eight bytes (overlapping the words before them).
        for (std::size_t i = 0; i + 8 < length; i += 8)
        {
            std::uint64_t w;
            std::memcpy(&w, text + i, 8);
            mix(w);
        }
        std::uint64_t last;
        std::memcpy(&last, text + length - 8, 8);
        mix(last);
        return h;
    }

private:
    struct Entry
    {
        std::uint64_t key;
        std::string bytes;
        Parsed parsed;
    };

    static constexpr std::size_t capacity = 1024;
    // Open addressing at most half full: an empty slot ends every search soon.
    static constexpr std::size_t slotMask = 2 * capacity - 1;
    std::vector<std::uint16_t> slots; // an entry's place + 1; 0 for none
    std::vector<Entry> entries;
};

thread_local PatternCache patternCache;

// OSC addresses are printable ASCII; anything else is refused before it reaches the pattern
// parser. Consumes the address like a string.
const PatternCache::Parsed& readAddress(Reader& r)
{
    if (r.remaining() < 4)
        fail("OSC input stream exhausted while reading string");
    const auto* start = reinterpret_cast<const char*>(r.data + r.pos);
    const auto avail = r.remaining();
    const auto* zero = static_cast<const char*>(std::memchr(start, 0, avail));
    const auto len = zero != nullptr ? (std::size_t) (zero - start) : avail;
    const auto key = zero != nullptr ? PatternCache::keyOf(start, len) : 0;
    const auto* parsed = zero != nullptr ? patternCache.find(start, len, key) : nullptr;
    if (parsed == nullptr)
    {
        if (! allAddressChars(start, len))
            fail("OSC format error: encountered characters not allowed in address string.");
        if (zero == nullptr)
            fail("OSC input stream exhausted before finding null terminator of string");
        parsed = &patternCache.parse(start, len, key);
    }
    r.pos += len + 1;
    readPadding(r, len + 1);
    return *parsed;
}

// `address`, when given, receives the text of the message's address.
juce::OSCMessage readMessage(Reader& r, std::size_t size, juce::String* address = nullptr)
{
    const auto p0 = r.pos;
    const auto& parsed = readAddress(r);
    juce::OSCMessage message { parsed.pattern };
    // The address text is handed out only once the whole message has been read.
    const auto& text = parsed.text;

    if (r.remaining() < 4)
        fail("OSC input stream exhausted while reading type tag string");
    if (r.data[r.pos++] != ',')
        fail("OSC input stream format error: expected type tag string");
    const auto* tagStart = reinterpret_cast<const char*>(r.data + r.pos);
    const auto tagRoom = r.remaining();
    std::size_t tagCount = 0;
    for (;; ++tagCount)
    {
        if (tagCount >= tagRoom)
            fail("OSC input stream exhausted while reading type tag string");
        const char c = tagStart[tagCount];
        if (c == 0)
            break;
        if (! isSupportedType(c))
            fail("OSC input stream format error: encountered unsupported type tag");
    }
    r.pos += tagCount + 1;
    readPadding(r, tagCount + 2);

    for (std::size_t t = 0; t < tagCount; ++t)
    {
        switch (tagStart[t])
        {
            case 'i':
                if (r.remaining() < 4)
                    fail("OSC input stream exhausted while reading int32");
                message.addInt32((juce::int32) r.be32());
                break;
            case 'f':
            {
                if (r.remaining() < 4)
                    fail("OSC input stream exhausted while reading float");
                const auto bits = r.be32();
                float f;
                std::memcpy(&f, &bits, 4);
                message.addFloat32(f);
                break;
            }
            case 's': message.addString(readString(r)); break;
            case 'b':
            {
                if (r.remaining() < 4)
                    fail("OSC input stream exhausted while reading blob");
                auto count = (std::int64_t) (juce::int32) r.be32();
                if (count < 0)
                    count = (std::int64_t) r.remaining();
                if ((std::int64_t) r.remaining() < count)
                    fail("OSC input stream exhausted before reaching end of blob");
                juce::MemoryBlock blob;
                if (count > 0)
                    blob.append(r.data + r.pos, (std::size_t) count);
                r.pos += (std::size_t) count;
                readPadding(r, (std::size_t) count);
                message.addBlob(std::move(blob));
                break;
            }
            case 'r':
                if (r.remaining() < 4)
                    fail("OSC input stream exhausted while reading colour");
                message.addColour(juce::OSCColour::fromInt32(r.be32()));
                break;
            default: break;
        }
    }

    if (r.pos - p0 != size)
        fail("OSC input stream format error: wrong element content size encountered while reading");
    // A copy swapped in: assigning would also exchange the text atomically, which a String
    // that only this thread sees does not need. The same text is left as it is.
    if (address != nullptr && address->getCharPointer() != text.getCharPointer())
        juce::String(text).swapWith(*address);
    return message;
}

// OSCBundle::Element has no move constructor and OSCBundle offers no other way in than
// addElement, which copies the element and with it the whole message or bundle. So the
// decoded values go in through an element made from one of these small blanks: the element
// owns a heap copy of the blank (not a const object), which is then replaced by moving.
const juce::OSCBundle::Element& blankMessageElement()
{
    static const juce::OSCBundle::Element blank { juce::OSCMessage(juce::OSCAddressPattern("/")) };
    return blank;
}

const juce::OSCBundle::Element& blankBundleElement()
{
    static const juce::OSCBundle::Element blank { juce::OSCBundle() };
    return blank;
}

void fill(const juce::OSCBundle::Element& element, Decoded&& decoded)
{
    if (auto* m = std::get_if<juce::OSCMessage>(&decoded))
        const_cast<juce::OSCMessage&>(element.getMessage()) = std::move(*m);
    else
        const_cast<juce::OSCBundle&>(element.getBundle()) = std::move(std::get<juce::OSCBundle>(decoded));
}

Decoded readElement(Reader& r, std::size_t size, int depth);

juce::OSCBundle readBundle(Reader& r, std::size_t size, int depth)
{
    const auto p0 = r.pos;
    if (r.remaining() < 16)
        fail("OSC input stream exhausted while reading bundle");
    const auto header = readStringBytes(r);
    // Compared as text, the way the header was always read (its bytes decoded first).
    if (header != "#bundle" && decodeText(header.data(), header.size()) != "#bundle")
        fail("OSC input stream format error: bundle does not start with string '#bundle'");
    if (r.remaining() < 8)
        fail("OSC input stream exhausted while reading time tag");
    const auto hi = (std::uint64_t) r.be32();
    const auto lo = (std::uint64_t) r.be32();

    std::vector<Decoded> elements;
    std::int64_t count = 16;
    while (r.remaining() > 0 && count < (std::int64_t) size - 4)
    {
        if (r.remaining() < 4)
            fail("OSC input stream exhausted while reading bundle element size");
        const auto elementSize = r.be32();
        if (elementSize < 4)
            fail("OSC input stream format error: invalid bundle element size");
        if (elements.empty())
            elements.reserve(8);
        elements.push_back(readElement(r, elementSize, depth + 1));
        count += 4 + (std::int64_t) elementSize;
    }

    if (r.pos - p0 != size)
        fail("OSC input stream format error: wrong element content size encountered while reading");

    juce::OSCBundle bundle { juce::OSCTimeTag((hi << 32) | lo) };
    // All the blanks first: growing the bundle's array copies the elements already in it.
    for (const auto& e : elements)
        bundle.addElement(std::holds_alternative<juce::OSCMessage>(e) ? blankMessageElement() : blankBundleElement());
    for (std::size_t i = 0; i < elements.size(); ++i)
        fill(bundle[(int) i], std::move(elements[i]));
    return bundle;
}

Decoded readElement(Reader& r, std::size_t size, int depth)
{
    if (r.remaining() < size)
        fail("OSC input stream exhausted while reading bundle element content");
    if (depth > maxBundleDepth)
        fail("OSC input stream format error: bundles nested too deeply");
    if (r.remaining() < 1)
        fail("OSC input stream: invalid bundle element content");
    const auto first = r.data[r.pos];
    if (first == '#')
        return readBundle(r, size, depth);
    if (first == '/')
        return readMessage(r, size);
    fail("OSC input stream: invalid bundle element content");
}

juce::OSCBundle::Element messageElement(juce::OSCMessage&& message)
{
    juce::OSCBundle::Element element { blankMessageElement() };
    const_cast<juce::OSCMessage&>(element.getMessage()) = std::move(message);
    return element;
}

juce::OSCBundle::Element bundleElement(juce::OSCBundle&& bundle)
{
    juce::OSCBundle::Element element { blankBundleElement() };
    const_cast<juce::OSCBundle&>(element.getBundle()) = std::move(bundle);
    return element;
}

} // namespace

bool writeMessage(juce::MemoryOutputStream& out, const juce::OSCMessage& message)
{
    Writer w(out);
    return encodeMessage(w, message) && w.finish();
}

bool writeBundle(juce::MemoryOutputStream& out, const juce::OSCBundle& bundle)
{
    Writer w(out);
    return encodeBundle(w, bundle) && w.finish();
}

juce::OSCBundle::Element readPacket(juce::MemoryInputStream& in, std::size_t size, int depth)
{
    Reader r { static_cast<const std::uint8_t*>(in.getData()), (std::size_t) in.getPosition(), in.getDataSize() };
    auto decoded = [&]
    {
        try
        {
            return readElement(r, size, depth);
        }
        catch (...)
        {
            // A failed read leaves the stream where the reading stopped.
            in.setPosition((juce::int64) r.pos);
            throw;
        }
    }();
    in.setPosition((juce::int64) r.pos);
    if (auto* m = std::get_if<juce::OSCMessage>(&decoded))
        return messageElement(std::move(*m));
    return bundleElement(std::move(std::get<juce::OSCBundle>(decoded)));
}

namespace {

std::variant<juce::OSCMessage, juce::OSCBundle> decodeWhole(const void* data, std::size_t size, juce::String* address)
{
    Reader r { static_cast<const std::uint8_t*>(data), 0, size };
    if (size > 0 && r.data[0] == '/')
        return readMessage(r, size, address);
    if (size > 0 && r.data[0] == '#')
        return readBundle(r, size, 0);
    fail("OSC input stream: invalid bundle element content");
}

} // namespace

std::variant<juce::OSCMessage, juce::OSCBundle> decodePacket(const void* data, std::size_t size)
{
    return decodeWhole(data, size, nullptr);
}

std::variant<juce::OSCMessage, juce::OSCBundle> decodePacket(const void* data, std::size_t size, juce::String& address)
{
    return decodeWhole(data, size, &address);
}

bool blobOfMessage(const void* data, std::size_t size, std::string_view address, const std::uint8_t*& blob,
                   std::size_t& blobSize)
{
    // The address with its zero and padding, ",b" with its zero and padding, the size, the bytes.
    const auto addressBytes = (address.size() + 4) & ~(std::size_t) 3;
    const auto head = addressBytes + 4 + 4;
    if (data == nullptr || size < head)
        return false;
    const auto* p = static_cast<const std::uint8_t*>(data);
    if (std::memcmp(p, address.data(), address.size()) != 0)
        return false;
    for (auto k = address.size(); k < addressBytes; ++k)
        if (p[k] != 0)
            return false;
    const auto* tags = p + addressBytes;
    if (tags[0] != ',' || tags[1] != 'b' || tags[2] != 0 || tags[3] != 0)
        return false;
    const auto* count = tags + 4;
    const std::size_t n = ((std::uint32_t) count[0] << 24) | ((std::uint32_t) count[1] << 16) | ((std::uint32_t) count[2] << 8)
                   | (std::uint32_t) count[3];
    if (n > size - head || head + ((n + 3) & ~(std::size_t) 3) != size)
        return false;
    for (auto k = head + n; k < size; ++k)
        if (p[k] != 0)
            return false;
    blob = p + head;
    blobSize = n;
    return true;
}

juce::OSCBundle::Element readPacket(const void* data, std::size_t size)
{
    juce::MemoryInputStream in(data, size, false);
    return readPacket(in, size, 0);
}

} // namespace Osc

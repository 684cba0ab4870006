// OSC encoding and decoding of a typical video console message and bundle, beside liblo doing
// the same work, and beside the bare cost of JUCE's OSC types that our interface hands out.
//
// What each side does per iteration:
//   Ours_Encode*      juce::OSCMessage / OSCBundle -> bytes appended to a reset MemoryOutputStream.
//   Liblo_Encode*     lo_message / lo_bundle -> bytes in a stack buffer (lo_*_serialise).
//   Ours_Decode*      bytes -> a juce::OSCMessage or OSCBundle that owns its address and arguments
//                     (and is destroyed again); the address is validated and parsed into a pattern.
//   Liblo_Decode*     bytes -> a lo_message per message that owns a copy of the argument bytes, the
//                     path copied out as an owned string (a received message outlives the packet
//                     buffer in our link, so the path must too), and the arguments read through
//                     lo_message_get_argv. The bundle is walked by hand (liblo has no public
//                     bundle decoder; its server does the same walk before dispatching).
//   Liblo_DecodeMessageBare  lo_message_deserialise alone, the line this benchmark first reported:
//                     no path object and no argument reads.
//   Floor_*           only the JUCE-type work the interface forces, without any OSC bytes.
#include "Benches.h"
#include "GoogleBenchmarks.h"
#include "transport/OscCodec.h"

#include <lo/lo.h>

#include <cstring>
#include <string>
#include <vector>

namespace bench_osc {

namespace {

const char* const address = "/video/layer/3/opacity";
const char* const cameraName = "Camera 2";

juce::OSCMessage typicalMessage()
{
    return juce::OSCMessage(address, 0.75f, 3, juce::String(cameraName));
}

juce::String bundleAddress(int i)
{
    return "/video/layer/" + juce::String(i) + "/opacity";
}

juce::OSCBundle typicalBundle()
{
    juce::OSCBundle b;
    for (int i = 0; i < 4; ++i)
        b.addElement(juce::OSCMessage(bundleAddress(i), 0.25f * (float) i, i, juce::String(cameraName)));
    return b;
}

lo_message typicalLoMessage(float f, int i)
{
    lo_message m = lo_message_new();
    lo_message_add_float(m, f);
    lo_message_add_int32(m, i);
    lo_message_add_string(m, cameraName);
    return m;
}

std::vector<char> bytesOf(const juce::MemoryOutputStream& out)
{
    auto* p = static_cast<const char*>(out.getData());
    return { p, p + out.getDataSize() };
}

// ---- Encoding

// Encodes `value` again and again into one stream, as the link does for each packet it sends.
template <typename Value, typename Write>
void encodeLoop(benchmark::State& state, const Value& value, Write write)
{
    juce::MemoryOutputStream out(1024);
    for (auto _ : state)
    {
        out.reset();
        write(out, value);
        benchmark::DoNotOptimize(out.getData());
    }
}

void Ours_EncodeMessage(benchmark::State& state)
{
    encodeLoop(state, typicalMessage(), &Osc::writeMessage);
}

void Liblo_EncodeMessage(benchmark::State& state)
{
    lo_message m = typicalLoMessage(0.75f, 3);
    char buffer[256];
    for (auto _ : state)
    {
        std::size_t size = sizeof(buffer);
        benchmark::DoNotOptimize(lo_message_serialise(m, address, buffer, &size));
    }
    lo_message_free(m);
}

void Ours_EncodeBundle(benchmark::State& state)
{
    encodeLoop(state, typicalBundle(), &Osc::writeBundle);
}

void Liblo_EncodeBundle(benchmark::State& state)
{
    lo_bundle b = lo_bundle_new(LO_TT_IMMEDIATE);
    std::vector<std::string> paths;
    for (int i = 0; i < 4; ++i)
        paths.push_back(bundleAddress(i).toStdString());
    for (int i = 0; i < 4; ++i)
        lo_bundle_add_message(b, paths[(std::size_t) i].c_str(), typicalLoMessage(0.25f * (float) i, i));
    char buffer[1024];
    for (auto _ : state)
    {
        std::size_t size = sizeof(buffer);
        benchmark::DoNotOptimize(lo_bundle_serialise(b, buffer, &size));
    }
    lo_bundle_free_recursive(b);
}

// ---- Decoding

// Osc::readPacket, as a caller with a stream over the packet uses it ...
void readEach(benchmark::State& state, const std::vector<char>& bytes)
{
    for (auto _ : state)
    {
        auto element = Osc::readPacket(bytes.data(), bytes.size());
        benchmark::DoNotOptimize(element);
    }
}

// ... and Osc::decodePacket, what the TCP link does with a received packet: no element wrapper.
void decodeEach(benchmark::State& state, const std::vector<char>& bytes)
{
    for (auto _ : state)
    {
        auto packet = Osc::decodePacket(bytes.data(), bytes.size());
        benchmark::DoNotOptimize(packet);
    }
}

std::vector<char> messageBytes()
{
    juce::MemoryOutputStream out;
    Osc::writeMessage(out, typicalMessage());
    return bytesOf(out);
}

std::vector<char> bundleBytes()
{
    juce::MemoryOutputStream out;
    Osc::writeBundle(out, typicalBundle());
    return bytesOf(out);
}

void Ours_DecodeMessage(benchmark::State& state)
{
    readEach(state, messageBytes());
}

void Ours_DecodeMessageDirect(benchmark::State& state)
{
    decodeEach(state, messageBytes());
}

void Liblo_DecodeMessageBare(benchmark::State& state)
{
    lo_message m = typicalLoMessage(0.75f, 3);
    std::size_t size = 0;
    void* bytes = lo_message_serialise(m, address, nullptr, &size);
    for (auto _ : state)
    {
        int result = 0;
        lo_message decoded = lo_message_deserialise(bytes, size, &result);
        benchmark::DoNotOptimize(decoded);
        lo_message_free(decoded);
    }
    free(bytes);
    lo_message_free(m);
}

// One received message as an application holds it: its own path and its decoded arguments.
struct LoReceived
{
    std::string path;
    lo_message message = nullptr;
};

bool loDecode(void* data, std::size_t size, LoReceived& into)
{
    int result = 0;
    const char* path = lo_get_path(data, (ssize_t) size);
    if (path == nullptr)
        return false;
    lo_message m = lo_message_deserialise(data, size, &result);
    if (m == nullptr)
        return false;
    into.path.assign(path);
    into.message = m;
    return true;
}

void readLoArguments(lo_message m)
{
    const char* types = lo_message_get_types(m);
    lo_arg** argv = lo_message_get_argv(m);
    const int argc = lo_message_get_argc(m);
    for (int i = 0; i < argc; ++i)
    {
        switch (types[i])
        {
            case 'f': benchmark::DoNotOptimize(argv[i]->f); break;
            case 'i': benchmark::DoNotOptimize(argv[i]->i); break;
            case 's': benchmark::DoNotOptimize(&argv[i]->s); break;
            default: break;
        }
    }
}

void Liblo_DecodeMessage(benchmark::State& state)
{
    lo_message m = typicalLoMessage(0.75f, 3);
    std::size_t size = 0;
    void* bytes = lo_message_serialise(m, address, nullptr, &size);
    for (auto _ : state)
    {
        LoReceived received;
        if (loDecode(bytes, size, received))
        {
            readLoArguments(received.message);
            benchmark::DoNotOptimize(received.path.data());
            lo_message_free(received.message);
        }
    }
    free(bytes);
    lo_message_free(m);
}

void Ours_DecodeBundle(benchmark::State& state)
{
    readEach(state, bundleBytes());
}

void Ours_DecodeBundleDirect(benchmark::State& state)
{
    decodeEach(state, bundleBytes());
}

// The bundle header, then each element's size and lo_message_deserialise of its content, the
// messages kept in a small array like the bundle's elements, then freed.
void Liblo_DecodeBundle(benchmark::State& state)
{
    auto bytes = bundleBytes();
    for (auto _ : state)
    {
        LoReceived received[8];
        int count = 0;
        auto* p = bytes.data();
        const auto size = bytes.size();
        std::uint64_t timeTag = 0;
        if (size >= 16 && std::memcmp(p, "#bundle", 8) == 0)
        {
            std::uint32_t hi, lo;
            std::memcpy(&hi, p + 8, 4);
            std::memcpy(&lo, p + 12, 4);
            timeTag = ((std::uint64_t) lo_otoh32(hi) << 32) | lo_otoh32(lo);
            std::size_t pos = 16;
            while (pos + 4 <= size && count < 8)
            {
                std::uint32_t n;
                std::memcpy(&n, p + pos, 4);
                n = lo_otoh32(n);
                pos += 4;
                if (n > size - pos || ! loDecode(p + pos, n, received[count]))
                    break;
                readLoArguments(received[count].message);
                ++count;
                pos += n;
            }
        }
        benchmark::DoNotOptimize(timeTag);
        benchmark::DoNotOptimize(count);
        for (int i = 0; i < count; ++i)
            lo_message_free(received[i].message);
    }
}

// A console with many channels: 64 addresses of one length in turn, each decoded once per
// iteration (time per iteration / 64 compares with the single-message lines).
std::vector<std::vector<char>> channelPackets()
{
    std::vector<std::vector<char>> packets;
    for (int i = 0; i < 64; ++i)
    {
        juce::MemoryOutputStream out;
        Osc::writeMessage(out, juce::OSCMessage("/ch/" + juce::String(i).paddedLeft('0', 2) + "/mix/fader", 0.5f, i,
                                                juce::String(cameraName)));
        packets.push_back(bytesOf(out));
    }
    return packets;
}

void Ours_Decode64Addresses(benchmark::State& state)
{
    const auto packets = channelPackets();
    for (auto _ : state)
        for (const auto& p : packets)
        {
            auto packet = Osc::decodePacket(p.data(), p.size());
            benchmark::DoNotOptimize(packet);
        }
}

void Liblo_Decode64Addresses(benchmark::State& state)
{
    auto packets = channelPackets();
    for (auto _ : state)
        for (auto& p : packets)
        {
            LoReceived received;
            if (loDecode(p.data(), p.size(), received))
            {
                readLoArguments(received.message);
                benchmark::DoNotOptimize(received.path.data());
                lo_message_free(received.message);
            }
        }
}

// ---- The floor: JUCE's OSC types alone

// The encoder's only way to the address: a copy of the pattern (a StringArray and a String).
void Floor_CopyPattern(benchmark::State& state)
{
    const auto m = typicalMessage();
    for (auto _ : state)
    {
        auto pattern = m.getAddressPattern();
        benchmark::DoNotOptimize(pattern);
    }
}

// Everything an encoder must read from the message through its public interface.
void Floor_ReadMessage(benchmark::State& state)
{
    const auto m = typicalMessage();
    for (auto _ : state)
    {
        auto text = m.getAddressPattern().toString();
        benchmark::DoNotOptimize(text.getCharPointer().getAddress());
        for (const auto& arg : m)
        {
            switch (arg.getType())
            {
                case 'f': benchmark::DoNotOptimize(arg.getFloat32()); break;
                case 'i': benchmark::DoNotOptimize(arg.getInt32()); break;
                case 's':
                {
                    auto s = arg.getString();
                    benchmark::DoNotOptimize(s.getCharPointer().getAddress());
                    break;
                }
                default: break;
            }
        }
    }
}

// A decoded message: the three arguments (the string made from its bytes) on a pattern that
// already exists, which the decoder's cache of recent addresses makes the usual case ...
void Floor_BuildMessage_FromPattern(benchmark::State& state)
{
    const juce::OSCAddressPattern pattern(address);
    for (auto _ : state)
    {
        juce::OSCMessage m(pattern);
        m.addFloat32(0.75f);
        m.addInt32(3);
        m.addString(juce::String::fromUTF8(cameraName, 8));
        benchmark::DoNotOptimize(m);
    }
}

// ... and on a pattern parsed from the address text, as without such a cache.
void Floor_BuildMessage_FromString(benchmark::State& state)
{
    for (auto _ : state)
    {
        juce::OSCMessage m(juce::OSCAddressPattern(juce::String::fromUTF8(address, (int) std::strlen(address))));
        m.addFloat32(0.75f);
        m.addInt32(3);
        m.addString(juce::String::fromUTF8(cameraName, 8));
        benchmark::DoNotOptimize(m);
    }
}

// readPacket's own wrapper: an element holding a copy of a message on the heap.
void Floor_WrapMessage(benchmark::State& state)
{
    const auto m = typicalMessage();
    for (auto _ : state)
    {
        juce::OSCBundle::Element e(m);
        benchmark::DoNotOptimize(e);
    }
}

// The i-th message of the typical bundle, on an already built pattern.
juce::OSCMessage bundleMessage(const std::vector<juce::OSCAddressPattern>& patterns, int i)
{
    juce::OSCMessage m(patterns[(std::size_t) i]);
    m.addFloat32(0.25f * (float) i);
    m.addInt32(i);
    m.addString(juce::String::fromUTF8(cameraName, 8));
    return m;
}

// A decoded bundle of the four messages, each built on an existing pattern. OSCBundle takes
// elements only by copy, and an Element (which has no move constructor) holds its message on
// the heap: the least work is to add a small blank element and move the message into it,
// as the decoder does ...
void Floor_BuildBundle(benchmark::State& state)
{
    std::vector<juce::OSCAddressPattern> patterns;
    for (int i = 0; i < 4; ++i)
        patterns.emplace_back(bundleAddress(i));
    const juce::OSCBundle::Element blank { juce::OSCMessage("/") };
    for (auto _ : state)
    {
        juce::OSCBundle b;
        for (int i = 0; i < 4; ++i)
        {
            b.addElement(blank);
            const_cast<juce::OSCMessage&>(b[i].getMessage()) = bundleMessage(patterns, i);
        }
        benchmark::DoNotOptimize(b);
    }
}

// ... where the plain way, an Element made from the message and added, copies each message
// twice.
void Floor_BuildBundle_AddCopies(benchmark::State& state)
{
    std::vector<juce::OSCAddressPattern> patterns;
    for (int i = 0; i < 4; ++i)
        patterns.emplace_back(bundleAddress(i));
    for (auto _ : state)
    {
        juce::OSCBundle b;
        for (int i = 0; i < 4; ++i)
        {
            b.addElement(juce::OSCBundle::Element(bundleMessage(patterns, i)));
        }
        benchmark::DoNotOptimize(b);
    }
}

} // namespace

int run(int argc, char** argv)
{
    benchmark::RegisterBenchmark("Ours_EncodeMessage", Ours_EncodeMessage);
    benchmark::RegisterBenchmark("Liblo_EncodeMessage", Liblo_EncodeMessage);
    benchmark::RegisterBenchmark("Floor_CopyPattern", Floor_CopyPattern);
    benchmark::RegisterBenchmark("Floor_ReadMessage", Floor_ReadMessage);
    benchmark::RegisterBenchmark("Ours_DecodeMessage", Ours_DecodeMessage);
    benchmark::RegisterBenchmark("Ours_DecodeMessageDirect", Ours_DecodeMessageDirect);
    benchmark::RegisterBenchmark("Liblo_DecodeMessage", Liblo_DecodeMessage);
    benchmark::RegisterBenchmark("Liblo_DecodeMessageBare", Liblo_DecodeMessageBare);
    benchmark::RegisterBenchmark("Ours_Decode64Addresses", Ours_Decode64Addresses);
    benchmark::RegisterBenchmark("Liblo_Decode64Addresses", Liblo_Decode64Addresses);
    benchmark::RegisterBenchmark("Floor_BuildMessage_FromPattern", Floor_BuildMessage_FromPattern);
    benchmark::RegisterBenchmark("Floor_BuildMessage_FromString", Floor_BuildMessage_FromString);
    benchmark::RegisterBenchmark("Floor_WrapMessage", Floor_WrapMessage);
    benchmark::RegisterBenchmark("Ours_EncodeBundle", Ours_EncodeBundle);
    benchmark::RegisterBenchmark("Liblo_EncodeBundle", Liblo_EncodeBundle);
    benchmark::RegisterBenchmark("Ours_DecodeBundle", Ours_DecodeBundle);
    benchmark::RegisterBenchmark("Ours_DecodeBundleDirect", Ours_DecodeBundleDirect);
    benchmark::RegisterBenchmark("Liblo_DecodeBundle", Liblo_DecodeBundle);
    benchmark::RegisterBenchmark("Floor_BuildBundle", Floor_BuildBundle);
    benchmark::RegisterBenchmark("Floor_BuildBundle_AddCopies", Floor_BuildBundle_AddCopies);
    return bench::runRegisteredBenchmarks(argc, argv);
}

const bench::Registration registration("osc", run);

} // namespace bench_osc

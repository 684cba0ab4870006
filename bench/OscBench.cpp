// OSC encoding and decoding of a typical video console message, a bundle of four and 64
// channel addresses, each beside the floor: the bare cost of JUCE's OSC types that our
// interface hands out, doing the same work without any OSC bytes.
//
//   bench_osc [iterations per turn]   (20000 by default)
//
// What each side does per iteration:
//   encode      ours: juce::OSCMessage / OSCBundle -> bytes appended to a reset MemoryOutputStream;
//               floor: everything an encoder must read from the same messages through their
//               public interface (the address text, each argument).
//   decode      ours: bytes -> a juce::OSCMessage or OSCBundle that owns its address and arguments
//               (Osc::decodePacket, what the TCP link does with a received packet); floor: the
//               same messages built on address patterns that already exist (the decoder keeps
//               its recent addresses), a bundle's elements filled by moving.
// Ours and the floor take turns in nine rounds; the median of the rounds' ratios counts. Each
// turn checks its result: our bytes are liblo's bytes for the same message (lo_message_serialise),
// liblo decodes them to the same path and arguments, and what we decode equals what the floor
// builds. liblo's own time for the same encode and decode is printed beside, not judged: it
// fills its own C structures, not JUCE's. Target: ours at most 1.5x the floor; exit code 2 when
// missed, 1 when a check fails.
#include "Benches.h"
#include "BenchTiming.h"
#include "transport/OscCodec.h"

#include <benchmark/benchmark.h>
#include <lo/lo.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <variant>
#include <vector>

namespace bench_osc {

namespace {

const char* const address = "/video/layer/3/opacity";
const char* const cameraName = "Camera 2";

juce::OSCMessage messageOn(const juce::OSCAddressPattern& pattern, float f, int i)
{
    juce::OSCMessage m(pattern);
    m.addFloat32(f);
    m.addInt32(i);
    m.addString(juce::String::fromUTF8(cameraName, (int) std::strlen(cameraName)));
    return m;
}

juce::String bundleAddress(int i)
{
    return "/video/layer/" + juce::String(i) + "/opacity";
}

juce::String channelAddress(int i)
{
    return "/ch/" + juce::String(i).paddedLeft('0', 2) + "/mix/fader";
}

bool sameMessage(const juce::OSCMessage& a, const juce::OSCMessage& b)
{
    if (a.getAddressPattern().toString() != b.getAddressPattern().toString() || a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i)
    {
        const auto &x = a[i], &y = b[i];
        if (x.getType() != y.getType())
            return false;
        if ((x.isFloat32() && x.getFloat32() != y.getFloat32()) || (x.isInt32() && x.getInt32() != y.getInt32())
            || (x.isString() && x.getString() != y.getString()))
            return false;
    }
    return true;
}

bool sameBundle(const juce::OSCBundle& a, const juce::OSCBundle& b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i)
        if (! a[i].isMessage() || ! b[i].isMessage() || ! sameMessage(a[i].getMessage(), b[i].getMessage()))
            return false;
    return true;
}

std::vector<char> bytesOf(const juce::MemoryOutputStream& out)
{
    auto* p = static_cast<const char*>(out.getData());
    return { p, p + out.getDataSize() };
}

lo_message loMessage(float f, int i)
{
    lo_message m = lo_message_new();
    lo_message_add_float(m, f);
    lo_message_add_int32(m, i);
    lo_message_add_string(m, cameraName);
    return m;
}

// liblo's bytes for the message: ours must be the same.
std::vector<char> loBytes(const char* path, float f, int i)
{
    lo_message m = loMessage(f, i);
    std::size_t size = 0;
    void* bytes = lo_message_serialise(m, path, nullptr, &size);
    std::vector<char> out(static_cast<char*>(bytes), static_cast<char*>(bytes) + size);
    std::free(bytes);
    lo_message_free(m);
    return out;
}

// liblo reads our bytes as the message they were made from.
bool loReads(const std::vector<char>& bytes, const char* path, float f, int i)
{
    std::vector<char> copy(bytes);
    const char* p = lo_get_path(copy.data(), (ssize_t) copy.size());
    int result = 0;
    lo_message m = lo_message_deserialise(copy.data(), copy.size(), &result);
    if (p == nullptr || m == nullptr)
        return false;
    lo_arg** argv = lo_message_get_argv(m);
    const bool same = std::strcmp(p, path) == 0 && lo_message_get_argc(m) == 3
                      && std::strcmp(lo_message_get_types(m), "fis") == 0 && argv[0]->f == f && argv[1]->i == i
                      && std::strcmp(&argv[2]->s, cameraName) == 0;
    lo_message_free(m);
    return same;
}

// Everything an encoder must read from a message through its public interface.
void readMessage(const juce::OSCMessage& m)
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

double secondsOf(std::chrono::steady_clock::time_point start, int iterations)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / iterations;
}

template <typename Work>
double timed(int iterations, Work&& work)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < iterations; ++i)
        work();
    return secondsOf(start, iterations);
}

} // namespace

int run(int argc, char** argv)
{
    const int iterations = argc > 1 ? std::max(100, std::atoi(argv[1])) : 20000;
    constexpr int rounds = 9;
    constexpr double target = 1.5;
    bench::Outcome outcome;

    const juce::OSCAddressPattern pattern(address);
    const auto message = messageOn(pattern, 0.75f, 3);
    std::vector<juce::OSCAddressPattern> bundlePatterns, channelPatterns;
    juce::OSCBundle bundle;
    for (int i = 0; i < 4; ++i)
    {
        bundlePatterns.emplace_back(bundleAddress(i));
        bundle.addElement(messageOn(bundlePatterns.back(), 0.25f * (float) i, i));
    }
    std::vector<juce::OSCMessage> channels;
    std::vector<std::vector<char>> channelBytes;
    for (int i = 0; i < 64; ++i)
    {
        channelPatterns.emplace_back(channelAddress(i));
        channels.push_back(messageOn(channelPatterns.back(), 0.5f, i));
        juce::MemoryOutputStream out;
        Osc::writeMessage(out, channels.back());
        channelBytes.push_back(bytesOf(out));
    }

    // ---- Encoding
    juce::MemoryOutputStream out(1024);
    {
        const auto encode = [&]() -> double {
            const double t = timed(iterations, [&] {
                out.reset();
                Osc::writeMessage(out, message);
                benchmark::DoNotOptimize(out.getData());
            });
            const auto bytes = bytesOf(out);
            return bytes == loBytes(address, 0.75f, 3) && loReads(bytes, address, 0.75f, 3) ? t : -1;
        };
        const auto floor = [&]() -> double { return timed(iterations, [&] { readMessage(message); }); };
        outcome.judge("encode a message vs reading it", bench::interleave(rounds, encode, floor), target, 1e9, "ns");
    }
    {
        const auto encode = [&]() -> double {
            const double t = timed(iterations, [&] {
                out.reset();
                Osc::writeBundle(out, bundle);
                benchmark::DoNotOptimize(out.getData());
            });
            // The bundle's elements as liblo reads them: each the message it was made from.
            const auto bytes = bytesOf(out);
            std::size_t pos = 16;
            for (int i = 0; i < 4; ++i)
            {
                std::uint32_t n = 0;
                if (pos + 4 > bytes.size())
                    return -1;
                std::memcpy(&n, bytes.data() + pos, 4);
                n = lo_otoh32(n);
                pos += 4;
                if (n > bytes.size() - pos
                    || ! loReads({ bytes.begin() + (std::ptrdiff_t) pos, bytes.begin() + (std::ptrdiff_t) (pos + n) },
                                 bundleAddress(i).toRawUTF8(), 0.25f * (float) i, i))
                    return -1;
                pos += n;
            }
            return std::memcmp(bytes.data(), "#bundle", 8) == 0 && pos == bytes.size() ? t : -1;
        };
        const auto floor = [&]() -> double {
            return timed(iterations, [&] {
                for (const auto& element : bundle)
                    readMessage(element.getMessage());
            });
        };
        outcome.judge("encode a bundle of 4 vs reading them", bench::interleave(rounds, encode, floor), target, 1e9, "ns");
    }

    // ---- Decoding
    out.reset();
    Osc::writeMessage(out, message);
    const auto messageBytes = bytesOf(out);
    out.reset();
    Osc::writeBundle(out, bundle);
    const auto bundleBytes = bytesOf(out);
    {
        std::variant<juce::OSCMessage, juce::OSCBundle> decoded { juce::OSCMessage("/") };
        juce::OSCMessage built { "/" };
        const auto decode = [&]() -> double {
            const double t = timed(iterations, [&] {
                decoded = Osc::decodePacket(messageBytes.data(), messageBytes.size());
                benchmark::DoNotOptimize(decoded);
            });
            return std::holds_alternative<juce::OSCMessage>(decoded)
                           && sameMessage(std::get<juce::OSCMessage>(decoded), message)
                       ? t
                       : -1;
        };
        const auto floor = [&]() -> double {
            const double t = timed(iterations, [&] {
                built = messageOn(pattern, 0.75f, 3);
                benchmark::DoNotOptimize(built);
            });
            return sameMessage(built, message) ? t : -1;
        };
        outcome.judge("decode a message vs building it", bench::interleave(rounds, decode, floor), target, 1e9, "ns");
    }
    {
        std::variant<juce::OSCMessage, juce::OSCBundle> decoded { juce::OSCMessage("/") };
        juce::OSCBundle built;
        const juce::OSCBundle::Element blank { juce::OSCMessage("/") };
        const auto decode = [&]() -> double {
            const double t = timed(iterations, [&] {
                decoded = Osc::decodePacket(bundleBytes.data(), bundleBytes.size());
                benchmark::DoNotOptimize(decoded);
            });
            return std::holds_alternative<juce::OSCBundle>(decoded) && sameBundle(std::get<juce::OSCBundle>(decoded), bundle)
                       ? t
                       : -1;
        };
        // OSCBundle takes elements only by copy, and an Element holds its message on the heap:
        // the least work is to add a small blank element and move the message into it.
        const auto floor = [&]() -> double {
            const double t = timed(iterations, [&] {
                juce::OSCBundle b;
                for (int i = 0; i < 4; ++i)
                {
                    b.addElement(blank);
                    const_cast<juce::OSCMessage&>(b[i].getMessage()) =
                        messageOn(bundlePatterns[(std::size_t) i], 0.25f * (float) i, i);
                }
                built = std::move(b);
                benchmark::DoNotOptimize(built);
            });
            return sameBundle(built, bundle) ? t : -1;
        };
        outcome.judge("decode a bundle of 4 vs building it", bench::interleave(rounds, decode, floor), target, 1e9, "ns");
    }
    {
        // A console with many channels: 64 addresses of one length in turn.
        const int passes = std::max(1, iterations / 64);
        std::vector<juce::OSCMessage> decoded(64, juce::OSCMessage("/")), built(64, juce::OSCMessage("/"));
        const auto decode = [&]() -> double {
            const double t = timed(passes, [&] {
                for (std::size_t i = 0; i < 64; ++i)
                {
                    auto packet = Osc::decodePacket(channelBytes[i].data(), channelBytes[i].size());
                    if (auto* m = std::get_if<juce::OSCMessage>(&packet))
                        decoded[i] = std::move(*m);
                }
            });
            for (std::size_t i = 0; i < 64; ++i)
                if (! sameMessage(decoded[i], channels[i]))
                    return -1;
            return t;
        };
        const auto floor = [&]() -> double {
            const double t = timed(passes, [&] {
                for (std::size_t i = 0; i < 64; ++i)
                    built[i] = messageOn(channelPatterns[i], 0.5f, (int) i);
            });
            for (std::size_t i = 0; i < 64; ++i)
                if (! sameMessage(built[i], channels[i]))
                    return -1;
            return t;
        };
        outcome.judge("decode 64 addresses vs building them", bench::interleave(rounds, decode, floor), target, 1e6, "us");
    }

    // ---- liblo, for comparison (not judged)
    {
        lo_message m = loMessage(0.75f, 3);
        char buffer[256];
        const double encode = timed(iterations, [&] {
            std::size_t size = sizeof(buffer);
            benchmark::DoNotOptimize(lo_message_serialise(m, address, buffer, &size));
        });
        lo_message_free(m);
        auto bytes = loBytes(address, 0.75f, 3);
        const double decode = timed(iterations, [&] {
            int result = 0;
            std::string path(lo_get_path(bytes.data(), (ssize_t) bytes.size()));
            lo_message d = lo_message_deserialise(bytes.data(), bytes.size(), &result);
            benchmark::DoNotOptimize(path.data());
            lo_message_free(d);
        });
        std::printf("liblo, for comparison: encode a message %.0f ns, decode it (path copied out) %.0f ns\n",
                    encode * 1e9, decode * 1e9);
    }
    return outcome.exitCode();
}

const bench::Registration registration("osc", run);

} // namespace bench_osc

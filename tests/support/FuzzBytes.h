// A fuzz input's bytes, handed out one at a time to the simulated device's answers from any
// thread (a model's worker, the voice-knob worker, the updater's thread); zeros once they run out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>

namespace tessiv::fuzz {

class FuzzBytes
{
public:
    FuzzBytes(const std::uint8_t* d, std::size_t n) : data(d), size(n) {}

    std::uint8_t next()
    {
        const std::lock_guard<std::mutex> l(lock);
        return at < size ? data[at++] : 0;
    }

    // A number of the next `count` bytes (at most 8), the first the lowest.
    std::uint64_t littleEndian(int count)
    {
        std::uint64_t value = 0;
        for (int i = 0; i < count; ++i)
            value |= std::uint64_t(next()) << (8 * i);
        return value;
    }

    // How many bytes the input has in all.
    std::size_t length() const { return size; }

    bool done()
    {
        const std::lock_guard<std::mutex> l(lock);
        return at >= size;
    }

private:
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
    std::mutex lock;
};

} // namespace tessiv::fuzz

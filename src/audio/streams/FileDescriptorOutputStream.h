// A buffered output stream over a file descriptor that someone else opened and will close: the
// writers of a new export file write through the descriptor that created it, never through a
// name that could have been swapped since.
//
// Every failed write (and a failed flush) is kept in a `WriteStatus` that the owner shares, so a
// write that failed inside a background writer, or while a writer finished its file in its
// destructor, is still known after the stream is gone. After the first failure nothing more is
// written.
#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <memory>
#include <vector>

class FileDescriptorOutputStream final : public juce::OutputStream
{
public:
    struct WriteStatus
    {
        // The errno of the first failure; 0 while every write succeeded.
        std::atomic<int> error { 0 };

        bool failed() const noexcept { return error.load() != 0; }
        void fail(int code) noexcept;
        juce::String describe() const;
    };

    static constexpr size_t bufferSize = 32768;

    FileDescriptorOutputStream(int descriptor, std::shared_ptr<WriteStatus> status);
    // Writes out what is buffered; the descriptor stays open.
    ~FileDescriptorOutputStream() override;

    void flush() override;
    bool setPosition(juce::int64 newPosition) override;
    juce::int64 getPosition() override { return position; }
    bool write(const void* data, size_t numBytes) override;

    const std::shared_ptr<WriteStatus>& getStatus() const noexcept { return status; }

private:
    bool writeBuffer();

    int descriptor;
    std::shared_ptr<WriteStatus> status;
    std::vector<char> buffer;
    size_t buffered = 0;
    juce::int64 position = 0;        // where the next byte goes
    juce::int64 bufferStart = 0;     // file offset of buffer[0]

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(FileDescriptorOutputStream)
};

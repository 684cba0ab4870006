#include "audio/streams/FileOutputAudioStream.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

FileOutputAudioStream::FileOutputAudioStream(juce::TimeSliceThread& t, juce::AudioFormatManager& fm)
    : thread(t), formatManager(fm)
{
    fileConnection = file.changed.connect([this](const juce::String& path) { OnFileChanged(path); });
}

FileOutputAudioStream::~FileOutputAudioStream()
{
    Reset();
    fileConnection.disconnect();
}

bool FileOutputAudioStream::IsOpen() const
{
    std::lock_guard<std::mutex> l(lock);
    return writer != nullptr;
}

bool FileOutputAudioStream::HasFailed() const
{
    std::lock_guard<std::mutex> l(lock);
    return failed.load() || (writeStatus != nullptr && writeStatus->failed());
}

juce::String FileOutputAudioStream::GetError() const
{
    std::lock_guard<std::mutex> l(lock);
    if (problem.isNotEmpty())
        return problem;
    if (writeStatus != nullptr && writeStatus->failed())
        return writeStatus->describe();
    return failed.load() ? juce::String("the writer did not take the audio") : juce::String();
}

juce::String FileOutputAudioStream::GetPath() const
{
    std::lock_guard<std::mutex> l(lock);
    return openPath;
}

juce::String FileOutputAudioStream::GetDescriptorPath() const
{
    std::lock_guard<std::mutex> l(lock);
    return descriptor >= 0 ? "/proc/self/fd/" + juce::String(descriptor) : juce::String();
}

void FileOutputAudioStream::FinishLocked()
{
    if (writer != nullptr)
    {
        writer->setDataReceiver(nullptr);
        // Writes out the queue and lets the format finish the file (headers, tag frames)
        // through the descriptor stream, whose failures land in `writeStatus`.
        writer.reset();
    }
    if (writeStatus != nullptr && writeStatus->failed() && problem.isEmpty())
    {
        problem = writeStatus->describe();
        failed = true;
    }
}

void FileOutputAudioStream::CloseDescriptorLocked()
{
    if (descriptor < 0)
        return;
    // What the system accepted is not yet on the disk: ask for it, so that a failure the file
    // system only finds now is still reported.
    if (!failed.load() && ::fsync(descriptor) != 0 && errno != EINVAL && errno != EROFS)
    {
        problem = std::strerror(errno);
        failed = true;
    }
    if (::close(descriptor) != 0 && errno != EINTR && !failed.load())
    {
        problem = std::strerror(errno);
        failed = true;
    }
    descriptor = -1;
}

bool FileOutputAudioStream::Finish()
{
    std::lock_guard<std::mutex> l(lock);
    FinishLocked();
    freeSpace = 0;
    queueSamples = 0;
    return !failed.load();
}

void FileOutputAudioStream::OnFileChanged(const juce::String& path)
{
    if (resetting)
        return;

    std::lock_guard<std::mutex> l(lock);
    FinishLocked();
    CloseDescriptorLocked();
    freeSpace = 0;
    queueSamples = 0;
    failed = false;
    problem.clear();
    writeStatus.reset();

    if (path.isEmpty())
        return;

    failed = true;
    if (!juce::File::isAbsolutePath(path))
    {
        problem = "the path is not absolute";
        return;
    }
    const juce::File target(path);
    auto* format = formatManager.findFormatForFileExtension(target.getFileExtension());
    if (format == nullptr || numChannels.get() == 0 || numChannels.get() > 64 || !(sampleRate.get() > 0.0))
    {
        problem = "no writer for these settings";
        return;
    }

    // Created new, never over an existing file or through a link; from here on the file is
    // reached only through this descriptor.
    const int fd = ::open(path.toRawUTF8(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
    {
        problem = std::strerror(errno);
        return;
    }
    openPath = path;
    descriptor = fd;
    writeStatus = std::make_shared<FileDescriptorOutputStream::WriteStatus>();

    auto out = std::make_unique<FileDescriptorOutputStream>(fd, writeStatus);
    std::unique_ptr<juce::AudioFormatWriter> w(
        format->createWriterFor(out.get(), sampleRate.get(), static_cast<unsigned>(numChannels.get()),
                                bitsPerSample.get(), metadata.get(), qualityOptionIndex.get()));
    if (w == nullptr)
    {
        out.reset();
        ::close(descriptor);
        descriptor = -1;
        ::unlink(path.toRawUTF8()); // the empty file made just now
        problem = "the format refused these settings";
        return;
    }
    out.release(); // the writer owns it now

    queueSamples = static_cast<int>(std::max<std::uint64_t>(4 * blockSize.get(), minimumQueueSamples));
    writer = std::make_unique<juce::AudioFormatWriter::ThreadedWriter>(w.release(), thread, queueSamples + 1);
    freeSpace = queueSamples;
    writer->setFlushInterval(static_cast<int>(sampleRate.get()));
    writer->setDataReceiver(this);
    failed = false;
}

void FileOutputAudioStream::Write(const juce::AudioBuffer<float>& block)
{
    std::lock_guard<std::mutex> l(lock);
    const int n = block.getNumSamples();
    if (n <= 0)
        return;
    if (writer == nullptr)
    {
        freeSpace -= n;
        return;
    }
    if (block.getNumChannels() < static_cast<int>(numChannels.get()))
        return;
    if (writer->write(block.getArrayOfReadPointers(), n))
        freeSpace -= n;
    else if (freeSpace.load() >= n)
        failed = true; // room was promised but the queue refused the block
}

void FileOutputAudioStream::addBlock(juce::int64, const juce::AudioBuffer<float>&, int, int numSamples)
{
    // Called by the writer with its own lock held: taking ours here could deadlock with a Reset
    // that is detaching the writer, and `freeSpace` is atomic anyway.
    if (resetting)
        return;
    freeSpace += numSamples;
}

void FileOutputAudioStream::Reset()
{
    const bool wasResetting = resetting.exchange(true);
    {
        std::lock_guard<std::mutex> l(lock);
        FinishLocked();
        CloseDescriptorLocked();
        freeSpace = 0;
        queueSamples = 0;
        file.set({});
    }
    resetting = wasResetting;
}

/*
 * Does the file work that may block: listing, deleting and replacing live in the base class, so an
 * opener need only supply `open`. Each call works from its arguments and keeps no state for the
 * next. Deleting and replacing look at the file's type before they touch it. The two
 * `openAudioReader` functions try the matching formats in turn on a single stream.
 */
#include "platform/FileOpener.h"

#include "platform/RegularFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace platform {

namespace {

class RegularFileOpener final : public FileOpener
{
public:
    std::unique_ptr<juce::FileInputStream> open(const juce::String& path) override
    {
        return openRegularFileStream(path);
    }
};

} // namespace

juce::StringArray FileOpener::listFiles(const juce::String& folder)
{
    juce::StringArray found;
    // A relative path would otherwise be taken from the working directory.
    if (! juce::File::isAbsolutePath(folder))
        return found;
    for (const auto& entry : juce::RangedDirectoryIterator(juce::File(folder), false, "*", juce::File::findFiles))
        found.add(entry.getFile().getFullPathName());
    return found;
}

bool FileOpener::removeRegularFile(const juce::String& path,
                                   const std::function<bool(const juce::File& realFolder)>& folderIsAllowed)
{
    if (! juce::File::isAbsolutePath(path))
        return false;
    const juce::File file(path);
    char* resolved = ::realpath(file.getParentDirectory().getFullPathName().toRawUTF8(), nullptr);
    if (resolved == nullptr)
        return false;
    const auto realFolder = juce::String::fromUTF8(resolved);
    std::free(resolved);
    // The caller judges the resolved folder: for /a/link/x.wav, where link points to /b, it is
    // asked about /b.
    if (! folderIsAllowed(juce::File(realFolder)))
        return false;
    // Holding the folder open ties the look at the file and its deletion to one folder, even if
    // its path is renamed in between.
    const int folder = ::open(realFolder.toRawUTF8(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0)
        return false;
    const juce::String name = file.getFileName();
    struct stat info {};
    const bool removed = ::fstatat(folder, name.toRawUTF8(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode)
                         && ::unlinkat(folder, name.toRawUTF8(), 0) == 0;
    ::close(folder);
    return removed;
}

bool FileOpener::replaceRegularFile(const juce::String& path, const juce::MemoryBlock& bytes)
{
    if (! juce::File::isAbsolutePath(path) || ! isRegularFile(path))
        return false;
    const juce::File file(path);
    // Its destructor removes the temporary file, so the early returns below leave nothing beside
    // the target.
    juce::TemporaryFile temporary(file);
    {
        juce::FileOutputStream out(temporary.getFile());
        if (! out.openedOk())
            return false;
        const bool written = out.write(bytes.getData(), bytes.getSize());
        out.flush();
        if (! written || out.getStatus().failed())
            return false;
    }
    // The stream is closed by now, so the rename moves a finished file.
    return temporary.overwriteTargetFileWithTemporary();
}

std::shared_ptr<FileOpener> systemFileOpener()
{
    static const auto opener = std::make_shared<RegularFileOpener>();
    return opener;
}

juce::AudioFormatReader* openAudioReader(juce::AudioFormatManager& formats, FileOpener& opener,
                                         const juce::String& path)
{
    const juce::File file(path);
    std::unique_ptr<juce::FileInputStream> stream;
    for (auto* format : formats)
    {
        if (! format->canHandleFile(file))
            continue;
        // Opened only once a format claims the extension, then shared by the later ones.
        if (stream == nullptr && (stream = opener.open(path)) == nullptr)
            return nullptr;
        stream->setPosition(0);
        // With false, a format that fails leaves the stream to us for the next one; a reader that
        // is made owns it, hence the release.
        if (auto* reader = format->createReaderFor(stream.get(), false))
        {
            stream.release();
            return reader;
        }
    }
    return nullptr;
}

juce::AudioFormatReader* openAudioReader(juce::AudioFormatManager& formats,
                                         std::unique_ptr<juce::FileInputStream> stream, const juce::String& path)
{
    if (stream == nullptr)
        return nullptr;
    const juce::File file(path);
    for (auto* format : formats)
    {
        if (! format->canHandleFile(file))
            continue;
        // A format that failed may have read from the stream, so each attempt starts at the
        // beginning.
        stream->setPosition(0);
        if (auto* reader = format->createReaderFor(stream.get(), false))
        {
            stream.release();
            return reader;
        }
    }
    return nullptr;
}

} // namespace platform

#include "console/PadAssigner.h"

#include "console/ConsoleDomains.h"
#include "audio/formats/AudioFormats.h"
#include "console/SvIds.h"
#include "platform/PrivateFiles.h"
#include "platform/RegularFiles.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <mutex>
#include <thread>

namespace {

const char* const stagingFolderName = ".tessiv-incoming";

void fsyncFile(const juce::File& f)
{
    const int fd = ::open(f.getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// Flushes the one file system that holds `volume`, not every file system of the machine.
void syncVolume(const juce::File& volume)
{
    const int fd = ::open(volume.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return;
    ::syncfs(fd);
    ::close(fd);
}

// A new folder of this computer's temporary folder that only this user can enter.
juce::File makePrivateFolder()
{
    auto pattern = juce::File::getSpecialLocation(juce::File::tempDirectory)
                       .getChildFile("tessiv-pad-XXXXXX")
                       .getFullPathName()
                       .toStdString();
    if (::mkdtemp(pattern.data()) == nullptr)
        return {};
    return juce::File(juce::String(pattern));
}

} // namespace

struct PadAssigner::Worker : juce::TimeSliceClient
{
    explicit Worker(platform::Clock& c) : clock(c) {}
    ~Worker() override
    {
        // The thread has ended by now (the assigner's end waited for it, or its reaper did).
        thread.stopThread(-1);
        exporter.reset();
    }

    int useTimeSlice() override;
    void fail(ErrorType why);
    void failIf(State expected, ErrorType why);
    void stepImporting();
    void startConversion();
    void stepCopy(bool intoVolume);
    void stepCommit();
    void stepEnd();
    void deleteStaging();
    // Posts `task` to the message thread, where it runs only while the assigner lives.
    void post(std::function<void(PadAssigner&)> task);
    // What the assigner's end leaves: the streams closed, the staging folder and the conversion's
    // folder deleted. On the thread that ends the worker's thread.
    void tidyUp();

    platform::Clock& clock;
    // The assigner, reached only from tasks posted to the message thread while `alive` holds.
    PadAssigner* owner = nullptr;
    std::shared_ptr<std::atomic<bool>> alive;
    // Set by the assigner's end: a slice that returns after it changes nothing more.
    std::atomic<bool> stopping { false };
    // The assigner's, copied at each transfer's start (under `hooksLock`: a slice may be running
    // the last copy just then) and run from a copy of their own.
    void takeHooks(const PadAssigner& from)
    {
        const std::lock_guard<std::mutex> hold(hooksLock);
        flushVolume = from.flushVolume;
        betweenIdleAndRelease = from.betweenIdleAndRelease;
    }
    template <class Hook>
    Hook hook(const Hook& which)
    {
        const std::lock_guard<std::mutex> hold(hooksLock);
        return which;
    }
    std::mutex hooksLock;
    std::function<void(const juce::File&)> flushVolume;
    std::function<void()> betweenIdleAndRelease;

    juce::TimeSliceThread thread { "PadAssigner" };
    std::atomic<int> state { Idle };
    std::atomic<bool> cancelRequested { false };
    std::atomic<int> failure { NoError };
    // Counts the transfers begun, so that a task posted for one leaves the next alone.
    std::atomic<int> transfer { 0 };

    // Handed over through `state`: set on the message thread while Idle, used by the worker.
    int padIndex = -1;
    juce::File volume;
    // The volume's root, the pad's folder and the staging folder inside it, while an import runs.
    VolumeFolder volumeRoot;
    VolumeFolder padFolderOnVolume;
    VolumeFolder stagingFolder;
    // The file on the volume being written (import) or read (export).
    VolumeFolder::File volumeFile;
    // Where the sound is written on the volume (import), or the local file written (export).
    juce::File destination;
    juce::File source;
    // Whether the export has opened its destination (and so may delete it when it fails).
    bool destinationOpened = false;
    juce::String previousPadFilePath;
    bool convertToWav = false;
    // The conversion's private folder on this computer, and whether its output is complete.
    juce::File conversionFolder;
    bool conversionDone = false;
    bool keepPadProperties = false;
    juce::int64 totalBytes = 0;
    juce::int64 bytesDone = 0;
    std::int64_t remountStartedMs = 0;
    // The local side of the copy: the import's source, the export's destination.
    std::unique_ptr<juce::InputStream> input;
    std::unique_ptr<juce::FileOutputStream> output;
    // The conversion, on this thread, with formats of its own: it may outlive the assigner.
    juce::AudioFormatManager conversionFormats;
    std::unique_ptr<AudioExporter> exporter;
    std::array<char, copyChunkBytes> copyBuffer {};
};

PadAssigner::PadAssigner(SyncMultiClient& c, VolumeLocator locator, juce::AudioFormatManager& formats,
                         platform::Clock* clockToUse)
    : pads(c),
      remountPadStorage(c, SyncPath { SvIds::SYSTEM }, SvIds::remountPadStorage, ConsoleDomains::remountPadStorage),
      client(c),
      volumeOf(std::move(locator)),
      formatManager(formats),
      worker(std::make_shared<Worker>(clockToUse != nullptr ? *clockToUse : platform::systemClock()))
{
    freeSpaceOf = [](const juce::File& f) { return f.getBytesFreeOnVolume(); };
    sourceFormats = quor::registerAudioFormats;
    flushVolume = syncVolume;
    worker->owner = this;
    worker->alive = alive;
    quor::registerAudioFormats(worker->conversionFormats);
    worker->exporter = std::make_unique<AudioExporter>(worker->conversionFormats);
    AudioExporter::ExportSettings s;
    s.extension = ".wav";
    s.sampleRate = 48000.0;
    s.bitRate = 0;
    s.bitDepth = 24;
    s.loudnessTarget = 0;
    s.gainMode = 1;
    s.fixedGainDb = 0;
    worker->exporter->settings.set(s);
    exportEndConnection = worker->exporter->exportFinished.connect([this](AudioExporter::State st) { OnAudioExportEnd(st); });
    remountPadStorage.addListener(this);
    client.addListener(this);
    worker->thread.startThread(juce::Thread::Priority::normal);
}

PadAssigner::~PadAssigner()
{
    // An inspection or a clear still out on a volume that does not answer, or reading a header
    // there, is not waited for: its thread holds nothing of the assigner (its formats are its
    // own), and changes nothing once it finds the assigner gone.
    *alive = false;
    remountPadStorage.removeListener(this);
    client.removeListener(this);
    exportEndConnection.disconnect();
    auto w = std::move(worker);
    w->stopping = true;
    w->cancelRequested = true;
    w->exporter->cancelRequested = true;
    w->thread.signalThreadShouldExit();
    w->thread.notify();
    // A slice held by a volume that stopped answering (a read or write of the copy, the
    // conversion reading its source) is not waited for past 100 ms. The worker's thread ends on
    // its own once the slice returns; this one waits for it, clears what the transfer had begun,
    // and hands the worker back to the message thread, where it goes (its exporter posts there).
    auto ended = std::make_shared<std::promise<void>>();
    auto tidied = ended->get_future();
    std::thread([held = w, ended]() mutable
    {
        held->thread.stopThread(-1);
        held->tidyUp();
        juce::MessageManager::callAsync([last = std::move(held)] {});
        ended->set_value();
    }).detach();
    tidied.wait_for(std::chrono::milliseconds(100));
}

void PadAssigner::Worker::tidyUp()
{
    input.reset();
    output.reset();
    deleteStaging();
}

PadAssigner::State PadAssigner::getState() const
{
    return (State) worker->state.load();
}

juce::String PadAssigner::padFolderName(int padIndex)
{
    return padIndex < 0 || padIndex > 9998 ? juce::String() : juce::String(padIndex + 1);
}

juce::File PadAssigner::padFolder(const juce::File& volume, int padIndex)
{
    const auto name = padFolderName(padIndex);
    if (volume == juce::File() || name.isEmpty())
        return {};
    return volume.getChildFile(name);
}

bool PadAssigner::isPlainFileName(const juce::String& name)
{
    if (name.isEmpty() || name == "." || name == ".." || name.length() > 255)
        return false;
    for (auto ch : name)
        if (ch == '/' || ch == '\\' || ch < 0x20 || ch == 0x7f)
            return false;
    return true;
}

juce::File PadAssigner::verifiedVolume(const juce::String& path, const platform::MountTable& table)
{
    if (path.isEmpty() || ! juce::File::isAbsolutePath(path))
        return {};
    std::error_code ec;
    const auto canonical = std::filesystem::canonical(path.toStdString(), ec);
    if (ec)
        return {};
    const juce::File f(juce::String(canonical.string()));
    // Only where a file system is mounted: a locator's answer of some other folder (its
    // parent through "..", say) is not a console's volume.
    if (! f.isDirectory() || f.isRoot() || f.getParentDirectory() == f
        || ! platform::isMountPoint(canonical.string(), table))
        return {};
    return f;
}

juce::File PadAssigner::verifiedVolume(BaseSessionInfo::UID device) const
{
    return verifiedVolume(volumeOf ? volumeOf(device) : juce::String(), mountTable);
}

juce::String PadAssigner::buildPadPath(BaseSessionInfo::UID device, int index)
{
    auto pad = pads.get(index);
    if (pad == nullptr)
        return {};
    return padPathOn(verifiedVolume(device), index, pad->padFilePath.get());
}

juce::String PadAssigner::padPathOn(const juce::File& vol, int index, const juce::String& onConsole)
{
    const auto folder = padFolder(vol, index);
    if (folder == juce::File())
        return {};
    const auto name = onConsole.fromLastOccurrenceOf("/", false, false);
    if (! isPlainFileName(name))
        return {};
    const auto file = folder.getChildFile(name);
    if (! file.isAChildOf(folder))
        return {};

    // What lies on the volume, looked at without following links.
    using Entry = VolumeFolder::Entry;
    const auto root = VolumeFolder::openRoot(vol.getFullPathName());
    const auto folderEntry = root.entry(folder.getFileName());
    if (! root.isValid() || (folderEntry != Entry::Folder && folderEntry != Entry::Missing))
        return {};
    if (folderEntry == Entry::Folder)
    {
        const auto soundEntry = root.openFolder(folder.getFileName(), false).entry(name);
        if (soundEntry == Entry::Link || soundEntry == Entry::Other)
            return {};
    }
    return file.getFullPathName();
}

void PadAssigner::findPadSound(BaseSessionInfo::UID device, int index, std::function<void(const juce::String&)> found)
{
    auto pad = pads.get(index);
    const auto onConsole = pad != nullptr ? pad->padFilePath.get() : juce::String();
    // Copies only: the look may outlive the assigner when the volume does not answer.
    std::thread([answer = volumeOf ? volumeOf(device) : juce::String(), table = mountTable, index, onConsole,
                 flag = std::weak_ptr<std::atomic<bool>>(alive), found = std::move(found)]() mutable
    {
        auto path = padPathOn(verifiedVolume(answer, table), index, onConsole);
        if (path.isNotEmpty() && ! platform::isRegularFile(path))
            path = {};
        juce::MessageManager::callAsync([flag, found = std::move(found), path]
        {
            if (const auto alive = flag.lock(); alive != nullptr && *alive && found)
                found(path);
        });
    }).detach();
}

bool PadAssigner::soundIsALink(const juce::File& vol, int index, const juce::String& onConsole)
{
    const auto folderName = padFolderName(index);
    if (vol == juce::File() || folderName.isEmpty())
        return false;
    const auto name = onConsole.fromLastOccurrenceOf("/", false, false);
    const auto root = VolumeFolder::openRoot(vol.getFullPathName());
    const auto folderEntry = root.entry(folderName);
    if (folderEntry == VolumeFolder::Entry::Link)
        return true;
    return folderEntry == VolumeFolder::Entry::Folder && isPlainFileName(name)
           && root.openFolder(folderName, false).entry(name) == VolumeFolder::Entry::Link;
}

void PadAssigner::begin(State first)
{
    auto& w = *worker;
    w.takeHooks(*this);
    ++w.transfer;
    progress.set(0.0);
    w.state = first;
    // A slice that found nothing to do has the thread let go of the assigner once it returns, and
    // one may be running now: adding while still listed would be no change, and the transfer would
    // then never be taken up. Taking the assigner off first waits for such a slice to end (it is
    // short: the worker is idle), and the transfer is added anew.
    w.thread.removeTimeSliceClient(&w);
    w.thread.addTimeSliceClient(&w);
    started(first);
}

void PadAssigner::importPadSound(BaseSessionInfo::UID device, int index, const juce::String& sourcePath,
                                 PadAfterImport after)
{
    auto& w = *worker;
    if (w.state != Idle)
        return;
    volumeAnswer = volumeOf ? volumeOf(device) : juce::String();
    importAfter = after;
    w.padIndex = index;
    importing = true;
    // Nothing of an earlier transfer is undone should this one be cancelled before it starts.
    w.keepPadProperties = false;
    w.previousPadFilePath = {};
    w.cancelRequested = false;
    w.failure = NoError;
    w.source = juce::File::isAbsolutePath(sourcePath) ? juce::File(sourcePath) : juce::File();
    inspect();
}

void PadAssigner::inspect()
{
    // Even a stat of the source or of the volume can hang on a network mount that does not
    // answer: a thread of its own looks at them, with copies only, and the transfer goes on on
    // the message thread once it has (continueImport, continueExport). The worker meanwhile only
    // watches for a cancel.
    auto& w = *worker;
    w.takeHooks(*this);
    ++w.transfer;
    w.state = Inspecting;
    w.thread.removeTimeSliceClient(&w);
    w.thread.addTimeSliceClient(&w);
    InspectionInputs in { volumeAnswer, mountTable, w.padIndex, w.source, freeSpaceOf, padKnown, padPathOnConsole, w.destination,
                          importing ? nullptr : destinationFor, importing ? sourceFormats : nullptr };
    std::thread([this, in = std::move(in), import = importing, flag = std::weak_ptr<std::atomic<bool>>(alive), t = w.transfer.load()]
    {
        // Whether the transfer asked for is still the one waiting; message thread.
        const auto waiting = [this, flag, t] {
            const auto a = flag.lock();
            return a != nullptr && *a && t == worker->transfer && worker->state == Inspecting && ! worker->cancelRequested;
        };
        if (import)
        {
            auto facts = std::make_shared<SourceFacts>(inspectImport(in));
            juce::MessageManager::callAsync([this, waiting, facts] {
                if (waiting())
                    continueImport(*facts);
            });
        }
        else
        {
            auto found = std::make_shared<ExportSource>(openExportSource(in));
            juce::MessageManager::callAsync([this, waiting, found] {
                if (! waiting())
                    return;
                auto& w = *worker;
                w.volume = found->volume;
                w.source = found->source;
                w.destination = found->destination;
                w.volumeFile = std::move(found->file);
                w.totalBytes = found->size;
                w.bytesDone = 0;
                continueExport(found->why);
            });
        }
    }).detach();
}

PadAssigner::SourceFacts PadAssigner::inspectImport(const InspectionInputs& in)
{
    SourceFacts facts;
    // The volume, and the pad's place on it. A pad folder that is a link, or not a folder at all,
    // is refused before anything changes; the import opens it without following links in any case.
    facts.volume = verifiedVolume(in.volumeAnswer, in.mountTable);
    facts.volumeRoot = facts.volume == juce::File() ? VolumeFolder() : VolumeFolder::openRoot(facts.volume.getFullPathName());
    const auto folderEntry = facts.volumeRoot.entry(padFolderName(in.padIndex));
    const bool folderUsable = folderEntry == VolumeFolder::Entry::Folder || folderEntry == VolumeFolder::Entry::Missing;
    const auto folder = facts.volumeRoot.isValid() && folderUsable ? padFolder(facts.volume, in.padIndex) : juce::File();
    facts.destination = folder == juce::File() ? juce::File() : folder.getChildFile("sound.wav");

    if (in.source == juce::File())
        return facts;
    // Only a regular file is read, and opening it never waits: a FIFO chosen as a sound would
    // otherwise hold this thread until some writer came. What is read is the file checked, as a
    // FileInputStream, the one stream the recorders' reader takes.
    auto stream = platform::openRegularFileStream(in.source.getFullPathName());
    if (stream == nullptr)
        return facts;
    facts.bytesNeeded = juce::jmax<juce::int64>(0, stream->getTotalLength());
    {
        // Only the formats of the source's extension are asked, as the rest of the application
        // opens a sound by its name: asked in turn, the first in the list (MP3, which finds a
        // frame's sync in many a PCM sample) or the recorders' levels format (which takes any
        // stream) would take a WAV or AIFF file for its own.
        juce::AudioFormatManager readers;
        if (in.sourceFormats)
            in.sourceFormats(readers);
        std::unique_ptr<juce::AudioFormatReader> reader;
        for (auto* format : readers)
        {
            if (! format->canHandleFile(in.source))
                continue;
            if (auto* r = format->createReaderFor(stream.get(), false))
            {
                stream.release();
                reader.reset(r);
                break;
            }
            stream->setPosition(0);
        }
        if (reader != nullptr)
        {
            const auto formatName = reader->getFormatName();
            facts.usable = formatName == "WAV file" || (formatName == "MP3 file" && reader->sampleRate >= 44100.0);
            facts.valid = reader->sampleRate > 0.0 && reader->lengthInSamples > 0;
            if (facts.valid && ! facts.usable)
                facts.bytesNeeded = (juce::int64) ((double) reader->lengthInSamples * 48000.0 / reader->sampleRate)
                                        * (juce::int64) juce::jmax(1, (int) reader->numChannels) * 3
                                    + 4096;
        }
    }
    if (facts.usable && in.source.getFileExtension().toLowerCase() == ".mp3" && facts.destination != juce::File())
        facts.destination = facts.destination.withFileExtension(".mp3");
    if (facts.valid && facts.destination != juce::File() && in.freeSpaceOf)
        facts.bytesFree = in.freeSpaceOf(facts.volume);
    return facts;
}

void PadAssigner::continueImport(SourceFacts& facts)
{
    auto& w = *worker;
    w.volume = facts.volume;
    w.volumeRoot = std::move(facts.volumeRoot);
    w.destination = facts.destination;
    const auto after = importAfter;
    const int index = w.padIndex;
    w.state = Idle;
    makeNewSoundPad = after == PadAfterImport::newSoundPad;
    const bool usable = facts.usable, valid = facts.valid;
    const juce::int64 bytesNeeded = facts.bytesNeeded;

    w.padFolderOnVolume = {};
    w.stagingFolder = {};
    w.conversionFolder = juce::File();
    w.conversionDone = false;
    soundName = w.source.getFileNameWithoutExtension();
    if (w.destination != juce::File() && w.destination == w.source)
    {
        w.volumeRoot = {};
        return;
    }
    w.convertToWav = valid && ! usable;

    // What is not a sound is said to be so, however large it is.
    ErrorType why = NoError;
    if (w.destination == juce::File())
        why = FileError;
    else if (! valid)
        why = UnsupportedFormat;
    else if (facts.bytesFree <= bytesNeeded)
        why = NotEnoughSpace;

    // A refused import restores nothing: the path kept from an earlier import would otherwise
    // be written into this pad when the refusal is reported.
    w.previousPadFilePath = {};
    if (why == NoError)
    {
        if (auto pad = pads.get(index))
        {
            w.previousPadFilePath = pad->padFilePath.get();
            pad->padFilePath.set({});
        }
        else
        {
            w.previousPadFilePath = {};
        }
    }
    error.set(why);
    begin(why == NoError ? Importing : Failed);
}

void PadAssigner::exportPadSound(BaseSessionInfo::UID device, int index, const juce::String& destinationPath)
{
    exportPadSound(device, index, [to = juce::File::isAbsolutePath(destinationPath) ? juce::File(destinationPath) : juce::File()] {
        return to;
    });
}

void PadAssigner::exportPadSound(BaseSessionInfo::UID device, int index, std::function<juce::File()> chooseDestination)
{
    auto& w = *worker;
    if (w.state != Idle)
        return;
    destinationFor = std::move(chooseDestination);
    w.keepPadProperties = true;
    makeNewSoundPad = false;
    importing = false;
    w.convertToWav = false;
    w.cancelRequested = false;
    w.failure = NoError;
    w.destinationOpened = false;
    w.padIndex = index;
    volumeAnswer = volumeOf ? volumeOf(device) : juce::String();
    auto pad = pads.get(index);
    padKnown = pad != nullptr;
    padPathOnConsole = padKnown ? pad->padFilePath.get() : juce::String();
    w.destination = juce::File();
    w.input.reset();
    w.volumeFile = {};
    w.totalBytes = 0;
    w.bytesDone = 0;
    inspect();
}

PadAssigner::ExportSource PadAssigner::openExportSource(const InspectionInputs& in)
{
    ExportSource found;
    found.destination = in.destinationFor ? in.destinationFor() : in.destination;
    found.volume = verifiedVolume(in.volumeAnswer, in.mountTable);
    found.source = in.padKnown ? juce::File(padPathOn(found.volume, in.padIndex, in.padPathOnConsole)) : juce::File();
    if (found.source != juce::File() && found.destination != juce::File() && found.source != found.destination)
    {
        // The pad's sound is opened beneath the volume's root, never through a link.
        const auto root = VolumeFolder::openRoot(found.volume.getFullPathName());
        found.file = root.openFolder(padFolderName(in.padIndex), false).openFile(found.source.getFileName());
    }
    found.size = found.file.size();
    if (found.file.isOpen())
        found.why = NoError;
    else
        found.why = in.padKnown && soundIsALink(found.volume, in.padIndex, in.padPathOnConsole) ? SoundIsALink : FileError;
    return found;
}

void PadAssigner::continueExport(ErrorType why)
{
    worker->state = Idle;
    error.set(why);
    begin(why == NoError ? Exporting : Failed);
}

void PadAssigner::clearPadSound(BaseSessionInfo::UID device, int index, std::function<void(bool)> done)
{
    auto pad = pads.get(index);
    if (pad == nullptr)
    {
        if (done)
            post([done] { done(false); });
        return;
    }
    const auto onConsole = pad->padFilePath.get();
    const auto type = pad->padType.get();
    const bool ownsSound = type == SvSyncTypes::Pad::PadTypeIds::Sound
                           || (type == SvSyncTypes::Pad::PadTypeIds::Mixer
                               && pad->padMixerMode.get() == SvSyncTypes::Pad::MixerMode::Censor
                               && pad->padMixerCensorCustom.get());
    const bool deletes = ownsSound
                         && formatManager.findFormatForFileExtension(
                                juce::File::createFileWithoutCheckingPath(onConsole.fromLastOccurrenceOf("/", false, false))
                                    .getFileExtension())
                                != nullptr;
    // The volume is looked at, and the pad's folder deleted, on a thread of its own with copies
    // only: a volume that does not answer holds neither the window nor the assigner's end.
    std::thread([this, answer = volumeOf ? volumeOf(device) : juce::String(), table = mountTable, index, onConsole,
                 deletes, flush = flushVolume, flag = std::weak_ptr<std::atomic<bool>>(alive), done = std::move(done)]
    {
        const auto lives = [flag] {
            const auto a = flag.lock();
            return a != nullptr && a->load();
        };
        const auto vol = verifiedVolume(answer, table);
        const auto path = padPathOn(vol, index, onConsole);
        bool removed = false;
        if (path.isNotEmpty() && deletes && lives())
        {
            // The pad's folder goes through descriptors beneath the volume's root, and whatever
            // lies in it is removed itself, never followed.
            const auto name = padFolderName(index);
            const auto root = VolumeFolder::openRoot(vol.getFullPathName());
            if (root.isValid()
                && root.openFolder(name, false).entry(juce::File(path).getFileName()) != VolumeFolder::Entry::Folder)
            {
                root.remove(name);
                if (flush)
                    flush(vol);
                removed = true;
            }
        }
        juce::MessageManager::callAsync([this, lives, found = path.isNotEmpty(), removed, index, onConsole, done] {
            if (! lives())
                return;
            // The pad stops pointing at the sound, unless it points at another by now.
            if (auto pad = pads.get(index); found && pad != nullptr && pad->padFilePath.get() == onConsole)
                pad->padFilePath.set({});
            if (removed)
                remountPadStorage.setAsync(true);
            if (done)
                done(found);
        });
    }).detach();
}

void PadAssigner::cancel()
{
    if (worker->state == Converting)
        worker->exporter->cancelRequested = true;
    else
        worker->cancelRequested = true;
}

void PadAssigner::post(std::function<void()> task)
{
    juce::MessageManager::callAsync([flag = alive, task = std::move(task)]
    {
        if (flag->load())
            task();
    });
}

void PadAssigner::Worker::post(std::function<void(PadAssigner&)> task)
{
    juce::MessageManager::callAsync([flag = alive, to = owner, task = std::move(task)]
    {
        if (flag->load())
            task(*to);
    });
}

void PadAssigner::Worker::fail(ErrorType why)
{
    failure = why;
    state = Failed;
}

void PadAssigner::Worker::failIf(State expected, ErrorType why)
{
    int from = expected;
    if (state.compare_exchange_strong(from, Failed))
        failure = why;
}

int PadAssigner::Worker::useTimeSlice()
{
    const auto now = (State) state.load();
    if (cancelRequested && now != Failed && now != Finished && now != Idle)
        state = Cancelling;

    switch ((State) state.load())
    {
        case Idle:
            if (const auto idle = hook(betweenIdleAndRelease))
                idle();
            return -1;
        case Inspecting:
            // The inspection's thread hands its answer to the message thread, which takes it up
            // from here; a cancel meanwhile is the worker's to end (as Cancelling).
            return 20;
        case Importing:
            stepImporting();
            break;
        case Exporting:
            destinationOpened = true;
            output = std::make_unique<juce::FileOutputStream>(destination, outputBufferBytes);
            if (! output->openedOk() || ! output->setPosition(0) || output->truncate().failed())
                fail(FileError);
            else
                state = CopyingStream;
            break;
        case CopyingFile:
            stepCopy(true);
            break;
        case CopyingStream:
            stepCopy(false);
            break;
        case Converting:
            post([](PadAssigner& a) { a.progress.set(juce::jlimit(0.0, 1.0, a.worker->exporter->progress.get())); });
            break;
        case Committing:
            stepCommit();
            break;
        case Remounting:
            if (clock.nowMs() - remountStartedMs > remountLimitMs)
                post([t = transfer.load()](PadAssigner& a)
                {
                    if (t == a.worker->transfer)
                        a.abandonRemount();
                });
            return 500;
        case Cancelling:
            output.reset();
            volumeFile.close();
            if (keepPadProperties && destinationOpened)
            {
                if (destination.existsAsFile())
                    destination.deleteFile();
            }
            deleteStaging();
            state = Finished;
            break;
        case Failed:
        case Finished:
            stepEnd();
            break;
    }
    return 1;
}

void PadAssigner::Worker::stepImporting()
{
    if (! padFolderOnVolume.isValid())
    {
        // The pad's folder and the staging folder inside it, each opened beneath the volume's
        // root; a link in either place is refused, not followed.
        padFolderOnVolume = volumeRoot.openFolder(padFolderName(padIndex), true);
        if (! padFolderOnVolume.isValid() || ! padFolderOnVolume.remove(stagingFolderName))
            return fail(FileError);
        stagingFolder = padFolderOnVolume.openFolder(stagingFolderName, true);
        if (! stagingFolder.isValid())
            return fail(FileError);
    }

    auto from = source;
    if (convertToWav)
    {
        if (! conversionDone)
            return startConversion();
        from = juce::File();
        for (const auto& f : conversionFolder.findChildFiles(juce::File::findFiles, false, "*.wav"))
            from = f;
        if (from == juce::File())
            return fail(FileError);
    }

    // The source again (or the conversion's output), as a regular file only: its name may
    // name something else by now.
    const int fd = platform::openRegularFileForReading(from.getFullPathName());
    input = fd >= 0 ? std::make_unique<platform::FileDescriptorInputStream>(fd) : nullptr;
    volumeFile = stagingFolder.createFile(destination.getFileName());
    if (input == nullptr || ! volumeFile.isOpen())
        return fail(FileError);
    totalBytes = input->getTotalLength();
    bytesDone = 0;
    state = CopyingFile;
}

void PadAssigner::Worker::startConversion()
{
    // The exporter writes by path, so it writes here, and the copy onto the volume follows.
    conversionFolder = makePrivateFolder();
    if (conversionFolder == juce::File())
        return fail(FileError);
    state = Converting;
    const auto from = source.getFullPathName();
    const auto to = conversionFolder.getChildFile("sound.wav").getFullPathName();
    const auto into = conversionFolder.getFullPathName();
    post([this, from, to, into](PadAssigner&)
    {
        AudioExporter::ExportItem item;
        item.files.add(from);
        item.destination = to;
        item.folder = into;
        if (state == Converting && ! exporter->ConvertFile({ item }))
            failIf(Converting, FileError);
    });
}

void PadAssigner::Worker::stepCopy(bool intoVolume)
{
    if (! volumeFile.isOpen() || (intoVolume ? input == nullptr : output == nullptr))
        return fail(FileError);
    const auto remaining = totalBytes - bytesDone;
    const int n = (int) juce::jmin<juce::int64>(remaining, copyChunkBytes);
    if (n > 0)
    {
        const int got = intoVolume ? input->read(copyBuffer.data(), n) : volumeFile.read(copyBuffer.data(), n);
        const bool written = got == n
                             && (intoVolume ? volumeFile.write(copyBuffer.data(), (size_t) got)
                                            : output->write(copyBuffer.data(), (size_t) got)
                                                  && ! output->getStatus().failed());
        if (! written)
            return fail(FileError);
        bytesDone += got;
    }
    // A slice that the volume held until the assigner had gone ends here.
    if (stopping)
        return;
    if (bytesDone < totalBytes)
    {
        // A converted sound has shown the conversion's progress; its copy is the short tail.
        if (! convertToWav)
        {
            const double fraction = totalBytes > 0 ? (double) bytesDone / (double) totalBytes : 1.0;
            post([fraction](PadAssigner& a) { a.progress.set(fraction); });
        }
        return;
    }

    if (intoVolume)
    {
        input.reset();
        if (! volumeFile.sync() || ! volumeFile.close())
            return fail(FileError);
        state = Committing;
        return;
    }

    output->flush();
    if (output->getStatus().failed())
        return fail(FileError);
    output.reset();
    volumeFile.close();
    fsyncFile(destination);
    remountStartedMs = clock.nowMs();
    state = Remounting;
    post([](PadAssigner& a) { a.remountPadStorage.setAsync(true); });
}

void PadAssigner::Worker::stepCommit()
{
    // The new sound takes the old one's name at once; something else of that name that is not
    // a file is deleted first.
    const auto name = destination.getFileName();
    if (! stagingFolder.move(name, padFolderOnVolume, name)
        && (! padFolderOnVolume.remove(name) || ! stagingFolder.move(name, padFolderOnVolume, name)))
        return fail(FileError);
    stagingFolder = {};
    // Only now does the rest of the old sound go.
    padFolderOnVolume.removeAllBut({ name });
    padFolderOnVolume.sync();
    if (stopping)
        return;
    if (const auto flush = hook(flushVolume))
        flush(volume);
    remountStartedMs = clock.nowMs();
    state = Remounting;
    post([](PadAssigner& a) { a.remountPadStorage.setAsync(true); });
}

void PadAssigner::Worker::deleteStaging()
{
    volumeFile.close();
    stagingFolder = {};
    if (padFolderOnVolume.isValid())
        padFolderOnVolume.remove(stagingFolderName);
    if (conversionFolder != juce::File())
        conversionFolder.deleteRecursively();
    conversionFolder = juce::File();
}

void PadAssigner::Worker::stepEnd()
{
    const bool failed = state == Failed;
    input.reset();
    output.reset();
    if (failed && keepPadProperties && destinationOpened && destination.existsAsFile() && bytesDone < totalBytes)
        destination.deleteFile();
    deleteStaging();
    padFolderOnVolume = {};
    volumeRoot = {};
    const bool cancelled = cancelRequested.load();
    const auto why = (ErrorType) failure.load();
    const auto restore = failed || cancelled ? previousPadFilePath : juce::String();
    const bool restorePad = (failed || cancelled) && ! keepPadProperties;
    const int index = padIndex;
    state = Idle;
    post([failed, cancelled, why, restore, restorePad, index](PadAssigner& a)
    {
        a.progress.set(1.0);
        if (why != NoError)
            a.error.set(why);
        // The old sound is still in place: the pad keeps pointing at it.
        if (restorePad && restore.isNotEmpty())
            if (auto pad = a.pads.get(index))
                pad->padFilePath.set(restore);
        a.finished(cancelled ? Cancelling : (failed ? Failed : Finished));
    });
}

void PadAssigner::OnAudioExportEnd(AudioExporter::State endState)
{
    auto& w = *worker;
    if (w.state != Converting)
        return;
    if (endState == AudioExporter::Done)
    {
        // Back to the import, which copies the converted sound onto the volume.
        w.conversionDone = true;
        int from = Converting;
        w.state.compare_exchange_strong(from, Importing);
    }
    else if (endState == AudioExporter::Cancel)
        w.cancelRequested = true;
    else
        w.failIf(Converting, FileError);
}

void PadAssigner::valueChanged(SyncPropertyBase<bool>& property)
{
    auto& w = *worker;
    if (property.get() || w.state != Remounting)
        return;
    const int padIndex = w.padIndex;
    if (! w.keepPadProperties)
    {
        if (auto pad = pads.get(padIndex))
        {
            if (makeNewSoundPad)
            {
                // The whole new sound, with no fades, on a sound pad.
                pad->padType.setAsync(SvSyncTypes::Pad::PadTypeIds::Sound);
                pad->padEnvStart.setAsync(0.0);
                pad->padEnvStop.setAsync(1.0);
                pad->padEnvFadeIn.setAsync(0.0);
                pad->padEnvFadeOut.setAsync(1.0);
            }
            pad->padFilePath.setAsync(consolePadFolder + juce::String(padIndex + 1) + "/" + w.destination.getFileName());
            pad->padName.setAsync(soundName);
            pad->padIsInternal.setAsync(false);
        }
    }
    int from = Remounting;
    w.state.compare_exchange_strong(from, Finished);
}

void PadAssigner::commsStopped()
{
    auto parent = pads.getParent();
    for (int i = parent.getNumChildren(); --i >= 0;)
        parent.removeChild(i, nullptr);
    // A console that went away will not answer the remount request. The request is withdrawn,
    // so that the next one is a change the console sees.
    worker->failIf(Remounting, FileError);
    remountPadStorage.set(false);
}

void PadAssigner::abandonRemount()
{
    int from = Remounting;
    if (! worker->state.compare_exchange_strong(from, Failed))
        return;
    worker->failure = FileError;
    // The console never cleared the request: it is withdrawn, or it would stay set and the next
    // request would be no change, which the console never sees.
    remountPadStorage.set(false);
}

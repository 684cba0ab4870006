// Moves sounds between this computer and the pads of a console's pad storage, mounted here as
// a volume: imports a sound into a pad (copied when the console plays it as it is, otherwise
// converted to 48 kHz 24-bit WAV), exports a pad's sound, and clears a pad. After writing it
// asks the console to remount its pad storage (SYSTEM / remountPadStorage), waits until the
// console clears that request, and then points the pad at its new sound. A request the console
// leaves unanswered for `remountLimitMs`, or that the link's end cuts short, fails the transfer
// and is withdrawn, so that the next one reaches the console as a change.
//
// The volume is only ever a mount point (the mount table lists it, and it lies on another device
// than its parent folder). Everything on it is reached through descriptors opened beneath its root
// (`VolumeFolder`), one name at a time, never through a link: a pad folder, staging folder or
// sound that is a link is refused, and deleting never follows one. A new sound is written beside
// the old one first and takes its place only once it is complete, so a failed or cancelled import
// leaves the pad's old sound as it was. A sound that needs converting is converted in a private
// folder of this computer first and then copied onto the volume the same way.
#pragma once

#include "core/Property_Base.h"
#include "audio/export/AudioExporter.h"
#include "console/SoundPads.h"
#include "console/VolumeFolder.h"
#include "platform/Clock.h"
#include "platform/Volumes.h"
#include "session/BaseSessionInfo.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <array>
#include <atomic>
#include <functional>
#include <memory>

class PadAssigner : public SyncMultiClient::Listener,
                    private SyncPropertyBase<bool>::Listener
{
public:
    enum State : int
    {
        Idle = 0,
        Importing = 1,
        Exporting = 2,
        CopyingFile = 3,
        CopyingStream = 4,
        Converting = 5,
        Cancelling = 6,
        Failed = 7,
        Remounting = 8,
        Finished = 9,
        // The new sound is complete and takes the old one's place.
        Committing = 10,
        // An import's source, or an export's, is looked at on a thread of its own (a file system
        // that does not answer holds that thread, never the message thread nor the worker);
        // nothing has started yet.
        Inspecting = 11
    };

    enum ErrorType : int
    {
        NoError = 0,
        FileError = 1,
        NotEnoughSpace = 2,
        UnsupportedFormat = 3,
        // The pad's sound (or its folder) on the volume is a link, which is never followed.
        SoundIsALink = 4
    };

    // What becomes of the pad once its new sound is in place: it keeps its name's place, type
    // and envelope (a new sound for the same pad), or it becomes a sound pad playing the whole
    // new sound. Until then the pad stays exactly as it was.
    enum class PadAfterImport
    {
        keepsItsSettings,
        newSoundPad
    };

    // The mount point of a device's storage on this computer, as the session verified it
    // (the volume whose block device belongs to that console); empty when none is known. Its
    // answer is checked again: a folder that is not a mount point is refused.
    using VolumeLocator = std::function<juce::String(BaseSessionInfo::UID)>;

    static constexpr int copyChunkBytes = 81920;
    static constexpr int outputBufferBytes = 16384;
    // How long the console may take to remount its pad storage.
    static constexpr int remountLimitMs = 30000;
    static inline const juce::String consolePadFolder { "/Application/emmc-data/pads/" };

    PadAssigner(SyncMultiClient& client, VolumeLocator volumeOf, juce::AudioFormatManager& formatManager,
                platform::Clock* clock = nullptr);
    // Message thread. Stops the transfer and waits at most 100 ms for it: a slice still held by
    // a volume that stopped answering is left to return on its own, and the transfer's thread
    // ends then, touching nothing of the assigner; what it had begun on the volume is cleared
    // after it.
    ~PadAssigner() override;

    // Message thread. A source that is not a sound is refused as such before its size is
    // weighed against the free space. The source and the volume are looked at (the source's
    // type, size and header) on a thread of its own that holds nothing of the assigner; the
    // import starts, or is refused, once that answer is back on the message thread, and until
    // then the assigner is busy (`Inspecting`). An assigner that goes meanwhile does not wait for
    // the answer, which then reaches nobody and changes nothing.
    void importPadSound(BaseSessionInfo::UID device, int padIndex, const juce::String& sourcePath,
                        PadAfterImport after = PadAfterImport::keepsItsSettings);
    // Message thread. Copies the pad's sound to `destination`; the pad is left as it is. The
    // volume and the pad's sound on it are looked at and opened on a thread of its own, as for an
    // import (`Inspecting`), and the export starts, or is refused, once that answer is back on
    // the message thread.
    void exportPadSound(BaseSessionInfo::UID device, int padIndex, const juce::String& destination);
    // Message thread. As above, into the file `destinationFor` answers, asked on the inspection's
    // thread with the volume (it may look at a folder that does not answer); an invalid File
    // fails the export. It holds copies only: it may outlive the assigner.
    void exportPadSound(BaseSessionInfo::UID device, int padIndex, std::function<juce::File()> destinationFor);
    // Message thread. Deletes the pad's folder from the volume, when the pad's sound is its own,
    // and asks the console to remount its pad storage; the pad stops pointing at its sound. The
    // volume is looked at and changed on a thread of its own; what becomes of the pad is done on
    // the message thread once that is done (and the pad still points at that sound), unless the
    // assigner has gone by then, and then nothing on the volume changes either. `done`, when
    // given, is told on the message thread whether the pad's sound was found there.
    void clearPadSound(BaseSessionInfo::UID device, int padIndex, std::function<void(bool found)> done = {});
    // Message thread. Abandons the running transfer.
    void cancel();

    // The local path of a pad's current sound, or "" when the pad has none, when its file name
    // from the console is not a plain file name inside the pad's folder, or when the pad's folder
    // or sound on the volume is a link or something other than a folder and a file. It looks at
    // the volume, which may not answer: not for the message thread.
    juce::String buildPadPath(BaseSessionInfo::UID device, int padIndex);
    // Message thread. Looks for the pad's current sound as `buildPadPath` does, and answers its
    // path (only when it is a regular file; "" otherwise) on the message thread, unless the
    // assigner has gone by then. The look runs on a thread of its own that holds nothing of the
    // assigner, so that a volume that does not answer holds neither the window nor the assigner's
    // end.
    void findPadSound(BaseSessionInfo::UID device, int padIndex, std::function<void(const juce::String&)> found);

    State getState() const;
    // Whether the transfer begun last is an import (also one refused at its start), else an
    // export. Message thread.
    bool lastTransferIsImport() const { return importing; }

    Property_Base<double> progress { 0.0 };
    sigslot::signal_st<State> started;
    sigslot::signal_st<State> finished;
    Property_Base<ErrorType> error { NoError };

    // Free bytes on the volume holding a file; the file system's answer unless a test sets another.
    std::function<juce::int64(const juce::File&)> freeSpaceOf;
    // Writes the volume's cached data out before the console takes it back; syncfs of that one
    // file system unless a test sets another (a test's stand-in volume shares the machine's disk).
    std::function<void(const juce::File&)> flushVolume;
    // The mount table the console's volume must be listed in; the machine's own unless a test
    // sets another, before the first transfer (the worker reads it).
    platform::MountTable mountTable;

    SvSyncTypes::SoundPads pads;
    SyncProperty<bool> remountPadStorage;

    // Fills the format manager that an import's look reads its source's header with: a manager of
    // that look's own, made on its thread, since the look may outlive the assigner (and the
    // formats it was given) on a file system that does not answer. Among its formats only those
    // that know the source's extension are asked, as the rest of the application opens a sound.
    // The application's formats unless a test sets others, before the first transfer.
    std::function<void(juce::AudioFormatManager&)> sourceFormats;

    // Runs on the worker when a slice has found nothing to do, before that slice ends and the
    // thread lets go of the assigner: the moment where a transfer begun on the message thread can
    // land. Nothing unless a test sets it, before the first transfer.
    std::function<void()> betweenIdleAndRelease;

    // The pad's folder on the volume, or an invalid File for a pad index outside 0 .. 9998.
    static juce::File padFolder(const juce::File& volume, int padIndex);
    // The name of the pad's folder in the volume's root, or "" for a pad index outside 0 .. 9998.
    static juce::String padFolderName(int padIndex);
    // True for a plain file name: not empty, not "." or "..", no separator or control character.
    static bool isPlainFileName(const juce::String& name);

private:
    // The transfer's machine, run on its own time-slice thread: everything a slice touches, shared
    // with that thread, so that an assigner going while a slice waits on a volume that stopped
    // answering need not wait for it (the thread ends on its own once the slice returns).
    struct Worker;

    void commsStopped() override;
    void valueChanged(SyncPropertyBase<bool>& property) override;

    // The locator's answer for `device`, checked: the folder itself when it is a mount point.
    static juce::File verifiedVolume(const juce::String& locatorAnswer, const platform::MountTable& table);
    juce::File verifiedVolume(BaseSessionInfo::UID device) const;
    // `buildPadPath` on a verified volume, for the pad's file name from the console.
    static juce::String padPathOn(const juce::File& volume, int padIndex, const juce::String& pathOnConsole);
    // Whether the pad's folder or sound on the volume is a link (which an export does not follow).
    static bool soundIsALink(const juce::File& volume, int padIndex, const juce::String& pathOnConsole);
    void begin(State first);
    // What an inspection finds of an import's source and of the volume it goes to.
    struct SourceFacts
    {
        bool usable = false; // copied as it is
        bool valid = false; // a sound at all
        juce::int64 bytesNeeded = 0;
        // The space left on the volume, when the volume and the pad's place on it are usable.
        juce::int64 bytesFree = 0;
        juce::File volume;
        VolumeFolder volumeRoot;
        juce::File destination;
    };
    // What an inspection finds of an export's source: the volume and the pad's sound on it,
    // opened.
    struct ExportSource
    {
        ErrorType why = FileError;
        juce::File volume;
        juce::File source;
        VolumeFolder::File file;
        juce::int64 size = 0;
        juce::File destination;
    };
    // What an import's or an export's inspection is given, copied: it may outlive the assigner.
    struct InspectionInputs
    {
        juce::String volumeAnswer;
        platform::MountTable mountTable;
        int padIndex = -1;
        juce::File source;
        std::function<juce::int64(const juce::File&)> freeSpaceOf;
        bool padKnown = false;
        juce::String padPathOnConsole;
        juce::File destination;
        std::function<juce::File()> destinationFor;
        std::function<void(juce::AudioFormatManager&)> sourceFormats;
    };
    // On an inspection's thread: the source, the volume, the pad's folder on it and its free
    // space.
    static SourceFacts inspectImport(const InspectionInputs& in);
    // On an inspection's thread: the volume and the pad's sound on it, opened for the export.
    static ExportSource openExportSource(const InspectionInputs& in);
    void continueImport(SourceFacts& facts);
    void continueExport(ErrorType why);
    // Hands the transfer begun to an inspection's thread, to be looked at there first; the
    // worker meanwhile only watches for a cancel.
    void inspect();
    void OnAudioExportEnd(AudioExporter::State endState);
    void abandonRemount();
    void post(std::function<void()> task);

    SyncMultiClient& client;
    VolumeLocator volumeOf;
    juce::AudioFormatManager& formatManager;

    // Cleared by the destructor; tasks posted to the message thread check it first, and so do
    // the threads that look at the volume before they change anything.
    std::shared_ptr<std::atomic<bool>> alive = std::make_shared<std::atomic<bool>>(true);
    std::shared_ptr<Worker> worker;

    // Message thread only.
    juce::String soundName;
    // The transfer waiting for its inspection: the locator's answer for its device, and (for an
    // export) the pad's file path on the console, read on the message thread.
    juce::String volumeAnswer;
    juce::String padPathOnConsole;
    bool padKnown = false;
    std::function<juce::File()> destinationFor;
    PadAfterImport importAfter = PadAfterImport::keepsItsSettings;
    bool makeNewSoundPad = false;
    bool importing = false;

    sigslot::scoped_connection exportEndConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PadAssigner)
};

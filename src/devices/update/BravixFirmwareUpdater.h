// Updates an audio production console. Its firmware does not travel over HID: the console is
// told to show itself as a USB mass-storage volume ("NO NAME"), the downloaded archive and its
// MD5 file are copied onto that volume, the volume is flushed and ejected, the console is told
// to install, and the update ends once the console has restarted and is back without its volume.
//
// Commands are 63-byte output reports of id 1: [command, 62 zero bytes]; the answer is the next
// input report of any id, 'A' in byte 0 when accepted. 'V' queries the version, 'R' asks for the
// complete procedure (before 'M', after ForceUpdate), 'M' switches to mass storage, 'U' installs.
// A missing answer to 'R', 'M' or 'U' within 2000 ms counts as acceptance; only a wrong answer
// fails. Every exchange holds the transport's request lock (the 'V' re-reads do not).
//
// The archive is the checked stream the download service hands over (its private cache, an open
// file), and the MD5 file is read from the same private folder without following a link. Before
// anything is written the archive must match that MD5; after the copy, size and MD5 of both files
// on the volume are read back and must match what was sent, else the console is not told to
// install. The volume is the first mounted file system whose mount point holds "NO NAME" and whose
// block device belongs to the console (its USB serial number); names on it are opened beneath
// the volume's own folder, never through a link.
//
// Steps run on the "Firmware Updater" thread, one per 500 ms; the start of an update, the
// acceptance of 'M' and the release of `hold` open a window of 360 s (30 s for the volume to
// appear after 'M'), measured on the clock as 32-bit millisecond stamps. Everything pages observe
// is posted to the message thread; copy progress is posted once per percent at most.
#pragma once

#include "platform/Clock.h"
#include "transport/HidDevices.h"
#include "transport/MassStorageVolume.h"
#include "update/FirmwareUpdater.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

class FirmwareDataOTA;

class BravixFirmwareUpdater final : public FirmwareUpdater, public juce::TimeSliceClient
{
public:
    // The internal steps; see StateOf for what each reports.
    enum Step : int
    {
        idle = 0,
        downloading = 1,
        connecting = 2,
        waitingWithoutVolume = 3,
        switchingToStorage = 4,
        waitingForVolume = 5,
        reopening = 6,
        copying = 7,
        waitingForRestart = 8,
        waitingForReturn = 9,
        failed = 10,
        done = 11
    };

    static constexpr int stepMs = 500;
    static constexpr std::uint32_t windowMs = 360000;
    static constexpr std::uint32_t volumeWindowMs = 30000;
    static constexpr int answerTimeoutMs = 2000;
    static constexpr int pieceBytes = 4096;
    static constexpr int copyBufferBytes = 64 * 1024;
    static constexpr int largestCopyBufferBytes = 1024 * 1024;
    static constexpr int writeBehindBuffers = 8; // how far a copy's writes may run ahead of the volume
    static constexpr int reportLength = 63;

    // Where the updater finds volumes and how it flushes and ejects them; the machine's own by
    // default. A test points them at fixture trees and recording fakes.
    struct Environment
    {
        platform::Clock* clock = nullptr; // the steady clock when null
        MassStorageEnvironment volumes;
        // Writes everything of the file system holding the folder to its device; true when done.
        std::function<bool(const juce::String& folder)> flush;
        std::function<void(const juce::String& mountPoint)> eject;
    };

    BravixFirmwareUpdater(HidDevices& hid, juce::TimeSliceThread& thread, FirmwareDataOTA& source);
    BravixFirmwareUpdater(HidDevices& hid, juce::TimeSliceThread& thread, FirmwareDataOTA& source, Environment env);
    ~BravixFirmwareUpdater() override;

    void StartUpdate() override;
    void Prepare(int deviceId) override;
    void ForceUpdate() override;
    int useTimeSlice() override;

    static State StateOf(int step);
    int GetStep() const { return step.load(); }
    juce::String VolumePath() const;

    // Copies `source` (from its start) into a new file `name` beneath `folder`, in 4096-byte
    // pieces, posting progress from 0 to 1. False when the source ends early or fails, a write
    // fails, or the name cannot be made as a new regular file. `md5`, when given, receives the
    // MD5 of what was read (lower-case hex).
    bool CopyFile(juce::InputStream& source, const juce::String& folder, const juce::String& name,
                  juce::String* md5 = nullptr);

private:
    void OnTargetChanged(int id);
    void OnDeviceAdded(int id);
    void OnHoldChanged(bool value);
    bool SendCommand(std::uint8_t command);
    bool QueryVersion();
    juce::String ConsoleVolumePath(int deviceId);
    bool FindVolume();
    bool VolumeGone();
    bool CopyToVolume();
    void Reopen();
    void End();

    void Post(std::function<void(BravixFirmwareUpdater&)> change);
    void PostProgress(double value);
    std::uint32_t Now();
    std::uint32_t Elapsed(std::uint32_t since);

    HidDevices& hid;
    juce::TimeSliceThread& thread;
    const Environment env;
    platform::Clock& clock;
    std::shared_ptr<BravixFirmwareUpdater*> alive;

    std::atomic<int> step { idle };
    std::atomic<std::uint32_t> stateStart;
    std::mutex handleLock;
    std::unique_ptr<HidDevices::ScopedOpen> openHandle;
    // The target as the update thread reads it.
    std::atomic<int> targetId { -1 };
    juce::CriticalSection textLock; // serial and volume, read by the message thread too
    juce::String serial;
    juce::String volume;
    std::uint32_t copyEnd = 0;
    std::uint8_t answer[reportLength] {};
    std::atomic<bool> held { false };
    std::atomic<bool> forceRequested { false };
    sigslot::scoped_connection deviceAddedLink, targetLink, holdLink, startedLink, readyLink;
    // What Prepare took from the download service: the checked archive and the MD5 file's text.
    std::unique_ptr<juce::InputStream> image;
    juce::MemoryBlock md5File;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BravixFirmwareUpdater)
};

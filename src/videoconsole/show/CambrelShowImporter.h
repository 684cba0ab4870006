// Importing a show folder (as an export makes it) into a video console: its media go to the
// console's show folder under their paths in the folder, its show file to the console's shows
// folder, each uploaded through the current device's SFTP client; then the console is asked to
// load the show.
//
// Start checks nothing itself: it sets the folder, clears the last error, the two flags and the
// step, notes the time and starts the timer (100 ms). The steps, one per tick:
//   check    the folder must hold exactly one ".zblx" file that reads as a show, else
//            "Invalid show folder"; every media file is checked (CambrelMediaProbe) before
//            anything is queued, and a refusal says which file and why; then the media and,
//            last, the show file are queued;
//   upload   waits until each upload it queued has reported its end (a failed task, of this
//            import or of another transfer on the client, which then drops the rest, ends the
//            import with "There was an error importing the show." and the client's text), or
//            until nothing has finished for `stallLimitMs` on the clock;
//   load     emits the console's loadShowRequest with the show's name, and stops.
// Errors are said on `message`; a new target device ends an import under way.
#pragma once

#include "platform/Clock.h"
#include "session/BaseSessionInfo.h"
#include "videoconsole/model/CambrelInfo.h"
#include "videoconsole/transfer/CambrelSFTPClient.h"

#include <juce_events/juce_events.h>

#include <functional>
#include <vector>

class CambrelShowImporter : public juce::Timer
{
public:
    using ClientLookup = std::function<CambrelSFTPClient&(BaseSessionInfo::UID)>;
    using InfoLookup = std::function<CambrelInfo&(BaseSessionInfo::UID)>;

    enum Step
    {
        check = 0,
        uploading,
        loading
    };

    static constexpr const char* invalidFolderText = "Invalid show folder";
    static constexpr const char* errorText = "There was an error importing the show.";
    static constexpr const char* timeoutText = "The console stopped taking the show's files.";
    static constexpr const char* consoleShowsFolder = "/home/velmo/Documents/Quor/ZBL/ZblShows";
    static constexpr int tickMs = 100;
    static constexpr int stallLimitMs = 120000;

    CambrelShowImporter(Property_Base<BaseSessionInfo::UID>& currentDevice, ClientLookup clients, InfoLookup infos,
                        platform::Clock* clock = nullptr);
    ~CambrelShowImporter() override;

    CambrelShowImporter(const CambrelShowImporter&) = delete;
    CambrelShowImporter& operator=(const CambrelShowImporter&) = delete;

    void OnTargetChanged(BaseSessionInfo::UID uid);
    void Start(const juce::File& showFolder);
    bool IsRunning() const { return isTimerRunning(); }

    // One step (the timer calls it every 100 ms while it runs).
    void timerCallback() override;

    sigslot::signal_st<juce::String> message;

    juce::File folder;
    juce::String lastError;
    int step = check;
    std::int64_t startTime = 0; // reset whenever a task of the import finishes
    bool finished = false;
    bool failed = false;
    // Where the console keeps its show files; tests point it elsewhere.
    juce::String showsFolder { consoleShowsFolder };

private:
    void Fail(const juce::String& text);
    void QueueFiles();
    void OnTaskEnded(const CambrelSFTPClient::Task& task, bool taskFailed);

    Property_Base<BaseSessionInfo::UID>& currentDevice;
    ClientLookup clients;
    InfoLookup infos;
    platform::Clock& clock;
    CambrelSFTPClient* client = nullptr;
    juce::String showName;
    // The uploads this import queued that have not reported their end.
    std::vector<CambrelSFTPClient::Task> tasksLeft;
    sigslot::scoped_connection targetConnection;
    std::vector<sigslot::scoped_connection> clientConnections;
};

// Exporting the current show of a video console to a folder of the computer: its media (the
// client's listing), its logo and its show file, each downloaded over the console's SFTP client.
//
// Start makes a new folder "<show name>_<local time>" in the chosen folder (created exclusively;
// when that name is taken, " (2)", " (3)" ... is added), checks every destination (each name
// from the console made one legal file name, control characters as spaces as the media library
// shows it, each path inside the export folder; a second file that would take a name already
// taken, letter case aside, gets " (2)", " (3)" ... before its extension) and only then queues
// the downloads, each reading the console's file by the name the console has for it. A file it
// cannot take stops it before anything is queued, with a text that names the file and says
// why. The exporter follows the current device's client: once every task it queued has reported
// its end, or one has failed (the client then runs none of the rest), it stops running and says
// how it went on `message`: an empty text when no task failed and the export folder holds
// exactly one ".zblx" file, otherwise "There was an error exporting the show." with the first
// failure's reason on a second line (a name in it by the device-text rule). A failed export
// removes what it made: the files it downloaded and the folders it created, each folder only
// once it is empty.
#pragma once

#include "session/BaseSessionInfo.h"
#include "videoconsole/model/CambrelInfo.h"
#include "videoconsole/transfer/CambrelSFTPClient.h"

#include <functional>

class CambrelShowExporter
{
public:
    using ClientLookup = std::function<CambrelSFTPClient&(BaseSessionInfo::UID)>;
    using InfoLookup = std::function<CambrelInfo&(BaseSessionInfo::UID)>;

    static constexpr const char* errorText = "There was an error exporting the show.";
    static constexpr const char* consoleShowsFolder = "/home/velmo/Documents/Quor/ZBL/ZblShows";

    CambrelShowExporter(Property_Base<BaseSessionInfo::UID>& currentDevice, ClientLookup clients, InfoLookup infos);
    ~CambrelShowExporter();

    CambrelShowExporter(const CambrelShowExporter&) = delete;
    CambrelShowExporter& operator=(const CambrelShowExporter&) = delete;

    void OnTargetChanged(BaseSessionInfo::UID uid);

    // Makes the export folder in `parent` and queues the downloads. An empty text when they are
    // queued; otherwise why not, and nothing is queued (a folder already made is removed).
    juce::String Start(const juce::File& parent, juce::Time now = juce::Time::getCurrentTime());

    sigslot::signal_st<juce::String> message;
    juce::String folder; // the export folder
    bool running = false;
    // Where the console keeps its show files; tests point it elsewhere.
    juce::String showsFolder { consoleShowsFolder };

private:
    void OnTaskEnded(const CambrelSFTPClient::Task& task, bool failed);
    void RemoveWhatWasMade();

    Property_Base<BaseSessionInfo::UID>& currentDevice;
    ClientLookup clients;
    InfoLookup infos;
    CambrelSFTPClient* client = nullptr;
    bool anyFailed = false;
    juce::String firstFailure;
    // The tasks this export queued that have not reported their end.
    std::size_t tasksLeft = 0;
    // What this export made, the export folder first.
    std::vector<juce::File> madeFolders;
    std::vector<juce::File> madeFiles;
    sigslot::scoped_connection targetConnection;
    std::vector<sigslot::scoped_connection> clientConnections;
};

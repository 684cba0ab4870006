// The real speech-dispatcher on a socket and configuration of a test's own. Its one output
// module is the generic one, set to "speak" each utterance by appending its text as a line to
// a file of the folder; its log, at its most detailed level, says which client connected and with
// which priority each message was queued. Start, stop and start it again as a restarted service.
#pragma once

#include "support/ToolProcess.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <ostream>
#include <vector>

namespace tessiv::test {

class SpeechDispatcherPeer
{
public:
    // Writes the configuration into `folder` (its path short enough for a socket's); not started.
    explicit SpeechDispatcherPeer(const juce::File& folder);
    ~SpeechDispatcherPeer();
    SpeechDispatcherPeer(const SpeechDispatcherPeer&) = delete;
    SpeechDispatcherPeer& operator=(const SpeechDispatcherPeer&) = delete;

    // Starts the service and waits (pumping the message loop) until it takes connections; false
    // when it does not come.
    bool start();
    // Ends the service (SIGTERM; SIGKILL when it hangs in its shut-down) and waits for its end;
    // the log and the spoken lines stay.
    void stop();

    juce::String socketPath() const { return folder.getChildFile("speechd.sock").getFullPathName(); }

    struct Message
    {
        juce::String text;
        juce::String priority; // SSIP's name: "important", "message", "text", "notification", "progress"
        bool operator==(const Message&) const = default;
        friend void PrintTo(const Message& m, std::ostream* os) { *os << m.priority << " \"" << m.text << "\""; }
    };
    // What reached the service, in the order it arrived, over every run so far.
    std::vector<Message> queued() const;
    // The client names that connected ("user:client:connection"), over every run so far.
    juce::StringArray clients() const;
    // What the module spoke, a line each.
    juce::StringArray spoken() const;

    static bool installed();

private:
    juce::File folder;
    std::unique_ptr<ToolProcess> process;
    int runs = 0;
};

} // namespace tessiv::test

// Spoken announcements on Linux: speech-dispatcher, the service through which Linux screen
// readers and programs speak, reached with its client library (libspeechd).
//
// What it promises:
// - Nothing is spoken unless a screen reader is running (ScreenReaderStatus); an announcement made
//   while none runs is dropped, not kept for later.
// - announce() never waits: it hands the text to a thread of the announcer's own, which connects
//   on the first announcement it speaks (a client named after the application), speaks each one
//   as one utterance in the order given, and connects again when the service has gone away since
//   (a restarted service takes the announcement that found the old one gone).
// - A service that cannot be reached costs one line on standard error, once, and nothing else.
// - Priorities as speech-dispatcher's: high is "important" (it interrupts what is being said),
//   medium "message" (queued behind what is being said), low "text" (dropped when something more
//   pressing comes).
// - The text goes as it stands, except that each run of the characters the device-text rule
//   takes out (core/DeviceText.h: control characters, line breaks, the bidirectional controls)
//   becomes a space (an announcement is one utterance, a line of its own cannot end the
//   service's data, and a name cannot turn what is read after it);
//   a blank announcement says nothing. At most `maxPending` announcements wait for a slow service;
//   later ones are dropped until it catches up.
#pragma once

#include "platform/Announcer.h"
#include "platform/ScreenReaderStatus.h"

#include <functional>
#include <future>
#include <memory>

namespace platform {

class SpeechDispatcherAnnouncer final : public Announcer
{
public:
    struct Options
    {
        // The client name the service shows (speech-dispatcher's per-client settings match it).
        juce::String clientName = "tessiv";
        // The service's socket; empty for the user's own (SPEECHD_ADDRESS, else the session's
        // socket under XDG_RUNTIME_DIR).
        juce::String socketPath;
        // Starts the service when it is not running, as speech-dispatcher's clients do.
        bool startService = true;
        // The session bus the screen-reader status is read from; empty for the user's own.
        juce::String busAddress;
        // Where the line about an unreachable service goes; standard error when empty. Called on
        // the announcer's thread.
        std::function<void(const juce::String&)> warn;
        size_t maxPending = 64;
    };

    explicit SpeechDispatcherAnnouncer(Options options);
    // Drops what has not been spoken and ends the thread. A service that stopped answering keeps
    // it waiting two seconds at most, and not at all while the thread is making its connection;
    // the thread is then left to end by itself, and calls `warn` no more.
    ~SpeechDispatcherAnnouncer() override;

    // Message thread; returns at once.
    void announce(const juce::String& text, Priority priority) override;

    // Whether announcements are spoken now (the accessibility bus's screen-reader property).
    bool screenReaderActive() const { return screenReader.isActive(); }

private:
    struct Speaker;
    std::shared_ptr<Speaker> speaker;
    ScreenReaderStatus screenReader;
    std::shared_future<void> threadEnded;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SpeechDispatcherAnnouncer)
};

} // namespace platform

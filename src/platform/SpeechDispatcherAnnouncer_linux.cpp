#include "platform/SpeechDispatcherAnnouncer.h"

#include "core/DeviceText.h"
#include "platform/LibraryLeaks.h"

#include <speech-dispatcher/libspeechd.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <deque>
#include <future>
#include <iostream>
#include <mutex>
#include <pthread.h>
#include <string>
#include <thread>

namespace platform {

namespace {

SPDPriority priorityOf(Announcer::Priority p)
{
    switch (p)
    {
        case Announcer::Priority::high: return SPD_IMPORTANT;
        case Announcer::Priority::medium: return SPD_MESSAGE;
        case Announcer::Priority::low: return SPD_TEXT;
    }
    return SPD_MESSAGE;
}

// One utterance: each run of the characters a device's text may not hold (core/DeviceText.h:
// control characters, line breaks, the bidirectional controls) becomes one space.
std::string utteranceOf(const juce::String& text)
{
    juce::String out;
    out.preallocateBytes(text.getNumBytesAsUTF8());
    bool broken = false;
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;
        const bool breaks = breaksDeviceText(c);
        if (! breaks)
            out << c;
        else if (! broken)
            out << ' ';
        broken = breaks;
    }
    return out.trim().toStdString();
}

} // namespace

struct SpeechDispatcherAnnouncer::Speaker
{
    struct Utterance
    {
        std::string text;
        SPDPriority priority;
    };

    explicit Speaker(Options o) : options(std::move(o)) {}

    // The announcer's thread: speaks what is handed over until told to end.
    void run()
    {
        // A service gone away makes a write fail; the signal that comes with it is this thread's
        // and stays blocked here, whatever the rest of the process does with it.
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe, nullptr);

        for (;;)
        {
            Utterance next;
            {
                std::unique_lock<std::mutex> l(lock);
                wake.wait(l, [this] { return quit || ! pending.empty(); });
                if (quit)
                    break;
                next = std::move(pending.front());
                pending.pop_front();
            }
            speak(next);
        }
        disconnect();
        ended.set_value();
    }

    void speak(const Utterance& u)
    {
        // A connection that fails to speak was left by a service that has gone away since: one
        // more try, on a new connection.
        for (int attempt = 0; attempt < 2 && ! stopping(); ++attempt)
        {
            if (connection == nullptr && ! connect())
                return;
            if (spd_say(connection, u.priority, u.text.c_str()) >= 0)
                return;
            disconnect();
        }
        warnOnce("did not take an announcement");
    }

    bool stopping()
    {
        std::lock_guard<std::mutex> l(lock);
        return quit;
    }

    bool connect()
    {
        SPDConnectionAddress address {};
        std::string path = options.socketPath.toStdString();
        address.method = SPD_METHOD_UNIX_SOCKET;
        address.unix_socket_name = path.data();
        char* error = nullptr;
        {
            std::lock_guard<std::mutex> l(lock);
            connecting = true;
        }
        SPDConnection* c = nullptr;
        {
            // A connection that fails keeps a copied string in libspeechd; the error text it
            // hands out is ours, and freed below.
            const KnownLibraryLeaks keptByLibspeechd;
            c = spd_open2(options.clientName.toRawUTF8(), "announcements", nullptr, SPD_MODE_SINGLE,
                          path.empty() ? nullptr : &address, options.startService ? 1 : 0, &error);
        }
        {
            std::lock_guard<std::mutex> l(lock);
            connecting = false;
        }
        if (c == nullptr)
        {
            juce::String why("could not be reached");
            if (error != nullptr)
                why << " (" << juce::String::fromUTF8(error) << ")";
            warnOnce(why);
            std::free(error);
            return false;
        }
        std::free(error);
        // A service that went away during the greeting leaves a connection whose socket libspeechd
        // has closed already (its stream is gone).
        if (c->stream == nullptr)
        {
            spd_close(c);
            warnOnce("closed the connection");
            return false;
        }
        // libspeechd keeps the socket in the structure it hands out. Programs the application
        // starts do not inherit it; and stop() shuts it through a descriptor of our own, which
        // stays valid even after libspeechd has closed its own on a broken connection.
        ::fcntl(c->socket, F_SETFD, FD_CLOEXEC);
        const int shutter = ::fcntl(c->socket, F_DUPFD_CLOEXEC, 0);
        std::lock_guard<std::mutex> l(lock);
        if (quit || shutter < 0)
        {
            if (shutter >= 0)
                ::close(shutter);
            spd_close(c);
            return false;
        }
        connection = c;
        connectionShutter = shutter;
        return true;
    }

    void disconnect()
    {
        SPDConnection* c = nullptr;
        {
            std::lock_guard<std::mutex> l(lock);
            std::swap(c, connection);
            if (connectionShutter >= 0)
                ::close(connectionShutter);
            connectionShutter = -1;
        }
        if (c != nullptr)
            spd_close(c);
    }

    // Under the lock, so that no line is written once stop() has returned.
    void warnOnce(const juce::String& why)
    {
        std::lock_guard<std::mutex> l(lock);
        if (warned || quit)
            return;
        warned = true;
        const auto line = "No spoken announcements for screen readers: speech-dispatcher " + why;
        if (options.warn)
            options.warn(line);
        else
            std::cerr << line << std::endl;
    }

    // Message thread.
    void add(Utterance u)
    {
        {
            std::lock_guard<std::mutex> l(lock);
            if (quit || pending.size() >= options.maxPending)
                return;
            pending.push_back(std::move(u));
        }
        wake.notify_one();
    }

    // Ends the thread: what waits is dropped, and a connection the thread waits on is shut so
    // that the wait ends. False when the thread is held in making a connection, which cannot be
    // shut: it ends by itself once the service answers or goes.
    bool stop()
    {
        std::lock_guard<std::mutex> l(lock);
        quit = true;
        pending.clear();
        if (connectionShutter >= 0)
            ::shutdown(connectionShutter, SHUT_RDWR);
        wake.notify_one();
        return ! connecting;
    }

    const Options options;
    std::mutex lock;
    std::condition_variable wake;
    std::deque<Utterance> pending;
    bool quit = false;
    SPDConnection* connection = nullptr; // made and closed by the thread
    int connectionShutter = -1;          // a copy of its socket's descriptor, for stop()
    bool connecting = false;
    bool warned = false;
    std::promise<void> ended;
};

SpeechDispatcherAnnouncer::SpeechDispatcherAnnouncer(Options options)
    : speaker(std::make_shared<Speaker>(std::move(options))), screenReader(speaker->options.busAddress)
{
    auto ended = speaker->ended.get_future();
    std::thread thread([s = speaker] { s->run(); });
    thread.detach();
    threadEnded = ended.share();
}

SpeechDispatcherAnnouncer::~SpeechDispatcherAnnouncer()
{
    // The thread holds what it uses; one that a service keeps waiting is left to end by itself.
    if (speaker->stop())
        threadEnded.wait_for(std::chrono::seconds(2));
}

void SpeechDispatcherAnnouncer::announce(const juce::String& text, Priority priority)
{
    if (! screenReader.isActive())
        return;
    auto utterance = utteranceOf(text);
    if (utterance.empty())
        return;
    speaker->add({ std::move(utterance), priorityOf(priority) });
}

} // namespace platform

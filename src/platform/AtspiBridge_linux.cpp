/*
 * Serves the application's accessible objects to screen readers over D-Bus with sd-bus, and offers
 * them the keys of our windows. When a switch goes on, a worker thread opens the connection and
 * hands it to the message thread, where process() runs the handlers; these read the object tree
 * and write the replies. An object is addressed by the number in its path, and the tree's own news
 * goes out as signals. Work that may block on a bus runs off the message thread, and its results
 * return through the message loop behind a weak pointer.
 */
#include "platform/AtspiBridge.h"

#include "platform/Announcer.h"
#include "platform/ScreenReaderStatus.h"
#include "platform/X11KeyNames.h"

#include <juce_events/juce_events.h>
#include <systemd/sd-bus.h>

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <systemd/sd-id128.h>
#include <time.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace platform {

namespace {

using atspi::ObjectId;

// The registry's bus name, object paths and interfaces. The bus name and the first interface are
// spelled alike but play different parts in a call: who is called, and which of its interfaces is
// meant.
constexpr const char* registryName = "org.a11y.atspi.Registry";
constexpr const char* registryPath = "/org/a11y/atspi/registry";
constexpr const char* registryInterface = "org.a11y.atspi.Registry";
constexpr const char* controllerPath = "/org/a11y/atspi/registry/deviceeventcontroller";
constexpr const char* controllerInterface = "org.a11y.atspi.DeviceEventController";
// The node below which addObjects() registers its fallback tables. sd-bus asks find() about a path
// under it, so an object needs no registration of its own when it appears or goes.
constexpr const char* objectsPrefix = "/org/a11y/atspi/accessible";

// The root is object 0, the others are numbered below the prefix.
std::optional<ObjectId> objectOfPath(const char* path)
{
    // A message can lack a path, and sd-bus then gives null for it.
    if (path == nullptr)
        return std::nullopt;
    const std::string_view p(path);
    if (p == atspi::rootPath)
        return atspi::rootId;
    const std::string_view prefix(atspi::objectPathPrefix);
    // The prefix alone, with no number behind it, is refused as well.
    if (p.size() <= prefix.size() || p.compare(0, prefix.size(), prefix) != 0)
        return std::nullopt;
    ObjectId object = 0;
    const auto digits = p.substr(prefix.size());
    // The whole rest has to be a number: 12 is read to its end and gives 12, while 12/x stops at
    // the slash and the path is refused. A number too large for ObjectId comes back as an error.
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), object);
    // The root's number is refused here, because the root answers only at its own path above.
    if (error != std::errc() || end != digits.data() + digits.size() || object == atspi::rootId)
        return std::nullopt;
    return object;
}

// The inverse of objectOfPath(). It does not ask whether the object exists, so removed() can still
// name one that has gone.
std::string pathOf(ObjectId object)
{
    if (object == atspi::rootId)
        return atspi::rootPath;
    return std::string(atspi::objectPathPrefix) + std::to_string(object);
}

// Jobs that may wait on a bus, in order, on a thread of their own.
class Worker
{
public:
    Worker() : thread([this] { run(); }) {}

    // Waits two seconds at most for what was posted; a job that still waits then (a bus that no
    // longer reads) is left to its thread.
    ~Worker()
    {
        {
            // Set under the lock, so that run() cannot miss it between its check and its wait.
            std::lock_guard<std::mutex> l(lock);
            quit = true;
        }
        wake.notify_all();
        std::unique_lock<std::mutex> l(lock);
        // Waits for the flag first, because join() itself knows no time limit.
        if (ended.wait_for(l, std::chrono::seconds(2), [this] { return finished; }))
        {
            l.unlock();
            thread.join();
        }
        else
        {
            l.unlock();
            thread.detach();
        }
    }

    // Returns without waiting for the job. Jobs run one after another in the order they were
    // posted, so the close posted by stopServing() comes before the opening posted by a later
    // connect().
    void post(std::function<void()> job)
    {
        {
            std::lock_guard<std::mutex> l(lock);
            jobs.push_back(std::move(job));
        }
        wake.notify_all();
    }

private:
    void run()
    {
        std::unique_lock<std::mutex> l(lock);
        for (;;)
        {
            // Wakes for a job or for the end. With `quit` set the loop still empties the queue and
            // leaves only when it finds nothing more, so a bus handed over for closing just before
            // the end still gets its turn.
            wake.wait(l, [this] { return quit || ! jobs.empty(); });
            if (jobs.empty())
                break;
            auto job = std::move(jobs.front());
            jobs.pop_front();
            // The job runs without the lock: it may take seconds, and a post() from the message
            // thread must not wait that long.
            l.unlock();
            job();
            l.lock();
        }
        // Set under the lock as the thread's last act, so the join() that follows in the
        // destructor returns almost at once.
        finished = true;
        ended.notify_all();
    }

    std::mutex lock;
    std::condition_variable wake, ended;
    std::deque<std::function<void()>> jobs;
    bool quit = false, finished = false;
    // Has to stay the last member: the thread starts while the constructor is still initialising,
    // and uses the lock, the queue and the flags straight away.
    std::thread thread;
};

// Writes out what is still queued and then closes. The flush can block on a bus that does not
// read, so this is called on the worker or on a thread made for it. Null is accepted, for a
// connection that never came up.
void closeBus(sd_bus* bus)
{
    if (bus != nullptr)
        sd_bus_flush_close_unref(bus);
}

// The message being answered frees itself.
struct Message
{
    // Null until reply() has created the message. Unreferencing null does nothing, so a creation
    // that failed needs no branch of its own.
    sd_bus_message* m = nullptr;
    ~Message() { sd_bus_message_unref(m); }
};

} // namespace

// ---------------------------------------------------------------------------------------------

struct AtspiBridge::Impl final : std::enable_shared_from_this<Impl>, private atspi::Output, private juce::Timer
{
    explicit Impl(Options o) : options(std::move(o)), objects(*this, { options.applicationName, "JUCE", {}, {} }) {}

    ~Impl() override
    {
        // Queues the farewell to the registry and posts the close; the worker still runs that job
        // while it is being destroyed.
        stopServing(true);
        // The status object can wait on a bus when it ends, so it is given to the worker too. The
        // worker is the first member to be destroyed and empties its queue in doing so.
        if (status != nullptr)
            worker.post([s = std::move(status)]() mutable { s.reset(); });
    }

    // -- Following the switches ---------------------------------------------------------------

    void follow()
    {
        // Makes the status reader on the worker and installs it through the message loop. A change
        // reported before the installation finds `status` still null and does nothing; the
        // statusChanged() that follows the installation then takes in the switches as they are.
        std::weak_ptr<Impl> weak = weak_from_this();
        worker.post([weak, address = options.sessionBus] {
            // Only posts, so it does not matter on which thread it is called. The weak pointer is
            // resolved later, on the message thread.
            auto changed = [weak] {
                juce::MessageManager::callAsync([weak] {
                    if (auto self = weak.lock())
                        self->statusChanged();
                });
            };
            auto made = std::make_shared<ScreenReaderStatus>(address, changed);
            juce::MessageManager::callAsync([weak, made]() mutable {
                if (auto self = weak.lock())
                {
                    self->status = std::move(made);
                    self->statusChanged();
                }
                else
                {
                    // (Its end flushes a bus: never on the message thread.)
                    std::thread([s = std::move(made)]() mutable { s.reset(); }).detach();
                }
            });
        });
    }

    // Either switch is enough. While `status` is null, that is until follow() has done its work,
    // the answer is no.
    bool wanted() const { return status != nullptr && (status->isActive() || status->isAccessibilityEnabled()); }

    // Brings the connection in line with the switches and may be called as often as one likes.
    // While an attempt is running it starts no second one and leaves the decision to connected(),
    // which asks wanted() again.
    void statusChanged()
    {
        if (wanted())
        {
            if (bus == nullptr && ! connecting)
                connect();
        }
        else if (bus != nullptr)
        {
            stopServing(true);
        }
    }

    // -- Connecting (on the worker) ----------------------------------------------------------

    struct Connected
    {
        // What open() brings back from the worker: either a started bus with the slots of its
        // tables and matches, or a null bus with the reason in `problem`. The struct frees nothing
        // by itself, so whoever receives it must serve the bus or release the slots and close it.
        sd_bus* bus = nullptr;
        // Unreferenced before the bus is closed, wherever a connection is given up.
        std::vector<sd_bus_slot*> slots;
        juce::String problem;
    };

    void connect()
    {
        // Set before the job is posted and cleared in connected(), so that a change of the
        // switches in between cannot open a second connection.
        connecting = true;
        std::weak_ptr<Impl> weak = weak_from_this();
        // `self` is only passed on as the handlers' user data. The job must not read the bridge's
        // state through it, since that belongs to the message thread; the address is copied for
        // the same reason.
        worker.post([weak, self = this, address = options.sessionBus] {
            auto made = std::make_shared<Connected>(open(address, self));
            juce::MessageManager::callAsync([weak, made] {
                auto me = weak.lock();
                if (me == nullptr)
                {
                    // The worker has ended with its bridge, so the connection is closed on a
                    // thread made for that alone.
                    std::thread([made] {
                        for (auto* s : made->slots)
                            sd_bus_slot_unref(s);
                        closeBus(made->bus);
                    }).detach();
                    return;
                }
                me->connected(*made);
            });
        });
    }

    // Runs on the worker, since connecting and calling both wait for the other side. A bus that
    // cannot be opened, a failed call and an empty answer all give an empty string, which open()
    // turns into the problem to report.
    static juce::String askAddress(const juce::String& sessionAddress)
    {
        // With a session address given, the environment is passed over; otherwise a bridge set to
        // another bus would end up on the user's own.
        if (sessionAddress.isEmpty())
            if (const char* own = std::getenv("AT_SPI_BUS_ADDRESS"); own != nullptr && *own != '\0')
                return own;
        sd_bus* session = nullptr;
        int r = 0;
        if (sessionAddress.isEmpty())
            r = sd_bus_open_user(&session);
        else if ((r = sd_bus_new(&session)) >= 0)
        {
            // A bus with an address of its own is set up by hand. As a bus client it greets the
            // daemon with Hello when it starts, and without that greeting it could not make calls
            // through the daemon.
            if ((r = sd_bus_set_address(session, sessionAddress.toRawUTF8())) >= 0
                && (r = sd_bus_set_bus_client(session, 1)) >= 0)
                r = sd_bus_start(session);
        }
        juce::String address;
        if (r >= 0)
        {
            sd_bus_message* reply = nullptr;
            sd_bus_error error = SD_BUS_ERROR_NULL;
            // Points into the reply once it is read, so it is copied into `address` before the
            // reply is freed.
            const char* text = nullptr;
            if (sd_bus_call_method(session, "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", &error, &reply, "") >= 0
                && sd_bus_message_read(reply, "s", &text) > 0 && text != nullptr)
                address = text;
            sd_bus_error_free(&error);
            sd_bus_message_unref(reply);
        }
        closeBus(session);
        return address;
    }

    // Opens the accessibility bus, waits for its welcome (the unique name) and sets up the
    // objects and the signals the bridge hears; the bus is handed to the message thread after.
    static Connected open(const juce::String& sessionAddress, Impl* owner)
    {
        // A failure returns a null bus and a text and leaves nothing open; a success returns a
        // started bus and its slots.
        Connected c;
        const auto address = askAddress(sessionAddress);
        if (address.isEmpty())
        {
            c.problem = "the accessibility bus's address could not be found";
            return c;
        }
        // (Trusted: sd-bus would otherwise answer only privileged callers. Who may reach the
        // application is the accessibility bus's own policy: its user's clients.)
        if (sd_bus_new(&c.bus) < 0 || sd_bus_set_address(c.bus, address.toRawUTF8()) < 0
            || sd_bus_set_bus_client(c.bus, 1) < 0 || sd_bus_set_trusted(c.bus, 1) < 0 || sd_bus_start(c.bus) < 0)
        {
            // The exchange leaves null in c.bus, by which connected() recognises the failure. The
            // bus may be null already, if creating it was the step that failed.
            closeBus(std::exchange(c.bus, nullptr));
            c.problem = "the accessibility bus " + address + " could not be reached";
            return c;
        }
        const char* unique = nullptr;
        // The unique name exists once the daemon has answered the greeting. No new round begins
        // after five seconds or after an error, and `unique` is then still null. No table or match
        // is set up yet, so nothing processed here can reach the tree from this thread.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (sd_bus_get_unique_name(c.bus, &unique) < 0 && std::chrono::steady_clock::now() < deadline)
        {
            if (sd_bus_process(c.bus, nullptr) < 0)
                break;
            // The time is in microseconds: a tenth of a second for each wait.
            sd_bus_wait(c.bus, 100 * 1000);
        }
        // Tables first, then matches. If one of them fails, those set up before it are already in
        // c.slots and are released below.
        if (unique == nullptr || ! owner->addObjects(c.bus, c.slots) || ! owner->addSignals(c.bus, c.slots))
        {
            for (auto* s : c.slots)
                sd_bus_slot_unref(s);
            c.slots.clear();
            closeBus(std::exchange(c.bus, nullptr));
            c.problem = "the accessibility bus " + address + " did not welcome the application";
        }
        return c;
    }

    // Takes over the worker's result on the message thread. After a failure it tries again in 1,
    // 2, 4, 8 and 16 seconds and from then on every 30. The retry goes through statusChanged(), so
    // it does nothing if the switches are off by then or a bus is open.
    void connected(Connected& c)
    {
        connecting = false;
        if (c.bus == nullptr)
        {
            warnOnce(c.problem);
            // Tried again while the switches still ask for it, each time later.
            retryMs = retryMs == 0 ? 1000 : std::min(retryMs * 2, 30000);
            std::weak_ptr<Impl> weak = weak_from_this();
            juce::Timer::callAfterDelay(retryMs, [weak] {
                if (auto self = weak.lock())
                    self->statusChanged();
            });
            return;
        }
        // After a success the delays start over at one second.
        retryMs = 0;
        // The switches may have gone off while the worker was connecting. The new bus is then
        // closed again without having been registered.
        if (! wanted())
        {
            worker.post([c] {
                for (auto* s : c.slots)
                    sd_bus_slot_unref(s);
                closeBus(c.bus);
            });
            return;
        }
        startServing(c.bus, std::move(c.slots));
    }

    // Writes one line in the life of the bridge; later failures of the retries say nothing more.
    void warnOnce(const juce::String& problem)
    {
        if (warned)
            return;
        warned = true;
        const auto line = "Screen readers cannot reach the application: " + problem;
        if (options.warn)
            options.warn(line);
        else
            std::fprintf(stderr, "%s\n", line.toRawUTF8());
    }

    // -- Serving (message thread) ---------------------------------------------------------------

    void startServing(sd_bus* b, std::vector<sd_bus_slot*> s)
    {
        // From here until stopServing() the message thread alone works the bus. `name` is filled
        // before anything is sent, since the registration and the references to our objects are
        // built from it.
        bus = b;
        slots = std::move(s);
        const char* unique = nullptr;
        sd_bus_get_unique_name(bus, &unique);
        name = unique != nullptr ? unique : "";
        // The descriptor belongs to sd-bus. It is watched here, but not closed.
        fd = sd_bus_get_fd(bus);
        // Wakes the loop after a turn that ended at its limit. The messages left over may already
        // lie in sd-bus's own queue, and then the socket is not readable and would wake nobody.
        againFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        if (againFd >= 0)
            juce::LinuxEventLoop::registerFdCallback(againFd, [this](int) {
                // Reading sets the counter back to zero. Without it the descriptor would stay
                // readable and the loop would call this over and over.
                std::uint64_t n = 0;
                [[maybe_unused]] const auto got = ::read(againFd, &n, sizeof n);
                process();
                // One event descriptor serves the bus and the peers and does not tell which of
                // them has work left, so each peer still watched gets a turn. A mask of 0 marks a
                // peer whose client has gone and which only waits to be removed.
                for (size_t i = 0; i < peers.size(); ++i)
                    if (peers[i]->mask != 0)
                        processPeer(*peers[i]);
            });
        mask = 0;
        objects.start();
        // The socket is ready before the registration makes the application known to clients.
        listenForPeers();
        embed();
        // The matches have been in place since open(), so no listener is missed: one that
        // registers before the registry answers is in the answer, and a later one comes as a
        // signal.
        askRegisteredEvents();
        askKeystrokeListeners();
        // Comes last, because the calls above may have left output in the queue, which needs the
        // descriptor watched for writing, and their time-outs need the timer.
        updateInterest();
    }

    // Ends serving at once and leaves the flush and the close to the worker. Without a bus it does
    // nothing, so a second call is harmless. `unembed` is false for a connection that is already
    // lost, where the farewell could not be sent.
    void stopServing(bool unembed)
    {
        if (bus == nullptr)
            return;
        if (unembed && isEmbedded)
        {
            // No reply is asked for, as nobody would be left to read it. The message stays in the
            // queue until the worker flushes the bus.
            sd_bus_message* m = nullptr;
            if (sd_bus_message_new_method_call(bus, &m, registryName, atspi::rootPath, "org.a11y.atspi.Socket", "Unembed") >= 0
                && sd_bus_message_append(m, "(so)", name.toRawUTF8(), atspi::rootPath) >= 0
                && sd_bus_message_set_expect_reply(m, 0) >= 0)
                sd_bus_send(bus, m, nullptr);
            sd_bus_message_unref(m);
        }
        // What could start new work goes first: the timer, the peers and the watched descriptors.
        // Only then is the state taken down that this work would use.
        stopTimer();
        stopListening();
        // A mask of 0 means the descriptor was not registered, so there is nothing to take back.
        if (fd >= 0 && mask != 0)
            juce::LinuxEventLoop::unregisterFdCallback(fd);
        if (againFd >= 0)
        {
            juce::LinuxEventLoop::unregisterFdCallback(againFd);
            ::close(againFd);
        }
        // Cleared before the tree stops: if the tree still sends something while stopping,
        // updateInterest() finds no descriptor and cannot register it again.
        fd = againFd = -1;
        mask = 0;
        objects.stop();
        // The keys held for an answer go on to their windows.
        for (auto& [key, held] : keys)
        {
            // Dropping the slot cancels the pending call, so onKeyAnswer() no longer comes for
            // this key, and frees the call's KeyCookie.
            sd_bus_slot_unref(held.slot);
            deliver(std::move(held.answered), false);
        }
        keys.clear();
        registrations.clear();
        // Back to not known, until the next registry has been asked.
        keystrokeListeners = -1;
        isEmbedded = needEmbed = false;
        desktop = {};
        // Null from here on, which the other methods take as not serving. The bridge keeps no
        // pointer to a bus the worker is closing.
        auto* closing = std::exchange(bus, nullptr);
        worker.post([closing, s = std::move(slots)] {
            for (auto* slot : s)
                sd_bus_slot_unref(slot);
            closeBus(closing);
        });
        slots.clear();
        name.clear();
    }

    // The connection's descriptor is watched for input, and for output only while sd-bus holds
    // some; its next time-out (a call's) is a timer's.
    void updateInterest()
    {
        // Has to run after whatever may have queued output or started a call; otherwise the output
        // could lie unsent or a time-out pass unnoticed.
        if (bus == nullptr)
            return;
        // A negative result is an error and counts as no wish for output. Input is watched in
        // either case.
        const int events = sd_bus_get_events(bus);
        const short wanted = (short) (POLLIN | (events > 0 ? (events & POLLOUT) : 0));
        // Registers anew only on a change. The mask is POLLIN at rest, POLLIN | POLLOUT while
        // output waits, and POLLIN again once it is written. Watching for output all the time
        // would keep the loop awake, since an idle socket is writable.
        if (wanted != mask && fd >= 0)
        {
            if (mask != 0)
                juce::LinuxEventLoop::unregisterFdCallback(fd);
            juce::LinuxEventLoop::registerFdCallback(fd, [this](int) { process(); }, wanted);
            mask = wanted;
        }
        // sd-bus gives an absolute time on the monotonic clock in microseconds, and UINT64_MAX
        // when nothing is waiting.
        std::uint64_t until = 0;
        if (sd_bus_get_timeout(bus, &until) >= 0 && until != UINT64_MAX)
        {
            timespec now {};
            clock_gettime(CLOCK_MONOTONIC, &now);
            const auto nowUs = (std::uint64_t) now.tv_sec * 1000000 + (std::uint64_t) now.tv_nsec / 1000;
            // Rounded up, so that the division does not make the timer early: 1500 us left give
            // (1500 + 999) / 1000 = 2 ms. A time already past gives 0, which becomes 1 below. A
            // wait of more than a minute is cut to 60000 ms and reckoned anew when that is over.
            const auto ms = until > nowUs ? (int) std::min<std::uint64_t>((until - nowUs + 999) / 1000, 60000) : 0;
            startTimer(std::max(1, ms));
        }
        else
        {
            stopTimer();
        }
    }

    // Works as a single shot: process() ends in updateInterest(), which sets the timer again if a
    // call still waits. It is sd_bus_process() that turns an expired call into an error reply for
    // its callback.
    void timerCallback() override
    {
        stopTimer();
        process();
    }

    // One turn: at most `messagesPerTurn` messages; the rest in the next turn.
    void process()
    {
        // A handler can run code of the application, such as an action, that turns the message
        // loop and so comes back here. sd-bus answers a nested sd_bus_process() with an error,
        // which would be taken for a lost bus.
        if (bus == nullptr || processing)
            return;
        {
            const juce::ScopedValueSetter<bool> busy(processing, true);
            int handled = 0;
            // A limit of zero or less counts as one, or the bus would not be served at all.
            for (; handled < std::max(1, options.messagesPerTurn); ++handled)
            {
                const int r = sd_bus_process(bus, nullptr);
                if (r < 0)
                {
                    // The bus is null after this, so the turn ends without asking sd-bus for its
                    // wishes.
                    lost();
                    return;
                }
                // Nothing more to do for now; the descriptor or the timer brings the next turn.
                if (r == 0)
                    break;
            }
            // The loop stopped at its limit and not for want of work. With a limit of 32 and 40
            // messages waiting, 32 are handled now, the event descriptor is written, and the other
            // 8 follow in a later turn, after the window has had its own.
            if (handled >= std::max(1, options.messagesPerTurn) && againFd >= 0)
            {
                const std::uint64_t one = 1;
                [[maybe_unused]] const auto put = ::write(againFd, &one, sizeof one);
            }
        }
        updateInterest();
    }

    // -- Clients of our own (peer to peer) ----------------------------------------------------
    //
    // A client's library asks the application for a connection of its own
    // (Application.GetApplicationBusAddress) and calls it there, without the bus daemon between:
    // half the time of each question. The socket lies in a folder only this user may enter, and
    // a connection from another user is closed before it says anything.

    struct Peer
    {
        // One client's direct connection. The bus owns the accepted descriptor; `fd` only repeats
        // its number for the message loop, and `mask` holds what it is registered for, 0 for not
        // at all.
        sd_bus* bus = nullptr;
        std::vector<sd_bus_slot*> slots;
        int fd = -1;
        short mask = 0;
    };

    // The direct way is optional. Whichever step fails, `peerAddress` stays empty, and
    // GetApplicationBusAddress answers an empty string.
    void listenForPeers()
    {
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        std::string folder = std::string(runtime != nullptr && *runtime != '\0' ? runtime : "/tmp") + "/tessiv-atspi-XXXXXX";
        // mkdtemp() writes the final name over the X's in place and makes the folder accessible to
        // its owner alone.
        if (::mkdtemp(folder.data()) == nullptr)
            return;
        peerFolder = folder;
        const auto path = folder + "/socket";
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        // The path and its closing zero must fit into sun_path, which has 108 bytes on Linux. The
        // folder just made is removed later by stopListening().
        if (path.size() >= sizeof address.sun_path)
            return;
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        listenFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (listenFd < 0 || ::bind(listenFd, (const sockaddr*) &address, sizeof address) != 0 || ::listen(listenFd, 8) != 0)
        {
            // `peerAddress` is still empty at this point, by which stopListening() knows that no
            // callback was registered for the socket.
            stopListening();
            return;
        }
        peerAddress = "unix:path=" + juce::String(path);
        juce::LinuxEventLoop::registerFdCallback(listenFd, [this](int) { acceptPeers(); });
    }

    // Serves as the clean-up of a listenForPeers() that got only half way, too, so each part is
    // taken down only if it was set up.
    void stopListening()
    {
        // The callbacks registered for the peers point at them, so dropPeer() takes those back
        // before clear() frees the objects.
        for (auto& peer : peers)
            dropPeer(*peer);
        peers.clear();
        if (listenFd >= 0)
        {
            if (peerAddress.isNotEmpty())
                juce::LinuxEventLoop::unregisterFdCallback(listenFd);
            ::close(listenFd);
        }
        listenFd = -1;
        if (! peerFolder.empty())
        {
            ::unlink((peerFolder + "/socket").c_str());
            ::rmdir(peerFolder.c_str());
        }
        peerFolder.clear();
        peerAddress.clear();
    }

    void acceptPeers()
    {
        // Takes what connections there are. The listening socket does not block, so accept4()
        // fails instead of waiting when none is left, and that ends the loop.
        for (;;)
        {
            const int client = ::accept4(listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (client < 0)
                return;
            // The kernel tells which user is at the other end of the socket.
            ucred credentials {};
            socklen_t length = sizeof credentials;
            // Sixteen clients are served at a time; a further one is closed at once.
            if (peers.size() >= 16 || ::getsockopt(client, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0
                || credentials.uid != ::geteuid())
            {
                ::close(client);
                continue;
            }
            auto peer = std::make_unique<Peer>();
            sd_id128_t id {};
            // The application plays the server in this handshake, which needs an identifier of its
            // own. The one descriptor serves for both input and output. The tables are the same as
            // on the accessibility bus, but there is no registry here whose signals could be
            // matched.
            if (sd_id128_randomize(&id) < 0 || sd_bus_new(&peer->bus) < 0 || sd_bus_set_fd(peer->bus, client, client) < 0
                || sd_bus_set_server(peer->bus, 1, id) < 0 || sd_bus_set_trusted(peer->bus, 1) < 0
                || sd_bus_start(peer->bus) < 0 || ! addObjects(peer->bus, peer->slots))
            {
                if (peer->bus == nullptr)
                    ::close(client);
                dropPeer(*peer);
                continue;
            }
            peer->fd = client;
            peers.push_back(std::move(peer));
            // Registered only after the peer lies in `peers`, because its callback looks for it
            // there before using it.
            watchPeer(*peers.back());
        }
    }

    // The counterpart of updateInterest() for a peer. It sets no timer, because calls go only from
    // the client to us on this connection and none of ours waits for an answer.
    void watchPeer(Peer& peer)
    {
        const int events = sd_bus_get_events(peer.bus);
        const short wanted = (short) (POLLIN | (events > 0 ? (events & POLLOUT) : 0));
        if (wanted == peer.mask)
            return;
        if (peer.mask != 0)
            juce::LinuxEventLoop::unregisterFdCallback(peer.fd);
        // The callback keeps the bare address. It stays the same when `peers` grows, as the vector
        // holds pointers and not the peers themselves.
        auto* p = &peer;
        juce::LinuxEventLoop::registerFdCallback(peer.fd, [this, p](int) {
            // JUCE gathers a turn's callbacks before it calls any, and one before this one may
            // have dropped the peer (the bus went, or both switches went off).
            if (std::any_of(peers.begin(), peers.end(), [p](const auto& live) { return live.get() == p; }))
                processPeer(*p);
        }, wanted);
        peer.mask = wanted;
    }

    void processPeer(Peer& peer)
    {
        // The flag is shared with process(), so a handler of one connection is not entered while a
        // handler of another is still running.
        if (processing || peer.bus == nullptr)
            return;
        {
            const juce::ScopedValueSetter<bool> busy(processing, true);
            int handled = 0;
            for (; handled < std::max(1, options.messagesPerTurn); ++handled)
            {
                const int r = sd_bus_process(peer.bus, nullptr);
                if (r < 0)
                {
                    // The client went: its connection goes after this turn.
                    auto* gone = &peer;
                    // The removal is put off because the caller still holds a reference to this
                    // peer, and the loop in startServing() may be walking through `peers`. The
                    // peer is looked up again then, as stopServing() may have removed it in the
                    // meantime.
                    juce::MessageManager::callAsync([this, gone, alive = std::weak_ptr<Impl>(weak_from_this())] {
                        if (alive.lock() == nullptr)
                            return;
                        const auto it = std::find_if(peers.begin(), peers.end(), [gone](auto& p) { return p.get() == gone; });
                        if (it != peers.end())
                        {
                            dropPeer(**it);
                            peers.erase(it);
                        }
                    });
                    // Taken back at once: a socket closed at the other end stays readable and
                    // would wake the loop again and again until the removal.
                    if (peer.mask != 0)
                        juce::LinuxEventLoop::unregisterFdCallback(peer.fd);
                    // Also tells dropPeer() not to unregister a second time.
                    peer.mask = 0;
                    return;
                }
                if (r == 0)
                    break;
            }
            // Uses the same event descriptor as the bus, whose callback gives the peers their turn
            // as well.
            if (handled >= std::max(1, options.messagesPerTurn) && againFd >= 0)
            {
                const std::uint64_t one = 1;
                [[maybe_unused]] const auto put = ::write(againFd, &one, sizeof one);
            }
        }
        // The replies of this turn may have left output in the queue, or an earlier rest may have
        // been written.
        watchPeer(peer);
    }

    // Leaves the Peer empty, so that a second call finds nothing to do. Taking it out of `peers`
    // is the caller's part.
    void dropPeer(Peer& peer)
    {
        // The callback goes before the bus does: closing gives the descriptor's number back to the
        // system, which may hand it to another file.
        if (peer.mask != 0)
            juce::LinuxEventLoop::unregisterFdCallback(peer.fd);
        peer.mask = 0;
        for (auto* slot : peer.slots)
            sd_bus_slot_unref(slot);
        peer.slots.clear();
        // A client that is no longer read cannot hold the window: nothing is flushed to it.
        if (peer.bus != nullptr)
            sd_bus_close_unref(peer.bus);
        peer.bus = nullptr;
    }

    void lost()
    {
        // (Called inside process(): the bus is closed on the worker, after this turn.)
        stopServing(false);
        // The bus is null by now, so statusChanged() will connect anew. It is posted and not
        // called, because process() is still on the stack.
        if (wanted())
        {
            std::weak_ptr<Impl> weak = weak_from_this();
            juce::MessageManager::callAsync([weak] {
                if (auto self = weak.lock())
                    self->statusChanged();
            });
        }
    }

    // -- The registry ---------------------------------------------------------------------------

    void embed()
    {
        // Registers the root object under our unique name. The answer, read in onEmbedded(), names
        // the desktop object that becomes the root's parent. `needEmbed` is cleared first, so that
        // only a failure of this attempt sets it again.
        sd_bus_message* m = nullptr;
        needEmbed = false;
        if (sd_bus_message_new_method_call(bus, &m, registryName, atspi::rootPath, "org.a11y.atspi.Socket", "Embed") >= 0
            && sd_bus_message_append(m, "(so)", name.toRawUTF8(), atspi::rootPath) >= 0)
            sd_bus_call_async(bus, nullptr, m, &Impl::onEmbedded, this, 0);
        sd_bus_message_unref(m);
    }

    static int onEmbedded(sd_bus_message* m, void* userdata, sd_bus_error*)
    {
        auto& self = *static_cast<Impl*>(userdata);
        const char *desktopName = nullptr, *desktopPath = nullptr;
        if (sd_bus_message_is_method_error(m, nullptr) || sd_bus_message_read(m, "(so)", &desktopName, &desktopPath) <= 0)
        {
            // Left to onRegistryOwner(), which registers again when the registry next gets an
            // owner.
            self.needEmbed = true;
            return 0;
        }
        // Copied into strings of our own, since the pointers are valid only as long as the
        // message.
        self.desktop = { desktopName, desktopPath };
        self.isEmbedded = true;
        return 0;
    }

    void askRegisteredEvents()
    {
        sd_bus_call_method_async(bus, nullptr, registryName, registryPath, registryInterface, "GetRegisteredEvents",
                                 &Impl::onRegisteredEvents, this, "");
    }

    static int onRegisteredEvents(sd_bus_message* m, void* userdata, sd_bus_error*)
    {
        auto& self = *static_cast<Impl*>(userdata);
        // After an error the list stays as it is, and only the signals go on changing it.
        if (sd_bus_message_is_method_error(m, nullptr) || sd_bus_message_enter_container(m, SD_BUS_TYPE_ARRAY, "(ss)") <= 0)
            return 0;
        // The answer is the full list and takes the place of what signals have added before it;
        // keeping those would count them twice.
        self.registrations.clear();
        const char *client = nullptr, *event = nullptr;
        while (sd_bus_message_read(m, "(ss)", &client, &event) > 0)
            self.registrations.push_back({ client, event });
        return 0;
    }

    void askKeystrokeListeners()
    {
        sd_bus_call_method_async(bus, nullptr, registryName, controllerPath, controllerInterface, "GetKeystrokeListeners",
                                 &Impl::onKeystrokeListeners, this, "");
    }

    static int onKeystrokeListeners(sd_bus_message* m, void* userdata, sd_bus_error*)
    {
        auto& self = *static_cast<Impl*>(userdata);
        // A registry that cannot say is offered every key.
        if (sd_bus_message_is_method_error(m, nullptr)
            || sd_bus_message_enter_container(m, SD_BUS_TYPE_ARRAY, "(souua(iisi)u(bbb))") <= 0)
        {
            self.keystrokeListeners = -1;
            return 0;
        }
        // Only the number matters. Zero lets offerKey() return at once, so that keys are not held
        // up when nobody listens. The entries are skipped whole by their signature, which has to
        // match the registry's.
        int count = 0;
        while (sd_bus_message_skip(m, "(souua(iisi)u(bbb))") > 0)
            ++count;
        self.keystrokeListeners = count;
        return 0;
    }

    static int onListenerRegistered(sd_bus_message* m, void* userdata, sd_bus_error*)
    {
        auto& self = *static_cast<Impl*>(userdata);
        const char *client = nullptr, *event = nullptr;
        // A pair registered twice is kept twice. onListenerDeregistered() takes out a single
        // entry, so the other still counts.
        if (sd_bus_message_read(m, "ss", &client, &event) > 0)
            self.registrations.push_back({ client, event });
        return 0;
    }

    static int onListenerDeregistered(sd_bus_message* m, void* userdata, sd_bus_error*)
    {
        auto& self = *static_cast<Impl*>(userdata);
        const char *client = nullptr, *event = nullptr;
        if (sd_bus_message_read(m, "ss", &client, &event) > 0)
        {
            auto& list = self.registrations;
            // The search stops at the first match. A pair that is not in the list, because it was
            // never seen, changes nothing.
            const auto it = std::find_if(list.begin(), list.end(),
                                         [&](const auto& r) { return r.first == client && r.second == event; });
            if (it != list.end())
                list.erase(it);
        }
        return 0;
    }

    // What the signal says is passed over and the registry is asked for its list again. One
    // handler can so serve both the coming and the going of a listener, and the count cannot
    // drift.
    static int onKeystrokeListenersChanged(sd_bus_message*, void* userdata, sd_bus_error*)
    {
        static_cast<Impl*>(userdata)->askKeystrokeListeners();
        return 0;
    }

    // NameOwnerChanged(name, old, new) for the registry: gone, it forgets what was registered;
    // back, the application registers again.
    static int onRegistryOwner(sd_bus_message* m, void* userdata, sd_bus_error*)
    {
        auto& self = *static_cast<Impl*>(userdata);
        const char *who = nullptr, *before = nullptr, *after = nullptr;
        // The match takes in the changes of any name on the bus, so the other names are sorted out
        // here.
        if (sd_bus_message_read(m, "sss", &who, &before, &after) <= 0 || std::strcmp(who, registryName) != 0)
            return 0;
        // An empty new owner means that the name was given up.
        if (after[0] == '\0')
        {
            self.registrations.clear();
            // Zero and not -1: a key must not wait for a registry that is not there.
            self.keystrokeListeners = 0;
            self.isEmbedded = false;
            self.needEmbed = true;
            self.desktop = {};
            return 0;
        }
        // Set when the registry went, or when an earlier Embed was answered with an error. The
        // registrations and the key listeners are asked for anew, as a new registry starts with
        // lists of its own.
        if (self.needEmbed)
        {
            self.embed();
            self.askRegisteredEvents();
            self.askKeystrokeListeners();
        }
        return 0;
    }

    // -- Output: events and the clients' cache --------------------------------------------------

    bool listens(const atspi::EventName& event, std::string_view detail) const override
    {
        // One registration that fits is enough, whichever client made it: the signal goes out once
        // and the bus daemon spreads it.
        for (const auto& [client, registration] : registrations)
            if (atspi::registrationTakes(registration, event, detail))
                return true;
        return false;
    }

    void send(const atspi::Event& e) override
    {
        if (bus == nullptr)
            return;
        // The body of an event is a text, two numbers, a variant and a dictionary of properties,
        // which is left empty here.
        sd_bus_message* m = nullptr;
        const auto path = pathOf(e.source);
        const std::string interface(e.name.interface), member(e.name.member);
        // Later steps run only while the earlier ones succeeded, so a message that could not be
        // finished is dropped and not sent half filled.
        int r = sd_bus_message_new_signal(bus, &m, path.c_str(), interface.c_str(), member.c_str());
        if (r >= 0)
            r = sd_bus_message_append(m, "sii", e.detail.toRawUTF8(), e.detail1, e.detail2);
        if (r >= 0)
        {
            // The variant cannot be left out, so an event without a value carries the integer 0.
            // An object travels as a reference, our unique name and the path.
            switch (e.value)
            {
                case atspi::Event::Value::none: r = sd_bus_message_append(m, "v", "i", 0); break;
                case atspi::Event::Value::text: r = sd_bus_message_append(m, "v", "s", e.text.toRawUTF8()); break;
                case atspi::Event::Value::number: r = sd_bus_message_append(m, "v", "d", e.number); break;
                case atspi::Event::Value::object:
                {
                    const auto object = pathOf(e.object);
                    r = sd_bus_message_append(m, "v", "(so)", name.toRawUTF8(), object.c_str());
                    break;
                }
            }
        }
        if (r >= 0)
            r = sd_bus_message_append(m, "a{sv}", 0);
        if (r >= 0)
            sd_bus_send(bus, m, nullptr);
        sd_bus_message_unref(m);
        // Outside a turn nobody else would see that output was left in the queue. process() does
        // this by itself at its end.
        if (! processing)
            updateInterest();
    }

    void added(ObjectId object) override
    {
        if (bus == nullptr)
            return;
        // Goes out without asking listens(): clients fill their cache with GetItems and rely on
        // these signals to keep it current.
        sd_bus_message* m = nullptr;
        if (sd_bus_message_new_signal(bus, &m, atspi::cachePath, "org.a11y.atspi.Cache", "AddAccessible") >= 0
            && appendCacheItem(m, object) >= 0)
            sd_bus_send(bus, m, nullptr);
        sd_bus_message_unref(m);
        if (! processing)
            updateInterest();
    }

    void removed(ObjectId object) override
    {
        if (bus == nullptr)
            return;
        sd_bus_message* m = nullptr;
        // Only the reference is sent. The path is built from the number alone, so it does not
        // matter whether the tree still knows the object.
        const auto path = pathOf(object);
        if (sd_bus_message_new_signal(bus, &m, atspi::cachePath, "org.a11y.atspi.Cache", "RemoveAccessible") >= 0
            && sd_bus_message_append(m, "(so)", name.toRawUTF8(), path.c_str()) >= 0)
            sd_bus_send(bus, m, nullptr);
        sd_bus_message_unref(m);
        if (! processing)
            updateInterest();
    }

    // -- Replies --------------------------------------------------------------------------------

    int appendReference(sd_bus_message* m, ObjectId object) const
    {
        // A reference is the pair of a connection's unique name and a path on it, and holds only
        // as long as this connection does.
        const auto path = pathOf(object);
        return sd_bus_message_append(m, "(so)", name.toRawUTF8(), path.c_str());
    }

    // Stands for no object. The signature demands a reference in this place, so a pair with the
    // null path is sent.
    int appendNull(sd_bus_message* m) const { return sd_bus_message_append(m, "(so)", name.toRawUTF8(), atspi::nullPath); }

    int appendOptional(sd_bus_message* m, std::optional<ObjectId> object) const
    {
        return object.has_value() ? appendReference(m, *object) : appendNull(m);
    }

    int appendParent(sd_bus_message* m, ObjectId object)
    {
        // The root's parent lives in another process: it is the desktop object the registry gave
        // in its answer to Embed. Until that answer has come, a null reference without a name
        // takes its place.
        if (object == atspi::rootId)
        {
            if (isEmbedded)
                return sd_bus_message_append(m, "(so)", desktop.first.c_str(), desktop.second.c_str());
            return sd_bus_message_append(m, "(so)", "", atspi::nullPath);
        }
        return appendReference(m, objects.parent(object));
    }

    int appendStates(sd_bus_message* m, ObjectId object)
    {
        const auto s = objects.states(object);
        // The states travel as an array of two 32-bit words, the low one first. The 2 is the
        // array's length, which sd-bus expects before the elements.
        return sd_bus_message_append(m, "au", 2, s.low(), s.high());
    }

    int appendInterfaces(sd_bus_message* m, ObjectId object)
    {
        int r = sd_bus_message_open_container(m, SD_BUS_TYPE_ARRAY, "s");
        // After an error the remaining names are passed over and the container stays open; the
        // negative result makes the caller drop the message.
        for (const auto& i : objects.interfaces(object))
            if (r >= 0)
                r = sd_bus_message_append(m, "s", i.toRawUTF8());
        return r >= 0 ? sd_bus_message_close_container(m) : r;
    }

    // ((so) self, (so) application, (so) parent, i index, i children, as interfaces, s name,
    // u role, s description, au states)
    int appendCacheItem(sd_bus_message* m, ObjectId object)
    {
        // Clients read these fields by position, so order and types must stay as they are in the
        // signature. The same signature stands in cacheMethod() and, for GetItems and
        // AddAccessible, in addObjects().
        int r = sd_bus_message_open_container(m, SD_BUS_TYPE_STRUCT, "(so)(so)(so)iiassusau");
        if (r >= 0)
            r = appendReference(m, object);
        if (r >= 0)
            r = appendReference(m, atspi::rootId);
        if (r >= 0)
            r = appendParent(m, object);
        if (r >= 0)
            r = sd_bus_message_append(m, "ii", objects.indexInParent(object), objects.childCount(object));
        if (r >= 0)
            r = appendInterfaces(m, object);
        if (r >= 0)
            r = sd_bus_message_append(m, "sus", objects.name(object).toRawUTF8(), (std::uint32_t) objects.role(object),
                                      objects.description(object).toRawUTF8());
        if (r >= 0)
            r = appendStates(m, object);
        return r >= 0 ? sd_bus_message_close_container(m) : r;
    }

    // -- Objects on the bus -------------------------------------------------------------------

    enum class Face
    {
        accessible,
        application,
        component,
        action,
        value,
        text,
        editableText,
        table,
        tableCell,
        selection
    };

    // Tells which interfaces an object has at this moment. The tree is asked anew each time, so a
    // control that gains or loses a value or a text changes its interfaces without any
    // registration. A new Face needs a case here and a table in addObjects().
    bool has(ObjectId object, Face face)
    {
        if (! objects.exists(object))
            return false;
        const bool isRoot = object == atspi::rootId;
        switch (face)
        {
            case Face::accessible: return true;
            // The application's interface belongs to the root alone, and the interfaces below
            // belong to the other objects; only Accessible is common to both.
            case Face::application: return isRoot;
            case Face::component: return ! isRoot;
            case Face::action: return ! isRoot && ! objects.actions(object).empty();
            case Face::value: return ! isRoot && objects.value(object).has_value();
            case Face::text: return ! isRoot && objects.hasText(object);
            case Face::editableText: return ! isRoot && objects.editable(object);
            case Face::table:
            case Face::selection: return ! isRoot && objects.hasTable(object);
            case Face::tableCell: return ! isRoot && objects.hasCell(object);
        }
        return false;
    }

    // sd-bus calls this for a path below the prefix. The interface is a template parameter because
    // the user data is already taken by the bridge. Zero says that this object does not have the
    // interface. Otherwise the handler gets the bridge as its user data and works out the object
    // from the path once more.
    template <Face face>
    static int find(sd_bus*, const char* path, const char*, void* userdata, void** found, sd_bus_error*)
    {
        auto& self = *static_cast<Impl*>(userdata);
        const auto object = objectOfPath(path);
        if (! object.has_value() || ! self.has(*object, face))
            return 0;
        *found = &self;
        return 1;
    }

    // The fallback to the root does not come into play after find(), which has already read a
    // number from the same path.
    static ObjectId objectOf(sd_bus_message* m) { return objectOfPath(sd_bus_message_get_path(m)).value_or(atspi::rootId); }

    static int reply(sd_bus_message* call, const std::function<int(sd_bus_message*)>& fill)
    {
        // Builds and sends the answer within the handler. A negative result from creating, filling
        // or sending goes back to sd-bus, which answers the caller with an error instead; 1 says
        // that the call has been dealt with. `Message` frees the answer either way.
        Message answer;
        int r = sd_bus_message_new_method_return(call, &answer.m);
        if (r >= 0)
            r = fill(answer.m);
        // Without a bus given, the message goes out on the connection it was made for, so the same
        // handlers can serve the accessibility bus and the peers.
        if (r >= 0)
            r = sd_bus_send(nullptr, answer.m, nullptr);
        return r < 0 ? r : 1;
    }

    static int invalid(sd_bus_error* error, const char* what)
    {
        // Fills in the error and gives a negative number, which the handlers return as it is.
        return sd_bus_error_set(error, SD_BUS_ERROR_INVALID_ARGS, what);
    }

    // Accessible ------------------------------------------------------------------------------

    static int accessibleProperty(sd_bus*, const char* path, const char*, const char* property, sd_bus_message* out,
                                  void* userdata, sd_bus_error*)
    {
        auto& self = *static_cast<Impl*>(userdata);
        const auto object = objectOfPath(path).value_or(atspi::rootId);
        auto& t = self.objects;
        // One getter serves the six properties of the table and tells them apart by name. A
        // property added to the table needs a branch here too, or reading it ends in -EINVAL.
        const std::string_view p(property);
        if (p == "Name")
            return sd_bus_message_append(out, "s", t.name(object).toRawUTF8());
        if (p == "Description")
            return sd_bus_message_append(out, "s", t.description(object).toRawUTF8());
        if (p == "Parent")
            return self.appendParent(out, object);
        if (p == "ChildCount")
            return sd_bus_message_append(out, "i", t.childCount(object));
        if (p == "Locale")
            return sd_bus_message_append(out, "s", t.locale().toRawUTF8());
        if (p == "AccessibleId")
            return sd_bus_message_append(out, "s", t.accessibleId(object).toRawUTF8());
        return -EINVAL;
    }

    static int accessibleMethod(sd_bus_message* m, void* userdata, sd_bus_error* error)
    {
        auto& self = *static_cast<Impl*>(userdata);
        auto& t = self.objects;
        const auto object = objectOf(m);
        // One handler serves all methods of the interface and branches by name. sd-bus has already
        // compared the call's arguments with the signature in the table, so the formats read here
        // must follow the table.
        const std::string_view member(sd_bus_message_get_member(m));
        if ((member == "GetChildAtIndex" || member == "GetChildren") && self.options.answeringChildren)
            self.options.answeringChildren();
        if (member == "GetChildAtIndex")
        {
            int index = -1;
            if (sd_bus_message_read(m, "i", &index) < 0)
                return invalid(error, "an index");
            const auto list = t.children(object);
            // The children may have changed since the client last counted them, so an index past
            // the end is an ordinary case and is answered with an error.
            if (index < 0 || index >= (int) list.size())
                return invalid(error, "no child at that index");
            return reply(m, [&](sd_bus_message* out) { return self.appendReference(out, list[(size_t) index]); });
        }
        if (member == "GetChildren")
            return reply(m, [&](sd_bus_message* out) {
                int r = sd_bus_message_open_container(out, SD_BUS_TYPE_ARRAY, "(so)");
                for (auto child : t.children(object))
                    if (r >= 0)
                        r = self.appendReference(out, child);
                return r >= 0 ? sd_bus_message_close_container(out) : r;
            });
        if (member == "GetIndexInParent")
            return reply(m, [&](sd_bus_message* out) { return sd_bus_message_append(out, "i", t.indexInParent(object)); });
        // An empty array: no relations between objects are reported.
        if (member == "GetRelationSet")
            return reply(m, [](sd_bus_message* out) { return sd_bus_message_append(out, "a(ua(so))", 0); });
        if (member == "GetRole")
            return reply(m, [&](sd_bus_message* out) { return sd_bus_message_append(out, "u", (std::uint32_t) t.role(object)); });
        // Both names are answered with the same text.
        if (member == "GetRoleName" || member == "GetLocalizedRoleName")
            return reply(m, [&](sd_bus_message* out) {
                return sd_bus_message_append(out, "s", atspi::AtspiTree::roleName(t.role(object)).toRawUTF8());
            });
        if (member == "GetState")
            return reply(m, [&](sd_bus_message* out) { return self.appendStates(out, object); });
        if (member == "GetAttributes")
            return reply(m, [](sd_bus_message* out) { return sd_bus_message_append(out, "a{ss}", 1, "toolkit", "JUCE"); });
        if (member == "GetApplication")
            return reply(m, [&](sd_bus_message* out) { return self.appendReference(out, atspi::rootId); });
        if (member == "GetInterfaces")
            return reply(m, [&](sd_bus_message* out) { return self.appendInterfaces(out, object); });
        return sd_bus_error_set(error, SD_BUS_ERROR_UNKNOWN_METHOD, "unknown method");
    }

    // Application -----------------------------------------------------------------------------

    static int applicationProperty(sd_bus*, const char*, const char*, const char* property, sd_bus_message* out,
                                   void* userdata, sd_bus_error*)
    {
        auto& t = static_cast<Impl*>(userdata)->objects;
        const std::string_view p(property);
        if (p == "ToolkitName")
            return sd_bus_message_append(out, "s", t.application().toolkitName.toRawUTF8());
        if (p == "Version")
            return sd_bus_message_append(out, "s", t.application().toolkitVersion.toRawUTF8());
        if (p == "AtspiVersion")
            return sd_bus_message_append(out, "s", "2.1");
        if (p == "Id")
            return sd_bus_message_append(out, "i", t.applicationId);
        return -EINVAL;
    }

    static int setApplicationId(sd_bus*, const char*, const char*, const char*, sd_bus_message* value, void* userdata,
                                sd_bus_error*)
    {
        int id = 0;
        const int r = sd_bus_message_read(value, "i", &id);
        if (r < 0)
            return r;
        // Id is the only property of this interface that a client can write. The number is stored
        // as it comes and given back by applicationProperty().
        static_cast<Impl*>(userdata)->objects.applicationId = id;
        return 1;
    }

    static int applicationMethod(sd_bus_message* m, void* userdata, sd_bus_error*)
    {
        auto& self = *static_cast<Impl*>(userdata);
        auto& t = self.objects;
        // Empty if listenForPeers() did not get as far as a listening socket.
        if (std::string_view(sd_bus_message_get_member(m)) == "GetApplicationBusAddress")
            return reply(m, [&](sd_bus_message* out) { return sd_bus_message_append(out, "s", self.peerAddress.toRawUTF8()); });
        // The category asked for is read but makes no difference; the one locale of the tree is
        // the answer for any of them.
        std::uint32_t type = 0;
        sd_bus_message_read(m, "u", &type);
        return reply(m, [&](sd_bus_message* out) { return sd_bus_message_append(out, "s", t.locale().toRawUTF8()); });
    }

    // Component -------------------------------------------------------------------------------

    static int componentMethod(sd_bus_message* m, void* userdata, sd_bus_error* error)
    {
        auto& self = *static_cast<Impl*>(userdata);
        auto& t = self.objects;
        const auto object = objectOf(m);
        const std::string_view member(sd_bus_message_get_member(m));
        // A number beyond the known ones is brought down to 2, so 7 becomes 2 and the cast gives
        // one of three values. The argument is unsigned, so nothing lies below 0.
        const auto coordinates = [](std::uint32_t c) { return (atspi::Coordinates) std::min<std::uint32_t>(c, 2); };
        if (member == "GetExtents" || member == "GetPosition")
        {
            std::uint32_t c = 0;
            if (sd_bus_message_read(m, "u", &c) < 0)
                return invalid(error, "coordinates");
            const auto e = t.extents(object, coordinates(c));
            if (member == "GetPosition")
                return reply(m, [&](sd_bus_message* out) { return sd_bus_message_append(out, "ii", e.x, e.y); });
            // Here the four numbers form one struct, (iiii). The Text interface sends the same
            // four as separate values, iiii, and the two must not be mixed up.
            return reply(m, [&](sd_bus_message* out) { return sd_bus_message_append(out, "(iiii)", e.x, e.y, e.width, e.height); });
        }
        if (member == "GetSize")
        {
            const auto e = t.extents(object, atspi::Coordinates::screen);
            return reply(m, [&](sd_bus_message* out) { return sd_bus_message_append(out, "ii", e.width, e.height); });
        }
        if (member == "Contains" || member == "GetAccessibleAtPoint")
        {
            int x = 0, y = 0;
            std::uint32_t c = 0;
            if (sd_bus_message_read(m, "iiu", &x, &y, &c) < 0)
                return invalid(error, "a point");
            if (member == "Contains")
                return reply(m, [&](sd_bus_message* out) {
                    return sd_bus_message_append(out, "b", (int) t.contains(object, x, y, coordinates(c)));
                });
            // A point with no object under it is answered with the null reference and not with an
            // error.
            const auto at = t.objectAt(object, x, y, coordinates(c));
            return reply(m, [&](sd_bus_message* out) { return self.appendOptional(out, at); });
        }
        if (member == "GetLayer")
        {
            // 7 for a component that is a window on the desktop itself, 3 for one inside a window
            // and also for an object without a handler, such as the root would be.
            auto* handler = t.find(object);
            const std::uint32_t layer = handler != nullptr && handler->getComponent().isOnDesktop() ? 7 : 3;
            return reply(m, [&](sd_bus_message* out) { return sd_bus_message_append(out, "u", layer); });
        }
        if (member == "GetMDIZOrder")
            return reply(m, [](sd_bus_message* out) { return sd_bus_message_append(out, "n", (std::int16_t) -1); });
        if (member == "GrabFocus")
        {
            // Done before the reply is built, so that the answer tells how it went.
            const bool done = t.grabFocus(object);
            return reply(m, [&](sd_bus_message* out) { return sd_bus_message_append(out, "b", (int) done); });
        }
        if (member == "GetAlpha")
        {
            // An object without a handler counts as fully opaque.
            auto* handler = t.find(object);
            const double alpha = handler != nullptr ? handler->getComponent().getAlpha() : 1.0;
            return reply(m, [&](sd_bus_message* out) { return sd_bus_message_append(out, "d", alpha); });
        }
        // Where our windows and controls lie is ours to say: moving, sizing and scrolling are refused.
        return reply(m, [](sd_bus_message* out) { return sd_bus_message_append(out, "b", 0); });
    }

    // Action ----------------------------------------------------------------------------------

    static int actionProperty(sd_bus*, const char* path, const char*, const char*, sd_bus_message* out, void* userdata,
                              sd_bus_error*)
    {
        auto& t = static_cast<Impl*>(userdata)->objects;
        return sd_bus_message_append(out, "i", (int) t.actions(objectOfPath(path).value_or(atspi::rootId)).size());
    }

    static int actionMethod(sd_bus_message* m, void* userdata, sd_bus_error* error)
    {
        auto& t = static_cast<Impl*>(userdata)->objects;
        const auto object = objectOf(m);
        const std::string_view member(sd_bus_message_get_member(m));
        const auto list = t.actions(object);
        if (member == "GetActions")
            return reply(m, [&](sd_bus_message* out) {
                // The third string of each entry is the key binding, which is left empty here as
                // it is in the answer to GetKeyBinding.
                int r = sd_bus_message_open_container(out, SD_BUS_TYPE_ARRAY, "(sss)");
                for (const auto& a : list)
                    if (r >= 0)
                        r = sd_bus_message_append(out, "(sss)", a.name.toRawUTF8(), a.description.toRawUTF8(), "");
                return r >= 0 ? sd_bus_message_close_container(out) : r;
            });
        // GetActions, which has no argument, is done above; the methods from here on carry an
        // index.
        int index = -1;
        if (sd_bus_message_read(m, "i", &index) < 0)
            return invalid(error, "an index");
        if (member == "DoAction")
        {
            const bool done = t.doAction(object, index);
            return reply(m, [&](sd_bus_message* out) { return sd_bus_message_append(out, "b", (int) done); });
        }
        if (index < 0 || index >= (int) list.size())
            return invalid(error, "no action at that index");
        const auto& a = list[(size_t) index];
        // Of the methods in the table only GetKeyBinding is left over here, and it gets the empty
        // string.
        const juce::String text = member == "GetName" || member == "GetLocalizedName" ? a.name
                                  : member == "GetDescription"                        ? a.description
                                                                                      : juce::String();
        return reply(m, [&](sd_bus_message* out) { return sd_bus_message_append(out, "s", text.toRawUTF8()); });
    }

    // Value -----------------------------------------------------------------------------------

    static int valueProperty(sd_bus*, const char* path, const char*, const char* property, sd_bus_message* out,
                             void* userdata, sd_bus_error*)
    {
        auto& t = static_cast<Impl*>(userdata)->objects;
        const auto v = t.value(objectOfPath(path).value_or(atspi::rootId));
        if (! v.has_value())
            return -ENOENT;
        const std::string_view p(property);
        if (p == "Text")
            return sd_bus_message_append(out, "s", v->text.toRawUTF8());
        // CurrentValue is what remains when none of the other names fits.
        const double d = p == "MinimumValue" ? v->minimum : p == "MaximumValue" ? v->maximum : p == "MinimumIncrement" ? v->increment : v->current;
        return sd_bus_message_append(out, "d", d);
    }

    // A value the tree refuses (not a number, a read-only value) leaves the value as it is, and
    // is answered without an error all the same: libatspi 2.46 ends the client on an error reply to
    // a property's Set. The client reads the value again and sees it unchanged.
    static int setValue(sd_bus*, const char* path, const char*, const char*, sd_bus_message* value, void* userdata,
                        sd_bus_error*)
    {
        auto& t = static_cast<Impl*>(userdata)->objects;
        double d = 0.0;
        const int r = sd_bus_message_read(value, "d", &d);
        if (r < 0)
            return r;
        t.setValue(objectOfPath(path).value_or(atspi::rootId), d);
        return 1;
    }

    // Text ------------------------------------------------------------------------------------

    static int textProperty(sd_bus*, const char* path, const char*, const char* property, sd_bus_message* out,
                            void* userdata, sd_bus_error*)
    {
        auto& t = static_cast<Impl*>(userdata)->objects;
        const auto object = objectOfPath(path).value_or(atspi::rootId);
        if (std::string_view(property) == "CharacterCount")
            return sd_bus_message_append(out, "i", t.characterCount(object));
        return sd_bus_message_append(out, "i", t.caretOffset(object));
    }

    static int textMethod(sd_bus_message* m, void* userdata, sd_bus_error* error)
    {
        auto& t = static_cast<Impl*>(userdata)->objects;
        const auto object = objectOf(m);
        const std::string_view member(sd_bus_message_get_member(m));
        const auto coordinates = [](std::uint32_t c) { return (atspi::Coordinates) std::min<std::uint32_t>(c, 2); };
        const auto boolean = [&](bool b) { return reply(m, [&](sd_bus_message* out) { return sd_bus_message_append(out, "b", (int) b); }); };
        // A piece of text with its own start and end: the answer of the four methods that take an
        // offset and a kind of unit.
        const auto range = [&](const atspi::TextRange& r) {
            return reply(m, [&](sd_bus_message* out) { return sd_bus_message_append(out, "sii", r.text.toRawUTF8(), r.start, r.end); });
        };
        const auto extents = [&](const atspi::Extents& e) {
            return reply(m, [&](sd_bus_message* out) { return sd_bus_message_append(out, "iiii", e.x, e.y, e.width, e.height); });
        };
        // The end of the text, needed below for the piece after the last one and for the run of
        // attributes.
        const int count = t.characterCount(object);
        if (member == "GetText")
        {
            int start = 0, end = 0;
            if (sd_bus_message_read(m, "ii", &start, &end) < 0)
                return invalid(error, "offsets");
            const auto text = t.text(object, start, end);
            return reply(m, [&](sd_bus_message* out) { return sd_bus_message_append(out, "s", text.toRawUTF8()); });
        }
        if (member == "SetCaretOffset")
        {
            int offset = 0;
            if (sd_bus_message_read(m, "i", &offset) < 0)
                return invalid(error, "an offset");
            return boolean(t.setCaretOffset(object, offset));
        }
        if (member == "GetTextBeforeOffset" || member == "GetTextAtOffset" || member == "GetTextAfterOffset")
        {
            int offset = 0;
            std::uint32_t type = 0;
            if (sd_bus_message_read(m, "iu", &offset, &type) < 0)
                return invalid(error, "an offset and a boundary");
            // As with the coordinates, a number past the last known boundary counts as the last
            // one.
            const auto boundary = (atspi::Boundary) std::min<std::uint32_t>(type, 6);
            // The neighbours are found from the piece at the offset. If that runs from 4 to 7, the
            // piece before is the one at offset 3 and the piece after the one at offset 7. At the
            // edges of the text there is no neighbour, and the answer is an empty range at 0 or at
            // `count`.
            auto r = t.textAt(object, offset, boundary);
            if (member == "GetTextBeforeOffset")
                r = r.start > 0 ? t.textAt(object, r.start - 1, boundary) : atspi::TextRange { {}, 0, 0 };
            else if (member == "GetTextAfterOffset")
                r = r.end < count ? t.textAt(object, r.end, boundary) : atspi::TextRange { {}, count, count };
            return range(r);
        }
        if (member == "GetStringAtOffset")
        {
            int offset = 0;
            std::uint32_t granularity = 0;
            if (sd_bus_message_read(m, "iu", &offset, &granularity) < 0)
                return invalid(error, "an offset and a granularity");
            return range(t.stringAt(object, offset, (atspi::Granularity) std::min<std::uint32_t>(granularity, 4)));
        }
        if (member == "GetCharacterAtOffset")
        {
            int offset = 0;
            if (sd_bus_message_read(m, "i", &offset) < 0)
                return invalid(error, "an offset");
            return reply(m, [&](sd_bus_message* out) { return sd_bus_message_append(out, "i", t.characterAt(object, offset)); });
        }
        // Text has no attributes here: one asked for by name gives an empty value, the range 0 to
        // 0 and false, and below the whole text, 0 to `count`, is a single run without any.
        if (member == "GetAttributeValue")
            return reply(m, [](sd_bus_message* out) { return sd_bus_message_append(out, "siib", "", 0, 0, 0); });
        if (member == "GetAttributes" || member == "GetAttributeRun")
            return reply(m, [&](sd_bus_message* out) { return sd_bus_message_append(out, "a{ss}ii", 0, 0, count); });
        if (member == "GetDefaultAttributes" || member == "GetDefaultAttributeSet")
            return reply(m, [](sd_bus_message* out) { return sd_bus_message_append(out, "a{ss}", 0); });
        if (member == "GetCharacterExtents")
        {
            int offset = 0;
            std::uint32_t c = 0;
            if (sd_bus_message_read(m, "iu", &offset, &c) < 0)
                return invalid(error, "an offset");
            return extents(t.characterExtents(object, offset, coordinates(c)));
        }
        if (member == "GetRangeExtents")
        {
            int start = 0, end = 0;
            std::uint32_t c = 0;
            if (sd_bus_message_read(m, "iiu", &start, &end, &c) < 0)
                return invalid(error, "offsets");
            return extents(t.rangeExtents(object, start, end, coordinates(c)));
        }
        if (member == "GetOffsetAtPoint")
        {
            int x = 0, y = 0;
            std::uint32_t c = 0;
            if (sd_bus_message_read(m, "iiu", &x, &y, &c) < 0)
                return invalid(error, "a point");
            return reply(m, [&](sd_bus_message* out) {
                return sd_bus_message_append(out, "i", t.offsetAtPoint(object, x, y, coordinates(c)));
            });
        }
        // A text has one selection at most, so the number is 0 or 1, and 0 is the only index with
        // which the methods below do anything.
        if (member == "GetNSelections")
            return reply(m, [&](sd_bus_message* out) { return sd_bus_message_append(out, "i", t.selection(object) ? 1 : 0); });
        if (member == "GetSelection")
        {
            int which = 0;
            if (sd_bus_message_read(m, "i", &which) < 0)
                return invalid(error, "a selection");
            const auto s = t.selection(object);
            // Any other index, and a text without a selection, gives the empty range 0 to 0 and
            // not an error.
            const auto r = which == 0 && s.has_value() ? *s : juce::Range<int>();
            return reply(m, [&](sd_bus_message* out) { return sd_bus_message_append(out, "ii", r.getStart(), r.getEnd()); });
        }
        if (member == "AddSelection")
        {
            int start = 0, end = 0;
            if (sd_bus_message_read(m, "ii", &start, &end) < 0)
                return invalid(error, "offsets");
            // Goes the same way as SetSelection with index 0, since there is no second selection
            // that could be added.
            return boolean(t.setSelection(object, start, end));
        }
        if (member == "SetSelection")
        {
            int which = 0, start = 0, end = 0;
            if (sd_bus_message_read(m, "iii", &which, &start, &end) < 0)
                return invalid(error, "offsets");
            return boolean(which == 0 && t.setSelection(object, start, end));
        }
        if (member == "RemoveSelection")
        {
            int which = 0;
            if (sd_bus_message_read(m, "i", &which) < 0)
                return invalid(error, "a selection");
            // The selection is given up by setting the caret to the position it already has.
            return boolean(which == 0 && t.setCaretOffset(object, t.caretOffset(object)));
        }
        if (member == "GetBoundedRanges")
            return reply(m, [](sd_bus_message* out) { return sd_bus_message_append(out, "a(iisv)", 0); });
        return boolean(false);
    }

    static int editableTextMethod(sd_bus_message* m, void* userdata, sd_bus_error* error)
    {
        auto& t = static_cast<Impl*>(userdata)->objects;
        const auto object = objectOf(m);
        const std::string_view member(sd_bus_message_get_member(m));
        const auto boolean = [&](bool b) { return reply(m, [&](sd_bus_message* out) { return sd_bus_message_append(out, "b", (int) b); }); };
        if (member == "SetTextContents")
        {
            // Points into the message; fromUTF8() makes the copy that is handed on.
            const char* text = nullptr;
            if (sd_bus_message_read(m, "s", &text) < 0)
                return invalid(error, "a text");
            return boolean(t.setText(object, juce::String::fromUTF8(text)));
        }
        if (member == "InsertText")
        {
            int position = 0, length = 0;
            const char* text = nullptr;
            if (sd_bus_message_read(m, "isi", &position, &text, &length) < 0)
                return invalid(error, "a position and a text");
            // The length counts bytes; a length beyond the text inserts all of it.
            const auto bytes = std::strlen(text);
            // For a text of 6 bytes such as héllo, whose é takes two, a length of 3 passes on hé,
            // while 99 and -1 both pass on the whole text.
            const auto used = length >= 0 && (size_t) length < bytes ? (size_t) length : bytes;
            return boolean(t.insertText(object, position, juce::String::fromUTF8(text, (int) used)));
        }
        // What is left to read differs: PasteText has one position, the three methods after it
        // have two offsets. Reading moves on through the message, so PasteText has to branch off
        // before the common read.
        int start = 0, end = 0;
        if (member == "PasteText")
        {
            if (sd_bus_message_read(m, "i", &start) < 0)
                return invalid(error, "a position");
            return boolean(t.pasteText(object, start));
        }
        if (sd_bus_message_read(m, "ii", &start, &end) < 0)
            return invalid(error, "offsets");
        if (member == "CopyText")
        {
            t.copyText(object, start, end);
            // The table gives CopyText no result, hence a reply without contents.
            return reply(m, [](sd_bus_message*) { return 0; });
        }
        if (member == "CutText")
            return boolean(t.cutText(object, start, end));
        return boolean(t.deleteText(object, start, end));
    }

    // Table, TableCell, Selection -------------------------------------------------------------

    static int tableProperty(sd_bus*, const char* path, const char*, const char* property, sd_bus_message* out,
                             void* userdata, sd_bus_error*)
    {
        auto& self = *static_cast<Impl*>(userdata);
        auto& t = self.objects;
        const auto object = objectOfPath(path).value_or(atspi::rootId);
        const std::string_view p(property);
        if (p == "NRows" || p == "nRows")
            return sd_bus_message_append(out, "i", t.rowCount(object));
        // A table that reports no columns, such as a plain list, counts as having one.
        // tableMethod() reckons with the same minimum, so that indices and this number agree.
        if (p == "NColumns" || p == "nColumns")
            return sd_bus_message_append(out, "i", std::max(1, t.columnCount(object)));
        if (p == "NSelectedRows" || p == "nSelectedRows")
            return sd_bus_message_append(out, "i", (int) t.selectedRows(object).size());
        // Only rows can be selected, so for columns the count is zero, and GetSelectedColumns
        // gives an empty array to match.
        if (p == "NSelectedColumns" || p == "nSelectedColumns")
            return sd_bus_message_append(out, "i", 0);
        return self.appendNull(out); // caption, summary
    }

    static int tableMethod(sd_bus_message* m, void* userdata, sd_bus_error* error)
    {
        auto& self = *static_cast<Impl*>(userdata);
        auto& t = self.objects;
        const auto object = objectOf(m);
        const std::string_view member(sd_bus_message_get_member(m));
        // At least 1, since it is used as a divisor below.
        const int columns = std::max(1, t.columnCount(object));
        const auto boolean = [&](bool b) { return reply(m, [&](sd_bus_message* out) { return sd_bus_message_append(out, "b", (int) b); }); };
        const auto integer = [&](int i) { return reply(m, [&](sd_bus_message* out) { return sd_bus_message_append(out, "i", i); }); };
        if (member == "GetSelectedRows" || member == "GetSelectedColumns")
        {
            const auto rows = member == "GetSelectedRows" ? t.selectedRows(object) : std::vector<int> {};
            return reply(m, [&](sd_bus_message* out) {
                // sd-bus wants the size in bytes, not in elements: three rows are 3 * 4 = 12.
                return sd_bus_message_append_array(out, 'i', rows.data(), rows.size() * sizeof(int));
            });
        }
        int a = 0, b = 0;
        // What is read must follow the table: these five methods carry two integers, the others
        // that get here carry one, and `b` then stays 0.
        const bool twoArguments = member == "GetAccessibleAt" || member == "GetIndexAt" || member == "GetRowExtentAt"
                                  || member == "GetColumnExtentAt" || member == "IsSelected";
        if ((twoArguments ? sd_bus_message_read(m, "ii", &a, &b) : sd_bus_message_read(m, "i", &a)) < 0)
            return invalid(error, "a row or column");
        if (member == "GetAccessibleAt")
        {
            const auto cell = t.cellAt(object, a, b);
            return reply(m, [&](sd_bus_message* out) { return self.appendOptional(out, cell); });
        }
        // Cells are numbered row by row: with 4 columns, row 2 and column 1 give 2 * 4 + 1 = 9.
        // The two methods below undo this, 9 / 4 = 2 and 9 % 4 = 1, and answer -1 for a negative
        // index.
        if (member == "GetIndexAt")
            return integer(a * columns + b);
        if (member == "GetRowAtIndex")
            return integer(a >= 0 ? a / columns : -1);
        if (member == "GetColumnAtIndex")
            return integer(a >= 0 ? a % columns : -1);
        // Answered as 1 without asking the tree.
        if (member == "GetRowExtentAt" || member == "GetColumnExtentAt")
            return integer(1);
        if (member == "GetColumnHeader")
        {
            const auto header = t.columnHeader(object, a);
            return reply(m, [&](sd_bus_message* out) { return self.appendOptional(out, header); });
        }
        if (member == "GetRowHeader")
            return reply(m, [&](sd_bus_message* out) { return self.appendNull(out); });
        if (member == "GetColumnDescription")
        {
            // A column is described by the name of its header, and by an empty text where it has
            // none.
            const auto header = t.columnHeader(object, a);
            const auto text = header.has_value() ? t.name(*header) : juce::String();
            return reply(m, [&](sd_bus_message* out) { return sd_bus_message_append(out, "s", text.toRawUTF8()); });
        }
        if (member == "GetRowDescription")
            return reply(m, [](sd_bus_message* out) { return sd_bus_message_append(out, "s", ""); });
        // Selection goes by whole rows, so a cell counts as selected when its row is. The column
        // that IsSelected carries in `b` is not looked at.
        if (member == "IsRowSelected" || member == "IsSelected")
            return boolean(t.rowSelected(object, a));
        if (member == "IsColumnSelected" || member == "AddColumnSelection" || member == "RemoveColumnSelection")
            return boolean(false);
        if (member == "AddRowSelection" || member == "RemoveRowSelection")
        {
            // selectChild() wants a place among the table's children and not a row. The object in
            // the row's first column is therefore looked up in the list of children, and its place
            // is passed on. A row for which no such child is found is answered with false.
            const auto row = t.cellAt(object, a, 0);
            const auto list = t.children(object);
            const auto it = row.has_value() ? std::find(list.begin(), list.end(), *row) : list.end();
            return boolean(it != list.end() && t.selectChild(object, (int) (it - list.begin()), member == "AddRowSelection"));
        }
        if (member == "GetRowColumnExtentsAtIndex")
        {
            const int row = a >= 0 ? a / columns : -1, column = a >= 0 ? a % columns : -1;
            // A negative index has been turned into row -1 and so is not valid either. The numbers
            // are sent in any case and the first value tells whether they count; the tree is asked
            // about the selection only for a valid row.
            const bool valid = row >= 0 && row < t.rowCount(object);
            return reply(m, [&](sd_bus_message* out) {
                return sd_bus_message_append(out, "biiiib", (int) valid, row, column, 1, 1, (int) (valid && t.rowSelected(object, row)));
            });
        }
        return boolean(false);
    }

    static int cellProperty(sd_bus*, const char* path, const char*, const char* property, sd_bus_message* out,
                            void* userdata, sd_bus_error*)
    {
        auto& self = *static_cast<Impl*>(userdata);
        // Without a place in a table the default position is used, so that the getters always have
        // something to answer.
        const auto position = self.objects.cellPosition(objectOfPath(path).value_or(atspi::rootId))
                                  .value_or(atspi::AtspiTree::CellPosition {});
        const std::string_view p(property);
        if (p == "ColumnSpan")
            return sd_bus_message_append(out, "i", position.columnSpan);
        if (p == "RowSpan")
            return sd_bus_message_append(out, "i", position.rowSpan);
        if (p == "Position")
            return sd_bus_message_append(out, "(ii)", position.row, position.column);
        if (p == "Table")
            return self.appendReference(out, position.table);
        return sd_bus_message_append(out, "u", 1); // version
    }

    static int cellMethod(sd_bus_message* m, void* userdata, sd_bus_error*)
    {
        auto& self = *static_cast<Impl*>(userdata);
        const auto position = self.objects.cellPosition(objectOf(m));
        const std::string_view member(sd_bus_message_get_member(m));
        if (member == "GetRowColumnSpan")
        {
            // The leading boolean tells the client whether the numbers after it mean anything;
            // without a position they are the defaults.
            const auto p = position.value_or(atspi::AtspiTree::CellPosition {});
            return reply(m, [&](sd_bus_message* out) {
                return sd_bus_message_append(out, "biiii", (int) position.has_value(), p.row, p.column, p.rowSpan, p.columnSpan);
            });
        }
        // Stays empty for GetRowHeaderCells, as no row headers are offered, and the array is then
        // empty too. For a column it holds one header at most.
        std::optional<ObjectId> header;
        if (member == "GetColumnHeaderCells" && position.has_value())
            header = self.objects.columnHeader(position->table, position->column);
        return reply(m, [&](sd_bus_message* out) {
            int r = sd_bus_message_open_container(out, SD_BUS_TYPE_ARRAY, "(so)");
            if (r >= 0 && header.has_value())
                r = self.appendReference(out, *header);
            return r >= 0 ? sd_bus_message_close_container(out) : r;
        });
    }

    static int selectionProperty(sd_bus*, const char* path, const char*, const char*, sd_bus_message* out, void* userdata,
                                 sd_bus_error*)
    {
        auto& t = static_cast<Impl*>(userdata)->objects;
        return sd_bus_message_append(out, "i", (int) t.selectedChildren(objectOfPath(path).value_or(atspi::rootId)).size());
    }

    static int selectionMethod(sd_bus_message* m, void* userdata, sd_bus_error* error)
    {
        auto& self = *static_cast<Impl*>(userdata);
        auto& t = self.objects;
        const auto object = objectOf(m);
        const std::string_view member(sd_bus_message_get_member(m));
        const auto boolean = [&](bool b) { return reply(m, [&](sd_bus_message* out) { return sd_bus_message_append(out, "b", (int) b); }); };
        if (member == "SelectAll")
            return boolean(t.selectAll(object));
        if (member == "ClearSelection")
            return boolean(t.clearSelection(object));
        // SelectAll and ClearSelection are done above because they carry no argument; the
        // remaining methods carry one index.
        int index = 0;
        if (sd_bus_message_read(m, "i", &index) < 0)
            return invalid(error, "an index");
        // Two ways of counting meet here: `selected` holds the selected children alone, `list`
        // further down holds all of them. GetSelectedChild and DeselectSelectedChild count in the
        // first, the other methods in the second.
        const auto selected = t.selectedChildren(object);
        if (member == "GetSelectedChild")
        {
            const auto child = index >= 0 && index < (int) selected.size() ? std::optional<ObjectId>(selected[(size_t) index]) : std::nullopt;
            return reply(m, [&](sd_bus_message* out) { return self.appendOptional(out, child); });
        }
        const auto list = t.children(object);
        if (member == "IsChildSelected")
            return boolean(index >= 0 && index < (int) list.size()
                           && std::find(selected.begin(), selected.end(), list[(size_t) index]) != selected.end());
        if (member == "SelectChild")
            return boolean(t.selectChild(object, index, true));
        if (member == "DeselectChild" || member == "deSelectChild")
            return boolean(t.selectChild(object, index, false));
        // DeselectSelectedChild: the index counts the selected children.
        if (index < 0 || index >= (int) selected.size())
            return boolean(false);
        // Turns the one count into the other. With children 10, 11 and 12, of which 11 and 12 are
        // selected, index 1 means object 12; that is child 2, and 2 is what selectChild() is
        // given.
        const auto it = std::find(list.begin(), list.end(), selected[(size_t) index]);
        return boolean(it != list.end() && t.selectChild(object, (int) (it - list.begin()), false));
    }

    // Cache -----------------------------------------------------------------------------------

    static int cacheMethod(sd_bus_message* m, void* userdata, sd_bus_error*)
    {
        auto& self = *static_cast<Impl*>(userdata);
        return reply(m, [&](sd_bus_message* out) {
            // A client asks for this to fill its cache in one go; added() and removed() tell it
            // about later changes. The entries have the same form as the one in AddAccessible.
            int r = sd_bus_message_open_container(out, SD_BUS_TYPE_ARRAY, "((so)(so)(so)iiassusau)");
            for (auto object : self.objects.known())
                if (r >= 0)
                    r = self.appendCacheItem(out, object);
            return r >= 0 ? sd_bus_message_close_container(out) : r;
        });
    }

    // The tables -------------------------------------------------------------------------------

    bool addObjects(sd_bus* b, std::vector<sd_bus_slot*>& out)
    {
        // Called from the worker for the accessibility bus and from the message thread for a peer,
        // so it must touch none of the bridge's state; `this` is only noted as user data. The
        // tables are static because sd-bus keeps a pointer to them and no copy. Their signatures
        // are the contract the handlers' reads and appends must follow.
        static const sd_bus_vtable accessible[] = {
            SD_BUS_VTABLE_START(0),
            SD_BUS_PROPERTY("Name", "s", &Impl::accessibleProperty, 0, 0),
            SD_BUS_PROPERTY("Description", "s", &Impl::accessibleProperty, 0, 0),
            SD_BUS_PROPERTY("Parent", "(so)", &Impl::accessibleProperty, 0, 0),
            SD_BUS_PROPERTY("ChildCount", "i", &Impl::accessibleProperty, 0, 0),
            SD_BUS_PROPERTY("Locale", "s", &Impl::accessibleProperty, 0, 0),
            SD_BUS_PROPERTY("AccessibleId", "s", &Impl::accessibleProperty, 0, 0),
            SD_BUS_METHOD("GetChildAtIndex", "i", "(so)", &Impl::accessibleMethod, 0),
            SD_BUS_METHOD("GetChildren", "", "a(so)", &Impl::accessibleMethod, 0),
            SD_BUS_METHOD("GetIndexInParent", "", "i", &Impl::accessibleMethod, 0),
            SD_BUS_METHOD("GetRelationSet", "", "a(ua(so))", &Impl::accessibleMethod, 0),
            SD_BUS_METHOD("GetRole", "", "u", &Impl::accessibleMethod, 0),
            SD_BUS_METHOD("GetRoleName", "", "s", &Impl::accessibleMethod, 0),
            SD_BUS_METHOD("GetLocalizedRoleName", "", "s", &Impl::accessibleMethod, 0),
            SD_BUS_METHOD("GetState", "", "au", &Impl::accessibleMethod, 0),
            SD_BUS_METHOD("GetAttributes", "", "a{ss}", &Impl::accessibleMethod, 0),
            SD_BUS_METHOD("GetApplication", "", "(so)", &Impl::accessibleMethod, 0),
            SD_BUS_METHOD("GetInterfaces", "", "as", &Impl::accessibleMethod, 0),
            SD_BUS_VTABLE_END,
        };
        static const sd_bus_vtable application[] = {
            SD_BUS_VTABLE_START(0),
            SD_BUS_PROPERTY("ToolkitName", "s", &Impl::applicationProperty, 0, 0),
            SD_BUS_PROPERTY("Version", "s", &Impl::applicationProperty, 0, 0),
            SD_BUS_PROPERTY("AtspiVersion", "s", &Impl::applicationProperty, 0, 0),
            SD_BUS_WRITABLE_PROPERTY("Id", "i", &Impl::applicationProperty, &Impl::setApplicationId, 0, 0),
            SD_BUS_METHOD("GetLocale", "u", "s", &Impl::applicationMethod, 0),
            SD_BUS_METHOD("GetApplicationBusAddress", "", "s", &Impl::applicationMethod, 0),
            SD_BUS_VTABLE_END,
        };
        // SetExtents, SetPosition, SetSize, ScrollTo and ScrollToPoint are listed although they
        // are refused, so that a client gets a plain false and not the error for an unknown
        // method.
        static const sd_bus_vtable component[] = {
            SD_BUS_VTABLE_START(0),
            SD_BUS_METHOD("Contains", "iiu", "b", &Impl::componentMethod, 0),
            SD_BUS_METHOD("GetAccessibleAtPoint", "iiu", "(so)", &Impl::componentMethod, 0),
            SD_BUS_METHOD("GetExtents", "u", "(iiii)", &Impl::componentMethod, 0),
            SD_BUS_METHOD("GetPosition", "u", "ii", &Impl::componentMethod, 0),
            SD_BUS_METHOD("GetSize", "", "ii", &Impl::componentMethod, 0),
            SD_BUS_METHOD("GetLayer", "", "u", &Impl::componentMethod, 0),
            SD_BUS_METHOD("GetMDIZOrder", "", "n", &Impl::componentMethod, 0),
            SD_BUS_METHOD("GrabFocus", "", "b", &Impl::componentMethod, 0),
            SD_BUS_METHOD("GetAlpha", "", "d", &Impl::componentMethod, 0),
            SD_BUS_METHOD("SetExtents", "iiiiu", "b", &Impl::componentMethod, 0),
            SD_BUS_METHOD("SetPosition", "iiu", "b", &Impl::componentMethod, 0),
            SD_BUS_METHOD("SetSize", "ii", "b", &Impl::componentMethod, 0),
            SD_BUS_METHOD("ScrollTo", "u", "b", &Impl::componentMethod, 0),
            SD_BUS_METHOD("ScrollToPoint", "uii", "b", &Impl::componentMethod, 0),
            SD_BUS_VTABLE_END,
        };
        static const sd_bus_vtable action[] = {
            SD_BUS_VTABLE_START(0),
            SD_BUS_PROPERTY("NActions", "i", &Impl::actionProperty, 0, 0),
            SD_BUS_METHOD("GetDescription", "i", "s", &Impl::actionMethod, 0),
            SD_BUS_METHOD("GetName", "i", "s", &Impl::actionMethod, 0),
            SD_BUS_METHOD("GetLocalizedName", "i", "s", &Impl::actionMethod, 0),
            SD_BUS_METHOD("GetKeyBinding", "i", "s", &Impl::actionMethod, 0),
            SD_BUS_METHOD("GetActions", "", "a(sss)", &Impl::actionMethod, 0),
            SD_BUS_METHOD("DoAction", "i", "b", &Impl::actionMethod, 0),
            SD_BUS_VTABLE_END,
        };
        // CurrentValue is the one entry here with a setter; a write to another property is turned
        // away by sd-bus before any handler sees it.
        static const sd_bus_vtable value[] = {
            SD_BUS_VTABLE_START(0),
            SD_BUS_PROPERTY("MinimumValue", "d", &Impl::valueProperty, 0, 0),
            SD_BUS_PROPERTY("MaximumValue", "d", &Impl::valueProperty, 0, 0),
            SD_BUS_PROPERTY("MinimumIncrement", "d", &Impl::valueProperty, 0, 0),
            SD_BUS_WRITABLE_PROPERTY("CurrentValue", "d", &Impl::valueProperty, &Impl::setValue, 0, 0),
            SD_BUS_PROPERTY("Text", "s", &Impl::valueProperty, 0, 0),
            SD_BUS_VTABLE_END,
        };
        static const sd_bus_vtable text[] = {
            SD_BUS_VTABLE_START(0),
            SD_BUS_PROPERTY("CharacterCount", "i", &Impl::textProperty, 0, 0),
            SD_BUS_PROPERTY("CaretOffset", "i", &Impl::textProperty, 0, 0),
            SD_BUS_METHOD("GetText", "ii", "s", &Impl::textMethod, 0),
            SD_BUS_METHOD("SetCaretOffset", "i", "b", &Impl::textMethod, 0),
            SD_BUS_METHOD("GetTextBeforeOffset", "iu", "sii", &Impl::textMethod, 0),
            SD_BUS_METHOD("GetTextAtOffset", "iu", "sii", &Impl::textMethod, 0),
            SD_BUS_METHOD("GetTextAfterOffset", "iu", "sii", &Impl::textMethod, 0),
            SD_BUS_METHOD("GetStringAtOffset", "iu", "sii", &Impl::textMethod, 0),
            SD_BUS_METHOD("GetCharacterAtOffset", "i", "i", &Impl::textMethod, 0),
            SD_BUS_METHOD("GetAttributeValue", "is", "siib", &Impl::textMethod, 0),
            SD_BUS_METHOD("GetAttributes", "i", "a{ss}ii", &Impl::textMethod, 0),
            SD_BUS_METHOD("GetDefaultAttributes", "", "a{ss}", &Impl::textMethod, 0),
            SD_BUS_METHOD("GetCharacterExtents", "iu", "iiii", &Impl::textMethod, 0),
            SD_BUS_METHOD("GetOffsetAtPoint", "iiu", "i", &Impl::textMethod, 0),
            SD_BUS_METHOD("GetNSelections", "", "i", &Impl::textMethod, 0),
            SD_BUS_METHOD("GetSelection", "i", "ii", &Impl::textMethod, 0),
            SD_BUS_METHOD("AddSelection", "ii", "b", &Impl::textMethod, 0),
            SD_BUS_METHOD("RemoveSelection", "i", "b", &Impl::textMethod, 0),
            SD_BUS_METHOD("SetSelection", "iii", "b", &Impl::textMethod, 0),
            SD_BUS_METHOD("GetRangeExtents", "iiu", "iiii", &Impl::textMethod, 0),
            SD_BUS_METHOD("GetBoundedRanges", "iiiiuuu", "a(iisv)", &Impl::textMethod, 0),
            SD_BUS_METHOD("GetAttributeRun", "ib", "a{ss}ii", &Impl::textMethod, 0),
            SD_BUS_METHOD("GetDefaultAttributeSet", "", "a{ss}", &Impl::textMethod, 0),
            SD_BUS_VTABLE_END,
        };
        static const sd_bus_vtable editableText[] = {
            SD_BUS_VTABLE_START(0),
            SD_BUS_METHOD("SetTextContents", "s", "b", &Impl::editableTextMethod, 0),
            SD_BUS_METHOD("InsertText", "isi", "b", &Impl::editableTextMethod, 0),
            SD_BUS_METHOD("CopyText", "ii", "", &Impl::editableTextMethod, 0),
            SD_BUS_METHOD("CutText", "ii", "b", &Impl::editableTextMethod, 0),
            SD_BUS_METHOD("DeleteText", "ii", "b", &Impl::editableTextMethod, 0),
            SD_BUS_METHOD("PasteText", "i", "b", &Impl::editableTextMethod, 0),
            SD_BUS_VTABLE_END,
        };
        static const sd_bus_vtable table[] = {
            SD_BUS_VTABLE_START(0),
            SD_BUS_PROPERTY("NRows", "i", &Impl::tableProperty, 0, 0),
            SD_BUS_PROPERTY("NColumns", "i", &Impl::tableProperty, 0, 0),
            SD_BUS_PROPERTY("Caption", "(so)", &Impl::tableProperty, 0, 0),
            SD_BUS_PROPERTY("Summary", "(so)", &Impl::tableProperty, 0, 0),
            SD_BUS_PROPERTY("NSelectedRows", "i", &Impl::tableProperty, 0, 0),
            SD_BUS_PROPERTY("NSelectedColumns", "i", &Impl::tableProperty, 0, 0),
            SD_BUS_METHOD("GetAccessibleAt", "ii", "(so)", &Impl::tableMethod, 0),
            SD_BUS_METHOD("GetIndexAt", "ii", "i", &Impl::tableMethod, 0),
            SD_BUS_METHOD("GetRowAtIndex", "i", "i", &Impl::tableMethod, 0),
            SD_BUS_METHOD("GetColumnAtIndex", "i", "i", &Impl::tableMethod, 0),
            SD_BUS_METHOD("GetRowDescription", "i", "s", &Impl::tableMethod, 0),
            SD_BUS_METHOD("GetColumnDescription", "i", "s", &Impl::tableMethod, 0),
            SD_BUS_METHOD("GetRowExtentAt", "ii", "i", &Impl::tableMethod, 0),
            SD_BUS_METHOD("GetColumnExtentAt", "ii", "i", &Impl::tableMethod, 0),
            SD_BUS_METHOD("GetRowHeader", "i", "(so)", &Impl::tableMethod, 0),
            SD_BUS_METHOD("GetColumnHeader", "i", "(so)", &Impl::tableMethod, 0),
            SD_BUS_METHOD("GetSelectedRows", "", "ai", &Impl::tableMethod, 0),
            SD_BUS_METHOD("GetSelectedColumns", "", "ai", &Impl::tableMethod, 0),
            SD_BUS_METHOD("IsRowSelected", "i", "b", &Impl::tableMethod, 0),
            SD_BUS_METHOD("IsColumnSelected", "i", "b", &Impl::tableMethod, 0),
            SD_BUS_METHOD("IsSelected", "ii", "b", &Impl::tableMethod, 0),
            SD_BUS_METHOD("AddRowSelection", "i", "b", &Impl::tableMethod, 0),
            SD_BUS_METHOD("AddColumnSelection", "i", "b", &Impl::tableMethod, 0),
            SD_BUS_METHOD("RemoveRowSelection", "i", "b", &Impl::tableMethod, 0),
            SD_BUS_METHOD("RemoveColumnSelection", "i", "b", &Impl::tableMethod, 0),
            SD_BUS_METHOD("GetRowColumnExtentsAtIndex", "i", "biiiib", &Impl::tableMethod, 0),
            SD_BUS_VTABLE_END,
        };
        static const sd_bus_vtable tableCell[] = {
            SD_BUS_VTABLE_START(0),
            SD_BUS_PROPERTY("version", "u", &Impl::cellProperty, 0, 0),
            SD_BUS_PROPERTY("ColumnSpan", "i", &Impl::cellProperty, 0, 0),
            SD_BUS_PROPERTY("Position", "(ii)", &Impl::cellProperty, 0, 0),
            SD_BUS_PROPERTY("RowSpan", "i", &Impl::cellProperty, 0, 0),
            SD_BUS_PROPERTY("Table", "(so)", &Impl::cellProperty, 0, 0),
            SD_BUS_METHOD("GetRowColumnSpan", "", "biiii", &Impl::cellMethod, 0),
            SD_BUS_METHOD("GetColumnHeaderCells", "", "a(so)", &Impl::cellMethod, 0),
            SD_BUS_METHOD("GetRowHeaderCells", "", "a(so)", &Impl::cellMethod, 0),
            SD_BUS_VTABLE_END,
        };
        static const sd_bus_vtable selection[] = {
            SD_BUS_VTABLE_START(0),
            SD_BUS_PROPERTY("NSelectedChildren", "i", &Impl::selectionProperty, 0, 0),
            SD_BUS_METHOD("GetSelectedChild", "i", "(so)", &Impl::selectionMethod, 0),
            SD_BUS_METHOD("SelectChild", "i", "b", &Impl::selectionMethod, 0),
            SD_BUS_METHOD("DeselectSelectedChild", "i", "b", &Impl::selectionMethod, 0),
            SD_BUS_METHOD("IsChildSelected", "i", "b", &Impl::selectionMethod, 0),
            SD_BUS_METHOD("SelectAll", "", "b", &Impl::selectionMethod, 0),
            SD_BUS_METHOD("ClearSelection", "", "b", &Impl::selectionMethod, 0),
            SD_BUS_METHOD("DeselectChild", "i", "b", &Impl::selectionMethod, 0),
            SD_BUS_VTABLE_END,
        };
        // The two signals are listed so that introspection shows them. Sending them is done by
        // hand in added() and removed().
        static const sd_bus_vtable cache[] = {
            SD_BUS_VTABLE_START(0),
            SD_BUS_METHOD("GetItems", "", "a((so)(so)(so)iiassusau)", &Impl::cacheMethod, 0),
            SD_BUS_SIGNAL("AddAccessible", "((so)(so)(so)iiassusau)", 0),
            SD_BUS_SIGNAL("RemoveAccessible", "(so)", 0),
            SD_BUS_VTABLE_END,
        };
        // Notes the slot in `out` as soon as it exists. If a later table fails, the caller finds
        // the earlier ones there and can release them.
        const auto fallback = [&](const char* interface, const sd_bus_vtable* vtable, sd_bus_object_find_t find) {
            sd_bus_slot* slot = nullptr;
            if (sd_bus_add_fallback_vtable(b, &slot, objectsPrefix, interface, vtable, find, this) < 0)
                return false;
            out.push_back(slot);
            return true;
        };
        sd_bus_slot* cacheSlot = nullptr;
        // Stops at the first table that fails. The interfaces of the objects need a finder, as it
        // depends on the object which of them it has; the cache is one object at a known path and
        // is registered there without one.
        const bool added = fallback("org.a11y.atspi.Accessible", accessible, &Impl::find<Face::accessible>)
                           && fallback("org.a11y.atspi.Application", application, &Impl::find<Face::application>)
                           && fallback("org.a11y.atspi.Component", component, &Impl::find<Face::component>)
                           && fallback("org.a11y.atspi.Action", action, &Impl::find<Face::action>)
                           && fallback("org.a11y.atspi.Value", value, &Impl::find<Face::value>)
                           && fallback("org.a11y.atspi.Text", text, &Impl::find<Face::text>)
                           && fallback("org.a11y.atspi.EditableText", editableText, &Impl::find<Face::editableText>)
                           && fallback("org.a11y.atspi.Table", table, &Impl::find<Face::table>)
                           && fallback("org.a11y.atspi.TableCell", tableCell, &Impl::find<Face::tableCell>)
                           && fallback("org.a11y.atspi.Selection", selection, &Impl::find<Face::selection>)
                           && sd_bus_add_object_vtable(b, &cacheSlot, atspi::cachePath, "org.a11y.atspi.Cache", cache, this) >= 0;
        // Null if an earlier table failed and the cache was not reached.
        if (cacheSlot != nullptr)
            out.push_back(cacheSlot);
        return added;
    }

    // The registry's signals (each only from the registry's own owner).
    bool addSignals(sd_bus* b, std::vector<sd_bus_slot*>& out)
    {
        // The sender is set to the registry's name, so a signal of the same name from another
        // client does not reach the handlers.
        const auto match = [&](const char* path, const char* interface, const char* member, sd_bus_message_handler_t handler) {
            sd_bus_slot* slot = nullptr;
            if (sd_bus_match_signal(b, &slot, registryName, path, interface, member, handler, this) < 0)
                return false;
            out.push_back(slot);
            return true;
        };
        // NameOwnerChanged comes from the bus daemon and not from the registry, so it is matched
        // apart from the lambda above. It is the one signal that still arrives when the registry
        // itself has gone.
        sd_bus_slot* owner = nullptr;
        const bool added = match(registryPath, registryInterface, "EventListenerRegistered", &Impl::onListenerRegistered)
                           && match(registryPath, registryInterface, "EventListenerDeregistered", &Impl::onListenerDeregistered)
                           && match(controllerPath, "org.a11y.atspi.DeviceEventListener", "KeystrokeListenerRegistered",
                                    &Impl::onKeystrokeListenersChanged)
                           && match(controllerPath, "org.a11y.atspi.DeviceEventListener", "KeystrokeListenerDeregistered",
                                    &Impl::onKeystrokeListenersChanged)
                           && sd_bus_match_signal(b, &owner, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                  "org.freedesktop.DBus", "NameOwnerChanged", &Impl::onRegistryOwner, this)
                                  >= 0;
        if (owner != nullptr)
            out.push_back(owner);
        return added;
    }

    // -- Keys -----------------------------------------------------------------------------------

    struct HeldKey
    {
        // A key waiting for the screen reader. The reference to `slot` makes the call cancellable:
        // dropping it before the answer ends the wait. `answered` is passed to deliver() once,
        // either by onKeyAnswer() or by stopServing().
        sd_bus_slot* slot = nullptr;
        std::function<void(bool)> answered;
    };

    // Hands a key on after this turn (the window may run a loop of its own for it).
    void deliver(std::function<void(bool)> answered, bool consumed)
    {
        juce::MessageManager::callAsync([answered = std::move(answered), consumed] { answered(consumed); });
    }

    // True means that the key is held and `answered` will be called later from the message loop.
    // False means that the caller goes on with the key itself, and `answered` is not called.
    bool offerKey(const Key& key, std::function<void(bool)> answered)
    {
        // Only a known zero passes the registry by. With -1, the number not being known, the key
        // is offered.
        if (bus == nullptr || keystrokeListeners == 0)
            return false;
        // A key that types a printable text is told by its text, any other by its name.
        const bool isText = key.text.isNotEmpty() && (key.text == " " || ! key.text.containsOnly(" \t\r\n"));
        // The letter a is sent as its own text with the flag set, and so is a space. A key whose
        // text is a lone carriage return is sent by the name of its key symbol with the flag
        // clear. A symbol without a name leaves the text empty.
        juce::String text = isText ? key.text : juce::String();
        if (! isText)
            if (const char* n = x11KeysymName(key.keysym))
                text = n;
        sd_bus_message* m = nullptr;
        int r = sd_bus_message_new_method_call(bus, &m, registryName, controllerPath, controllerInterface, "NotifyListenersSync");
        // The registry's controller reads the event as (uiiiisb), whatever its introspection
        // says ((uiuuisb)): type, key symbol, key code, modifiers, time, text, whether it is text.
        if (r >= 0)
            r = sd_bus_message_append(m, "(uiiiisb)", (std::uint32_t) (key.pressed ? 0 : 1), (std::int32_t) key.keysym,
                                      (std::int32_t) key.keycode, (std::int32_t) key.modifiers, (std::int32_t) key.time,
                                      atspi::clientText(text).toRawUTF8(), (int) isText);
        // Numbers the keys, so that an answer finds its own key even when several wait at once.
        const auto cookie = ++lastKey;
        HeldKey held;
        held.answered = std::move(answered);
        // The time-out is in microseconds, so 100 ms are 100000. When it passes, sd-bus makes up
        // an error reply, which reaches onKeyAnswer() just as a real answer would.
        if (r >= 0)
            r = sd_bus_call_async(bus, &held.slot, m, &Impl::onKeyAnswer, reinterpret_cast<void*>(cookie),
                                  (std::uint64_t) std::max(1, options.keyWaitMs) * 1000);
        sd_bus_message_unref(m);
        // The callback held here is dropped uncalled, as the key stays with the caller.
        if (r < 0)
            return false;
        // The slot exists only after the call has been made, so its final user data is set now; no
        // handler can run in between, since the loop is not turned. The slot owns the KeyCookie
        // from here on, and its destroy callback deletes it whether the call was answered or
        // cancelled.
        sd_bus_slot_set_userdata(held.slot, new KeyCookie { this, cookie });
        sd_bus_slot_set_destroy_callback(held.slot, [](void* data) { delete static_cast<KeyCookie*>(data); });
        keys.emplace(cookie, std::move(held));
        // The call may still lie in the queue, and its time-out needs the timer: without that a
        // silent screen reader could hold the key for longer than its time.
        if (! processing)
            updateInterest();
        return true;
    }

    struct KeyCookie
    {
        // Carries the key's number and no pointer into `keys`, so that a key already removed is
        // simply not found.
        Impl* impl;
        std::uint64_t cookie;
    };

    // The screen reader's answer, or the time-out's error.
    static int onKeyAnswer(sd_bus_message* m, void* userdata, sd_bus_error*)
    {
        auto* c = static_cast<KeyCookie*>(userdata);
        auto& self = *c->impl;
        int consumed = 0;
        // Only a wait that ran out is counted. Any other error, such as a registry that does not
        // know the method, leaves `consumed` at 0, and the key goes to its window.
        if (sd_bus_message_is_method_error(m, SD_BUS_ERROR_NO_REPLY))
            ++self.unanswered;
        else if (! sd_bus_message_is_method_error(m, nullptr) && sd_bus_message_read(m, "b", &consumed) <= 0)
            consumed = 0;
        const auto it = self.keys.find(c->cookie);
        if (it == self.keys.end())
            return 0;
        // Taken out before the entry is erased, since it is still needed for deliver().
        auto answered = std::move(it->second.answered);
        // (The slot goes with its call; this cookie with the slot.)
        sd_bus_slot_unref(it->second.slot);
        self.keys.erase(it);
        self.deliver(std::move(answered), consumed != 0);
        return 0;
    }

    // -------------------------------------------------------------------------------------------

    Options options;
    // Gets *this as its atspi::Output, the way by which its news reaches send(), added() and
    // removed().
    atspi::AtspiTree objects;
    // Null until follow() has installed it, and used on the message thread only after that.
    std::shared_ptr<ScreenReaderStatus> status;
    // Null while nothing is exported; exporting() and most of the guards in this class go by it.
    sd_bus* bus = nullptr;
    std::vector<sd_bus_slot*> slots;
    // Our unique name on the accessibility bus, part of each reference to an object of ours.
    juce::String name;
    // -1 for none. `fd` belongs to sd-bus, `againFd` to the bridge, which closes it.
    int fd = -1, againFd = -1;
    // What `fd` is registered for in the message loop; 0 for not registered.
    short mask = 0;
    // True while the bus or a peer is in its turn.
    bool processing = false;
    bool connecting = false;
    bool warned = false;
    // The delay before the last retry in milliseconds; 0 when no attempt has failed since the last
    // success.
    int retryMs = 0;
    // `isEmbedded` is set by the registry's answer, `needEmbed` by a refusal or by the registry's
    // going.
    bool isEmbedded = false, needEmbed = false;
    // Bus name and path of the desktop object; valid only while `isEmbedded` is set.
    std::pair<std::string, std::string> desktop;
    // Pairs of a client and the event it listens for, in the registry's own notation. The same
    // pair may be in here more than once.
    std::vector<std::pair<std::string, std::string>> registrations;
    // How many listen for keys; -1 for not known, which is treated as if somebody did.
    int keystrokeListeners = -1;
    std::uint64_t lastKey = 0;
    int unanswered = 0;
    // The keys still waiting, by their number. An entry leaves on its answer, on its time-out or
    // when serving stops.
    std::map<std::uint64_t, HeldKey> keys;
    // Held by pointer, because callbacks and running handlers keep the address of a peer while
    // others are added.
    std::vector<std::unique_ptr<Peer>> peers;
    int listenFd = -1;
    std::string peerFolder;
    // Empty unless the socket is being listened on, and used as the sign for that in
    // stopListening().
    juce::String peerAddress;
    // Declared last: it ends (and runs what was posted) before the rest goes.
    Worker worker;
};

// ---------------------------------------------------------------------------------------------

AtspiBridge::AtspiBridge(Options options) : impl(std::make_shared<Impl>(std::move(options)))
{
    // Not called in Impl's constructor: weak_from_this() gives nothing there, as the shared
    // pointer exists only once make_shared has returned.
    impl->follow();
}

AtspiBridge::~AtspiBridge() = default;

bool AtspiBridge::exporting() const
{
    return impl->bus != nullptr;
}

bool AtspiBridge::embedded() const
{
    // False again as soon as the registry goes, even while the bus stays open.
    return impl->isEmbedded;
}

juce::String AtspiBridge::busName() const
{
    return impl->name;
}

atspi::AtspiTree& AtspiBridge::tree()
{
    return impl->objects;
}

int AtspiBridge::keysPassedUnanswered() const
{
    return impl->unanswered;
}

void AtspiBridge::notice(const juce::AccessibilityHandler& handler, Notice notice)
{
    // Passed on whether or not a bus is open; what to make of it is left to the tree.
    impl->objects.notice(handler, notice);
}

void AtspiBridge::event(const juce::AccessibilityHandler& handler, juce::AccessibilityEvent event)
{
    impl->objects.event(handler, event);
}

void AtspiBridge::gone(const juce::AccessibilityHandler& handler)
{
    impl->objects.gone(handler);
}

void AtspiBridge::announce(const juce::String& text, juce::AccessibilityHandler::AnnouncementPriority priority)
{
    // The priority is converted by its number, so the two enumerations have to list the same
    // levels in the same order.
    platform::announcer().announce(text, (Announcer::Priority) (int) priority);
}

bool AtspiBridge::offerKey(const Key& key, std::function<void(bool consumed)> answered)
{
    // The contract of the result is that of Impl::offerKey(): the callback is called only after
    // true.
    return impl->offerKey(key, std::move(answered));
}

std::shared_ptr<AccessibilityBridge> makeSystemAccessibilityBridge(const juce::String& applicationName)
{
    // The session bus is left empty, which stands for the user's own; the waiting time and the
    // limit per turn keep their defaults.
    AtspiBridge::Options options;
    options.applicationName = applicationName;
    return std::make_shared<AtspiBridge>(std::move(options));
}

} // namespace platform

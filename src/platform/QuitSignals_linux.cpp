#include "platform/QuitSignals.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <iterator>
#include <mutex>
#include <poll.h>
#include <pthread.h>
#include <thread>
#include <unistd.h>

namespace platform {

namespace {

constexpr int quitSignalNumbers[] = { SIGTERM, SIGHUP };

// The byte that tells the fallback's thread to end: no signal has the number 0.
constexpr char stopByte = 0;

// The writing ends of the two pipes, read by the handler; -1 while no object lives.
std::atomic<int> quitSignalPipe { -1 };
std::atomic<int> fallbackPipe { -1 };

void onQuitSignal(int signal)
{
    const int saved = errno;
    const char byte = (char) signal;
    for (const auto* pipe : { &quitSignalPipe, &fallbackPipe })
    {
        const int fd = pipe->load();
        if (fd >= 0)
        {
            [[maybe_unused]] const auto written = ::write(fd, &byte, 1);
        }
    }
    errno = saved;
}

// The signal's default action, from a thread that is not its handler.
[[noreturn]] void endAsTheSignalWould(int signal)
{
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    ::raise(signal);
    std::_Exit(128 + signal);
}

// Waits at most `ms` for bytes on `fd` and reads what came: the first signal's number (0 when
// none came), and whether the stop byte was among them.
struct Woken
{
    int signal = 0;
    bool stop = false;
};

Woken readWake(int fd, int ms)
{
    Woken w;
    pollfd p { fd, POLLIN, 0 };
    if (::poll(&p, 1, ms) <= 0)
        return w;
    char bytes[64];
    const auto n = ::read(fd, bytes, sizeof bytes);
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR))
        // The writing end is gone: nothing will ever wake the thread again.
        w.stop = true;
    for (ssize_t k = 0; k < n; ++k)
    {
        if (bytes[k] == stopByte)
            w.stop = true;
        else if (w.signal == 0)
            w.signal = (unsigned char) bytes[k];
    }
    return w;
}

} // namespace

struct QuitSignals::State
{
    std::function<void()> onSignal;
    Fallback fallback;
    int fds[2] { -1, -1 };
    int fallbackFds[2] { -1, -1 };
    struct sigaction previous[std::size(quitSignalNumbers)] {};
    bool active = false;

    std::mutex lastResortLock;
    std::function<void()> lastResort;
    std::thread fallbackThread;

    void runFallback()
    {
        const int fd = fallbackFds[0];
        Woken first;
        while (first.signal == 0)
        {
            first = readWake(fd, -1);
            if (first.stop)
                return;
        }

        // The quit has `graceMs` from here to end with this object's destruction.
        auto& clock = *fallback.clock;
        const auto start = clock.nowMs();
        for (;;)
        {
            const auto left = fallback.graceMs - (clock.nowMs() - start);
            if (left <= 0)
                break;
            bool stop = false;
            clock.waitForEvent((int) std::min<std::int64_t>(left, 1000), [&](int maxMs) {
                stop = readWake(fd, maxMs).stop;
            });
            if (stop)
                return;
        }

        {
            const std::lock_guard<std::mutex> l(lastResortLock);
            if (lastResort)
                lastResort();
        }
        if (fallback.end)
            fallback.end(first.signal);
        else
            endAsTheSignalWould(first.signal);
    }
};

QuitSignals::QuitSignals(std::function<void()> onSignal) : QuitSignals(std::move(onSignal), Fallback())
{
}

QuitSignals::QuitSignals(std::function<void()> onSignal, Fallback fallback) : state(std::make_unique<State>())
{
    state->onSignal = std::move(onSignal);
    state->fallback = std::move(fallback);
    if (state->fallback.clock == nullptr)
        state->fallback.clock = &systemClock();
    if (::pipe2(state->fds, O_CLOEXEC | O_NONBLOCK) != 0)
    {
        state->fds[0] = state->fds[1] = -1;
        return;
    }
    quitSignalPipe.store(state->fds[1]);

    auto* s = state.get();
    juce::LinuxEventLoop::registerFdCallback(s->fds[0], [s](int fd) {
        // One call for each signal that arrived.
        char bytes[64];
        for (;;)
        {
            const auto n = ::read(fd, bytes, sizeof bytes);
            if (n <= 0)
                break;
            for (ssize_t k = 0; k < n; ++k)
                if (s->onSignal)
                    s->onSignal();
        }
    });

    // Without its pipe the fallback is left out; the quit itself still works.
    if (::pipe2(s->fallbackFds, O_CLOEXEC | O_NONBLOCK) == 0)
    {
        fallbackPipe.store(s->fallbackFds[1]);
        s->fallbackThread = std::thread([s] { s->runFallback(); });
    }
    else
        s->fallbackFds[0] = s->fallbackFds[1] = -1;

    struct sigaction action {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t k = 0; k < std::size(quitSignalNumbers); ++k)
        ::sigaction(quitSignalNumbers[k], &action, &state->previous[k]);
    state->active = true;
}

QuitSignals::~QuitSignals()
{
    if (state->active)
        for (std::size_t k = 0; k < std::size(quitSignalNumbers); ++k)
            ::sigaction(quitSignalNumbers[k], &state->previous[k], nullptr);
    if (state->fallbackThread.joinable())
    {
        // The quit has finished: the fallback stands down.
        fallbackPipe.store(-1);
        [[maybe_unused]] const auto written = ::write(state->fallbackFds[1], &stopByte, 1);
        state->fallbackThread.join();
        ::close(state->fallbackFds[0]);
        ::close(state->fallbackFds[1]);
    }
    if (state->fds[0] >= 0)
    {
        quitSignalPipe.store(-1);
        juce::LinuxEventLoop::unregisterFdCallback(state->fds[0]);
        ::close(state->fds[0]);
        ::close(state->fds[1]);
    }
}

void QuitSignals::setLastResort(std::function<void()> lastResort)
{
    const std::lock_guard<std::mutex> l(state->lastResortLock);
    state->lastResort = std::move(lastResort);
}

bool QuitSignals::isActive() const noexcept
{
    return state->active;
}

} // namespace platform

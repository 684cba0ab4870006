#include "platform/QuitSignals.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <iterator>
#include <unistd.h>

namespace platform {

namespace {

constexpr int quitSignalNumbers[] = { SIGTERM, SIGHUP };

// The pipe's writing end, read by the handler; -1 while no object lives.
std::atomic<int> quitSignalPipe { -1 };

void onQuitSignal(int)
{
    const int saved = errno;
    const int fd = quitSignalPipe.load();
    if (fd >= 0)
    {
        const char byte = 0;
        [[maybe_unused]] const auto written = ::write(fd, &byte, 1);
    }
    errno = saved;
}

} // namespace

struct QuitSignals::State
{
    std::function<void()> onSignal;
    int fds[2] { -1, -1 };
    struct sigaction previous[std::size(quitSignalNumbers)] {};
    bool active = false;
};

QuitSignals::QuitSignals(std::function<void()> onSignal) : state(std::make_unique<State>())
{
    state->onSignal = std::move(onSignal);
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
    if (state->fds[0] >= 0)
    {
        quitSignalPipe.store(-1);
        juce::LinuxEventLoop::unregisterFdCallback(state->fds[0]);
        ::close(state->fds[0]);
        ::close(state->fds[1]);
    }
}

bool QuitSignals::isActive() const noexcept
{
    return state->active;
}

} // namespace platform

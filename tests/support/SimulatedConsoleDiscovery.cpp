/*
 * Answers UDP datagrams on one address from a background thread, in the way the current mode asks
 * for. The constructor opens two sockets and starts the thread only when both exist; run() then
 * records each datagram and sends the scripted bytes back to its sender. The query and reply
 * strings are shared under a mutex, while the mode, the counters and the stop flag are atomics.
 */
#include "support/SimulatedConsoleDiscovery.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tessiv::test {

namespace {

// Returns -1 when a step fails, with no descriptor left open; port 0 lets the system pick a free
// port.
int boundSocket(const std::string& address, int port)
{
    const int s = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (s < 0)
        return -1;
    sockaddr_in a {};
    a.sin_family = AF_INET;
    a.sin_port = htons((std::uint16_t) port);
    if (::inet_pton(AF_INET, address.c_str(), &a.sin_addr) != 1
        || ::bind(s, reinterpret_cast<const sockaddr*>(&a), sizeof(a)) != 0)
    {
        ::close(s);
        return -1;
    }
    return s;
}

} // namespace

SimulatedConsoleDiscovery::SimulatedConsoleDiscovery(const std::string& address, int port)
{
    fd = boundSocket(address, port);
    otherFd = boundSocket(address, 0);
    if (fd < 0 || otherFd < 0)
        return;
    sockaddr_in a {};
    socklen_t n = sizeof(a);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
    // When port 0 was asked for, only the socket knows the number it got.
    boundPort = ntohs(a.sin_port);
    thread = std::thread([this] { run(); });
}

SimulatedConsoleDiscovery::~SimulatedConsoleDiscovery()
{
    // The thread uses both descriptors, so it must have ended before they are closed; its 20 ms
    // poll timeout bounds the wait.
    stopping = true;
    if (thread.joinable())
        thread.join();
    if (fd >= 0)
        ::close(fd);
    if (otherFd >= 0)
        ::close(otherFd);
}

void SimulatedConsoleDiscovery::setReply(const std::string& bytes)
{
    std::lock_guard<std::mutex> l(lock);
    replyBytes = bytes;
}

std::string SimulatedConsoleDiscovery::lastQuery() const
{
    std::lock_guard<std::mutex> l(lock);
    return last;
}

std::string SimulatedConsoleDiscovery::reply(const std::string& name, const std::string& serial,
                                             const std::string& version, const std::string& extraAttributes)
{
    return "<ZblDevice name=\"" + name + "\" serial_no=\"" + serial + "\" sw_version=\"" + version + "\""
           + (extraAttributes.empty() ? "" : " " + extraAttributes) + "/>";
}

void SimulatedConsoleDiscovery::run()
{
    char buffer[2048];
    while (! stopping)
    {
        pollfd p { fd, POLLIN, 0 };
        if (::poll(&p, 1, 20) <= 0)
            continue;
        sockaddr_in from {};
        socklen_t n = sizeof(from);
        const auto got = ::recvfrom(fd, buffer, sizeof(buffer), 0, reinterpret_cast<sockaddr*>(&from), &n);
        if (got < 0)
            continue;
        std::string answer;
        {
            // One lock covers both strings, and the answer is a copy, so sendto runs without the
            // lock.
            std::lock_guard<std::mutex> l(lock);
            last.assign(buffer, (size_t) got);
            answer = replyBytes;
        }
        const auto m = mode.load();
        int out = fd;
        if (m == Mode::silent)
        {
            ++heard;
            continue;
        }
        if (m == Mode::garbage)
            answer = std::string("\x01\x02<ZblDevice name=\"x\"\xff", 20);
        if (m == Mode::otherPort)
            out = otherFd;
        ::sendto(out, answer.data(), answer.size(), 0, reinterpret_cast<const sockaddr*>(&from), n);
        // Counted once the answer is on its way, so that a test which saw the count knows the
        // datagram is already in the receiver's queue.
        ++sent;
        // Raised after `sent`, so a test that sees this query counted finds its reply counted too.
        ++heard;
    }
}

} // namespace tessiv::test

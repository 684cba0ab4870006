/*
 * Runs a TCP server for one client at a time on a worker thread, which cuts the incoming stream
 * into length-prefixed packets and keeps them for the test. The worker accepts, reads and parses,
 * while other threads send directly on the client socket and read the records. One mutex guards
 * the buffers and records; the client descriptor and the flags are atomics. The destructor ends
 * the worker before it closes the listening socket.
 */
#include "support/SimulatedOscPeer.h"

#include <arpa/inet.h>
#include <cstdint>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tessiv::test {

SimulatedOscPeer::SimulatedOscPeer(int port, const std::string& address)
{
    listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    ::setsockopt(listenFd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
    sockaddr_in addr {};
    addr.sin_family = AF_INET;
    addr.sin_port = htons((std::uint16_t) port);
    if (::inet_pton(AF_INET, address.c_str(), &addr.sin_addr) == 1
        && ::bind(listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0 && ::listen(listenFd, 4) == 0)
    {
        socklen_t len = sizeof(addr);
        ::getsockname(listenFd, reinterpret_cast<sockaddr*>(&addr), &len);
        listenPort = ntohs(addr.sin_port);
    }
    worker = std::thread([this] { run(); });
}

SimulatedOscPeer::~SimulatedOscPeer()
{
    stopping = true;
    worker.join();
    closeClient();
    ::close(listenFd);
}

void SimulatedOscPeer::run()
{
    std::vector<std::uint8_t> buffer(65536);
    while (! stopping)
    {
        pollfd fds[2] { { listenFd, POLLIN, 0 }, { clientFd.load(), POLLIN, 0 } };
        // Without a client, or while reading is stopped, only the listener is polled and the
        // client's bytes stay in the socket.
        const nfds_t n = fds[1].fd >= 0 && reading ? 2 : 1;
        if (::poll(fds, n, 20) <= 0)
            continue;
        if (fds[0].revents & POLLIN)
        {
            const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd >= 0)
            {
                if (clientFd >= 0)
                    ::close(clientFd.exchange(-1));
                {
                    std::lock_guard<std::mutex> l(lock);
                    // A half packet left by the former client must not be joined to the new one's
                    // first bytes. The packets, the keep-alive count and the byte total carry
                    // over.
                    incoming.clear();
                    raw.clear();
                }
                closedByClient = false;
                clientFd = fd;
                ++accepted;
                changed.notify_all();
            }
        }
        if (n == 2 && (fds[1].revents & (POLLIN | POLLHUP | POLLERR)))
        {
            const auto got = ::recv(fds[1].fd, buffer.data(), buffer.size(), 0);
            if (got <= 0)
            {
                closedByClient = true;
                int expectedFd = fds[1].fd;
                // closeClient() may have taken this descriptor already; whoever swaps in the -1
                // closes it, so it is closed once.
                if (clientFd.compare_exchange_strong(expectedFd, -1))
                    ::close(expectedFd);
                changed.notify_all();
                continue;
            }
            std::lock_guard<std::mutex> l(lock);
            incoming.insert(incoming.end(), buffer.begin(), buffer.begin() + got);
            raw.insert(raw.end(), buffer.begin(), buffer.begin() + got);
            totalBytes += (std::size_t) got;
            parse();
            changed.notify_all();
        }
    }
}

void SimulatedOscPeer::parse()
{
    for (;;)
    {
        if (incoming.size() < 4)
            return;
        const auto length = (std::int32_t) juce::ByteOrder::littleEndianInt(incoming.data());
        // Zero and negative lengths both count as keep-alives; past this test the cast to size_t
        // cannot turn a negative length into a huge one.
        if (length <= 0)
        {
            ++keepAliveCount;
            incoming.erase(incoming.begin(), incoming.begin() + 4);
            continue;
        }
        // With 08 00 00 00 and five more bytes buffered, 9 is less than 12, so the packet waits
        // for the next read.
        if (incoming.size() < 4 + (std::size_t) length)
            return;
        received.emplace_back(incoming.data() + 4, (std::size_t) length);
        // Runs with the lock held, so a handler that called packets() would deadlock; sendRaw()
        // takes no lock.
        if (packetHandler)
            packetHandler(received.back());
        incoming.erase(incoming.begin(), incoming.begin() + 4 + length);
    }
}

void SimulatedOscPeer::setPacketHandler(std::function<void(const juce::MemoryBlock&)> handler)
{
    std::lock_guard<std::mutex> l(lock);
    packetHandler = std::move(handler);
}

bool SimulatedOscPeer::waitForClient(int maxMs)
{
    std::unique_lock<std::mutex> l(lock);
    return changed.wait_for(l, std::chrono::milliseconds(maxMs), [this] { return clientFd >= 0; });
}

bool SimulatedOscPeer::hasClient() const
{
    return clientFd >= 0;
}

bool SimulatedOscPeer::sendRaw(const void* data, std::size_t size)
{
    const int fd = clientFd;
    if (fd < 0)
        return false;
    std::size_t done = 0;
    while (done < size)
    {
        // send may take only part of the data, hence the loop; MSG_NOSIGNAL turns a broken
        // connection into an error return instead of a SIGPIPE.
        const auto n = ::send(fd, static_cast<const char*>(data) + done, size - done, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        done += (std::size_t) n;
    }
    return true;
}

juce::MemoryBlock SimulatedOscPeer::framed(const juce::MemoryBlock& packet)
{
    juce::MemoryBlock out(4 + packet.getSize());
    // Little-endian whatever the host's byte order: 300 bytes give 2C 01 00 00.
    for (int i = 0; i < 4; ++i)
        static_cast<std::uint8_t*>(out.getData())[i] = (std::uint8_t) ((juce::uint32) packet.getSize() >> (8 * i));
    out.copyFrom(packet.getData(), 4, packet.getSize());
    return out;
}

bool SimulatedOscPeer::sendPacket(const juce::MemoryBlock& packet)
{
    return sendRaw(framed(packet));
}

void SimulatedOscPeer::closeClient()
{
    const int fd = clientFd.exchange(-1);
    if (fd >= 0)
    {
        ::shutdown(fd, SHUT_RDWR);
        ::close(fd);
    }
}

std::vector<juce::MemoryBlock> SimulatedOscPeer::packets() const
{
    std::lock_guard<std::mutex> l(lock);
    return received;
}

void SimulatedOscPeer::stopReading()
{
    // The worker sees this on its next pass; a poll already under way can still lead to one read.
    reading = false;
}

void SimulatedOscPeer::resumeReading()
{
    reading = true;
}

int SimulatedOscPeer::keepAlives() const
{
    std::lock_guard<std::mutex> l(lock);
    return keepAliveCount;
}

std::size_t SimulatedOscPeer::bytesReceived() const
{
    std::lock_guard<std::mutex> l(lock);
    return totalBytes;
}

juce::MemoryBlock SimulatedOscPeer::rawBytes() const
{
    std::lock_guard<std::mutex> l(lock);
    return juce::MemoryBlock(raw.data(), raw.size());
}

bool SimulatedOscPeer::clientClosed() const
{
    return closedByClient;
}

int SimulatedOscPeer::connections() const
{
    return accepted;
}

} // namespace tessiv::test

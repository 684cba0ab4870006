// hidraw nodes, found and described through sysfs.
//
// Each HID interface the kernel binds shows up as class/hidraw/hidrawN in sysfs; its `device`
// link leads to the HID device (named bus:vendor:product.instance, the instance growing with
// every attachment), whose uevent gives the ids and the serial number and whose
// report_descriptor gives the usage page and the report sizes. The USB device, two levels up,
// gives the release number and the bus position. Reports travel through /dev/hidrawN.
#include "platform/HidBackend.h"
#include "platform/HidReportDescriptor.h"
#include "platform/SysfsAttributes.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace platform {

namespace {

std::string readSmallFile(const fs::path& p, std::size_t limit = 65536)
{
    std::ifstream in(p, std::ios::binary);
    if (! in)
        return {};
    std::string s(limit, '\0');
    in.read(s.data(), (std::streamsize) limit);
    s.resize((std::size_t) in.gcount());
    return s;
}

std::string trimmed(std::string s)
{
    while (! s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ' || s.back() == '\0'))
        s.pop_back();
    return s;
}

// The USB device above a HID device: the nearest ancestor with an idVendor attribute.
fs::path usbDeviceAbove(const fs::path& hidDevice, const fs::path& sysfsRoot)
{
    std::error_code ec;
    for (auto p = hidDevice.parent_path(); ! p.empty() && p != p.root_path(); p = p.parent_path())
    {
        if (p == sysfsRoot || p.string().size() <= sysfsRoot.string().size())
            break;
        if (fs::exists(p / "idVendor", ec))
            return p;
    }
    return {};
}

// Bus number in the top byte, then one nibble per port of the device path.
std::uint32_t locationOf(const fs::path& usbDevice)
{
    return sysfs::usbLocationId(readSmallFile(usbDevice / "busnum"), readSmallFile(usbDevice / "devpath"));
}

fs::path canonicalOrSame(const fs::path& p)
{
    std::error_code ec;
    auto c = fs::canonical(p, ec);
    return ec ? p : c;
}

struct Node
{
    HidDeviceDescription description;
    fs::path devNode;
    bool numbered = false;
};

// The open nodes the input thread reads, shared with the handles: a handle whose write is
// still under way when the backend goes unregisters here once that write has returned.
struct Registry
{
    struct Registered
    {
        bool numbered = false;
        HidInputHandler handler;
        bool failed = false;
    };

    Registry()
    {
        if (::pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0)
            wakePipe[0] = wakePipe[1] = -1;
    }

    ~Registry()
    {
        for (int fd : wakePipe)
            if (fd >= 0)
                ::close(fd);
    }

    void wake()
    {
        if (wakePipe[1] >= 0)
        {
            const char c = 0;
            [[maybe_unused]] auto r = ::write(wakePipe[1], &c, 1);
        }
    }

    // Called by a handle as it closes: after this returns, its handler is not called again.
    void unregister(int fd)
    {
        std::lock_guard<std::mutex> l(lock);
        registered.erase(fd);
    }

    void add(int fd, bool numbered, HidInputHandler handler)
    {
        {
            std::lock_guard<std::mutex> l(lock);
            registered[fd] = Registered { numbered, std::move(handler), false };
        }
        wake();
    }

    std::mutex lock;
    std::map<int, Registered> registered;
    int wakePipe[2] { -1, -1 };
};

class HidrawBackend final : public HidBackend
{
public:
    HidrawBackend(const fs::path& sys, fs::path dev)
        : sysfsRoot(canonicalOrSame(sys)), devRoot(std::move(dev)), registry(std::make_shared<Registry>())
    {
        reader = std::thread([this] { run(); });
    }

    ~HidrawBackend() override
    {
        stopping = true;
        registry->wake();
        reader.join();
    }

    std::vector<HidDeviceDescription> enumerate(std::uint16_t vendorId) override
    {
        std::vector<HidDeviceDescription> out;
        for (auto& n : scan())
            if (n.description.vendorId == vendorId)
                out.push_back(n.description);
        return out;
    }

    std::unique_ptr<HidDeviceHandle> open(const std::string& uniqueId, HidInputHandler onInput) override;

    std::vector<Node> scan()
    {
        std::vector<Node> nodes;
        std::error_code ec;
        const auto classDir = sysfsRoot / "class" / "hidraw";
        for (fs::directory_iterator it(classDir, ec), end; ! ec && it != end; it.increment(ec))
        {
            const auto name = it->path().filename().string();
            const auto hidDevice = fs::canonical(it->path() / "device", ec);
            if (ec)
            {
                ec.clear();
                continue;
            }
            const auto uevent = sysfs::parseHidUevent(readSmallFile(hidDevice / "uevent"));
            if (! uevent)
                continue;

            Node n;
            n.devNode = devRoot / name;
            auto& d = n.description;
            d.uniqueId = hidDevice.filename().string();
            d.vendorId = uevent->vendorId;
            d.productId = uevent->productId;
            d.serialNumber = uevent->serialNumber;

            const auto descriptor = readSmallFile(hidDevice / "report_descriptor", 4096);
            const auto summary = summariseReportDescriptor(
                reinterpret_cast<const std::uint8_t*>(descriptor.data()), descriptor.size());
            d.usagePage = summary.primaryUsagePage;
            d.maxInputReportSize = summary.maxInputReportSize;
            n.numbered = summary.numberedReports;

            if (const auto usb = usbDeviceAbove(hidDevice, sysfsRoot); ! usb.empty())
            {
                d.releaseNumber = (std::uint16_t) sysfs::hexAttributeValue(trimmed(readSmallFile(usb / "bcdDevice")));
                if (d.serialNumber.empty())
                    d.serialNumber = trimmed(readSmallFile(usb / "serial"));
                d.locationId = locationOf(usb);
            }
            nodes.push_back(std::move(n));
        }
        std::sort(nodes.begin(), nodes.end(),
                  [](const Node& a, const Node& b) { return a.devNode < b.devNode; });
        return nodes;
    }

private:
    // One thread reads every open device: it waits for any of them to become readable and
    // hands each report to the device's handler under the lock that closing takes.
    void run()
    {
        ::prctl(PR_SET_NAME, "HidInput", 0, 0, 0);
        std::vector<std::uint8_t> buffer(16384);
        auto& r = *registry;
        while (! stopping)
        {
            std::vector<pollfd> fds;
            {
                std::lock_guard<std::mutex> l(r.lock);
                fds.push_back({ r.wakePipe[0], POLLIN, 0 });
                for (auto& [fd, reg] : r.registered)
                    if (! reg.failed)
                        fds.push_back({ fd, POLLIN, 0 });
            }
            if (::poll(fds.data(), (nfds_t) fds.size(), 100) <= 0)
                continue;
            if (fds[0].revents != 0)
            {
                char drain[64];
                while (::read(r.wakePipe[0], drain, sizeof(drain)) > 0) {}
            }
            std::lock_guard<std::mutex> l(r.lock);
            for (std::size_t i = 1; i < fds.size(); ++i)
            {
                if (fds[i].revents == 0)
                    continue;
                auto it = r.registered.find(fds[i].fd);
                if (it == r.registered.end())
                    continue;
                const auto got = ::read(fds[i].fd, buffer.data(), buffer.size());
                if (got <= 0)
                {
                    // A device that went away keeps its node readable with an error: leave it
                    // out of the wait until its handle is closed, instead of spinning on it.
                    if (got == 0 || (errno != EAGAIN && errno != EINTR))
                        it->second.failed = true;
                    continue;
                }
                const auto reportId = it->second.numbered ? buffer[0] : (std::uint8_t) 0;
                it->second.handler(reportId, buffer.data(), (std::size_t) got);
            }
        }
    }

    const fs::path sysfsRoot, devRoot;
    const std::shared_ptr<Registry> registry;
    std::atomic<bool> stopping { false };
    std::thread reader;
};

// The write blocks for as long as the kernel holds it: a device that NAKs its interrupt-OUT
// endpoint holds write() until usbhid's time-out, O_NONBLOCK or not. The transport writes from
// a thread of the device's own and keeps the handle until the write has returned; the handle
// needs nothing of the backend's but the registry it shares.
class HidrawHandle final : public HidDeviceHandle
{
public:
    HidrawHandle(std::shared_ptr<Registry> r, int f) : registry(std::move(r)), fd(f) {}

    ~HidrawHandle() override
    {
        registry->unregister(fd);
        ::close(fd);
    }

    bool sendOutputReport(std::uint8_t reportId, const std::uint8_t* data, std::size_t size) override
    {
        // hidraw takes the report id first, 0 for a device without numbered reports.
        std::vector<std::uint8_t> report(size + 1);
        report[0] = reportId;
        if (size > 0)
            std::copy(data, data + size, report.begin() + 1);
        for (;;)
        {
            const auto n = ::write(fd, report.data(), report.size());
            if (n < 0 && errno == EINTR)
                continue;
            return n == (ssize_t) report.size();
        }
    }

private:
    const std::shared_ptr<Registry> registry;
    const int fd;
};

std::unique_ptr<HidDeviceHandle> HidrawBackend::open(const std::string& uniqueId, HidInputHandler onInput)
{
    for (auto& n : scan())
    {
        if (n.description.uniqueId != uniqueId)
            continue;
        const int fd = ::open(n.devNode.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return nullptr;
        auto handle = std::make_unique<HidrawHandle>(registry, fd);
        registry->add(fd, n.numbered, std::move(onInput));
        return handle;
    }
    return nullptr;
}

} // namespace

std::unique_ptr<HidBackend> makeHidrawBackend(const std::string& sysfsRoot, const std::string& devRoot)
{
    return std::make_unique<HidrawBackend>(sysfsRoot, devRoot);
}

} // namespace platform

// The hidraw backend over fixture sysfs and /dev trees.
#include "platform/HidBackend.h"

#include "support/FixtureTree.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using tessiv::test::FixtureTree;

namespace {

const std::string consoleDescriptorText {
    '\x06', '\x00', '\xFF', '\x09', '\x01', '\xA1', '\x01', '\x85', '\x04', '\x75', '\x08', '\x96', '\xFF', '\x00',
    '\x09', '\x01', '\x81', '\x02', '\x85', '\x03', '\x96', '\xFF', '\x00', '\x09', '\x01', '\x91', '\x02', '\xC0',
};

// One USB device with one HID interface, as the kernel lays it out.
void addHidDevice(const FixtureTree& t, const std::string& node, const std::string& usbName, const std::string& hidName,
                  const std::string& uevent, const std::string& usbSerial, const std::string& bcd)
{
    const std::string usb = "sys/devices/pci0000:00/usb1/" + usbName;
    t.write(usb + "/idVendor", "3a7c\n");
    t.write(usb + "/idProduct", "0030\n");
    t.write(usb + "/bcdDevice", bcd + "\n");
    if (! usbSerial.empty())
        t.write(usb + "/serial", usbSerial + "\n");
    t.write(usb + "/busnum", "1\n");
    t.write(usb + "/devpath", usbName.substr(usbName.find('-') + 1) + "\n");
    const std::string hid = usb + "/" + usbName + ":1.0/" + hidName;
    t.write(hid + "/uevent", uevent);
    t.write(hid + "/report_descriptor", consoleDescriptorText);
    t.mkdir(hid + "/hidraw/" + node);
    t.link(hid + "/hidraw/" + node + "/device", "../../../" + hidName);
    t.link("sys/class/hidraw/" + node, "../../devices/pci0000:00/usb1/" + usbName + "/" + usbName + ":1.0/" + hidName
                                           + "/hidraw/" + node);
}

} // namespace

TEST(HidrawBackend, EnumeratesFromSysfs)
{
    FixtureTree t;
    addHidDevice(t, "hidraw3", "1-2", "0003:3A7C:0030.0007",
                 "DRIVER=hid-generic\nHID_ID=0003:00003A7C:00000030\nHID_NAME=QUOR\nHID_UNIQ=\n", "ABC123", "0123");
    addHidDevice(t, "hidraw4", "1-3.2", "0003:3A7C:0030.0009",
                 "HID_ID=0003:00003A7C:00000030\nHID_UNIQ=FROM-HID\n", "", "0200");
    // Another maker's device is left out.
    t.write("sys/devices/other/0003:046D:C52B.0001/uevent", "HID_ID=0003:0000046D:0000C52B\n");
    t.link("sys/class/hidraw/hidraw0", "../../devices/other/0003:046D:C52B.0001/hidraw/hidraw0");
    t.mkdir("sys/devices/other/0003:046D:C52B.0001/hidraw/hidraw0");
    t.link("sys/devices/other/0003:046D:C52B.0001/hidraw/hidraw0/device", "../../../0003:046D:C52B.0001");
    t.mkdir("dev");

    auto backend = platform::makeHidrawBackend(t.path("sys"), t.path("dev"));
    const auto found = backend->enumerate(0x3A7C);
    ASSERT_EQ(found.size(), 2u);

    EXPECT_EQ(found[0].uniqueId, "0003:3A7C:0030.0007");
    EXPECT_EQ(found[0].vendorId, 0x3A7C);
    EXPECT_EQ(found[0].productId, 0x30);
    EXPECT_EQ(found[0].usagePage, 0xFF00);
    EXPECT_EQ(found[0].releaseNumber, 0x0123);
    EXPECT_EQ(found[0].serialNumber, "ABC123"); // from the USB device when the HID device has none
    EXPECT_EQ(found[0].maxInputReportSize, 256u);
    EXPECT_EQ(found[0].locationId, 0x01200000u);

    EXPECT_EQ(found[1].serialNumber, "FROM-HID");
    EXPECT_EQ(found[1].locationId, 0x01320000u);

    EXPECT_TRUE(backend->enumerate(0x046D).size() == 1);
    EXPECT_TRUE(backend->enumerate(0x1234).empty());
}

// The kernel writes a HID device's uevent from its ids and then the texts the device supplies (its
// name, physical path and serial number) as they came, line breaks included; ids are 32 bits
// there. Another maker's device named with a line that reads as our ids, or a virtual device
// whose vendor id only ends in ours, is not taken for one of ours, and a name cannot give a
// device another serial number.
TEST(HidrawBackend, IdsAndSerialNumbersAreNeverTakenFromTheDevicesTexts)
{
    struct Case
    {
        const char* what;
        std::string uevent;
        bool ours;
        std::string serial;
    };
    const Case cases[] {
        { "our device", "DRIVER=hid-generic\nHID_ID=0003:00003A7C:00000030\nHID_NAME=QUOR\nHID_UNIQ=S1\n", true, "S1" },
        { "a name holding our ids",
          "HID_ID=0003:0000046D:0000C52B\nHID_NAME=Mouse\nHID_ID=0003:00003A7C:00000030\nHID_PHYS=usb-1\nHID_UNIQ=\n",
          false, "" },
        { "a serial number holding our ids",
          "HID_ID=0003:0000046D:0000C52B\nHID_NAME=Mouse\nHID_UNIQ=X\nHID_ID=0003:00003A7C:00000030\n"
          "MODALIAS=hid:b0003g0001v0000046Dp0000C52B\n",
          false, "" },
        { "a vendor id beyond 16 bits ending in ours", "HID_ID=0006:00013A7C:00000030\nHID_UNIQ=V\n", false, "" },
        { "a product id beyond 16 bits", "HID_ID=0006:00003A7C:00010030\nHID_UNIQ=V\n", false, "" },
        { "a name holding another serial number",
          "HID_ID=0003:00003A7C:00000030\nHID_NAME=QUOR\nHID_UNIQ=FAKE\nHID_PHYS=usb-1\nHID_UNIQ=REAL\n", true, "REAL" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        FixtureTree t;
        addHidDevice(t, "hidraw3", "1-2", "0003:3A7C:0030.0007", c.uevent, "", "0100");
        t.mkdir("dev");
        auto backend = platform::makeHidrawBackend(t.path("sys"), t.path("dev"));
        const auto found = backend->enumerate(0x3A7C);
        ASSERT_EQ(found.size(), c.ours ? 1u : 0u);
        if (c.ours)
        {
            EXPECT_EQ(found[0].productId, 0x30);
            EXPECT_EQ(found[0].serialNumber, c.serial);
        }
    }
}

TEST(HidrawBackend, MissingTreesEnumerateNothingAndOpenFails)
{
    FixtureTree t;
    auto backend = platform::makeHidrawBackend(t.path("nothing-here"), t.path("dev"));
    EXPECT_TRUE(backend->enumerate(0x3A7C).empty());
    EXPECT_EQ(backend->open("0003:3A7C:0030.0007", {}), nullptr);
}

TEST(HidrawBackend, DeliversInputReportsFromTheNode)
{
    FixtureTree t;
    addHidDevice(t, "hidraw3", "1-2", "0003:3A7C:0030.0007", "HID_ID=0003:00003A7C:00000030\nHID_UNIQ=S1\n", "", "0100");
    t.mkdir("dev");
    // A FIFO stands in for the device node.
    ASSERT_EQ(::mkfifo(t.path("dev/hidraw3").c_str(), 0600), 0);

    auto backend = platform::makeHidrawBackend(t.path("sys"), t.path("dev"));
    std::mutex m;
    std::condition_variable arrived;
    int reports = 0, firstByte = -1, reportId = -1;
    auto handle = backend->open("0003:3A7C:0030.0007",
                                [&](std::uint8_t id, const std::uint8_t* data, std::size_t size)
                                {
                                    std::lock_guard<std::mutex> l(m);
                                    reportId = id;
                                    firstByte = size > 1 ? data[1] : -1;
                                    ++reports;
                                    arrived.notify_all();
                                });
    ASSERT_NE(handle, nullptr);

    const int writer = ::open(t.path("dev/hidraw3").c_str(), O_WRONLY | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    std::uint8_t report[256] {};
    report[0] = 4;
    report[1] = 0x5A;
    ASSERT_EQ(::write(writer, report, sizeof(report)), (ssize_t) sizeof(report));
    {
        std::unique_lock<std::mutex> l(m);
        EXPECT_TRUE(arrived.wait_for(l, std::chrono::seconds(30), [&] { return reports > 0; })); // a bound, not a measure
        EXPECT_EQ(reportId, 4); // numbered reports: the id is the first byte
        EXPECT_EQ(firstByte, 0x5A);
    }
    handle.reset();
    ::close(writer);
}

// Device role suffixes, default names and pictures, and the device list's content and order.
// The list is built from a session whose entries a test fills by hand, a HID registry on the
// scripted bus, the session's video console discovery told of consoles directly, and a USB
// detector over a fixed device list.
#include "ui/shell/DevicePresentation.h"
#include "ui/kit/Artwork.h"
#include "transport/QuorVendorId.h"
#include "transport/UsbDetector.h"
#include "support/AudioFixtures.h"
#include "support/SessionRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

using namespace tessiv::test;
using UID = BaseSessionInfo::UID;

namespace {

// Types 0 to 32 are all asked, so a number missing from the table is a claim too: the suffix must
// be empty. Type 29, for example, has a default name in the next test but no role here.
TEST(DeviceRoleLetter, TransmittersAndReceiversOnly)
{
    const std::map<std::uint32_t, const char*> expected {
        { 5, "RX" },  { 6, "TX" },  { 7, "RX" },  { 8, "TX" },  { 10, "RX" }, { 11, "TX" },
        { 12, "TX" }, { 13, "RX" }, { 14, "TX" }, { 17, "RX" }, { 18, "TX" },
    };
    for (std::uint32_t type = 0; type <= 32; ++type)
    {
        const auto it = expected.find(type);
        EXPECT_EQ(deviceRoleLetter(type), juce::String(it != expected.end() ? it->second : "")) << "type " << type;
    }
    // The largest unsigned value, which would read as -1 if it were taken as signed, lies far
    // outside the loop and must give an empty suffix as well.
    EXPECT_TRUE(deviceRoleLetter(0xFFFFFFFFu).isEmpty());
}

// The family name is a fallback. An empty name with type 5 gives "Lumo", while "Desk mic" comes
// back unchanged for types 0 to 31, including those without a family name.
TEST(DeviceDefaultName, FamilyNamesOnlyWhenTheDeviceHasNone)
{
    const std::map<std::uint32_t, const char*> expected {
        { 5, "Lumo" },    { 6, "Lumo" },    { 7, "Dovra" },   { 8, "Dovra" },   { 10, "Skarn" },
        { 11, "Skarn" },  { 12, "Pirra" },  { 13, "Pirra" },  { 14, "Talvo" },  { 15, "Fennik" },
        { 16, "Fennik" }, { 17, "Linvar" }, { 18, "Linvar" }, { 29, "Cambrel" },
    };
    for (std::uint32_t type = 0; type <= 31; ++type)
    {
        const auto it = expected.find(type);
        EXPECT_EQ(deviceDefaultName({}, type), juce::String(it != expected.end() ? it->second : ""))
            << "type " << type;
        EXPECT_EQ(deviceDefaultName("Desk mic", type), "Desk mic") << "a name of its own, type " << type;
    }
}

// The intrinsic sizes of the built-in pictures as identify reads them (for an SVG, from its own
// width and height), by file name: one run over copies of them all.
const std::map<juce::String, juce::Point<int>>& identifiedSizes()
{
    // The lambda runs on the first call only, and later calls return the same map, so the external
    // tool is started once however many pictures the tests check.
    static const auto sizes = [] {
        std::map<juce::String, juce::Point<int>> found;
        static TemporaryFolder folder;
        // The doubled backslash hands identify a backslash and an n, which it turns into a line
        // break itself. Each picture then yields one line of name, width and height, such as
        // "device-unknown.svg 202 201".
        juce::StringArray command { findTool("identify"), "-format", "%f %w %h\\n" };
        for (std::size_t i = 0; i < artworkFileCount; ++i)
        {
            const auto copy = folder / artworkFiles[i].name;
            copy.replaceWithData(artworkFiles[i].data, artworkFiles[i].size);
            command.add(copy.getFullPathName());
        }
        for (const auto& line : juce::StringArray::fromLines(runTool(command)))
        {
            // Lines that do not split into exactly three fields are skipped. A file name
            // containing a space would be dropped here too, and expectPicture would then report
            // the picture as one identify did not read.
            const auto fields = juce::StringArray::fromTokens(line, " ", "");
            if (fields.size() == 3)
                found[fields[0]] = { fields[1].getIntValue(), fields[2].getIntValue() };
        }
        return found;
    }();
    return sizes;
}

// The expected form of one picture. The format is both the ending its file name must have and the
// switch in expectPicture between reading SVG attributes and decoding pixels.
struct PictureCase
{
    const char* format;
    int width, height;
};

// Checks the size twice by independent means, first through identify and then through the XML
// attributes or the decoded image, and finally that JUCE can make a drawable of it. The ASSERT
// lines leave this helper only, so the caller's loop goes on to its next picture.
void expectPicture(const char* name, const PictureCase& c)
{
    SCOPED_TRACE(name);
    // A type or product without a picture may arrive as a null pointer. It is looked up as an
    // empty name instead, so the test fails at the next line rather than crashing.
    const auto* file = findArtwork(name != nullptr ? name : "");
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(juce::String(name).endsWith(c.format));
    const auto identified = identifiedSizes().find(name);
    ASSERT_NE(identified, identifiedSizes().end()) << "identify reads it";
    EXPECT_EQ(identified->second, juce::Point<int>(c.width, c.height));
    if (juce::String(c.format) == "svg")
    {
        const auto svg = juce::parseXML(juce::String::fromUTF8((const char*) file->data, (int) file->size));
        ASSERT_NE(svg, nullptr);
        EXPECT_EQ(svg->getIntAttribute("width"), c.width);
        EXPECT_EQ(svg->getIntAttribute("height"), c.height);
    }
    else
    {
        const auto image = juce::ImageFileFormat::loadFrom(file->data, file->size);
        EXPECT_EQ(image.getBounds(), juce::Rectangle<int>(c.width, c.height));
    }
    EXPECT_NE(juce::Drawable::createFromImageData(file->data, file->size), nullptr);
}

// Types 0, 19, 20, 30 and 31 are not in the table and must give a null pointer. That differs from
// products, which fall back to a default picture, and deviceImage needs the difference to know
// when to ask the HID device.
TEST(DevicePictures, EachTypeHasItsOwnAtItsSize)
{
    const std::map<std::int32_t, PictureCase> byType {
        { 1, { "png", 55, 49 } },    { 2, { "svg", 610, 634 } },   { 3, { "svg", 49, 40 } },
        { 4, { "png", 63, 49 } },    { 5, { "svg", 82, 85 } },     { 6, { "svg", 82, 85 } },
        { 7, { "svg", 591, 610 } },  { 8, { "svg", 592, 610 } },   { 9, { "svg", 68, 51 } },
        { 10, { "svg", 591, 609 } }, { 11, { "svg", 591, 613 } },  { 12, { "svg", 311, 317 } },
        { 13, { "svg", 311, 317 } }, { 14, { "png", 500, 520 } },  { 15, { "png", 116, 528 } },
        { 16, { "png", 388, 740 } }, { 17, { "png", 306, 323 } },  { 18, { "png", 280, 341 } },
        { 21, { "svg", 557, 554 } }, { 22, { "svg", 47, 251 } },   { 23, { "png", 300, 300 } },
        { 24, { "png", 62, 62 } },   { 25, { "png", 20, 32 } },    { 26, { "png", 300, 300 } },
        { 27, { "svg", 356, 535 } }, { 28, { "svg", 169, 627 } },  { 29, { "svg", 2343, 1005 } },
    };
    std::set<juce::String> names;
    for (std::int32_t type = 0; type <= 31; ++type)
    {
        const auto it = byType.find(type);
        if (it == byType.end())
        {
            EXPECT_EQ(devicePictureOfType(type), nullptr) << "type " << type;
            continue;
        }
        expectPicture(devicePictureOfType(type), it->second);
        names.insert(devicePictureOfType(type));
    }
    // Equal sizes are not enough to tell pictures apart: types 5 and 6 are both 82 by 85.
    // Collecting the names in a set shows sharing, because a name used twice would leave the set
    // smaller than the table.
    EXPECT_EQ(names.size(), byType.size()) << "no two types share a picture";
}

TEST(DevicePictures, ProductsShowTheirTypesOrTheirOwnPicture)
{
    // Products with pictures of their own, and products that show a type's picture.
    const std::map<std::uint16_t, PictureCase> own {
        { 8, { "svg", 377, 1581 } }, { 9, { "svg", 377, 1581 } },   { 10, { "svg", 1206, 375 } },
        { 11, { "svg", 1206, 375 } }, { 21, { "png", 92, 92 } },    { 22, { "png", 92, 92 } },
        { 26, { "svg", 49, 364 } },   { 27, { "svg", 49, 364 } },   { 101, { "png", 1682, 1682 } },
        { 103, { "png", 1682, 1682 } },
    };
    // Maps a product to the type whose picture it must show. Product 28 is compared with the
    // picture of type 22, so replacing a type's picture needs no change here.
    const std::map<std::uint16_t, std::int32_t> typed {
        { 28, 22 }, { 30, 6 },  { 41, 6 },  { 45, 6 },  { 31, 5 },  { 42, 5 },  { 46, 5 },  { 35, 21 },
        { 48, 1 },  { 55, 1 },  { 114, 1 }, { 120, 1 }, { 51, 23 }, { 52, 23 }, { 53, 24 }, { 54, 24 },
        { 56, 3 },  { 85, 3 },  { 58, 25 }, { 59, 25 }, { 62, 26 }, { 63, 26 }, { 68, 8 },  { 70, 7 },
        { 74, 27 }, { 75, 27 }, { 76, 28 }, { 77, 28 }, { 84, 28 }, { 79, 2 },  { 80, 2 },  { 115, 2 },
        { 121, 2 }, { 86, 11 }, { 88, 10 }, { 90, 9 },  { 122, 9 }, { 95, 12 }, { 97, 13 }, { 99, 14 },
        { 105, 16 }, { 106, 15 }, { 110, 18 }, { 112, 17 },
    };
    for (const auto& [product, c] : own)
        expectPicture(devicePictureOfProduct(product), c);
    expectPicture("device-unknown.svg", { "svg", 202, 201 });

    // Goes through the whole range and not just the listed products, so that the gaps are checked
    // too: 28 must match type 22, while 29 is in neither table and must give the default picture.
    for (std::uint16_t product = 8; product <= 122; ++product)
    {
        const auto* picture = devicePictureOfProduct(product);
        // These were already checked for format and size in the loop over the table above.
        if (own.count(product) != 0)
            continue;
        if (const auto it = typed.find(product); it != typed.end())
            EXPECT_STREQ(picture, devicePictureOfType(it->second)) << "product " << product;
        else
            EXPECT_STREQ(picture, "device-unknown.svg") << "product " << product;
    }
    // The session types these, but they have no picture here.
    for (const std::uint16_t product : { 29, 91, 123 })
        EXPECT_STREQ(devicePictureOfProduct(product), "device-unknown.svg");
}

TEST(DeviceImage, ByTypeElseByTheHidDevicesProduct)
{
    // The ids come from the scripted bus, and the registry is scanned once after all four devices
    // are plugged in, before deviceImage looks any of them up.
    SessionRig rig;
    const int optrel = rig.bus.plug({ 28, "OPT-1" });
    const int oldStick = rig.bus.plug({ 26, "STICK-1" });
    const int grendo = rig.bus.plug({ 3, "GRENDO-1" }); // below 8: the default picture
    const int charger = rig.bus.plug({ 91, "CASE-1" }); // typed by the session, no picture here
    rig.hid.Scan();

    struct Case
    {
        UID uid;
        const char* picture; // null: nothing to show
    };
    // In the first three cases the type alone decides, so their ids need not belong to a
    // plugged-in device. The last two have neither a picture for their type nor a HID device with
    // their id, and must give nothing, not even the default picture.
    const Case cases[] {
        { UID(1, 12345), "device-console-large.png" },
        { UID(29, 0xFFFFFFFFu), "device-cambrel.svg" },
        { UID(17, 1), "device-cinvar-rx.png" },
        // Types without a picture go to the HID device of the id.
        { UID(0, (std::uint32_t) optrel), "device-optrel.svg" },
        { UID(19, (std::uint32_t) oldStick), "device-legacy-stick.svg" },
        { UID(20, (std::uint32_t) grendo), "device-unknown.svg" },
        { UID(30, (std::uint32_t) charger), "device-unknown.svg" },
        { UID(19, 424242), nullptr },
        { UID(0, 0xFFFFFFFFu), nullptr },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String::toHexString((juce::int64) c.uid.value()));
        const auto drawable = deviceImage(c.uid, rig.hid);
        if (c.picture == nullptr)
        {
            EXPECT_EQ(drawable, nullptr);
            continue;
        }
        ASSERT_NE(drawable, nullptr);
        const auto* file = findArtwork(c.picture);
        ASSERT_NE(file, nullptr);
        const auto expected = juce::Drawable::createFromImageData(file->data, file->size);
        // A drawable does not tell which file it came from, so its bounds are compared with those
        // of a drawable made from the expected file.
        EXPECT_EQ(drawable->getDrawableBounds(), expected->getDrawableBounds());
        // A new drawable each time.
        EXPECT_NE(deviceImage(c.uid, rig.hid).get(), drawable.get());
    }
}

// The USB bus as the detector last saw it.
class FixedUsbBus final : public Usb::Platform::DetectorImpl
{
public:
    // Returns the public vector itself, so a test changes what is on the bus simply by assigning
    // to it before the next Build.
    const std::vector<Usb::Device>& getDevices() const override { return devices; }
    std::vector<Usb::Device> devices;
};

// The defaults pass the detector's filter of vendor and product 109. Overriding one of them makes
// a device that differs in just that respect and must be left out.
Usb::Device usbConsole(const char* serial, std::uint16_t product = 109, std::uint16_t vendor = QuorVendorId)
{
    Usb::Device d;
    d.serialNumber = serial;
    d.productId = product;
    d.vendorId = vendor;
    return d;
}

// The name is the same for each console, so only the serial number can tell one from another or
// match it to a USB console.
DiscoveredDevice networkConsole(const char* serial)
{
    DiscoveredDevice d;
    d.name = "Cambrel";
    d.serialNo = serial;
    return d;
}

// Two HID registries are at work. Build reads the rig's, where tests plug devices in, while the
// session follows an empty one, so a scan never fills session entries behind a test's back.
class DeviceList : public ::testing::Test
{
protected:
    // The session's entry `index` holds `uid`, as the session leaves it once the model is bound.
    void Hold(int index, UID uid)
    {
        session->devices[(size_t) index].info.uid = uid;
        session->devices[(size_t) index].info.connected.set(true);
    }

    std::vector<UID> Build() { return buildDeviceList(*session, rig.hid, detector); }

    SessionRig rig;
    // The session keeps its entries by hand here: it follows a HID registry of its own.
    platform::FakeHidBackend sessionBackend;
    HidDevices sessionHid { sessionBackend, false };
    // Built from sessionHid, which is built on sessionBackend, so the three must stay in this
    // order. Members are destroyed in reverse, and the session goes before the registry it
    // follows.
    std::unique_ptr<TessivSession> session = rig.make(sessionHid);
    FixedUsbBus usb;
    Usb::DeviceDetector detector { usb, { QuorVendorId }, { 109 }, {} };
};

TEST_F(DeviceList, OrderIsUsbConsolesHidOnlyDiscoveredThenTheSession)
{
    const int transmitter = rig.bus.plug({ 30, "TX-1" });
    const int receiver = rig.bus.plug({ 31, "RX-1" });
    const int stranger = rig.bus.plug({ 99, "TALVO-1" });
    const int old = rig.bus.plug({ 8, "WELKO-1" }); // outside the session's table: type 0
    rig.hid.Scan();

    Hold(0, UID(5, (std::uint32_t) receiver));
    Hold(1, UID(19, (std::uint32_t) receiver)); // relayed transmitters are never listed
    Hold(2, UID(20, (std::uint32_t) receiver));
    // Entry 4 is left unfilled below, so the list must step over a gap between used entries and
    // not stop at it.
    Hold(3, UID(6, (std::uint32_t) transmitter));
    Hold(5, UID(29, 0x0A000005u)); // a console the session attached over the network
    Hold(6, UID(11, 777));         // gone from the HID layer and not restarting

    // The key matches the id that entry 5 holds, so CAM-A must appear once, among the session's
    // entries. CAM-B has no entry and must appear in the stretch of discovered consoles.
    session->cambrelDevices->SetDeviceInfo(0x0A000005, networkConsole("CAM-A"));
    session->cambrelDevices->SetDeviceInfo(0x0A000009, networkConsole("CAM-B"));
    // Of four USB devices one tile remains. CAM-A-USB begins with the serial number of a network
    // console, OTHER-2 has another product, OTHER-3 another vendor, and only OTHER-1 is left.
    usb.devices = { usbConsole("CAM-A-USB"), usbConsole("OTHER-1"), usbConsole("OTHER-2", 110),
                    usbConsole("OTHER-3", 109, 0x1234) };

    const std::vector<UID> expected {
        BaseSessionInfo::usbVideoConsole,                      // OTHER-1 (CAM-A's is on the network)
        UID(14, (std::uint32_t) stranger), UID(0, (std::uint32_t) old), // in the HID layer's order
        UID(29, 0x0A000009u),                                  // found, not held
        UID(5, (std::uint32_t) receiver), UID(6, (std::uint32_t) transmitter), UID(29, 0x0A000005u),
    };
    auto list = Build();
    // The HID layer lists its ids in an order of its own: compare that stretch as a set.
    ASSERT_EQ(list.size(), expected.size());
    std::vector<std::uint64_t> hidOnly { list[1].value(), list[2].value() };
    std::sort(hidOnly.begin(), hidOnly.end());
    std::vector<std::uint64_t> expectedHidOnly { expected[1].value(), expected[2].value() };
    std::sort(expectedHidOnly.begin(), expectedHidOnly.end());
    EXPECT_EQ(hidOnly, expectedHidOnly);
    // The two HID-only places have been compared as a set, so they are overwritten with the
    // expected order. The last comparison then checks the position of all the other entries.
    list[1] = expected[1];
    list[2] = expected[2];
    EXPECT_EQ(list, expected);
}

// No device is plugged in at any point. The same held entry is absent at first and appears once
// its id is among the pending refreshes, so that list alone makes the difference.
TEST_F(DeviceList, ARestartingDeviceStaysWhileItsHidIdIsAway)
{
    Hold(0, UID(11, 4242));
    EXPECT_TRUE(Build().empty());
    session->pendingRefreshIds.push_back(4242);
    EXPECT_EQ(Build(), std::vector<UID> { UID(11, 4242) });
}

TEST_F(DeviceList, ASecondConsoleIsHiddenWhileTheSessionHoldsOne)
{
    const int first = rig.bus.plug({ 48, "DESK-1" });
    const int second = rig.bus.plug({ 79, "DESK-2" });
    const int streaming = rig.bus.plug({ 56, "STREAM-1" });
    const int talvo = rig.bus.plug({ 99, "TALVO-1" });
    rig.hid.Scan();

    // Without a console in the session every console is listed, typed by its product.
    auto list = Build();
    // Three consoles of types 1, 2 and 3, and one device of type 14.
    EXPECT_EQ(list.size(), 4u);
    EXPECT_NE(std::find(list.begin(), list.end(), UID(2, (std::uint32_t) second)), list.end());

    Hold(0, UID(1, (std::uint32_t) first));
    list = Build();
    EXPECT_EQ(std::find(list.begin(), list.end(), UID(2, (std::uint32_t) second)), list.end());
    EXPECT_EQ(std::find(list.begin(), list.end(), UID(3, (std::uint32_t) streaming)), list.end());
    // The held console moves to the session's stretch instead of being listed twice. The device of
    // type 14 is not a console and stays, ahead of the session's entry.
    EXPECT_EQ(list, (std::vector<UID> { UID(14, (std::uint32_t) talvo), UID(1, (std::uint32_t) first) }));
}

TEST_F(DeviceList, UsbConsolesBySerialNumber)
{
    struct Case
    {
        const char* name;
        std::vector<const char*> usbSerials;
        std::vector<const char*> networkSerials;
        int listed;
    };
    const Case cases[] {
        { "two serial numbers, two tiles", { "CAM-1", "CAM-2" }, {}, 2 },
        { "one serial number in two letter cases, one tile", { "cam-1", "CAM-1" }, {}, 1 },
        { "found on the network by a prefix of its serial number", { "CAM-1-USB" }, { "cam-1" }, 0 },
        { "a network console of another serial number", { "CAM-1" }, { "CAM-2" }, 1 },
        // A console on the network that reports no serial number says nothing of USB consoles.
        { "a network console without a serial number", { "CAM-1", "CAM-2" }, { "" }, 2 },
    };
    // Counts on across the cases, so no network console reuses the key of an earlier one.
    int key = 1;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        usb.devices.clear();
        for (const auto* s : c.usbSerials)
            usb.devices.push_back(usbConsole(s));
        // The session lives through all the cases. A console left over from the third, "cam-1",
        // would otherwise hide the USB console CAM-1 in the fourth.
        for (const int k : session->cambrelDevices->GetDeviceIds())
            session->cambrelDevices->RemoveDevice(k);
        for (const auto* s : c.networkSerials)
            session->cambrelDevices->SetDeviceInfo(key++, networkConsole(s));

        // USB consoles all carry the same UID, so their tiles have to be counted; finding one
        // would not tell one tile from two. Network consoles in the list have other UIDs and are
        // not counted.
        int tiles = 0;
        for (const auto& uid : Build())
            tiles += uid == BaseSessionInfo::usbVideoConsole ? 1 : 0;
        EXPECT_EQ(tiles, c.listed);
    }
}

} // namespace

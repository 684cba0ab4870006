// The 27-byte command protocol against a simulated microphone: report ids by product, admission,
// answer waits on the clock.
#include "devices/usb/UsbRequests.h"

#include "UsbRig.h"

using namespace tessiv::test;

namespace {

struct UsbRequests : UsbRig
{
};

} // namespace

TEST_F(UsbRequests, GoOutOnTheReportOfTheirProductOrNotAtAll)
{
    struct Case
    {
        std::uint16_t product;
        int reportId; // 0: nothing is sent
    };
    const Case cases[] = { { 21, 8 }, { 26, 8 }, { 28, 8 }, { 51, 8 }, { 53, 8 }, { 58, 8 }, { 60, 8 },
                           { 62, 8 }, { 74, 8 }, { 76, 8 }, { 84, 8 }, { 35, 10 }, { 52, 0 }, { 77, 0 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE("product " + std::to_string(c.product));
        int id = 0;
        auto sim = attach(identity(c.product, "P" + std::to_string(c.product)), id);
        HidDevices::ScopedOpen open(devices, id);
        sim->setSetting(3, 9);
        std::uint8_t out = 0;
        EXPECT_EQ(usb::getValue(devices, id, 3, out, clock), c.reportId != 0);
        usb::setValue(devices, id, 4, 7, usb::setTimeoutMs, clock);
        const auto r = sim->requests();
        if (c.reportId == 0)
        {
            EXPECT_TRUE(r.empty());
            continue;
        }
        ASSERT_EQ(r.size(), 2u);
        EXPECT_EQ(r[0].reportId, c.reportId);
        EXPECT_EQ(r[0].bytes.size(), 27u);
        EXPECT_EQ(r[0].bytes, (std::vector<std::uint8_t> { 3, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                            0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }));
        EXPECT_EQ(out, 9);
        EXPECT_EQ(std::vector<std::uint8_t>(r[1].bytes.begin(), r[1].bytes.begin() + 4), bytes({ 4, 0, 7, 0 }));
        EXPECT_EQ(sim->setting(4), 7);
    }
    // Another vendor's device is never listed, and an unknown id is never written to.
    std::uint8_t out = 0;
    EXPECT_FALSE(usb::getValue(devices, 12345, 1, out, clock));
    EXPECT_FALSE(usb::usbReportId(0x1234, 74).has_value());
}

TEST_F(UsbRequests, WaitTheirTimeOutOnTheClockAndKeepTheOutputOnFailure)
{
    int id = 0;
    auto sim = attach(identity(74), id);
    HidDevices::ScopedOpen open(devices, id);
    sim->setSetting(1, 1);

    sim->setFault(8, 1, Fault::silent);
    std::uint8_t out = 42;
    const auto before = clock.waitedMs();
    EXPECT_FALSE(usb::getValue(devices, id, 1, out, clock));
    EXPECT_EQ(clock.waitedMs() - before, 2000);
    EXPECT_EQ(out, 42);

    const auto beforeSet = clock.waitedMs();
    usb::setValue(devices, id, 1, 0, 250, clock);
    EXPECT_EQ(clock.waitedMs() - beforeSet, 250);

    sim->setFault(8, 1, Fault::refused);
    EXPECT_FALSE(usb::getValue(devices, id, 1, out, clock));
    EXPECT_EQ(out, 42);

    // A late answer within the time-out counts; the late answer of an earlier request that timed
    // out never passes for the next one's.
    sim->setFault(8, 1, Fault::late, 700);
    EXPECT_TRUE(usb::getValue(devices, id, 1, out, clock));
    sim->setFault(8, 1, Fault::late, 2500, 1);
    EXPECT_FALSE(usb::getValue(devices, id, 1, out, clock));
    clock.advance(1000); // the late echo arrives now
    sim->setSetting(1, 2);
    EXPECT_TRUE(usb::getValue(devices, id, 1, out, clock));
    EXPECT_EQ(out, 2);
}

TEST_F(UsbRequests, AnAnswerCutShortIsAFailedReadNotAValueOfZero)
{
    int id = 0;
    auto sim = attach(identity(74), id);
    HidDevices::ScopedOpen open(devices, id);
    sim->setSetting(1, 7);
    sim->setFault(8, 1, Fault::cut);
    std::uint8_t out = 42;
    EXPECT_FALSE(usb::getValue(devices, id, 1, out, clock)) << "the echo and 'A' carry no value";
    EXPECT_EQ(out, 42);

    // A set needs no more than the echo and 'A'.
    usb::Report request {}, answer {};
    request[0] = 1;
    request[2] = 3;
    EXPECT_TRUE(usb::exchange(devices, id, request, answer, usb::setTimeoutMs, clock));
    EXPECT_EQ(answer[1], usb::accepted);

    sim->clearFaults();
    EXPECT_TRUE(usb::getValue(devices, id, 1, out, clock));
    EXPECT_EQ(out, 3);
}

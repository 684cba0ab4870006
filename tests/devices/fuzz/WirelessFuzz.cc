// libFuzzer target of the wireless models of every system (entry, small, professional and the
// others). The first byte chooses what is fuzzed:
//
// - even: the models' refresh and polls against a device that answers every request with the
//   fuzzer's bytes. Each request takes one control byte (bit 0: answer at all, bit 1: echo the
//   request's command, bit 2: answer under another report id) and then as many bytes as the
//   report needs. Waits run on a fake clock, so a missing answer costs nothing. The models live
//   off the message thread, as on the poll thread: each refresh and question runs where it is
//   asked, in the order the input gives, instead of on a worker started for each model, which
//   raced the polls for the input's bytes and cost more than the models' own work.
// - odd: the gain preset file reader, which either reads ten presets or refuses the file; what
//   it reads is written and read again unchanged.
//
// Nothing may crash, hang or read out of bounds, whatever the device or the file says. What a
// model posts to the message thread runs after the model is destroyed, and must do nothing.
#include "devices/wireless/CinvarRx.h"
#include "devices/wireless/CinvarTx.h"
#include "devices/wireless/DovraRx.h"
#include "devices/wireless/DovraTx.h"
#include "devices/wireless/FennikRx.h"
#include "devices/wireless/FennikTx.h"
#include "devices/wireless/LumoRx.h"
#include "devices/wireless/LumoTx.h"
#include "devices/wireless/SkarnRx.h"
#include "devices/wireless/SkarnTx.h"
#include "devices/wireless/Talvo.h"
#include "platform/FakeHidBackend.h"
#include "transport/QuorVendorId.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// The models here keep no preset files: the folder does not exist.
juce::File WirelessGainPresets::defaultPresetFolder()
{
    return juce::File("/nonexistent/tessiv-fuzz");
}

namespace {

struct Input
{
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;

    std::uint8_t next() { return at < size ? data[at++] : 0; }
    bool done() const { return at >= size; }
};

enum class Kind
{
    lumoRx,
    lumoTx,
    talvo,
    cinvarRx,
    cinvarTx,
    dovraRx,
    dovraTx,
    fennikRx,
    fennikTx,
    skarnRx,
    skarnRxThird,
    skarnTx,
};

struct Product
{
    std::uint16_t id;
    std::uint16_t release;
    Kind kind;
};

// The models of every wireless system: the entry system (Dovra, before and after the firmware
// that lengthened its reports), the small one (Fennik, also relayed by a Lumo receiver) and the
// professional one (Skarn, both generations), beside Lumo, Talvo and Cinvar.
const Product products[] = {
    { 31, 0x0233, Kind::lumoRx },    { 46, 0x0232, Kind::lumoRx },   { 30, 0x0233, Kind::lumoTx },
    { 41, 0x0232, Kind::lumoTx },    { 99, 0x0101, Kind::talvo },    { 112, 0x0100, Kind::cinvarRx },
    { 110, 0x0100, Kind::cinvarTx }, { 106, 0x0100, Kind::lumoRx },  { 70, 0x0110, Kind::dovraRx },
    { 70, 0x0200, Kind::dovraRx },   { 68, 0x0200, Kind::dovraTx },  { 106, 0x0100, Kind::fennikRx },
    { 105, 0x0100, Kind::fennikTx }, { 88, 0x0200, Kind::skarnRx },  { 97, 0x0100, Kind::skarnRxThird },
    { 86, 0x0200, Kind::skarnTx },   { 95, 0x0100, Kind::skarnTx },
};

// A parked thread that takes the message thread's name while a model lives, so that the fuzzing
// thread is not the message thread then; the fuzzing thread takes it back to run what was posted.
class MessageThreadElsewhere
{
public:
    MessageThreadElsewhere()
        : holder([this] {
              std::unique_lock<std::mutex> l(lock);
              for (;;)
              {
                  wake.wait(l, [this] { return asked != done; });
                  juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
                  done = asked;
                  wake.notify_all();
              }
          })
    {
        holder.detach(); // parked until the program ends
    }

    void take()
    {
        std::unique_lock<std::mutex> l(lock);
        ++asked;
        wake.notify_all();
        wake.wait(l, [this] { return asked == done; });
    }

private:
    std::mutex lock;
    std::condition_variable wake;
    unsigned asked = 0, done = 0;
    std::thread holder;
};

} // namespace

static void fuzzPresetFile(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    WirelessGainPresets::GainPresetArray presets {};
    if (! parseGainPresetFile(text, presets))
        return;
    for (const auto& p : presets)
        if (p.gain < 0 || p.gain > 10)
            std::abort();
    WirelessGainPresets::GainPresetArray again {};
    if (! parseGainPresetFile(formatGainPresetFile(presets), again) || again != presets)
        std::abort();
}

static void fuzzModel(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return;
    juce::MessageManager::getInstance(); // this thread is the message thread
    Input in { data, size };
    const auto& product = products[in.next() % (sizeof products / sizeof products[0])];
    const std::uint8_t rounds = (std::uint8_t) (1 + in.next() % 4);

    platform::FakeHidBackend backend;
    platform::HidDeviceDescription d;
    d.uniqueId = "fuzz";
    d.vendorId = QuorVendorId;
    d.productId = product.id;
    d.usagePage = 0xFF00;
    d.releaseNumber = product.release;
    d.serialNumber = "FUZZ0001";
    d.maxInputReportSize = 64;
    auto device = backend.attach(d);
    device->onOutputReport = [&in, device = device.get()](std::uint8_t reportId, const std::uint8_t* request,
                                                         std::size_t length) {
        if (in.done() || length == 0)
            return;
        const auto control = in.next();
        if ((control & 1) == 0)
            return;
        std::vector<std::uint8_t> answer(1 + std::max<std::size_t>(length, 16), 0);
        answer[0] = (control & 4) != 0 ? 2 : reportId;
        for (std::size_t i = 1; i < answer.size(); ++i)
            answer[i] = in.next();
        if ((control & 2) != 0)
            answer[1] = request[0];
        device->pushInputReport(answer[0], answer.data(), answer.size());
    };

    HidDevices devices { backend, false };
    devices.Scan();
    static auto& elsewhere = *new MessageThreadElsewhere; // never destroyed: its thread waits to the end
    elsewhere.take();
    const int id = hidDeviceId(d.vendorId, d.productId, juce::String(d.serialNumber));
    platform::FakeClock clock;
    LumoCameraPresets cameras { std::vector<juce::StringArray> { juce::StringArray { "A", "B", "GH5", "x", " -24dB" } } };

    auto exercise = [&](WirelessDevice& model, auto&& more) {
        model.SetClock(clock);
        model.deviceIndex.set(id);
        for (int r = 0; r < rounds && ! in.done(); ++r)
        {
            model.Poll(true);
            model.Poll(false); // applied on the message thread after the model has gone
            more();
        }
    };

    switch (product.kind)
    {
        case Kind::lumoRx:
        {
            LumoRx rx { devices, cameras, false };
            rx.fennikRelay = product.id == 106;
            exercise(rx, [&] {
                for (int i = 0; i < 2; ++i)
                {
                    auto& tx = *rx.GetRelayed(i);
                    tx.Poll(true);
                    tx.PollName();
                    tx.PollFennik(true);
                }
                rx.WirelessGainMode::Poll(true);
                rx.WirelessButtonMode::Poll();
                rx.WirelessGainPresets::Refresh();
            });
            break;
        }
        case Kind::lumoTx:
        {
            LumoTx tx { devices };
            exercise(tx, [&] { tx.Refresh(); });
            break;
        }
        case Kind::talvo:
        {
            Talvo talvo { devices };
            exercise(talvo, [&] {
                talvo.Refresh();
                talvo.WirelessTrimora::Poll(true);
            });
            break;
        }
        case Kind::cinvarRx:
        {
            CinvarRx rx { devices, true };
            exercise(rx, [&] { bool low = false; WirelessDevice::QueryState(low, devices, id, clock); });
            break;
        }
        case Kind::cinvarTx:
        {
            CinvarTx tx { devices };
            exercise(tx, [&] {
                std::uint32_t rfid = 0;
                WirelessTxDevice::ReadRfid(id, devices, rfid, clock);
            });
            break;
        }
        case Kind::dovraRx:
        {
            DovraRx rx { devices, false };
            exercise(rx, [&] { rx.Refresh(); });
            break;
        }
        case Kind::dovraTx:
        {
            DovraTx tx { devices };
            exercise(tx, [&] { tx.Refresh(); });
            break;
        }
        case Kind::fennikRx:
        {
            FennikRx rx { devices, false };
            exercise(rx, [&] { rx.Refresh(); });
            break;
        }
        case Kind::fennikTx:
        {
            FennikTx tx { devices };
            exercise(tx, [&] { tx.Refresh(); });
            break;
        }
        case Kind::skarnRx:
        case Kind::skarnRxThird:
        {
            SkarnRx rx { devices, cameras, false, product.kind == Kind::skarnRxThird };
            exercise(rx, [&] {
                rx.Refresh();
                rx.WirelessGainPresets::Refresh();
            });
            break;
        }
        case Kind::skarnTx:
        {
            SkarnTx tx { devices };
            exercise(tx, [&] { tx.Refresh(); });
            break;
        }
    }
    device->onOutputReport = nullptr;

    // The model is gone: what it posted runs now and must find it gone.
    juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
    bool drained = false;
    if (juce::MessageManager::callAsync([&drained] { drained = true; }))
        while (! drained)
            juce::MessageManager::getInstance()->runDispatchLoopUntil(0);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    if ((data[0] & 1) != 0)
        fuzzPresetFile(data + 1, size - 1);
    else
        fuzzModel(data + 1, size - 1);
    return 0;
}

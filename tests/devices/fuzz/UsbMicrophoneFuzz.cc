// libFuzzer target of the USB microphones' command answers, every model: binding (with its
// heartbeat and reset), the refresh of its settings and processing blocks, and its poll ticks,
// against a device that answers every request with the fuzzer's bytes (Rig::answer). The first
// byte chooses the model and the number of ticks.
//
// Nothing may crash, hang or read out of bounds, whatever the device says; what a model made for
// one input posts to the message thread runs after the model is destroyed, and must do nothing.
#include "support/FuzzBytes.h"
#include "devices/usb/CaskoUsb.h"
#include "devices/usb/FeldoFifthGen.h"
#include "devices/usb/Optrel.h"
#include "devices/usb/Orvin.h"
#include "devices/usb/Plexo.h"
#include "devices/usb/Quillo.h"
#include "platform/FakeHidBackend.h"
#include "transport/QuorVendorId.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace {

using Input = tessiv::fuzz::FuzzBytes;

enum class Kind
{
    jinto,
    kovra,
    hobra,
    casko,
    feldo,
    optrel,
    orvin,
    orvinLevelWritable,
    quillo,
};

struct Product
{
    std::uint16_t id;
    Kind kind;
};

const Product products[] = {
    { 51, Kind::jinto }, { 58, Kind::kovra },  { 62, Kind::hobra }, { 74, Kind::casko },
    { 76, Kind::feldo }, { 84, Kind::feldo },  { 28, Kind::optrel }, { 53, Kind::orvin },
    { 53, Kind::orvinLevelWritable },          { 35, Kind::quillo },
};

// Runs what the models posted to the message thread.
void drain()
{
    bool drained = false;
    if (juce::MessageManager::callAsync([&drained] { drained = true; }))
        while (! drained)
            juce::MessageManager::getInstance()->runDispatchLoopUntil(0);
}

// One model bound to a device that answers with the input's bytes. Waits run on a fake clock, so
// a missing answer costs nothing.
template <typename Model>
class Rig
{
public:
    template <typename... Args>
    Rig(std::uint16_t productId, Args&&... args)
    {
        platform::HidDeviceDescription d;
        d.uniqueId = "fuzz";
        d.vendorId = QuorVendorId;
        d.productId = productId;
        d.usagePage = 0xFF00;
        d.serialNumber = "FUZZ0001";
        d.maxInputReportSize = 64;
        device = backend.attach(d);
        device->onOutputReport = [this](std::uint8_t reportId, const std::uint8_t* request, std::size_t length) {
            std::lock_guard<std::mutex> l(inputLock);
            if (in != nullptr)
                answer(*in, reportId, request, length);
        };
        devices.Scan();
        id = hidDeviceId(d.vendorId, d.productId, juce::String(d.serialNumber));
        model.emplace(devices, std::forward<Args>(args)...);
        model->SetClock(clock);
        model->UseManualTicks();
    }

    ~Rig()
    {
        model.reset();
        device->onOutputReport = nullptr;
    }

    // Binds (reading everything), ticks and refreshes; unbound again at the end.
    void run(Input& input, int ticks)
    {
        setInput(&input);
        model->deviceIndex.set(id);
        settle();
        for (int t = 0; t < ticks && ! input.done(); ++t)
        {
            clock.advance(1000); // each tick also owes a heartbeat
            model->Tick();
        }
        if constexpr (requires { model->Refresh(); })
            if (! input.done())
            {
                model->Refresh();
                settle();
            }
        model->deviceIndex.set(-1);
        setInput(nullptr);
    }

private:
    // The binding's reads run on the model's worker: waits for them and stores what they read,
    // so that every run takes the input's bytes in the same order.
    void settle()
    {
        do
        {
            while (model->HasRequestsQueued())
                std::this_thread::yield();
            drain();
        } while (model->HasRequestsQueued());
    }

    void setInput(Input* input)
    {
        std::lock_guard<std::mutex> l(inputLock);
        in = input;
    }

    // Each request takes a control byte: bit 0 answer at all, bit 1 echo the request's command,
    // bit 2 answer under another report id, bit 3 a short answer of as many bytes as the next byte
    // says. The answer's bytes follow.
    void answer(Input& input, std::uint8_t reportId, const std::uint8_t* request, std::size_t length)
    {
        if (length == 0)
            return;
        const auto control = input.next();
        if ((control & 1) == 0)
            return;
        std::size_t bytes = 1 + std::max<std::size_t>(length, 27);
        if ((control & 8) != 0)
            bytes = 1 + input.next() % bytes;
        std::vector<std::uint8_t> report(bytes, 0);
        report[0] = (control & 4) != 0 ? 2 : reportId;
        for (std::size_t i = 1; i < report.size(); ++i)
            report[i] = input.next();
        if ((control & 2) != 0 && report.size() > 1)
            report[1] = request[0];
        device->pushInputReport(report[0], report.data(), report.size());
    }

    platform::FakeHidBackend backend;
    std::shared_ptr<platform::FakeHidDevice> device;
    HidDevices devices { backend, false };
    platform::FakeClock clock;
    std::mutex inputLock;
    Input* in = nullptr;
    int id = -1;
    std::optional<Model> model;
};

// A model made for this input alone: what it posted runs after it has gone.
template <typename Model, typename... Args>
void once(Input& in, int ticks, std::uint16_t productId, Args&&... args)
{
    {
        Rig<Model> rig { productId, std::forward<Args>(args)... };
        rig.run(in, ticks);
    }
    drain();
}

// A model whose voice-knob worker is a thread of its own lives across inputs, bound afresh to
// each: starting and stopping that thread cost more than the model's own work.
template <typename Model, typename... Args>
void kept(Input& in, int ticks, std::uint16_t productId, Args&&... args)
{
    static std::map<std::uint16_t, Rig<Model>*> rigs; // one a product, living to the end
    auto& rig = rigs[productId];
    if (rig == nullptr)
        rig = new Rig<Model> { productId, std::forward<Args>(args)... };
    rig->run(in, ticks);
    drain();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    juce::MessageManager::getInstance(); // this thread is the message thread
    Input in { data + 1, size - 1 };
    const auto& product = products[(data[0] & 0x0F) % (sizeof products / sizeof products[0])];
    const int ticks = data[0] >> 4;
    const auto fx = SorvikFx::FxOn;
    switch (product.kind)
    {
        case Kind::jinto: once<Jinto>(in, ticks, product.id, fx, 1); break;
        case Kind::kovra: once<Kovra>(in, ticks, product.id, fx, -1); break;
        case Kind::hobra: once<Hobra>(in, ticks, product.id, fx, 1); break;
        case Kind::casko: kept<CaskoUsb>(in, ticks, product.id, fx, 1); break;
        case Kind::feldo: kept<FeldoFifthGen>(in, ticks, product.id, fx); break;
        case Kind::optrel: once<Optrel>(in, ticks, product.id, fx, 1); break;
        case Kind::orvin: once<Orvin>(in, ticks, product.id, fx, 1, false); break;
        case Kind::orvinLevelWritable: once<Orvin>(in, ticks, product.id, fx, -1, true); break;
        case Kind::quillo: once<Quillo>(in, ticks, product.id, fx, 1); break;
    }
    return 0;
}

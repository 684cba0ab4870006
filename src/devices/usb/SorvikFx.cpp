#include "devices/usb/SorvikFx.h"

#include "devices/usb/DepthSparklePunch.h"
#include "devices/usb/UsbDomains.h"
#include "devices/usb/UsbRequests.h"
#include "devices/wireless/WirelessRequests.h"
#include "transport/QuorVendorId.h"

#include <algorithm>
#include <cstring>

using namespace usbfx;

namespace {

std::uint32_t versionNumber(const HidVersion& v)
{
    return ((std::uint32_t) v.major << 16) | ((std::uint32_t) v.minor << 8) | v.patch;
}

// Both ways between two properties of one record type; `busy` keeps a record that never equals
// itself (a NaN) from going round.
template <typename T>
void linkBothWays(Property_Base<T>& a, Property_Base<T>& b, std::vector<sigslot::scoped_connection>& links)
{
    auto busy = std::make_shared<bool>(false);
    b.set(a.get());
    links.emplace_back(a.changed.connect([&b, busy](const T& v) {
        if (*busy)
            return;
        *busy = true;
        b.set(v);
        *busy = false;
    }));
    links.emplace_back(b.changed.connect([&a, busy](const T& v) {
        if (*busy)
            return;
        *busy = true;
        a.setAlways(v);
        *busy = false;
    }));
}

} // namespace

void linkToSorvikFx(AllAudioFxParams& model, SorvikFx& fx, std::vector<sigslot::scoped_connection>& links)
{
    linkBothWays(model.compressor, fx.compressor, links);
    linkBothWays(model.noiseGate, fx.noiseGate, links);
    linkBothWays(model.exciter, fx.lumexa, links);
    linkBothWays(model.bassEnhancer, fx.dunvex, links);
}

SorvikFx::SorvikFx(HidDevices& h, int ch)
    : compressor(UsbDomains::compressor),
      noiseGate(UsbDomains::noiseGate),
      lumexa(UsbDomains::lumexa),
      dunvex(UsbDomains::dunvex),
      hid(h),
      channel((std::uint8_t) ch)
{
    idFollower = deviceId.changed.connect([this](int id) { currentId = id; });
    activeLink = active.changed.connect([this](bool on) { OnActiveChanged(on); });
}

SorvikFx::~SorvikFx()
{
    selfReference.invalidate();
    std::lock_guard<std::recursive_mutex> l(lock);
    serving = false;
    deviceIdLink.disconnect();
    dropWriterLinks();
    openHandle.reset();
}

bool SorvikFx::ServesDevice(const HidDeviceInfo& info)
{
    if (info.vendorId != QuorVendorId)
        return false;
    const auto v = versionNumber(info.version);
    switch (info.productId)
    {
        case 21: return v >= 0x010109;
        case 26: return v >= 0x020004;
        case 28: case 35: case 51: case 53: case 58: case 60: case 62: case 74: case 76: case 84: return true;
        default: return false;
    }
}

void SorvikFx::onWorker(std::function<void()> job)
{
    if (requests != nullptr)
        requests->Post(std::move(job));
    else
        job();
}

void SorvikFx::OnActiveChanged(bool value)
{
    // The links are the message thread's own; a binding under way is dropped by the count.
    ++bindings;
    serving = false;
    deviceIdLink.disconnect();
    dropWriterLinks();
    if (! value)
        return;
    deviceIdLink = deviceId.changed.connect([this](int id) { OnDeviceIdChanged(id); });
    OnDeviceIdChanged(deviceId.get());
}

void SorvikFx::OnDeviceIdChanged(int id)
{
    serving = false;
    dropWriterLinks();
    const int binding = ++bindings;
    if (requests == nullptr)
    {
        if (bindDevice(id))
        {
            linkWriters();
            serving = true;
        }
        return;
    }
    requests->Post([this, id, binding] {
        if (bindings.load() != binding)
            return;
        auto stores = std::make_shared<StoreCollector::Stores>();
        bool opened = false;
        {
            StoreCollector collect(*stores);
            opened = bindDevice(id);
        }
        if (! opened)
            return;
        selfReference.post([this, binding, stores] {
            if (bindings.load() != binding)
                return;
            for (const auto& store : *stores)
                store();
            linkWriters();
            serving = true;
        });
    });
}

bool SorvikFx::bindDevice(int id)
{
    std::lock_guard<std::recursive_mutex> l(lock);
    openHandle.reset();
    compressorCache.reset();
    noiseGateCache.reset();
    lumexaCache.reset();
    dunvexCache.reset();

    const auto info = hid.GetDeviceInfo(id);
    if (! info.has_value() || ! ServesDevice(*info))
        return false;
    openHandle = std::make_unique<HidDevices::ScopedOpen>(hid, id);
    ReadAll();
    return true;
}

void SorvikFx::dropWriterLinks()
{
    compressorLink.disconnect();
    noiseGateLink.disconnect();
    lumexaLink.disconnect();
    dunvexLink.disconnect();
}

template <typename Record>
bool SorvikFx::equalsCache(const std::optional<Record>& cache, const Record& p) const
{
    std::lock_guard<std::recursive_mutex> l(lock);
    return cache.has_value() && *cache == p;
}

// A record equal to what the device last reported or accepted (as ReadAll's own records are)
// has nothing to send: the writer is not asked. The record a read stores is not even handed to
// the worker while no write came or waits after that read: the cache still holds it.
void SorvikFx::linkWriters()
{
    compressorLink = compressor.changed.connect([this](const CompressorParams& p) {
        if (isCurrentRead(compressorRead, p))
            return;
        ++queuedWrites;
        onWorker([this, p] {
            if (! equalsCache(compressorCache, p))
                WriteCompressor(p);
            --queuedWrites;
        });
    });
    noiseGateLink = noiseGate.changed.connect([this](const NoiseGateParams& p) {
        if (isCurrentRead(noiseGateRead, p))
            return;
        ++queuedWrites;
        onWorker([this, p] {
            if (! equalsCache(noiseGateCache, p))
                WriteNoiseGate(p);
            --queuedWrites;
        });
    });
    lumexaLink = lumexa.changed.connect([this](const LumexaParams& p) {
        if (isCurrentRead(lumexaRead, p))
            return;
        ++queuedWrites;
        onWorker([this, p] {
            if (! equalsCache(lumexaCache, p))
                WriteLumexa(p);
            --queuedWrites;
        });
    });
    dunvexLink = dunvex.changed.connect([this](const DunvexParams& p) {
        if (isCurrentRead(dunvexRead, p))
            return;
        ++queuedWrites;
        onWorker([this, p] {
            if (! equalsCache(dunvexCache, p))
                WriteDunvex(p);
            --queuedWrites;
        });
    });
}

template <typename Record>
void SorvikFx::storeRead(DeviceValue<Record>& property, const Record& p, unsigned writesSeen, ReadStore<Record>& read)
{
    read = { &p, writesSeen };
    property.take(p);
    read = {};
}

template <typename Record>
bool SorvikFx::isCurrentRead(const ReadStore<Record>& read, const Record& p) const
{
    return read.record != nullptr && *read.record == p && queuedWrites.load() == 0 && cacheWrites.load() == read.writesSeen;
}

std::optional<SorvikFx::Route> SorvikFx::currentRoute() const
{
    const int id = currentId.load();
    const auto info = hid.GetDeviceIdentity(id);
    if (! info.has_value() || info->vendorId != QuorVendorId)
        return std::nullopt;
    const auto reportId = processingReportId(info->productId);
    if (! reportId.has_value())
        return std::nullopt;
    return Route { id, *reportId,
                   processingFormsOf(info->productId, info->version.major, info->version.minor, info->version.patch),
                   &hid.RequestLock(id) };
}

bool SorvikFx::Exchange(const std::uint8_t* requestBytes, std::uint8_t* answer)
{
    const auto route = currentRoute();
    return route.has_value() && exchange(*route, requestBytes, answer, usbfx::requestLength);
}

bool SorvikFx::exchange(const Route& route, const std::uint8_t* requestBytes, std::uint8_t* answer,
                        std::size_t answerBytes)
{
    const auto l = wireless::lockRequests(*route.requestLock);
    if (! l.owns_lock())
        return false;
    discardPendingInput(hid, route.id);
    if (! hid.Send(route.id, route.reportId, requestBytes, (std::uint16_t) usbfx::requestLength))
        return false;
    std::memset(answer, 0, usbfx::requestLength);
    std::size_t received = 0;
    return waitForHidAnswer(requestBytes[0], answer, (std::uint8_t) usbfx::requestLength, route.id, hid, answerTimeoutMs,
                            *clock, &received)
           && received >= answerBytes;
}

bool SorvikFx::request(const Route& route, Block block, Operation op, std::uint8_t index, const std::uint8_t* data,
                       int length, std::uint8_t* answerData)
{
    std::array<std::uint8_t, usbfx::requestLength> out {};
    out[0] = blockCode(channel, block);
    out[1] = op;
    if (op == blockSet)
        std::memcpy(out.data() + 2, data, (std::size_t) std::min(length, dataLength));
    else if (op == parameterSet || op == parameterGet)
    {
        out[2] = index;
        if (op == parameterSet)
            std::memcpy(out.data() + 3, data, (std::size_t) std::min(length, parameterDataLength));
    }
    std::array<std::uint8_t, usbfx::requestLength> answer {};
    const std::size_t needed = answerData != nullptr ? (std::size_t) usbfx::requestLength : usb::acknowledgementBytes;
    if (! exchange(route, out.data(), answer.data(), needed) || answer[1] != usbfx::accepted)
        return false;
    if (answerData != nullptr)
        std::memcpy(answerData, answer.data() + 2, dataLength);
    return true;
}

bool SorvikFx::readBlock(const Route& route, Block block, Operation op, int count, BlockAnswers& answers)
{
    std::array<std::uint8_t, usbfx::requestLength> out {};
    std::array<std::uint8_t, usbfx::requestLength> answer {};
    out[0] = blockCode(channel, block);
    out[1] = op;
    const auto l = wireless::lockRequests(*route.requestLock);
    if (! l.owns_lock())
        return false;
    discardPendingInput(hid, route.id);
    for (int i = 0; i < count; ++i)
    {
        out[2] = (std::uint8_t) i;
        // A short answer would be read as zeros past its end: it counts as no answer.
        std::size_t received = 0;
        if (! hid.Send(route.id, route.reportId, out.data(), (std::uint16_t) usbfx::requestLength)
            || ! waitForHidAnswer(out[0], answer.data(), (std::uint8_t) usbfx::requestLength, route.id, hid, answerTimeoutMs,
                                  *clock, &received)
            || received < (std::size_t) usbfx::requestLength || answer[1] != usbfx::accepted)
            return false;
        std::memcpy(answers[(std::size_t) i].data(), answer.data() + 2, dataLength);
    }
    return true;
}

void SorvikFx::ReadAll()
{
    std::lock_guard<std::recursive_mutex> l(lock);
    BlockAnswers answers {};
    // A record read reaches its property at once, or through the read's collector on a worker.
    // (Made a std::function only for the collector: a store run at once allocates nothing.)
    const auto store = [](auto f) {
        if (auto* collector = StoreCollector::open())
            collector->add(std::function<void()>(std::move(f)));
        else
            f();
    };

    // One look-up serves every block while the target stays the same device; a target changed
    // by a slot of a block just stored is looked up again before the next block.
    auto route = currentRoute();
    auto routeStillCurrent = [this, &route] {
        if (! route.has_value() || route->id != currentId.load())
            route = currentRoute();
        return route.has_value();
    };

    // Compressor.
    {
        if (! route.has_value())
            return;
        CompressorParams p;
        p.kind = route->forms.compressorKind;
        if (route->forms.parameterProtocol)
        {
            const int count = compressorParameterCount(p.kind);
            if (count > 0 && ! readBlock(*route, compressorBlock, parameterGet, count, answers))
                return;
            for (int i = 0; i < count; ++i)
                decodeCompressorParameter(p, i, answers[(std::size_t) i].data());
        }
        else
        {
            if (! readBlock(*route, compressorBlock, blockGet, 1, answers))
                return;
            p = decodeCompressorBlock(p.kind, answers[0].data());
        }
        compressorCache = p;
        store([this, p, seen = cacheWrites.load()] { storeRead(compressor, p, seen, compressorRead); });
    }

    // Noise gate.
    {
        if (! routeStillCurrent())
            return;
        NoiseGateParams p;
        if (route->forms.parameterProtocol)
        {
            if (! readBlock(*route, noiseGateBlock, parameterGet, noiseGateParameterCount, answers))
                return;
            bool inRange = true;
            for (int i = 0; i < noiseGateParameterCount; ++i)
                inRange = decodeNoiseGateParameter(p, i, route->forms.q31Scale, answers[(std::size_t) i].data())
                          && inRange;
            if (! inRange)
            {
                // Hold or release out of range: the product's own gate goes to the device instead.
                if (const auto info = hid.GetDeviceIdentity(route->id))
                {
                    Property_Base<NoiseGateParams> fresh { p };
                    DepthSparklePunch::ApplyNoiseGatePreset(fresh, info->productId);
                    WriteNoiseGate(fresh.get());
                    p = fresh.get();
                }
            }
        }
        else
        {
            if (! readBlock(*route, noiseGateBlock, blockGet, 1, answers))
                return;
            p = decodeNoiseGateBlock(answers[0].data());
        }
        noiseGateCache = p;
        store([this, p, seen = cacheWrites.load()] { storeRead(noiseGate, p, seen, noiseGateRead); });
    }

    // Exciter; without either form neither it nor the bass enhancer is read.
    {
        if (! routeStillCurrent())
            return;
        LumexaParams p;
        if (route->forms.parameterProtocol)
        {
            if (! readBlock(*route, exciterBlock, parameterGet, exciterReadParameterCount, answers))
                return;
            for (int i = 0; i < exciterReadParameterCount; ++i)
                decodeExciterParameter(p, i, route->forms.byteFormExciter, answers[(std::size_t) i].data());
        }
        else if (route->forms.byteFormExciter)
        {
            if (! readBlock(*route, exciterBlock, blockGet, 1, answers))
                return;
            p = decodeExciterBlock(answers[0].data());
        }
        else
            return;
        lumexaCache = p;
        store([this, p, seen = cacheWrites.load()] { storeRead(lumexa, p, seen, lumexaRead); });
    }

    // Bass enhancer.
    {
        if (! routeStillCurrent())
            return;
        DunvexParams p;
        if (route->forms.parameterProtocol)
        {
            if (! readBlock(*route, bassBlock, parameterGet, bassParameterCount, answers))
                return;
            for (int i = 0; i < bassParameterCount; ++i)
                decodeBassParameter(p, i, route->forms.byteFormExciter, answers[(std::size_t) i].data());
        }
        else if (route->forms.byteFormExciter)
        {
            if (! readBlock(*route, bassBlock, blockGet, 1, answers))
                return;
            p = decodeBassBlock(answers[0].data());
        }
        else
            return;
        dunvexCache = p;
        store([this, p, seen = cacheWrites.load()] { storeRead(dunvex, p, seen, dunvexRead); });
    }
}

// The rule of every writer: generation 2 sends, parameter by parameter in index order, what
// differs from the cache (everything when it is empty); generation 1 sends the whole block unless
// the cache equals the record. The first failure ends the write and leaves the cache as it was.
template <typename Record, typename EncodeParameter, typename Differs, typename EncodeBlock>
bool SorvikFx::writeRecord(const Route& route, const Record& p, std::optional<Record>& cache, Block block,
                           int parameters, EncodeParameter encodeParameter, Differs differs, EncodeBlock encodeBlock)
{
    // Counted before the first request: a write cut short may leave the device between two records.
    ++cacheWrites;
    std::array<std::uint8_t, dataLength> data {};
    if (route.forms.parameterProtocol)
    {
        for (int i = 0; i < parameters; ++i)
        {
            if (cache.has_value() && ! differs(*cache, p, i))
                continue;
            const int length = encodeParameter(p, i, data.data());
            if (! request(route, block, parameterSet, (std::uint8_t) i, data.data(), length, nullptr))
                return false;
        }
    }
    else if (! cache.has_value() || ! (*cache == p))
    {
        if (! encodeBlock(p, data.data()) || ! request(route, block, blockSet, 0, data.data(), dataLength, nullptr))
            return false;
    }
    cache = p;
    return true;
}

bool SorvikFx::WriteCompressor(const CompressorParams& p)
{
    std::lock_guard<std::recursive_mutex> l(lock);
    const auto route = currentRoute();
    if (! route.has_value())
        return false;
    if (route->forms.parameterProtocol && p.kind != 0 && p.kind != route->forms.compressorKind)
        return false; // the device's compressor takes other values
    return writeRecord(*route, p, compressorCache, compressorBlock, compressorParameterCount(p.kind),
                       encodeCompressorParameter, compressorParameterDiffers, encodeCompressorBlock);
}

bool SorvikFx::WriteNoiseGate(const NoiseGateParams& p)
{
    std::lock_guard<std::recursive_mutex> l(lock);
    const auto route = currentRoute();
    if (! route.has_value())
        return false;
    const bool q31 = route->forms.q31Scale;
    return writeRecord(
        *route, p, noiseGateCache, noiseGateBlock, noiseGateParameterCount,
        [q31](const NoiseGateParams& r, int i, std::uint8_t* d) { return encodeNoiseGateParameter(r, i, q31, d); },
        noiseGateParameterDiffers,
        [](const NoiseGateParams& r, std::uint8_t* d) {
            encodeNoiseGateBlock(r, d);
            return true;
        });
}

bool SorvikFx::WriteLumexa(const LumexaParams& p)
{
    std::lock_guard<std::recursive_mutex> l(lock);
    const auto route = currentRoute();
    if (! route.has_value() || (! route->forms.parameterProtocol && ! route->forms.byteFormExciter))
        return false;
    const bool byteForm = route->forms.byteFormExciter;
    return writeRecord(
        *route, p, lumexaCache, exciterBlock, exciterWrittenParameterCount,
        [byteForm](const LumexaParams& r, int i, std::uint8_t* d) { return encodeExciterParameter(r, i, byteForm, d); },
        exciterParameterDiffers,
        [](const LumexaParams& r, std::uint8_t* d) {
            encodeExciterBlock(r, d);
            return true;
        });
}

bool SorvikFx::WriteDunvex(const DunvexParams& p)
{
    std::lock_guard<std::recursive_mutex> l(lock);
    const auto route = currentRoute();
    if (! route.has_value() || (! route->forms.parameterProtocol && ! route->forms.byteFormExciter))
        return false;
    const bool byteForm = route->forms.byteFormExciter;
    return writeRecord(
        *route, p, dunvexCache, bassBlock, bassParameterCount,
        [byteForm](const DunvexParams& r, int i, std::uint8_t* d) { return encodeBassParameter(r, i, byteForm, d); },
        bassParameterDiffers,
        [](const DunvexParams& r, std::uint8_t* d) {
            encodeBassBlock(r, d);
            return true;
        });
}

bool SorvikFx::WriteIfServing(const CompressorParams& p)
{
    std::lock_guard<std::recursive_mutex> l(lock);
    return serving && WriteCompressor(p);
}

bool SorvikFx::WriteIfServing(const NoiseGateParams& p)
{
    std::lock_guard<std::recursive_mutex> l(lock);
    return serving && WriteNoiseGate(p);
}

bool SorvikFx::WriteIfServing(const LumexaParams& p)
{
    std::lock_guard<std::recursive_mutex> l(lock);
    return serving && WriteLumexa(p);
}

bool SorvikFx::WriteIfServing(const DunvexParams& p)
{
    std::lock_guard<std::recursive_mutex> l(lock);
    return serving && WriteDunvex(p);
}

#include "devices/usb/DepthSparklePunch.h"

#include "devices/usb/SorvikFx.h"
#include "devices/usb/UsbRequests.h"
#include "platform/AsymmetricFence.h"

#include <array>
#include <initializer_list>
#include <optional>

namespace {

bool isOneOf(unsigned p, std::initializer_list<unsigned> ids)
{
    for (auto id : ids)
        if (p == id)
            return true;
    return false;
}

// Preset rows of the knob defaults' products.
enum class Row
{
    r26,
    r28,
    r35,
    r51,
    r58,
    r60,
    r74,
    other
};

Row compressorRow(unsigned p)
{
    if (isOneOf(p, { 26, 27 }))
        return Row::r26;
    if (isOneOf(p, { 28, 29 }))
        return Row::r28;
    if (p == 35)
        return Row::r35;
    if (isOneOf(p, { 51, 52, 53, 54 }))
        return Row::r51;
    if (isOneOf(p, { 58, 59, 62, 63 }))
        return Row::r58;
    if (isOneOf(p, { 60, 61, 76, 77, 84 }))
        return Row::r60;
    if (isOneOf(p, { 74, 75 }))
        return Row::r74;
    return Row::other;
}

} // namespace

DepthSparklePunch::DepthSparklePunch(HidDevices& h, Property_Base<int>& t, AllAudioFxParams& records, int flag)
    : juce::Thread("DepthSparklePunch"), hid(h), target(t), fx(records), gateFlag(flag)
{
    targetId = target.get();
    targetFollower = target.changed.connect([this](int id) { targetId = id; });
    compressorNow = fx.compressor.get();
    noiseGateNow = fx.noiseGate.get();
    exciterNow = fx.exciter.get();
    bassNow = fx.bassEnhancer.get();
    recordFollowers[0] = fx.compressor.changed.connect([this](const CompressorParams& p) {
        std::lock_guard<std::mutex> l(recordsLock);
        compressorNow = p;
    });
    recordFollowers[1] = fx.noiseGate.changed.connect([this](const NoiseGateParams& p) {
        std::lock_guard<std::mutex> l(recordsLock);
        noiseGateNow = p;
    });
    recordFollowers[2] = fx.exciter.changed.connect([this](const LumexaParams& p) {
        std::lock_guard<std::mutex> l(recordsLock);
        exciterNow = p;
    });
    recordFollowers[3] = fx.bassEnhancer.changed.connect([this](const DunvexParams& p) {
        std::lock_guard<std::mutex> l(recordsLock);
        bassNow = p;
    });
    connectedLink = connected.changed.connect([this](bool on) { OnConnectedChanged(on); });
    startThread(juce::Thread::Priority::high);
}

DepthSparklePunch::~DepthSparklePunch()
{
    Stop();
    selfReference.invalidate();
    depthLink.disconnect();
    sparkleLink.disconnect();
    punchLink.disconnect();
    advancedLink.disconnect();
    processingLink.disconnect();
}

void DepthSparklePunch::Stop()
{
    signalThreadShouldExit();
    stopping = true;
    hid.WakeWaiters();
    notify();
    wakeups.fetch_add(1);
    wakeups.notify_one();
    stopThread(-1);
    // stopThread has seen the worker leave run(), through JUCE's own atomics; this load makes the
    // hand-over ours and explicit, so that a race detector (JUCE is not built with one) sees that
    // what the worker's last pass did with the records and the writer comes before what the
    // owner then frees.
    (void) workerExits.load(std::memory_order_acquire);
}

void DepthSparklePunch::SetBlockWriter(SorvikFx* writer)
{
    blockWriter = writer;
}

void DepthSparklePunch::OnConnectedChanged(bool on)
{
    const int connection = ++connections;
    depthLink.disconnect();
    sparkleLink.disconnect();
    punchLink.disconnect();
    advancedLink.disconnect();
    processingLink.disconnect();
    if (! on)
        return;

    const int id = target.get();
    auto* const queue = requests.load();
    if (queue == nullptr)
    {
        Reading r;
        storeAndLink(r, readDevice(id, r));
        return;
    }
    queue->Post([this, id, connection] {
        if (connections.load() != connection)
            return;
        Reading r;
        const bool read = readDevice(id, r);
        selfReference.post([this, r, read, connection] {
            if (connections.load() == connection)
                storeAndLink(r, read);
        });
    });
}

bool DepthSparklePunch::readDevice(int id, Reading& r)
{
    bool read = true;
    for (int k = 0; k < 3 && read; ++k)
    {
        usb::Report request {}, answer {};
        request[0] = knobCommand;
        request[1] = 1;
        request[2] = (std::uint8_t) k;
        read = usb::exchange(hid, id, request, answer, usb::getTimeoutMs, *clock, usb::knobAnswerBytes)
               && answer[1] == usb::accepted;
        r.knobs[k] = answer[3];
    }
    read = read && usb::getValue(hid, id, advancedCommand, r.advanced, *clock);
    return read && usb::getValue(hid, id, processingCommand, r.processing, *clock);
}

void DepthSparklePunch::storeAndLink(const Reading& r, bool read)
{
    if (read)
    {
        // A knob past 100 is not taken: it keeps its position.
        DeviceField<unsigned char>* const fields[3] = { &depthField, &sparkleField, &punchField };
        for (int k = 0; k < 3; ++k)
            fields[k]->take(r.knobs[k]);
        advancedField.take(r.advanced == 1);
        processingField.take(r.processing == 1);
    }

    depthLink = depth.changed.connect([this](unsigned char v) { OnDepthChanged(v); });
    sparkleLink = sparkle.changed.connect([this](unsigned char v) { OnSparkleChanged(v); });
    punchLink = punch.changed.connect([this](unsigned char v) { OnPunchChanged(v); });
    advancedLink = advanced.changed.connect([this](bool v) { OnAdvancedChanged(v); });
    processingLink = processing.changed.connect([this](bool v) { OnProcessingOnChanged(v); });
}

void DepthSparklePunch::sendKnob(int knob, unsigned char value)
{
    usb::Report request {}, answer {};
    request[0] = knobCommand;
    request[1] = 0;
    request[2] = (std::uint8_t) knob;
    request[3] = value;
    usb::exchange(hid, targetId.load(), request, answer, usb::setTimeoutMs, *clock);
}

void DepthSparklePunch::wake()
{
    // The worker's flag is looked at after the knob was stored (the light half of a fence whose
    // heavy half the worker passes before it sleeps): either the worker finds the knob, or this
    // finds it asleep. A drag thus costs the message thread plain stores and a load per change,
    // and one wake when the worker has gone to sleep.
    platform::lightFence();
    if (sleeping.load(std::memory_order_relaxed) && sleeping.exchange(false))
    {
        // One futex call, and no lock that the woken worker would then have to wait for.
        wakeups.fetch_add(1);
        wakeups.notify_one();
    }
}

void DepthSparklePunch::knobChanged(int knob, unsigned char value)
{
    if (! advanced.get())
        toApply[knob].store(value, std::memory_order_relaxed);
    toSend[knob].store(value, std::memory_order_release);
    wake();
}

void DepthSparklePunch::OnDepthChanged(unsigned char v) { knobChanged(0, v); }
void DepthSparklePunch::OnSparkleChanged(unsigned char v) { knobChanged(1, v); }
void DepthSparklePunch::OnPunchChanged(unsigned char v) { knobChanged(2, v); }

void DepthSparklePunch::sendSwitch(std::uint8_t command, bool on)
{
    const auto send = [this, id = target.get(), command, on] {
        usb::setValue(hid, id, command, on ? 1 : 0, usb::setTimeoutMs, *clock);
    };
    if (auto* const queue = requests.load())
        queue->Post(send);
    else
        send();
}

void DepthSparklePunch::OnAdvancedChanged(bool on)
{
    sendSwitch(advancedCommand, on);
    if (on)
        return;
    const auto info = hid.GetDeviceInfo(target.get());
    if (! info.has_value())
        return;
    const unsigned p = info->productId;
    ApplyCompressorPreset(fx.compressor, p);
    ApplyNoiseGatePreset(fx.noiseGate, p);
    ApplyExciterPreset(fx.exciter, p);
    ApplyBassPreset(fx.bassEnhancer, p);
    if (p == 74)
    {
        depth.set(75);
        sparkle.set(80);
        punch.set(70);
    }
    else if (p == 76 || p == 84)
    {
        depth.set(70);
        sparkle.set(74);
        punch.set(70);
    }
    else
    {
        toApply[0] = depth.get();
        toApply[1] = sparkle.get();
        toApply[2] = punch.get();
    }
    wake();
}

void DepthSparklePunch::OnProcessingOnChanged(bool on)
{
    sendSwitch(processingCommand, on);
}

void DepthSparklePunch::run()
{
    const HidStopScope stop(stopping);
    Work();
    workerExits.fetch_add(1, std::memory_order_release);
}

void DepthSparklePunch::Work()
{
    // Looks since the last work found nothing; the worker starts asleep.
    int idleLooks = lingerLooks;
    while (! threadShouldExit())
    {
        // What the model's request queue holds was asked for before these knobs moved (switching
        // advanced off, whose knob defaults follow it): it reaches the device first.
        if (auto* const queue = requests.load(); queue != nullptr && anythingPending() && ! queue->IsIdle())
        {
            wait(lingerLookMs);
            continue;
        }
        // Both run each pass: the knobs' values and their records.
        const bool sent = sendPending();
        const bool applied = applyPending();
        if (sent || applied)
        {
            idleLooks = 0;
            continue;
        }
        // After work the worker keeps looking for more for a while before it sleeps until
        // woken: the later changes of a drag, which come some milliseconds apart, then reach it
        // without a wake (a system call of the message thread that costs several microseconds).
        if (idleLooks < lingerLooks)
        {
            ++idleLooks;
            wait(lingerLookMs);
            continue;
        }
        // A wake counted from here on ends the wait below at once.
        const auto seen = wakeups.load();
        sleeping = true;
        platform::heavyFence();
        if (anythingPending() || threadShouldExit())
        {
            sleeping = false;
            continue;
        }
        wakeups.wait(seen);
        sleeping = false;
    }
}

bool DepthSparklePunch::anythingPending() const
{
    for (int k = 0; k < 3; ++k)
        if (toSend[k].load() != nothingPending || toApply[k].load() != nothingPending)
            return true;
    return false;
}

DunvexParams DepthSparklePunch::DepthRecord(DunvexParams r, unsigned char d)
{
    r.enabled = true;
    r.drive = (float) d / 100.0f * 90.0f;
    return r;
}

LumexaParams DepthSparklePunch::SparkleRecord(LumexaParams r, unsigned char s)
{
    r.enabled = true;
    r.harmonics = (float) s / 100.0f * 90.0f;
    return r;
}

CompressorParams DepthSparklePunch::PunchCompressor(CompressorParams r, unsigned char p)
{
    const float x = (float) p / 100.0f;
    r.threshold = -16.0f * x - 14.0f;
    r.gain = 3.0f * x;
    r.enabled = true;
    return r;
}

NoiseGateParams DepthSparklePunch::PunchNoiseGate(NoiseGateParams r, unsigned char p, int flag)
{
    const float x = (float) p / 100.0f;
    r.enabled = flag == 0;
    r.threshold = 10.0f * x - 45.0f;
    r.range = -13.0f * x;
    return r;
}

bool DepthSparklePunch::sendPending()
{
    bool any = false;
    for (int k = 0; k < 3; ++k)
    {
        // Looked at before it is taken: a knob that did not move leaves the line shared.
        if (toSend[k].load(std::memory_order_relaxed) == nothingPending)
            continue;
        const auto v = toSend[k].exchange(nothingPending);
        if (v != nothingPending)
        {
            sendKnob(k, v);
            any = true;
        }
    }
    return any;
}

bool DepthSparklePunch::applyPending()
{
    // Each record goes to the device from here, then to the properties on the message thread,
    // where the SorvikFx finds it already written. A record posted before a newer one of its kind
    // is not stored when it arrives: the SorvikFx, whose cache then holds the newer one, would
    // write the older record to the device again, and the newer one after it once it came. The
    // newer one is counted before it is written, so that an older one arriving meanwhile is
    // already out of date.
    auto* writer = blockWriter.load();
    const auto take = [this](int knob) {
        return toApply[knob].load(std::memory_order_relaxed) == nothingPending ? nothingPending
                                                                                : toApply[knob].exchange(nothingPending);
    };
    bool any = false;
    const auto d = take(0);
    if (d != nothingPending)
    {
        any = true;
        DunvexParams r;
        {
            std::lock_guard<std::mutex> l(recordsLock);
            r = bassNow = DepthRecord(bassNow, d);
        }
        const auto post = ++bassPosts;
        if (writer != nullptr)
            writer->WriteIfServing(r);
        selfReference.post([this, r, post] {
            if (bassPosts.load() == post)
                fx.bassEnhancer.set(r);
        });
    }
    const auto s = take(1);
    if (s != nothingPending)
    {
        any = true;
        LumexaParams r;
        {
            std::lock_guard<std::mutex> l(recordsLock);
            r = exciterNow = SparkleRecord(exciterNow, s);
        }
        const auto post = ++exciterPosts;
        if (writer != nullptr)
            writer->WriteIfServing(r);
        selfReference.post([this, r, post] {
            if (exciterPosts.load() == post)
                fx.exciter.set(r);
        });
    }
    const auto p = take(2);
    if (p != nothingPending)
    {
        any = true;
        CompressorParams c;
        NoiseGateParams g;
        {
            std::lock_guard<std::mutex> l(recordsLock);
            c = compressorNow = PunchCompressor(compressorNow, p);
            g = noiseGateNow = PunchNoiseGate(noiseGateNow, p, gateFlag);
        }
        const auto post = ++punchPosts;
        if (writer != nullptr)
        {
            writer->WriteIfServing(c);
            writer->WriteIfServing(g);
        }
        selfReference.post([this, c, g, post] {
            if (punchPosts.load() != post)
                return;
            fx.compressor.set(c);
            fx.noiseGate.set(g);
        });
    }
    return any;
}

void DepthSparklePunch::ApplyCompressorPreset(Property_Base<CompressorParams>& prop, unsigned p)
{
    auto r = prop.get();
    struct Second
    {
        float threshold, ratio, attack, release, gain;
    };
    struct First
    {
        std::array<float, 6> values;
    };
    std::optional<Second> second;
    std::optional<First> first;
    const First commonFirst { { -20.0f, 3.0f, 0.7f, 0.21f, 0.21f, 2.0f } };
    switch (compressorRow(p))
    {
        case Row::r26: first = commonFirst; break;
        case Row::r28:
            second = Second { -20.0f, 3.0f, 0.7f, 21.0f, 2.0f };
            first = commonFirst;
            break;
        case Row::r35: first = First { { -18.0f, 3.0f, 0.7f, 0.21f, 0.21f, 2.0f } }; break;
        case Row::r51: second = Second { -25.0f, 2.0f, 0.7f, 21.0f, 3.0f }; break;
        case Row::r58: second = Second { -24.0f, 3.0f, 0.7f, 21.0f, 3.0f }; break;
        case Row::r60: second = Second { -25.0f, 2.0f, 0.7f, 21.0f, 2.0f }; break;
        case Row::r74:
            second = Second { -25.0f, 2.0f, 0.7f, 21.0f, 2.0f };
            first = First { { -25.0f, 2.0f, 0.7f, 0.21f, 0.21f, 2.0f } };
            break;
        case Row::other:
            second = Second { -20.0f, 3.0f, 0.7f, 21.0f, 2.0f };
            first = First { { -18.0f, 3.0f, 0.3f, 0.2f, 0.2f, 2.0f } };
            break;
    }
    if (r.kind == 2 && second.has_value())
    {
        r.threshold = second->threshold;
        r.ratio = second->ratio;
        r.attack = second->attack;
        r.release = second->release;
        r.gain = second->gain;
    }
    else if (r.kind == 1 && first.has_value())
    {
        r.kind1Values = first->values;
        r.kind1Flag = false;
    }
    prop.set(r);
}

void DepthSparklePunch::ApplyNoiseGatePreset(Property_Base<NoiseGateParams>& prop, unsigned p)
{
    auto r = prop.get();
    const auto set = [&r](float threshold, float attack, float hold, float release, float range, float hysteresis) {
        r.threshold = threshold;
        r.attack = attack;
        r.hold = hold;
        r.release = release;
        r.range = range;
        r.hysteresis = hysteresis;
    };
    if (isOneOf(p, { 26, 27 }))
        set(-45.0f, 6.0f, 0.1f, 0.4f, -25.0f, 0.2f);
    else if (isOneOf(p, { 28, 29 }))
        set(-42.0f, 6.0f, 0.1f, 0.4f, -9.0f, 0.2f);
    else if (p == 35)
        set(-42.0f, 6.0f, 0.1f, 0.4f, -25.0f, 0.2f);
    else if (isOneOf(p, { 51, 52, 53, 54, 58, 59, 62, 63 }))
        set(-40.0f, 30.0f, 0.05f, 0.2f, -9.0f, 0.2f);
    else if (isOneOf(p, { 60, 61, 76, 77, 84 }))
        set(-38.0f, 30.0f, 0.05f, 0.2f, -9.0f, 0.2f);
    else if (isOneOf(p, { 74, 75 }))
        set(-38.0f, 0.3f, 0.05f, 0.2f, -9.0f, 0.2f);
    else
        set(-42.0f, 0.8f, 0.08f, 0.21f, -9.0f, 0.5f);
    prop.set(r);
}

namespace {

// harmonics or drive, tune, aux: exciter first, bass enhancer second.
struct VoicePreset
{
    float exciter[3];
    float bass[3];
};

VoicePreset voicePreset(unsigned p)
{
    if (isOneOf(p, { 26, 27, 28, 29 }))
        return { { 59.0f, 3705.0f, 200.0f }, { 59.0f, 158.0f, 110.0f } };
    if (p == 35)
        return { { 59.0f, 3360.0f, 200.0f }, { 59.0f, 158.0f, 110.0f } };
    if (isOneOf(p, { 51, 52, 53, 54, 58, 59, 62, 63 }))
        return { { 85.0f, 3500.0f, 200.0f }, { 80.0f, 90.0f, 110.0f } };
    if (isOneOf(p, { 60, 61, 76, 77, 84 }))
        return { { 66.6f, 3500.0f, 200.0f }, { 63.0f, 90.0f, 110.0f } };
    if (isOneOf(p, { 74, 75 }))
        return { { 70.0f, 3500.0f, 200.0f }, { 65.0f, 90.0f, 110.0f } };
    return { { 49.0f, 3516.0f, 200.0f }, { 62.0f, 131.0f, 220.0f } };
}

} // namespace

void DepthSparklePunch::ApplyExciterPreset(Property_Base<LumexaParams>& prop, unsigned p)
{
    auto r = prop.get();
    const auto v = voicePreset(p);
    r.harmonics = v.exciter[0];
    r.tune = v.exciter[1];
    r.auxValue = v.exciter[2];
    prop.set(r);
}

void DepthSparklePunch::ApplyBassPreset(Property_Base<DunvexParams>& prop, unsigned p)
{
    auto r = prop.get();
    const auto v = voicePreset(p);
    r.drive = v.bass[0];
    r.tune = v.bass[1];
    r.auxValue = v.bass[2];
    prop.set(r);
}

#include "devices/jobs/LumoFactoryResetter.h"

#include "devices/jobs/JobClock.h"
#include "devices/wireless/WirelessGainPresets.h"
#include "devices/wireless/WirelessRequests.h"
#include "session/BaseSessionInfo.h"
#include "transport/QuorVendorId.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>

namespace {

// A report-9 set [command, 0, values...].
ResetCommand set(std::initializer_list<int> bytes, std::uint8_t length = 27)
{
    ResetCommand c;
    c.length = length;
    std::size_t i = 0;
    for (int b : bytes)
        c.data[i++] = (std::uint8_t) b;
    return c;
}

// [command, 0, 255 x 24]: a name or text erased.
ResetCommand erased(int command)
{
    auto c = set({ command, 0 });
    std::fill(c.data.begin() + 2, c.data.begin() + 26, 255);
    return c;
}

ResetCommand reportOne(int command, int argument, bool expectAnswer)
{
    auto c = set({ command, argument }, 8);
    c.reportId = 1;
    c.expectAnswer = expectAnswer;
    return c;
}

// Gain preset 0 at step 6 with the default name, presets 1-9 cleared.
void appendPresets(std::vector<ResetCommand>& list, const char* name)
{
    auto first = set({ 8, 0, 0, 6 });
    std::memcpy(first.data.data() + 4, name, std::min<std::size_t>(std::strlen(name), 5));
    list.push_back(first);
    for (int i = 1; i <= 9; ++i)
        list.push_back(set({ 8, 0, i, 255 }));
}

std::vector<ResetCommand> list(std::initializer_list<ResetCommand> commands)
{
    return std::vector<ResetCommand>(commands);
}

std::map<int, std::vector<ResetCommand>> makeTable()
{
    using T = BaseSessionInfo::Type;
    std::map<int, std::vector<ResetCommand>> table;

    auto& lumoRx = table[T::LumoRx];
    lumoRx = list({ erased(3), set({ 4, 0, 1 }), set({ 5, 0, 1, 6 }) });
    appendPresets(lumoRx, "LUMO2");
    for (auto c : { set({ 6, 0, 0 }), set({ 7, 0, 0 }), set({ 10, 0, 0 }), reportOne(82, 0, false) })
        lumoRx.push_back(c);

    table[T::LumoTx] = list({ erased(3), set({ 4, 0, 0 }), set({ 5, 0, 0 }), set({ 6, 0, 1 }), set({ 8, 0, 1 }),
                              set({ 10, 0, 1 }), erased(11), set({ 12, 0, 223 }), set({ 15, 0, 0 }),
                              set({ 13, 0, 0 }), set({ 14, 0, 1 }), reportOne(74, 1, true) });

    auto& dovraRx = table[T::DovraRx];
    dovraRx = list({ erased(3), set({ 5, 0, 0 }) });
    appendPresets(dovraRx, "LUMO2");
    for (auto c : { set({ 6, 0, 0 }), set({ 17, 0, 223 }), set({ 21, 0, 0 }), set({ 18, 0, 0 }), set({ 6, 0, 1 }),
                    set({ 20, 0, 0 }) })
        dovraRx.push_back(c);

    table[T::DovraTx] = list({ erased(3), erased(11), set({ 12, 0, 223 }), set({ 21, 0, 0 }) });

    auto& skarnRx = table[T::SkarnRx];
    skarnRx = list({ erased(3), set({ 4, 0, 1 }), set({ 7, 0, 0 }), set({ 6, 0, 1 }), set({ 5, 0, 1, 6 }) });
    appendPresets(skarnRx, "QUOR ");
    for (auto c : { set({ 21, 0, 22 }), set({ 21, 0, 0 }), set({ 10, 0, 0 }), set({ 37, 0, 0 }), set({ 36, 0, 1 }) })
        skarnRx.push_back(c);
    auto& kestoRx = table[T::KestoRx];
    kestoRx = skarnRx; // the first 20 commands
    for (auto c : { set({ 19, 0, 0 }), set({ 40, 0, 0 }), set({ 39, 0, 0 }), reportOne(82, 0, false) })
        skarnRx.push_back(c);
    for (auto c : { set({ 19, 0, 0 }), reportOne(82, 0, false) })
        kestoRx.push_back(c);

    const auto skarnTx = list({ erased(3), set({ 4, 0, 1 }), set({ 8, 0, 1 }), set({ 10, 0, 0 }), erased(11),
                                set({ 12, 0, 223 }), set({ 35, 0, 1 }), set({ 37, 0, 0 }), set({ 19, 0, 1 }),
                                set({ 13, 0, 0 }), set({ 21, 0, 22 }), set({ 21, 0, 0 }), reportOne(74, 1, true) });
    table[T::SkarnTx] = skarnTx;
    table[T::KestoTx] = skarnTx;

    table[T::Talvo] = list({ erased(3), set({ 37, 0, 0 }), set({ 10, 0, 0 }), set({ 4, 0, 0 }), erased(11),
                             set({ 12, 0, 223 }), set({ 21, 0, 22 }), set({ 21, 0, 0 }), set({ 19, 0, 1 }),
                             set({ 13, 0, 0 }), set({ 35, 0, 1 }), reportOne(74, 1, true) });

    table[T::FennikRx] = list({ set({ 51, 1, 0 }, 37), set({ 51, 2, 0 }, 37), set({ 51, 0, 0 }, 37),
                                set({ 62, 0, 14 }, 37), set({ 20, 0, 1 }, 37), reportOne(82, 0, false) });

    table[T::CinvarRx] = list({ set({ 45, 0, 0 }) });
    table[T::CinvarTx] = list({ set({ 45, 0, 0 }) });
    return table;
}

bool resetsPresetFile(std::uint16_t p)
{
    switch (p)
    {
        case 31: case 42: case 46: case 70: case 88: case 97: case 106: case 112: return true;
        default: return false;
    }
}

} // namespace

const std::vector<ResetCommand>& LumoFactoryResetter::CommandsFor(int type)
{
    static const auto table = makeTable();
    static const std::vector<ResetCommand> none;
    const auto it = table.find(type);
    return it == table.end() ? none : it->second;
}

LumoFactoryResetter::LumoFactoryResetter(HidDevices& d, juce::TimeSliceThread& t, platform::Clock& c)
    : devices(d), thread(t), clock(c), stepStamp(jobs::stampNow(c)),
      presetFolder(WirelessGainPresets::defaultPresetFolder())
{
    deviceId.changed.connect([this](int id) { OnDeviceIdChanged(id); });
}

LumoFactoryResetter::~LumoFactoryResetter()
{
    thread.removeTimeSliceClient(this);
    selfReference.invalidate();
    openHandle.reset();
}

void LumoFactoryResetter::OnDeviceIdChanged(int id)
{
    deviceType = 0;
    const auto info = devices.GetDeviceInfo(id);
    if (! info.has_value() || info->vendorId != QuorVendorId)
        return;
    if (isWirelessTransmitterProductId(info->productId) || resetsPresetFile(info->productId))
        deviceType = (int) BaseSessionInfo::typeOfProductId(info->productId);
}

void LumoFactoryResetter::Start()
{
    delayFirstStep = deviceType.load() == BaseSessionInfo::CinvarTx;
    stepStamp = jobs::stampNow(clock);
    workingDeviceId = deviceId.get();

    // The receiver's own gain presets go with its settings, whatever becomes of the reset.
    if (const auto info = devices.GetDeviceInfo(workingDeviceId.load());
        info.has_value() && info->vendorId == QuorVendorId && resetsPresetFile(info->productId))
    {
        const auto file = WirelessGainPresets::PresetFileFor(presetFolder, info->serialNumber);
        if (file != juce::File() && file.existsAsFile())
            file.deleteFile();
    }

    state = WaitingForDevice;
    thread.addTimeSliceClient(this, 0);
    progress.set(0.0);
    started((State) state.load());
}

int LumoFactoryResetter::useTimeSlice()
{
    // The limit ends the steps that wait; a job that has reached its end keeps it.
    const int s = state.load();
    if ((s == WaitingForDevice || s == Sending) && jobs::elapsedSince(clock, stepStamp) >= jobLimitMs)
        state = Failed;

    switch (state.load())
    {
        case Failed:
        case Done: finish((State) state.load()); return sliceMs;
        case WaitingForDevice:
        {
            if (delayFirstStep.exchange(false))
                return firstStepDelayMs;
            const int id = workingDeviceId.load();
            const auto info = devices.GetDeviceInfo(id);
            if (! info.has_value())
                return sliceMs;
            deviceType = info->vendorId == QuorVendorId ? (int) BaseSessionInfo::typeOfProductId(info->productId) : 0;
            nextCommand = 0;
            openHandle.reset();
            openHandle = std::make_unique<HidDevices::ScopedOpen>(devices, id);
            state = Sending;
            return sliceMs;
        }
        case Sending: state = StepSending(); return sliceMs;
        default: return sliceMs;
    }
}

int LumoFactoryResetter::StepSending()
{
    const auto& commands = CommandsFor(deviceType.load());
    if (commands.empty() || nextCommand >= (int) commands.size())
        return Sending; // nothing to send: the limit ends the job
    const auto& c = commands[(std::size_t) nextCommand];
    const int id = workingDeviceId.load();

    std::array<std::uint8_t, 64> request {};
    std::memcpy(request.data(), c.data.data(), std::min<std::size_t>(c.length, c.data.size()));
    {
        std::lock_guard<HidRequestLock> l(devices.RequestLock(id));
        discardPendingInput(devices, id);
        if (! devices.Send(id, c.reportId, request.data(), c.length))
            return Failed;
        if (c.expectAnswer)
        {
            std::array<std::uint8_t, 64> answer {};
            if (! waitForHidAnswer(c.data[0], answer.data(), c.length, id, devices, answerTimeoutMs, clock)
                || answer[1] != wireless::accepted)
                return Failed;
        }
    }

    ++nextCommand;
    const double fraction = nextCommand / (double) commands.size();
    selfReference.post([this, fraction] { progress.set(fraction); });
    return nextCommand == (int) commands.size() ? Done : Sending;
}

void LumoFactoryResetter::finish(State final)
{
    stepStamp = jobs::stampNow(clock);
    openHandle.reset();
    state = Idle;
    workingDeviceId = -1;
    selfReference.post([this, final] {
        thread.removeTimeSliceClient(this);
        deviceId.set(-1);
        finished(final);
    });
}

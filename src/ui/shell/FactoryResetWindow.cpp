/*
 * Runs the factory reset dialog as a state machine: a change of `state` redraws the page, and
 * button presses, device counts and the updater's and resetter's signals move it on. The flow asks
 * for every counted device to be unplugged and for a single one to be connected, asks again for
 * confirmation, then forces a firmware write. After that the device's type decides whether the
 * resetter runs, defaults are written through the session, or nothing more is needed. `target` and
 * `targetInfo` describe the device for the length of one run and are cleared on reaching Failed or
 * Complete, so code that needs them has to use them before setting either state.
 */
#include "ui/shell/FactoryResetWindow.h"

#include "devices/jobs/LumoFactoryResetter.h"
#include "devices/usb/DepthSparklePunch.h"
#include "devices/update/GenericFirmwareUpdater.h"
#include "session/TessivSession.h"
#include "transport/QuorVendorId.h"
#include "ui/kit/Artwork.h"
#include "ui/kit/Fonts.h"
#include "ui/kit/WindowPlacement.h"
#include "core/DeviceText.h"
#include "ui/shell/DevicePresentation.h"
#include "update/FirmwareUpdater.h"
#include "update/FirmwareVersion.h"

#include <algorithm>
#include <cmath>

namespace {

using UID = BaseSessionInfo::UID;

// A cable parted between two plugs, with a cross in the gap; paint scales it to fit the picture
// panel.
const char* const unplugDrawingSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="35" height="183" viewBox="0 0 35 183">)"
    R"(<g fill="none" stroke="#ffffff" stroke-width="2">)"
    R"(<path d="M17.5 0V60"/><rect x="8" y="60" width="19" height="30" rx="2"/><path d="M12 90V100M23 90V100"/>)"
    R"(<path d="M12 120V130M23 120V130"/><rect x="8" y="130" width="19" height="30" rx="2"/><path d="M17.5 160V183"/>)"
    R"(<path d="M4 104L31 116M31 104L4 116"/></g></svg>)";
const char* const connectDrawingSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="73" height="17" viewBox="0 0 73 17">)"
    R"(<g fill="none" stroke="#ffffff" stroke-width="2">)"
    R"(<circle cx="9.5" cy="8.5" r="7.5"/><circle cx="36.5" cy="8.5" r="7.5"/><circle cx="63.5" cy="8.5" r="7.5"/>)"
    R"(</g></svg>)";

// Gives null when the text does not parse as XML, and the callers of BuildPicture then keep the
// picture they already have.
std::unique_ptr<juce::Drawable> resetDrawingOfSvg(const char* text)
{
    const auto xml = juce::parseXML(juce::String(text));
    return xml != nullptr ? juce::Drawable::createFromSVG(*xml) : nullptr;
}

const char* titleKeyOf(FactoryResetComponent::State s)
{
    switch (s)
    {
        case FactoryResetComponent::UnplugAll: return "UNPLUG_ALL_TITLE";
        case FactoryResetComponent::ConnectDevice: return "CONNECT_A_DEVICE_TITLE";
        case FactoryResetComponent::UpdatingFirmware: return "Firmware Update";
        default: return "FACTORY_RESET";
    }
}

const char* messageKeyOf(FactoryResetComponent::State s)
{
    switch (s)
    {
        case FactoryResetComponent::UnplugAll: return "UNPLUG_ALL_MESSAGE";
        case FactoryResetComponent::ConnectDevice: return "CONNECT_A_DEVICE_MESSAGE";
        case FactoryResetComponent::ReadyToReset: return "FACTORY_RESET_MESSAGE";
        case FactoryResetComponent::Confirm: return "FACTORY_RESET_CONFIRMATION_MESSAGE";
        case FactoryResetComponent::Failed: return "FACTORY_RESET_ERROR_MESSAGE";
        case FactoryResetComponent::Complete: return "FACTORY_RESET_COMPLETE_MESSAGE";
        default: return "FACTORY_RESET_IN_PROGRESS_MESSAGE";
    }
}

// The voice processing defaults of the broadcast and studio microphones: the noise gate's six
// numbers, the compressor's (its first kind only where `firstKind` says so), the bass
// enhancer's drive and the exciter's harmonics; every block keeps its switch.
void writeVoiceDefaults(AllAudioFxParams& fx, std::array<float, 6> gate, bool firstKind, float drive, float harmonics)
{
    // Each block is read whole, altered and written back with one set, so fields not named here,
    // such as its switch, keep their values.
    auto g = fx.noiseGate.get();
    g.threshold = gate[0];
    g.attack = gate[1];
    g.hold = gate[2];
    g.release = gate[3];
    g.range = gate[4];
    g.hysteresis = gate[5];
    fx.noiseGate.set(g);

    auto c = fx.compressor.get();
    // Only the values of the compressor kind in use are replaced. A compressor of kind 1 with
    // `firstKind` false, or of some third kind, is written back as it was read.
    if (c.kind == 2)
    {
        c.threshold = -25.0f;
        c.ratio = 2.0f;
        c.attack = 0.7f;
        c.release = 21.0f;
        c.gain = 2.0f;
    }
    else if (c.kind == 1 && firstKind)
    {
        c.kind1Values = { -25.0f, 2.0f, 0.7f, 0.21f, 0.21f, 2.0f };
        c.kind1Flag = false;
    }
    fx.compressor.set(c);

    auto bass = fx.bassEnhancer.get();
    bass.drive = drive;
    bass.tune = 90.0f;
    bass.auxValue = 110.0f;
    fx.bassEnhancer.set(bass);

    auto exciter = fx.exciter.get();
    exciter.harmonics = harmonics;
    exciter.tune = 3500.0f;
    exciter.auxValue = 200.0f;
    fx.exciter.set(exciter);
}

// Devices with these two product ids neither hold up the unplug step nor can be picked for the
// reset: with one of them and one other device connected the count is 1.
bool countsForFactoryReset(std::uint16_t productId)
{
    return productId != 101 && productId != 103;
}

} // namespace

// The widgets are set up before the signals are connected, because the handlers write to them. The
// pages' buttons and device labels start hidden, and OnStateChanged shows those that fit the
// state.
FactoryResetComponent::FactoryResetComponent(HidDevices& h, LumoFactoryResetter& r, FirmwareUpdater& u,
                                             TessivSession& s, Property_Base<bool>& b, platform::Clock& c)
    : hidDevices(h), resetter(r), firmwareUpdater(u), session(s), busy(b), clock(c),
      alive(std::make_shared<FactoryResetComponent*>(this))
{
    const auto font = [](int weight, float points) { return makeAppFont(weight, 1.0f).withPointHeight(points); };
    for (auto* label : { &title, &deviceName, &deviceVersion, &progressTitle, &progressMessage, &statusLabel })
        label->setInterceptsMouseClicks(false, false);
    title.setFont(font(1, 14.0f));
    title.setJustificationType(juce::Justification::centredLeft);
    // A read-only text editor stands in for a label here because it wraps long translated
    // messages; the transparent colours below hide its box, outline and caret.
    message.setReadOnly(true);
    message.setMultiLine(true, true);
    message.setFont(font(0, 13.0f));
    message.setJustification(juce::Justification::centredLeft);
    message.setInterceptsMouseClicks(false, false);
    for (auto id : { juce::TextEditor::backgroundColourId, juce::TextEditor::highlightColourId,
                     juce::TextEditor::outlineColourId, juce::TextEditor::shadowColourId,
                     juce::TextEditor::focusedOutlineColourId })
        message.setColour(id, juce::Colour(0x00000000u));
    message.setColour(juce::CaretComponent::caretColourId, juce::Colour(0x00000000u));
    deviceName.setFont(font(0, 14.0f));
    deviceName.setJustificationType(juce::Justification::centred);
    deviceVersion.setFont(font(0, 13.0f));
    deviceVersion.setJustificationType(juce::Justification::centred);

    cancelButton.setButtonText(juce::translate("CANCEL"));
    imSureButton.setButtonText(juce::translate("IM_SURE"));
    factoryResetButton.setButtonText(juce::translate("FACTORY_RESET"));
    doneButton.setButtonText(juce::translate("DONE"));

    mainPage.addAndMakeVisible(title);
    mainPage.addAndMakeVisible(message);
    mainPage.addChildComponent(deviceName);
    mainPage.addChildComponent(deviceVersion);
    for (auto* button : { &cancelButton, &imSureButton, &factoryResetButton, &doneButton })
    {
        mainPage.addChildComponent(button);
        button->addListener(this);
    }

    progressTitle.setFont(font(1, 14.0f));
    progressTitle.setJustificationType(juce::Justification::centred);
    progressMessage.setFont(font(0, 14.0f));
    progressMessage.setJustificationType(juce::Justification::centred);
    progressMessage.setText(juce::translate("FACTORY_RESET_IN_PROGRESS_MESSAGE"), juce::dontSendNotification);
    // The percentage is off because `statusLabel` lies over the bar with the same bounds and shows
    // the updater's status text there.
    progressBar.setPercentageDisplay(false);
    progressBar.setColour(juce::ProgressBar::backgroundColourId, juce::Colour(0xffffffffu));
    progressBar.setColour(juce::ProgressBar::foregroundColourId, juce::Colour(0xff65c979u));
    statusLabel.setFont(font(1, 14.0f));
    statusLabel.setJustificationType(juce::Justification::centred);
    statusLabel.setColour(juce::Label::textColourId, juce::Colour(0xff555555u));
    statusLabel.setAlpha(0.8f);
    progressPage.addAndMakeVisible(progressTitle);
    progressPage.addAndMakeVisible(progressMessage);
    progressPage.addAndMakeVisible(progressBar);
    progressPage.addAndMakeVisible(statusLabel);

    addAndMakeVisible(mainPage);
    addChildComponent(progressPage);
    setSize(445, 139);

    connections.emplace_back(state.changed.connect([this](State st) { OnStateChanged(st); }));
    connections.emplace_back(resetter.started.connect([this](LumoFactoryResetter::State) { state.set(Resetting); }));
    // Every final state of the resetter other than Failed counts as success.
    connections.emplace_back(resetter.finished.connect([this](LumoFactoryResetter::State st) {
        state.set(st == LumoFactoryResetter::Failed ? Failed : Complete);
    }));
    // The resetter and the updater write the same `progress` value; they run one after the other,
    // so the bar fills once for each.
    connections.emplace_back(resetter.progress.changed.connect([this](double v) { progress = v; }));
    connections.emplace_back(firmwareUpdater.stateChanged.connect([this](FirmwareUpdater::State) {
        // Only the reset's own run moves on, not an update the firmware window started.
        if (state.get() == Confirm && awaitingFirmware)
            state.set(UpdatingFirmware);
    }));
    connections.emplace_back(
        firmwareUpdater.finished.connect([this](FirmwareUpdater::State st) { OnFirmwareFinished((int) st); }));
    connections.emplace_back(firmwareUpdater.progress.changed.connect([this](double v) { progress = v; }));
    connections.emplace_back(firmwareUpdater.statusText.changed.connect(
        [this](const juce::String& text) { statusLabel.setText(text, juce::dontSendNotification); }));
    // Only the generic updater has a `notReady` signal, hence the cast; with another kind of
    // updater the confirm limit in timerCallback covers a run that never starts.
    if (auto* generic = dynamic_cast<GenericFirmwareUpdater*>(&firmwareUpdater))
        connections.emplace_back(generic->notReady.connect([this] {
            // The updater has no image for the device: there is nothing to write back. Handled
            // once the updater has returned, since letting go of the device deletes its updater.
            std::weak_ptr<FactoryResetComponent*> self = alive;
            // The posted call holds only a weak pointer, so it does nothing if the component was
            // destroyed before the message was handled.
            juce::MessageManager::callAsync([self] {
                if (const auto owner = self.lock())
                {
                    auto& ui = **owner;
                    // Checked again on delivery, since StartFirmwarePhase may have skipped the
                    // phase in the meantime or the updater may have been given another device.
                    // Without this the phase could be finished twice.
                    if (ui.awaitingFirmware && ui.firmwareUpdater.target.get() == (int) ui.target.id)
                        ui.SkipFirmwarePhase();
                }
            });
        }));
    deviceAdded = hidDevices.deviceAdded.connect([this](int) { OnDeviceCountChanged(); });
    deviceRemoved = hidDevices.deviceRemoved.connect([this](int) { OnDeviceCountChanged(); });

    lookAndFeelChanged();
}

FactoryResetComponent::~FactoryResetComponent()
{
    // Dropped first, so that calls still queued by the `notReady` handler find no owner. The timer
    // and the signals follow, before the members their handlers use are destroyed.
    alive.reset();
    stopTimer();
    deviceAdded.disconnect();
    deviceRemoved.disconnect();
    connections.clear();
}

std::vector<int> FactoryResetComponent::EligibleDevices() const
{
    std::vector<int> ids;
    for (const int id : hidDevices.GetDeviceIds())
    {
        const auto info = hidDevices.GetDeviceInfo(id);
        // A device whose info cannot be read is counted as well, so it still holds up the unplug
        // step, although FirstEligibleDevice will not pick it.
        if (! info || countsForFactoryReset(info->productId))
            ids.push_back(id);
    }
    return ids;
}

// Returns 0 when there is no usable device. As a side effect it stores the info of the device it
// returns in `targetInfo`; when it returns 0, `targetInfo` keeps what it held before.
int FactoryResetComponent::FirstEligibleDevice()
{
    for (const int id : hidDevices.GetDeviceIds())
        if (const auto info = hidDevices.GetDeviceInfo(id); info && countsForFactoryReset(info->productId))
        {
            targetInfo = info;
            return id;
        }
    return 0;
}

// Leaving UnplugAll takes a count of zero, so the device that is reset is one plugged in
// afterwards. With two devices connected, removing one leaves the state alone, removing the second
// gives ConnectDevice, and plugging one in gives ReadyToReset. Once the firmware phase or a later
// state is reached the count no longer matters.
void FactoryResetComponent::OnDeviceCountChanged()
{
    const auto n = EligibleDevices().size();
    switch (state.get())
    {
        case UnplugAll:
            if (n == 0)
                state.set(ConnectDevice);
            break;
        case ConnectDevice:
            if (n == 1)
                state.set(ReadyToReset);
            else if (n >= 2)
                state.set(UnplugAll);
            break;
        case ReadyToReset:
        case Confirm:
            // The updater has already been given the device, so a change in the count must not
            // send the flow back to the connect or unplug step.
            if (awaitingFirmware)
                break;
            if (n == 0)
                state.set(ConnectDevice);
            else if (n >= 2)
                state.set(UnplugAll);
            break;
        default: break;
    }
}

void FactoryResetComponent::buttonClicked(juce::Button* button)
{
    if (button == &cancelButton || button == &doneButton)
        closeRequested();
    else if (button == &factoryResetButton)
        state.set(Confirm);
    else if (button == &imSureButton)
        StartFirmwarePhase();
}

// Does nothing when a run is already waiting for the updater, so a second press of the button
// starts no second one, or when no device with readable info is left.
void FactoryResetComponent::StartFirmwarePhase()
{
    if (awaitingFirmware || EligibleDevices().empty())
        return;
    const int id = FirstEligibleDevice();
    if (id == 0)
        return;
    // `targetInfo` was filled by FirstEligibleDevice just above; a nonzero id guarantees it.
    target = UID(BaseSessionInfo::typeOfProductId(targetInfo->productId), (std::uint32_t) id);
    // The flag, the start time and the timer are set before the updater is touched, because its
    // signals may arrive from within the two calls below and their handlers ignore a run that is
    // not awaited.
    awaitingFirmware = true;
    confirmStartMs = clock.nowMs();
    startTimer(timerIntervalMs);
    firmwareUpdater.target.set((int) target.id);
    firmwareUpdater.ForceUpdate();
    // Without a concrete updater for this device there is no firmware to write, so the phase is
    // skipped at once instead of waiting out the confirm limit. `awaitingFirmware` is tested again
    // because the run may already have ended inside ForceUpdate.
    if (auto* generic = dynamic_cast<GenericFirmwareUpdater*>(&firmwareUpdater);
        generic != nullptr && generic->Concrete() == nullptr && awaitingFirmware)
        SkipFirmwarePhase();
}

void FactoryResetComponent::SkipFirmwarePhase()
{
    stopTimer();
    // Let go of the device, so that the updater holds nothing of the reset.
    if (firmwareUpdater.target.get() == (int) target.id)
        firmwareUpdater.target.set(-1);
    // OnFirmwareFinished ignores any state but UpdatingFirmware, so the state is passed through
    // even though nothing was written.
    state.set(UpdatingFirmware);
    OnFirmwareFinished(FirmwareUpdater::Done);
}

// Picks the second half of the reset by device type. Types 5 to 8 and 10 to 20 go to the resetter,
// five others get their defaults through the session, and the rest, for example 29, are complete
// once the firmware phase is over.
void FactoryResetComponent::OnFirmwareFinished(int result)
{
    // Drops results of updates this dialog did not start, and a second result for the same run,
    // since the flag is cleared right below.
    if (state.get() != UpdatingFirmware || ! awaitingFirmware)
        return;
    awaitingFirmware = false;
    stopTimer();
    if (result == FirmwareUpdater::Failed)
    {
        state.set(Failed);
        return;
    }
    const auto type = target.type;
    if ((type >= 5 && type <= 8) || (type >= 10 && type <= 20))
    {
        // For these two products the resetter gets an id worked out from another product id and
        // the same serial number: 30 becomes 45 and 31 becomes 46. `target` itself is changed, so
        // that the clean-up in OnStateChanged looks for the new id too.
        if (targetInfo && (targetInfo->productId == 30 || targetInfo->productId == 31))
            target.id = (std::uint32_t) hidDeviceId(QuorVendorId, targetInfo->productId == 30 ? 45 : 46,
                                                    targetInfo->serialNumber);
        resetter.deviceId.set((int) target.id);
        resetter.Start();
    }
    else if (type == 21 || type == 22 || type == 24 || type == 27 || type == 28)
    {
        // The suspension is lifted before the wait starts, because the timer looks for the target
        // among the session's devices.
        session.suspended.set(false);
        defaultsStartMs = clock.nowMs();
        writingDefaults = true;
        startTimer(timerIntervalMs);
        // Called once directly, so a device that is ready now is written without waiting for a
        // tick.
        timerCallback();
    }
    else
        state.set(Complete);
}

// One timer serves two waits: for the updater to take the device up, and for the session to have
// it ready for its defaults. In between, once the state is UpdatingFirmware, the next tick stops
// the timer, so the firmware write itself has no time limit here.
void FactoryResetComponent::timerCallback()
{
    if (state.get() == Confirm && awaitingFirmware)
    {
        if (clock.nowMs() - confirmStartMs < confirmLimitMs)
            return;
        // The updater never took the reset up.
        awaitingFirmware = false;
        stopTimer();
        // Compared before the state is set, since entering Failed clears `target`. The updater is
        // released only if it still holds this device.
        if (firmwareUpdater.target.get() == (int) target.id)
            firmwareUpdater.target.set(-1);
        state.set(Failed);
        return;
    }
    if (! writingDefaults)
    {
        stopTimer();
        return;
    }
    // The limit is tested before readiness, so a device that becomes ready only at the tick where
    // the limit is reached counts as failed.
    if (clock.nowMs() - defaultsStartMs >= defaultsLimitMs)
    {
        writingDefaults = false;
        stopTimer();
        state.set(Failed);
        return;
    }
    if (! Session::IsDeviceReady(session.devices.begin(), session.devices.end(), target))
        return;
    writingDefaults = false;
    stopTimer();
    // The defaults have to be written before Complete is set: WriteDefaults chooses by
    // `target.type`, and entering Complete resets `target`.
    WriteDefaults(session.FindDevice(target).info);
    state.set(Complete);
}

// Writes the defaults into the session's record of the device. The caller makes sure the device is
// ready; a type without a case is left unchanged.
void FactoryResetComponent::WriteDefaults(SessionInfo& record)
{
    auto& info = record;
    auto& gain = record.micLevels[0];
    const auto setGain = [&](float value) { gain.gainDb.set(value); };
    switch (target.type)
    {
        case BaseSessionInfo::Quillo:
        {
            const float min = gain.minGainDb.get(), max = gain.maxGainDb.get();
            // One fifth of the way up the gain range, in whole decibels: a range of -12 to 60
            // gives -12 + 14.4 = 2.4, rounded to 2. The first input's range serves both inputs.
            const float value = std::round(min + 0.2f * (max - min));
            record.micLevels[0].gainDb.set(value);
            record.micLevels[1].gainDb.set(value);
            record.hpf[0].set(HighPassFiltrable::off);
            record.hpf[1].set(HighPassFiltrable::off);
            for (auto& input : record.micInput)
            {
                input.flag.set(true);
                input.level.set(40);
            }
            info.quilloInfo.channelMode.set(Quillo::ChannelModeType(0));
            break;
        }
        case BaseSessionInfo::Optrel:
            setGain(0.0f);
            record.hpf[0].set(HighPassFiltrable::off);
            record.micInput[0].flag.set(true);
            record.micInput[0].level.set(40);
            info.optrelInfo.modelFlag1.set(false);
            info.optrelInfo.modelFlag2.set(false);
            break;
        case BaseSessionInfo::Orvin:
        {
            setGain(12.0f);
            record.hpf[0].set(HighPassFiltrable::off);
            auto& fx = record.fx[0];
            DepthSparklePunch::ApplyNoiseGatePreset(fx.noiseGate, 53);
            DepthSparklePunch::ApplyCompressorPreset(fx.compressor, 53);
            DepthSparklePunch::ApplyBassPreset(fx.bassEnhancer, 53);
            DepthSparklePunch::ApplyExciterPreset(fx.exciter, 53);
            // The switches are set after the presets, on fresh copies of each block, so the preset
            // values stay and only `enabled` is decided here: the gate ends up off, the other
            // three on.
            auto gate = fx.noiseGate.get();
            gate.enabled = false;
            fx.noiseGate.set(gate);
            auto compressor = fx.compressor.get();
            compressor.enabled = true;
            fx.compressor.set(compressor);
            auto bass = fx.bassEnhancer.get();
            bass.enabled = true;
            fx.bassEnhancer.set(bass);
            auto exciter = fx.exciter.get();
            exciter.enabled = true;
            fx.exciter.set(exciter);
            break;
        }
        case BaseSessionInfo::Casko:
            setGain(50.0f);
            record.hpf[0].set(HighPassFiltrable::off);
            writeVoiceDefaults(record.fx[0], { -38.0f, 0.3f, 0.05f, 0.2f, -9.0f, 0.2f }, true, 65.0f, 70.0f);
            record.dsp.advanced.set(false);
            record.dsp.depth.set(75);
            record.dsp.sparkle.set(80);
            record.dsp.punch.set(70);
            record.dsp.processing.set(true);
            break;
        case BaseSessionInfo::FeldoFifthGen:
            setGain(24.0f);
            record.hpf[0].set(HighPassFiltrable::off);
            writeVoiceDefaults(record.fx[0], { -38.0f, 30.0f, 0.05f, 0.2f, -9.0f, 0.2f }, false, 63.0f, 66.6f);
            record.dsp.advanced.set(false);
            record.dsp.depth.set(70);
            record.dsp.sparkle.set(74);
            record.dsp.punch.set(70);
            record.dsp.processing.set(false);
            break;
        default: break;
    }
}

// Brings the whole dialog in line with the new state. On Failed and Complete it also ends the run,
// which is why it has to leave `target` alone until the last step.
void FactoryResetComponent::OnStateChanged(State s)
{
    const bool working = s == UpdatingFirmware || s == Resetting;
    // `busy` belongs to the window and is true only while firmware is written or the device is
    // being reset.
    busy.set(working);
    mainPage.setVisible(! working);
    progressPage.setVisible(working);

    title.setText(juce::translate(titleKeyOf(s)), juce::dontSendNotification);
    progressTitle.setText(juce::translate(titleKeyOf(s)), juce::dontSendNotification);
    message.setText(juce::translate(messageKeyOf(s)), false);

    // This test and `s > ConnectDevice` below depend on the order of the State enumerators, so a
    // new state has to be inserted with both in mind.
    cancelButton.setVisible(s < UpdatingFirmware);
    imSureButton.setVisible(s == Confirm);
    factoryResetButton.setEnabled(s == ReadyToReset);
    factoryResetButton.setVisible(s == ConnectDevice || s == ReadyToReset);
    doneButton.setVisible(s == Failed || s == Complete);

    const int first = FirstEligibleDevice();
    deviceName.setVisible(s > ConnectDevice);
    deviceVersion.setVisible(deviceName.isVisible());
    // In the two final states, or when the device is briefly gone, the labels keep the name and
    // version shown last.
    if (s != Failed && s != Complete && first != 0 && targetInfo)
    {
        deviceName.setText(oneLineText(targetInfo->name), juce::dontSendNotification);
        deviceVersion.setText(juce::translate("VERSION") + " "
                                  + formatVersion(targetInfo->version.major, targetInfo->version.minor,
                                                  targetInfo->version.patch),
                              juce::dontSendNotification);
    }

    // A null picture leaves the old one in place, so the device stays pictured on the Failed and
    // Complete pages.
    if (auto picture = BuildPicture(s, first))
        devicePicture = std::move(picture);

    // After a success the id is taken off the session's `removedHidIds` at once. After a failure
    // it stays there and is remembered in `failedHidId` until the window closes.
    if (s == Failed || s == Complete)
    {
        const int id = (int) target.id;
        if (s == Complete)
        {
            auto held = session.removedHidIds.get();
            const auto end = std::remove(held.begin(), held.end(), id);
            // The list is written back only if the id was in it, so the session gets no needless
            // change.
            if (end != held.end())
            {
                held.erase(end, held.end());
                session.removedHidIds.setAlways(held);
            }
        }
        else if (target != BaseSessionInfo::noDevice)
            failedHidId = id;
        target = BaseSessionInfo::noDevice;
        targetInfo.reset();
    }
    repaint();
}

// Takes the device of a failed run off the session's list when the window closes. -1 means there
// is none, and the value is cleared before the early return, so each failure is handled once.
void FactoryResetComponent::ReleaseFailedDevice()
{
    if (failedHidId == -1)
        return;
    auto held = session.removedHidIds.get();
    const auto end = std::remove(held.begin(), held.end(), failedHidId);
    failedHidId = -1;
    if (end == held.end())
        return;
    held.erase(end, held.end());
    session.removedHidIds.setAlways(held);
}

std::unique_ptr<juce::Drawable> FactoryResetComponent::BuildPicture(State s, int deviceId)
{
    switch (s)
    {
        case UnplugAll: return resetDrawingOfSvg(unplugDrawingSvg);
        case ConnectDevice: return resetDrawingOfSvg(connectDrawingSvg);
        case ReadyToReset:
        case Confirm:
            // An id of 0 or a device that has just gone gives null rather than the default
            // picture.
            if (deviceId != 0)
                if (const auto info = hidDevices.GetDeviceInfo(deviceId))
                    return createArtworkDrawable(devicePictureOfProduct(info->productId));
            return nullptr;
        default: return nullptr;
    }
}

void FactoryResetComponent::resized()
{
    const int w = getWidth();
    mainPage.setBounds(getLocalBounds());
    progressPage.setBounds(getLocalBounds());
    title.setBounds(133, 16, w - 113, 20);
    message.setBounds(133, 35, 300, 56);
    deviceName.setBounds(15, 72, 102, 16);
    deviceVersion.setBounds(15, 92, 102, 11);
    cancelButton.setBounds(138, 91, 84, 21);
    factoryResetButton.setBounds(228, 91, std::max(factoryResetButton.getBestWidthForHeight(21), 144), 21);
    // These two buttons share a place, as do Cancel and Done below, because no state shows both of
    // a pair.
    imSureButton.setBounds(factoryResetButton.getBounds());
    doneButton.setBounds(cancelButton.getBounds());
    progressTitle.setBounds(0, 16, w, 20);
    progressMessage.setBounds(0, 41, w, 20);
    progressBar.setBounds(21, 81, 404, 28);
    statusLabel.setBounds(progressBar.getBounds());
}

void FactoryResetComponent::paint(juce::Graphics& g)
{
    if (getWidth() > 0 && getHeight() > 0)
        g.fillAll(juce::Colour(0xff1e1e1eu));
    const auto s = state.get();
    // The progress page covers these states, so only the background is drawn.
    if (s == UpdatingFirmware || s == Resetting)
        return;
    const juce::Rectangle<float> panel(15.0f, 13.0f, 102.0f, 102.0f);
    g.setColour(juce::Colour(0xff444548u));
    g.fillRoundedRectangle(panel, 3.0f);
    g.setColour(juce::Colour(0xff656565u));
    g.drawRoundedRectangle(panel, 3.0f, 1.0f);
    if (devicePicture == nullptr)
        return;
    // The product picture ends at y 68, just above the device name at 72. The two instruction
    // drawings have no name below them and are centred in the panel instead: 92 by 92 for the
    // unplug drawing, 40 by 40 for the connect drawing.
    juce::Rectangle<float> area(43.0f, 22.0f, 46.0f, 46.0f);
    if (s == UnplugAll)
        area = panel.reduced(5.0f);
    else if (s == ConnectDevice)
        area = panel.withSizeKeepingCentre(40.0f, 40.0f);
    devicePicture->drawWithin(g, area, juce::RectanglePlacement::centred, 1.0f);
}

// Also called at the end of the constructor, so the colours are set in one place. `message` needs
// its existing text recoloured, as a text editor keeps a colour with each piece of text.
void FactoryResetComponent::lookAndFeelChanged()
{
    message.applyColourToAllText(juce::Colour(0xffffffffu), true);
    for (auto* button : { &cancelButton, &factoryResetButton })
    {
        button->setColour(juce::TextButton::buttonColourId, juce::Colour(0xff787c7cu));
        button->setColour(juce::TextButton::buttonOnColourId, juce::Colour(0xff787c7cu));
    }
    const std::pair<juce::TextButton*, juce::uint32> coloured[] = { { &doneButton, 0xff3d8ae4u },
                                                                    { &imSureButton, 0xffcd5e46u } };
    for (const auto& [button, argb] : coloured)
    {
        button->setColour(juce::TextButton::textColourOffId, juce::Colours::white);
        button->setColour(juce::TextButton::textColourOnId, juce::Colours::white);
        button->setColour(juce::TextButton::buttonColourId, juce::Colour(argb));
        button->setColour(juce::TextButton::buttonOnColourId, juce::Colour(argb));
    }
    const int first = FirstEligibleDevice();
    if (auto picture = BuildPicture(state.get(), first))
        devicePicture = std::move(picture);
}

//==============================================================================

FactoryResetWindow::FactoryResetWindow(HidDevices& h, LumoFactoryResetter& resetter, FirmwareUpdater& updater,
                                       TessivSession& session, platform::Clock& clock)
    : juce::DocumentWindow({}, juce::Colour(0x00000000u), 0, false), hidDevices(h)
{
    setUsingNativeTitleBar(false);
    setTitleBarHeight(21);
    // The component gets a reference to the window's `busy` property and reports closing only
    // through a signal, so it does not need to know the window.
    component = std::make_unique<FactoryResetComponent>(h, resetter, updater, session, busy, clock);
    // The window does not take ownership and sizes itself to the content, 445 by 139.
    setContentNonOwned(component.get(), true);
    closeConnection = component->closeRequested.connect([this] { Close(); });
}

FactoryResetWindow::~FactoryResetWindow()
{
    closeConnection.disconnect();
    // The content is detached while the component still exists; the unique pointer deletes it
    // afterwards.
    clearContentComponent();
}

int FactoryResetWindow::getDesktopWindowStyleFlags() const
{
    return juce::ComponentPeer::windowAppearsOnTaskbar | juce::ComponentPeer::windowHasDropShadow;
}

// The title bar's close button is ignored on purpose of the flow: the dialog is left through
// Cancel or Done, and neither is visible while the device is being written.
void FactoryResetWindow::closeButtonPressed() {}

// Each opening starts the flow again at one of its first two steps. Even a single connected device
// leads to UnplugAll, so it has to be plugged in anew.
void FactoryResetWindow::Open(juce::Component* centreOver)
{
    const auto n = component->EligibleDevices().size();
    component->state.setAlways(n == 0 ? FactoryResetComponent::ConnectDevice : FactoryResetComponent::UnplugAll);
    // A window that is already showing keeps its position and is only brought to the front.
    if (! (isOnDesktop() && isVisible()))
    {
        addToDesktop(getDesktopWindowStyleFlags());
        setAlwaysOnTop(true);
        centreOverWindowOf(*this, centreOver);
        setVisible(true);
    }
    toFront(true);
    open.set(true);
}

// Only hides the window; the component lives on for the next opening. A failed device is released
// here, after its result has been seen.
void FactoryResetWindow::Close()
{
    removeFromDesktop();
    open.set(false);
    component->ReleaseFailedDevice();
}

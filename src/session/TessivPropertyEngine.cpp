#include "session/TessivPropertyEngine.h"

#include "console/Vocalo.h"
#include "session/ModelBindings.h"
#include "session/Session.h"
#include "videoconsole/model/PropertyLinks.h"

#include <algorithm>

namespace {

using UID = BaseSessionInfo::UID;

bool isLargeOrCompactConsole(std::int32_t type) { return type == BaseSessionInfo::Bravix || type == BaseSessionInfo::Tamlo; }

constexpr int usb2MainSource = static_cast<int>(InputSourceType::USB2Main);
constexpr int firstSourceBeyondCombo4 = static_cast<int>(InputSourceType::COMBO5);
// The large and compact console's channel that carries the device on its USB host port.
constexpr int hostedChannel = 9;

// The engine's links: `from` takes the record's value first, then both stay in step.
struct EngineLinker
{
    ConnectionList& links;

    // Takes the properties as they are, so that two FloatProperty get the NaN-safe link.
    template <typename From, typename To>
    void operator()(From& from, To& to)
    {
        chain(from, to, &links);
    }

    void knobs(DepthSparklePunchInfo& from, DepthSparklePunchInfo& to)
    {
        (*this)(from.depth, to.depth);
        (*this)(from.sparkle, to.sparkle);
        (*this)(from.punch, to.punch);
        (*this)(from.processing, to.processing);
        (*this)(from.advanced, to.advanced);
    }

    void effects(AllAudioFxParams& from, AllAudioFxParams& to)
    {
        (*this)(from.noiseGate, to.noiseGate);
        (*this)(from.compressor, to.compressor);
        (*this)(from.exciter, to.exciter);
        (*this)(from.bassEnhancer, to.bassEnhancer);
    }

    void deesserAndPan(ChannelProcessingRecord& from, ProcessingProperties& to)
    {
        (*this)(from.deesser.on, to.deesser.on);
        (*this)(from.deesser.threshold, to.deesser.threshold);
        (*this)(from.deesser.ratio, to.deesser.ratio);
        (*this)(from.deesser.attack, to.deesser.attack);
        (*this)(from.deesser.release, to.deesser.release);
        (*this)(from.deesser.gain, to.deesser.gain);
        (*this)(from.deesser.frequency, to.deesser.frequency);
        (*this)(from.pan.panOn, to.panOn);
        (*this)(from.pan.pan, to.pan);
        (*this)(from.pan.panLeft, to.panLeft);
        (*this)(from.pan.panRight, to.panRight);
    }

    // The selected channel's source and processing, and the console's equaliser modes.
    void selection(InputSourceRecord& source, ChannelProcessingRecord& channel, GUIInfo& gui,
                   ProcessingProperties& to, GUIInfo& guiTo)
    {
        (*this)(source.level, to.level);
        (*this)(source.power, to.power);
        (*this)(source.phaseFlip, to.phaseFlip);
        (*this)(source.microphoneType, to.microphoneType);
        (*this)(source.hostedValue, to.hostedValue);
        (*this)(source.microphoneGain, to.microphoneGain);
        (*this)(source.instrumentGain, to.instrumentGain);

        knobs(channel.dsp, to.dsp);
        effects(channel.fx, to.fx);
        (*this)(channel.hpf.on, to.hpf.on);
        (*this)(channel.hpf.frequency, to.hpf.frequency);
        (*this)(channel.hpf.slope, to.hpf.slope);
        chainEq(channel.eq, to.eq, &links);
        deesserAndPan(channel, to);

        (*this)(gui.eqParamModeHigh, guiTo.eqParamModeHigh);
        (*this)(gui.eqParamModeMid, guiTo.eqParamModeMid);
        (*this)(gui.eqParamModeLow, guiTo.eqParamModeLow);
    }
};

// The record of the entry whose UID is `console`, or one default record of that kind that every
// selection without a console shares.
template <typename Info>
Info& engineConsoleRecord(Session& session, UID console, Info SessionInfo::*part)
{
    if (console != BaseSessionInfo::noDevice)
        for (auto& d : session.devices)
            if (d.info.uid == console)
                return d.info.*part;
    static Info shared;
    return shared;
}

} // namespace

TessivPropertyEngine::TessivPropertyEngine(SyncMultiClient& client, Session& s, Property_Base<UID>& currentDevice)
    : session(s), syncClient(client)
{
    currentChannel = std::make_unique<SvSyncTypes::CurrentChannel>(syncClient);

    slots.emplace_back(currentDevice.changing.connect([this](UID u) { OnCurrentDeviceAboutToChange(u); }));
    slots.emplace_back(currentDevice.changed.connect([this](UID u) { OnCurrentDeviceChanged(u); }));

    const auto device = currentDevice.get();
    if (BaseSessionInfo::isConsole(device.type))
    {
        ClearLinks();
        currentConsole = device;
        if (device.type == BaseSessionInfo::Vocalo)
            RefreshVocaloChannel();
        else
            RefreshBravixChannel();
    }

    currentChannel->selectedChannel.addListener(static_cast<SyncPropertyBase<int>::Listener*>(this));
    currentChannel->channelInputSource.addListener(static_cast<SyncPropertyBase<InputSourceType>::Listener*>(this));

    slots.emplace_back(hostedProductId.changed.connect([this](int p) { OnHostedDeviceChanged(p); }));
    slots.emplace_back(sourceColour.changed.connect([this](juce::Colour c) { OnSourceColourEdited(c); }));

    OnHostedDeviceChanged(hostedProductId.get());
    OnChannelChanged(currentChannel->selectedChannel);

    slots.emplace_back(selectedChannel.changed.connect([this](int channel) {
        if (channel == -1)
            noChannelSelected();
    }));
}

TessivPropertyEngine::~TessivPropertyEngine()
{
    currentChannel->selectedChannel.removeListener(static_cast<SyncPropertyBase<int>::Listener*>(this));
    currentChannel->channelInputSource.removeListener(static_cast<SyncPropertyBase<InputSourceType>::Listener*>(this));
    slots.clear();
    ClearLinks();
    inputState.reset();
    currentChannel.reset();
}

int TessivPropertyEngine::vocaloRecordOfSource(int source)
{
    const auto& sources = Vocalo::sourceIndices;
    const auto it = std::find(sources.begin(), sources.end(), source);
    return it == sources.end() ? -1 : (int) (it - sources.begin());
}

void TessivPropertyEngine::ClearLinks()
{
    while (! links.empty())
        links.pop_back();
}

void TessivPropertyEngine::RebuildInputState(int source)
{
    if (inputState != nullptr)
    {
        inputState->inputType.removeListener(static_cast<SyncPropertyBase<InputModeType>::Listener*>(this));
        inputState->inputColour.removeListener(static_cast<SyncPropertyBase<juce::Colour>::Listener*>(this));
    }
    inputState = std::make_unique<ChannelInputState>(syncClient, source);
    RegisterInputStateListeners();
}

void TessivPropertyEngine::RegisterInputStateListeners()
{
    inputState->inputType.addListener(static_cast<SyncPropertyBase<InputModeType>::Listener*>(this));
    inputState->inputColour.addListener(static_cast<SyncPropertyBase<juce::Colour>::Listener*>(this));
    OnInputModeChanged(inputState->inputType);
    OnColourChanged(inputState->inputColour);
}

InputSourceType TessivPropertyEngine::SelectedSource() const
{
    // With no channel selected (or one the tree lacks) the view's source property is bound to
    // nothing and holds its default, which would name the first source.
    const auto& source = currentChannel->channelInputSource;
    return source.isBound() ? source.get() : InputSourceType::none;
}

bool TessivPropertyEngine::Holds(int channel, int source)
{
    // No channel and no source are followed: the pages are told of them.
    if (channel == -1 || source == -1)
        return true;
    if (currentConsole.type == BaseSessionInfo::Vocalo)
    {
        const auto& record = engineConsoleRecord(session, currentConsole, &SessionInfo::vocaloInfo);
        return channel >= 0 && channel < (int) record.channels.size() && vocaloRecordOfSource(source) >= 0;
    }
    const auto& record = engineConsoleRecord(session, currentConsole, &SessionInfo::bravixInfo);
    return channel >= 0 && channel < (int) record.channels.size() && source >= 0
           && source < (int) record.inputSources.size();
}

void TessivPropertyEngine::Follow()
{
    const auto source = SelectedSource();
    // A channel or a source the console cannot have is not taken: the pages stay where they are.
    if (! Holds(currentChannel->selectedChannel.get(), static_cast<int>(source)))
        return;
    ClearLinks();
    RebuildInputState(static_cast<int>(source));
    selectedChannel.set(currentChannel->selectedChannel.get());
    sourceBeyondCombo4.set(static_cast<int>(SelectedSource()) >= firstSourceBeyondCombo4);
    sourceIsUsb2Main.set(static_cast<int>(source) == usb2MainSource);
    if (source != inputSource.get())
        inputSource.set(source);
    Relink();
}

void TessivPropertyEngine::Relink()
{
    if (currentConsole.type == BaseSessionInfo::Vocalo)
        RefreshVocaloChannel();
    else
        RefreshBravixChannel();
}

void TessivPropertyEngine::OnChannelChanged(SyncPropertyBase<int>& p)
{
    if (&p != &currentChannel->selectedChannel)
        return;
    Follow();
}

void TessivPropertyEngine::OnInputSourceChanged(SyncPropertyBase<InputSourceType>& p)
{
    if (&p != &currentChannel->channelInputSource)
        return;
    const auto source = SelectedSource();
    const int channel = currentChannel->selectedChannel.get();
    // A source the console cannot have is not taken (Follow keeps the selection as it is).
    if (! Holds(channel, static_cast<int>(source)))
        return;
    // No channel at all is told where the selected channel changes.
    if (source == InputSourceType::none && channel != -1)
        noChannelSelected();
    if (channel == selectedChannel.get())
    {
        // The console gave the selected channel another source: the links move with it at once.
        Follow();
        return;
    }
    // The view is moving to another channel; OnChannelChanged follows and relinks.
    RebuildInputState(static_cast<int>(source));
}

void TessivPropertyEngine::OnInputModeChanged(SyncPropertyBase<InputModeType>&)
{
    inputMode.set(inputState != nullptr ? inputState->inputType.get() : InputModeType::noInput);
}

void TessivPropertyEngine::OnColourChanged(SyncPropertyBase<juce::Colour>& p)
{
    if (inputState == nullptr || &p != &inputState->inputColour)
        return;
    const auto colour = inputState->inputColour.get();
    if (colour != sourceColour.get())
        sourceColour.set(colour);
}

void TessivPropertyEngine::OnSourceColourEdited(juce::Colour colour)
{
    if (inputState != nullptr && inputState->inputColour.get() != colour)
        inputState->inputColour.setAsync(colour);
}

void TessivPropertyEngine::OnCurrentDeviceAboutToChange(UID uid)
{
    if (BaseSessionInfo::isConsole(uid.type))
        ClearLinks();
    currentConsole = BaseSessionInfo::noDevice;
}

void TessivPropertyEngine::OnCurrentDeviceChanged(UID uid)
{
    if (isLargeOrCompactConsole(uid.type))
    {
        currentConsole = uid;
        RefreshBravixChannel();
    }
    else if (uid.type == BaseSessionInfo::Vocalo)
    {
        currentConsole = uid;
        RefreshVocaloChannel();
    }
}

void TessivPropertyEngine::OnHostedDeviceChanged(int productId)
{
    hostedDeviceSupported.set(false);
    hostedDeviceCasko.set(false);
    hostedDeviceOptrel.set(false);

    bool supported = false, casko = false, optrel = false;
    switch (productId & 0xFFFF)
    {
        case 21: case 42: case 51: case 53: case 62: case 70: case 84: case 88: case 97: case 106: case 112:
            supported = true;
            break;
        case 26: case 28:
            supported = optrel = true;
            break;
        case 74:
            supported = casko = true;
            break;
        default: break;
    }
    hostedDeviceSupported.set(supported);
    hostedDeviceCasko.set(casko);
    hostedDeviceOptrel.set(optrel);
}

void TessivPropertyEngine::RefuseSelection(int channel, int source)
{
    if (channel != -1 && source != -1)
        noChannelSelected();
}

void TessivPropertyEngine::RefreshBravixChannel()
{
    const int channel = selectedChannel.get();
    const int source = static_cast<int>(inputSource.get());
    if (channel == -1 || source == -1)
        return;
    auto& record = engineConsoleRecord(session, currentConsole, &SessionInfo::bravixInfo);
    if (channel < 0 || channel >= (int) record.channels.size() || source < 0 || source >= (int) record.inputSources.size())
        return RefuseSelection(channel, source);

    EngineLinker link { links };

    // The device on the USB host port and its channel. Its processing takes the console's values
    // like the selected channel's: relinking never writes the engine's own values to the console.
    auto& hosted = record.channels[hostedChannel];
    link(record.usbHostSource.hostedProductId, hostedProductId);
    link.effects(hosted.fx, hostedProcessing.fx);
    link(hosted.hpf.on, hostedProcessing.hpf.on);
    link(hosted.hpf.frequency, hostedProcessing.hpf.frequency);
    link(hosted.hpf.slope, hostedProcessing.hpf.slope);
    link(hosted.hpf.lowerOn, hostedProcessing.hpf.lowerOn);
    link(hosted.hpf.higherOn, hostedProcessing.hpf.higherOn);
    chainEq(hosted.eq, hostedProcessing.eq, &links);
    link.deesserAndPan(hosted, hostedProcessing);
    link(hosted.dsp.depth, hostedProcessing.dsp.depth);
    link(hosted.dsp.sparkle, hostedProcessing.dsp.sparkle);
    link(hosted.dsp.punch, hostedProcessing.dsp.punch);
    link(hosted.dsp.advanced, hostedProcessing.dsp.advanced);
    link(hosted.dsp.processing, hostedProcessing.dsp.processing);
    link(record.usbHostSource.hostedValue, hostedProcessing.hostedValue);
    link(record.usbHostSource.microphoneGain, hostedProcessing.microphoneGain);
    link(record.usbHostSource.instrumentGain, hostedProcessing.instrumentGain);

    // The switches the hosted product decides: advanced processing for every product but the
    // two with voice knobs of their own, processing on for every id above 0 (65535, none,
    // included). Through the links both reach the console's channel.
    const int product = hostedProductId.get();
    if (product != 74 && product != 84)
        hostedProcessing.dsp.advanced.set(true);
    if (product > 0)
        hostedProcessing.dsp.processing.set(true);

    link.selection(record.inputSources[(std::size_t) source], record.channels[(std::size_t) channel], record.gui,
                   channelProcessing, guiInfo);
}

void TessivPropertyEngine::RefreshVocaloChannel()
{
    const int channel = selectedChannel.get();
    const int source = static_cast<int>(inputSource.get());
    if (channel == -1 || source == -1)
        return;
    auto& record = engineConsoleRecord(session, currentConsole, &SessionInfo::vocaloInfo);
    const int element = vocaloRecordOfSource(source);
    if (channel < 0 || channel >= (int) record.channels.size() || element < 0)
        return RefuseSelection(channel, source);

    EngineLinker { links }.selection(record.inputSources[(std::size_t) element], record.channels[(std::size_t) channel],
                               record.gui, channelProcessing, guiInfo);
}

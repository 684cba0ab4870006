/*
 * Runs a console channel's processing tab, a three-page panel (processing, effects, presets) whose
 * page is held in `mode`. Events from the channel, input source, hosted product and current device
 * end in OnChannelChanged, which binds `channel`, corrects a page the new state cannot show, then
 * refreshes visibility and the link to the selected record. OnModeChanged decides what shows and
 * resized places it, sharing `effectsAvailable` between them. AddPreset copies the bound channel
 * into a new console preset, so it needs a channel bound first.
 */
#include "ui/console/channel_config/SrcProcessingBravixTamloShared.h"

#include "ui/console/channel_config/ChanConfigCompBase.h"

namespace {

using Preset = SvSyncEffects::ChannelProcessingPreset;

// The bound channel's processing as a preset: both knob triples from the channel's knobs.
Preset presetOfChannel(SvSyncTypes::Channel& ch)
{
    // The three knobs are read once and written to both the A and the B slots, so a depth of 0.3
    // ends up in depthA and depthB alike. The other values are copied one to one. A value added to
    // the preset needs its own line here, or saved presets will not carry the channel's setting.
    Preset p;
    // Generic in the value, so on/off flags, numbers and the slope all go through the same call;
    // the slot itself is the index into the preset's values.
    const auto put = [&p](Preset::Slot s, auto v) { p.values[(size_t) s] = v; };
    const float d = ch.channelDepth.get(), s = ch.channelSparkle.get(), k = ch.channelPunch.get();
    put(Preset::depthA, d), put(Preset::sparkleA, s), put(Preset::punchA, k);
    put(Preset::depthB, d), put(Preset::sparkleB, s), put(Preset::punchB, k);
    put(Preset::channelAdvancedProcessing, ch.channelAdvancedProcessing.get());
    auto& fx = ch.effects;
    put(Preset::sorvikOn, fx.sorvik.sorvikOn.get());
    put(Preset::sorvikLXTune, fx.sorvik.sorvikLXTune.get());
    put(Preset::sorvikLXMix, fx.sorvik.sorvikLXMix.get());
    put(Preset::sorvikDXTune, fx.sorvik.sorvikDXTune.get());
    put(Preset::sorvikDXDrive, fx.sorvik.sorvikDXDrive.get());
    put(Preset::compressorOn, fx.compressor.compressorOn.get());
    put(Preset::compressorThreshold, fx.compressor.compressorThreshold.get());
    put(Preset::compressorRatio, fx.compressor.compressorRatio.get());
    put(Preset::compressorAttack, fx.compressor.compressorAttack.get());
    put(Preset::compressorRelease, fx.compressor.compressorRelease.get());
    put(Preset::compressorGain, fx.compressor.compressorGain.get());
    put(Preset::deesserOn, fx.deesser.deesserOn.get());
    put(Preset::deesserFrequency, fx.deesser.deesserFrequency.get());
    put(Preset::deesserThreshold, fx.deesser.deesserThreshold.get());
    put(Preset::deesserRatio, fx.deesser.deesserRatio.get());
    put(Preset::deesserAttack, fx.deesser.deesserAttack.get());
    put(Preset::deesserRelease, fx.deesser.deesserRelease.get());
    put(Preset::deesserGain, fx.deesser.deesserGain.get());
    put(Preset::noiseGateOn, fx.noiseGate.noiseGateOn.get());
    put(Preset::noiseGateThreshold, fx.noiseGate.noiseGateThreshold.get());
    put(Preset::noiseGateAttack, fx.noiseGate.noiseGateAttack.get());
    put(Preset::noiseGateHold, fx.noiseGate.noiseGateHold.get());
    put(Preset::noiseGateRelease, fx.noiseGate.noiseGateRelease.get());
    put(Preset::noiseGateRange, fx.noiseGate.noiseGateRange.get());
    put(Preset::noiseGateHysteresis, fx.noiseGate.noiseGateHysteresis.get());
    put(Preset::eqOn, fx.eq.eqOn.get());
    put(Preset::eqLowOn, fx.eq.eqLowOn.get());
    put(Preset::eqLowShelf, fx.eq.eqLowShelf.get());
    put(Preset::eqLowQ, fx.eq.eqLowQ.get());
    put(Preset::eqLowGain, fx.eq.eqLowGain.get());
    put(Preset::eqMidOn, fx.eq.eqMidOn.get());
    put(Preset::eqMidBell, fx.eq.eqMidBell.get());
    put(Preset::eqMidQ, fx.eq.eqMidQ.get());
    put(Preset::eqMidGain, fx.eq.eqMidGain.get());
    put(Preset::eqHighOn, fx.eq.eqHighOn.get());
    put(Preset::eqHighBell, fx.eq.eqHighBell.get());
    put(Preset::eqHighQ, fx.eq.eqHighQ.get());
    put(Preset::eqHighGain, fx.eq.eqHighGain.get());
    put(Preset::hpfOn, fx.hpf.hpfOn.get());
    put(Preset::hpfFrequency, fx.hpf.hpfFrequency.get());
    put(Preset::hpfSlope, fx.hpf.hpfSlope.get());
    put(Preset::channelPanOn, fx.pan.channelPanOn.get());
    put(Preset::channelPan, fx.pan.channelPan.get());
    put(Preset::channelPanL, fx.pan.channelPanL.get());
    put(Preset::channelPanR, fx.pan.channelPanR.get());
    return p;
}

} // namespace

bool SrcProcessingBravixTamloShared::EffectsAvailableFor(InputSourceType source)
{
    // Decided on the numeric value of the source. The listed numbers have no effects page; 11,
    // though inside the run, falls to the default and keeps it.
    switch ((int) source)
    {
        case 7: case 8: case 9: case 10: case 12: case 13: case 14: case 15: return false;
        default: return true;
    }
}

SrcProcessingBravixTamloShared::SrcProcessingBravixTamloShared(
    SyncMultiClient& c, Property_Base<int>& channelIdx, sigslot::signal_st<bool>& confirmDisable,
    sigslot::signal_st<>& reset, sigslot::signal_st<>& interact, SvSyncTypes::FxPresets& presets,
    Property_Base<ChannelProcessorType>& procType, Property_Base<BaseSessionInfo::UID>& device,
    Property_Base<int>& productId, Property_Base<bool>& onHostedInput, Property_Base<InputSourceType>& source,
    sigslot::signal_st<bool>& visible, Property_Base<BravixUIMode>& page, Property_Base<ChannelFXTypes>& openEffect,
    sigslot::signal_st<bool>& deletePrompt, sigslot::signal_st<>& deleteOk, sigslot::signal_st<bool>& overwritePrompt,
    sigslot::signal_st<OverwriteActions>& overwriteAsk, sigslot::signal_st<>& savePreset,
    ProcessingProperties& channelRecord, ProcessingProperties& hostedRecord, Property_Base<bool>& supported)
    : SrcProcessingBase(c, channelIdx, confirmDisable, reset, interact, presets, procType, device, productId,
                        onHostedInput, source, channelRecord, hostedRecord, supported),
      dialogVisible(visible),
      pageMode(page)
{
    processingTab = std::make_unique<ProcessingModeButton>(mode, inputSource);
    effectsTab = std::make_unique<EffectsModeButton>(mode);
    presetsToggle = std::make_unique<PresetsToggleButton>(mode);
    addPresetButton = std::make_unique<AddPresetButton>();
    goToZOPPAButton = std::make_unique<GoToZOPPAButton>();
    effectsControls = std::make_unique<EffectsBasicControls>(client, channelIndex, openEffect, interaction);
    presetSelector = std::make_unique<PresetSelector>(client, fxPresets, channelIndex, deletePrompt, deleteOk,
                                                      overwritePrompt, overwriteAsk, currentDevice);
    // Translated once here, so names made by AddPreset keep the language that was active when the
    // tab was built.
    presetBaseName = juce::translate("Custom");
    presetNameCounter = 0;
    effectsAvailable = true;

    processingTab->onClick = [this] {
        interaction();
        mode.set(Processing);
    };
    effectsTab->onClick = [this] {
        interaction();
        mode.set(Effects);
    };
    // Toggles between the processing and presets pages. On the effects page the click changes
    // nothing, matching OnModeChanged, which hides this button there.
    presetsToggle->onClick = [this] {
        interaction();
        if (mode.get() == Presets)
            mode.set(Processing);
        else if (mode.get() == Processing)
            mode.set(Presets);
    };
    addPresetButton->onClick = [this] { AddPreset(); };
    advancedToggle->addListener(this);
    goToZOPPAButton->addListener(this);

    // Includes the forms and toggles held by the base class, so they must exist once its
    // constructor has run. All children are made visible here; the OnModeChanged call below then
    // hides those that do not belong to the page.
    for (juce::Component* child : std::initializer_list<juce::Component*> {
             processingTab.get(), effectsTab.get(), presetsToggle.get(), addPresetButton.get(), goToZOPPAButton.get(),
             effectsControls.get(), presetSelector.get(), bypassButton.get(), basicControls.get(), advancedControls.get(),
             advancedToggle.get() })
        addAndMakeVisible(child);

    connections.emplace_back(mode.changed.connect([this](SrcProcMode m) { OnModeChanged(m); }));
    connections.emplace_back(advanced.changed.connect([this](bool a) { OnAdvancedChanged(a); }));
    connections.emplace_back(savePreset.connect([this] { AddPreset(); }));
    // A new hosted product can alter the bypass row, the toggles and the selected record.
    // OnChannelChanged returns early for an index that is no channel or a model that is not
    // current, so the page and the link are also refreshed by separate calls.
    connections.emplace_back(hostedProductId.changed.connect([this](int) {
        OnModeChanged(mode.get());
        OnChannelChanged(channelIndex.get());
        LinkProcessing();
    }));
    connections.emplace_back(channelOnHostedInput.changed.connect([this](bool) { OnChannelChanged(channelIndex.get()); }));
    connections.emplace_back(inputSource.changed.connect([this](InputSourceType) { OnChannelChanged(channelIndex.get()); }));
    // Does the binding that OnChannelChanged put off while another model was current. Without a
    // pending binding, a device change leaves the bound channel alone.
    connections.emplace_back(currentDevice.changed.connect([this](BaseSessionInfo::UID) {
        if (bindWhenCurrent && IsCurrentModel())
            OnChannelChanged(channelIndex.get());
    }));

    // The connections above report later changes only, so the starting state is applied by hand.
    // The page and the link have their own calls because OnChannelChanged may return before
    // reaching them.
    UpdateHostedToggles();
    OnModeChanged(mode.get());
    OnChannelChanged(channelIndex.get());
    LinkProcessing();
}

SrcProcessingBravixTamloShared::~SrcProcessingBravixTamloShared()
{
    // The connected handlers capture `this` and touch the child components, so they are cut before
    // anything is destroyed.
    connections.clear();
    processingOnConnection.disconnect();
    advancedToggle->removeListener(this);
    goToZOPPAButton->removeListener(this);
}

void SrcProcessingBravixTamloShared::ShareViews(ChannelViews* views)
{
    SrcProcessingBase::ShareViews(views);
    // The preset selector keeps its own pointer to the shared views and has to be told separately,
    // or it would go on using the previous one.
    presetSelector->sharedViews = views;
}

void SrcProcessingBravixTamloShared::buttonClicked(juce::Button* b)
{
    // Serves only the two buttons registered through addListener. The others report the
    // interaction in their own onClick handlers.
    interaction();
    if (b == advancedToggle.get())
    {
        ToggleAdvanced(SelectedSet());
    }
    else if (b == goToZOPPAButton.get())
    {
        dialogVisible(false);
        pageMode.set(BravixPads);
    }
}

void SrcProcessingBravixTamloShared::OnChannelChanged(int index)
{
    // The dialog's channels are 0 to 8; anything else the console might report is no channel.
    if (! chanconfig::isChannel(index))
        return;
    // The other model's tab, kept alive beside this one, binds when its model becomes current.
    if (! IsCurrentModel())
    {
        bindWhenCurrent = true;
        return;
    }
    bindWhenCurrent = false;
    channel = ChannelView(index);
    // Source 9 is the USB 2 input: with a supported hosted device, the tab works on view 9 in
    // place of the channel's own. Channel 3 set to source 9, for example, binds view 9, and so
    // AddPreset reads its values from there.
    if ((int) channel->channelInputSource.get() == 9 && hostedDeviceSupported.get())
        channel = ChannelView(9);

    // A source without effects cannot stay on the effects page: going to source 12 while that page
    // shows moves the tab to processing.
    if (! EffectsAvailableFor(inputSource.get()) && mode.get() == Effects)
        mode.set(Processing);
    else
        mode.notify();

    // A channel fed by Sounds has the whole tab disabled and dimmed, whatever the page.
    const bool sounds = inputSource.get() == InputSourceType::Sounds;
    setEnabled(! sounds);
    setAlpha(sounds ? 0.4f : 1.0f);

    // The order matters: updating the toggles may move the tab off the presets page, so visibility
    // is worked out afterwards from the final mode. Linking comes last and picks up the record
    // selected for the new state.
    UpdateHostedToggles();
    OnModeChanged(mode.get());
    LinkProcessing();
}

void SrcProcessingBravixTamloShared::OnModeChanged(SrcProcMode m)
{
    // Stored because resized also needs it to choose between one full-width tab and two halves.
    effectsAvailable = EffectsAvailableFor(inputSource.get());
    bool bypassAllowed = true;
    // While a hosted device supplies the channel, the bypass row is offered only for products 74
    // and 84; otherwise it is allowed for all.
    if (hostedDeviceSupported.get() && channelOnHostedInput.get())
    {
        const int p = hostedProductId.get();
        bypassAllowed = p == 74 || p == 84;
    }
    const bool a = advanced.get();
    // The basic and advanced forms occupy the same rectangle, so exactly one may show on the
    // processing page. The bottom strip works alike: the advanced toggle and the add button share
    // bounds, and the effects page's button spans the full width.
    basicControls->setVisible(m == Processing && ! a);
    advancedControls->setVisible(m == Processing && a);
    effectsControls->setVisible(m == Effects);
    presetSelector->setVisible(m == Presets);
    processingTab->setVisible(m != Presets);
    effectsTab->setVisible(m != Presets && effectsAvailable);
    presetsToggle->setVisible(m == Processing || m == Presets);
    advancedToggle->setVisible(m == Processing);
    addPresetButton->setVisible(m == Presets);
    goToZOPPAButton->setVisible(m == Effects);
    bypassButton->setVisible(m != Presets && bypassAllowed);
    // The tab widths depend on `effectsAvailable`, which can change without the component changing
    // size, so the layout is redone explicitly.
    resized();
}

void SrcProcessingBravixTamloShared::UpdateHostedToggles()
{
    // Both toggles are restored first, so that a limit set for the previous product does not
    // linger. Going from product 21 to 74, for instance, re-enables the advanced toggle and leaves
    // just the presets toggle dimmed.
    for (juce::Component* t : { static_cast<juce::Component*>(advancedToggle.get()),
                                static_cast<juce::Component*>(presetsToggle.get()) })
    {
        t->setEnabled(true);
        t->setAlpha(1.0f);
    }
    if (! channelOnHostedInput.get())
        return;
    const auto dim = [](juce::Component& t) {
        t.setEnabled(false);
        t.setAlpha(0.4f);
    };
    switch (hostedProductId.get())
    {
        case 21: case 26: case 28: case 42: case 51: case 53: case 62: case 70: case 88: case 97: case 106: case 112:
            dim(*advancedToggle);
            dim(*presetsToggle);
            break;
        case 74: case 84: dim(*presetsToggle); break;
        default: break;
    }
    // A presets page whose toggle the hosted device disables could not be left (nor does it hold
    // the device's presets): it gives way to the processing page, as the effects page does for a
    // source without effects.
    if (! presetsToggle->isEnabled() && mode.get() == Presets)
        mode.set(Processing);
}

void SrcProcessingBravixTamloShared::SetProcessingEnabled(bool enabled)
{
    SrcProcessingBase::SetProcessingEnabled(enabled);
    // The base class's handling is extended to the effects page, so bypassing a channel also
    // blocks echo and reverb there.
    effectsControls->echoButton->setEnabled(enabled);
    effectsControls->reverbButton->setEnabled(enabled);
    effectsControls->setAlpha(enabled ? 1.0f : 0.4f);
}

void SrcProcessingBravixTamloShared::LinkProcessing()
{
    // The old connection is dropped first, so a record that is no longer selected cannot go on
    // enabling or disabling this tab's controls.
    processingOnConnection.disconnect();
    SrcProcessingBase::LinkProcessing();
    auto& processing = SelectedSet().dsp.processing;
    processingOnConnection = processing.changed.connect([this](bool on) { SetProcessingEnabled(on); });
    // The connection reports later changes only; the newly selected record's present state has to
    // be applied once by hand.
    SetProcessingEnabled(processing.get());
}

void SrcProcessingBravixTamloShared::AddPreset()
{
    interaction();
    // More than one model's tab can be alive and hear the save signal, so the current-model check
    // keeps a single save from adding a preset per tab. The interaction has already been reported
    // by then, even if nothing is saved.
    if (channel == nullptr || ! IsCurrentModel())
        return;
    auto preset = presetOfChannel(*channel);

    const auto nameTaken = [this](const juce::String& name) {
        for (const auto& [key, element] : fxPresets.getElements())
            if (element->fxPresetContents.get().name == name)
                return true;
        return false;
    };
    // Tries the plain name first, then numbers from 1: with "Custom" and "Custom2" taken, the
    // result is "Custom1". Resetting the counter afterwards makes each save search from the start,
    // so freed names are used again.
    juce::String name = presetBaseName;
    while (nameTaken(name))
        name = presetBaseName + juce::String(++presetNameCounter);
    presetNameCounter = 0;
    preset.name = name;

    // Starts at 0 when there are no presets, otherwise goes one past the highest index without
    // filling gaps: 0, 1 and 5 give 6. The comparison with int's maximum comes before the
    // addition, which would otherwise overflow; with 0, 1 and that maximum in use, the search
    // yields 2.
    int index = 0;
    if (fxPresets.size() > 0)
    {
        int highest = std::numeric_limits<int>::min();
        for (const auto& [key, element] : fxPresets.getElements())
            highest = std::max(highest, element->fxPresetIdx.get());
        if (highest < std::numeric_limits<int>::max())
            index = highest + 1;
        else
            // A console whose presets reach int's top leaves no index after them: the first one
            // free from 0 (the console holds fewer presets than there are ints).
            while (fxPresets.get(index) != nullptr)
                ++index;
    }
    // The new preset reaches the console whole, with its name and values.
    fxPresets.getOrCreate(index, [&preset](SvSyncTypes::FxPreset& made) { made.fxPresetContents.set(preset); });
    resized();
}

void SrcProcessingBravixTamloShared::paint(juce::Graphics& g)
{
    g.setColour(juce::Colour(0xff494949));
    // The divider is the gap between the two bottom buttons, as last computed by resized.
    g.fillRect(divider);
}

void SrcProcessingBravixTamloShared::resized()
{
    const int w = getWidth(), h = getHeight();
    // Height is handed out by priority: bottom strip, tabs, bypass row, then the page, each of the
    // first three up to 46. At height 600, D is 554, T is 46 and the page gets 462; at height 100
    // the bypass row shrinks to 8 and the page to 0. Capping each share by what remains keeps
    // heights from going negative.
    const int S = std::min(h, 46), D = h - S;
    // Starts at the top and covers the tab area too, since the tabs are hidden on the presets
    // page.
    presetSelector->setBounds(0, 0, w, D);
    const int T = std::min(D, 46);
    if (effectsAvailable)
    {
        processingTab->setBounds(0, 0, std::min(w, w / 2), T);
        effectsTab->setBounds(w / 2, 0, w - w / 2, T);
    }
    else
    {
        processingTab->setBounds(0, 0, w, T);
    }
    goToZOPPAButton->setBounds(0, D, w, S);
    // Reserves at least 2 pixels for the divider, and rounding adds one when the width is odd: 400
    // gives 199 + 2 + 199, 401 gives 199 + 3 + 199.
    const int half = (w - 2) / 2;
    const int L = std::min(w, half), R = std::min(w - L, half);
    presetsToggle->setBounds(0, D, L, S);
    divider = { L, D, w - L - R, S };
    advancedToggle->setBounds(w - R, D, R, S);
    addPresetButton->setBounds(w - R, D, R, S);
    const int C = D - T, B = std::min(C, 46);
    // Sits directly above the bottom strip, in the middle third of the width; at 401 by 600 it
    // starts at x 133, y 508 and is 135 wide.
    bypassButton->setBounds(w / 3, T + C - B, std::max(0, w - 2 * (w / 3)), B);
    for (juce::Component* page : { static_cast<juce::Component*>(basicControls.get()),
                                   static_cast<juce::Component*>(advancedControls.get()),
                                   static_cast<juce::Component*>(effectsControls.get()) })
        page->setBounds(0, T, w, C - B);
}

/*
 * Runs the processing chain page for one audio source of the current device. Activation leads
 * through `OnActiveChanged` and `OnTargetChanged` to `OnTargetSourceChanged`, which ties the
 * editors to the source's record; `DetachSource` undoes that before another record is bound. What
 * is shown follows from the record, the hosted product id and `selectedType`, and is worked out in
 * `UpdateVisibility`. Clicks write to the record, and the toggles then follow its change signals,
 * so the record stays the one source of truth for the on flags.
 */
#include "ui/videoconsole/audio/SorvikProcessingPanel.h"

#include "ui/console/channel_config/ChannelConfigArtwork.h"
#include "ui/videoconsole/CambrelDialogues.h"
#include "ui/videoconsole/CambrelFont.h"
#include "ui/videoconsole/CambrelTarget.h"
#include "ui/videoconsole/audio/ProcessingChainArtwork.h"
#include "ui/videoconsole/audio/ProcessingTypeList.h"
#include "videoconsole/model/CambrelInfoLinks.h"

#include <algorithm>

using Type = SorvikProcessingPanel::ProcessingType;
using SourceType = CambrelInfo::AudioSourceType;

namespace chainpage
{
// The order matters: it is the order of the popup, and its first entry is what `UpdateVisibility`
// selects when the current selection is not on offer.
const std::vector<Type> defaultTypes { Type::HighPass, Type::DeEsser, Type::NoiseGate, Type::Compressor,
                                       Type::Equaliser, Type::Exciter, Type::Panning };

void makeCaption(juce::Label& l, const char* text)
{
    l.setText(juce::translate(text), juce::dontSendNotification);
    l.setFont(makeCambrelFont(16.0f));
    l.setJustificationType(juce::Justification::centredRight);
}

// Negative numbers and numbers past the last source both count as no source.
bool isNoSource(int t)
{
    return t < 0 || t >= CambrelInfo::numAudioSources;
}
} // namespace chainpage

// `typeSelector` connects to `selectedType` while it is being constructed, so `selectedType` has
// to be declared ahead of it in the class.
SorvikProcessingPanel::SorvikProcessingPanel(Session& s, Property_Base<BaseSessionInfo::UID>& device,
                                             Property_Base<SourceType>& source, Property_Base<bool>& hold,
                                             CambrelDialogues& d)
    : session(s), currentDevice(device), selectedSource(source), holdOpen(hold), dialogues(d),
      logo(chanconfig::suiteWordmark()), simplePanel(makeCambrelFont(1.0f)),
      highPassToggle(chainArtwork::highPass(), 5), highPassPanel(makeCambrelFont(1.0f)),
      deEsserToggle(chainArtwork::deEsser(), 5), deEsserPanel(makeCambrelFont(1.0f)),
      noiseGateToggle(chainArtwork::noiseGate(), 3), noiseGatePanel(makeCambrelFont(1.0f)),
      compressorToggle(chainArtwork::compressor(), 3), compressorPanel(makeCambrelFont(1.0f)),
      equaliserToggle(chainArtwork::equaliser(), 7), equaliserPanel(makeCambrelFont(1.0f)),
      lumexaToggle(chainArtwork::lumexa(), 5), dunvexToggle(chainArtwork::dunvex(), 5),
      exciterPanel(makeCambrelFont(1.0f)), panningToggle(chainArtwork::panning(), 3),
      panningPanel(makeCambrelFont(1.0f)), noiseGateSwitchToggle(chainArtwork::noiseGate(), 3),
      compressorSwitchToggle(chainArtwork::compressor(), 3), lumexaSwitchToggle(chainArtwork::lumexa(), 5),
      dunvexSwitchToggle(chainArtwork::dunvex(), 5),
      typeSelector(std::make_unique<TypeSelector>(selectedType))
{
    // This order is shared by `names` below and `gridTypes` in `UpdateVisibility`, which are
    // matched by index, and it is also the order in which `resized` fills the grid. A new toggle
    // needs an entry at the same place in all three.
    gridToggles = { &highPassToggle, &deEsserToggle, &noiseGateToggle, &noiseGateSwitchToggle,
                    &compressorToggle, &compressorSwitchToggle, &equaliserToggle, &lumexaToggle,
                    &lumexaSwitchToggle, &dunvexToggle, &dunvexSwitchToggle, &panningToggle };
    // A toggle shows only its picture: its name is also its tooltip and its accessible title.
    const char* names[] = { "HPF", "DE-ESS", "GATE", "GATE", "COMP", "COMP", "EQ", "LUMEXA", "LUMEXA", "DUNVEX",
                            "DUNVEX", "PAN" };
    for (size_t i = 0; i < gridToggles.size(); ++i)
    {
        gridToggles[i]->setName(names[i]);
        gridToggles[i]->setTooltip(juce::translate(names[i]));
        gridToggles[i]->setTitle(juce::translate(names[i]));
    }
    for (auto* t : { &processingToggle, &activeToggle, &advancedToggle })
        t->onColour = juce::Colour(0xffbdff00u);
    for (auto* t : gridToggles)
        t->onColour = juce::Colour(0xffbdff00u);

    // Added hidden: `UpdateVisibility` decides which of these to show once a source is bound.
    addChildComponent(simplePanel);
    juce::Component* editors[] = { &highPassPanel, &deEsserPanel, &noiseGatePanel, &compressorPanel,
                                   &equaliserPanel, &exciterPanel, &panningPanel };
    addChildComponent(highPassToggle);
    addChildComponent(highPassPanel);
    addChildComponent(deEsserToggle);
    addChildComponent(deEsserPanel);
    addChildComponent(noiseGateToggle);
    addChildComponent(noiseGatePanel);
    addChildComponent(compressorToggle);
    addChildComponent(compressorPanel);
    addChildComponent(equaliserToggle);
    addChildComponent(equaliserPanel);
    addChildComponent(lumexaToggle);
    addChildComponent(dunvexToggle);
    addChildComponent(exciterPanel);
    addChildComponent(panningToggle);
    addChildComponent(panningPanel);
    for (auto* t : { &noiseGateSwitchToggle, &compressorSwitchToggle, &lumexaSwitchToggle, &dunvexSwitchToggle })
        addChildComponent(*t);
    (void) editors;
    addChildComponent(*typeSelector);
    chainpage::makeCaption(processingLabel, "PROCESSING");
    chainpage::makeCaption(activeLabel, "ACTIVE");
    chainpage::makeCaption(advancedLabel, "ADVANCED");
    // Each switch is read by its caption.
    processingToggle.setTitle(processingLabel.getText());
    activeToggle.setTitle(activeLabel.getText());
    advancedToggle.setTitle(advancedLabel.getText());
    addAndMakeVisible(processingToggle);
    addAndMakeVisible(processingLabel);
    addChildComponent(activeToggle);
    addChildComponent(activeLabel);
    addAndMakeVisible(advancedToggle);
    addAndMakeVisible(advancedLabel);

    ownLinks.push_back(active.changed.connect([this](bool v) { OnActiveChanged(v); }));
    ownLinks.push_back(selectedType.changed.connect([this](Type) { UpdateVisibility(); }));
    // Pairs each toggle with the number that serves both as its type and as its flag. A tap opens
    // the editor and a hold flips the flag without opening it. Lumexa and Dunvex share number 5,
    // so they have one editor and one flag between them.
    const std::pair<ToggleWithHold*, int> editorToggles[] = { { &highPassToggle, 0 }, { &deEsserToggle, 1 },
                                                              { &noiseGateToggle, 2 }, { &compressorToggle, 3 },
                                                              { &equaliserToggle, 4 }, { &lumexaToggle, 5 },
                                                              { &dunvexToggle, 5 }, { &panningToggle, 6 } };
    for (auto [toggle, bit] : editorToggles)
    {
        // `bit = bit` makes a copy, since a structured binding cannot be captured by name in
        // C++17.
        ownLinks.push_back(toggle->tapped.connect([this, bit = bit] { selectedType.set((Type) bit); }));
        ownLinks.push_back(toggle->held.connect([this, bit = bit] { flip(bit); }));
    }
    // The switch forms flip their flag on a tap and open no editor, so their hold is left
    // unconnected.
    const std::pair<ToggleWithHold*, int> switches[] = { { &noiseGateSwitchToggle, 2 }, { &compressorSwitchToggle, 3 },
                                                         { &lumexaSwitchToggle, 5 }, { &dunvexSwitchToggle, 5 } };
    for (auto [toggle, bit] : switches)
        ownLinks.push_back(toggle->tapped.connect([this, bit = bit] { flip(bit); }));
    activeToggle.onClick = [this] { OnActiveClicked(); };
    processingToggle.addListener(this);
    advancedToggle.addListener(this);
    ownLinks.push_back(typeSelector->onMask.changed.connect([this](unsigned char m) { typeSelector->OnOnMaskChanged(m); }));
    ownLinks.push_back(selectedType.changed.connect([this](Type) { typeSelector->OnSelectedTypeChanged(); }));
    typeSelector->availableTypes.set(chainpage::defaultTypes);
}

SorvikProcessingPanel::~SorvikProcessingPanel()
{
    // The device and source properties are held by reference and can outlive the page, so their
    // links are cut before anything else is taken down.
    deviceLink.disconnect();
    deviceBeforeLink.disconnect();
    sourceLink.disconnect();
    sourceBeforeLink.disconnect();
    sourceWatch.clear();
    // The links into the console's record go with the page.
    sourceChains.clear();
    ownLinks.clear();
    processingToggle.removeListener(this);
    advancedToggle.removeListener(this);
}

// ---- Tables ------------------------------------------------------------------------------------

std::vector<Type> SorvikProcessingPanel::typesFor(unsigned short pid)
{
    // Product ids with their own case get a shorter list; any other id, 0 included, gets the full
    // one. The six ids in the second case offer on and off switches without editors. A list of
    // just `None` leaves the grid empty, because no grid toggle stands for `None`.
    switch (pid)
    {
        case 74: case 84: return { Type::NoiseGate, Type::Compressor, Type::Exciter };
        case 21: case 26: case 28: case 51: case 53: case 62:
            return { Type::NoiseGateSwitch, Type::CompressorSwitch, Type::ExciterSwitch };
        case 10: case 35: case 42: case 46: case 70: case 88: case 97: case 106: case 112: return { Type::None };
        default: return chainpage::defaultTypes;
    }
}

// Only sources 23 and 24 depend on the product id. Source 5 is `full` whatever the id, while
// source 23 is `none` with id 38, `reduced` with id 21 and `full` with id 74 or with 0.
SorvikProcessingPanel::Capability SorvikProcessingPanel::capabilityOf(int source, unsigned short pid)
{
    if ((source != 23 && source != 24) || pid == 0 || pid == 74 || pid == 84)
        return Capability::full;
    if (pid == 38 || pid == 78)
        return Capability::none;
    return Capability::reduced;
}

// Takes the source number, not the input type that `simpleDefaultsFor` works on.
bool SorvikProcessingPanel::dualPanFor(int t)
{
    return t == 2 || t == 5 || t == 6 || t == 9 || t == 12 || t == 15 || t == 18 || (t >= 19 && t <= 25);
}

// Picks three levels and whether processing starts on, by input type. Types 0, 12 and -1 give 75,
// 80, 70 and off; 11, 13 and up, and anything below -1 give 70, 75, 70 and off. Of the rest, 3, 5,
// 7 and 8 take the lower levels and 1, 2, 4, 6, 9 and 10 the higher ones, both with processing on.
SorvikProcessingPanel::SimpleDefaults SorvikProcessingPanel::simpleDefaultsFor(int type)
{
    if (type == 0 || type == 12 || type == -1)
        return { 75, 80, 70, false };
    if (type == 11 || type >= 13 || type < -1)
        return { 70, 75, 70, false };
    if (type == 3 || type == 5 || type == 7 || type == 8)
        return { 70, 75, 70, true };
    return { 75, 80, 70, true };
}

// ---- Binding -------------------------------------------------------------------------------------

int SorvikProcessingPanel::sourceNumber() const
{
    const int t = (int) selectedSource.get();
    return chainpage::isNoSource(t) ? -1 : t;
}

CambrelInfo::AudioSource* SorvikProcessingPanel::source() const
{
    // Looked up anew on each call instead of being kept, since the device or the selection may
    // have changed in between. The result can be null and has to be checked.
    auto* info = presentCambrelInfo(session, currentDevice.get());
    return info != nullptr ? info->audioSourceAt(sourceNumber()) : nullptr;
}

void SorvikProcessingPanel::OnActiveChanged(bool value)
{
    // Old links go first, so activating twice does not leave two sets of handlers on the device.
    deviceLink.disconnect();
    deviceBeforeLink.disconnect();
    if (value)
    {
        deviceLink = currentDevice.changed.connect([this](BaseSessionInfo::UID uid) { OnTargetChanged(uid); });
        // The detaching hangs on `changing` and the rebinding on `changed`, so the editors let go
        // of the old record before they are tied to the next one. The source links in
        // `OnTargetChanged` are split in the same way.
        deviceBeforeLink = currentDevice.changing.connect([this](BaseSessionInfo::UID) { DetachSource(); });
        OnTargetChanged(currentDevice.get());
    }
    else
        OnTargetChanged(BaseSessionInfo::noDevice);
}

void SorvikProcessingPanel::OnTargetChanged(BaseSessionInfo::UID uid)
{
    sourceLink.disconnect();
    sourceBeforeLink.disconnect();
    // Deactivation arrives here as well, with `noDevice`, and takes the same way out: the chains
    // are dropped and the page is hidden.
    if (namesNoDevice(uid) || ! active.get())
    {
        DetachSource();
        OnTargetSourceChanged(SourceType::none);
        return;
    }
    sourceLink = selectedSource.changed.connect([this](SourceType t) { OnTargetSourceChanged(t); });
    sourceBeforeLink = selectedSource.changing.connect([this](SourceType) { DetachSource(); });
    // `OnTargetSourceChanged` only adds links, so those of an earlier binding have to be dropped
    // before it runs.
    DetachSource();
    OnTargetSourceChanged(selectedSource.get());
}

// Ends the binding and returns the list and the row length to their defaults. Sources other than
// 23 and 24 rely on this, because nothing later sets their list.
void SorvikProcessingPanel::DetachSource()
{
    if (typeSelector->availableTypes.get() != chainpage::defaultTypes)
        typeSelector->availableTypes.set(chainpage::defaultTypes);
    togglesPerRow = 4;
    sourceWatch.clear();
    sourceChains.clear();
}

void SorvikProcessingPanel::OnTargetSourceChanged(SourceType value)
{
    const int t = (int) value;
    auto* record = chainpage::isNoSource(t) ? nullptr : source();
    // `source()` goes by `selectedSource`, not by `value`, so the two must agree before the record
    // is used. Otherwise a call with `none` could bind the source that is still selected.
    if (record == nullptr || (int) selectedSource.get() != t || ! active.get())
    {
        // Nothing bound: nothing of the chain can be reached.
        for (auto* c : getChildren())
            c->setVisible(false);
        juce::Component* editors[] = { &highPassPanel, &deEsserPanel, &noiseGatePanel, &compressorPanel,
                                       &equaliserPanel, &exciterPanel, &panningPanel };
        // Hiding a panel does not clear its `active` property, so that is done separately.
        for (auto* e : editors)
            static_cast<SorvikBasePanel*>(e)->active.set(false);
        simplePanel.active.set(false);
        logoVisible = false;
        repaint();
        return;
    }
    auto& src = *record;
    auto* links = &sourceChains;
    // Each chain ties one property of the record to one of a panel and leaves its link in
    // `sourceChains`. Clearing that vector is how `DetachSource` ends them, so a new setting needs
    // its chain here with the same `links`.
    chain(src.dsp.depth, simplePanel.depth, links);
    chain(src.dsp.sparkle, simplePanel.sparkle, links);
    chain(src.dsp.punch, simplePanel.punch, links);
    chain(src.dsp.advanced, simplePanel.advanced, links);
    chain(src.dsp.processing, simplePanel.enabled, links);
    chain(src.hpf.on, highPassPanel.enable, links);
    chain<float>(src.hpf.frequency, highPassPanel.frequency, links);
    chain<float>(src.hpf.slope, highPassPanel.slope, links);
    chain(src.deesser.on, deEsserPanel.enable, links);
    chain<float>(src.deesser.threshold, deEsserPanel.threshold, links);
    chain<float>(src.deesser.ratio, deEsserPanel.ratio, links);
    chain<float>(src.deesser.attack, deEsserPanel.attack, links);
    chain<float>(src.deesser.release, deEsserPanel.release, links);
    chain<float>(src.deesser.gain, deEsserPanel.gain, links);
    chain<float>(src.deesser.frequency, deEsserPanel.frequency, links);
    chain(src.compressor.on, compressorPanel.enable, links);
    chain<float>(src.compressor.threshold, compressorPanel.threshold, links);
    chain<float>(src.compressor.ratio, compressorPanel.ratio, links);
    chain<float>(src.compressor.attack, compressorPanel.attack, links);
    chain<float>(src.compressor.release, compressorPanel.release, links);
    chain<float>(src.compressor.gain, compressorPanel.gain, links);
    chain(src.noiseGate.on, noiseGatePanel.enable, links);
    chain<float>(src.noiseGate.threshold, noiseGatePanel.threshold, links);
    chain<float>(src.noiseGate.attack, noiseGatePanel.attack, links);
    chain<float>(src.noiseGate.hold, noiseGatePanel.hold, links);
    chain<float>(src.noiseGate.release, noiseGatePanel.release, links);
    chain<float>(src.noiseGate.range, noiseGatePanel.range, links);
    chain<float>(src.noiseGate.hysteresis, noiseGatePanel.hysteresis, links);
    chain(src.eq.on, equaliserPanel.enable, links);
    chain(src.eq.lowOn, equaliserPanel.lowEnabled, links);
    chain<float>(src.eq.lowShelf, equaliserPanel.lowFrequency, links);
    chain<float>(src.eq.lowGain, equaliserPanel.lowGain, links);
    chain<float>(src.eq.lowQ, equaliserPanel.lowQ, links);
    chain(src.eq.midOn, equaliserPanel.midEnabled, links);
    chain<float>(src.eq.midBell, equaliserPanel.midFrequency, links);
    chain<float>(src.eq.midGain, equaliserPanel.midGain, links);
    chain<float>(src.eq.midQ, equaliserPanel.midQ, links);
    chain(src.eq.highOn, equaliserPanel.highEnabled, links);
    chain<float>(src.eq.highBell, equaliserPanel.highFrequency, links);
    chain<float>(src.eq.highGain, equaliserPanel.highGain, links);
    chain<float>(src.eq.highQ, equaliserPanel.highQ, links);
    chain(src.exciter.on, exciterPanel.enable, links);
    chain<float>(src.exciter.lXTune, exciterPanel.lumexaTune, links);
    chain<float>(src.exciter.lXMix, exciterPanel.lumexaHarmonics, links);
    chain<float>(src.exciter.dXDrive, exciterPanel.dunvexDrive, links);
    chain<float>(src.exciter.dXTune, exciterPanel.dunvexTune, links);
    chain(src.panning.on, panningPanel.enable, links);
    chain<float>(src.panning.pan, panningPanel.pan, links);
    chain<float>(src.panning.panL, panningPanel.leftPan, links);
    chain<float>(src.panning.panR, panningPanel.rightPan, links);
    panningPanel.stereo.set(dualPanFor(t));

    // These watches are for what the page itself shows, and they live in `sourceWatch` so that
    // they end together with the chains.
    sourceWatch.push_back(src.dsp.processing.changed.connect([this](bool v) { OnProcessingEnabledChanged(v); }));
    sourceWatch.push_back(src.dsp.advanced.changed.connect([this](bool v) { OnAdvancedChanged(v); }));
    // The index in this table is the flag's bit number, in the same order as in `onFlagOf` and
    // `togglesOf`.
    Property_Base<bool>* flags[] = { &src.hpf.on, &src.deesser.on, &src.noiseGate.on, &src.compressor.on,
                                     &src.eq.on, &src.exciter.on, &src.panning.on };
    for (int bit = 0; bit < 7; ++bit)
        sourceWatch.push_back(flags[bit]->changed.connect([this, bit](bool v) { showOnFlag(bit, v); }));

    // The watches report later changes only, so the present values are pushed through by hand. The
    // selection goes back to `None` before the visibility is worked out, so an editor left open
    // for the previous source does not carry over. `UpdateVisibility` is called directly too, as
    // the selection may already have been `None`.
    OnProcessingEnabledChanged(src.dsp.processing.get());
    advancedToggle.setToggleState(src.dsp.advanced.get(), juce::dontSendNotification);
    selectedType.set(Type::None);
    UpdateVisibility();
    refreshOnFlags();
    // Only these two sources have a capability that depends on the product id, so only they watch
    // it. The direct call replaces the default list with the one for the id already present.
    if (t == 23 || t == 24)
    {
        sourceWatch.push_back(src.wirelessPid.changed.connect([this](std::uint16_t p) { OnHostedProductIdChanged(p); }));
        OnHostedProductIdChanged(src.wirelessPid.get());
    }
}

// Returns null for a bit outside 0 to 6, which `flip` checks. `refreshOnFlags` stays inside that
// range and uses the result directly.
Property_Base<bool>* SorvikProcessingPanel::onFlagOf(CambrelInfo::AudioSource& src, int bit) const
{
    Property_Base<bool>* flags[] = { &src.hpf.on, &src.deesser.on, &src.noiseGate.on, &src.compressor.on,
                                     &src.eq.on, &src.exciter.on, &src.panning.on };
    return bit >= 0 && bit < 7 ? flags[bit] : nullptr;
}

// The switch forms belong to the same bit as the ordinary toggles, so both show the same state
// whichever is visible. Bit 5 has four toggles.
std::vector<ToggleWithHold*> SorvikProcessingPanel::togglesOf(int bit)
{
    switch (bit)
    {
        case 0: return { &highPassToggle };
        case 1: return { &deEsserToggle };
        case 2: return { &noiseGateToggle, &noiseGateSwitchToggle };
        case 3: return { &compressorToggle, &compressorSwitchToggle };
        case 4: return { &equaliserToggle };
        case 5: return { &lumexaToggle, &dunvexToggle, &lumexaSwitchToggle, &dunvexSwitchToggle };
        case 6: return { &panningToggle };
        default: return {};
    }
}

void SorvikProcessingPanel::showOnFlag(int bit, bool on)
{
    // Changes one bit and keeps the others: from binary 1001, turning bit 1 on gives 1011 and
    // turning bit 3 off gives 0001.
    const auto mask = typeSelector->onMask.get();
    const auto b = (unsigned char) (1u << bit);
    typeSelector->onMask.set((unsigned char) (on ? (mask | b) : (mask & ~b)));
    // Set without notification, because this copies the record's state to the toggle and must not
    // count as a click.
    for (auto* t : togglesOf(bit))
        t->setToggleState(on, juce::dontSendNotification);
    // The header's switch shows one processor at a time, so it follows a flag only while that
    // flag's type is selected.
    if ((int) selectedType.get() == bit)
        activeToggle.setToggleState(on, juce::dontSendNotification);
}

void SorvikProcessingPanel::refreshOnFlags()
{
    if (auto* src = source())
        for (int bit = 0; bit < 7; ++bit)
            showOnFlag(bit, onFlagOf(*src, bit)->get());
}

void SorvikProcessingPanel::flip(int bit)
{
    // Writes to the record alone. The toggles and the list change when the flag's signal reaches
    // `showOnFlag`.
    if (auto* src = source())
        if (auto* flag = onFlagOf(*src, bit))
            flag->set(! flag->get());
}

// Works out the whole page from the current state, so it can be called after any change. There are
// three views: the simple panel, the grid of toggles, or one editor with the type selector and its
// switch above it. With capability `none` all three stay hidden.
void SorvikProcessingPanel::UpdateVisibility()
{
    auto* src = active.get() && ! namesNoDevice(currentDevice.get()) ? source() : nullptr;
    // With nothing bound, `OnTargetSourceChanged` has already hidden the children, so there is
    // nothing to work out.
    if (src == nullptr)
        return;
    const int t = sourceNumber();
    const auto capability = capabilityOf(t, src->wirelessPid.get());
    const bool full = capability == Capability::full, none = capability == Capability::none;
    // The simple panel needs full capability. With `reduced` the advanced flag is ignored and the
    // grid or an editor is shown.
    const bool simple = ! src->dsp.advanced.get() && full;
    simplePanel.active.set(simple);
    simplePanel.setVisible(simple);

    const auto& types = typeSelector->availableTypes.get();
    const auto selected = selectedType.get();
    // Setting the selection calls this method again through `selectedType.changed`, and that inner
    // call does the rest, hence the return. A source with the default list that enters advanced
    // mode at `None` thus lands on the high pass editor. `None` is in no list that goes with full
    // capability, so the grid is seen with `reduced` only.
    if (full && ! simple && ! types.empty() && std::find(types.begin(), types.end(), selected) == types.end())
    {
        selectedType.set(types.front());
        return;
    }
    const bool editing = ! simple && ! none;
    SorvikBasePanel* editors[] = { &highPassPanel, &deEsserPanel, &noiseGatePanel, &compressorPanel,
                                   &equaliserPanel, &exciterPanel, &panningPanel };
    for (int i = 0; i < 7; ++i)
    {
        editors[i]->active.set(editing && (int) selected == i);
        editors[i]->setVisible(editing && (int) selected == i);
    }
    const bool grid = editing && selected == Type::None;
    auto offered = [&](Type ty) { return std::find(types.begin(), types.end(), ty) != types.end(); };
    // Matched by index with `gridToggles`. `Exciter` and `ExciterSwitch` each appear twice, once
    // for Lumexa and once for Dunvex.
    const Type gridTypes[] = { Type::HighPass, Type::DeEsser, Type::NoiseGate, Type::NoiseGateSwitch,
                               Type::Compressor, Type::CompressorSwitch, Type::Equaliser, Type::Exciter,
                               Type::ExciterSwitch, Type::Exciter, Type::ExciterSwitch, Type::Panning };
    for (size_t i = 0; i < gridToggles.size(); ++i)
        gridToggles[i]->setVisible(grid && offered(gridTypes[i]));
    // The footer switches go with full capability; in the other cases there is no simple mode to
    // change to.
    for (juce::Component* c : { (juce::Component*) &advancedToggle, (juce::Component*) &advancedLabel,
                                (juce::Component*) &processingToggle, (juce::Component*) &processingLabel })
        c->setVisible(full);
    const bool header = ! grid && ! none && ! simple;
    typeSelector->setVisible(header);
    activeToggle.setVisible(header);
    activeLabel.setVisible(header);
    // The header's switch may now stand for another processor, so its state is read again from the
    // record.
    refreshOnFlags();
    logoVisible = ! none;
    // Has to come after the visibility is set, because the grid lays out only the toggles that are
    // visible at that moment.
    resized();
    repaint();
}

void SorvikProcessingPanel::OnProcessingEnabledChanged(bool on)
{
    processingToggle.setToggleState(on, juce::dontSendNotification);
    // The four switch toggles are not in this list, so they keep working and stay opaque while
    // processing is off.
    for (auto* t : { &highPassToggle, &deEsserToggle, &noiseGateToggle, &compressorToggle, &equaliserToggle,
                     &lumexaToggle, &dunvexToggle, &panningToggle })
    {
        t->setEnabled(on);
        t->setAlpha(on ? 1.0f : 127.0f / 255.0f);
    }
    SorvikBasePanel* editors[] = { &highPassPanel, &deEsserPanel, &noiseGatePanel, &compressorPanel,
                                   &equaliserPanel, &exciterPanel, &panningPanel };
    for (auto* e : editors)
    {
        e->setAlpha(on ? 1.0f : 127.0f / 255.0f);
        // The first argument covers the panel and the second its child controls. Both are needed
        // to keep the mouse from the whole editor, which stays visible at about half opacity.
        e->setInterceptsMouseClicks(on, on);
    }
}

void SorvikProcessingPanel::OnAdvancedChanged(bool advanced)
{
    advancedToggle.setToggleState(advanced, juce::dontSendNotification);
    // Clears the selection on the way out, so the next entry starts from the first processor
    // offered and not from the last one used.
    if (! advanced)
        selectedType.set(Type::None);
    // Called directly as well, since the advanced flag alone changes the view even when the
    // selection stays the same.
    UpdateVisibility();
}

void SorvikProcessingPanel::OnHostedProductIdChanged(unsigned short pid)
{
    // The old selection may not exist in the new list, so it is dropped before the list is
    // replaced. After that, `UpdateVisibility` sees the new id and the new list together.
    selectedType.set(Type::None);
    togglesPerRow = 4;
    const auto types = typesFor(pid);
    if (typeSelector->availableTypes.get() != types)
        typeSelector->availableTypes.set(types);
    UpdateVisibility();
}

void SorvikProcessingPanel::OnActiveClicked()
{
    switch ((int) selectedType.get())
    {
        case 0: flip(0); break;
        case 1: flip(1); break;
        // The switch types 8, 9 and 10 share the flags 2, 3 and 5 with their ordinary forms.
        case 2: case 8: flip(2); break;
        case 3: case 9: flip(3); break;
        case 4: flip(4); break;
        case 5: case 10: flip(5); break;
        case 6: flip(6); break;
        default: break;
    }
    // The state follows the source's flag, not the click.
    refreshOnFlags();
}

void SorvikProcessingPanel::buttonClicked(juce::Button* b)
{
    // The record can disappear while the page is open, and a click then does nothing.
    auto* src = source();
    if (src == nullptr)
        return;
    if (b == &processingToggle)
        src->dsp.processing.set(! src->dsp.processing.get());
    else if (b == &advancedToggle)
    {
        // Entering advanced mode resets no parameters and so asks no question. Both sets below end
        // in `UpdateVisibility`, which replaces `None` with the first type offered.
        if (! src->dsp.advanced.get())
        {
            src->dsp.advanced.set(true);
            selectedType.set(Type::None);
            return;
        }
        // The dialogue takes the focus from the page: held open until the user answers, and
        // released by either answer so that the page closes on focus loss again.
        holdOpen.set(true);
        // The answer comes later, when the page may already be deleted. The safe pointer turns
        // null in that case, and both callbacks test it before they touch the page or `holdOpen`.
        juce::Component::SafePointer<SorvikProcessingPanel> self(this);
        dialogues.ShowOkCancel(
            juce::translate("ALL PARAMETERS WILL BE RESET."), juce::translate("CONTINUE").toUpperCase(),
            juce::translate("CANCEL").toUpperCase(),
            [self] {
                if (self == nullptr)
                    return;
                self->holdOpen.set(false);
                self->LeaveAdvancedMode();
            },
            [self] {
                if (self != nullptr)
                    self->holdOpen.set(false);
            },
            juce::Colour(0xff1fef81u), juce::Colour(0xffff0055u));
    }
}

void SorvikProcessingPanel::LeaveAdvancedMode()
{
    // Looked up again, because the source may have changed or gone while the dialogue was open.
    auto* src = source();
    if (src == nullptr)
        return;
    src->dsp.advanced.set(false);
    // The input type is read before the reset, so the defaults go by the type the source had until
    // then. They are written after it, so that the reset cannot overwrite them. Input type 3 ends
    // with 70, 75, 70 and processing on, type 0 with 75, 80, 70 and processing off.
    const int type = (int) src->inputType.get();
    src->ResetProcessingDefaults();
    const auto d = simpleDefaultsFor(type);
    src->dsp.depth.set(d.depth);
    src->dsp.sparkle.set(d.sparkle);
    src->dsp.punch.set(d.punch);
    src->dsp.processing.set(d.enabled);
    selectedType.set(Type::None);
}

// ---- Layout and drawing ----------------------------------------------------------------------------

void SorvikProcessingPanel::resized()
{
    const int W = getWidth(), H = getHeight();
    for (juce::Component* e : { (juce::Component*) &highPassPanel, (juce::Component*) &deEsserPanel,
                                (juce::Component*) &noiseGatePanel, (juce::Component*) &compressorPanel,
                                (juce::Component*) &equaliserPanel, (juce::Component*) &exciterPanel,
                                (juce::Component*) &panningPanel })
        e->setBounds(0, 0, W, H);
    // Starts at 226 and is at most 262 wide, shrinking with the page: 600 gives 262, 300 gives 74,
    // and at 226 or less the width is 0 instead of negative.
    typeSelector->setBounds(juce::jmin(226, W), 12, juce::jmax(0, juce::jmin(W - 226, 262)), 29);
    activeToggle.setBounds(W - 44, 12, 28, 28);
    activeLabel.setBounds(W - 109, 12, 60, 29);
    simplePanel.setBounds(juce::jmin(130, W), 118, juce::jmax(0, juce::jmin(W - 130, 350)), 92);
    // The footer row is measured from the bottom edge and its items from the right, so they keep
    // their place in the corner when the page grows.
    const int footer = H - 46;
    advancedToggle.setBounds(W - 44, footer, 28, 28);
    advancedLabel.setBounds(W - 139, footer, 90, 28);
    processingToggle.setBounds(W - 188, footer, 28, 28);
    processingLabel.setBounds(W - 313, footer, 120, 28);

    // The grid: visible toggles in order, four to a row, inside the page inset by 80.
    std::vector<ToggleWithHold*> shown;
    for (auto* t : gridToggles)
        if (t->isVisible())
            shown.push_back(t);
    const int A = juce::jmax(0, W - 160), B = juce::jmax(0, H - 160);
    // 272 is four toggles of 68, and the rest is shared by the three gaps between them. A width of
    // 600 gives A = 440 and a gap of 56, so the columns start at 80, 204, 328 and 452 and the last
    // one ends at 520, 80 from the edge.
    const int gap = (A - 272) / 3;
    // At least one per row, as the loop below divides by it.
    const int perRow = juce::jmax(1, togglesPerRow);
    const bool oneRow = (int) shown.size() <= perRow;
    for (size_t i = 0; i < shown.size(); ++i)
    {
        const int row = (int) i / perRow, col = (int) i % perRow;
        const int inRow = juce::jmin(perRow, (int) shown.size() - row * perRow);
        // The last term centres a row that is not full. With a gap of 56, a single toggle in the
        // second row moves right by 3 * 124 / 2 = 186 to x = 266, and its middle is at 300, half
        // of 600.
        const int x = 80 + col * (68 + gap) + (perRow - inRow) * (68 + gap) / 2;
        // A single row is centred in height, while two rows go to the top and the bottom of the
        // inset area. At a height of 400, B is 240: one row sits at 166, two rows at 80 and 252.
        const int y = oneRow ? 80 + (B - 68) / 2 : 80 + row * (68 + juce::jmax(0, B - 136));
        shown[i]->setBounds(x, y, 68, 68);
    }
}

void SorvikProcessingPanel::paint(juce::Graphics& g)
{
    if (! logoVisible)
        return;
    const int W = getWidth(), H = getHeight();
    // The size is held at zero or above, so a very small page gives an empty pill, and the logo is
    // then left out.
    const juce::Rectangle<float> pill(12.0f, 10.0f, (float) juce::jmax(0, juce::jmin(W - 24, 164)),
                                      (float) juce::jmax(0, juce::jmin(H - 20, 34)));
    g.setColour(juce::Colour(0xff262813u));
    g.fillRoundedRectangle(pill, 21.0f);
    if (logo != nullptr && ! pill.isEmpty())
        logo->drawWithin(g, pill.reduced(8.0f), juce::RectanglePlacement::centred, 1.0f);
}

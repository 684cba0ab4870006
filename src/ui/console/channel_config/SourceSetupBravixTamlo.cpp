/*
 * Fills in the source setup tab for two console models: which controls a source gets, which gain
 * field a step writes, and where everything sits. RefreshSourceState stores the source code and
 * the flags derived from it; UpdateVisibility and the layout then read those, so they must be
 * refreshed first. Gain goes through one rule table, which both the read-out and the steps
 * consult. The shared class handles what depends on the source alone, and each model's
 * UpdateVisibility calls it before setting the microphone controls. Children are added hidden, and
 * those that would swallow a press report it back to the tab.
 */
#include "ui/console/channel_config/SourceSetupBravixTamlo.h"

#include "console/ConsoleDomains.h"
#include "ui/console/audio_setup/SourceIcons.h"
#include "videoconsole/model/PropertyLinks.h"

namespace {

// Returns a copy the caller owns, so that recolouring it cannot touch the shared icon; null stays
// null.
std::unique_ptr<juce::Drawable> iconCopy(const Icon& icon)
{
    return icon != nullptr ? icon->createCopy() : nullptr;
}

// Returns a reference into the record, so the caller can read or write through it. Digital has no
// case of its own and falls through to `hostedValue`, in the channel's record as well as in the
// hosted one.
Property_Base<int>& gainFieldOf(ProcessingProperties& record, SourceSetupBravixTamloShared::GainField field)
{
    switch (field)
    {
        case SourceSetupBravixTamloShared::GainField::microphone: return record.microphoneGain;
        case SourceSetupBravixTamloShared::GainField::instrument: return record.instrumentGain;
        case SourceSetupBravixTamloShared::GainField::digital: break;
    }
    return record.hostedValue;
}

} // namespace

// The first match wins. Source 9 with a known hosted device uses the hosted record, 0 to 41;
// source 2 on the small console is digital, -12 to 12, whatever the type. Sources 0 to 6 go by
// input type: on the large console, source 2 with type 1 gives instrument gain, 0 to 76.
// Everything else, source 9 without a known device included, gets digital -24 to 0.
SourceSetupBravixTamloShared::GainRule SourceSetupBravixTamloShared::GainRuleFor(bool large, int source, int type,
                                                                                 bool hostedKnown)
{
    using F = GainField;
    if (source == 9 && hostedKnown)
        return { true, F::digital, 0, 41 };
    if (source == 2 && ! large)
        return { false, F::digital, -12, 12 };
    if (source >= 0 && source <= 6)
        switch (type)
        {
            case 0: return { false, F::microphone, 0, 76 };
            case 1: return { false, F::instrument, 0, 76 };
            case 2: return { false, F::digital, 0, 76 };
            case 3: return { false, F::digital, -12, 12 };
            default: return { false, F::digital, -24, 0 };
        }
    return { false, F::digital, -24, 0 };
}

// Narrows the field's range only when the rule is about that same field. The read-out picks its
// field from the input type alone, so the two can differ: source 7 with type 0 shows microphone
// gain while the rule speaks of digital, and limits of -24 to 0 would be wrong for it. The full
// microphone range is used then.
Domain<int> SourceSetupBravixTamloShared::GainDomainFor(GainField field, const GainRule& rule)
{
    const auto& domain = field == GainField::microphone   ? ConsoleDomains::inputMicrophoneGain
                         : field == GainField::instrument ? ConsoleDomains::inputInstrumentGain
                                                          : ConsoleDomains::inputDigitalGain;
    return rule.field == field ? domain.narrowed(rule.lowest, rule.highest) : domain;
}

SourceSetupBravixTamloShared::SourceSetupBravixTamloShared(
    SyncMultiClient& c, SvSyncTypes::Radio& r, sigslot::signal_st<>& i, Property_Base<int>& index,
    Property_Base<InputSourceType>& source, Property_Base<InputModeType>& type, Property_Base<int>& hostedId,
    Property_Base<juce::Colour>& colour, Property_Base<bool>& onHosted, sigslot::signal_st<juce::Colour>& picked,
    BravixNetworkData& network, sigslot::signal_st<bool>& visible, Property_Base<BravixUIMode>& mode,
    Property_Base<ConfigTabType>& tab, Property_Base<ConfigButtonType>& button, Property_Base<MixType>& m,
    const juce::String& productName, ProcessingProperties& set, ProcessingProperties& hosted,
    Property_Base<bool>& hostedSupported, Property_Base<bool>& levelDisplay, Property_Base<bool>& hasPad)
    : SourceSetupBase(c, r, i, index, source, type, hostedId, colour, set, hosted, onHosted, hostedSupported,
                      levelDisplay),
      colourPicked(picked), hostedDeviceHasPad(hasPad), dialogVisible(visible), uiMode(mode), configTab(tab),
      configButton(button), mix(m), largeConsole(productName != "Tamlo")
{
    // The switches and displays are made before any signal is connected, because the handlers and
    // the refresh calls at the end of this constructor use them without null checks.
    phantomToggle = std::make_unique<MicConfigToggle>(colourPicked, juce::translate("P48"));
    // The bytes are UTF-8, and the wrapper says so; a plain char pointer would be read as ASCII.
    phaseToggle = std::make_unique<MicConfigToggle>(colourPicked, juce::CharPointer_UTF8("\xc3\x98"));
    padToggle = std::make_unique<MicConfigToggle>(colourPicked, juce::translate("Pad"));

    micSelector = std::make_unique<MicSelector>(client, radio, channelSet.microphoneType, colourPicked, channelIndex);

    // Captures the constructor's arguments by reference, so it must not be kept beyond this body.
    const auto display = [&](int code) {
        auto icon = iconCopy(audiosetup::stripSourceIcon(code));
        return std::make_unique<DigitalSourceDisplay>(code, std::move(icon), network, productName);
    };
    bluetoothDisplay = display(10);
    usb1MainDisplay = display(7);
    usb1ChatDisplay = display(8);
    gameDisplay = display(12);
    musicDisplay = display(13);
    virtualADisplay = display(14);
    virtualBDisplay = display(15);
    usb2Display = std::make_unique<USB2SourceDisplay>(productName, network, colourPicked, hostedProductId);

    configurePadsButton = std::make_unique<ConfigurePadsButton>();
    configurePadsButton->SetText(juce::translate("Configure ZOPPA Pads"));
    outputRoutingButton = std::make_unique<OutputRoutButton>();
    outputRoutingButton->SetText(juce::translate("Output Routing"));

    // The visible captions are short signs; title and description give screen readers the full
    // name.
    phantomToggle->onOffButton->setDescription(juce::translate("Phantom Power"));
    phantomToggle->onOffButton->setTitle(juce::translate("Phantom Power"));
    phaseToggle->onOffButton->setDescription(juce::translate("Phase Flip"));
    phaseToggle->onOffButton->setTitle(juce::translate("Phase Flip"));
    padToggle->onOffButton->setDescription(juce::translate("Pad"));
    padToggle->onOffButton->setTitle(juce::translate("Pad"));

    // Power and phase belong to the channel's record, the pad switch to the hosted one. The
    // destructor unchains these same three pairs, so a pair added here needs its counterpart
    // there.
    chain(channelSet.power, phantomToggle->toggleState);
    chain(channelSet.phaseFlip, phaseToggle->toggleState);
    chain(hostedSet.deesser.on, padToggle->toggleState);

    for (juce::Component* child : { static_cast<juce::Component*>(phantomToggle.get()),
                                    static_cast<juce::Component*>(phaseToggle.get()),
                                    static_cast<juce::Component*>(padToggle.get()) })
        addChildComponent(child);
    addChildComponent(*gainReadout);
    addChildComponent(*micSelector);
    // Displays are added hidden and also hooked for presses, so that a press on them counts as
    // interaction with the tab.
    for (auto* d : { bluetoothDisplay.get(), usb1MainDisplay.get(), usb1ChatDisplay.get(), gameDisplay.get(),
                     musicDisplay.get(), virtualADisplay.get(), virtualBDisplay.get() })
    {
        addChildComponent(*d);
        ListenToPresses(*d);
    }
    addChildComponent(*usb2Display);
    ListenToPresses(*usb2Display);
    ListenToPresses(*gainReadout);
    ListenToPresses(*micSelector);

    configurePadsButton->onClick = [this] { OnConfigurePadsClicked(); };
    outputRoutingButton->onClick = [this] { OnOutputRoutingClicked(); };
    addChildComponent(*configurePadsButton);
    addChildComponent(*outputRoutingButton);

    // Both hosted flags decide which record holds the gain. The subscriptions therefore move
    // first, then the read-out is redrawn from the right record, then its offset display is
    // switched.
    const auto hostedReaction = [this] {
        UpdateChain();
        UpdateGainDisplay();
        gainReadout->showOffset.set(HostedKnown() && hostedLevelDisplay.get());
    };
    connections.emplace_back(channelColour.changed.connect([this](juce::Colour col) { ForwardColour(col); }));
    connections.emplace_back(inputType.changed.connect([this](InputModeType) { UpdateGainDisplay(); }));
    connections.emplace_back(channelOnHostedInput.changed.connect([hostedReaction](bool) { hostedReaction(); }));
    // This flag also decides whether source 9 offers output routing, hence the extra visibility
    // update.
    connections.emplace_back(hostedDeviceSupported.changed.connect([this, hostedReaction](bool) {
        hostedReaction();
        UpdateVisibility();
    }));
    connections.emplace_back(hostedDeviceHasPad.changed.connect([this](bool) { UpdateVisibility(); }));

    // Connecting brings no first value, so the current state is pushed through by hand. No channel
    // is bound yet, so the source refresh and the radio call return early. Virtual calls made here
    // reach this class's versions, not those of the model tabs.
    ForwardColour(channelColour.get());
    OnMicrophoneTypeChanged(channelSet.microphoneType.get());
    OnRadioPropertyChanged(&radio.radioPaired);
    UpdateGainDisplay();
}

SourceSetupBravixTamloShared::~SourceSetupBravixTamloShared()
{
    // `gainSources` belongs to the base class and would outlive this class's members; its handlers
    // draw into the read-out, so they are cut here. The links then come off while the toggles
    // still exist.
    DisconnectGainSources();
    connections.clear();
    unchain(channelSet.power, phantomToggle->toggleState);
    unchain(channelSet.phaseFlip, phaseToggle->toggleState);
    unchain(hostedSet.deesser.on, padToggle->toggleState);
}

void SourceSetupBravixTamloShared::ListenToPresses(juce::Component& c)
{
    // `true` includes nested children. Their presses arrive at the tab's mouseDown, which emits
    // the interaction signal.
    c.addMouseListener(this, true);
}

// Takes ownership of the model's own pads display, which must not be null. The model constructor
// calls it after the shared one has finished, which is why UpdateVisibility and resized test
// `padsDisplay` first.
void SourceSetupBravixTamloShared::SetPadsDisplay(std::unique_ptr<ChanPadsDisplay> display)
{
    padsDisplay = std::move(display);
    addChildComponent(*padsDisplay);
    ListenToPresses(*padsDisplay);
}

void SourceSetupBravixTamloShared::ForwardColour(juce::Colour c)
{
    if (! colourPicked.blocked())
        colourPicked(c);
}

// Goes by `cachedSourceCode`, so the answer is that of the source last stored by
// RefreshSourceState, not necessarily the channel's current one.
juce::Colour SourceSetupBravixTamloShared::ShownSourceColour()
{
    const int s = cachedSourceCode;
    // A channel without a source shows the colour the engine has for none.
    if (s < 0 || s > 15)
        return juce::Colour();
    if (sharedViews != nullptr)
        return sharedViews->source(s)->inputColour.get();
    // Without shared views a property is made just for this one read and dropped at the return.
    const SyncProperty<juce::Colour> colour(client, s, SyncPath { SvIds::INPUTSOURCE }, SvIds::inputColour,
                                            ConsoleDomains::inputColour, juce::Colour());
    return colour.get();
}

void SourceSetupBravixTamloShared::DisconnectGainSources()
{
    for (auto& s : gainSources)
        s.disconnect();
}

void SourceSetupBravixTamloShared::ShareViews(ChannelViews* views)
{
    SourceSetupBase::ShareViews(views);
    // The microphone selector has to look at the same views as the tab, so it is handed them too.
    micSelector->ShareViews(views);
}

void SourceSetupBravixTamloShared::OnChannelChanged(int index)
{
    SourceSetupBase::OnChannelChanged(index);
    // The base returns silently on a bad index, so the range is tested again before anything is
    // coloured for it.
    if (index < 0 || index > 8)
        return;
    // The base call has brought `cachedSourceCode` up to date through CheckInputSource, so this is
    // the new source's colour.
    for (auto* t : { phantomToggle.get(), phaseToggle.get(), padToggle.get() })
        t->onOffButton->SetOnColour(ShownSourceColour());
    gainReadout->showOffset.set(HostedKnown() && hostedLevelDisplay.get());
    resized();
}

// Brings every value derived from the source up to date. The code and the flags must be stored
// before RefreshWireless, since that ends in UpdateVisibility, which reads them. The interaction
// signal goes out even when the console, not the user, caused the change.
void SourceSetupBravixTamloShared::RefreshSourceState()
{
    EmitInteraction();
    if (channelView == nullptr || inputSourceView == nullptr)
        return;
    cachedSourceCode = (int) channelView->channelInputSource.get();
    comboSource = cachedSourceCode >= 0 && cachedSourceCode <= 6;
    wirelessMic = Wireless();
    soundsSource = cachedSourceCode == 11;
    bluetoothSource = cachedSourceCode == 10;
    // Listeners follow the wireless state: they are added for a wireless source and taken off for
    // any other.
    UpdateRadioListeners();
    RefreshWireless();
    ForwardColour(ShownSourceColour());
    resized();
}

void SourceSetupBravixTamloShared::OnMicrophoneTypeChanged(int)
{
    // Reads the property rather than the argument. Types 2 to 10 count as a microphone model; 11
    // is the wireless type, so it sets `wirelessMic` and not this flag.
    const int type = channelSet.microphoneType.get();
    micModelSelected = type >= 2 && type <= 10;
    RefreshSourceState();
    // Still needed after the refresh, which returns early while no channel is bound, as during
    // construction.
    UpdateVisibility();
}

// Any int property of the radio ends in a full RefreshSourceState, signal quality and battery
// level included. A pairing property refreshes the wireless state first.
void SourceSetupBravixTamloShared::OnRadioPropertyChanged(const SyncPropertyBase<int>* p)
{
    if (channelView == nullptr || inputSourceView == nullptr)
        return;
    if (p == &radio.radioPair || p == &radio.radioPaired)
        RefreshWireless();
    RefreshSourceState();
}

void SourceSetupBravixTamloShared::CheckInputSource()
{
    // Compares the raw code, so a repeated notice about the same source costs nothing.
    if (channelView != nullptr && (int) channelView->channelInputSource.get() != cachedSourceCode)
        RefreshSourceState();
}

bool SourceSetupBravixTamloShared::FollowInputSource()
{
    // False also covers a change between two codes outside 0 to 15, which share one slot;
    // CheckInputSource picks that up afterwards. When the view has moved, the selector must be
    // told by hand, since `channelIndex` itself did not change.
    if (! SourceSetupBase::FollowInputSource())
        return false;
    // What a step shows of its source, for the source the channel has now: the selector's
    // transmitter, the switches' colour, the controls and the wireless state.
    micSelector->SetChannel(channelIndex.get());
    for (auto* t : { phantomToggle.get(), phaseToggle.get(), padToggle.get() })
        t->onOffButton->SetOnColour(ShownSourceColour());
    RefreshSourceState();
    UpdateVisibility();
    return true;
}

void SourceSetupBravixTamloShared::HideColourSelector()
{
    EmitInteraction();
}

void SourceSetupBravixTamloShared::buttonClicked(juce::Button*)
{
    EmitInteraction();
}

// Shows what depends on the source alone. The phantom and phase switches and the microphone
// selector are left to the model tabs, which call this first.
void SourceSetupBravixTamloShared::UpdateVisibility()
{
    const int s = cachedSourceCode;
    padToggle->setVisible(s == 9 && hostedDeviceHasPad.get());
    pairButton->setVisible(wirelessMic);
    bluetoothDisplay->setVisible(s == 10);
    usb1MainDisplay->setVisible(s == 7);
    usb1ChatDisplay->setVisible(s == 8);
    gameDisplay->setVisible(s == 12);
    musicDisplay->setVisible(s == 13);
    virtualADisplay->setVisible(s == 14);
    virtualBDisplay->setVisible(s == 15);
    usb2Display->setVisible(s == 9);
    // Null until the model constructor has supplied its display, and this method already runs
    // before that.
    if (padsDisplay != nullptr)
        padsDisplay->setVisible(s == 11);
    configurePadsButton->setVisible(s == 11);
    // Sources 7, 8 and 10 always offer routing, source 9 only while its device is not supported.
    // OnOutputRoutingClicked has a mix for these four codes; a source added here needs one there.
    outputRoutingButton->setVisible(s == 7 || s == 8 || s == 10 || (s == 9 && ! hostedDeviceSupported.get()));
    wirelessNotice->setVisible(showNotice);
    // For source 11 and for a wireless microphone the read-out depends on `keepGain`, which
    // RefreshWireless sets only when a connected transmitter matches. Every other source shows it.
    gainReadout->setVisible((s == 11 || wirelessMic) ? keepGain : true);
    trimoraButton->setVisible(showTrimora);
    // Comes last because the layout asks which controls are visible; the Trimora button, for one,
    // halves the control row.
    resized();
}

// The input type alone picks the field: 0 microphone, 1 instrument, the rest digital. Only digital
// can come from the hosted record. With source 9, a known device and type 2, the value is the
// hosted record's, drawn within 0 to 41.
void SourceSetupBravixTamloShared::UpdateGainDisplay()
{
    const int t = (int) inputType.get();
    const auto shown = t == 0 ? GainField::microphone : t == 1 ? GainField::instrument : GainField::digital;
    auto& record = shown == GainField::digital && HostedKnown() ? hostedSet : channelSet;
    const auto rule = GainRuleFor(largeConsole, (int) inputSource.get(), t, HostedKnown());
    // The console keeps the gain it sent; the read-out draws it within the gain's range.
    const int value = GainDomainFor(shown, rule).drawn(gainFieldOf(record, shown).get());
    gainReadout->gain.set(value);
    // A fresh 0 each time, so the read-out never keeps an old text.
    if (value == 0)
        gainReadout->gain.changed(0);
}

// Here the rule picks both record and field, so a step writes only what the rule allows for the
// source. With source 3 and type 1, a + raises the channel's instrument gain, up to 76. The
// read-out is not touched here; it follows the field's change signal.
void SourceSetupBravixTamloShared::ChangeGain(int step)
{
    const auto rule = GainRuleFor(largeConsole, (int) inputSource.get(), (int) inputType.get(), HostedKnown());
    auto& field = gainFieldOf(rule.hosted ? hostedSet : channelSet, rule.field);
    // From the gain drawn, within its range: a + from a gain past the top writes nothing.
    if (const auto next = GainDomainFor(rule.field, rule).stepped(field.get(), step))
        field.set(*next);
}

// Moves the three subscriptions to the record that holds the gain now. All three fields are
// watched, whichever is shown, because the input type can change the shown one without this being
// called again.
void SourceSetupBravixTamloShared::UpdateChain()
{
    DisconnectGainSources();
    auto& record = GainRecord();
    gainSources[0] = record.hostedValue.changed.connect([this](int) { UpdateGainDisplay(); });
    gainSources[1] = record.instrumentGain.changed.connect([this](int) { UpdateGainDisplay(); });
    gainSources[2] = record.microphoneGain.changed.connect([this](int) { UpdateGainDisplay(); });
}

void SourceSetupBravixTamloShared::OnConfigurePadsClicked()
{
    // The dialog is told to close before the mode changes, so it does not stay open over the pads
    // screen.
    if (! dialogVisible.blocked())
        dialogVisible(false);
    uiMode.set(BravixPads);
}

// Closes the dialog, then walks from the screen down to the tab, the button and finally the mix
// that matches the source. A source without a mix of its own leaves the mix as it was.
void SourceSetupBravixTamloShared::OnOutputRoutingClicked()
{
    if (! dialogVisible.blocked())
        dialogVisible(false);
    uiMode.set(BravixDeviceConfiguration);
    configTab.set(ConfigTabType::Output);
    configButton.set(ConfigButtonType::Routing);
    switch (cachedSourceCode)
    {
        case 7: mix.set(MixType::Usb1MainMix); break;
        case 8: mix.set(MixType::Usb1CommsMix); break;
        case 9: mix.set(MixType::Usb2MainMix); break;
        case 10: mix.set(MixType::BluetoothMix); break;
        default: break;
    }
}

void SourceSetupBravixTamloShared::resized()
{
    // Must run first: it computes the areas used below and may already have given the left half of
    // `controlRow` to the Trimora button.
    SourceSetupBase::resized();
    const int x = controlRow.getX(), w = controlRow.getWidth();
    const int half = w / 2;
    const int cy = controlRow.getY() + controlRow.getHeight() / 2;
    for (auto* t : { phantomToggle.get(), phaseToggle.get(), padToggle.get() })
        t->setSize(131, 38);
    // Phantom sits in the middle of the left half, phase in the middle of the right. With x = 0
    // and w = 400 the centres are 100 and 300. Taking w - half for the right side keeps an odd
    // width balanced.
    const juce::Point<int> phantomAt(x + half / 2, cy);
    phantomToggle->setCentrePosition(phantomAt);
    // With a known hosted device and no pad switch, phase moves to the middle of the row.
    if (HostedKnown() && ! padToggle->isVisible())
        phaseToggle->setCentrePosition(x + half, cy);
    else
        phaseToggle->setCentrePosition(x + half + (w - half) / 2, cy);
    // The pad switch takes the middle when phase is hidden, and phantom's place otherwise.
    if (padToggle->isVisible() && ! phaseToggle->isVisible())
        padToggle->setCentrePosition(x + half, cy);
    else
        padToggle->setCentrePosition(phantomAt);
    gainReadout->setBounds(gainArea);
    micSelector->setBounds(displayArea);
    for (auto* d : { bluetoothDisplay.get(), usb1MainDisplay.get(), usb1ChatDisplay.get(), gameDisplay.get(),
                     musicDisplay.get(), virtualADisplay.get(), virtualBDisplay.get() })
        d->setBounds(displayArea);
    usb2Display->setBounds(displayArea);
    // The pads fill the whole upper area, over the display and the gain rows together.
    if (padsDisplay != nullptr)
        padsDisplay->setBounds(upperArea);
    for (auto* b : { static_cast<juce::Component*>(configurePadsButton.get()),
                     static_cast<juce::Component*>(outputRoutingButton.get()) })
    {
        // Both buttons get the same place, two thirds of the row: 266 of 400. They can show
        // together only if their sources overlap, and the codes in UpdateVisibility do not.
        b->setSize(2 * w / 3, 38);
        b->setCentrePosition(x + w / 2, cy);
    }
}

// ---------------------------------------------------------------------------------------------
SourceSetupBravix::SourceSetupBravix(
    SyncMultiClient& c, SvSyncTypes::Radio& r, sigslot::signal_st<>& i, Property_Base<int>& index,
    Property_Base<InputSourceType>& source, Property_Base<InputModeType>& type, Property_Base<int>& hostedId,
    Property_Base<juce::Colour>& colour, Property_Base<bool>& onHosted, sigslot::signal_st<juce::Colour>& picked,
    BravixNetworkData& network, sigslot::signal_st<bool>& visible, Property_Base<BravixUIMode>& mode,
    Property_Base<ConfigTabType>& tab, Property_Base<ConfigButtonType>& button, Property_Base<MixType>& m,
    const juce::String& productName, ProcessingProperties& set, ProcessingProperties& hosted,
    Property_Base<bool>& hostedSupported, Property_Base<bool>& levelDisplay, Property_Base<bool>& hasPad,
    SyncArray::Indexed<SvSyncTypes::Pad>& pads, SyncPropertyBase<int>& selectedBank)
    : SourceSetupBravixTamloShared(c, r, i, index, source, type, hostedId, colour, onHosted, picked, network, visible,
                                   mode, tab, button, m, productName, set, hosted, hostedSupported, levelDisplay, hasPad)
{
    SetPadsDisplay(std::make_unique<ChanPadsDisplayBravix>(pads, selectedBank));
}

// Adds the microphone controls on top of the shared part. While HostedKnown() holds, they are left
// as they were. Otherwise the selector shows for sources 0 to 6, and the two switches need a
// microphone model as well: source 3 with type 5 shows all three, with type 11 the selector alone.
void SourceSetupBravix::UpdateVisibility()
{
    SourceSetupBravixTamloShared::UpdateVisibility();
    if (HostedKnown())
        return;
    const bool micControls = comboSource && micModelSelected && ! wirelessMic;
    phantomToggle->setVisible(micControls);
    phaseToggle->setVisible(micControls);
    micSelector->setVisible(comboSource);
    // The shared call laid the row out before these changes, and the pad's place depends on
    // whether phase is visible.
    resized();
}

SourceSetupTamlo::SourceSetupTamlo(
    SyncMultiClient& c, SvSyncTypes::Radio& r, sigslot::signal_st<>& i, Property_Base<int>& index,
    Property_Base<InputSourceType>& source, Property_Base<InputModeType>& type, Property_Base<int>& hostedId,
    Property_Base<juce::Colour>& colour, Property_Base<bool>& onHosted, sigslot::signal_st<juce::Colour>& picked,
    BravixNetworkData& network, sigslot::signal_st<bool>& visible, Property_Base<BravixUIMode>& mode,
    Property_Base<ConfigTabType>& tab, Property_Base<ConfigButtonType>& button, Property_Base<MixType>& m,
    const juce::String& productName, ProcessingProperties& set, ProcessingProperties& hosted,
    Property_Base<bool>& hostedSupported, Property_Base<bool>& levelDisplay, Property_Base<bool>& hasPad,
    SyncArray::Indexed<SvSyncTypes::Pad>& pads, SyncPropertyBase<int>& selectedBank)
    : SourceSetupBravixTamloShared(c, r, i, index, source, type, hostedId, colour, onHosted, picked, network, visible,
                                   mode, tab, button, m, productName, set, hosted, hostedSupported, levelDisplay, hasPad)
{
    // The icon is recoloured from white to black on a copy of its own. It may be null, in which
    // case the display is made without one.
    auto headset = iconCopy(audiosetup::headsetIcon());
    if (headset != nullptr)
        headset->replaceColour(juce::Colours::white, juce::Colours::black);
    headsetDisplay = std::make_unique<DigitalSourceDisplay>(2, std::move(headset), network, productName);
    SetPadsDisplay(std::make_unique<ChanPadsDisplayTamlo>(pads, selectedBank));
    addChildComponent(*headsetDisplay);
    ListenToPresses(*headsetDisplay);
    // Calls made in the shared constructor could not reach this class's version, and the headset
    // display did not exist then, so the first full update happens here.
    UpdateVisibility();
}

SourceSetupTamlo::~SourceSetupTamlo()
{
    // Leaves the pointer null, the state UpdateVisibility and resized test for.
    headsetDisplay.reset();
}

// Differs from the other model in source 2, which here has the headset display in place of the
// selector and never offers phantom power. Phase can still appear: source 2 with type 5 shows the
// headset and the phase switch.
void SourceSetupTamlo::UpdateVisibility()
{
    SourceSetupBravixTamloShared::UpdateVisibility();
    if (headsetDisplay == nullptr || HostedKnown())
        return;
    const int s = cachedSourceCode;
    const bool micControls = comboSource && micModelSelected && ! wirelessMic;
    phantomToggle->setVisible(micControls && s != 2);
    phaseToggle->setVisible(micControls);
    micSelector->setVisible(comboSource && s != 2);
    headsetDisplay->setVisible(s == 2);
    resized();
}

void SourceSetupTamlo::resized()
{
    // The headset display shares `displayArea` with the selector; UpdateVisibility shows only one
    // of them once it gets past the hosted test.
    SourceSetupBravixTamloShared::resized();
    if (headsetDisplay != nullptr)
        headsetDisplay->setBounds(displayArea);
}

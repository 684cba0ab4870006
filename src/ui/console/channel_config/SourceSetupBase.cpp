/*
 * Binds a source setup tab to one channel, that channel's source and the radio, and works out what
 * the wireless controls show. A channel step enters through OnChannelChanged, which swaps the two
 * views and moves the listeners. Later console changes arrive through the valueChanged overloads.
 * The wireless ones end in RefreshWireless, which sets three flags and hands them to the model
 * tab's UpdateVisibility. No channel is bound at construction, so the methods have to cope with
 * null views until the first step. Listeners must come off a view before it is dropped, because
 * shared views can live on after the tab lets go.
 */
#include "ui/console/channel_config/SourceSetupBase.h"

#include "ui/kit/Fonts.h"
#include "ui/kit/Palette.h"

namespace {

// Divides red, green and blue by 1 + a and keeps alpha. The cast cuts off the fraction: 45 with a
// = 0.4 gives 32.
juce::Colour darkenedBy(juce::Colour c, float a)
{
    const auto part = [a](juce::uint8 v) { return (juce::uint8) ((float) v / (1.0f + a)); };
    return juce::Colour(part(c.getRed()), part(c.getGreen()), part(c.getBlue()), c.getAlpha());
}

// The mirror of darkenedBy: the distance to 255 is divided by 1 + a, so a larger a gives a lighter
// colour. 45 lies 210 below white; with a = 0.4 that shrinks to about 150, giving about 105.
juce::Colour brightenedBy(juce::Colour c, float a)
{
    const auto part = [a](juce::uint8 v) { return (juce::uint8) (255.0f - (255.0f - (float) v) / (1.0f + a)); };
    return juce::Colour(part(c.getRed()), part(c.getGreen()), part(c.getBlue()), c.getAlpha());
}

const juce::Colour buttonGrey(0xff2d2d2d);

} // namespace

// ---------------------------------------------------------------------------------------------
SourceSetupBase::CaptionButton::CaptionButton(float captionHeight) : juce::Button({})
{
    caption.setFont(makeAppFont(0, captionHeight));
    caption.setColour(juce::Label::textColourId, juce::Colours::white);
    caption.setJustificationType(juce::Justification::centred);
    caption.setEditable(false);
    // Without this the caption, which covers the whole button, would take the clicks meant for the
    // button.
    caption.setInterceptsMouseClicks(false, false);
    // Screen readers meet the button alone, through the title and description SetText gives it,
    // not a second element with the same text.
    caption.setAccessible(false);
    addAndMakeVisible(caption);
}

void SourceSetupBase::CaptionButton::SetText(const juce::String& text)
{
    caption.setText(text, juce::dontSendNotification);
    setDescription(text);
    setTitle(text);
}

void SourceSetupBase::CaptionButton::resized()
{
    caption.setBounds(getLocalBounds());
}

void SourceSetupBase::CaptionButton::paintButton(juce::Graphics& g, bool, bool down)
{
    // The face runs from TopColour at the top edge to the same colour darkened by BottomDarkening
    // at the bottom, so a subclass changes the look through those two alone.
    const auto top = TopColour(down);
    const auto all = getLocalBounds().toFloat();
    g.setGradientFill(juce::ColourGradient(top, 0.0f, 0.0f, darkenedBy(top, BottomDarkening()), 0.0f, all.getHeight(),
                                           false));
    g.fillRoundedRectangle(all, 4.0f);
}

juce::Colour SourceSetupBase::PairDeviceButton::TopColour(bool down) const
{
    return down ? darkenedBy(buttonGrey, 0.1f) : buttonGrey;
}

juce::Colour SourceSetupBase::TrimoraAndPadButton::TopColour(bool down) const
{
    // `background` is set by RefreshWireless from the state of the matched transmitter; the
    // pressed shade follows from it.
    return down ? darkenedBy(background, 0.1f) : background;
}

juce::Colour SourceSetupBase::ConfigurePadsButton::TopColour(bool down) const
{
    // A smaller amount brightens less, so the pressed face is the darker one: the grey's 45
    // becomes about 80 pressed and about 105 at rest.
    return brightenedBy(buttonGrey, down ? 0.2f : 0.4f);
}

juce::Colour SourceSetupBase::OutputRoutButton::TopColour(bool down) const
{
    return down ? darkenedBy(buttonGrey, 0.4f) : buttonGrey;
}

// ---------------------------------------------------------------------------------------------
SourceSetupBase::SourceSetupBase(SyncMultiClient& c, SvSyncTypes::Radio& r, sigslot::signal_st<>& i,
                                 Property_Base<int>& index, Property_Base<InputSourceType>& source,
                                 Property_Base<InputModeType>& type, Property_Base<int>& hostedId,
                                 Property_Base<juce::Colour>& colour, ProcessingProperties& set,
                                 ProcessingProperties& hosted, Property_Base<bool>& onHosted,
                                 Property_Base<bool>& hostedSupported, Property_Base<bool>& levelDisplay)
    : client(c), radio(r), interaction(i), channelIndex(index), channelSet(set), hostedSet(hosted),
      inputSource(source), inputType(type), channelColour(colour), channelOnHostedInput(onHosted),
      hostedDeviceSupported(hostedSupported), hostedLevelDisplay(levelDisplay), hostedProductId(hostedId)
{
    usb2HostedChannel = std::make_unique<SvSyncTypes::Usb2HostedChannel>(client);
    pairButton = std::make_unique<PairDeviceButton>();
    trimoraButton = std::make_unique<TrimoraAndPadButton>();
    gainReadout = std::make_unique<InputGainSetup>();
    gainReadout->minus->setDescription("Decrease gain");
    gainReadout->plus->setDescription("Increase gain");
    wirelessNotice = std::make_unique<MultilineLabel>();
    wirelessNotice->fontHeight = 18.5f;
    wirelessNotice->maxLines = 2;

    // Added hidden, like the other children here; the model tab's UpdateVisibility decides what
    // appears.
    addChildComponent(*gainReadout);
    // ChangeGain is virtual, so the model tab chooses the field and the limits; this class only
    // passes the direction on.
    decreaseConnection = gainReadout->decreaseRequested.connect([this] { ChangeGain(-1); });
    increaseConnection = gainReadout->increaseRequested.connect([this] { ChangeGain(+1); });

    pairButton->onClick = [this] { OnPairClicked(); };
    trimoraButton->onClick = [this] { OnTrimoraClicked(); };
    addChildComponent(*pairButton);
    addChildComponent(*trimoraButton);
    addChildComponent(*wirelessNotice);
    setWantsKeyboardFocus(false);

    // While another model's tab is shown, a step is only noted. Several steps in a row cost one
    // binding later, since ModelShown reads the index as it is then.
    channelConnection = channelIndex.changed.connect([this](int c) {
        if (! IsModelShown())
        {
            bindWhenShown = true;
            return;
        }
        bindWhenShown = false;
        OnChannelChanged(c);
    });
}

void SourceSetupBase::ModelShown()
{
    // Does nothing unless a step was put off and the model really is shown, so extra calls are
    // harmless. The flag is cleared before binding.
    if (! bindWhenShown || ! IsModelShown())
        return;
    bindWhenShown = false;
    OnChannelChanged(channelIndex.get());
}

SourceSetupBase::~SourceSetupBase()
{
    // The handlers capture `this`, so they are cut before anything they use is torn down.
    channelConnection.disconnect();
    decreaseConnection.disconnect();
    increaseConnection.disconnect();
    microphoneTypeConnection.disconnect();
    for (auto& s : gainSources)
        s.disconnect();
    // The radio is held by reference and the views may be shared, so both can outlast the tab and
    // must not keep it as a listener. This call also takes the serial number listener off the
    // source view.
    RemoveRadioListeners();
    // The cast picks one of the several Listener bases this class has; addListener and
    // removeListener must be given the same one.
    if (channelView != nullptr)
        channelView->channelInputSource.removeListener(static_cast<SyncPropertyBase<InputSourceType>::Listener*>(this));
}

void SourceSetupBase::EmitInteraction()
{
    // A blocked signal means the owner wants no notice of presses for now.
    if (! interaction.blocked())
        interaction();
}

// Moves the tab to channel c, 0 to 8. Any other index ends early with the old views still held.
// The order matters: the old listeners go first, then the views are replaced, then the new
// listeners are added and the state is read.
void SourceSetupBase::OnChannelChanged(int c)
{
    microphoneTypeConnection.disconnect();
    EmitInteraction();
    if (c < 0 || c > 8)
        return;
    if (channelView != nullptr)
    {
        channelView->channelInputSource.removeListener(static_cast<SyncPropertyBase<InputSourceType>::Listener*>(this));
        channelView.reset();
    }
    // Has to come before the reset below, since it reaches the serial number property through
    // `inputSourceView`.
    RemoveRadioListeners();
    inputSourceView.reset();

    channelView = sharedViews != nullptr ? sharedViews->channel(c) : std::make_shared<SvSyncTypes::Channel>(client, c);
    const int s = (int) channelView->channelInputSource.get();
    // Source codes 0 to 15 name a source; anything else is kept as -1, so that FollowInputSource
    // compares like with like.
    viewSource = s >= 0 && s <= 15 ? s : -1;
    inputSourceView = sharedViews != nullptr ? sharedViews->source(s) : std::make_shared<ChannelInputState>(client, viewSource);
    channelView->channelInputSource.addListener(static_cast<SyncPropertyBase<InputSourceType>::Listener*>(this));
    // Refreshes only where the source code differs from the one last shown. A step between two
    // channels on the same source is covered by the OnMicrophoneTypeChanged call at the end.
    CheckInputSource();
    inputSourceView->inputWirelessSN.addListener(static_cast<SyncPropertyBase<juce::String>::Listener*>(this));
    // Connecting does not replay the current value, hence the direct call that follows.
    microphoneTypeConnection = channelSet.microphoneType.changed.connect([this](int t) { OnMicrophoneTypeChanged(t); });
    OnMicrophoneTypeChanged(channelSet.microphoneType.get());
}

void SourceSetupBase::valueChanged(SyncPropertyBase<InputSourceType>&)
{
    // The view moves first, so that the check works on the new source. The check is still needed
    // when the view stays: codes 16 and 20 both map to slot -1, yet the code has changed.
    FollowInputSource();
    CheckInputSource();
}

// Swaps only the source view; the channel view stays bound. Returns false when no channel is bound
// or the slot is the same, which lets an override skip its own refresh.
bool SourceSetupBase::FollowInputSource()
{
    if (channelView == nullptr || inputSourceView == nullptr)
        return false;
    const int s = (int) channelView->channelInputSource.get();
    const int slot = s >= 0 && s <= 15 ? s : -1;
    if (slot == viewSource)
        return false;
    // The listeners on the old source's view go with it; the serial number is heard on the new
    // one, and the model tab's refresh listens to the radio again where the source is wireless.
    RemoveRadioListeners();
    inputSourceView = sharedViews != nullptr ? sharedViews->source(s) : std::make_shared<ChannelInputState>(client, slot);
    viewSource = slot;
    inputSourceView->inputWirelessSN.addListener(static_cast<SyncPropertyBase<juce::String>::Listener*>(this));
    return true;
}

// Takes the tab off every property UpdateRadioListeners may have added it to, whatever the source
// is now. A property added there must be removed here too. Empty transmitter slots are passed
// over.
void SourceSetupBase::RemoveRadioListeners()
{
    for (auto& slot : radio.transmitters)
    {
        if (! slot)
            continue;
        auto& tx = *slot;
        tx.txConnected.removeListener(static_cast<SyncPropertyBase<bool>::Listener*>(this));
        tx.txDeviceSN.removeListener(static_cast<SyncPropertyBase<juce::String>::Listener*>(this));
        tx.txSignalQuality.removeListener(static_cast<SyncPropertyBase<int>::Listener*>(this));
        tx.txBatteryLevel.removeListener(static_cast<SyncPropertyBase<int>::Listener*>(this));
        tx.txRecord.removeListener(static_cast<SyncPropertyBase<bool>::Listener*>(this));
        tx.txRemoteMute.removeListener(static_cast<SyncPropertyBase<bool>::Listener*>(this));
        tx.txPad.removeListener(static_cast<SyncPropertyBase<bool>::Listener*>(this));
        tx.txTrimora.removeListener(static_cast<SyncPropertyBase<WirelessDevice::TrimoraMode>::Listener*>(this));
    }
    radio.radioPair.removeListener(static_cast<SyncPropertyBase<int>::Listener*>(this));
    radio.radioPaired.removeListener(static_cast<SyncPropertyBase<int>::Listener*>(this));
    if (inputSourceView != nullptr)
        inputSourceView->inputWirelessSN.removeListener(static_cast<SyncPropertyBase<juce::String>::Listener*>(this));
}

void SourceSetupBase::UpdateRadioListeners()
{
    if (inputSourceView == nullptr)
        return;
    // Clearing first keeps a repeated call from registering twice. It also means a source that is
    // not wireless ends up with none of these listeners, the serial number's included.
    RemoveRadioListeners();
    if (! Wireless())
        return;
    for (auto& slot : radio.transmitters)
    {
        if (! slot)
            continue;
        auto& tx = *slot;
        tx.txConnected.addListener(static_cast<SyncPropertyBase<bool>::Listener*>(this));
        tx.txDeviceSN.addListener(static_cast<SyncPropertyBase<juce::String>::Listener*>(this));
        tx.txSignalQuality.addListener(static_cast<SyncPropertyBase<int>::Listener*>(this));
        tx.txBatteryLevel.addListener(static_cast<SyncPropertyBase<int>::Listener*>(this));
        tx.txRecord.addListener(static_cast<SyncPropertyBase<bool>::Listener*>(this));
        tx.txRemoteMute.addListener(static_cast<SyncPropertyBase<bool>::Listener*>(this));
        tx.txPad.addListener(static_cast<SyncPropertyBase<bool>::Listener*>(this));
        tx.txTrimora.addListener(static_cast<SyncPropertyBase<WirelessDevice::TrimoraMode>::Listener*>(this));
    }
    radio.radioPair.addListener(static_cast<SyncPropertyBase<int>::Listener*>(this));
    radio.radioPaired.addListener(static_cast<SyncPropertyBase<int>::Listener*>(this));
    inputSourceView->inputWirelessSN.addListener(static_cast<SyncPropertyBase<juce::String>::Listener*>(this));
}

SvSyncTypes::RadioTransmitter* SourceSetupBase::MatchedTransmitter() const
{
    if (inputSourceView == nullptr)
        return nullptr;
    const auto sn = inputSourceView->inputWirelessSN.get();
    // Without this, an empty serial number would match a connected slot whose own serial number is
    // empty.
    if (sn.isEmpty())
        return nullptr;
    for (auto& slot : radio.transmitters)
        if (slot && slot->txConnected.get() && slot->txDeviceSN.get() == sn)
            return &*slot;
    return nullptr;
}

// Sorts a wireless source into four cases: pairing runs, a connected transmitter matches, a serial
// number is known but nothing matches, or nothing is paired. Only the match shows the gain and the
// Trimora button; the other three show the notice. A source that is not wireless leaves all three
// flags false.
void SourceSetupBase::RefreshWireless()
{
    showNotice = keepGain = showTrimora = false;
    if (inputSourceView != nullptr && Wireless())
    {
        if (radio.radioPair.get() != -1)
        {
            pairButton->SetText(juce::translate("Searching..."));
            pairButton->setEnabled(false);
            wirelessNotice->setText(juce::translate("Power on TX and press power button\nonce more"));
            showNotice = true;
        }
        else
        {
            const auto sn = inputSourceView->inputWirelessSN.get();
            const bool bothUsed = radio.transmitters[0]->txDeviceSN.get().isNotEmpty()
                                  && radio.transmitters[1]->txDeviceSN.get().isNotEmpty();
            auto* matched = MatchedTransmitter();
            if (matched != nullptr)
            {
                const int model = (int) matched->txDeviceType.get();
                juce::String text;
                bool active = false;
                // Models 1 to 5 offer Trimora and model 0 a pad. Mode 0 reads Auto, 1 Dynamic and
                // any other value Off. Any other model gets an empty, inactive caption.
                if (model >= 1 && model <= 5)
                {
                    const int mode = (int) matched->txTrimora.get();
                    text = mode == 0 ? "Trimora: Auto" : mode == 1 ? "Trimora: Dynamic" : "Trimora: Off";
                    active = mode == 0 || mode == 1;
                }
                else if (model == 0)
                {
                    active = matched->txPad.get();
                    text = active ? "PAD: On" : "PAD: Off";
                }
                trimoraButton->background = paletteColour(active ? 112 : 111);
                trimoraButton->caption.setColour(juce::Label::textColourId, paletteColour(active ? 65 : 64));
                trimoraButton->SetText(juce::translate(text));
                // `background` is a plain member, so setting it does not redraw the button by
                // itself.
                trimoraButton->repaint();
            }
            if (sn.isNotEmpty())
            {
                pairButton->SetText(juce::translate("Unpair"));
                pairButton->setEnabled(true);
                wirelessNotice->setText(matched != nullptr ? juce::String() : juce::translate("TX Disconnected"));
            }
            else
            {
                pairButton->SetText(juce::translate("Pair New Device"));
                // With both slots holding a serial number, a new pairing is barred unless
                // `radioUnpair` is filled, as it is once OnPairClicked has asked for an unpair.
                pairButton->setEnabled(! bothUsed || radio.radioUnpair.get().isNotEmpty());
                // The console's own wording has "paried"; shown corrected.
                wirelessNotice->setText(juce::translate(bothUsed ? "Two transmitters already paired" : "No Device Paired"));
            }
            keepGain = showTrimora = (sn.isNotEmpty() && matched != nullptr);
            showNotice = ! keepGain;
        }
    }
    // Runs in every case, so the flags take effect even when they were only cleared.
    UpdateVisibility();
}

// One button, two actions, told apart by the serial number of the source: filled means unpair,
// empty means start pairing.
void SourceSetupBase::OnPairClicked()
{
    EmitInteraction();
    if (inputSourceView == nullptr || ! Wireless())
        return;
    const auto sn = inputSourceView->inputWirelessSN.get();
    if (sn.isNotEmpty())
    {
        // The serial number the source is paired with goes, whether or not a slot still holds it.
        radio.radioUnpair.setAsync(sn);
        inputSourceView->inputWirelessSN.setAsync({});
        return;
    }
    // The code of the source to pair goes in; as -1 stands for no pairing, any other value makes
    // RefreshWireless show the search.
    radio.radioPair.setAsync(cachedSourceCode);
}

// Steps the matched transmitter: model 0 flips its pad, model 2 cycles its mode 0, 1, 2 and back
// to 0. Models 1 and 3 to 5 write nothing while the mode is negative.
void SourceSetupBase::OnTrimoraClicked()
{
    EmitInteraction();
    if (auto* tx = MatchedTransmitter())
    {
        const int model = (int) tx->txDeviceType.get();
        const int mode = (int) tx->txTrimora.get();
        using Mode = WirelessDevice::TrimoraMode;
        if (model == 0)
            tx->txPad.setAsync(! tx->txPad.get());
        else if (model == 2)
            tx->txTrimora.setAsync((Mode) (mode == 0 ? 1 : mode == 1 ? 2 : 0));
        else if (model == 1 || (model >= 3 && model <= 5))
        {
            if (mode >= 0)
                tx->txTrimora.setAsync((Mode) (mode == 0 ? 1 : mode == 1 ? 22 : 0));
        }
    }
    // Runs without a match too, so the button goes away if its transmitter has dropped out.
    RefreshWireless();
}

void SourceSetupBase::mouseDown(const juce::MouseEvent&)
{
    EmitInteraction();
}

void SourceSetupBase::resized()
{
    // Cuts the tab from the bottom up, each cut capped by the height left. At 400 by 300: 6
    // margin, 39 control row, 11 gap, 244 for `upperArea`, whose lowest 100 are the gain area and
    // upper 144 the display.
    auto area = getLocalBounds();
    const int w = area.getWidth();
    area.removeFromBottom(juce::jmin(6, area.getHeight()));
    controlRow = area.removeFromBottom(juce::jmin(39, area.getHeight()));
    area.removeFromBottom(juce::jmin(11, area.getHeight()));
    upperArea = area;
    // Centres a column of about 345: at width 400, x is 27 and the column 346 wide. A narrower tab
    // makes x negative and the column wider than the tab.
    const int x = (w - 345) / 2;
    auto upper = upperArea;
    const auto gainRows = upper.removeFromBottom(juce::jmin(100, upper.getHeight()));
    gainArea = { x, gainRows.getY(), juce::jmax(0, w - 2 * x), gainRows.getHeight() };
    displayArea = upper;
    wirelessNotice->setBounds(gainArea);
    // The Trimora button takes the left half out of `controlRow` itself, so overrides that read
    // the row afterwards see only the rest. The layout thus depends on visibility and has to be
    // redone when that changes.
    if (trimoraButton->isVisible())
    {
        const auto left = controlRow.removeFromLeft((int) (0.5 * controlRow.getWidth()));
        trimoraButton->setSize(left.getWidth() * 7 / 8, 38);
        trimoraButton->setCentrePosition(left.getCentre());
    }
    pairButton->setSize(controlRow.getWidth() * 7 / 8, 38);
    pairButton->setCentrePosition(controlRow.getCentre());
}

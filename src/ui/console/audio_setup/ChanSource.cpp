/*
 * Keeps a tile's colour bar in step with the channels and carries out unassign requests. A new
 * source on a channel, or a new colour of the tile's own source, leads to UpdateAssigned, which
 * chooses the bar colour that paint then uses. The channel views, the colour and the signal belong
 * to the page and are held by reference, so they must outlive the tile, whose destructor takes it
 * off them again. The linked-pair tile reuses all this with its own container and layout.
 */
#include "ui/console/audio_setup/ChanSource.h"

#include "ui/console/audio_setup/InputSourceRules.h"
#include "ui/kit/Fonts.h"

ChanSource::ChanSource(SyncMultiClient& c, std::vector<std::unique_ptr<SvSyncTypes::Channel>>& chs,
                       ChannelInputState& source, InputSourceType k, Property_Base<int>& picker,
                       sigslot::signal_st<InputSourceType>& unassign)
    : client(c), channels(chs), colourProperty(source.inputColour), code(k), colourPickChannel(picker), sourceSignal(unassign)
{
    setOpaque(false);
    colourProperty.addListener(this);
    // The source can be in use through any channel, so the tile listens to them all. The
    // destructor walks the same vector to undo this, so its entries must not be swapped while the
    // tile lives.
    for (auto& ch : channels)
        ch->channelInputSource.addListener(this);

    const auto name = sourceDisplayName((int) code);
    setDescription(name);
    // The console keeps the combo inputs' colours; showing the tile writes none of them.
    auto font = makeAppFont(0, 1.0f);
    font.setHeight(13.0f);
    label.setFont(font);
    label.setText(name, juce::dontSendNotification);
    label.setEditable(false);
    label.setOpaque(false);
    label.setJustificationType(juce::Justification::centred);
    label.setColour(juce::Label::textColourId, juce::Colours::white);
    label.setColour(juce::Label::backgroundColourId, juce::Colour(0x00ffffff));
    label.setColour(juce::Label::outlineColourId, juce::Colour(0x00ffffff));
    label.setAccessible(false);
    // Presses on the name fall through to the tile, whose mouseDown closes an open colour picker.
    label.setInterceptsMouseClicks(false, false);
    addChildComponent(label);
    label.setVisible((int) code > 6);

    unassignConnection = sourceSignal.connect([this](InputSourceType s) { OnUnassignRequested(s); });
    UpdateAssigned();
}

ChanSource::~ChanSource()
{
    unassignConnection.disconnect();
    colourProperty.removeListener(this);
    for (auto& ch : channels)
        ch->channelInputSource.removeListener(this);
}

void ChanSource::setContainer(std::unique_ptr<SourceDragContainer> c)
{
    if (container != nullptr)
        removeChildComponent(container.get());
    container = std::move(c);
    if (container != nullptr)
        addAndMakeVisible(*container);
    // The tile's own size has not changed, so JUCE would not call resized by itself and the new
    // container would stay without bounds.
    resized();
}

void ChanSource::OnColourChanged(SyncPropertyBase<juce::Colour>& property)
{
    if (&property == &colourProperty)
        UpdateAssigned();
}

void ChanSource::OnInputSourceChanged(SyncPropertyBase<InputSourceType>& property)
{
    for (auto& ch : channels)
        if (&ch->channelInputSource == &property)
        {
            UpdateAssigned();
            return;
        }
}

void ChanSource::UpdateAssigned()
{
    // The page's views hold what the tree holds; reading them spares a walk of the tree.
    bool inUse = false;
    // Sharing is tested both ways round, so it does not matter which side is the pair: with source
    // 0 on a channel, tile 0 lights up and so does tile 4, the pair of inputs 1 and 2.
    const int own = (int) code;
    for (auto& ch : channels)
    {
        const int h = (int) ch->channelInputSource.get();
        inUse = inUse || (own >= 0 && own < audiosetup::sourceCount
                          && (h == own || pairSharesInput(h, own) || pairSharesInput(own, h)));
    }
    // Transparent white makes the bar vanish while the source is unused. This local colour hides
    // the member `bar`, the rectangle that paint fills.
    const auto bar = ! inUse ? juce::Colour(0x00ffffff) : colourProperty.get();
    if (bar != barColour)
    {
        barColour = bar;
        repaint();
    }
}

void ChanSource::OnUnassignRequested(InputSourceType s)
{
    // The page's one signal reaches each tile; only the tile of the requested source acts.
    if (s != code)
        return;
    ClearSourcesFromChannels(client, CollectClashingInputSources(client, s));
}

void ChanSource::mouseDown(const juce::MouseEvent&)
{
    if (colourPickChannel.get() != -1)
        colourPickChannel.set(-1);
}

void ChanSource::paint(juce::Graphics& g)
{
    g.setColour(barColour);
    g.fillRoundedRectangle(bar.toFloat(), 2.0f);
}

void ChanSource::resized()
{
    auto area = getLocalBounds();
    label.setBounds(area.removeFromTop(22));
    iconArea = area.removeFromTop(71);
    if (container != nullptr)
        container->setBounds(iconArea);
    // Rows from the top: name 0 to 22, icon 22 to 93, then the lower half of a 10 pixel row, so
    // the bar lies at 98 to 103.
    bar = area.removeFromTop(10).removeFromBottom(5);
}

ChanSourceBravix::~ChanSourceBravix() = default;
ChanSourceTamlo::~ChanSourceTamlo() = default;

LinkedChanSource::LinkedChanSource(SyncMultiClient& c, std::vector<std::unique_ptr<SvSyncTypes::Channel>>& chs,
                                   ChannelInputState& source, InputSourceType k, Property_Base<int>& picker,
                                   sigslot::signal_st<InputSourceType>& unassign,
                                   sigslot::signal_st<ReassignDialogVals>& reassignRequest,
                                   Property_Base<std::vector<ChannelLinkModes>>& linkModes)
    : ChanSource(c, chs, source, k, picker, unassign)
{
    // Expects a code from 4 to 6: code 5 gives pair 1, read out as inputs 2 and 3.
    const int pair = (int) k - 4;
    auto linked = std::make_unique<LinkedSourceDragContainer>((int) k, picker, chs, linkModes, reassignRequest);
    linked->unlinkButton.setDescription(juce::translate("Unlink inputs " + juce::String(pair + 1) + " and "
                                                        + juce::String(pair + 2)));
    linked->UpdateIcon();
    // linkedContainer() casts without a check, so this tile must keep a LinkedSourceDragContainer.
    setContainer(std::move(linked));
}

LinkedChanSource::~LinkedChanSource() = default;

void LinkedChanSource::resized()
{
    auto area = getLocalBounds();
    area.removeFromTop(22);
    iconArea = area.removeFromTop(71);
    if (container != nullptr)
        container->setBounds(iconArea);
    const int W = getWidth();
    // Equal margins around a bar of about 125 pixels: a width of 201 gives 38 and 125, a width of
    // 200 gives 37 and 126.
    const int x = (W - 125) / 2;
    bar = area.removeFromTop(10).removeFromBottom(5).withX(x).withWidth(juce::jmax(0, W - 2 * x));
}

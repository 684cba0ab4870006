/*
 * Builds the page where input sources are assigned to channel strips, with neighbouring inputs 1
 * to 4 linkable into pairs. Source codes 0 to 3 are single inputs and 4 to 6 the pairs 1+2, 2+3
 * and 3+4, so link button k stands for source 4 + k. The channels' input sources decide linkModes,
 * and linkModes decides which tiles and buttons are visible. A link or assignment that clashes
 * with assigned inputs goes through the reassign dialog, and ReassignInput carries it out on
 * confirmation. The two subclasses supply the strip and tile classes and the measurements for the
 * shared layout.
 */
#include "ui/console/audio_setup/AudioSetupPanel.h"

#include "ui/console/audio_setup/InputSourceRules.h"
#include "ui/kit/Fonts.h"

namespace {

// Decides both whether tiles 12 to 15 are visible and which slot table LayoutOtherSources uses, so
// the two stay in agreement.
bool showsVirtualSources(OutputMultiModeType mode)
{
    const int v = (int) mode;
    return v == 3 || v == 4 || v == 5;
}

// The trailing space lets the caller append "and " or the verb directly: code 0 gives "Input 1 ".
juce::String singleInputText(int code) { return "Input " + juce::String(code + 1) + " "; }

juce::String pairText(int pairCode)
{
    // Pair codes start at 4, so 4 gives "Inputs 1 + 2 " and 6 gives "Inputs 3 + 4 ".
    return "Inputs " + juce::String(pairCode - 3) + " + " + juce::String(pairCode - 2) + " ";
}

} // namespace

// Builds the dialog text for a link button. a and b are the two single inputs to be linked, c and
// d the codes of pairs that overlap them, with -1 for no second pair. For a = 1 with pair 4 and
// input 3 assigned, the result starts "Inputs 1 + 2 and Input 3 are already assigned."
void MakeAlreadyAssignedMessage(juce::String& out, int a, bool aAssigned, int b, bool bAssigned, int c, bool cAssigned,
                                int d, bool dAssigned)
{
    const int k = a;
    // Which pair stands in for a single input that is not assigned.
    const int firstPair = k == 0 ? -1 : c;
    const bool firstPairAssigned = k == 0 ? false : cAssigned;
    // The first button has one neighbouring pair, 2+3, which overlaps its second input. The middle
    // button has a neighbour on each side, so c stands in for its first input and d for its
    // second. The last button's only neighbour overlaps its first input, so nothing stands in for
    // the second.
    const int secondPair = k == 0 ? c : k == 1 ? d : -1;
    const bool secondPairAssigned = k == 0 ? cAssigned : k == 1 ? dAssigned : false;

    juce::String first, second;
    if (aAssigned)
        first = singleInputText(a);
    else if (firstPair >= 0 && firstPairAssigned)
        first = pairText(firstPair);
    if (bAssigned)
        second = singleInputText(b);
    else if (secondPair >= 0 && secondPairAssigned)
        second = pairText(secondPair);

    out << first;
    if (first.isNotEmpty() && second.isNotEmpty())
        out << "and ";
    out << second;
    const bool onePair = cAssigned || dAssigned;
    // Singular only when exactly one single input is named; a pair is two inputs and takes the
    // plural even alone.
    out << ((aAssigned != bAssigned && ! onePair) ? "is already assigned." : "are already assigned.");
    out << "\n" << reassignWarning();
}

AudioSetupPanel::AudioSetupPanel(SyncMultiClient& c, Property_Base<bool>& accessible, SvSyncTypes::Output& out)
    : client(c), output(out), accessibleProperty(accessible)
{
    colourPopup = std::make_unique<ChannelColorPopup>(colourPickChannel, client);

    reassignDialog = std::make_unique<SVDialogPopup>(DialogLayout::wide, accessibleProperty);
    setOpaque(false);

    for (int k = 0; k < 3; ++k)
    {
        auto button = std::make_unique<LinkButton>(k, linkModes);
        button->addListener(this);
        addAndMakeVisible(*button);
        linkButtons.push_back(std::move(button));
    }
    // Set before the handler is connected further down, so this does not yet reach
    // OnLinkModesChanged.
    linkModes.set({ ChannelLinkModes::notLinked, ChannelLinkModes::notLinked, ChannelLinkModes::notLinked });

    {
        SyncLookupScope lookups;
        for (int i = 0; i < audiosetup::channelCount; ++i)
        {
            channels.push_back(std::make_unique<SvSyncTypes::Channel>(client, i));
            channels.back()->channelInputSource.addListener(this);
        }
        for (int k = 0; k < audiosetup::sourceCount; ++k)
            inputSources.push_back(std::make_unique<ChannelInputState>(client, k));
    }

    for (int k = 0; k < 3; ++k)
    {
        // Pair k reads input state 4 + k. The tile is added hidden and appears once
        // OnLinkModesChanged finds its mode linked.
        auto linked = std::make_unique<LinkedChanSource>(client, channels, *inputSources[(std::size_t) (4 + k)],
                                                         (InputSourceType) (4 + k), colourPickChannel, sourceSignal,
                                                         reassignRequest, linkModes);
        addChildComponent(*linked);
        linkedSources.push_back(std::move(linked));
    }
    addChildComponent(*colourPopup);

    auto font = makeAppFont(0, 1.0f);
    font.setHeight(13.0f);
    hintLabel.setFont(font);
    hintLabel.setJustificationType(juce::Justification::centred);
    hintLabel.setOpaque(false);
    // Text only: a press on it reaches the page, which closes an open colour picker.
    hintLabel.setInterceptsMouseClicks(false, false);
    hintLabel.setColour(juce::Label::textColourId, juce::Colour(0x66ffffff));
    hintLabel.setText(juce::translate("Drag and drop input sources from the section below to the channel strips above"),
                      juce::dontSendNotification);
    addAndMakeVisible(hintLabel);

    auto& content = reassignDialog->getContent();
    content.SetIcon(audiosetup::warningTriangle()->createCopy());
    content.button1->SetText(juce::translate("Re-assign"));
    content.button1->colour = juce::Colour(0xff127e00);
    content.button2->SetText(juce::translate("Cancel"));
    content.button2->colour = juce::Colour(0xff343434);
    addChildComponent(*reassignDialog);

    connections.push_back(linkModes.changed.connect([this](const std::vector<ChannelLinkModes>&) { OnLinkModesChanged(); }));
    connections.push_back(colourPickChannel.changed.connect([this](int) { OnColourPickChannelChanged(); }));
    // Kept apart from the other connections so that the destructor can cut it on its own first.
    accessibleConnection = accessibleProperty.changed.connect([this](bool a) { OnAccessibleChanged(a); });
    connections.push_back(reassignRequest.connect([this](ReassignDialogVals v) { OnShowReassignDialog(std::move(v)); }));

    output.outputMultiMode.addListener(this);
    valueChanged(output.outputMultiMode);
}

AudioSetupPanel::~AudioSetupPanel()
{
    // The property is only referenced here and can change while the panel is being taken down, so
    // its handler, which walks the children, is cut before any of them goes.
    accessibleConnection.disconnect();
    for (auto& ch : channels)
        ch->channelInputSource.removeListener(this);
    output.outputMultiMode.removeListener(this);
    connections.clear();
    for (auto& b : linkButtons)
        b->removeListener(this);
    // Children that listen to the views go before the views.
    reassignDialog.reset();
    colourPopup.reset();
    linkedSources.clear();
    linkButtons.clear();
    sources.clear();
    strips.clear();
}

// Needs the finished object, because AddStrip and AddSource are implemented by the subclasses.
// Strips go in by ascending index, as addStrip demands. Codes 4 to 6 are skipped because the
// constructor has already built the pair tiles.
void AudioSetupPanel::AddStripsAndSources(sigslot::signal_st<int>& audioSetupSignal)
{
    for (int i = 0; i < audiosetup::channelCount; ++i)
        AddStrip(i, audioSetupSignal);
    for (int k = 0; k < audiosetup::sourceCount; ++k)
        if (k < 4 || k > 6)
            AddSource((InputSourceType) k);
}

void AudioSetupPanel::addStrip(int i, sigslot::signal_st<int>& audioSetupSignal, audiosetup::Model model)
{
    // The index must equal the number of strips so far, since strip(), the dimming and the layout
    // all take a position in the vector as the channel number. Anything else asserts in debug
    // builds and is ignored in release builds.
    if (i < 0 || i >= audiosetup::channelCount || i != (int) strips.size())
    {
        jassertfalse;
        return;
    }
    auto& view = *channels[(std::size_t) i];
    std::unique_ptr<ChanStrip> s;
    if (model == audiosetup::Model::large)
        s = std::make_unique<ChanStripBravix>(i, audioSetupSignal, client, view, channels, inputSources,
                                              colourPickChannel, sourceSignal);
    else
        s = std::make_unique<ChanStripTamlo>(i, audioSetupSignal, client, view, channels, inputSources,
                                             colourPickChannel, sourceSignal);
    addAndMakeVisible(*s);
    strips.push_back(std::move(s));
    // The popup and the dialog stay above the strips and tiles.
    colourPopup->toFront(false);
    reassignDialog->toFront(false);
    // Gives the new strip the right dimming if a colour is being picked at this moment.
    OnColourPickChannelChanged();
    resized();
}

void AudioSetupPanel::addSource(InputSourceType kind, audiosetup::Model model)
{
    const int k = (int) kind;
    // Refuses the pair codes, which belong to linkedSources, and a code that already has a tile,
    // so sourceTile finds at most one tile for each code.
    if (k < 0 || k >= audiosetup::sourceCount || (k >= 4 && k <= 6) || sourceTile(k) != nullptr)
    {
        jassertfalse;
        return;
    }
    auto& view = *inputSources[(std::size_t) k];
    std::unique_ptr<ChanSource> tile;
    std::unique_ptr<SourceDragContainer> container;
    if (model == audiosetup::Model::large)
    {
        tile = std::make_unique<ChanSourceBravix>(client, channels, view, kind, colourPickChannel, sourceSignal);
        container = std::make_unique<SourceDragContainerBravix>(k, colourPickChannel);
    }
    else
    {
        tile = std::make_unique<ChanSourceTamlo>(client, channels, view, kind, colourPickChannel, sourceSignal);
        container = std::make_unique<SourceDragContainerTamlo>(k, colourPickChannel);
    }
    container->UpdateIcon();
    tile->setContainer(std::move(container));
    addAndMakeVisible(*tile);
    sources.push_back(std::move(tile));
    colourPopup->toFront(false);
    reassignDialog->toFront(false);
    // The new tile follows the link modes and the output mode like the others.
    valueChanged(output.outputMultiMode);
    OnLinkModesChanged();
}

// Looks through the single tiles and then the pair tiles. The result is null for a code without a
// tile, so callers have to test it.
ChanSource* AudioSetupPanel::sourceTile(int code) const
{
    for (auto& t : sources)
        if ((int) t->code == code)
            return t.get();
    for (auto& t : linkedSources)
        if ((int) t->code == code)
            return t.get();
    return nullptr;
}

ChanStrip* AudioSetupPanel::strip(int channel) const
{
    return channel >= 0 && channel < (int) strips.size() ? strips[(std::size_t) channel].get() : nullptr;
}

// Reports by source code which of the inputs 0 to 6 some channel holds, reading the channels
// afresh at each call. Only the exact code is marked: a channel on pair 5 sets entry 5, not
// entries 1 and 2. Other sources are ignored.
std::array<bool, 7> AudioSetupPanel::FindAssignedCombos() const
{
    std::array<bool, 7> assigned {};
    for (auto& ch : channels)
    {
        const int s = (int) ch->channelInputSource.get();
        if (s >= 0 && s <= 6)
            assigned[(std::size_t) s] = true;
    }
    return assigned;
}

// Recomputes all three link modes from the channels alone: pair k is linked when some channel
// holds source 4 + k. Setting linkModes then updates the tiles through OnLinkModesChanged.
void AudioSetupPanel::valueChanged(SyncPropertyBase<InputSourceType>& property)
{
    bool ours = false;
    for (auto& ch : channels)
        ours = ours || &ch->channelInputSource == &property;
    if (! ours)
        return;
    const auto assigned = FindAssignedCombos();
    auto modes = linkModes.get();
    // Guards the indexing below against a list shorter than three entries; added ones count as not
    // linked.
    modes.resize(3, ChannelLinkModes::notLinked);
    for (int k = 0; k < 3; ++k)
        modes[(std::size_t) k] = assigned[(std::size_t) (4 + k)] ? ChannelLinkModes::linked : ChannelLinkModes::notLinked;
    linkModes.set(modes);
}

void AudioSetupPanel::valueChanged(SyncPropertyBase<OutputMultiModeType>& property)
{
    if (&property != &output.outputMultiMode)
        return;
    const bool shown = showsVirtualSources(output.outputMultiMode.get());
    for (auto& t : sources)
    {
        const int k = (int) t->code;
        if (k >= 12 && k <= 15)
            t->setVisible(shown);
    }
    // The second row has a different slot table for each case, so visibility alone would leave the
    // tiles in the wrong places.
    resized();
}

// Shows either the single tiles or the pair tile that replaces them. With only the middle pair
// linked, tiles 0 and 3 stay, tiles 1 and 2 and the middle link button hide, and the 2+3 tile
// appears over their place.
void AudioSetupPanel::OnLinkModesChanged()
{
    auto m = linkModes.get();
    m.resize(3, ChannelLinkModes::notLinked);
    const auto off = [&m](int k) { return m[(std::size_t) k] == ChannelLinkModes::notLinked; };
    const auto on = [&m](int k) { return m[(std::size_t) k] == ChannelLinkModes::linked; };
    // A single input is visible only while no pair containing it is linked. Inputs 2 and 3 each
    // belong to two pairs and so need both off.
    const bool comboShown[4] = { off(0), off(0) && off(1), off(1) && off(2), off(2) };
    for (int k = 0; k < 4; ++k)
        if (auto* t = sourceTile(k))
            t->setVisible(comboShown[k]);
    for (int k = 0; k < 3 && k < (int) linkButtons.size(); ++k)
        linkButtons[(std::size_t) k]->setVisible(off(k));
    for (int k = 0; k < 3 && k < (int) linkedSources.size(); ++k)
        linkedSources[(std::size_t) k]->setVisible(on(k));
    // Every tile and button keeps its place whatever the modes: showing them is all that changes.
    repaint();
}

// A channel of -1 means no colour is being picked: all strips are opaque and the popup is hidden.
// Otherwise the strips other than the chosen one fade to 0.3.
void AudioSetupPanel::OnColourPickChannelChanged()
{
    const int c = colourPickChannel.get();
    for (int i = 0; i < (int) strips.size(); ++i)
    {
        const float alpha = (c == -1 || i == c) ? 1.0f : 0.3f;
        if (strips[(std::size_t) i]->getAlpha() != alpha)
            strips[(std::size_t) i]->setAlpha(alpha);
    }
    colourPopup->setVisible(c != -1);
    if (c != -1)
        colourPopup->toFront(false);
}

void AudioSetupPanel::OnAccessibleChanged(bool accessible)
{
    for (auto* child : getChildren())
        if (child != reassignDialog.get())
            child->setAccessible(accessible);
}

void AudioSetupPanel::mouseDown(const juce::MouseEvent& e)
{
    // The popup spans the full width of the strip area, so the presses that close it are those
    // below it. Setting -1 hides it through OnColourPickChannelChanged.
    if (colourPickChannel.get() != -1 && ! colourPopup->getBounds().contains(e.getPosition()))
        colourPickChannel.set(-1);
}

void AudioSetupPanel::paint(juce::Graphics& g)
{
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xff212121), 0.0f, (float) stripArea.getY(),
                                           juce::Colour(0xff000000), 0.0f, (float) stripArea.getBottom(), false));
    g.fillRect(stripArea);
    g.setColour(juce::Colour(0xff4b4b4b));
    g.fillRect(sourceArea);
    const float x = ((float) sourceArea.getWidth() - 830.0f) / 2.0f;
    g.setColour(juce::Colour(0xffc4c4c4));
    g.drawLine(x, 563.0f, x + 830.0f, 563.0f, 1.0f);
}

// Links pair k at once if no channel uses an input it needs, and otherwise asks first. The clash
// candidates are the two single inputs and the neighbouring pairs that share one of them. Example:
// on button 0 with input 1 on channel index 3 and input 2 on index 5, confirming puts pair 4 on
// index 3 and clears index 5.
void AudioSetupPanel::buttonClicked(juce::Button* b)
{
    int k = -1;
    for (int i = 0; i < (int) linkButtons.size(); ++i)
        if (linkButtons[(std::size_t) i].get() == b)
            k = i;
    if (k < 0)
        return;

    const auto f = FindAssignedCombos();
    const bool A1 = f[0], A2 = f[1], A3 = f[2], A4 = f[3], P12 = f[4], P23 = f[5], P34 = f[6];
    auto modes = linkModes.get();
    modes.resize(3, ChannelLinkModes::notLinked);
    struct Candidate
    {
        int code;
        bool assigned;
    };
    std::vector<Candidate> ordered; // a, b, c, d
    std::vector<int> priority;
    juce::String message;
    using L = ChannelLinkModes;
    if (k == 0)
    {
        modes[0] = L::linked;
        // Pair 3+4 shares no input with 1+2, so modes[2] keeps its value. The middle pair overlaps
        // both others, so its branch sets all three.
        modes[1] = L::notLinked;
        ordered = { { 0, A1 }, { 1, A2 }, { 5, P23 } };
        priority = { 0, 1, 5 };
        MakeAlreadyAssignedMessage(message, 0, A1, 1, A2, 5, P23, -1, false);
    }
    else if (k == 1)
    {
        modes = { L::notLinked, L::linked, L::notLinked };
        ordered = { { 1, A2 }, { 2, A3 }, { 4, P12 }, { 6, P34 } };
        // Left input before right one, each followed by the pair that overlaps it; the first
        // assigned code here decides which channel receives the new pair.
        priority = { 1, 4, 2, 6 };
        MakeAlreadyAssignedMessage(message, 1, A2, 2, A3, 4, P12, 6, P34);
    }
    else
    {
        modes[1] = L::notLinked;
        modes[2] = L::linked;
        ordered = { { 2, A3 }, { 3, A4 }, { 5, P23 } };
        priority = { 2, 3, 5 };
        MakeAlreadyAssignedMessage(message, 2, A3, 3, A4, 5, P23, -1, false);
    }

    std::vector<InputSourceType> clashes;
    for (auto& c : ordered)
        if (c.assigned)
            clashes.push_back((InputSourceType) c.code);
    // Nothing is assigned, so only the display changes and no channel receives the pair.
    if (clashes.empty())
    {
        linkModes.set(modes);
        return;
    }

    int receivingSource = -1;
    for (int code : priority)
        if (f[(std::size_t) code])
        {
            receivingSource = code;
            break;
        }
    std::int64_t receivingChannel = -1;
    // Looked up now, while the channels still hold their sources, because ReassignInput clears
    // them first. If several channels share the source, the lowest one receives the pair.
    for (int i = 0; i < (int) channels.size(); ++i)
        if ((int) channels[(std::size_t) i]->channelInputSource.get() == receivingSource)
        {
            receivingChannel = i;
            break;
        }

    auto& content = reassignDialog->getContent();
    content.SetTitle(message);
    reassignDialog->resized();
    const auto linked = (InputSourceType) (4 + k);
    // Everything but this is captured by value, so the answer applies the clashes, channel and
    // modes worked out at the press, even if the user takes a while.
    content.button1Function = [this, clashes, linked, receivingChannel, modes, k] {
        ReassignInput(clashes, linked, receivingChannel, modes);
        auto& type = inputSources[(std::size_t) (4 + k)]->inputMicrophoneType;
        // Passing through none makes lineIn a change of value even where the type was lineIn
        // already.
        type.set(InputComboType::none);
        type.set(InputComboType::lineIn);
    };
    showReassignDialog();
}

void AudioSetupPanel::OnShowReassignDialog(ReassignDialogVals request)
{
    auto& content = reassignDialog->getContent();
    content.SetTitle(request.message);
    reassignDialog->resized();
    // Replaces the action of any earlier request, since the one dialog serves both this path and
    // the link buttons.
    content.button1Function = [this, request] {
        ReassignInput(request.clashes, request.source, request.channel, request.linkModes);
    };
    showReassignDialog();
}

void AudioSetupPanel::showReassignDialog()
{
    reassignDialog->setBounds(getLocalBounds());
    reassignDialog->showSignal(true);
    reassignDialog->toFront(true);
    // Return confirms and Escape cancels, as the keys of a confirmation do.
    auto& confirm = *reassignDialog->getContent().button1;
    confirm.setWantsKeyboardFocus(true);
    // JUCE asserts when a component that is not on screen asks for the focus.
    if (confirm.isShowing())
        confirm.grabKeyboardFocus();
}

// Words the question for an assignment that clashes, works out the link modes that would follow,
// and sends both through reassignRequest, which opens the dialog. For clashes 0 and 5 with source
// 4, the text starts "Input 1 and Inputs 2 + 3 are already assigned.", the middle pair goes off
// and the first goes on.
void AudioSetupPanel::RequestReassign(const std::vector<InputSourceType>& clashes, InputSourceType source, int channel)
{
    // One mention per source, in the order the clash rule found them.
    std::vector<InputSourceType> distinct;
    for (auto s : clashes)
        if (std::find(distinct.begin(), distinct.end(), s) == distinct.end())
            distinct.push_back(s);

    ReassignDialogVals request;
    bool anyPair = false;
    for (std::size_t i = 0; i < distinct.size(); ++i)
    {
        const int code = (int) distinct[i];
        if (i > 0)
            request.message << "and ";
        if (code >= 4 && code <= 6)
        {
            request.message << pairText(code);
            anyPair = true;
        }
        else
            request.message << singleInputText(code);
    }
    request.message << ((distinct.size() == 1 && ! anyPair) ? "is already assigned." : "are already assigned.");
    request.message << "\n" << reassignWarning();
    request.clashes = distinct;
    request.source = source;
    request.channel = channel;
    auto modes = linkModes.get();
    modes.resize(3, ChannelLinkModes::notLinked);
    for (int k = 0; k < 3; ++k)
        if (std::find(distinct.begin(), distinct.end(), (InputSourceType) (4 + k)) != distinct.end())
            modes[(std::size_t) k] = ChannelLinkModes::notLinked;
    // Comes after the loop above so that the requested pair ends up linked even if it is also
    // among the clashes.
    if ((int) source >= 4 && (int) source <= 6)
        modes[(std::size_t) ((int) source - 4)] = ChannelLinkModes::linked;
    request.linkModes = modes;
    reassignRequest(request);
}

// Clears the clashing sources before assigning, because the new source can be one of them and
// would otherwise be cleared again. The link modes are set even when no channel receives the
// source.
void AudioSetupPanel::ReassignInput(std::vector<InputSourceType> clashes, InputSourceType source, std::int64_t channel,
                                    std::vector<ChannelLinkModes> modes)
{
    ClearSourcesFromChannels(client, clashes);
    linkModes.set(modes);
    // A request always names a channel 0 to 8; any other receives nothing.
    if (channel < 0 || channel >= (std::int64_t) channels.size())
        return;
    channels[(std::size_t) channel]->channelInputSource.setAsync(source);
    const int s = (int) source;
    if (s < 0 || s >= (int) inputSources.size())
        return;
    auto& colour = inputSources[(std::size_t) s]->inputColour;
    // A source that already has a colour keeps it. One without takes the first free colour, or
    // stays as it is if none is left.
    if (colour.get().getARGB() == noSourceColour)
        if (const auto free = firstFreeSourceColour(client))
            colour.setAsync(*free);
}

// Shared layout for both models. stripX holds offsets inside a band of stripBand pixels centred in
// the panel, and a negative offset leaves that strip unplaced. The compact form lays out three
// single inputs, one link button and one pair tile instead of four, three and three.
void AudioSetupPanel::layoutCommon(int stripBand, const std::vector<int>& stripX, int firstRowWidth, bool compact)
{
    const int w = getWidth(), h = getHeight();
    reassignDialog->setBounds(0, 0, w, h);
    const int t = juce::jmin(h, 279);
    colourPopup->setBounds(0, 0, w, t);
    stripArea = { 0, 0, w, t };
    sourceArea = { 0, t, w, h - t };

    const int x0 = (w - stripBand) / 2;
    for (int i = 0; i < (int) strips.size() && i < (int) stripX.size(); ++i)
        if (stripX[(std::size_t) i] >= 0)
            strips[(std::size_t) i]->setBounds(x0 + stripX[(std::size_t) i], 0, 78, juce::jmin(h, 238));

    auto rest = sourceArea;
    auto row = rest.removeFromTop(juce::jmin(rest.getHeight(), 145));
    row = row.withSizeKeepingCentre(juce::jmin(row.getWidth(), firstRowWidth), row.getHeight());
    const int rowH = row.getHeight();
    std::array<juce::Rectangle<int>, 4> comboBounds {};
    const int combos = compact ? 3 : 4;
    for (int k = 0; k < combos; ++k)
    {
        // removeFromLeft gives only what is left, so a narrow row shrinks its last tiles, down to
        // zero, rather than overlapping them.
        comboBounds[(std::size_t) k] = row.removeFromLeft(78);
        if (auto* tile = sourceTile(k))
            tile->setBounds(comboBounds[(std::size_t) k]);
        if (k == combos - 1)
            break;
        auto gap = row.removeFromLeft(33);
        const bool hasButton = ! compact || k == 0;
        if (hasButton && k < (int) linkButtons.size())
        {
            // In a full gap of 33 the inset is (33 - 26) / 2 = 3, so the button is 27 wide. It
            // starts 93 - 45 = 48 below the top of a full-height row.
            const int inset = (gap.getWidth() - 26) / 2;
            const int top = juce::jmin(rowH, 93) - juce::jmin(rowH, 45);
            linkButtons[(std::size_t) k]->setBounds(gap.getX() + inset, gap.getY() + top,
                                                    juce::jmax(0, gap.getWidth() - 2 * inset), juce::jmin(rowH, 20));
        }
    }
    const int pairs = compact ? 1 : 3;
    for (int k = 0; k < pairs && k < (int) linkedSources.size(); ++k)
    {
        const auto& a = comboBounds[(std::size_t) k];
        const auto& b = comboBounds[(std::size_t) k + 1];
        // Covers both single tiles and the gap between them, 78 + 33 + 78 = 189 at full width, so
        // the pair stands exactly where the singles it replaces were.
        linkedSources[(std::size_t) k]->setBounds(a.getX(), a.getY(), b.getRight() - a.getX(), a.getHeight());
    }

    LayoutOtherSources(rest.removeFromTop(juce::jmin(rest.getHeight(), 145)));
    hintLabel.setBounds(rest.removeFromBottom(juce::jmin(rest.getHeight(), 86)));
}

void AudioSetupPanel::LayoutOtherSources(juce::Rectangle<int> row)
{
    if (sources.empty())
        return;
    struct Slot
    {
        int code, width, gap;
    };
    std::vector<Slot> slots;
    int x = row.getX();
    if (showsVirtualSources(output.outputMultiMode.get()))
    {
        x += juce::jmin(row.getWidth(), 100);
        // Each slot is source code, tile width and the gap after it. Source 8 narrows from 78 to
        // 46 here to make room for tiles 12 to 15.
        slots = { { 10, 78, 42 }, { 7, 78, 8 }, { 8, 46, 8 }, { 12, 46, 8 }, { 13, 46, 8 },
                  { 14, 46, 8 },  { 15, 46, 42 }, { 9, 78, 23 }, { 11, 78, 0 } };
    }
    else
    {
        // 482 is the full width of the five tiles and four gaps, 5 * 78 + 4 * 23, so the row sits
        // centred.
        x += (row.getWidth() - 482) / 2;
        slots = { { 10, 78, 23 }, { 7, 78, 23 }, { 8, 78, 23 }, { 9, 78, 23 }, { 11, 78, 0 } };
    }
    const int right = row.getRight();
    bool first = true;
    for (const auto& slot : slots)
    {
        auto* tile = sourceTile(slot.code);
        // A source without a tile takes neither width nor gap, so the following ones close up.
        if (tile == nullptr)
            continue;
        // Later tiles are cut at the row's right edge: with 50 pixels left, a tile of 78 becomes
        // 50 wide and the rest get 0.
        const int width = first ? slot.width : juce::jlimit(0, slot.width, right - x);
        tile->setBounds(x, row.getY(), width, row.getHeight());
        x += width;
        x += juce::jlimit(0, slot.gap, juce::jmax(0, right - x));
        first = false;
    }
}

AudioSetupPanelBravix::~AudioSetupPanelBravix() = default;

void AudioSetupPanelBravix::AddStrip(int index, sigslot::signal_st<int>& audioSetupSignal)
{
    addStrip(index, audioSetupSignal, audiosetup::Model::large);
}

void AudioSetupPanelBravix::AddSource(InputSourceType kind)
{
    addSource(kind, audiosetup::Model::large);
}

void AudioSetupPanelBravix::resized()
{
    std::vector<int> x;
    for (int i = 0; i < 9; ++i)
        x.push_back(i <= 5 ? 86 * i : 537 + 86 * (i - 6));
    layoutCommon(792, x, 411, false);
}

AudioSetupPanelTamlo::~AudioSetupPanelTamlo() = default;

void AudioSetupPanelTamlo::AddStrip(int index, sigslot::signal_st<int>& audioSetupSignal)
{
    addStrip(index, audioSetupSignal, audiosetup::Model::compact);
}

void AudioSetupPanelTamlo::AddSource(InputSourceType kind)
{
    addSource(kind, audiosetup::Model::compact);
}

void AudioSetupPanelTamlo::resized()
{
    std::vector<int> x;
    for (int i = 0; i < 9; ++i)
        x.push_back(i <= 3 ? 87 * i : i >= 6 ? 418 + 87 * (i - 6) : -1);
    layoutCommon(672, x, 303, true);
}

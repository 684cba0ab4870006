/*
 * Runs the panels that show one channel's configuration: header icons for its source, a main page
 * with sub-pages, and stepping between channels. OnChannelChanged is the hub: it sends a new index
 * to the console, drops the old listeners, fetches the channel and source records and binds to
 * them. In the shared panel, binding calls the source handler by hand, which brings icons and
 * pages up to date. A choice made on the console comes in through valueChanged and goes into
 * channelIndex. The streaming panel follows the same path without listeners on the records, so it
 * reads them only when UpdatePages runs.
 */
#include "ui/console/channel_config/ChanConfigVariants.h"

#include "console/ConsoleDomains.h"
#include "console/SvIds.h"
#include "session/ChannelInputState.h"
#include "ui/console/audio_setup/SourceIcons.h"
#include "ui/console/channel_config/ChannelConfigArtwork.h"
#include "ui/kit/Palette.h"

namespace {

// Callers move and recolour what they get, so they are given a copy and the shared icon keeps its
// own look. A null icon gives null.
std::unique_ptr<juce::Drawable> copyOf(const Icon& icon)
{
    return icon != nullptr ? icon->createCopy() : nullptr;
}

// The badge of a linked pair of combo inputs: the two digit discs side by side, 41 wide.
std::unique_ptr<juce::Drawable> pairBadge(int first, int height)
{
    auto composite = std::make_unique<juce::DrawableComposite>();
    const juce::Rectangle<float> box(0.0f, 0.0f, 41.0f, (float) height);
    // The invisible frame fills the whole box. A composite's drawable bounds are the union of its
    // children, so without it the badge would be fitted by its discs alone and lose the margin
    // above and below them.
    auto frame = std::make_unique<juce::DrawableRectangle>();
    frame->setRectangle(juce::Parallelogram<float>(box));
    frame->setFill(juce::Colours::transparentBlack);
    composite->addAndMakeVisible(frame.release());
    for (int k = 0; k < 2; ++k)
        if (auto disc = copyOf(audiosetup::digitDisc(first + k)))
        {
            // Discs 21 wide at 0 and 20 overlap by one and end at 41. At height 24 they sit 1.5
            // from the top, at height 25 they sit 2.
            const float x = k == 0 ? 0.0f : 20.0f;
            disc->setTransformToFit(juce::Rectangle<float>(x, ((float) height - 21.0f) / 2.0f, 21.0f, 21.0f),
                                    juce::RectanglePlacement::centred);
            composite->addAndMakeVisible(disc.release());
        }
    composite->setContentArea(box);
    composite->setBoundingBox(juce::Parallelogram<float>(box));
    return composite;
}

// Takes -1 as well as 0 to 8, so the console may report that value and have it passed on; -2 or 9
// is refused.
bool validSelection(int index)
{
    return index >= -1 && index <= 8;
}

} // namespace

// ---------------------------------------------------------------------------------------------
ChanConfigBravixTamloShared::ChanConfigBravixTamloShared(
    int t, SyncMultiClient& c, sigslot::signal_st<bool>& visible, Property_Base<int>& index, Property_Base<UID>& device,
    Property_Base<bool>& sourceBeyondCombo4, GUIInfo& guiInfo, Property_Base<bool>& onHosted,
    Property_Base<bool>& dialogHidden, ProcessingProperties& channelSet, ProcessingProperties& hostedSet,
    Property_Base<bool>& hostedSupported, Property_Base<bool>& hostedLevelDisplay)
    : ChanConfigCompBase(t, c, visible, index, device, sourceBeyondCombo4, guiInfo, onHosted, channelSet, hostedSet,
                         hostedSupported, hostedLevelDisplay)
{
    overwritePrompt = std::make_unique<SVDialogPopup>(DialogLayout::card, dialogHidden);
    auto& prompt = overwritePrompt->getContent();
    if (auto sign = chanconfig::warningSign())
    {
        // The sign takes the same colour as the Overwrite button below.
        sign->replaceColour(juce::Colour(0xffd12a2a), juce::Colour(0xffc69b02));
        prompt.SetIcon(std::move(sign));
    }
    prompt.buttonCount = 2;
    prompt.button2->setVisible(true);
    prompt.button3->setVisible(false);
    prompt.button1->SetText("Overwrite");
    prompt.button1->colour = juce::Colour(0xffc69b02);
    prompt.button2->SetText("Cancel");
    prompt.button2->colour = juce::Colour(0x00000000);
    prompt.SetMessage("Preset name already exists.\nOverwrite?");
    prompt.resized();
    overwritePrompt->showSignal(false);
    addChildComponent(*overwritePrompt);

    setOpaque(false);
    colourPickButton->setVisible(true);
    // This listener stays for the panel's whole life, while those on the channel and its source
    // come and go with the selection.
    systemChannelSelected.addListener(static_cast<SyncPropertyBase<int>::Listener*>(this));

    connections.emplace_back(askOverwrite.connect([this](const Actions& a) { ShowOverwritePrompt(a); }));
    connections.emplace_back(colourPicked.connect([this](juce::Colour col) {
        if (isCurrentModel())
            RecolourIcons(col);
    }));
}

// Cuts each route back into the panel before its members go. The flag falls first, so a click
// still waiting in the message queue does nothing.
ChanConfigBravixTamloShared::~ChanConfigBravixTamloShared()
{
    *alive = false;
    systemChannelSelected.removeListener(static_cast<SyncPropertyBase<int>::Listener*>(this));
    connections.clear();
    // A virtual call in a destructor runs this class's own version, which is the one that knows
    // both records.
    UnbindListeners();
}

void ChanConfigBravixTamloShared::PostBackClick()
{
    // The click comes round later: a panel gone by then clicks nothing.
    juce::MessageManager::callAsync([this, weak = std::weak_ptr<bool>(alive)] {
        // The lock fails once the flag is destroyed, and the value is already false while the
        // destructor runs. The weak pointer keeps a queued message from prolonging the flag's
        // life.
        if (auto a = weak.lock(); a && *a)
            GoBack();
    });
}

// UpdatePages runs at once with the page still open, so the enabled states follow the new device
// before the posted click arrives.
void ChanConfigBravixTamloShared::OnHostedProductChanged()
{
    PostBackClick();
    UpdatePages();
}

void ChanConfigBravixTamloShared::OnChannelChanged(int index)
{
    if (! isCurrentModel())
        return;
    // The console's own choice is not sent back: by the time it would arrive the console may
    // have chosen another.
    if (systemChannelSelected.get() != index)
        systemChannelSelected.setAsync(index);
    // An index refused here has already gone to the console; the previous channel stays bound and
    // on show.
    if (! chanconfig::isChannel(index))
        return;
    // Must come before the two records are replaced: it reaches the old ones through these
    // pointers, and listeners left on them would go on calling this panel.
    UnbindListeners();
    channel = views.channel(index);
    const int s = (int) channel->channelInputSource.get();
    sourceRecord = views.source(s);
    // Binding shows the channel: its icons, its pages and the tab's refresh.
    BindListeners();
}

void ChanConfigBravixTamloShared::BindListeners()
{
    if (! isCurrentModel())
        return;
    if (channel != nullptr)
        channel->channelInputSource.addListener(static_cast<SyncPropertyBase<InputSourceType>::Listener*>(this));
    if (sourceRecord != nullptr)
        sourceRecord->inputType.addListener(static_cast<SyncPropertyBase<InputModeType>::Listener*>(this));
    // The source's answer draws the icons (type included) and the pages once.
    if (channel != nullptr)
        valueChanged(channel->channelInputSource);
    else if (sourceRecord != nullptr)
        valueChanged(sourceRecord->inputType);
}

// Does not ask isCurrentModel, unlike BindListeners, so listeners come off even after the model
// has changed. Both pointers end up null, which makes a second call harmless to the listeners and
// stops UpdateIcons early.
void ChanConfigBravixTamloShared::UnbindListeners()
{
    if (channel != nullptr)
        channel->channelInputSource.removeListener(static_cast<SyncPropertyBase<InputSourceType>::Listener*>(this));
    if (sourceRecord != nullptr)
        sourceRecord->inputType.removeListener(static_cast<SyncPropertyBase<InputModeType>::Listener*>(this));
    channel.reset();
    sourceRecord.reset();
}

void ChanConfigBravixTamloShared::valueChanged(SyncPropertyBase<InputSourceType>& p)
{
    if (! isCurrentModel() || channel == nullptr || &p != &channel->channelInputSource)
        return;
    // A source the console gives the open channel: its type and colour are the header's now.
    if (auto now = views.source((int) channel->channelInputSource.get()); now != sourceRecord)
    {
        // The listener moves from the old source to the new one; otherwise a type change on a
        // source no longer open would still call here.
        if (sourceRecord != nullptr)
            sourceRecord->inputType.removeListener(static_cast<SyncPropertyBase<InputModeType>::Listener*>(this));
        sourceRecord = std::move(now);
        sourceRecord->inputType.addListener(static_cast<SyncPropertyBase<InputModeType>::Listener*>(this));
    }
    UpdateIcons();
    UpdatePages();
    if (! channelRefresh.blocked())
        channelRefresh(channelIndex.get());
}

// Only the icons depend on the input type; UpdatePages looks at the source number and the
// processing switches.
void ChanConfigBravixTamloShared::valueChanged(SyncPropertyBase<InputModeType>& p)
{
    if (! isCurrentModel() || sourceRecord == nullptr || &p != &sourceRecord->inputType)
        return;
    UpdateIcons();
}

void ChanConfigBravixTamloShared::valueChanged(SyncPropertyBase<int>& p)
{
    if (&p != &systemChannelSelected)
        return;
    // Comparing with channelIndex ends the round trip. If the console reports 3 while the dialog
    // is at 1, the index becomes 3, and OnChannelChanged(3) then finds systemChannelSelected
    // already at 3 and sends nothing.
    const int selected = systemChannelSelected.get();
    // The console's word on the selection; a channel it cannot have is not taken.
    if (validSelection(selected) && selected != channelIndex.get())
        channelIndex.set(selected);
}

std::unique_ptr<juce::Drawable> ChanConfigBravixTamloShared::MakeArt(const HeaderArt& art)
{
    switch (art.kind)
    {
        case HeaderArt::inputType: return copyOf(audiosetup::inputTypeIcon(art.arg));
        case HeaderArt::headset: return copyOf(audiosetup::headsetIcon());
        case HeaderArt::sourceIcon: return copyOf(audiosetup::stripSourceIcon(art.arg));
        case HeaderArt::digit: return copyOf(audiosetup::digitDisc(art.arg));
        case HeaderArt::pair: return pairBadge(art.arg, art.height);
        case HeaderArt::none: break;
    }
    return nullptr;
}

void ChanConfigBravixTamloShared::UpdateIcons()
{
    if (channel == nullptr || sourceRecord == nullptr)
        return;
    const int s = (int) channel->channelInputSource.get();
    const bool large = type == BaseSessionInfo::Bravix;
    const HeaderArt typeIcon { HeaderArt::inputType, (int) sourceRecord->inputType.get() };
    HeaderArt main, glyph;
    // Sources 0, 1 and 4 look alike on both consoles. Source 2 is a numbered input on the large
    // one and the headset on the compact one, while 3, 5 and 6 have art on the large one only.
    // Where a case sets nothing, both arts stay none and DrawArt skips them.
    switch (s)
    {
        case 0: case 1:
            main = typeIcon;
            glyph = { HeaderArt::digit, s + 1 };
            break;
        case 2:
            main = large ? typeIcon : HeaderArt { HeaderArt::headset };
            if (large)
                glyph = { HeaderArt::digit, 3 };
            break;
        case 3:
            if (large)
            {
                main = typeIcon;
                glyph = { HeaderArt::digit, 4 };
            }
            break;
        case 4:
            main = typeIcon;
            glyph = { HeaderArt::pair, 1, 24 };
            break;
        case 5: case 6:
            if (large)
            {
                main = typeIcon;
                // Source 5 starts its badge at digit 2 and shows 2 and 3; source 6 starts at 3 and
                // shows 3 and 4.
                glyph = { HeaderArt::pair, s - 3, 25 };
            }
            break;
        default:
            if (s >= 7 && s <= 15)
                main = { HeaderArt::sourceIcon, s };
            break;
    }
    // Taken before LayOutIcons overwrites them, so the old places can be repainted too.
    const auto iconBefore = iconArea, glyphBefore = digitBounds;
    const bool changed = main != mainArt || glyph != glyphArt || sourceRecord->inputColour.get() != iconColour;
    mainArt = main;
    glyphArt = glyph;
    // The record's colour wins here: one set through RecolourIcons lasts until the next
    // UpdateIcons.
    iconColour = sourceRecord->inputColour.get();
    LayOutIcons();
    // The same drawings in the same places need no repaint.
    if (changed || iconArea != iconBefore || digitBounds != glyphBefore)
        RepaintIcons(glyphBefore.getUnion(iconBefore));
}

void ChanConfigBravixTamloShared::RepaintIcons(juce::Rectangle<int> before)
{
    // Only the header's icon and its glyph change with the source; the rest of the face does not.
    auto area = iconArea.getUnion(digitBounds);
    if (! before.isEmpty())
        area = area.getUnion(before);
    repaint(area);
}

// Changes neither the art nor the layout. The colour is part of the picture key, so the next paint
// finds or makes a picture in the new colour.
void ChanConfigBravixTamloShared::RecolourIcons(juce::Colour c)
{
    if (c == iconColour)
        return;
    iconColour = c;
    RepaintIcons({});
}

void ChanConfigBravixTamloShared::DrawArt(juce::Graphics& g, const HeaderArt& art, juce::Rectangle<int> area,
                                          float scale)
{
    if (art.kind == HeaderArt::none || area.isEmpty() || ! g.clipRegionIntersects(area))
        return;
    // Anything that alters the pixels has to be in the key, the scale included; a value left out
    // would bring back a picture made for other conditions.
    const PictureKey key { art, iconColour.getARGB(), area.getWidth(), area.getHeight(), scale };
    auto found = pictures.find(key);
    if (found == pictures.end())
    {
        // Nine channels make a few dozen pictures at most; colours picked one after another
        // would make more, so the lot starts again past that.
        if (pictures.size() >= 48)
            pictures.clear();
        // Stays a null image when MakeArt has no drawing, and is kept like the others so that the
        // attempt is not repeated at each paint.
        juce::Image picture;
        if (auto drawing = MakeArt(art))
        {
            const auto drawn = chanconfig::drawnSourceColour(iconColour);
            drawing->replaceColour(juce::Colours::white, drawn);
            for (const auto& k : channelColours())
                drawing->replaceColour(k, drawn);
            picture = chanconfig::renderPicture(*drawing, { area.getWidth(), area.getHeight() }, scale);
        }
        found = pictures.emplace(key, std::move(picture)).first;
    }
    chanconfig::drawPicture(g, found->second, area.getPosition(), scale);
}

void ChanConfigBravixTamloShared::UpdatePages()
{
    // Both sub-pages open at once is no page: back to the main page, and the states read again.
    if (processorType.get() != ChannelProcessorType::none && openEffect.get() != ChannelFXTypes::None)
    {
        processorType.set(ChannelProcessorType::none);
        openEffect.set(ChannelFXTypes::None);
    }
    // Read after the reset above, so that the visibility below follows the corrected state.
    const bool procOpen = processorType.get() != ChannelProcessorType::none;
    const bool fxOpen = openEffect.get() != ChannelFXTypes::None;
    const bool sub = procOpen || fxOpen;
    closeButton->setVisible(! sub);
    backButton->setVisible(sub);
    if (sourceSetup != nullptr)
        sourceSetup->setVisible(! sub);
    if (sourceProcessing != nullptr)
        sourceProcessing->setVisible(! sub);
    processorPage->setVisible(procOpen && ! fxOpen);
    effectsPage->setVisible(fxOpen && ! procOpen);

    // A hosted input decides by itself and the channel's bypass and advanced switches are not
    // consulted. With neither a hosted input nor a channel, the enabled states stay as they were.
    if (channelOnHostedInput.get() && hostedDeviceSupported.get())
    {
        effectsPage->setEnabled(false);
        processorPage->setEnabled(true);
    }
    else if (channel != nullptr)
    {
        const int s = (int) channel->channelInputSource.get();
        const bool bypass = channel->channelBypassProcessing.get();
        const bool advanced = channel->channelAdvancedProcessing.get();
        // Source 11 has to be tested before the range 7 to 15 that contains it. The remaining
        // sources, 0 to 6 among them, can use effects: source 4 with bypass and advanced both off
        // has the effects page enabled and the processor page disabled.
        if (s == 11)
        {
            effectsPage->setEnabled(false);
            processorPage->setEnabled(false);
        }
        else if (s >= 7 && s <= 15)
        {
            effectsPage->setEnabled(false);
            processorPage->setEnabled(advanced && ! bypass);
        }
        else
        {
            effectsPage->setEnabled(! bypass);
            processorPage->setEnabled(advanced && ! bypass);
        }
    }
    // A disabled page is faded, not hidden. isEnabled also counts the parents, so a page inside a
    // disabled panel fades as well.
    for (juce::Component* page : { static_cast<juce::Component*>(effectsPage.get()),
                                    static_cast<juce::Component*>(processorPage.get()) })
        page->setAlpha(page->isEnabled() ? 1.0f : 0.4f);
    // The face's backdrops show on the main page only: the face is redrawn when that changes.
    const bool backdrops = processorType.get() == ChannelProcessorType::none && openEffect.get() == ChannelFXTypes::None;
    if (backdrops != backdropsShown)
    {
        backdropsShown = backdrops;
        repaint();
    }
}

void ChanConfigBravixTamloShared::OnOpenEffectChanged(ChannelFXTypes)
{
    if (! isCurrentModel())
        return;
    // Closes the processor page before UpdatePages looks. If both were still open, it would reset
    // both, and the effect just opened would close again.
    processorType.set(ChannelProcessorType::none);
    UpdatePages();
}

// A channel without a source is passed over when stepping. i indexes channels directly, so it must
// be a valid position; the two stepping methods pass 0 to 8.
bool ChanConfigBravixTamloShared::IsSelectable(int i) const
{
    return channels[(std::size_t) i]->channelInputSource.get() != InputSourceType::none;
}

// Counted from zero: stepping forward from 3 tries 6 next, and stepping back from 6 tries 3.
bool ChanConfigTamlo::IsSelectable(int i) const
{
    return i != 4 && i != 5 && ChanConfigBravixTamloShared::IsSelectable(i);
}

void ChanConfigBravixTamloShared::SelectPreviousChannel()
{
    const int c = juce::jlimit(-1, 8, channelIndex.get());
    // Adding 8 is one step back modulo 9 without going negative: 3 gives 11 % 9 = 2, and 0 gives
    // 8.
    int candidate = (c + 8) % 9;
    // Nine candidates at most: with no channel to go to the channel stays.
    for (int tries = 0; tries < 9 && ! IsSelectable(candidate); ++tries)
        candidate = candidate == 0 ? 8 : candidate - 1;
    // Nine steps lead back to the first candidate, so this test fails only when no channel can be
    // selected.
    if (! IsSelectable(candidate))
        candidate = channelIndex.get();
    // The pages close before the index changes, and they close even when the candidate is the
    // channel already open.
    ClosePages();
    channelIndex.set(candidate);
}

void ChanConfigBravixTamloShared::SelectNextChannel()
{
    const int c = juce::jlimit(-1, 8, channelIndex.get());
    // From -1 this starts at channel 0, and from 8 it wraps round to 0.
    int candidate = (c + 1) % 9;
    for (int tries = 0; tries < 9 && ! IsSelectable(candidate); ++tries)
        candidate = (candidate + 1) % 9;
    if (! IsSelectable(candidate))
        candidate = channelIndex.get();
    ClosePages();
    channelIndex.set(candidate);
}

void ChanConfigBravixTamloShared::ShowOverwritePrompt(const Actions& actions)
{
    if (! isCurrentModel())
        return;
    auto& prompt = overwritePrompt->getContent();
    // Both actions are replaced at each showing, so the buttons never run those of an earlier
    // request.
    prompt.button1Function = actions[0];
    prompt.button2Function = actions[1];
    // Children added after the constructor would otherwise lie over the prompt. The false argument
    // leaves the keyboard focus where it is.
    overwritePrompt->toFront(false);
    overwritePrompt->showSignal(true);
}

void ChanConfigBravixTamloShared::paint(juce::Graphics& g)
{
    if (! isCurrentModel())
        return;
    ChanConfigCompBase::paint(g);
    const float scale = chanconfig::pixelScale(g);
    DrawArt(g, mainArt, iconArea, scale);
    DrawArt(g, glyphArt, digitBounds, scale);
}

void ChanConfigBravixTamloShared::resized()
{
    ChanConfigCompBase::resized();
    overwritePrompt->setBounds(getLocalBounds());
    if (pageDots != nullptr)
        pageDots->setBounds(dotsArea);
    if (sourceSetup != nullptr)
        sourceSetup->setBounds(leftPanel);
    if (sourceProcessing != nullptr)
        sourceProcessing->setBounds(rightPanel);
    LayOutIcons();
}

void ChanConfigBravixTamloShared::LayOutIcons()
{
    // Starts from the full slot each time, so insets do not add up over repeated calls. Without a
    // channel the slot stays whole and there is no glyph area.
    iconArea = { getWidth() / 2 - 42, 2, 85, 60 };
    digitBounds = {};
    if (channel == nullptr)
        return;
    const int s = (int) channel->channelInputSource.get();
    if (! chanconfig::isSource(s))
        return;
    const bool large = type == BaseSessionInfo::Bravix;
    // Has to agree with UpdateIcons: a source that gets a glyph there needs split here, since
    // digitBounds is otherwise empty and DrawArt leaves the glyph out.
    enum { split, inset7, inset12, unchanged } rule = unchanged;
    if (s == 0 || s == 1 || s == 4)
        rule = split;
    else if (s == 2)
        rule = large ? split : inset7;
    else if (s == 3 || s == 5 || s == 6)
        rule = large ? split : unchanged;
    else if (s <= 11)
        rule = inset7;
    else
        rule = large ? inset12 : inset7;

    const auto a = iconArea;
    switch (rule)
    {
        case split:
        {
            // The glyph goes left and the icon right, each with a margin of 5. In a panel 800 wide
            // the slot starts at 358 and half is 42, so the glyph gets 363, 7, 32 by 50 and the
            // icon 405, 7, 33 by 50.
            const int half = a.getWidth() / 2;
            digitBounds = { a.getX() + 5, a.getY() + 5, juce::jmax(half - 10, 0), juce::jmax(a.getHeight() - 10, 0) };
            iconArea = { a.getX() + half + 5, a.getY() + 5, juce::jmax(a.getWidth() - half - 10, 0),
                         juce::jmax(a.getHeight() - 10, 0) };
            break;
        }
        case inset7: iconArea = a.reduced(7); break;
        case inset12: iconArea = a.reduced(12); break;
        case unchanged: break;
    }
}

// ---------------------------------------------------------------------------------------------
ChanConfigVocalo::ChanConfigVocalo(SyncMultiClient& c, sigslot::signal_st<bool>& visible, Property_Base<int>& index,
                                   Property_Base<UID>& device, Property_Base<bool>& sourceBeyondCombo4,
                                   GUIInfo& guiInfo, Property_Base<bool>& onHosted, ProcessingProperties& channelSet,
                                   ProcessingProperties& hostedSet, Property_Base<bool>& hostedSupported,
                                   Property_Base<bool>& hostedLevelDisplay)
    : ChanConfigCompBase(BaseSessionInfo::Vocalo, c, visible, index, device, sourceBeyondCombo4, guiInfo, onHosted,
                         channelSet, hostedSet, hostedSupported, hostedLevelDisplay),
      selectedChannel(c, SyncPath { SvIds::SYSTEM }, SvIds::systemChannelSelected,
                      ConsoleDomains::systemChannelSelected, 0)
{
    // The console's choices are read through selectedChannel, while OnChannelChanged sends the
    // dialog's own through systemChannelSelected.
    selectedChannel.addListener(static_cast<SyncPropertyBase<int>::Listener*>(this));
}

ChanConfigVocalo::~ChanConfigVocalo()
{
    selectedChannel.removeListener(static_cast<SyncPropertyBase<int>::Listener*>(this));
    connections.clear();
}

// The records are kept but not listened to, as BindListeners is empty in this class; a later
// change in them shows at the next UpdatePages.
void ChanConfigVocalo::OnChannelChanged(int index)
{
    if (! isCurrentModel())
        return;
    if (systemChannelSelected.get() != index)
        systemChannelSelected.setAsync(index);
    if (! chanconfig::isChannel(index))
        return;
    channel = views.channel(index);
    const int s = (int) channel->channelInputSource.get();
    sourceRecord = views.source(s);
    UpdatePages();
}

void ChanConfigVocalo::valueChanged(SyncPropertyBase<int>& p)
{
    if (! isCurrentModel() || &p != &selectedChannel)
        return;
    if (validSelection(selectedChannel.get()))
        channelIndex.set(selectedChannel.get());
}

void ChanConfigVocalo::UpdatePages()
{
    if (! isCurrentModel())
        return;
    const bool procOpen = processorType.get() != ChannelProcessorType::none;
    closeButton->setVisible(! procOpen);
    if (sourceSetup != nullptr)
        sourceSetup->setVisible(! procOpen);
    if (sourceProcessing != nullptr)
        sourceProcessing->setVisible(! procOpen);
    backButton->setVisible(procOpen);
    processorPage->setVisible(procOpen);
    // Only the advanced switch counts here; bypass is not consulted as it is in the shared panel.
    // Without a channel the page keeps its last state.
    if (channel != nullptr)
    {
        processorPage->setEnabled(channel->channelAdvancedProcessing.get());
        processorPage->setAlpha(processorPage->isEnabled() ? 1.0f : 0.4f);
    }
    repaint();
}

void ChanConfigVocalo::paint(juce::Graphics& g)
{
    if (isCurrentModel())
        ChanConfigCompBase::paint(g);
}

void ChanConfigVocalo::resized()
{
    ChanConfigCompBase::resized();
    if (sourceSetup != nullptr)
        sourceSetup->setBounds(leftPanel);
    if (sourceProcessing != nullptr)
        sourceProcessing->setBounds(rightPanel);
}

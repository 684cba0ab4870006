/*
 * Ties the selected pad's mixer mode and trigger mode, and the console's ducking depth, to the
 * controls that show and change them. A change of the selected index runs SetPad, which moves the
 * page's listeners to the new pad and refreshes the controls from its values. Clicks on tiles and
 * trigger buttons only write to the pad's properties; the controls change their look when those
 * properties notify the page. Depth goes both ways, and a blocked connection keeps a received
 * depth from being sent again. The base constructor leaves modeSelector and fadePage empty, so the
 * model classes build them and then call UpdateMixerMode once more.
 */
#include "ui/console/pads/PadsMixerPage.h"

#include "console/ConsoleDomains.h"
#include "console/SvIds.h"
#include "ui/console/pads/PadLabels.h"
#include "ui/kit/AccessibleControl.h"
#include "ui/kit/Fonts.h"
#include "ui/kit/Palette.h"

#include <cmath>
#include <utility>

namespace mixerPage {

using MixerMode = SvSyncTypes::Pad::MixerMode;
using TriggerMode = SvSyncTypes::Pad::TriggerMode;

// The line break is part of the text: paint draws the help in at most two lines, and this sets
// where they split.
const char* const largeDuckingHelp = "Ducking will temporarily lower the level of other channels while sound is "
                                     "present in the\nhost's microphone (Microphone 1).";
const char* const streamingDuckingHelp = "Ducking will temporarily lower the level of other channels while sound is "
                                         "present\nin the microphone.";

} // namespace mixerPage

PadsMixerPage::PadsMixerPage(SvSyncTypes::SoundPads& pads, Property_Base<int>& selected,
                             juce::AudioFormatManager& formats, Session& devices,
                             Property_Base<BaseSessionInfo::UID>& currentDevice, PadAssigner& assigner,
                             Property_Base<int>& importPadIndex, FilePlayer& player, sigslot::signal_st<>& stopPreview,
                             SyncMultiClient& client, juce::String help)
    : duckingHelp(std::move(help)),
      trashTalkHelp("While pressed, Trash Talk will mute the audio output to remote guests meaning\nthey won't be able "
                    "to hear you or your guests in the same room."),
      soundPads(pads), selectedPad(selected)
{
    // Most of the constructor's arguments are only passed on to this page; the mixer page itself
    // keeps just the pads and the selected index.
    censorPage = std::make_unique<CensorPage>(pads, selected, formats, devices, currentDevice, assigner, importPadIndex,
                                              player, stopPreview);
    // A depth the console cannot be set to is not shown (its domain keeps it out), and so never
    // sent back clamped.
    duckerDepth = std::make_unique<SyncProperty<float>>(client, SyncPath { SvIds::DUCKER }, SvIds::duckerDepth,
                                                        ConsoleDomains::duckerDepth, 0.0f);
    // The depth handlers clamp to minimumDepth and maximumDepth. If these drifted from the
    // property's domain, the control could offer depths the domain does not hold, so a mismatch
    // stops the build.
    static_assert(ConsoleDomains::duckerDepth.lowest == minimumDepth && ConsoleDomains::duckerDepth.highest == maximumDepth,
                  "the depth control's ends are the depth's domain");
    depthValue = std::make_unique<DraggableValueLabel>(juce::translate("Depth"), minimumDepth, maximumDepth, 0.1f, 1);
    momentaryButton = std::make_unique<TriggerModeButton>(0);
    latchingButton = std::make_unique<TriggerModeButton>(1);

    setOpaque(false);
    addAndMakeVisible(*censorPage);
    for (auto* b : { momentaryButton.get(), latchingButton.get() })
    {
        b->addListener(this);
        addAndMakeVisible(*b);
    }

    setUpPadTitle(depthTitle, juce::translate("Depth"), 20.0f);
    addAndMakeVisible(depthTitle);
    setUpPadTitle(*depthValue, depthValue->getText(), 40.0f);
    // A double click opens the editor and a single click does not, which leaves a plain press free
    // for dragging. Losing focus keeps the typed text instead of discarding it.
    depthValue->setEditable(false, true, false);
    addAndMakeVisible(*depthValue);
    depthValue->addListener(this);
    setUpPadTitle(depthUnit, juce::translate("dB"), 20.0f);
    addAndMakeVisible(depthUnit);
    // The longest depth with one decimal, -12.0, has five characters.
    depthValue->maximumInputLength = 5;
    depthValue->allowedCharacters = "-1234567890.";

    depthConnection = depthValue->value.changed.connect([this](float v) { OnDepthLabelChanged(v); });
    padConnection = selectedPad.changed.connect([this](int i) { SetPad(i); });
    // UpdateMixerMode is virtual, but during this constructor the base version runs, and it finds
    // no tiles and no fade page. That is why the model classes call it again at the end of their
    // own constructors.
    SetPad(selectedPad.get());

    duckerDepth->addListener(this);
    // Called by hand so that the label starts with the depth the property already holds, without
    // waiting for a change.
    valueChanged(*duckerDepth);
}

PadsMixerPage::~PadsMixerPage()
{
    // The signals are cut first so that no handler runs on a half-destroyed page. The listeners
    // come off next, while the pad, the depth property and the controls still exist; only then are
    // the controls deleted.
    depthConnection.disconnect();
    padConnection.disconnect();
    DisconnectPad();
    duckerDepth->removeListener(this);
    for (auto* b : { momentaryButton.get(), latchingButton.get() })
        b->removeListener(this);
    depthValue->removeListener(this);
    if (modeSelector != nullptr)
        for (auto& tile : modeSelector->tiles)
            tile->removeListener(this);
    momentaryButton.reset();
    latchingButton.reset();
    depthValue.reset();
    duckerDepth.reset();
    censorPage.reset();
    fadePage.reset();
    backChannelPage.reset();
    modeSelector.reset();
}

// Needs modeSelector to be set, as it is used unchecked. The selector's list owns the tile. The
// tile is not made a child component here; the Vocalo class does that itself.
void PadsMixerPage::AddTile(int mode)
{
    modeSelector->tiles.push_back(std::make_unique<MixModeItem>(mode));
    modeSelector->tiles.back()->addListener(this);
}

// A null page just removes the current one. With a pad bound, the mode update decides at once
// whether the new page shows: the large consoles' override hides it unless the mode is
// BackChannel, while the base version leaves it alone. The closing resized() gives the page its
// bounds.
void PadsMixerPage::SetBackChannelPage(std::unique_ptr<BackChannelPage> page)
{
    if (backChannelPage != nullptr)
        removeChildComponent(backChannelPage.get());
    backChannelPage = std::move(page);
    if (backChannelPage != nullptr)
    {
        addAndMakeVisible(*backChannelPage);
        if (pad != nullptr)
            UpdateMixerMode();
        resized();
    }
}

// Does nothing when no pad is bound, so it may be called at any time. The pad is shared and may
// outlive this page, so both listeners must come off before the pointer is dropped.
void PadsMixerPage::DisconnectPad()
{
    if (pad == nullptr)
        return;
    pad->padMixerMode.removeListener(this);
    pad->padMixerTriggerMode.removeListener(this);
    pad.reset();
}

// A negative index leaves the earlier pad bound and shown. Otherwise the old pad is released
// before the new one is fetched, so the page listens to one pad at a time, and both update methods
// are called by hand to show the new pad's present values.
void PadsMixerPage::SetPad(int index)
{
    if (index < 0)
        return;
    DisconnectPad();
    pad = soundPads.get(index);
    if (pad != nullptr)
    {
        pad->padMixerMode.addListener(this);
        pad->padMixerTriggerMode.addListener(this);
        UpdateMixerMode();
    }
    UpdateTriggerMode();
}

void PadsMixerPage::valueChanged(SyncPropertyBase<SvSyncTypes::Pad::MixerMode>&)
{
    UpdateMixerMode();
}

void PadsMixerPage::valueChanged(SyncPropertyBase<SvSyncTypes::Pad::TriggerMode>&)
{
    UpdateTriggerMode();
}

void PadsMixerPage::valueChanged(SyncPropertyBase<float>&)
{
    // The console's depth shows, also when the number is unchanged (the text may hold a typed one).
    // Only a drag or the wheel writes the depth: what the console gave is shown, not sent back.
    const sigslot::connection_blocker shownOnly(depthConnection);
    depthValue->value.setAlways(duckerDepth->get());
}

void PadsMixerPage::UpdateMixerMode()
{
    if (pad == nullptr)
        return;
    // Tiles carry the enum's number, so the mode is compared as an int here and cast back in
    // buttonClicked.
    const int m = (int) pad->padMixerMode.get();
    if (modeSelector != nullptr)
        for (auto& tile : modeSelector->tiles)
        {
            // exchange stores the new state and returns the old one, so the accessibility notice
            // goes only to tiles that flip. Going from mode 0 to mode 2 notifies those two tiles
            // and leaves the others quiet.
            const bool was = std::exchange(tile->selected, tile->mode == m);
            tile->background = paletteColour(tile->selected ? 112 : 111);
            tile->nameLabel.setColour(juce::Label::textColourId, paletteColour(tile->selected ? 65 : 64));
            tile->repaint();
            if (was != tile->selected)
                AccessibleControl::changed(*tile);
        }
    // The censor page exists from the start of the constructor, but the fade page is still null
    // when the base constructor first gets here, hence the check on that one alone.
    censorPage->setVisible(m == (int) mixerPage::MixerMode::Censor);
    if (fadePage != nullptr)
        fadePage->setVisible(m == (int) mixerPage::MixerMode::FadeInOut);
    // Kept as a member because paint reads it to choose the help text and to outline the depth
    // box.
    ducking = m == (int) mixerPage::MixerMode::Ducking;
    for (juce::Component* c : { (juce::Component*) &depthTitle, (juce::Component*) depthValue.get(),
                                (juce::Component*) &depthUnit })
        c->setVisible(ducking);
    // trashTalk is set by the large consoles' override before it calls this method; on the
    // streaming console it stays false.
    setDescription(ducking ? duckingHelp : trashTalk ? trashTalkHelp : juce::String());
    repaint();
}

// Without a selection or a pad the buttons keep their last look. A mode that is neither of the two
// would leave both unselected.
void PadsMixerPage::UpdateTriggerMode()
{
    if (selectedPad.get() != -1 && pad != nullptr)
    {
        const auto t = pad->padMixerTriggerMode.get();
        momentaryButton->selected = t == mixerPage::TriggerMode::Momentary;
        latchingButton->selected = t == mixerPage::TriggerMode::Latching;
        for (auto* b : { momentaryButton.get(), latchingButton.get() })
        {
            b->label.setColour(juce::Label::textColourId, paletteColour(b->selected ? 65 : 64));
            b->repaint();
        }
    }
    repaint();
}

// Sends the choice to the pad but does not touch the selected flags, which the update methods set
// from the property. A click on the mode already active sends nothing.
void PadsMixerPage::buttonClicked(juce::Button* b)
{
    if (pad == nullptr)
        return;
    if (b == momentaryButton.get() || b == latchingButton.get())
    {
        const auto mode = b == momentaryButton.get() ? mixerPage::TriggerMode::Momentary : mixerPage::TriggerMode::Latching;
        if (pad->padMixerTriggerMode.get() != mode)
            pad->padMixerTriggerMode.setAsync(mode);
        return;
    }
    if (modeSelector == nullptr)
        return;
    for (auto& tile : modeSelector->tiles)
        if (tile.get() == b)
        {
            const auto mode = (mixerPage::MixerMode) tile->mode;
            // A tile whose dragged flag is set is matched but changes nothing, so moving the strip
            // does not pick a mode.
            if (mode != pad->padMixerMode.get() && ! tile->dragged)
                pad->padMixerMode.setAsync(mode);
            return;
        }
}

// Runs on each unblocked change of the label's value. The value is clamped first, so -12.4 becomes
// -12.0, and is sent only if the property does not hold it already.
void PadsMixerPage::OnDepthLabelChanged(float depth)
{
    const float v = juce::jlimit(minimumDepth, maximumDepth, depth);
    if (v != duckerDepth->get())
        duckerDepth->setAsync(v);
}

// Handles typed text, which unlike a drag may be unreadable or out of range: "-3.5" is kept, and
// "-20" becomes -12.0.
void PadsMixerPage::labelTextChanged(juce::Label* l)
{
    if (l != depthValue.get())
        return;
    const auto typed = ParseNumberText(depthValue->getText(), depthValue->allowedCharacters);
    if (! typed)
    {
        // Puts the property's depth back in place of the unreadable text. OnDepthLabelChanged runs
        // on this too, but finds the value equal to the property's and sends nothing.
        depthValue->value.setAlways(duckerDepth->get());
        return;
    }
    const float v = juce::jlimit(minimumDepth, maximumDepth, *typed);
    // The label shows the number as it is kept (7 shows 0.0), also when it holds it already.
    depthValue->value.setAlways(v);
    duckerDepth->setAsync(v);
}

// Uses helpArea and depthBox as resized last computed them, and the flags as UpdateMixerMode last
// set them. The remaining modes draw nothing here, since their pages are child components.
void PadsMixerPage::paint(juce::Graphics& g)
{
    g.setFont(makeAppFont(0, 1.0f).withPointHeight(14.0f));
    g.setColour(paletteColour(64));
    if (trashTalk)
    {
        g.drawFittedText(trashTalkHelp, helpArea, juce::Justification::centred, 2);
    }
    else if (ducking)
    {
        g.drawFittedText(duckingHelp, helpArea, juce::Justification::centred, 2);
        g.setColour(paletteColour(70));
        g.strokePath(depthBox, juce::PathStrokeType(2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }
}

void PadsMixerPage::resized()
{
    const int w = getWidth();
    auto area = getLocalBounds();
    const int d = juce::jmax(0, w - 36);
    area.removeFromTop(22);
    const auto trigger = area.removeFromTop(46);
    // The momentary button gets its width first and the latching one takes what is left. At width
    // 640, d is 604 and both are 280 wide, at x 18 and 342. At width 400, d is 364, so momentary
    // keeps 280 and latching shrinks to 84.
    const int m = juce::jmin(d, 280);
    latchingButton->setBounds(18, trigger.getY(), juce::jmin(d - m, 280), trigger.getHeight());
    momentaryButton->setBounds(18 + d - m, trigger.getY(), m, trigger.getHeight());
    const auto selectorRow = area.removeFromTop(135);
    if (modeSelector != nullptr)
        modeSelector->setBounds(18, selectorRow.getY() + 10, d, juce::jmax(0, selectorRow.getHeight() - 20));
    // On a page that is tall enough this is 22 + 46 + 135 = 203. The censor, fade and back-channel
    // pages all get the same area from here down, and their visibility decides which one is seen.
    const int y = area.getY();
    for (juce::Component* c : { (juce::Component*) censorPage.get(), (juce::Component*) fadePage.get(),
                                (juce::Component*) backChannelPage.get() })
        if (c != nullptr)
            c->setBounds(area);
    helpArea = { 0, y, w, 76 };
    const int x = (w - 170) / 2;
    depthTitle.setBounds(x, y + 120, 170, 45);
    depthBox.clear();
    depthBox.addRoundedRectangle((float) (x + 4), (float) (y + 124), 162.0f, 98.0f, 8.0f);
    // The label is sized for the widest value, so it does not change width while the depth moves.
    // A text width of 90 gives a margin of 40 and a label of 170 - 80 = 90.
    const int tw = (int) std::ceil(depthValue->getFont().getStringWidthFloat("-12.0"));
    const int margin = (170 - tw) / 2;
    depthValue->setBounds(x + margin, y + 165, juce::jmax(0, 170 - 2 * margin), 40);
    depthUnit.setBounds(x, y + 226, 170, 52);
}

// ---- the model classes

PadsMixerPageBravixTamlo::PadsMixerPageBravixTamlo(SvSyncTypes::SoundPads& pads, Property_Base<int>& selected,
                                                   juce::AudioFormatManager& formats, Session& devices,
                                                   Property_Base<BaseSessionInfo::UID>& currentDevice,
                                                   PadAssigner& assigner, Property_Base<int>& importPadIndex,
                                                   FilePlayer& player, sigslot::signal_st<>& stopPreview,
                                                   SyncMultiClient& client, platform::Clock& clock)
    : PadsMixerPage(pads, selected, formats, devices, currentDevice, assigner, importPadIndex, player, stopPreview,
                    client, mixerPage::largeDuckingHelp)
{
    auto fade = std::make_unique<MixerFadePageBravixTamlo>(pads, selected);
    // The label is set before the move, because fade is null afterwards.
    fade->excludeLabel.setText(juce::translate("Exclude Host"), juce::dontSendNotification);
    fadePage = std::move(fade);
    addAndMakeVisible(*fadePage);

    modeSelector = std::make_unique<MixModeSelectorBravix>(clock);
    // The number is the MixerMode value itself: UpdateMixerMode compares it with the pad's mode
    // and buttonClicked casts it back.
    for (int mode = 0; mode < 5; ++mode)
        AddTile(mode);
    modeSelector->setVisible(true);
    addAndMakeVisible(*modeSelector);
    // The pad bound while there were no tiles yet shows on them now.
    UpdateMixerMode();
}

// trashTalk must be set before the base version runs, since that picks the description from it.
// The scrolling must come after, since the base version sets the selected flags it looks for. The
// back-channel page is null until the host hands one over.
void PadsMixerPageBravixTamlo::UpdateMixerMode()
{
    if (pad == nullptr)
        return;
    const int m = (int) pad->padMixerMode.get();
    trashTalk = m == (int) mixerPage::MixerMode::TrashTalk;
    if (backChannelPage != nullptr)
        backChannelPage->setVisible(m == (int) mixerPage::MixerMode::BackChannel);
    PadsMixerPage::UpdateMixerMode();
    if (modeSelector != nullptr)
        for (auto& tile : modeSelector->tiles)
            if (tile->selected)
                modeSelector->ScrollToMode(tile->mode);
}

PadsMixerPageVocalo::PadsMixerPageVocalo(SvSyncTypes::SoundPads& pads, Property_Base<int>& selected,
                                         juce::AudioFormatManager& formats, Session& devices,
                                         Property_Base<BaseSessionInfo::UID>& currentDevice, PadAssigner& assigner,
                                         Property_Base<int>& importPadIndex, FilePlayer& player,
                                         sigslot::signal_st<>& stopPreview, SyncMultiClient& client)
    : PadsMixerPage(pads, selected, formats, devices, currentDevice, assigner, importPadIndex, player, stopPreview,
                    client, mixerPage::streamingDuckingHelp)
{
    auto fade = std::make_unique<MixerFadePageVocalo>(pads, selected);
    fade->excludeLabel.setText(juce::translate("Exclude Microphone"), juce::dontSendNotification);
    fadePage = std::move(fade);
    addAndMakeVisible(*fadePage);

    modeSelector = std::make_unique<MixModeSelectorJvx>();
    // These are the mode values of censor, fade and ducking. The list is not contiguous, so a
    // tile's position is not its mode.
    for (int mode : { 0, 2, 4 })
    {
        AddTile(mode);
        // AddTile appends, so back() is the tile just made.
        modeSelector->addAndMakeVisible(*modeSelector->tiles.back());
    }
    addAndMakeVisible(*modeSelector);
    UpdateMixerMode();
}

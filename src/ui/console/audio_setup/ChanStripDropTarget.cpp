/*
 * Mouse drags and the menu opened by keyboard or screen reader meet in drop(), which checks
 * accepts() and then either swaps two channels or passes a source code to dropSource(). The hover
 * property is only touched by the drag callbacks, so the menu path never lights the strip. Client,
 * channel, both lists and hover are held by reference and must outlive the component. The lists
 * are indexed by channel number and by source code, and channelIndex counts from 0, with 1 added
 * only in text for the user.
 */
#include "ui/console/audio_setup/ChanStripDropTarget.h"

#include "platform/Announcer.h"
#include "ui/console/audio_setup/AudioSetupPanel.h"
#include "ui/console/audio_setup/InputSourceRules.h"
#include "ui/kit/AccessibleControl.h"

ChanStripDropTarget::ChanStripDropTarget(SyncMultiClient& c, SvSyncTypes::Channel& ch,
                                         std::vector<std::unique_ptr<SvSyncTypes::Channel>>& chs,
                                         std::vector<std::unique_ptr<ChannelInputState>>& srcs, int index,
                                         Property_Base<bool>& h)
    : hover(h), client(c), channel(ch), channels(chs), sources(srcs), channelIndex(index)
{
    setWantsKeyboardFocus(true);
}

bool ChanStripDropTarget::keyPressed(const juce::KeyPress& key)
{
    // KeyPress compares equal to a bare key code only without modifiers, so Ctrl+Return, like any
    // other key, returns false and stays available to other key handlers.
    if (key != juce::KeyPress::returnKey && key != juce::KeyPress::spaceKey)
        return false;
    showDropMenu();
    return true;
}

ChanStripDropTarget::~ChanStripDropTarget() = default;

bool ChanStripDropTarget::accepts(const juce::String& description) const
{
    // Anything starting with "chan" is judged as a strip drag alone: a malformed one is refused
    // here and never tried as a tile key. On channel 2, "chan_2_7" is refused as the strip itself,
    // while "chan_5_7" is accepted.
    if (description.startsWith("chan"))
    {
        const auto strip = parseStripDrag(description);
        return strip.has_value() && strip->channel != channelIndex;
    }
    const int code = InputSourceFromKey(description);
    return code >= 0 && code != (int) channel.channelInputSource.get();
}

bool ChanStripDropTarget::isInterestedInDragSource(const SourceDetails& details)
{
    return accepts(details.description.toString());
}

void ChanStripDropTarget::itemDragEnter(const SourceDetails& details)
{
    // JUCE calls this only after isInterestedInDragSource() returned true, so the strip lights for
    // accepted drags alone.
    hover.set(true);
    if (isShowing())
        platform::announcer().announce(juce::translate(dropAnnouncement(details.description.toString(), channelIndex)),
                                       platform::Announcer::Priority::medium);
}

void ChanStripDropTarget::itemDragExit(const SourceDetails&)
{
    hover.set(false);
}

void ChanStripDropTarget::itemDropped(const SourceDetails& details)
{
    // JUCE fades the dropped image out on the desktop's animator, whose timer a busy message
    // thread runs late: the picture stayed over the strip's icon after the drop. It goes now (the
    // application animates nothing else).
    juce::Desktop::getInstance().getAnimator().cancelAllAnimations(true);
    // JUCE may not call itemDragExit() after a drop, so the highlight has to be cleared here too.
    hover.set(false);
    drop(details.description.toString());
}

void ChanStripDropTarget::drop(const juce::String& description)
{
    // The menu can stay open while channels change, so a choice that was valid when listed is
    // checked again against the current state.
    if (! accepts(description))
        return;
    if (const auto strip = parseStripDrag(description))
    {
        SwapChannels(client, strip->channel, channelIndex);
        return;
    }
    dropSource(InputSourceFromKey(description));
}

void ChanStripDropTarget::dropSource(int code)
{
    if (code < 0 || code >= (int) sources.size())
        return;
    // The colour is settled before the clash check, so the source has it whichever way the
    // assignment goes below. When all candidate colours are taken, it stays at noSourceColour.
    auto& colour = sources[(std::size_t) code]->inputColour;
    if (colour.get().getARGB() == noSourceColour)
        if (const auto free = firstFreeSourceColour(client))
            colour.set(*free);

    const auto clashes = CollectClashingInputSources(client, (InputSourceType) code);
    if (clashes.empty())
    {
        channel.channelInputSource.set((InputSourceType) code);
        return;
    }

    // Looks for a channel holding exactly this code, as opposed to a linked pair that contains it.
    // If code 7 sits on channel 5 and is dropped on channel 2, the clash list is {7}, holder
    // becomes 5 and channels 5 and 2 are exchanged.
    int holder = -1;
    for (int i = 0; i < (int) channels.size() && i < audiosetup::channelCount; ++i)
        if ((int) channels[(std::size_t) i]->channelInputSource.get() == code)
            holder = i;
    if (holder >= 0)
    {
        SwapChannels(client, holder, channelIndex);
        return;
    }

    // Only a linked pair shares an input with the source: nobody to exchange with, so the page
    // asks before the pair leaves its channels.
    if (auto* page = findParentComponentOfClass<AudioSetupPanel>())
        page->RequestReassign(clashes, (InputSourceType) code, channelIndex);
}

std::vector<ChanStripDropTarget::Choice> ChanStripDropTarget::dropChoices() const
{
    // Tiles and strips go through accepts() just as a drag does, so the menu leaves out this
    // channel's own source and its own strip.
    std::vector<Choice> choices;
    // The tiles a user could drag from: those the page shows.
    if (auto* page = findParentComponentOfClass<AudioSetupPanel>())
        for (int code = 0; code < audiosetup::sourceCount; ++code)
            if (auto* tile = page->sourceTile(code); tile != nullptr && tile->isVisible())
                if (const auto key = inputSourceKey(code); accepts(key))
                    choices.push_back({ key, inputSourceSpokenName(code) });
    // The strips a user could drag: those with a source.
    for (int i = 0; i < (int) channels.size() && i < audiosetup::channelCount; ++i)
    {
        const int held = (int) channels[(std::size_t) i]->channelInputSource.get();
        if (held < 0)
            continue;
        const auto description = stripDragDescription(i, held);
        if (accepts(description))
            choices.push_back({ description, juce::translate("Exchange with channel") + " " + juce::String(i + 1) + ", "
                                                 + inputSourceSpokenName(held) });
    }
    // These entries carry an empty description, which is how showDropMenu() tells an action to run
    // from a drag to drop.
    if ((int) channel.channelInputSource.get() >= 0)
    {
        if (pickColour)
            choices.push_back({ {}, pickColourText, pickColour });
        if (unassign)
            choices.push_back({ {}, juce::translate("Unassign channel " + juce::String(channelIndex + 1)), unassign });
    }
    return choices;
}

void ChanStripDropTarget::showDropMenu()
{
    const auto choices = dropChoices();
    juce::PopupMenu menu;
    for (std::size_t i = 0; i < choices.size(); ++i)
        menu.addItem((int) i + 1, choices[i].text);
    juce::Component::SafePointer<ChanStripDropTarget> self(this);
    // Item ids start at 1 because JUCE reports 0 for a dismissed menu. The callback runs later,
    // possibly after the strip is gone, hence the SafePointer and the copied list of choices.
    menu.showMenuAsync(juce::PopupMenu::Options().withTargetComponent(this), [self, choices](int result) {
        if (self == nullptr || result < 1 || result > (int) choices.size())
            return;
        const auto& chosen = choices[(std::size_t) result - 1];
        if (chosen.description.isNotEmpty())
            self->drop(chosen.description);
        else if (chosen.action)
            chosen.action();
    });
}

std::unique_ptr<juce::AccessibilityHandler> ChanStripDropTarget::createAccessibilityHandler()
{
    // The last callback reads the channel when asked, so the value given to a screen reader
    // follows later drops and unassigns.
    return AccessibleControl::selector(juce::translate("Channel") + " " + juce::String(channelIndex + 1) + " "
                                           + juce::translate("source"),
                                       [this] { showDropMenu(); },
                                       [this] {
                                           const int held = (int) channel.channelInputSource.get();
                                           return held < 0 ? juce::translate("None") : inputSourceSpokenName(held);
                                       })
        .handlerFor(*this);
}

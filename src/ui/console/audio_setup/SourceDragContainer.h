// The draggable icon area of an input-source tile: a dark rounded area with the source's icon.
// Dragging it carries the source's key ("USB1Main") to the channel strips; a press closes an
// open colour picker. The linked-pair tiles hold a LinkedSourceDragContainer instead: the two
// inputs' icons with an unlink button between them.
#pragma once

#include "console/Channel.h"
#include "core/Property_Base.h"
#include "ui/console/audio_setup/AudioSetupTypes.h"
#include "ui/console/audio_setup/SourceIcons.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class SourceDragContainer : public juce::Component, public juce::DragAndDropContainer
{
public:
    SourceDragContainer(int code, Property_Base<int>& colourPickChannel);
    ~SourceDragContainer() override;

    // Loads the icon and the key of the container's source; the page calls it once.
    virtual void UpdateIcon();

    void mouseDown(const juce::MouseEvent&) override;
    void mouseDrag(const juce::MouseEvent&) override;
    void paint(juce::Graphics&) override;
    void resized() override;

    juce::String key;
    const InputSourceType code;
    Property_Base<int>& colourPickChannel;
    Icon icon;
    juce::Rectangle<int> iconBounds;

protected:
    // Starts the drag of the container's snapshot with `key` as its description.
    void startKeyDrag();
    // The base's icon step, then the model's own icon for the third combo input; lays out.
    void updateModelIcon(audiosetup::Model model);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SourceDragContainer)
};

class SourceDragContainerBravix : public SourceDragContainer
{
public:
    using SourceDragContainer::SourceDragContainer;
    ~SourceDragContainerBravix() override;
    void UpdateIcon() override;
};

class SourceDragContainerTamlo : public SourceDragContainer
{
public:
    using SourceDragContainer::SourceDragContainer;
    ~SourceDragContainerTamlo() override;
    void UpdateIcon() override;
};

class LinkedSourceDragContainer : public SourceDragContainer, public juce::Button::Listener
{
public:
    class UnlinkButton : public juce::Button
    {
    public:
        UnlinkButton();
        ~UnlinkButton() override;
        void resized() override;
        void paintButton(juce::Graphics&, bool highlighted, bool down) override;

        Icon icon;
        juce::Rectangle<int> iconBounds;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(UnlinkButton)
    };

    LinkedSourceDragContainer(int code, Property_Base<int>& colourPickChannel,
                              std::vector<std::unique_ptr<SvSyncTypes::Channel>>& channels,
                              Property_Base<std::vector<ChannelLinkModes>>& linkModes,
                              sigslot::signal_st<ReassignDialogVals>& reassignRequest);
    ~LinkedSourceDragContainer() override;

    void UpdateIcon() override;
    void mouseDrag(const juce::MouseEvent&) override;
    void paint(juce::Graphics&) override;
    void resized() override;
    void buttonClicked(juce::Button*) override;

    std::vector<std::unique_ptr<SvSyncTypes::Channel>>& channels;
    Property_Base<std::vector<ChannelLinkModes>>& linkModes;
    sigslot::signal_st<ReassignDialogVals>& reassignRequest;
    Icon leftIcon, rightIcon;
    juce::Rectangle<int> leftBounds, rightBounds, unlinkBounds;
    UnlinkButton unlinkButton;
    const int pairIndex;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(LinkedSourceDragContainer)
};

// "Re-assigning will unpair any associated wireless TX devices."
juce::String reassignWarning();

// The MIDI page of a trigger pad: the message the console sends when the pad is pressed. The
// pad acts while held or toggles ("Momentary", "Latching"); it sends the console's default
// message or a custom one, whose moment (press, release or both; on, off or both when latching),
// type (control change or note), number, channel and on and off values the page edits. The four
// numbers are fields dragged up or down, wheeled or typed, each kept within its range.
#pragma once

#include "console/SoundPads.h"
#include "core/Property_Base.h"
#include "ui/console/pads/TriggerModeButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class PadsMidiPage : public juce::Component,
                     public juce::Button::Listener,
                     public SyncPropertyBase<SvSyncTypes::Pad::TriggerMode>::Listener,
                     public SyncPropertyBase<SvSyncTypes::Pad::TriggerSend>::Listener,
                     public SyncPropertyBase<SvSyncTypes::Pad::TriggerType>::Listener,
                     public SyncPropertyBase<bool>::Listener,
                     public SyncPropertyBase<int>::Listener
{
public:
    // "Default" (false) or "Custom" (true): the trigger mode button's look with its own text.
    class CustomMidiButton : public TriggerModeButton
    {
    public:
        explicit CustomMidiButton(bool custom);
    };

    // A caption over a value: the base of the send and type buttons.
    class TwoLineButton : public juce::Button
    {
    public:
        TwoLineButton(const juce::String& caption, float valueHeight, int inset, int captionShare);
        void resized() override;
        void paintButton(juce::Graphics&, bool highlighted, bool down) override;

        juce::Label caption, value;
        bool active = false;

    private:
        const int inset, captionShare;
    };

    // "Send": when the message goes.
    class SendButton : public TwoLineButton
    {
    public:
        SendButton();
        void SetSend(int send, int mode);
    };

    // "Type": control change or note.
    class TypeButton : public TwoLineButton
    {
    public:
        TypeButton();
        void SetType(int type);
    };

    // One number of the message, in [minimum, maximum].
    class MidiValueComp : public juce::Component, public juce::Label::Listener
    {
    public:
        // Vertical pixels of drag for one step, and the least drag that counts.
        static constexpr int pixelsPerStep = 4;
        static constexpr int dragThreshold = 5;

        MidiValueComp(Property_Base<int>& value, const juce::String& caption, int minimum, int maximum,
                      bool followsType);
        ~MidiValueComp() override;

        void SetType(int type);
        void UpdateDescription();
        // Shows `v` as the field keeps it, without telling anyone.
        void Show(int v);
        // The number `start` becomes after a vertical drag of `dy` pixels (down is positive).
        int DraggedValue(int start, int dy) const;

        void resized() override;
        void paint(juce::Graphics&) override;
        void mouseDown(const juce::MouseEvent&) override;
        void mouseDrag(const juce::MouseEvent&) override;
        void mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
        void labelTextChanged(juce::Label*) override;
        // A screen reader reads the field as one value named by its description.
        std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

        Property_Base<int>* value;
        const int minimum, maximum;
        const bool followsType;
        int dragStart = 0;
        bool active = false;
        juce::Label caption, valueLabel;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MidiValueComp)
    };

    PadsMidiPage(SvSyncTypes::SoundPads& pads, Property_Base<int>& selectedPad);
    ~PadsMidiPage() override;

    void SetPad(int index);
    void DisconnectPad();
    void buttonClicked(juce::Button*) override;
    void resized() override;

    void UpdateTriggerMode();

    // The page's copies of the pad's four numbers: an edit sets one and the page writes it.
    Property_Base<int> control { 0 }, channel { 1 }, onValue { 0 }, offValue { 0 };
    std::shared_ptr<SvSyncTypes::Pad> pad;
    std::unique_ptr<TriggerModeButton> momentaryButton, latchingButton;
    std::unique_ptr<CustomMidiButton> defaultButton, customButton;
    std::unique_ptr<SendButton> sendButton;
    std::unique_ptr<TypeButton> typeButton;
    std::unique_ptr<MidiValueComp> controlField, channelField, onField, offField;
    juce::Label valuesHeading;

private:
    void valueChanged(SyncPropertyBase<SvSyncTypes::Pad::TriggerMode>&) override;
    void valueChanged(SyncPropertyBase<SvSyncTypes::Pad::TriggerSend>&) override;
    void valueChanged(SyncPropertyBase<SvSyncTypes::Pad::TriggerType>&) override;
    void valueChanged(SyncPropertyBase<bool>&) override;
    void valueChanged(SyncPropertyBase<int>&) override;
    void UpdateSend();
    void UpdateType();
    void UpdateCustom();
    void UpdateNumber(SyncPropertyBase<int>& property);
    // The page's copy of `number` was set: to the pad, unless it only follows the pad.
    void WriteNumber(SyncProperty<int> SvSyncTypes::Pad::*property, int v);

    SvSyncTypes::SoundPads& soundPads;
    Property_Base<int>& selectedPad;
    // True while the page's copies take the pad's numbers: nothing is written back then.
    bool following = false;
    sigslot::scoped_connection padConnection, controlConnection, channelConnection, onConnection, offConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PadsMidiPage)
};

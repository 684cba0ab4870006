// The custom mix widgets of the streaming console's audio setup page: the "Profile" selector
// that shows the current custom mix (amber while a saved mix has been changed) and opens the
// drop-down list of saved mixes, the list's rows (select, delete), and the dialogs that name a
// new mix and confirm a deletion. They only signal; the page does the list operations.
// Message thread only.
#pragma once

#include "core/Property_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

using MixNameSignal = sigslot::signal_st<juce::String>;

class CustomMixesSelector : public juce::Component
{
public:
    class OpenPopupButton : public juce::Button
    {
    public:
        OpenPopupButton();
        void paintButton(juce::Graphics&, bool highlighted, bool down) override;
        void resized() override;

        juce::Label label;
    };

    CustomMixesSelector(Property_Base<bool>& listShown, Property_Base<juce::String>& currentMixName,
                        Property_Base<bool>& mixModified);

    void resized() override;

    juce::Label title;
    OpenPopupButton button;

private:
    void showName();

    Property_Base<bool>& listShown;
    Property_Base<juce::String>& currentMixName;
    Property_Base<bool>& mixModified;
    sigslot::scoped_connection nameConnection, modifiedConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CustomMixesSelector)
};

class CustomMixItem : public juce::Component
{
public:
    class ItemButton : public juce::Button
    {
    public:
        explicit ItemButton(const juce::String& name);
        void paintButton(juce::Graphics&, bool highlighted, bool down) override;
        void resized() override;

        juce::Label label;
    };

    class DeleteButton : public juce::Button
    {
    public:
        DeleteButton();
        void paintButton(juce::Graphics&, bool highlighted, bool down) override;
    };

    CustomMixItem(const juce::String& name, MixNameSignal& selectMix, MixNameSignal& askDeleteMix,
                  Property_Base<bool>& listShown, Property_Base<bool>& mixModified);

    void paint(juce::Graphics&) override;
    void resized() override;

    const juce::String name;
    ItemButton itemButton;
    DeleteButton deleteButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CustomMixItem)
};

class CustomMixesComponent : public juce::Component
{
public:
    static constexpr int rowHeight = 20;

    CustomMixesComponent(Property_Base<bool>& listShown, MixNameSignal& askDeleteMix, MixNameSignal& selectMix,
                         Property_Base<bool>& mixModified);

    // Deletes every row.
    void ClearItems();
    void AddItem(std::unique_ptr<CustomMixItem> item);

    void paint(juce::Graphics&) override;
    void resized() override;

    juce::Viewport viewport;
    juce::Component inner;
    std::vector<std::unique_ptr<CustomMixItem>> items;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CustomMixesComponent)
};

// A dialog window drawn by its content alone, added hidden over its owner's area.
class VocaloPopupWindow : public juce::DialogWindow
{
public:
    VocaloPopupWindow(const juce::String& name, juce::Component& content, juce::Colour veil);

    void paint(juce::Graphics&) override;
    void resized() override;
    void closeButtonPressed() override;
    // Where the content sits: centred at its own size, unless it fills the window.
    bool contentFills = false;

    juce::Component& content;
    const juce::Colour veil;

protected:
    // Adds the content; called by the derived constructor once the content exists.
    void attachContent();

private:
    bool attached = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(VocaloPopupWindow)
};

class CustomMixesPopup : public VocaloPopupWindow
{
public:
    CustomMixesPopup(MixNameSignal& askDeleteMix, MixNameSignal& selectMix, Property_Base<bool>& mixModified);

    Property_Base<bool> listShown { false };
    CustomMixesComponent component;

private:
    sigslot::scoped_connection shownConnection;
};

// A text button of the two dialogs, in its fill colour.
class ProfileDialogButton : public juce::Button
{
public:
    ProfileDialogButton(const juce::String& text, juce::Colour fill);
    void paintButton(juce::Graphics&, bool highlighted, bool down) override;

    const juce::Colour fill;
};

class SaveProfileComp : public juce::Component
{
public:
    using SaveProfileButton = ProfileDialogButton;

    SaveProfileComp(sigslot::signal_st<bool>& show, MixNameSignal& saveMixAs);

    void paint(juce::Graphics&) override;
    void resized() override;
    void Save();

    juce::Label title;
    juce::TextEditor editor;
    SaveProfileButton saveButton, cancelButton;

private:
    sigslot::signal_st<bool>& show;
    MixNameSignal& saveMixAs;
};

class DeleteProfileComp : public juce::Component
{
public:
    using DeleteProfileButton = ProfileDialogButton;

    DeleteProfileComp(sigslot::signal_st<bool>& show, MixNameSignal& deleteMix);

    void SetName(const juce::String& name);
    void paint(juce::Graphics&) override;
    void resized() override;

    juce::String name;
    juce::TextEditor message;
    DeleteProfileButton deleteButton, cancelButton;

private:
    sigslot::signal_st<bool>& show;
    MixNameSignal& deleteMix;
};

class SaveProfilePopup : public VocaloPopupWindow
{
public:
    explicit SaveProfilePopup(MixNameSignal& saveMixAs);

    sigslot::signal_st<bool> showSignal;
    SaveProfileComp comp;

private:
    sigslot::scoped_connection showConnection;
};

class DeleteProfilePopup : public VocaloPopupWindow
{
public:
    explicit DeleteProfilePopup(MixNameSignal& deleteMix);

    sigslot::signal_st<bool> showSignal;
    DeleteProfileComp comp;

private:
    sigslot::scoped_connection showConnection;
};

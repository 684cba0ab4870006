// The video console's stream profiles page, shown over the settings entry page in UI mode 2.
//
// The console keeps up to 25 profiles (a name, a server address and a stream key), at most one
// of them active. The list on the left shows the profiles in use; a click on a row selects it for
// editing on the right, its square makes it the active one. Typed text stays in the page's edit
// buffer until "Save". "Stream Settings" swaps the fields for the quality of the next profile
// added. While the console is live a cover with "STREAMING ACTIVE" and "BACK" (to the entry
// page) hides everything.
//
// The page only reads and writes the console's record: "Add Profile" and "Delete" ask the
// console, whose report then changes the list. The stream key is a secret: its field is masked
// until the user reveals it, and revealing ends with the selection. A page that names no console
// writes nothing. Message thread only.
#pragma once

#include "core/Property_Base.h"
#include "session/BaseSessionInfo.h"
#include "ui/kit/AlertWindowLookAndFeel.h"
#include "ui/videoconsole/CambrelLookAndFeel.h"
#include "ui/videoconsole/CambrelUIMode.h"
#include "videoconsole/model/CambrelInfo.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class Session;

class CambrelStreamProfiles : public juce::Component,
                              public juce::Button::Listener,
                              public juce::TextEditor::Listener
{
public:
    // The square of a row that marks the active profile; a click does not toggle it, the row's
    // `active` does.
    class Toggle : public juce::Button
    {
    public:
        Toggle();
        void paintButton(juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    };

    class ProfileItem : public juce::Component
    {
    public:
        ProfileItem(const juce::String& name, int index);
        ~ProfileItem() override;

        void mouseDown(const juce::MouseEvent&) override;
        // A click on the row (right of its square): selects it.
        void Select();
        void paint(juce::Graphics&) override;
        void resized() override;
        std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

        Property_Base<bool> selected { false };
        Property_Base<bool> active { false };
        Toggle toggle;
        juce::String name;
        int index;
        std::vector<sigslot::scoped_connection> links;
    };

    class DisabledOverlay : public juce::Component
    {
    public:
        explicit DisabledOverlay(Property_Base<CambrelUIMode>& uiMode);
        ~DisabledOverlay() override;

        void paint(juce::Graphics&) override;
        void resized() override;

        Property_Base<juce::String> text;
        juce::TextButton backButton;
        CambrelLookAndFeel look;

    private:
        sigslot::scoped_connection textLink;
    };

    static constexpr int maxProfiles = CambrelInfo::numStreams;

    CambrelStreamProfiles(Session& session, Property_Base<BaseSessionInfo::UID>& target,
                          Property_Base<CambrelUIMode>& uiMode);
    ~CambrelStreamProfiles() override;

    void paint(juce::Graphics&) override;
    void resized() override;
    void buttonClicked(juce::Button*) override;
    void textEditorTextChanged(juce::TextEditor&) override;

    void OnTargetChanged(BaseSessionInfo::UID uid);
    void UpdateProfiles();
    void UpdateStreamingActive();
    void OnSelectedProfileChanged(int n);
    void OnStreamSettingsModeChanged(bool m);
    void OnStreamQualityChanged(CambrelInfo::StreamQuality q);
    void OnEditNameChanged(const juce::String& s);
    void OnEditServerChanged(const juce::String& s);
    void OnEditStreamKeyChanged(const juce::String& s);
    void SetKeyRevealed(bool revealed);

    CambrelInfo::Stream editProfile;
    Property_Base<int> selectedProfile { -1 };
    Property_Base<bool> streamSettingsMode { false };
    Session& session;
    Property_Base<BaseSessionInfo::UID>& target;
    std::vector<std::unique_ptr<ProfileItem>> profileItems;
    juce::Viewport viewport;
    juce::Component list;
    juce::Label nameLabel, serverLabel, streamKeyLabel;
    juce::TextEditor nameEditor, serverEditor, streamKeyEditor;
    juce::Label streamingQualityLabel;
    juce::TextButton lowButton, mediumButton, highButton, addProfileButton, streamSettingsButton, deleteButton,
        saveButton;
    // Shows the stream key while on; off again whenever the selection changes.
    juce::DrawableButton revealKeyButton { "revealKey", juce::DrawableButton::ImageFitted };
    DisabledOverlay overlay;
    AlertWindowLookAndFeel alertLook;
    bool saving = false;
    // True while a record's `enabled` is being shown in its row.
    bool followingRecords = false;

private:
    // The console's record while the page names a present console; otherwise null, and the page
    // writes nothing.
    CambrelInfo* BoundInfo();
    void ActivateProfile(int i, bool v);
    void ToggleClicked(int i);

    std::vector<sigslot::scoped_connection> targetConnections;
    std::vector<sigslot::scoped_connection> ownConnections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CambrelStreamProfiles)
};

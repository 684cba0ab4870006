// The page of the show window: the video console's current show. On the left its name (edited in
// place), "Import" (a show folder of the computer replaces the console's show and media),
// "Export" (the show with its media into a new folder "<show>_<local time>" of the chosen folder)
// and "Load QUOR Default Show"; on the right the show's logo: its preview, "Display", the corner
// and "Change" (a picture of the computer uploaded as the logo). Import and the default show ask
// first; long work and its errors show on the page's progress cover, which "CLOSE" hides.
//
// The editable flag is the show button's: while false the name, Import, Export and the default
// show are disabled (the logo stays usable). Binds on the next change of the current device; a
// page that names no present console writes nothing. Choosers open asynchronously through
// `chooser` (tests put their own in its place). Message thread only.
#pragma once

#include "core/Property_Base.h"
#include "session/BaseSessionInfo.h"
#include "ui/console/config/FillComponent.h"
#include "ui/console/pads/PadFileChooser.h"
#include "ui/kit/AlertWindowLookAndFeel.h"
#include "ui/videoconsole/CambrelLogo.h"
#include "ui/videoconsole/NameEditor.h"
#include "ui/videoconsole/ZBLProgressOverlay.h"
#include "videoconsole/model/CambrelInfo.h"
#include "videoconsole/show/CambrelShowExporter.h"
#include "videoconsole/show/CambrelShowImporter.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class Session;

class CambrelShowComponent : public juce::Component, public juce::Button::Listener, public juce::ComboBox::Listener
{
public:
    // "Change": a grey face with two arrows and its text.
    class ChangeButton : public juce::Button
    {
    public:
        explicit ChangeButton(const juce::String& text);
        void paintButton(juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
        std::unique_ptr<juce::Drawable> icon;
    };

    static constexpr int width = 753;
    static constexpr int height = 308;
    static constexpr int maxNameLength = 21;
    static constexpr const char* nameCharacters =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_ ";
    static constexpr const char* importMessage =
        "Importing a show will erase and replace all current media on the microSD card.";

    CambrelShowComponent(Session& session, Property_Base<BaseSessionInfo::UID>& target, Property_Base<bool>& editable);

    // A show name's field, here and on the show button: grey text and underline, and `filter`
    // (kept by the caller) on what is typed.
    static void StyleShowName(NameEditor& editor, juce::TextEditor::LengthAndCharacterRestriction& filter);
    ~CambrelShowComponent() override;

    void paint(juce::Graphics&) override;
    void resized() override;
    void buttonClicked(juce::Button*) override;
    void comboBoxChanged(juce::ComboBox*) override;

    void OnTargetChanged(BaseSessionInfo::UID uid);
    void OnEditableChanged(bool editable);
    void OnTargetLockedChanged(CambrelInfo::LockType lock);
    void OnLogoEnableChanged(bool v);
    void OnLogoPositionChanged(CambrelInfo::LogoJustification v);
    void OnMediaPathValidChanged(bool v);
    void FinishLogoUpload(BaseSessionInfo::UID uid, const CambrelSFTPClient::Task& task, bool failed);
    void StartLogoUpload(const juce::File& picture);

    // The overlay's three states.
    void ShowBusy(const juce::String& text);
    void ShowMessage(const juce::String& text);

    Session& session;
    Property_Base<BaseSessionInfo::UID>& target;
    Property_Base<bool>& editable;
    NameEditor nameEditor;
    juce::DrawableButton editNameButton { "editName", juce::DrawableButton::ImageFitted };
    juce::TextButton importButton, exportButton, defaultShowButton;
    FillComponent columnSeparator, displaySeparator;
    juce::Label logoSettingsLabel;
    ChangeButton changeButton;
    juce::Label displayLabel;
    juce::ToggleButton displayToggle;
    juce::Label positionLabel;
    juce::ComboBox positionCombo;
    ZBLProgressOverlay progressOverlay;
    CambrelLogo logo;
    AlertWindowLookAndFeel alertLook;
    juce::TextEditor::LengthAndCharacterRestriction nameRestriction { maxNameLength, nameCharacters };
    CambrelShowExporter exporter;
    CambrelShowImporter importer;
    juce::String pendingLogoName;
    juce::String pendingLogoRemote;
    // How folders and pictures are asked for; the system's chooser unless a test sets another.
    PadFileChooser::Chooser chooser;
    // The pause between clearing the logo and uploading the new one.
    int logoUploadDelayMs = 500;

protected:
    // The page as a group of its controls, named by its title.
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

private:
    CambrelInfo* BoundInfo();
    void AskThen(const juce::String& message, std::function<void()> onContinue);
    void Export(const juce::File& parent);

    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    sigslot::scoped_connection targetConnection, editableConnection;
    std::vector<sigslot::scoped_connection> ownConnections;
    std::vector<sigslot::scoped_connection> deviceConnections;
    BaseSessionInfo::UID boundUid = BaseSessionInfo::noDevice;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CambrelShowComponent)
};

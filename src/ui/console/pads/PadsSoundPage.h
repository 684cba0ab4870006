// The sound pad page: loads a sound into the selected pad (a file chooser, or a file dropped on
// the page), exports the pad's sound into a chosen folder, and sets how the pad plays it (play
// mode, loop, replay). Transfers are the pad assigner's; the main window shows their progress.
#pragma once

#include "console/PadAssigner.h"
#include "console/SoundPads.h"
#include "core/Property_Base.h"
#include "session/Session.h"
#include "ui/console/pads/PadFileChooser.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class PadsSoundPage : public juce::Component,
                      public juce::FileDragAndDropTarget,
                      public juce::Button::Listener,
                      private SyncPropertyBase<SvSyncTypes::Pad::PlayModeIds>::Listener,
                      private SyncPropertyBase<juce::String>::Listener
{
public:
    // A button with a picture over a caption: "Choose File" and "Export".
    class FileButton : public juce::Button
    {
    public:
        FileButton(const char* artwork, juce::String caption, bool dimWhenDisabled);
        void resized() override;
        void paintButton(juce::Graphics&, bool highlighted, bool down) override;

        std::unique_ptr<juce::Drawable> icon;
        juce::Rectangle<int> iconBox, captionBox;
        const juce::String caption;
        const bool dimWhenDisabled;
    };

    class ChooseFileButton : public FileButton
    {
    public:
        ChooseFileButton();
    };

    class ExportButton : public FileButton
    {
    public:
        ExportButton();
    };

    // The three play buttons: each follows one property of the selected pad and changes it.
    template <typename T>
    class PadValueButton : public juce::Button, protected SyncPropertyBase<T>::Listener
    {
    public:
        PadValueButton(SvSyncTypes::SoundPads& pads, Property_Base<int>& selectedPad, const char* initialArtwork);
        ~PadValueButton() override;

        void SetPad(int);
        void resized() override;
        void paintButton(juce::Graphics&, bool highlighted, bool down) override;

        SvSyncTypes::SoundPads& soundPads;
        Property_Base<int>& selectedPad;
        std::shared_ptr<SvSyncTypes::Pad> pad;
        std::unique_ptr<juce::Drawable> icon;
        juce::Rectangle<int> iconBox;
        juce::Label caption;

    protected:
        virtual SyncPropertyBase<T>& property(SvSyncTypes::Pad&) = 0;
        // Picture, caption, description prefix and announcement suffix of a value; false keeps
        // the picture and caption as they are.
        virtual bool look(const T& value, const char*& artwork, bool& recolour, const char*& text) = 0;
        virtual const char* prefix() const = 0;
        virtual const char* suffix() const = 0;
        virtual double margin() const = 0;
        void valueChanged(SyncPropertyBase<T>&) override;

    private:
        sigslot::scoped_connection padConnection;
    };

    class HoldButton : public PadValueButton<SvSyncTypes::Pad::PlayModeIds>
    {
    public:
        HoldButton(SvSyncTypes::SoundPads&, Property_Base<int>&);
        ~HoldButton() override;

    protected:
        SyncPropertyBase<SvSyncTypes::Pad::PlayModeIds>& property(SvSyncTypes::Pad&) override;
        bool look(const SvSyncTypes::Pad::PlayModeIds&, const char*&, bool&, const char*&) override;
        const char* prefix() const override { return "Pad Play Mode: "; }
        const char* suffix() const override { return " mode set"; }
        double margin() const override { return 0.175; }
    };

    class LoopButton : public PadValueButton<bool>
    {
    public:
        LoopButton(SvSyncTypes::SoundPads&, Property_Base<int>&);
        ~LoopButton() override;
        void resized() override;

    protected:
        SyncPropertyBase<bool>& property(SvSyncTypes::Pad&) override;
        bool look(const bool&, const char*&, bool&, const char*&) override;
        const char* prefix() const override { return "Loop mode: "; }
        const char* suffix() const override { return " mode set."; }
        double margin() const override { return 0.15; }
    };

    class ReplayButton : public PadValueButton<bool>
    {
    public:
        ReplayButton(SvSyncTypes::SoundPads&, Property_Base<int>&);
        ~ReplayButton() override;

    protected:
        SyncPropertyBase<bool>& property(SvSyncTypes::Pad&) override;
        bool look(const bool&, const char*&, bool&, const char*&) override;
        const char* prefix() const override { return "Replay mode: "; }
        const char* suffix() const override { return " mode set."; }
        double margin() const override { return 0.25; }
    };

    PadsSoundPage(SvSyncTypes::SoundPads& soundPads, Property_Base<int>& selectedPad, juce::AudioFormatManager& formats,
                  Session& deviceSession, Property_Base<BaseSessionInfo::UID>& currentDevice, PadAssigner& assigner,
                  sigslot::signal_st<std::function<void()>>& replaceRequested, Property_Base<bool>& padViewsFlag,
                  Property_Base<int>& importingPad);
    ~PadsSoundPage() override;

    // The file an export of a pad named `padName` writes into `folder`: one legal file name
    // (no separators, "..", or control characters; "Pad <n>" when nothing is left), numbered
    // so that no file there is overwritten.
    static juce::File exportTarget(const juce::File& folder, const juce::String& padName, const juce::String& extension,
                                   int padIndex);

    void SetPad(int index);
    void UpdateButtons();

    void paint(juce::Graphics&) override;
    void resized() override;
    bool isInterestedInFileDrag(const juce::StringArray& files) override;
    void filesDropped(const juce::StringArray& files, int x, int y) override;
    void fileDragEnter(const juce::StringArray& files, int x, int y) override;
    void fileDragExit(const juce::StringArray& files) override;
    void buttonClicked(juce::Button*) override;

    Property_Base<bool> dragging { false };
    std::shared_ptr<SvSyncTypes::Pad> pad;
    std::unique_ptr<ChooseFileButton> chooseFileButton;
    std::unique_ptr<ExportButton> exportButton;
    std::unique_ptr<HoldButton> holdButton;
    std::unique_ptr<LoopButton> loopButton;
    std::unique_ptr<ReplayButton> replayButton;
    std::unique_ptr<juce::Drawable> dropArtwork;
    juce::Label dropLabel;
    juce::Rectangle<int> dropBox, iconBox, nameBox;
    juce::String draggedFileName;
    juce::String lastExportFolder;

    // Asks for the file to import and the folder to export into.
    PadFileChooser::Chooser chooseFile;

private:
    void valueChanged(SyncPropertyBase<SvSyncTypes::Pad::PlayModeIds>&) override;
    void valueChanged(SyncPropertyBase<juce::String>&) override;
    void OnDraggingChanged(bool);
    void ChooseAndImport();
    void ChooseAndExport();
    void showChildren(bool);

    SvSyncTypes::SoundPads& soundPads;
    Property_Base<int>& selectedPad;
    juce::AudioFormatManager& formats;
    Session& deviceSession;
    Property_Base<BaseSessionInfo::UID>& currentDevice;
    PadAssigner& assigner;
    sigslot::signal_st<std::function<void()>>& replaceRequested;
    Property_Base<bool>& padViewsFlag;
    Property_Base<int>& importingPad;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    sigslot::scoped_connection padConnection, draggingConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PadsSoundPage)
};

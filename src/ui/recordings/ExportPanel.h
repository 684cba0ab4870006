// The lower right of the recordings browser: the name and colour of the current recording, the
// export choices (a platform preset, or a custom format, rate, bit rate or depth and loudness),
// the export button and the Delete button.
//
// Exporting asks for a folder, fills the exporter's settings and hands it one job per recording
// (one of several tracks stands for each of its tracks, listed on the export's thread). Every output is confined to the chosen folder and named after the recording's name
// reduced to one legal file-name component (names come from the names file and from a console's
// "Meta.xml"). A recording counts as exported once the exporter reports that it wrote it, not
// when its job is queued.
#pragma once

#include "audio/export/AudioExporter.h"
#include "core/Property_Base.h"
#include "library/TessivContents.h"
#include "platform/FileLooks.h"
#include "ui/kit/ChooserStart.h"
#include "ui/kit/ColorsSliderLookAndFeel.h"
#include "ui/recordings/RecordingNameFilter.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

class FilePlayer;

class ExportPanel : public juce::Component,
                    public juce::Button::Listener,
                    public juce::ComboBox::Listener,
                    public juce::Label::Listener,
                    public juce::Slider::Listener
{
public:
    // Asks the user for a folder, starting at the first of `start` that is there (one look
    // decides), and later calls `chosen` on the message thread with the folder, or with no file
    // when the user cancelled.
    using FolderChooser = std::function<void(const juce::String& title, const ChooserStart& start,
                                             std::function<void(const juce::File&)> chosen)>;

    ExportPanel(AudioExporter& exporter, FilePlayer& player, TessivContents& library,
                sigslot::signal_st<>& deleteRequested, sigslot::signal_st<>& deleteConfirmed);
    ~ExportPanel() override;

    void lookAndFeelChanged() override;
    void paint(juce::Graphics&) override;
    void resized() override;
    void buttonClicked(juce::Button*) override;
    void comboBoxChanged(juce::ComboBox*) override;
    void labelTextChanged(juce::Label*) override {}
    void editorShown(juce::Label*, juce::TextEditor&) override;
    void editorHidden(juce::Label*, juce::TextEditor&) override;
    void sliderValueChanged(juce::Slider*) override;

    void UpdateExportButton();
    void OnContentsPathChanged(juce::String path);
    void OnCurrentIndexChanged(int index);
    void OnSelectedColourChanged(int colour);
    void OnSelectedNameChanged(juce::String name);
    void DeleteSelectedRecordings();

    // The settings the boxes stand for.
    AudioExporter::ExportSettings CurrentSettings() const;
    // The jobs of an export into `folder`, and the records they write, as the export button
    // makes them.
    std::vector<AudioExporter::ExportItem> MakeJobs(const juce::File& folder, std::vector<RecordingInfo>& records);

    // The JUCE file chooser, opened asynchronously; tests put their own in.
    FolderChooser chooseFolder;
    // Looks at the chosen folder off the message thread: a folder on a mount that stopped
    // answering counts as gone (the export goes to the documents folder, as for a folder that is
    // no more; where the chooser starts is its own look's). Tests hand in held looks.
    std::unique_ptr<platform::FileLooks> folderLooks = std::make_unique<platform::FileLooks>();

    juce::Label nameLabel;
    juce::DrawableButton editButton { "edit", juce::DrawableButton::ImageFitted };
    juce::Label colourLabel { {}, "Color" };
    juce::Slider colourSlider;
    juce::ComboBox platformBox;
    juce::Label formatLabel { {}, "Format" };
    juce::ComboBox formatBox;
    juce::Label rateLabel { {}, "Sample Rate" };
    juce::ComboBox rateBox;
    juce::Label bitLabel { {}, "Bit Depth" };
    juce::ComboBox bitRateBox, bitDepthBox;
    juce::Label loudnessLabel { {}, "Loudness" };
    juce::ComboBox loudnessBox;
    juce::Label gainLabel { {}, "Trimora" };
    juce::ComboBox gainModeBox;
    juce::Label fixedGainLabel { {}, "Fixed Gain" };
    juce::ComboBox fixedGainBox;
    juce::TextButton exportButton, deleteButton;
    juce::String exportDirectory;

private:
    void ApplyPlatformRules();
    void StartExport();
    void Export(const juce::File& chosen);
    // `folder` when it is a folder that answers; an empty File when it is there but is no folder;
    // else (nothing chosen, nothing there, no answer) the documents folder.
    juce::File FolderOrDocuments(const juce::File& folder);
    std::vector<int> SelectedIndexes();
    void ShowColour(int value, bool none);

    AudioExporter& exporter;
    FilePlayer& player;
    TessivContents& library;
    sigslot::signal_st<>& deleteRequested;
    std::unique_ptr<RecordingNameFilter> nameFilter;
    std::unique_ptr<ColorsSliderLookAndFeel> colourSliderLook;
    ExportMarks marks;
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_WEAK_REFERENCEABLE(ExportPanel)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ExportPanel)
};

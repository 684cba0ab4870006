/*
 * Runs the name, colour, export and delete controls for the current recording. The library holds
 * the name and colour: edits are written to its properties, and its change signals bring values
 * back to the controls without notification, so nothing loops. The export choices live in the
 * combo boxes, which ApplyPlatformRules keeps consistent and CurrentSettings turns into settings.
 * An export goes from StartExport through an asynchronous chooser to Export, which checks the
 * folder, sets the exporter's settings and hands over the jobs of MakeJobs. A current index of -1
 * stands for no recording, -2 for the ticked ones.
 */
#include "ui/recordings/ExportPanel.h"

#include "audio/export/ExportPresets.h"
#include "audio/streams/FilePlayer.h"
#include "core/DeviceText.h"
#include "ui/kit/ChooserStart.h"
#include "ui/kit/ChosenFolder.h"
#include "ui/kit/Fonts.h"
#include "ui/kit/Palette.h"
#include "ui/kit/WindowPlacement.h"

#include <algorithm>
#include <optional>

namespace {

const juce::Colour exportBoxBackground { 0xff424242u };
const juce::Colour exportBoxArrow { 0xff747474u };
const juce::Colour deleteRed { 0xff851111u };

juce::File documentsFolder()
{
    return juce::File::getSpecialLocation(juce::File::userDocumentsDirectory);
}

// Parses the pencil from inline SVG; the result is null if the text does not parse.
std::unique_ptr<juce::Drawable> editImage()
{
    const char* svg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 19 20" width="19" height="20">
<path fill="#FFFFFF" d="M13.6 1.2 L17.8 5.4 L6.4 16.8 L1.2 18.8 L3.2 13.6 Z M12.4 4 L4.6 11.8 L7.2 14.4 L15 6.6 Z"/></svg>)";
    if (auto xml = juce::parseXML(juce::String(svg)))
        return juce::Drawable::createFromSVG(*xml);
    return {};
}

void launchFileChooser(const juce::String& title, const ChooserStart& start, std::function<void(const juce::File&)> chosen,
                       juce::Component* over)
{
    // Shared, because the callback below keeps its own share: the call returns at once, and JUCE
    // needs the chooser object alive until the user has answered.
    std::shared_ptr<juce::FileChooser> chooser = makeChooser(title, start, "*");
    launchChooserOver(*chooser, juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories,
                      [chooser, chosen = std::move(chosen)](const juce::FileChooser& fc) {
                          chosen(fc.getResults().isEmpty() ? juce::File() : fc.getResult());
                      },
                      over);
}

} // namespace

ExportPanel::ExportPanel(AudioExporter& audioExporter, FilePlayer& filePlayer, TessivContents& contents,
                         sigslot::signal_st<>& deleteRequest, sigslot::signal_st<>& deleteConfirmed)
    : chooseFolder([this](const juce::String& title, const ChooserStart& start,
                          std::function<void(const juce::File&)> chosen) {
          launchFileChooser(title, start, std::move(chosen), this);
      }),
      exporter(audioExporter), player(filePlayer), library(contents),
      deleteRequested(deleteRequest), nameFilter(std::make_unique<RecordingNameFilter>()),
      colourSliderLook(std::make_unique<ColorsSliderLookAndFeel>()), marks(contents, audioExporter)
{
    nameLabel.setFont(makeAppFont(0, 1.0f).withHeight(18.0f));
    nameLabel.setJustificationType(juce::Justification::centred);
    nameLabel.addListener(this);
    addAndMakeVisible(nameLabel);

    // The button makes its own copies of the image, so the temporary drawable may go at the end of
    // this line.
    editButton.setImages(editImage().get());
    editButton.onClick = [this] { nameLabel.showEditor(); };
    // Added hidden; OnSelectedNameChanged shows it once there is a single recording to rename.
    addChildComponent(editButton);

    for (auto* l : { &colourLabel, &formatLabel, &rateLabel, &bitLabel, &loudnessLabel, &gainLabel, &fixedGainLabel })
    {
        l->setFont(makeAppFont(0, 1.0f).withHeight(16.0f));
        l->setColour(juce::Label::textColourId, juce::Colours::white);
        l->setJustificationType(juce::Justification::centredRight);
        // Screen readers skip the captions, since the slider and each box carry a description of
        // their own.
        l->setAccessible(false);
        addAndMakeVisible(*l);
    }

    // Twelve whole steps, one for each recording colour from 0 to 11.
    colourSlider.setRange(0.0, 11.0, 1.0);
    colourSlider.setSliderStyle(juce::Slider::LinearHorizontal);
    colourSlider.setTextBoxStyle(juce::Slider::NoTextBox, true, 0, 0);
    colourSlider.setLookAndFeel(colourSliderLook.get());
    colourSlider.addListener(this);
    colourSlider.setDescription(juce::translate("Color selector."));
    addAndMakeVisible(colourSlider);

    platformBox.addItem(juce::translate("32-bit Float"), 1);
    platformBox.addItem(juce::translate("CUSTOM"), 2);
    // Item ids must not be 0, which JUCE keeps for "nothing selected". Ids 1 and 2 are taken
    // above, so preset i gets id i + 3, and ApplyPlatformRules subtracts the 3 again.
    for (size_t i = 0; i < exportPlatformPresets.size(); ++i)
        platformBox.addItem(exportPlatformPresets[i].first, (int) i + 3);
    formatBox.addItem(juce::translate("WAV"), 1);
    formatBox.addItem(juce::translate("MP3"), 2);
    // The ids of the rate, bit rate and bit depth items are the values themselves, so
    // CurrentSettings passes them on unconverted.
    rateBox.addItem("48 kHz", 48000);
    rateBox.addItem("44.1 kHz", 44100);
    for (int kbps : { 128, 192, 256, 320 })
        bitRateBox.addItem(juce::String(kbps) + " kbps", kbps);
    bitDepthBox.addItem("24 bit PCM", 24);
    bitDepthBox.addItem("32 bit float", 32);
    loudnessBox.addItem(juce::translate("OFF"), 1);
    // Id n stands for a target of -10 - n: id 2 reads -12 and id 15 reads -25. ApplyPlatformRules
    // and CurrentSettings use the same formula, so all three must change together.
    for (int id = 2; id <= 15; ++id)
        loudnessBox.addItem(juce::String::formatted("%d LuFs", -10 - id), id);
    gainModeBox.addItem("Off", 1);
    gainModeBox.addItem("Auto", 2);
    gainModeBox.addItem("Dynamic", 3);
    gainModeBox.addItem("Fixed", 4);
    fixedGainBox.addItem(juce::translate("OFF"), 1);
    // Id n stands for (n - 1) * 3 dB, so the items run from 3 dB at id 2 to 30 dB at id 11.
    // CurrentSettings repeats the formula.
    for (int id = 2; id <= 11; ++id)
        fixedGainBox.addItem(juce::String::formatted("%d dB", (id - 1) * 3), id);

    // The listened boxes are those whose choice affects other boxes; they must match the ones
    // comboBoxChanged tests for. The rest are just read when an export starts.
    const struct
    {
        juce::ComboBox* box;
        int initial;
        const char* description;
        bool listened;
    } boxes[] = {
        { &platformBox, 1, "Select Platform", true },      { &formatBox, 1, "Select file format", true },
        { &rateBox, 48000, "Select sample rate", true },   { &bitRateBox, 256, "Set bit rate", false },
        { &bitDepthBox, 24, "Set bit depth", false },      { &loudnessBox, 1, "Select loudness", false },
        { &gainModeBox, 1, "Set Trimora mode for Export", true },
        { &fixedGainBox, 1, "Set Fixed Gain for Export", false },
    };
    for (const auto& b : boxes)
    {
        b.box->setComponentID("SonvexStyle");
        b.box->setColour(juce::ComboBox::outlineColourId, juce::Colour(0x00000000u));
        b.box->setJustificationType(juce::Justification::centred);
        b.box->setDescription(juce::translate(b.description));
        if (b.listened)
            b.box->addListener(this);
        // The listener is added first and the notification is asynchronous, so ApplyPlatformRules
        // first runs from the message loop, when every box has its items and its initial choice. A
        // synchronous call would run it on a half-filled panel.
        b.box->setSelectedId(b.initial, juce::sendNotificationAsync);
        addAndMakeVisible(*b.box);
    }

    exportButton.setButtonText(juce::translate("Export"));
    exportButton.setComponentID("diagnosticsStyle");
    exportButton.setColour(juce::TextButton::textColourOffId, juce::Colours::white);
    exportButton.setColour(juce::TextButton::textColourOnId, juce::Colours::white);
    exportButton.addListener(this);
    addAndMakeVisible(exportButton);
    deleteButton.setButtonText(juce::translate("DELETE"));
    deleteButton.setColour(juce::TextButton::buttonColourId, deleteRed);
    deleteButton.setColour(juce::TextButton::buttonOnColourId, deleteRed);
    deleteButton.setColour(juce::TextButton::textColourOffId, juce::Colours::white);
    deleteButton.setColour(juce::TextButton::textColourOnId, juce::Colours::white);
    deleteButton.addListener(this);
    addAndMakeVisible(deleteButton);

    exportDirectory = documentsFolder().getFullPathName();

    // The connections are scoped and end with the panel, so the lambdas cannot be called with a
    // dead `this`.
    connections.push_back(library.ContentsPath.changed.connect([this](juce::String p) { OnContentsPathChanged(p); }));
    connections.push_back(library.CurrentIndexChanged.connect([this](int i) { OnCurrentIndexChanged(i); }));
    connections.push_back(library.SelectedColour.changed.connect([this](int c) { OnSelectedColourChanged(c); }));
    connections.push_back(library.SelectedName.changed.connect([this](juce::String n) { OnSelectedNameChanged(n); }));
    connections.push_back(library.SelectionStart.changed.connect([this](std::uint64_t) { UpdateExportButton(); }));
    connections.push_back(library.SelectionEnd.changed.connect([this](std::uint64_t) { UpdateExportButton(); }));
    connections.push_back(player.file.changed.connect([this](juce::String) { UpdateExportButton(); }));
    connections.push_back(deleteConfirmed.connect([this] { DeleteSelectedRecordings(); }));

    // The signals tell of changes only, so the present state is read once here. The index is
    // copied under its lock and the lock released before the handlers run.
    int current;
    {
        const std::lock_guard<std::recursive_mutex> l(library.CurrentIndexLock);
        current = library.CurrentIndex;
    }
    OnCurrentIndexChanged(current);
    UpdateExportButton();
    // JUCE calls this only when the look changes, so the first colours are set by hand.
    lookAndFeelChanged();
}

ExportPanel::~ExportPanel()
{
    // colourSliderLook is declared after colourSlider and so is destroyed before it; without this
    // line the slider would still point at a look that is gone.
    colourSlider.setLookAndFeel(nullptr);
    nameLabel.removeListener(this);
}

void ExportPanel::lookAndFeelChanged()
{
    for (auto* b : { &platformBox, &formatBox, &rateBox, &bitRateBox, &bitDepthBox, &loudnessBox, &gainModeBox,
                     &fixedGainBox })
    {
        b->setColour(juce::ComboBox::backgroundColourId, exportBoxBackground);
        b->setColour(juce::ComboBox::arrowColourId, exportBoxArrow);
    }
}

void ExportPanel::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(0xff212121u));
}

void ExportPanel::resized()
{
    const int W = getWidth(), H = getHeight();
    int y = std::min(9, H);
    // Cuts the next strip off the top and returns its top and height. The height is cut to what is
    // left, so in a short panel the later strips shrink to 0 instead of running past the bottom.
    const auto take = [&](int height) {
        const int h = std::max(0, std::min(height, H - y));
        const int top = y;
        y += h;
        return std::pair<int, int>(top, h);
    };
    {
        const auto [top, h] = take(25);
        const int rowLeft = 30, rowRight = W - 30;
        // The button takes the last 23 pixels of the row. The label leaves 23 free on both sides,
        // not just on the right, so that the name stays centred in the row.
        editButton.setBounds(rowRight - 23, top + (h - 23) / 2, 23, 23);
        nameLabel.setBounds(rowLeft + 23, top, std::max(0, rowRight - rowLeft - 46), h);
    }
    const int fieldX = 137, fieldRight = W - 25;
    const int fieldWidth = std::max(0, fieldRight - fieldX);
    {
        const auto [top, h] = take(40);
        colourLabel.setBounds(0, top, 121, h);
        colourSlider.setBounds(129, top, std::max(0, W - 17 - 129), h);
    }
    {
        const auto [top, h] = take(27);
        platformBox.setBounds(fieldX, top, fieldWidth, h);
    }
    const auto row = [&](juce::Label& label, std::initializer_list<juce::ComboBox*> fields) {
        take(12);
        const auto [top, h] = take(27);
        label.setBounds(0, top, 121, h);
        for (auto* f : fields)
            f->setBounds(fieldX, top, fieldWidth, h);
    };
    row(formatLabel, { &formatBox });
    row(rateLabel, { &rateBox });
    // Both boxes get the same place; ApplyPlatformRules shows the one that suits the format, or
    // neither when no format is selected.
    row(bitLabel, { &bitRateBox, &bitDepthBox });
    row(loudnessLabel, { &loudnessBox });
    take(6);
    // Centres the buttons in the space left. The height follows the parity of that space so that
    // the gaps come out equal: with 47 left the offset is 8 and the height 31, leaving 8 below;
    // with 46 left it is 7 and 32, leaving 7.
    const int r = H - y;
    const int top = y + (r - 31) / 2;
    const int height = (r % 2 != 0) ? 31 : 32;
    deleteButton.setBounds(106, top, 129, height);
    exportButton.setBounds(249, top, 160, height);
    // The gain controls get no area and so do not show, but their boxes stay in use:
    // ApplyPlatformRules and CurrentSettings read their selected ids.
    for (juce::Component* c : { (juce::Component*) &gainLabel, (juce::Component*) &gainModeBox,
                                (juce::Component*) &fixedGainLabel, (juce::Component*) &fixedGainBox })
        c->setBounds(0, 0, 0, 0);
}

// Delete removes nothing by itself. It sends deleteRequested, and DeleteSelectedRecordings runs
// when deleteConfirmed comes back.
void ExportPanel::buttonClicked(juce::Button* b)
{
    if (b == &exportButton)
        StartExport();
    else if (b == &deleteButton)
    {
        if (!deleteRequested.blocked())
            deleteRequested();
    }
}

void ExportPanel::comboBoxChanged(juce::ComboBox* box)
{
    if (box == &platformBox || box == &formatBox || box == &rateBox || box == &gainModeBox)
        ApplyPlatformRules();
}

// Brings the other boxes in line with the platform and gain mode: first the values a preset
// dictates, then what is shown and enabled, then the gain rules, which may override the rate. The
// order matters, as the later steps read or replace what the earlier ones set.
void ExportPanel::ApplyPlatformRules()
{
    const int P = platformBox.getSelectedId();
    const int G = gainModeBox.getSelectedId();
    // The float preset is fixed here and not in the preset table: WAV, 48 kHz, 32 bit, no loudness
    // target.
    if (P == 1)
    {
        formatBox.setSelectedId(1, juce::sendNotificationAsync);
        rateBox.setSelectedId(48000, juce::dontSendNotification);
        bitDepthBox.setSelectedId(32, juce::dontSendNotification);
        loudnessBox.setSelectedId(1, juce::dontSendNotification);
    }
    else if (P >= 3 && P - 3 < (int) exportPlatformPresets.size())
    {
        const auto& row = exportPlatformPresets[(size_t) (P - 3)].second;
        formatBox.setSelectedId(row.extension == ".wav" ? 1 : 2, juce::dontSendNotification);
        rateBox.setSelectedId((int) row.sampleRate, juce::dontSendNotification);
        // A 0 in the table means the row gives no such value; the box then keeps its last choice.
        if (row.bitRate != 0)
            bitRateBox.setSelectedId(row.bitRate, juce::dontSendNotification);
        if (row.bitDepth != 0)
            bitDepthBox.setSelectedId(row.bitDepth, juce::dontSendNotification);
        // The inverse of the item formula: a target of -14 selects id 4, whose text is "-14 LuFs".
        loudnessBox.setSelectedId(-10 - row.loudnessTarget, juce::sendNotificationAsync);
    }
    const bool custom = P == 2;
    // Read after the branches above, which may just have changed the format; read earlier, it
    // could show the wrong one of the two bit boxes.
    const int F = formatBox.getSelectedId();
    formatBox.setEnabled(custom);
    rateBox.setEnabled(custom);
    loudnessBox.setEnabled(custom);
    gainModeBox.setEnabled(custom);
    bitRateBox.setVisible(F == 2);
    bitRateBox.setEnabled(custom && F == 2);
    bitDepthBox.setVisible(F == 1);
    bitDepthBox.setEnabled(custom && F == 1);
    bitLabel.setText(juce::translate(F == 1 ? "Bit Depth" : "Bit Rate"), juce::dontSendNotification);
    // A fixed gain belongs to mode 4 alone; leaving that mode puts the box back to OFF, so an old
    // value does not reach the settings.
    if (G != 4)
        fixedGainBox.setSelectedId(1, juce::sendNotificationAsync);
    fixedGainBox.setEnabled(custom && G == 4);
    // Mode 3 holds the rate at 48 kHz and locks its box even under CUSTOM. This has to follow the
    // general setEnabled calls, which would unlock it again.
    if (G == 3)
    {
        rateBox.setSelectedId(48000, juce::sendNotificationAsync);
        rateBox.setEnabled(custom && G != 3);
    }
    UpdateExportButton();
}

// Sets the button's text, colour and enabled state from the selection, the current index and the
// platform. Several signals lead here, so it works everything out afresh and can be called at any
// time.
void ExportPanel::UpdateExportButton()
{
    const auto S = library.SelectionStart.get(), E = library.SelectionEnd.get();
    const auto L = player.GetLength();
    int current;
    {
        const std::lock_guard<std::recursive_mutex> l(library.CurrentIndexLock);
        current = library.CurrentIndex;
    }
    // For a loaded file of 480000 samples, a selection from 0 to 480000 counts as whole, while
    // 48000 to 96000 turns the text into "Export Selection". Ticked recordings count as whole
    // whatever the selection is.
    const bool whole = S == E || current == -2 || !library.TickedIndexes.empty() || (S == 0 && E == L);
    const bool floatPreset = platformBox.getSelectedId() == 1;
    const juce::String text = juce::translate(!whole ? "Export Selection"
                                                     : (floatPreset ? "Export 32-bit Float" : "Export"));
    const auto colour = whole && !floatPreset ? paletteColour(44) : paletteColour(43);
    exportButton.setColour(juce::TextButton::buttonColourId, colour);
    exportButton.setColour(juce::TextButton::buttonOnColourId, colour);
    // With no recording selected there is nothing to export, so the button is off just at -1; -2
    // leaves it on.
    exportButton.setEnabled(current != -1);
    if (exportButton.getButtonText() != text)
    {
        exportButton.setButtonText(text);
        exportButton.repaint();
    }
}

// Reads the boxes back with the formulas used to fill them. Bit rate and bit depth are both filled
// in whatever the format, so the extension tells which one applies.
AudioExporter::ExportSettings ExportPanel::CurrentSettings() const
{
    AudioExporter::ExportSettings s;
    s.extension = formatBox.getSelectedId() == 1 ? ".wav" : ".mp3";
    s.sampleRate = rateBox.getSelectedId();
    s.bitRate = bitRateBox.getSelectedId();
    s.bitDepth = bitDepthBox.getSelectedId();
    const int loudness = loudnessBox.getSelectedId();
    // OFF has id 1 and needs its own case, as the formula would make it -11. Id 6 gives -16.
    s.loudnessTarget = loudness == 1 ? 0 : -10 - loudness;
    s.gainMode = gainModeBox.getSelectedId();
    const int gain = fixedGainBox.getSelectedId();
    s.fixedGainDb = gain == 1 ? 0 : (gain - 1) * 3;
    return s;
}

// Returns a copy made under the lock, so callers can loop without holding it. At -1 the list holds
// that -1 and is not empty; the export and delete buttons are disabled in that state.
std::vector<int> ExportPanel::SelectedIndexes()
{
    const std::lock_guard<std::recursive_mutex> l(library.CurrentIndexLock);
    if (library.CurrentIndex == -2)
        return library.TickedIndexes;
    return { library.CurrentIndex };
}

void ExportPanel::StartExport()
{
    // The last folder while it is there, else the documents folder: the chooser's one look
    // decides, so that a mount that does not answer holds this thread no longer than one patience.
    ChooserStart start;
    // juce::File expects an absolute path, so an empty or relative one is left out and the
    // documents folder stands alone.
    if (exportDirectory.isNotEmpty() && juce::File::isAbsolutePath(exportDirectory))
        start.orElse(juce::File(exportDirectory));
    start.orElse(documentsFolder());
    // The answer comes later, when the panel may be gone; the weak reference is then null and the
    // choice is dropped. An empty File means the user cancelled.
    juce::WeakReference<ExportPanel> self(this);
    chooseFolder(juce::translate("EXPORT_DIRECTORY_CHOOSER"), start, [self](const juce::File& chosen) {
        if (self != nullptr && chosen != juce::File())
            self->Export(chosen);
    });
}

// Makes one job per selected recording and appends the matching record to `records` in the same
// order. It only describes the work: no folder is made and no audio is read here.
std::vector<AudioExporter::ExportItem> ExportPanel::MakeJobs(const juce::File& folder, std::vector<RecordingInfo>& records)
{
    std::vector<AudioExporter::ExportItem> jobs;
    const double rate = player.sampleRate.get();
    bool ticked;
    {
        const std::lock_guard<std::recursive_mutex> l(library.CurrentIndexLock);
        ticked = library.CurrentIndex == -2;
    }
    // Both ends are sample positions in the player's file, which is why its rate turns them into
    // milliseconds below.
    const auto S = library.SelectionStart.get(), E = library.SelectionEnd.get();
    // A whole recording (every ticked one, or a selection of all of the loaded file) goes to the
    // exporter without an end, which reads it to its last sample: an end in whole milliseconds
    // would cut up to a millisecond off it.
    const auto length = player.GetLength();
    const bool whole = ticked || (S == 0 && E > 0 && E == length);
    for (int index : SelectedIndexes())
    {
        const auto& record = library.GetRecording(index);
        const auto name = library.GetExportName(record);
        // An end left unset means "to the last sample".
        std::optional<std::uint64_t> startMs, endMs;
        if (whole)
            startMs = 0;
        else
        {
            // The fraction of a millisecond is dropped: at 48000 Hz sample 96000 gives 2000 ms, at
            // 44100 Hz sample 100 gives 2 ms. With no rate known both ends become 0, which avoids
            // a division by zero.
            startMs = rate > 0 ? (std::uint64_t) ((double) S * 1000.0 / rate) : 0;
            endMs = rate > 0 ? (std::uint64_t) ((double) E * 1000.0 / rate) : 0;
        }
        if (record.multichannel && !record.files.isEmpty())
        {
            // Every track into a folder of the recording's name: the tracks are listed, and the
            // folder made, on the export's thread, since the volume may not answer.
            AudioExporter::ExportItem job;
            // The first file is enough to stand for the recording, as eachTrack has the others
            // found later.
            job.files = juce::StringArray(record.files[0]);
            job.eachTrack = true;
            job.folder = folder.getChildFile(name).getFullPathName();
            job.destination = job.folder;
            job.normalise = true;
            job.start = startMs;
            job.end = endMs;
            job.carryBroadcastInfo = false;
            jobs.push_back(std::move(job));
        }
        else
        {
            AudioExporter::ExportItem job;
            job.files = record.files;
            job.destination = folder.getChildFile(name).getFullPathName();
            job.folder = folder.getFullPathName();
            job.normalise = true;
            job.start = startMs;
            job.end = endMs;
            // A time reference of -1 means the recording has none, and no broadcast info is
            // carried over.
            job.carryBroadcastInfo = record.timeReference != -1;
            jobs.push_back(std::move(job));
        }
        records.push_back(record);
    }
    return jobs;
}

juce::File ExportPanel::FolderOrDocuments(const juce::File& folder)
{
    if (folder.getFullPathName().isEmpty())
        return documentsFolder();
    const auto facts = folderLooks->lookAt(folder.getFullPathName());
    // Something there that is no folder does not fall back to documents: the empty File lets
    // Export refuse it.
    if (facts.has_value() && facts->exists)
        return facts->folder ? folder : juce::File();
    return documentsFolder();
}

// The folder is settled before anything else changes, so a refused choice leaves playback, the
// remembered folder and the exporter's settings as they were.
void ExportPanel::Export(const juce::File& chosen)
{
    const auto folder = FolderOrDocuments(chosen);
    if (folder == juce::File())
    {
        // Something that is there and is no folder (a file, a FIFO typed into the chooser) takes
        // no export: said so, and nothing is exported.
        tellAboutChoice(*this, chosen.getFullPathName() + " is not a folder.");
        return;
    }
    player.Stop();
    // The folder really used is remembered, so after a fallback the next chooser starts from the
    // documents folder.
    exportDirectory = folder.getFullPathName();
    // Set before ConvertFile, since the jobs carry files, times and places but no format, rate or
    // loudness.
    exporter.settings.set(CurrentSettings());
    std::vector<RecordingInfo> records;
    auto jobs = MakeJobs(folder, records);
    // Records are expected only when the exporter accepted the jobs; otherwise the marks would
    // wait for files that nobody writes.
    if (exporter.ConvertFile(jobs))
        marks.Expect(records);
}

// Playback stops first, as the loaded file may be among those to delete. The records are copied
// out, so the background work does not depend on indexes that a new scan may change.
void ExportPanel::DeleteSelectedRecordings()
{
    player.Stop();
    std::vector<RecordingInfo> doomed;
    for (int index : SelectedIndexes())
        doomed.push_back(library.GetRecording(index));
    // Deleted off this thread, since the volume may not answer; the list is scanned again after.
    library.DeleteInBackground(std::move(doomed));
    repaint();
}

void ExportPanel::OnContentsPathChanged(juce::String path)
{
    // Deleting is offered only while the browsed folder bears the console volume's name; elsewhere
    // the button is hidden.
    deleteButton.setVisible(juce::File(path).getFileNameWithoutExtension() == TessivContents::consoleVolumeName);
}

// Without a recording the slider is disabled, half transparent and at 0. The value is set
// silently, or sliderValueChanged would write that 0 back to the library as a chosen colour.
void ExportPanel::ShowColour(int value, bool none)
{
    colourSlider.setEnabled(!none);
    colourSlider.setAlpha(none ? 128.0f / 255.0f : 1.0f);
    colourSlider.setValue(none ? 0 : value, juce::dontSendNotification);
    colourSlider.repaint();
}

// The name is refreshed even if its text is the same, because whether it can be edited depends on
// the index.
void ExportPanel::OnCurrentIndexChanged(int index)
{
    deleteButton.setEnabled(index != -1);
    ShowColour(library.SelectedColour.get(), index == -1);
    OnSelectedNameChanged(library.SelectedName.get());
    UpdateExportButton();
}

void ExportPanel::OnSelectedColourChanged(int colour)
{
    int current;
    {
        const std::lock_guard<std::recursive_mutex> l(library.CurrentIndexLock);
        current = library.CurrentIndex;
    }
    ShowColour(colour, current == -1);
}

void ExportPanel::OnSelectedNameChanged(juce::String name)
{
    nameLabel.setText(oneLineText(name), juce::dontSendNotification);
    nameLabel.setDescription(juce::translate("Recording name: ") + oneLineText(name));
    int current;
    {
        const std::lock_guard<std::recursive_mutex> l(library.CurrentIndexLock);
        current = library.CurrentIndex;
    }
    // A name can be edited when it belongs to one recording: a plain index, or -2 with no more
    // than one tick. With two ticks the pencil goes and the label is read-only.
    const bool editable = current != -1 && (current != -2 || library.TickedIndexes.size() <= 1);
    editButton.setVisible(editable);
    editButton.setDescription(juce::translate("Edit recording name: ") + name);
    // A single click opens the editor, a double click is not needed, and losing the focus keeps
    // the typed text.
    nameLabel.setEditable(editable, false, false);
}

void ExportPanel::editorShown(juce::Label*, juce::TextEditor& editor)
{
    // False leaves the filter with nameFilter: each editor is short-lived, and the one filter
    // serves them all.
    editor.setInputFilter(nameFilter.get(), false);
    editor.setJustification(juce::Justification::centred);
}

// The name goes to the library here rather than in labelTextChanged, so it is set each time the
// editor closes, changed or not.
void ExportPanel::editorHidden(juce::Label*, juce::TextEditor& editor)
{
    library.SelectedName.set(editor.getText());
}

// Reached when the user moves the slider; ShowColour sets its value without notification.
void ExportPanel::sliderValueChanged(juce::Slider*)
{
    library.SelectedColour.set((int) colourSlider.getValue());
}

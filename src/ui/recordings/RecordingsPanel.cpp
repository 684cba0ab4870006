/*
 * Shows the recordings of the selected source: it takes that source's storage path, hands it to
 * the list and decides what is visible around it. OnCurrentDeviceChanged rewires sourceConnections
 * to the new source, then sets the list path and hasStorage before calling UpdateStatus; later
 * path changes take the same steps. UpdateStatus works out from the library's selection, the scan,
 * hasStorage and the prompt whether the progress bar, a status text, the list and export panels or
 * the waveform appear. For a console outside mass storage mode, TransferModeOverlay covers the
 * panel and sends the mode request when its button is clicked.
 */
#include "ui/recordings/RecordingsPanel.h"

#include "library/ApplicationSettings.h"
#include "library/TessivContents.h"
#include "platform/Announcer.h"
#include "session/Session.h"
#include "transport/HidDevices.h"
#include "ui/kit/Fonts.h"
#include "ui/kit/SVDialogPopup.h"
#include "ui/recordings/ExportPanel.h"
#include "ui/recordings/RecordingListPanel.h"

namespace {

std::unique_ptr<juce::Drawable> svgDrawable(const char* svg)
{
    if (auto xml = juce::parseXML(juce::String(svg)))
        return juce::Drawable::createFromSVG(*xml);
    // Text that does not parse as XML gives a null drawable; the overlay's paint checks for that
    // before drawing.
    return {};
}

// A card with an arrow into a computer screen.
std::unique_ptr<juce::Drawable> transferIcon()
{
    return svgDrawable(R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 47 40" width="47" height="40">
<rect x="1" y="1" width="45" height="29" rx="3" fill="none" stroke="#FFFFFF" stroke-width="2"/>
<rect x="17" y="33" width="13" height="2" fill="#FFFFFF"/><rect x="12" y="37" width="23" height="2" fill="#FFFFFF"/>
<path d="M23.5 7 L23.5 20 M17.5 15 L23.5 21 L29.5 15" fill="none" stroke="#FFFFFF" stroke-width="2.5"/></svg>)");
}

// A bin inside a ring.
std::unique_ptr<juce::Drawable> deleteIcon()
{
    return svgDrawable(R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 69 68" width="69" height="68">
<circle cx="34.5" cy="34" r="32" fill="none" stroke="#FFFFFF" stroke-width="3"/>
<path d="M24 24 L45 24 M31 24 L31 20 L38 20 L38 24 M26 27 L28 48 L41 48 L43 27 Z" fill="none" stroke="#FFFFFF" stroke-width="2.5"/></svg>)");
}

bool isConsoleSource(BaseSessionInfo::UID uid)
{
    return BaseSessionInfo::isConsole(uid.type);
}

bool isTransmitterSource(BaseSessionInfo::UID uid)
{
    return BaseSessionInfo::isTransmitter(uid.type);
}

} // namespace

// --- TransferModeOverlay

RecordingsPanel::TransferModeOverlay::TransferModeOverlay(Session& session,
                                                          Property_Base<BaseSessionInfo::UID>& recordingsDevice,
                                                          HidDevices& devices, Property_Base<bool>& promptShown)
    : icon(transferIcon()), hidDevices(devices)
{
    continueButton.setColour(juce::TextButton::buttonColourId, juce::Colour(0xffd6d6d6u));
    continueButton.setColour(juce::TextButton::textColourOffId, juce::Colours::black);
    continueButton.setColour(juce::TextButton::textColourOnId, juce::Colours::black);
    continueButton.onClick = [this, &session, &recordingsDevice, &promptShown] {
        // Clearing the flag reaches UpdateStatus through the panel's connection, so with no
        // selection and no storage yet the progress bar counts as busy from here on, behind the
        // overlay.
        promptShown.set(false);
        // Writing the mode is the request to the console; the prompt stays (waiting) until the
        // console reports the mode with its volume.
        if (onRequest)
            onRequest();
        session.FindDevice(recordingsDevice.get()).info.consoleCommon.transferMode.set(TransferModeType::massStorage);
        if (afterRequest)
            afterRequest();
    };
    addAndMakeVisible(continueButton);
    setInterceptsMouseClicks(true, true);
    deviceConnection = recordingsDevice.changed.connect([this](BaseSessionInfo::UID u) { OnCurrentDeviceChanged(u); });
    // The signal reports later changes only, so the device that is already selected is handled by
    // a direct call.
    OnCurrentDeviceChanged(recordingsDevice.get());
}

RecordingsPanel::TransferModeOverlay::~TransferModeOverlay() = default;

// Chooses the wording from the product id: 79, for example, takes the second branch. A device
// without info, or an id in none of the groups, returns early and leaves the message and the
// button's description as they were.
void RecordingsPanel::TransferModeOverlay::OnCurrentDeviceChanged(BaseSessionInfo::UID uid)
{
    const auto info = hidDevices.GetDeviceInfo(uid.deviceIndex());
    if (!info)
        return;
    const auto p = info->productId;
    const auto lineBreak = juce::translate("will be\n placed into Transfer Mode");
    if (p == 48 || p == 55 || p == 114 || p == 120)
    {
        continueButton.setDescription(juce::translate("Continue: Your Bravix will be placed into Transfer Mode."));
        message = juce::translate("Your") + " Bravix " + lineBreak;
    }
    else if (p == 79 || p == 80 || p == 115 || p == 121)
    {
        continueButton.setDescription(juce::translate("Continue: Your Tamlo will be placed into Transfer Mode."));
        message = juce::translate("Your") + " Tamlo " + lineBreak;
    }
    else if (p == 56 || p == 85)
    {
        continueButton.setDescription(juce::translate("Continue: Your Vocalo will be placed into Transfer Mode."));
        message = juce::translate("Your Vocalo") + " " + lineBreak;
    }
    else
        return;
    repaint();
}

// The card's rectangle, centred in the overlay. In a 1000 by 700 overlay it starts at (332, 232);
// in one narrower than 336 the origin turns negative and both sides are cut evenly. paint and
// resized both place their parts relative to it, so card and button move together.
juce::Rectangle<int> RecordingsPanel::TransferModeOverlay::Box() const
{
    return { (getWidth() - 336) / 2, (getHeight() - 236) / 2, 336, 236 };
}

void RecordingsPanel::TransferModeOverlay::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(0x80000000u));
    const auto box = Box();
    const int x0 = box.getX(), y0 = box.getY();
    g.setColour(juce::Colour(0xff424242u));
    g.fillRoundedRectangle(box.toFloat(), 12.0f);
    // 145 pixels on either side of the 46 pixel icon make up the card's 336.
    if (icon != nullptr)
        icon->drawWithin(g, juce::Rectangle<float>((float) x0 + 145.0f, (float) y0 + 16.0f, 46.0f, 39.0f),
                         juce::RectanglePlacement::centred, 1.0f);
    // A dark line directly above a lighter one gives the separator an engraved look.
    g.setColour(juce::Colour(0xff2b2b2bu));
    g.fillRect(x0, y0 + 71, 336, 1);
    g.setColour(juce::Colour(0xff505050u));
    g.fillRect(x0, y0 + 72, 336, 1);
    g.setColour(juce::Colours::white);
    g.setFont(makeAppFont(0, 1.0f).withHeight(18.0f));
    // The y passed here is the baseline of the first line, not the top of the text. The 310 pixel
    // width leaves 13 pixels on each side of the card.
    g.drawMultiLineText(message, x0 + 13, y0 + 110, 310, juce::Justification::centred);
}

void RecordingsPanel::TransferModeOverlay::resized()
{
    const auto box = Box();
    continueButton.setBounds(box.getX() + 29, box.getY() + 186, 278, 34);
}

// --- RecordingsPanel

RecordingsPanel::RecordingsPanel(Session& s, Property_Base<BaseSessionInfo::UID>& device, HidDevices& hidDevices,
                                 FilePlayer& player, juce::AudioFormatManager& formatManager,
                                 Property_Base<unsigned long long>& nextMarker,
                                 Property_Base<unsigned long long>& previousMarker,
                                 Property_Base<MarkerSearch>& markerSearch, AudioExporter& exporter,
                                 TessivContents& contents, sigslot::signal_st<>& selectNoneRequest,
                                 ApplicationSettings& applicationSettings, Property_Base<bool>& dialogFlag)
    : session(s), recordingsDevice(device), library(contents), settings(applicationSettings)
{
    progressBar.setColour(juce::ProgressBar::backgroundColourId, juce::Colours::white);
    progressBar.setColour(juce::ProgressBar::foregroundColourId, juce::Colour(0xff545454u));
    // The bar and the label share the top strip with the waveform, so neither may swallow its
    // clicks.
    progressBar.setInterceptsMouseClicks(false, false);
    statusLabel.setFont(makeAppFont(0, 1.0f).withHeight(14.0f));
    statusLabel.setJustificationType(juce::Justification::centred);
    statusLabel.setInterceptsMouseClicks(false, false);

    waveformPanel = std::make_unique<WaveformPanel>(player, formatManager, recordingsDevice, nextMarker,
                                                    previousMarker, markerSearch, library);
    listPanel = std::make_unique<RecordingListPanel>(library, player, selectNoneRequest, recordingsDevice);
    // The export panel gets both delete signals. deleteRequested opens the dialog only while a
    // console is the source, as that is the one case where OnCurrentDeviceChanged connects it;
    // deleteConfirmed is emitted by the dialog's DELETE button.
    exportPanel = std::make_unique<ExportPanel>(exporter, player, library, deleteRequested, deleteConfirmed);
    transferOverlay = std::make_unique<TransferModeOverlay>(session, recordingsDevice, hidDevices, transferPromptShown);
    // Slot 1 holds the console's transferMode connection while the prompt is up. Blocking it keeps
    // the button's own write of massStorage from running OnTransferModeChanged, which would hide
    // the overlay before the console has answered. It is unblocked right after the write so that
    // later reports get through.
    transferOverlay->onRequest = [this] { sourceConnections[1].block(); };
    transferOverlay->afterRequest = [this] { sourceConnections[1].unblock(); };
    deleteDialog = std::make_unique<SVDialogPopup>(DialogLayout::wide, dialogFlag);

    auto& box = deleteDialog->getContent();
    box.SetIcon(deleteIcon());
    box.button1->SetText(juce::translate("DELETE"));
    box.button1->colour = juce::Colour(0xff851111u);
    box.button1Function = [this] { deleteConfirmed(); };
    box.button2->SetText(juce::translate("CANCEL"));
    box.button2->colour = juce::Colour(0xff343434u);
    box.button2Function = [] {};
    box.SetMessage(juce::translate("Are you sure you want to delete selected recordings?\nThis cannot be undone."));
    deleteDialog->textsChangedSignal();
    box.resized();

    // Children are added hidden, and the handlers decide later what to show. The order is also the
    // stacking order: the overlay must come after the panels it covers, and the dialog last, above
    // everything.
    addChildComponent(progressBar);
    addChildComponent(statusLabel);
    addChildComponent(*waveformPanel);
    addChildComponent(*listPanel);
    addChildComponent(*exportPanel);
    addChildComponent(*transferOverlay);
    addChildComponent(*deleteDialog);

    connections.push_back(recordingsDevice.changed.connect([this](BaseSessionInfo::UID u) { OnCurrentDeviceChanged(u); }));
    connections.push_back(library.ContentsChanged.connect([this](int) { UpdateStatus(); }));
    connections.push_back(library.Scanning.changed.connect([this](bool) { UpdateStatus(); }));
    connections.push_back(library.CurrentIndexChanged.connect([this](int) { UpdateStatus(); }));
    connections.push_back(dialogFlag.changed.connect([this](bool f) { OnDialogFlagChanged(f); }));
    transferPromptShown.changed.connect([this](bool) { UpdateStatus(); });
}

RecordingsPanel::~RecordingsPanel()
{
    // Device and library signals are cut before the children go, because UpdateStatus dereferences
    // the list, export and waveform panels and would hit null pointers. The children are then
    // destroyed in the reverse order of their creation.
    for (auto& c : sourceConnections)
        c.disconnect();
    connections.clear();
    deleteDialog.reset();
    transferOverlay.reset();
    exportPanel.reset();
    listPanel.reset();
    waveformPanel.reset();
}

void RecordingsPanel::resized()
{
    const int W = getWidth(), H = getHeight();
    // The top strip takes up to 255 pixels and the list up to 450 of the width; the export panel
    // gets the rest. At 1000 by 700 the list is 450 by 445 and the export panel 550 by 445. A
    // panel 400 wide leaves the export panel no width, and one 200 high leaves both no height.
    const int c = std::min(H, 255);
    transferOverlay->setBounds(getLocalBounds());
    deleteDialog->setBounds(getLocalBounds());
    statusLabel.setBounds(0, 0, W, c);
    waveformPanel->setBounds(0, 0, W, c);
    progressBar.setBounds((W - 250) / 2, (c - 20) / 2, 250, 20);
    listPanel->setBounds(0, c, std::min(W, 450), H - c);
    exportPanel->setBounds(std::min(W, 450), c, W - std::min(W, 450), H - c);
}

void RecordingsPanel::SetListPath(const juce::String& path)
{
    listPanel->path.setAlways(path);
}

void RecordingsPanel::OnCurrentDeviceChanged(BaseSessionInfo::UID uid)
{
    hasStorage = false;
    // The slots are reused by the next source, so the old source's handlers must go first;
    // otherwise its path changes would still replace the list.
    for (auto& c : sourceConnections)
        c.disconnect();
    transferOverlay->setVisible(false);

    if (isTransmitterSource(uid))
    {
        auto& info = session.FindDevice(uid).info;
        sourceConnections[0] = info.massStorageState.changed.connect([this](MassStorageState m) { OnMassStorageStateChanged(m); });
        sourceConnections[1] = info.storageVolume.changed.connect([this](juce::String p) { OnStoragePathChanged(p); });
        SetListPath(info.storageVolume.get());
        hasStorage = info.storageVolume.get().isNotEmpty();
        UpdateStatus();
    }
    else if (isConsoleSource(uid))
    {
        auto& console = session.FindDevice(uid).info.consoleCommon;
        sourceConnections[0] = console.storageVolume.changed.connect([this](juce::String p) { OnStoragePathChanged(p); });
        // This must stay in slot 1, the one the overlay blocks and unblocks around its request.
        sourceConnections[1] = console.transferMode.changed.connect([this](TransferModeType m) { OnTransferModeChanged(m); });
        sourceConnections[2] = deleteRequested.connect([this] { ShowDeleteConfirmation(); });
        SetListPath(console.storageVolume.get());
        hasStorage = console.storageVolume.get().isNotEmpty();
        UpdateStatus();
        // Applies the mode the console is already in, since the connection reports only later
        // changes. It comes last because mode none clears the path and hasStorage set just above.
        OnTransferModeChanged(console.transferMode.get());
    }
    else if (uid.type == BaseSessionInfo::ConsoleStorage)
    {
        // The entry's path empties when its volume goes: so does the list.
        auto& storage = session.FindDevice(uid).info.consoleCommon.storageVolumePath;
        sourceConnections[0] = storage.changed.connect([this](juce::String p) { OnStoragePathChanged(p); });
        const auto path = storage.get();
        SetListPath(path);
        hasStorage = path.isNotEmpty();
        UpdateStatus();
    }
    else if (uid == BaseSessionInfo::localRecordings)
    {
        // Local recordings have no device to follow, so the path is read at selection and the
        // slots stay disconnected.
        const auto path = settings.localContentsPath.get();
        SetListPath(path);
        hasStorage = path.isNotEmpty();
        UpdateStatus();
    }
}

void RecordingsPanel::OnStoragePathChanged(juce::String path)
{
    const auto uid = recordingsDevice.get();
    // Ends the wait after the button was clicked. The button already stored massStorage with the
    // mode handler blocked, so the arrival of a volume path is what takes the overlay down here. A
    // path that arrives while the stored mode is anything else leaves the prompt up.
    if (isConsoleSource(uid) && path.isNotEmpty() && transferOverlay->isVisible()
        && session.FindDevice(uid).info.consoleCommon.transferMode.get() == TransferModeType::massStorage)
        OnTransferModeChanged(TransferModeType::massStorage);
    SetListPath(path);
    hasStorage = path.isNotEmpty();
    UpdateStatus();
}

void RecordingsPanel::OnMassStorageStateChanged(MassStorageState)
{
    // The new state is not needed as an argument, as UpdateStatus reads it from the device again.
    UpdateStatus();
}

void RecordingsPanel::OnTransferModeChanged(TransferModeType mode)
{
    const bool prompt = mode != TransferModeType::massStorage;
    transferOverlay->setVisible(prompt);
    transferPromptShown.set(prompt);
    // While the prompt is up, screen readers must not reach the controls it covers; the overlay
    // itself is skipped so that its button stays reachable.
    for (auto* child : getChildren())
        if (child != transferOverlay.get())
            child->setAccessible(!prompt);
    const auto uid = recordingsDevice.get();
    // With mode none the volume path is emptied in the device's entry too, not just in the list.
    // OnCurrentDeviceChanged reads that entry, so an old path left there would come back when the
    // console is next selected.
    if (mode == TransferModeType::none && isConsoleSource(uid))
    {
        SetListPath({});
        hasStorage = false;
        UpdateStatus();
        session.FindDevice(uid).info.consoleCommon.storageVolume.set({});
    }
}

void RecordingsPanel::ShowDeleteConfirmation()
{
    deleteDialog->showSignal(true);
}

void RecordingsPanel::OnDialogFlagChanged(bool flag)
{
    // The other children are reachable while the flag is true; when it is false, the dialog is the
    // one child this loop leaves untouched.
    for (auto* child : getChildren())
        if (child != deleteDialog.get())
            child->setAccessible(flag);
}

void RecordingsPanel::UpdateStatus()
{
    int index;
    {
        // The index is copied under its lock and the lock released at once, so the announcer and
        // the component calls below run without holding it.
        const std::lock_guard<std::recursive_mutex> l(library.CurrentIndexLock);
        index = library.CurrentIndex;
    }
    juce::String m;
    bool busy = false, error = false;
    // -2 means recordings are ticked, -1 that nothing is selected. Any other index leaves the text
    // empty, and that is what lets the waveform show.
    if (index == -2)
    {
        const auto n = library.TickedIndexes.size();
        // -2 does not imply more than one: a single ticked recording needs the singular, while
        // three give "3 recordings selected".
        m = n == 1 ? juce::String("1 recording selected") : juce::String::formatted("%d recordings selected", (int) n);
    }
    else if (index == -1)
    {
        const auto uid = recordingsDevice.get();
        if (isTransmitterSource(uid) && session.FindDevice(uid).info.massStorageState.get() == MassStorageState::ended)
        {
            m = juce::translate("MOUNTING_MASS_STORAGE_ERROR");
            error = true;
        }
        if (hasStorage && !library.Scanning.get())
            m = juce::translate(library.GetRecordingCount() > 0 ? "Click a recording to get started"
                                                                  : "No recordings available");
        else if (!error)
        {
            m = library.Scanning.get() ? juce::translate("Loading Recordings...") : juce::String();
            // Without storage and without a scan the bar runs with no text, as the volume is still
            // awaited. While the prompt is up the wait is for the user, so no bar is shown.
            busy = !transferPromptShown.get();
        }
    }
    // A panel that is not on screen stays silent, though its signals keep updating it.
    if (isShowing())
        platform::announcer().announce(m, platform::Announcer::Priority::medium);
    statusLabel.setText(m, juce::dontSendNotification);
    statusLabel.setVisible(m.isNotEmpty());
    progressBar.setVisible(busy);
    // With nothing selected and five recordings loaded, the list, the export panel and the hint
    // are shown but no waveform, as the hint takes its place. Selecting one empties the text and
    // brings the waveform in. While busy, all three panels are hidden.
    listPanel->setVisible(!busy && !error);
    exportPanel->setVisible(!busy && !error);
    waveformPanel->shown.set(!busy && !error && m.isEmpty());
}

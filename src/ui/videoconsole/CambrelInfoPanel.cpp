/*
 * Paints a console's serial number and versions, and takes the user through fetching its logs.
 * That path runs over several callbacks: a click asks for consent, the answer starts the
 * preparation and sets logsRequested, the state signal reaches OnLogsStateChanged, which offers
 * the download, and the chosen folder goes to DownloadInto, which queues the transfers. The page
 * may close or the device change in between, so the late callbacks check that the page still
 * exists, and the console is looked up anew before it is used.
 */
#include "ui/videoconsole/CambrelSystemPanel.h"

#include "core/DeviceText.h"
#include "session/Session.h"
#include "ui/kit/ChooserStart.h"
#include "ui/kit/ChosenFolder.h"
#include "ui/kit/Fonts.h"
#include "ui/kit/WindowPlacement.h"
#include "ui/videoconsole/CambrelMainMenu.h"
#include "ui/videoconsole/CambrelSystemArtwork.h"
#include "ui/videoconsole/CambrelTarget.h"
#include "ui/videoconsole/TopDownLayout.h"
#include "videoconsole/transfer/CambrelSFTPClient.h"

namespace infoPage {

juce::Font infoFont(int weight, float points)
{
    return makeAppFont(weight, 1.0f).withPointHeight(points);
}

std::unique_ptr<juce::Drawable> whiteLogsIcon()
{
    // Only parts drawn in exactly black turn white; any other colour in the artwork stays.
    auto icon = cambrelSystemArtwork::logsIcon();
    icon->replaceColour(juce::Colours::black, juce::Colours::white);
    return icon;
}

// A grey title over a white value, centred both ways.
void drawInfoRow(juce::Graphics& g, const juce::String& title, const juce::String& value, juce::Rectangle<int> area)
{
    juce::AttributedString text;
    text.setJustification(juce::Justification::centred);
    text.setWordWrap(juce::AttributedString::byWord);
    text.setLineSpacing(0.0f);
    text.append(juce::translate(title), infoFont(0, 16.0f), juce::Colour(0xff6c6c6c));
    text.append("\n", infoFont(0, 16.0f), juce::Colour(0xff6c6c6c));
    text.append(oneLineText(value), infoFont(0, 17.0f), juce::Colours::white);
    text.draw(g, area.toFloat());
}

constexpr const char* prepareMessage = "Logs preparation is a long operation and can affect performance.";
constexpr const char* readyMessage = "Logs preparation complete.";
// These names serve twice: as the file's name in the console's log folder and in the folder the
// user picks.
constexpr const char* crashLogs = "logs.tar.gz";
constexpr const char* normalLogs = "normal_logs.tar.gz";

} // namespace infoPage

using InfoPanel = CambrelSystemPanel::InfoPanel;

InfoPanel::InfoPanel(Session& s, Property_Base<BaseSessionInfo::UID>& device)
    : session(s), currentDevice(device), spinner(juce::Colour(0x80ffffff), juce::Colour(0x00000000))
{
    title.setFont(infoPage::infoFont(0, 17.0f));
    title.setColour(juce::Label::textColourId, juce::Colours::white);
    title.setJustificationType(juce::Justification::centred);
    title.setText(juce::translate("Info"), juce::dontSendNotification);
    addAndMakeVisible(title);

    auto icon = infoPage::whiteLogsIcon();
    // The button takes its images before the same drawable is moved into the look below; after
    // that move `icon` is empty.
    logsButton.setImages(icon.get());
    logsButton.setTitle(juce::translate("Logs"));
    logsButton.addListener(this);
    addAndMakeVisible(logsButton);

    addChildComponent(spinner);

    look = std::make_unique<AlertWindowLookAndFeel>(std::move(icon), 31, 37);
    setLookAndFeel(look.get());

    chooseFolder = [this](std::function<void(const juce::File&)> done) {
        // The chooser is a member because it works asynchronously and must outlive this call.
        // `done` receives an empty File when the user cancels.
        chooser = makeChooser(juce::translate("Please select a directory"),
                              juce::File::getSpecialLocation(juce::File::userDocumentsDirectory), juce::String());
        launchChooserOver(*chooser,
                          juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories,
                          [done = std::move(done)](const juce::FileChooser& fc) { done(fc.getResult()); }, this);
    };

    shownLink = shown.changed.connect(&InfoPanel::OnShownChanged, this);
}

InfoPanel::~InfoPanel()
{
    // The look must be detached while it still exists, as the component would otherwise keep a
    // pointer to a destroyed one.
    setLookAndFeel(nullptr);
    shownLink.disconnect();
    currentDeviceLink.disconnect();
    logsStateLink.disconnect();
    logsButton.removeListener(this);
}

void InfoPanel::OnShownChanged(bool isShown)
{
    followCurrentDeviceWhileShown(*this, isShown, currentDeviceLink, currentDevice);
}

void InfoPanel::OnTargetChanged(BaseSessionInfo::UID uid)
{
    // Everything tied to the former device goes first, so a page without a device shows empty
    // values. Clearing logsRequested matters too: if logs were asked for on one console and the
    // user switches to another already in state 2, the call below offers no download.
    logsStateLink.disconnect();
    serialNumber = {};
    deviceFirmware = {};
    logsRequested = false;
    if (! namesNoDevice(uid))
    {
        auto& entry = session.FindDevice(currentDevice.get());
        serialNumber = entry.info.serialNumber;
        // A video console's firmware is the version text it reports.
        deviceFirmware = entry.info.cambrelInfo.swVersion.get();
        auto& info = findCambrelInfo(session.devices, currentDevice.get());
        logsStateLink = info.logs.state.changed.connect(&InfoPanel::OnLogsStateChanged, this);
        // Connecting reports later changes only, so the present state is applied by hand; a
        // preparation already running shows its spinner at once.
        OnLogsStateChanged(info.logs.state.get());
    }
    repaint();
}

void InfoPanel::OnLogsStateChanged(CambrelInfo::LogsStateType state)
{
    // State 1 runs the spinner and blocks the button against a second request. State 2 offers the
    // download only if this page asked for the logs, and once for each request, since the flag is
    // then cleared.
    const int s = (int) state;
    spinner.spinning.set(s == 1);
    logsButton.setEnabled(s != 1);
    if (s == 2 && logsRequested)
    {
        OfferDownload();
        logsRequested = false;
    }
}

void InfoPanel::buttonClicked(juce::Button* b)
{
    if (b != &logsButton)
        return;
    auto options = juce::MessageBoxOptions()
                       .withIconType(juce::MessageBoxIconType::NoIcon)
                       .withMessage(juce::translate(infoPage::prepareMessage))
                       .withButton(juce::translate("Cancel"))
                       .withButton(juce::translate("Continue"))
                       .withAssociatedComponent(this);
    juce::Component::SafePointer<InfoPanel> page(this);
    showAlertOver(options, [page](int answer) {
        if (page == nullptr || answer != 1)
            return;
        // The console is looked up when the answer arrives, not when the button was clicked: if it
        // has gone by then, nothing is prepared and no request is noted.
        if (auto* info = presentCambrelInfo(page->session, page->currentDevice.get()))
        {
            info->logs.prepare();
            page->logsRequested = true;
        }
    });
}

void InfoPanel::OfferDownload()
{
    auto options = juce::MessageBoxOptions()
                       .withIconType(juce::MessageBoxIconType::NoIcon)
                       .withMessage(juce::translate(infoPage::readyMessage))
                       .withButton(juce::translate("Download"))
                       .withAssociatedComponent(this);
    juce::Component::SafePointer<InfoPanel> page(this);
    showAlertOver(options, [page](int) {
        if (page == nullptr || ! page->chooseFolder)
            return;
        // The folder arrives later still, so the page is checked a second time inside. An empty
        // File means that no folder was chosen, and the path ends quietly.
        page->chooseFolder([page](const juce::File& folder) {
            if (page == nullptr || folder == juce::File())
                return;
            // The logs go into a folder only; what the console's client refuses is said too.
            auto why = whyNotAFolder(folder);
            if (why.isEmpty())
                why = page->DownloadInto(folder).joinIntoString("\n");
            if (why.isNotEmpty())
                tellAboutChoice(*page, why);
        });
    });
}

juce::StringArray InfoPanel::DownloadInto(const juce::File& folder)
{
    // An empty result means that no task was refused, or that no console was present to ask; the
    // caller says nothing in either case.
    juce::StringArray refused;
    const auto uid = currentDevice.get();
    auto* info = presentCambrelInfo(session, uid);
    if (info == nullptr)
        return refused;
    auto& client = session.GetCambrelSFTPClient(uid);
    // With /tmp/out chosen, the normal logs go from logsFolder + "normal_logs.tar.gz" to
    // /tmp/out/normal_logs.tar.gz. A refusal is collected rather than returned, so one refused
    // file does not keep the other from being queued.
    const auto queue = [&](const char* name) {
        const auto error = client.AddTask(
            CambrelSFTPClient::Task(folder.getChildFile(name).getFullPathName(), logsFolder + name, 2));
        if (error.isNotEmpty())
            refused.add(error);
    };
    if (info->logs.crashLogsPresent.get())
        queue(infoPage::crashLogs);
    queue(infoPage::normalLogs);
    return refused;
}

void InfoPanel::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    // The title is centred by itself, with button and spinner following on its right. At w = 400
    // and a textWidth of 40, contentWidth is 358 and lead 159: the title starts at 180, the button
    // at 220 and, after a gap of 5, the spinner at 251.
    const int contentWidth = std::max(0, w - 42);
    const int y = std::min(63, h);
    const int rowHeight = std::max(0, std::min(26, h - 63));
    const auto font = title.getFont();
    const int textWidth = (int) std::ceil(font.getStringWidthFloat(title.getText())) + 10;
    const int lead = std::min(contentWidth, (contentWidth - textWidth) / 2);
    const int titleWidth = std::min(contentWidth - lead, textWidth);
    title.setBounds(21 + lead, y, std::max(0, titleWidth), rowHeight);
    int used = lead + std::max(0, titleWidth);
    const int buttonWidth = std::max(0, std::min(26, contentWidth - used));
    logsButton.setBounds(21 + used, y, buttonWidth, rowHeight);
    used += buttonWidth;
    used += std::max(0, std::min(5, contentWidth - used));
    // The spinner keeps its 15 pixels even without room. With contentWidth 60 and textWidth 40 the
    // button shrinks to 10 and nothing is left, so shortfall is 15 and the spinner moves 7 to the
    // left.
    const int shortfall = std::max(0, 15 - (contentWidth - used));
    spinner.setBounds(21 + used - shortfall / 2, y + 5, 15, 15);
}

void InfoPanel::paint(juce::Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();
    // The steps are taken from the top in painting order, so a changed height moves all that
    // follows. Given enough height, the rows start at 123, 194 and 265 and the note at 344.
    TopDownLayout steps(w, h);
    const auto step = [&steps](int height) { return steps.take(height); };
    step(123);
    infoPage::drawInfoRow(g, "Serial Number", serialNumber, step(50));
    step(21);
    infoPage::drawInfoRow(g, "Device Firmware", deviceFirmware, step(50));
    step(21);
    infoPage::drawInfoRow(g, "Software Version", cambrelApplicationVersion(), step(50));
    step(29);
    const auto noteArea = step(100).withX(59).withWidth(std::max(0, w - 146));

    juce::AttributedString note;
    note.setJustification(juce::Justification::centredLeft);
    note.setWordWrap(juce::AttributedString::byWord);
    note.setLineSpacing(0.0f);
    const auto bold = infoPage::infoFont(1, 16.0f);
    const auto regular = infoPage::infoFont(0, 16.0f);
    const juce::Colour grey(0xff5f5f5f);
    note.append(juce::translate("Reset Device"), bold, juce::Colours::white);
    note.append("\n\n", bold, juce::Colours::white);
    note.append(juce::translate("This device can only be reset via the hardware. In order to factory reset device go to "),
                regular, grey);
    note.append(juce::translate("Settings > About > Reset "), bold, grey);
    note.append(juce::translate("and follow the steps."), regular, grey);
    note.draw(g, noteArea.toFloat());
}

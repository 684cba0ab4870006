/*
 * Shows how full a transmitter's recording storage is, lets the user choose the recording format,
 * and starts formatting after a question box. Setting `target` drops the former device's
 * connections and makes new ones to four of the device's properties; their changes lead to
 * UpdateStatus, which works out text, bar, icon and enabled states afresh from the device and the
 * volume's space. That space may be answered late, in which case a callback posted to the message
 * thread runs UpdateStatus again. The static functions hold the arithmetic for hours, gigabytes
 * and usage.
 */
#include "ui/wireless/WirelessStorage.h"

#include "devices/jobs/LumoDiskFormatter.h"
#include "devices/wireless/WirelessDomains.h"
#include "platform/Volumes.h"
#include "session/TessivSession.h"
#include "ui/kit/Artwork.h"
#include "ui/kit/Fonts.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr juce::uint32 storageRowColour = 0xFF444548; // palette 14
constexpr juce::uint32 storageGreen = 0xFF65C979;     // palette 25
constexpr juce::uint32 storageBlue = 0xFF4681CD;      // palette 24

bool isTransmitterType(int type)
{
    switch (type)
    {
        case 6: case 8: case 11: case 12: case 14: case 16: case 18: return true;
        default: return false;
    }
}

} // namespace

namespace {

platform::VolumeSpaces& volumeSpacesOf(TessivSession& session)
{
    auto* spaces = session.GetOptions().storage.spaces;
    return spaces != nullptr ? *spaces : platform::systemVolumeSpaces();
}

} // namespace

// The space callback takes its weak pointer from `alive` in the initialiser list, so `alive` has
// to be declared before `spaceLooks`.
WirelessStorage::WirelessStorage(TessivSession& s, LumoDiskFormatter& f)
    : session(s), formatter(f),
      spaceLooks(
          volumeSpacesOf(s),
          [self = std::weak_ptr<WirelessStorage*>(alive)] {
              // UpdateStatus touches components, so the work is moved to the message thread. The
              // weak pointer is locked there and not before posting: the panel may be destroyed
              // while the message waits, and the call then does nothing.
              juce::MessageManager::callAsync([self] {
                  if (const auto owner = self.lock())
                      (*owner)->UpdateStatus();
              });
          },
          platform::VolumeSpaceLooks::defaultPatience, s.GetOptions().storage.spacesClock)
{
    recordingLabel.setText(juce::translate("RECORDING"), juce::dontSendNotification);
    recordingLabel.setFont(makeAppFont(1, 1.0f).withPointHeight(14.0f));
    recordingLabel.setJustificationType(juce::Justification::right);
    addAndMakeVisible(recordingLabel);

    // Item ids are the format code plus one, because juce::ComboBox keeps id 0 for no selection.
    formatChooser.addItem(juce::translate("RECORDING_COMPRESSED"), 1);
    formatChooser.addItem(juce::translate("RECORDING_UNCOMPRESSED"), 2);
    formatChooser.setColour(juce::ComboBox::outlineColourId, juce::Colours::transparentBlack);
    formatChooser.setJustificationType(juce::Justification::left);
    formatChooser.addListener(this);
    addChildComponent(formatChooser);

    usageBar.setPercentageDisplay(false);
    usageBar.setAccessible(false);
    addAndMakeVisible(usageBar);

    overwriteIcon = createArtworkDrawable("overwrite.svg");
    if (overwriteIcon != nullptr)
        addChildComponent(*overwriteIcon);

    statusLabel.setFont(makeAppFont(0, 1.0f).withPointHeight(12.0f));
    statusLabel.setJustificationType(juce::Justification::centredBottom);
    addAndMakeVisible(statusLabel);

    if (auto bin = createArtworkDrawable("waste-bin.svg"))
        deleteButton.setImages(bin.get());
    deleteButton.setColour(juce::TextButton::buttonColourId, juce::Colour(0xFFCD5E46));
    deleteButton.setColour(juce::DrawableButton::backgroundColourId, juce::Colour(0xFFCD5E46));
    deleteButton.setClickingTogglesState(false);
    deleteButton.addListener(this);
    deleteButton.setDescription(juce::translate("Format storage"));
    addAndMakeVisible(deleteButton);

    panelConnections.push_back(target.changed.connect([this](BaseSessionInfo::UID u) { OnTargetChanged(u); }));
    panelConnections.push_back(target.changing.connect([this](BaseSessionInfo::UID u) { OnTargetChanging(u); }));
    panelConnections.push_back(formatChooserShown.changed.connect([this](bool v) { OnFormatChooserShownChanged(v); }));
    lookAndFeelChanged();
}

WirelessStorage::~WirelessStorage()
{
    // The question box and the device connections go first, so that neither can call into a panel
    // whose members are being destroyed. The device's signals belong to the session and can
    // outlive this panel.
    alert.reset();
    for (auto& c : connections)
        c.disconnect();
    panelConnections.clear();
}

// Types 11 and 12 have one rate whatever the format. For the others the format's drawn code picks
// the rate, and a code the domain does not draw gives none, which makes freeSpaceText fall back to
// gigabytes.
std::optional<double> WirelessStorage::bytesPerHour(int type, int format)
{
    if (type == 11 || type == 12)
        return 6.912e8;
    // Checked before the cast to a byte, which would otherwise turn 256 into format 0.
    if (format < 0 || format > 255)
        return std::nullopt;
    const auto shown = WirelessDomains::recordingFormat.drawnCode((std::uint8_t) format);
    if (! shown.has_value())
        return std::nullopt;
    return *shown == 0 ? 90332773.10924369 : 527421176.4705882;
}

// The hours are cut down, with a "+" when a part is left over: 2,000,000,000 bytes for type 11 is
// 2.89 hours and reads "2+", while exactly 1,382,400,000 reads "2". Without a rate, 12,345,678,901
// bytes is 123 tenths and reads "12.3".
juce::String WirelessStorage::freeSpaceText(std::uint64_t freeBytes, int type, int format)
{
    if (const auto rate = bytesPerHour(type, format))
    {
        const double hours = (double) freeBytes / *rate;
        const auto whole = (std::uint64_t) hours;
        return juce::String((juce::int64) whole) + (hours - (double) whole > 0.0 ? "+ " : " ")
               + juce::translate("HOURS REMAINING");
    }
    // No rate to say hours by: the free space itself, in tenths of a gigabyte cut down.
    const std::uint64_t tenths = freeBytes / 100'000'000u;
    return juce::String((juce::int64) (tenths / 10)) + "." + juce::String((int) (tenths % 10)) + " "
           + juce::translate("GB Free");
}

double WirelessStorage::usageOf(const platform::VolumeSpace& sent)
{
    const auto space = WirelessDomains::volumeSpace.drawn(sent);
    // Avoids dividing by zero for a volume that reports no size.
    if (space.total == 0)
        return minimumUsage;
    // The sizes are unsigned, so the subtraction relies on the drawn space having no more free
    // than total. A total of 32 GB with 24 GB free gives 0.25; a nearly empty volume is lifted to
    // minimumUsage.
    return usageShown.drawn(std::max(minimumUsage, (double) (space.total - space.free) / (double) space.total));
}

void WirelessStorage::lookAndFeelChanged()
{
    recordingLabel.setColour(juce::Label::textColourId, juce::Colours::white);
    statusLabel.setColour(juce::Label::textColourId, juce::Colour(0xFFCECECE));
    formatChooser.setColour(juce::ComboBox::backgroundColourId, juce::Colour(0xFF000000));
    formatChooser.setColour(juce::ComboBox::arrowColourId, juce::Colour(0xFF000000));
    formatChooser.setColour(juce::ComboBox::buttonColourId, juce::Colour(0xFF3D8AE4));
    usageBar.setColour(juce::ProgressBar::backgroundColourId, juce::Colour(0xFF3F3F3F));
}

void WirelessStorage::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(storageRowColour));
    const auto bar = usageBar.getBounds().expanded(1);
    g.setColour(juce::Colour(0xFF656565));
    g.fillRoundedRectangle(bar.toFloat().withWidth((float) std::max(bar.getWidth(), 0))
                               .withHeight((float) std::max(bar.getHeight(), 0)),
                           14.0f);
}

// With W = 600, H = 140 and the chooser visible, the chooser sits at y 31, the bar at 31 + 29 + 19
// = 79 with height 28, the delete button at x 204 + 320 + 5 = 529 and the status at 107. Without
// the chooser the bar moves up to 31. The min and max calls keep sizes from going negative in a
// small panel.
void WirelessStorage::resized()
{
    const int W = getWidth(), H = getHeight();
    int y = std::min(H, 31);
    int rowHeight = std::min(29, H - y);
    recordingLabel.setBounds(0, y, std::min(W, 187), rowHeight);
    const int x1 = 200;
    int barY = y, barHeight = rowHeight;
    if (formatChooser.isVisible())
    {
        formatChooser.setBounds(x1, y, std::max(std::min(W - x1, 358), 0), rowHeight);
        barY = std::min(H, y + rowHeight + 19);
        barHeight = std::min(28, H - barY);
    }
    const int barWidth = std::max(std::min(W - 204, 320), 0);
    usageBar.setBounds(204, barY, barWidth, barHeight);
    if (overwriteIcon != nullptr)
        overwriteIcon->setTransformToFit(
            juce::Rectangle<float>(16.0f, 16.0f).withCentre(usageBar.getBounds().getCentre().toFloat()),
            juce::RectanglePlacement::centred);
    const int deleteX = 204 + barWidth + 5;
    deleteButton.setBounds(deleteX, barY, std::max(std::min(W - deleteX, 28), 0), barHeight);

    const int textWidth = (int) std::ceil(statusLabel.getFont().getStringWidthFloat(statusLabel.getText())) + 20;
    const int columnWidth = std::max(std::min(W - 204, 325), 0);
    const int statusY = barY + barHeight;
    const int rest = std::max(H - statusY, 0);
    const int statusHeight = 21;
    // The label is centred on its column and may stick out on both sides when the text is wider.
    // With less than 21 pixels left it is centred on the rest: 11 left moves it up by 5.
    statusLabel.setBounds(204 + (columnWidth - textWidth) / 2,
                          rest >= statusHeight ? statusY : statusY + (rest - statusHeight) / 2, textWidth, statusHeight);
}

// Cuts the former device off, so that its later changes cannot redraw the panel for another
// target. This also happens when the new target is no transmitter, and OnTargetChanged then
// connects nothing.
void WirelessStorage::OnTargetChanging(BaseSessionInfo::UID)
{
    busy.set(false);
    for (auto& c : connections)
        c.disconnect();
}

void WirelessStorage::OnTargetChanged(BaseSessionInfo::UID uid)
{
    if (!isTransmitterType(uid.type))
        return;
    auto& info = session.FindDevice(uid).info;
    // The format is also an input to the hours remaining, so the status has to follow it.
    connections[0] = info.transmitterOption.changed.connect([this](unsigned char format) {
        ShowFormat(format);
        UpdateStatus();
    });
    connections[1] = info.massStorageState.changed.connect([this](MassStorageState) { UpdateStatus(); });
    connections[2] = info.storageVolume.changed.connect([this](const juce::String&) { UpdateStatus(); });
    connections[3] = info.recordingMode.changed.connect([this](WirelessTxDevice::RecordingModeType) { UpdateStatus(); });
    // The signals tell of later changes, so the present state is read once here.
    ShowFormat(info.transmitterOption.get());
    UpdateStatus();
}

// Code 1 selects id 2, and a code the domain does not draw selects nothing. No notification is
// sent, as comboBoxChanged would write the shown format back to the device.
void WirelessStorage::ShowFormat(unsigned char format)
{
    const auto shown = WirelessDomains::recordingFormat.drawnCode(format);
    formatChooser.setSelectedId(shown.has_value() ? *shown + 1 : 0, juce::dontSendNotification);
}

void WirelessStorage::OnFormatChooserShownChanged(bool shown)
{
    formatChooser.setVisible(shown);
    resized();
}

void WirelessStorage::comboBoxChanged(juce::ComboBox*)
{
    const int id = formatChooser.getSelectedId();
    // Id 0 means nothing is selected; without the check it would be written as -1 cast to a byte,
    // 255. The write comes back through the property's change signal, which refreshes the hours.
    if (id > 0)
        session.FindDevice(target.get()).info.transmitterOption.set((unsigned char) (id - 1));
}

// Each run starts from an empty text, an empty green bar and a disabled delete button, and the
// branches change what differs. A state other than 1 or 2 therefore shows just these defaults.
void WirelessStorage::UpdateStatus()
{
    auto& info = session.FindDevice(target.get()).info;
    juce::String text;
    double value = 0.0;
    auto barColour = juce::Colour(storageGreen);
    bool deleteEnabled = false, iconShown = false;
    float barAlpha = 1.0f;

    // The state counts as an int here: 1 while the storage is (being) mounted, 2 when it failed.
    const int state = (int) info.massStorageState.get();
    const auto path = info.storageVolume.get();
    platform::VolumeSpaceLooks::Look look;
    // The second condition also fills `look`. An empty path skips the lookup but takes that same
    // branch, so the third branch can rely on an answered look.
    if (state == 2)
        text = juce::translate("MOUNTING_MASS_STORAGE_ERROR");
    else if (state == 1 && (path.isEmpty() || ! (look = spaceLooks.lookAt(path.toStdString())).answered))
    {
        // The volume is not found yet, or its device has not told its space yet (a slow or hung
        // USB device): an endless, dim bar until it answers.
        text = juce::translate("CALCULATING");
        // A value outside 0 to 1 makes juce::ProgressBar draw its endless animation. The same -1.0
        // marks the panel busy and locks the format chooser below.
        value = -1.0;
        barColour = juce::Colour(0xFF545454);
        barAlpha = 0.25f;
    }
    else if (state == 1)
    {
        // An answer is enough to allow formatting, even when it says the space could not be read.
        deleteEnabled = true;
        if (const auto& sent = look.space)
        {
            // The volume's word, drawn through its domain: more free space than it holds is all
            // of it free.
            const auto space = WirelessDomains::volumeSpace.drawn(*sent);
            if (space.free == 0)
            {
                text = juce::translate("No free space. Oldest recordings will be overwritten");
                barColour = juce::Colour(storageBlue);
                iconShown = true;
            }
            else
                text = freeSpaceText(space.free, target.get().type, info.transmitterOption.get());
            value = usageOf(*sent);
        }
        else
        {
            // Unreadable is not full: say so, with an empty bar and nothing overwritten.
            text = juce::translate("Free space unavailable");
            value = 0.0;
        }
    }

    statusLabel.setText(text, juce::dontSendNotification);
    deleteButton.setEnabled(deleteEnabled);
    if (overwriteIcon != nullptr)
        overwriteIcon->setVisible(iconShown);
    usageBar.setAlpha(barAlpha);
    usageBar.setColour(juce::ProgressBar::foregroundColourId, barColour);
    usage = value;
    // The exact comparison works because -1.0 is assigned above as a literal, not computed.
    busy.set(value == -1.0);
    const int mode = (int) info.recordingMode.get();
    formatChooser.setEnabled(mode != 1 && mode != 3 && value != -1.0);
    // The status label's width follows its text, so a new text needs a new layout.
    resized();
    repaint();
}

void WirelessStorage::buttonClicked(juce::Button* button)
{
    if (button != &deleteButton)
        return;
    alert.reset(getLookAndFeel().createAlertWindow(
        juce::translate("DELETE_RECORDINGS_TITLE"), juce::translate("DELETE_RECORDINGS_MESSAGE"),
        juce::translate("CANCEL"), juce::translate("DELETE"), {}, juce::MessageBoxIconType::NoIcon, 2, getParentComponent()));
    std::weak_ptr<WirelessStorage*> self = alive;
    // JUCE is not asked to delete the box when it is dismissed, so `alert` keeps owning it until
    // the callback or the destructor lets it go.
    alert->enterModalState(true, juce::ModalCallbackFunction::create([self](int result) {
        const auto owner = self.lock();
        // With the panel gone there is nothing to clean up: its destructor has already deleted the
        // box.
        if (owner == nullptr)
            return;
        // Releasing the box hands it to the posted call and leaves `alert` empty, so neither the
        // destructor nor another click deletes it a second time.
        auto& panel = **owner;
        // The box is still running its exit; it is deleted once this call is over.
        juce::MessageManager::callAsync([box = panel.alert.release()] { delete box; });
        if (result == 1)
            panel.formatter.Start((int) panel.target.get().id);
    }));
}

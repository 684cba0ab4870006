/*
 * Runs the wireless diagnostics wizard. The wizard owns the mode, the current unit and the result
 * map, and hands references to them to its panels. A panel moves on by writing the mode; the
 * wizard answers by switching the panels' shown properties, on which the working panels connect to
 * the devices and the checker or let go of them. The unit is chosen just before the firmware check
 * begins. From there the checker's finished signal drives the steps: firmware, memory, buttons,
 * report. Results are filed by device id and read by the last two pages.
 */
#include "ui/wireless/WirelessDiagnosticsWindow.h"

#include "core/DeviceText.h"
#include "devices/jobs/LumoChecker.h"
#include "platform/UrlLauncher.h"
#include "session/Session.h"
#include "transport/HidDevices.h"
#include "transport/QuorVendorId.h"
#include "ui/kit/Artwork.h"
#include "ui/kit/Fonts.h"
#include "ui/kit/ProductPictures.h"
#include "ui/wireless/WirelessDiagnosticsPanels.h"
#include "ui/wireless/WirelessHelpLinks.h"

#include <algorithm>
#include <cstring>

namespace {

using Component = WirelessDiagnosticsComponent;

constexpr juce::uint32 wizardButtonGrey = 0xFF505050;
constexpr juce::uint32 wizardBlue = 0xFF5394F6;
constexpr juce::uint32 wizardBackground = 0xFF222222;
// The grey of the finger icon as well as the colour of a step that has not run. The report
// recolours that icon by searching for this value, so the two must stay equal.
constexpr juce::uint32 notRunGrey = 0xFF8D8D8D;
constexpr juce::uint32 passedGreen = 0xFF10CC00;
constexpr juce::uint32 failedOrange = 0xFFFF9900;

const char* const headerSvg =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="446" height="129" viewBox="0 0 446 129">)svg"
    R"svg(<defs><linearGradient id="h" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#3A3B3E"/>)svg"
    R"svg(<stop offset="1" stop-color="#222222"/></linearGradient></defs><rect width="446" height="129" fill="url(#h)"/>)svg"
    R"svg(<path d="M183 78a40 40 0 0 1 80 0" fill="none" stroke="#5394F6" stroke-width="5"/>)svg"
    R"svg(<path d="M198 78a25 25 0 0 1 50 0" fill="none" stroke="#5394F6" stroke-width="5"/>)svg"
    R"svg(<circle cx="223" cy="78" r="7" fill="#FFFFFF"/></svg>)svg";
const char* const warningSvg =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="59" height="52" viewBox="0 0 59 52">)svg"
    R"svg(<path d="M25 4a5 5 0 0 1 9 0l23 40a5 5 0 0 1-4.5 7.5h-46A5 5 0 0 1 2 44z" fill="#FFB800"/>)svg"
    R"svg(<path d="M27.5 16h4v17h-4zM27.5 38h4v4h-4z" fill="#000000"/></svg>)svg";
// Filled with the same grey as wizardButtonGrey, which the panels look for when they recolour the
// chip and the gear below it. Another grey here would leave the icons uncoloured.
const char* const chipSvg =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="34" height="40" viewBox="0 0 34 40">)svg"
    R"svg(<rect x="6" y="6" width="22" height="28" rx="2" fill="#505050"/>)svg"
    R"svg(<path d="M0 10h6M0 17h6M0 24h6M0 31h6M28 10h6M28 17h6M28 24h6M28 31h6M11 0v6M17 0v6M23 0v6M11 34v6M17 34v6M23 34v6")svg"
    R"svg( stroke="#505050" stroke-width="2"/></svg>)svg";
const char* const gearSvg =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="41" height="41" viewBox="0 0 41 41">)svg"
    R"svg(<path d="M17 0h7l1 6 5 2 5-4 5 5-4 5 2 5 6 1v7l-6 1-2 5 4 5-5 5-5-4-5 2-1 6h-7l-1-6-5-2-5 4-5-5 4-5-2-5-6-1v-7l6-1 2-5-4-5 5-5 5 4 5-2z)svg"
    R"svg(M20.5 13a7.5 7.5 0 1 0 0 15a7.5 7.5 0 1 0 0-15z" fill="#505050" fill-rule="evenodd"/></svg>)svg";
const char* const fingerSvg =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="19" height="22" viewBox="0 0 19 22">)svg"
    R"svg(<path d="M6 1a2 2 0 0 1 4 0v8l6 1.5a3 3 0 0 1 2.5 3.3L17.5 22H6L1 14.5a2 2 0 0 1 3-2.5L6 14z" fill="#8D8D8D"/></svg>)svg";
// Also serves as the left arrow, turned by the button test panel.
const char* const arrowDownSvg =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="16" viewBox="0 0 24 16">)svg"
    R"svg(<rect x="8" y="0" width="8" height="6" fill="#FF0000"/><path d="M2 6h20L12 16z" fill="#FF0000"/></svg>)svg";
const char* const arrowUpSvg =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="17" viewBox="0 0 24 17">)svg"
    R"svg(<path d="M12 0l10 10H2z" fill="#FF0000"/><rect x="8" y="10" width="8" height="7" fill="#FF0000"/></svg>)svg";

// Parses the text into a new drawable at each call. Recolouring alters a drawable for good, so
// every use needs its own. The result can be null, which is why callers test it before recolouring
// or drawing.
std::unique_ptr<juce::Drawable> wizardDrawable(const char* svg)
{
    return juce::Drawable::createFromImageData(svg, std::strlen(svg));
}

juce::Font wizardFont(bool bold, float height = 12.0f)
{
    return makeAppFont(bold ? 1 : 0, height);
}

// Translates the text itself, so callers pass the plain English string.
void setUpWizardButton(juce::TextButton& b, const juce::String& text, juce::Colour colour = juce::Colour(wizardButtonGrey))
{
    b.setButtonText(juce::translate(text));
    b.setComponentID(diagnosticsStyle);
    b.setColour(juce::TextButton::textColourOnId, juce::Colours::white);
    b.setColour(juce::TextButton::textColourOffId, juce::Colours::white);
    b.setColour(juce::TextButton::buttonColourId, colour);
}

// The button row 16 above the bottom edge, 18 in from the sides, and the row 6 above it.
juce::Rectangle<int> bottomRow(const juce::Component& c)
{
    // In a panel of 445 x 221 this is x 18, y 172, 409 wide and 33 high. The row above starts at
    // 133 and ends at 166.
    return { 18, c.getHeight() - 49, std::max(0, c.getWidth() - 36), 33 };
}

juce::Rectangle<int> rowAbove(const juce::Component& c)
{
    return bottomRow(c).translated(0, -39);
}

bool isTransmitterForName(int productId)
{
    // Product 99 gets no " TX" after its name, although the button test still calls it a TX.
    return isWirelessTransmitterProductId((std::uint16_t) productId) && productId != 99;
}

Component::Info& recordOf(Component::Results& results, int id)
{
    // The lookup creates an empty record when the unit has none. In an empty record the three
    // steps are unset, which means not run.
    return results[id];
}

// Marks the unit's record at the start of a check, while the unit can still be asked for its name;
// once it is unplugged, unitName gives an empty text. The panels set the checker's device to the
// current unit before starting, so the name and the record belong to the same unit.
void stampUnit(Component::Results& results, HidDevices& hid, LumoChecker& checker, int currentId,
               platform::Clock& clock)
{
    auto& info = recordOf(results, currentId);
    info.testedAt = clock.nowMs();
    info.name = Component::unitName(hid, checker.deviceId.get());
}

} // namespace

// ---- Shared --------------------------------------------------------------------------------

juce::Colour diagnostics::statusColour(const std::optional<juce::StringArray>& errors)
{
    // Unset and empty differ: an empty list of errors means that the step ran and passed. Code
    // that skips a step must therefore leave it unset, or the report turns green.
    if (! errors.has_value())
        return juce::Colour(notRunGrey);
    return juce::Colour(errors->isEmpty() ? passedGreen : failedOrange);
}

std::vector<Component::Info> diagnostics::unitsInOrder(const Component::Results& results)
{
    std::vector<Component::Info> units;
    for (const auto& [id, info] : results)
        units.push_back(info);
    // The time is rewritten whenever a check starts. If A starts at 100, B at 200 and A again at
    // 300, the order is B, A. Units with equal times keep their order from the map.
    std::stable_sort(units.begin(), units.end(), [](const auto& a, const auto& b) { return a.testedAt < b.testedAt; });
    return units;
}

// Decides which products count as receivers, for the name, for the filter of attached units and
// for the button test. A new receiver also needs its buttons listed in
// ButtonTestPanel::OnDeviceChanged, or only its power button is tested.
bool WirelessDiagnosticsComponent::isReceiverProduct(int p)
{
    switch (p)
    {
        case 31: case 42: case 46: case 70: case 88: case 97: case 106: case 112: return true;
        default: return false;
    }
}

juce::String WirelessDiagnosticsComponent::unitName(HidDevices& hid, int id)
{
    const auto info = hid.GetDeviceInfo(id);
    if (! info.has_value())
        return {};
    auto name = oneLineText(info->name);
    if (isReceiverProduct(info->productId))
        name += " RX";
    else if (isTransmitterForName(info->productId))
        name += " TX";
    return name;
}

juce::String WirelessDiagnosticsComponent::buttonName(ButtonType b)
{
    // Indexed by the value of ButtonType, so the order must match the enum. The range check below
    // turns a value outside 0 to 5 into an empty text.
    static const char* const names[] = { "Power Button", "Mute Button", "Pair Button",
                                         "Left Navigation", "Right Navigation", "Record" };
    return (int) b >= 0 && (int) b < 6 ? juce::translate(names[(int) b]) : juce::String();
}

void WirelessDiagnosticsComponent::setMode(Mode& mode, ModeType m)
{
    mode.set(m);
}

std::vector<int> WirelessDiagnosticsComponent::getDiagnosableDeviceIds(HidDevices& hid, Session&)
{
    std::vector<int> ids;
    for (int id : hid.GetDeviceIds())
    {
        // A device can disappear between the list of ids and this question, in which case it is
        // skipped.
        const auto info = hid.GetDeviceInfo(id);
        if (! info.has_value() || info->vendorId != QuorVendorId)
            continue;
        if (isWirelessTransmitterProductId(info->productId) || isReceiverProduct(info->productId))
            ids.push_back(id);
    }
    return ids;
}

// ---- Prompt ------------------------------------------------------------------------------------

WirelessDiagnosticsComponent::PromptPanel::PromptPanel(Mode& mode)
{
    setUpWizardButton(readyButton, "I have all my devices ready", juce::Colour(wizardBlue));
    setUpWizardButton(notReadyButton, "I don't have all of my devices");
    // Writing the mode is all a panel does to change pages. The wizard listens to it and shows the
    // right one.
    readyButton.onClick = [&mode] { setMode(mode, WaitForDevice); };
    notReadyButton.onClick = [&mode] { setMode(mode, Warning); };
    addAndMakeVisible(readyButton);
    addAndMakeVisible(notReadyButton);
}

void WirelessDiagnosticsComponent::PromptPanel::paint(juce::Graphics& g)
{
    g.setColour(juce::Colours::white);
    g.setFont(wizardFont(false));
    g.drawMultiLineText(juce::translate("This process will help you diagnose any issues with your devices quickly and "
                                        "easily.\n\nPlease follow the steps below to perform a series of tests to ensure "
                                        "your device is functioning properly."),
                        21, std::min(getHeight(), 30), getWidth() - 42, juce::Justification::centred);
}

void WirelessDiagnosticsComponent::PromptPanel::resized()
{
    notReadyButton.setBounds(bottomRow(*this));
    readyButton.setBounds(rowAbove(*this));
}

// ---- Warning -----------------------------------------------------------------------------------

WirelessDiagnosticsComponent::WarningPanel::WarningPanel(Mode& mode, sigslot::signal_st<>& closeRequested)
    : icon(wizardDrawable(warningSvg))
{
    setUpWizardButton(goBackButton, "Go Back");
    setUpWizardButton(exitButton, "Exit Diagnostics");
    goBackButton.onClick = [&mode] { setMode(mode, Prompt); };
    exitButton.onClick = [&closeRequested] { closeRequested(); };
    addAndMakeVisible(goBackButton);
    addAndMakeVisible(exitButton);
}

void WirelessDiagnosticsComponent::WarningPanel::paint(juce::Graphics& g)
{
    const int w = getWidth();
    if (icon != nullptr)
        icon->drawWithin(g, juce::Rectangle<float>(39.0f, 34.0f, (float) std::min(w - 78, 57), (float) std::min(getHeight() - 34, 50)),
                         juce::RectanglePlacement::centred, 1.0f);
    g.setColour(juce::Colours::white);
    g.setFont(wizardFont(true, 14.0f));
    g.drawText(juce::translate("This may cause compatibility problems"), juce::Rectangle<int>(127, 21, w - 166, 20),
               juce::Justification::centredLeft, true);
    g.setFont(wizardFont(false));
    g.drawMultiLineText(juce::translate("Wireless devices that are not all updated to the latest firmware version may "
                                        "cause unexpected behaviour."),
                        127, 64, w - 166, juce::Justification::left, 3.0f);
}

void WirelessDiagnosticsComponent::WarningPanel::resized()
{
    goBackButton.setBounds(bottomRow(*this));
    exitButton.setBounds(rowAbove(*this));
}

// ---- Wait for a device -------------------------------------------------------------------------

WirelessDiagnosticsComponent::WaitForDevicePanel::WaitForDevicePanel(HidDevices& h, Session& s,
                                                                     sigslot::signal_st<>& closeRequested, Mode& mode,
                                                                     sigslot::signal_st<>& openFirmwareUpdater)
    : hidDevices(h), session(s)
{
    setUpWizardButton(cancelButton, "Cancel");
    setUpWizardButton(beginButton, "Begin");
    setUpWizardButton(updateButton, "Update Now");
    cancelButton.onClick = [&closeRequested] { closeRequested(); };
    beginButton.onClick = [&mode] { setMode(mode, FirmwareCheck); };
    // The close request comes first. The window handles it by leaving the desktop and setting
    // shown to false, which clears the wizard's results and stops its panels listening, and only
    // then is the updater asked for.
    updateButton.onClick = [&closeRequested, &openFirmwareUpdater] {
        closeRequested();
        openFirmwareUpdater();
    };
    addAndMakeVisible(cancelButton);
    addChildComponent(beginButton);
    addChildComponent(updateButton);
    shownConnection = shown.changed.connect([this](bool v) { OnShownChanged(v); });
}

void WirelessDiagnosticsComponent::WaitForDevicePanel::OnShownChanged(bool isShown)
{
    // The old connections are dropped on showing as well as on hiding. A second call with true
    // would otherwise leave two handlers, and a hidden panel would go on reacting to devices.
    addedConnection.disconnect();
    removedConnection.disconnect();
    devicesConnection.disconnect();
    answerConnection.disconnect();
    if (! isShown)
        return;
    // Starts over at each showing, so a unit still attached from the last round must be unplugged
    // before it is accepted again.
    sawNoDevice = false;
    // Emptied before the handler is connected, so this step does not redraw the panel or count as
    // having seen no device.
    if (! devices.get().empty())
        devices.set({});
    addedConnection = hidDevices.deviceAdded.connect([this](int) { RefreshDevices(); });
    removedConnection = hidDevices.deviceRemoved.connect([this](int) { RefreshDevices(); });
    devicesConnection = devices.changed.connect([this](std::vector<int> ids) { OnDevicesChanged(std::move(ids)); });
    // The device's firmware state is the session's answer, which may come after the device.
    answerConnection = session.firmwareStateAnswered.connect([this](int id) {
        // An answer about a device that is not in the list is ignored. For one that is, the whole
        // display is worked out again, which can bring up Begin or Update Now.
        const auto& ids = devices.get();
        if (std::find(ids.begin(), ids.end(), id) != ids.end())
            OnDevicesChanged(ids);
    });
    // Comes after the connections, because the first display is made by the changed handler and
    // not here.
    RefreshDevices();
}

void WirelessDiagnosticsComponent::WaitForDevicePanel::RefreshDevices()
{
    // The handler has to run even if the list is the same as before. On showing, the list has just
    // been emptied, and an empty result must still set the prompt and sawNoDevice.
    devices.setAlways(getDiagnosableDeviceIds(hidDevices, session));
}

// Works out the whole display from the list. Everything is cleared first, so each branch sets only
// what it needs. Beginning with one unit attached, the panel asks for it to be unplugged; the
// empty list then sets sawNoDevice and asks for one unit, and the next single unit is accepted.
// Plugging in a second brings the request to disconnect back, and taking it out again is enough to
// continue.
void WirelessDiagnosticsComponent::WaitForDevicePanel::OnDevicesChanged(std::vector<int> ids)
{
    message = {};
    deviceName = {};
    versionText = {};
    picture.reset();
    beginButton.setVisible(false);
    updateButton.setVisible(false);

    if (ids.size() == 1 && sawNoDevice)
    {
        const int id = ids.front();
        if (const auto info = hidDevices.GetDeviceInfo(id))
        {
            deviceName = unitName(hidDevices, id);
            picture = createArtworkDrawable(devicePictureOfProduct(info->productId));
            // Asked on a worker when the session has no answer yet: the panel waits for it with
            // neither button.
            const auto required = session.FirmwareUpdateRequired(id, true);
            // An unknown answer is treated as no update needed for the text, so the version is
            // shown, but Begin stays hidden until the session has answered. The answer comes back
            // through firmwareStateAnswered.
            if (required.value_or(false))
            {
                versionText = juce::translate("A firmware update is required to continue the diagnostic process.");
                updateButton.setVisible(true);
            }
            else
            {
                versionText = juce::String::formatted("%d.%d.%d", (int) info->version.major, (int) info->version.minor,
                                                      (int) info->version.patch);
                beginButton.setVisible(required.has_value());
            }
        }
    }
    else if (! ids.empty())
        message = juce::translate("Please disconnect all QUOR wireless devices from your computer");
    else
        message = juce::translate("Connect one RX or TX unit to begin");
    // Set after the branches above, so it takes effect from the next list on.
    if (ids.empty())
        sawNoDevice = true;
    // The width of Cancel depends on which buttons are visible, and changing a button's visibility
    // does not lay out the panel.
    resized();
    repaint();
}

void WirelessDiagnosticsComponent::WaitForDevicePanel::paint(juce::Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();
    const int a = h - std::min(h, 49);
    g.setColour(juce::Colours::white);
    g.setFont(wizardFont(true));
    // The message and the device's texts are drawn without a test, since the handler fills one
    // group and leaves the other empty.
    g.drawText(message, juce::Rectangle<int>(21, 21, std::max(w - 42, 0), std::max(a - 42, 0)),
               juce::Justification::centred, true);
    g.drawText(deviceName, juce::Rectangle<int>(0, 11, w, 20), juce::Justification::centred, true);
    if (picture != nullptr)
    {
        const int x = (w - 97) / 2;
        g.setColour(juce::Colours::white);
        g.fillRoundedRectangle(juce::Rectangle<float>((float) x, 38.0f, 97.0f, 97.0f), 4.0f);
        picture->drawWithin(g, juce::Rectangle<float>((float) x + 16.0f, 54.0f, 65.0f, 65.0f),
                            juce::RectanglePlacement::centred, 1.0f);
        g.setColour(juce::Colours::white);
    }
    g.drawText(versionText, juce::Rectangle<int>(0, 142, w, 20), juce::Justification::centred, true);
}

void WirelessDiagnosticsComponent::WaitForDevicePanel::resized()
{
    const auto row = bottomRow(*this);
    // With a row 409 wide, Cancel gets the left 200 and the action the right 200, with 9 between.
    // Begin and Update Now share one place because at most one of them is visible.
    if (beginButton.isVisible() || updateButton.isVisible())
    {
        const int right = std::min(row.getWidth(), 200);
        const auto action = row.withLeft(row.getRight() - right);
        beginButton.setBounds(action);
        updateButton.setBounds(action);
        cancelButton.setBounds(row.withWidth(std::max(0, row.getWidth() - right - 9)));
    }
    else
        cancelButton.setBounds(row);
}

// ---- Integrity checks --------------------------------------------------------------------------

WirelessDiagnosticsComponent::IntegrityCheckPanel::IntegrityCheckPanel(HidDevices& h, LumoChecker& c,
                                                                       Property_Base<int>& current, Mode& m,
                                                                       Results& r, platform::Clock& clk)
    : hidDevices(h), checker(c), currentDevice(current), mode(m), results(r), clock(clk)
{
    setUpWizardButton(stopButton, "Stop");
    // Only cancels the checker. The step is recorded and the mode moved on when the checker
    // reports that it has finished.
    stopButton.onClick = [this] { checker.Cancel(); };
    addAndMakeVisible(stopButton);
    progressBar.setColour(juce::ProgressBar::backgroundColourId, juce::Colour(wizardButtonGrey));
    progressBar.setColour(juce::ProgressBar::foregroundColourId, juce::Colour(wizardBlue));
    progressBar.setPercentageDisplay(false);
    addChildComponent(progressBar);
    shownConnection = shown.changed.connect([this](bool v) { OnShownChanged(v); });
}

void WirelessDiagnosticsComponent::IntegrityCheckPanel::OnShownChanged(bool isShown)
{
    // The checker is shared with the button test, so this panel listens to it only while shown.
    // Otherwise it would take the end of a button test for its own and change the mode.
    modeConnection.disconnect();
    startedConnection.disconnect();
    finishedConnection.disconnect();
    progressConnection.disconnect();
    if (! isShown)
        return;
    modeConnection = mode.changed.connect([this](ModeType) { OnModeChanged(); });
    startedConnection = checker.started.connect([this] { OnCheckerStarted(); });
    finishedConnection = checker.finished.connect([this](LumoChecker::State s) { OnCheckerFinished((int) s); });
    progressConnection = checker.progress.changed.connect([this](double v) { OnProgressChanged(v); });
    // The mode was already set when the panel was shown, so the first check is started by hand.
    // The change to the memory check comes through the connection above.
    OnModeChanged();
}

// Starts the check that belongs to the mode and highlights its icon. In the firmware check the
// chip is blue and the gear grey, and in the memory check the reverse. A mode other than these two
// starts nothing.
void WirelessDiagnosticsComponent::IntegrityCheckPanel::OnModeChanged()
{
    const auto m = mode.get();
    statusText = {};
    // Loaded anew each time, because the blue of the step before cannot be taken back by looking
    // for grey.
    firmwareIcon = wizardDrawable(chipSvg);
    if (m == FirmwareCheck)
    {
        if (firmwareIcon != nullptr)
            firmwareIcon->replaceColour(juce::Colour(wizardButtonGrey), juce::Colour(wizardBlue));
        statusText = juce::translate("Checking firmware integrity...");
        // The unit must be set before Start, also for the memory check below; the started handler
        // reads the name of the unit from the checker.
        checker.deviceId.set(currentDevice.get());
        checker.Start(LumoChecker::FirmwareCheck, LumoChecker::ReadUpdateFlag);
    }
    memoryIcon = wizardDrawable(gearSvg);
    if (m == MemoryCheck)
    {
        if (memoryIcon != nullptr)
            memoryIcon->replaceColour(juce::Colour(wizardButtonGrey), juce::Colour(wizardBlue));
        statusText = juce::translate("Checking memory and settings...");
        checker.deviceId.set(currentDevice.get());
        checker.Start(LumoChecker::SettingsCheck, LumoChecker::BatteryProfile);
    }
    repaint();
}

void WirelessDiagnosticsComponent::IntegrityCheckPanel::OnCheckerStarted()
{
    progress = 0.0;
    progressBar.setVisible(true);
    // Sets the time and name now, so the unit has them in the report even if it is unplugged
    // during the check.
    stampUnit(results, hidDevices, checker, currentDevice.get(), clock);
}

void WirelessDiagnosticsComponent::IntegrityCheckPanel::OnProgressChanged(double value)
{
    progress = value;
    // The checker's mass-storage stage, when it has one, says so.
    if ((int) checker.GetState() == 9)
    {
        statusText = juce::translate("Checking mass storage...");
        repaint();
    }
}

// Files the result under the step that the mode names and picks the next mode. A cancelled step is
// made unset, so it appears as not run; another ending stores the checker's errors, with an empty
// list meaning passed. Stop during the firmware check thus leaves that step grey and goes on to
// the memory check.
void WirelessDiagnosticsComponent::IntegrityCheckPanel::OnCheckerFinished(int state)
{
    progressBar.setVisible(false);
    const auto m = mode.get();
    auto& info = recordOf(results, currentDevice.get());
    auto& step = m == MemoryCheck ? info.memoryErrors : info.firmwareErrors;
    if (m == MemoryCheck || m == FirmwareCheck)
    {
        if (state == LumoChecker::Cancelled)
            step.reset();
        else
            step = checker.errors;
    }
    ModeType next = Report;
    // The remaining steps need the unit. If it has been unplugged, the wizard goes straight to the
    // report.
    if (hidDevices.GetDeviceInfo(currentDevice.get()).has_value())
        next = m == FirmwareCheck ? MemoryCheck : m == MemoryCheck ? ButtonTest : Report;
    // Kept last, since it can start the next check or hide this panel and drop its connections
    // before it returns.
    setMode(mode, next);
}

void WirelessDiagnosticsComponent::IntegrityCheckPanel::paint(juce::Graphics& g)
{
    const int w = getWidth();
    g.setColour(juce::Colours::white);
    g.setFont(wizardFont(true));
    g.drawText(juce::translate("Testing in Progress"), juce::Rectangle<int>(0, 11, w, 20), juce::Justification::centred, true);
    if (firmwareIcon != nullptr)
        firmwareIcon->drawWithin(g, { 173.0f, 53.0f, 33.0f, 40.0f }, juce::RectanglePlacement::centred, 1.0f);
    if (memoryIcon != nullptr)
        memoryIcon->drawWithin(g, { firmwareIcon != nullptr ? 232.0f : 199.0f, 53.0f, 40.0f, 40.0f },
                               juce::RectanglePlacement::centred, 1.0f);
    g.setColour(juce::Colours::white);
    g.setFont(wizardFont(false));
    g.drawText(statusText, juce::Rectangle<int>(0, 134, w, 20), juce::Justification::centred, true);
}

void WirelessDiagnosticsComponent::IntegrityCheckPanel::resized()
{
    // Centres the 212 wide bar: at a width of 445 it starts at 116.
    progressBar.setBounds(18 + (getWidth() - 36 - 212) / 2, 110, 212, 6);
    stopButton.setBounds(bottomRow(*this));
}

// ---- Button test -------------------------------------------------------------------------------

WirelessDiagnosticsComponent::ButtonTestPanel::ButtonTestPanel(HidDevices& h, LumoChecker& c, Mode& m,
                                                               Property_Base<int>& current, Results& r,
                                                               platform::Clock& clk)
    : hidDevices(h), checker(c), mode(m), currentDevice(current), results(r), clock(clk),
      arrowDown(wizardDrawable(arrowDownSvg)), arrowLeft(wizardDrawable(arrowDownSvg)), arrowUp(wizardDrawable(arrowUpSvg))
{
    // Turns the down arrow a quarter so that it points left. The matrix sends a point (x, y) to
    // about (-y, x), so the direction down, (0, 1), becomes (-1, 0). The offset this causes does
    // not matter, as drawWithin fits the result into its box.
    if (arrowLeft != nullptr)
        arrowLeft->setDrawableTransform(juce::AffineTransform(-3.6199901387590216e-06f, -1.0f, 0.0f, 1.0f,
                                                              -3.6199901387590216e-06f, 0.0f));
    setUpWizardButton(notWorkingButton, "Not Working?");
    setUpWizardButton(skipButton, "Skip");
    setUpWizardButton(nothingHappensButton, "I'm pressing, but nothing is happening");
    notWorkingButton.onClick = [this] { helpShown.set(true); };
    // Skipping cancels the checker, and a cancelled test adds nothing to the record. If all
    // buttons are skipped on a first run, the step stays unset and shows as not run.
    skipButton.onClick = [this] { checker.Cancel(); };
    // Writes the error itself before cancelling, because the finished handler stores nothing for a
    // cancelled test. The cancel then leads on to the next button, as with Skip.
    nothingHappensButton.onClick = [this] {
        auto& info = recordOf(results, currentDevice.get());
        if (! info.buttonErrors.has_value())
            info.buttonErrors = juce::StringArray();
        info.buttonErrors->add(buttonName(currentButton.get()) + juce::translate(" not detected."));
        checker.Cancel();
    };
    addChildComponent(notWorkingButton);
    addChildComponent(skipButton);
    addChildComponent(nothingHappensButton);
    // These two connections last as long as the panel, so they test shown. Without the test, the
    // firmware and memory checks of the shared checker would be handled here as button tests.
    startedConnection = checker.started.connect([this] {
        if (shown.get())
            OnCheckerStarted();
    });
    finishedConnection = checker.finished.connect([this](LumoChecker::State s) {
        if (shown.get())
            OnCheckerFinished((int) s);
    });
    shownConnection = shown.changed.connect([this](bool v) { OnShownChanged(v); });
}

// Help and the current button are reset while their connections are cut. Otherwise going back to
// the power button would start a test of the old unit, or one for a panel being hidden. After
// reconnecting, the first test is started by hand.
void WirelessDiagnosticsComponent::ButtonTestPanel::OnShownChanged(bool isShown)
{
    deviceConnection.disconnect();
    helpConnection.disconnect();
    buttonConnection.disconnect();
    helpShown.set(false);
    currentButton.set(PowerButton);
    if (! isShown)
        return;
    deviceConnection = currentDevice.changed.connect([this](int) { OnDeviceChanged(); });
    helpConnection = helpShown.changed.connect([this](bool v) { OnHelpShownChanged(v); });
    buttonConnection = currentButton.changed.connect([this](ButtonType b) { OnButtonChanged(b); });
    // Fills the picture and the list of further buttons before the first test starts, because the
    // end of that test already reads the list.
    OnDeviceChanged();
    notWorkingButton.setVisible(true);
    skipButton.setVisible(true);
    nothingHappensButton.setVisible(false);
    repaint();
    StartCurrent();
    repaint();
}

void WirelessDiagnosticsComponent::ButtonTestPanel::StartCurrent()
{
    checker.deviceId.set(currentDevice.get());
    // The button's value is added to the checker's first button state, so the order of ButtonType
    // must match the order of those states. A value outside 0 to 5 starts nothing.
    const int b = (int) currentButton.get();
    if (b >= 0 && b <= 5)
        checker.Start(LumoChecker::ButtonTest, LumoChecker::FirstButton + b);
}

// Loads what depends on the unit. If the device is gone, the picture and the list stay empty and
// the product id is -1, so the report follows the first finished test.
void WirelessDiagnosticsComponent::ButtonTestPanel::OnDeviceChanged()
{
    picture.reset();
    remainingButtons.clear();
    productId = -1;
    if (const auto info = hidDevices.GetDeviceInfo(currentDevice.get()))
    {
        productId = info->productId;
        picture = createArtworkDrawable(devicePictureOfProduct(info->productId));
        isReceiver = isReceiverProduct(info->productId);
        // Lists the buttons after the power button in reverse order of testing. Product 42 is
        // tested as Power, Mute, Pair, and product 99 as Power, Record, Mute. A product without an
        // entry has only its power button tested.
        switch (info->productId)
        {
            case 31: case 42: case 46: case 106: case 112: remainingButtons = { PairButton, MuteButton }; break;
            case 88: case 97: remainingButtons = { RightNavigation, LeftNavigation }; break;
            case 86: case 95: remainingButtons = { Record }; break;
            case 99: remainingButtons = { MuteButton, Record }; break;
            default: break;
        }
    }
    repaint();
}

void WirelessDiagnosticsComponent::ButtonTestPanel::OnHelpShownChanged(bool help)
{
    notWorkingButton.setVisible(! help);
    skipButton.setVisible(! help);
    nothingHappensButton.setVisible(help);
    repaint();
}

// Runs when OnCheckerFinished sets the next button, and starts its test. This is what chains the
// buttons together.
void WirelessDiagnosticsComponent::ButtonTestPanel::OnButtonChanged(ButtonType)
{
    StartCurrent();
    repaint();
}

void WirelessDiagnosticsComponent::ButtonTestPanel::OnCheckerStarted()
{
    stampUnit(results, hidDevices, checker, currentDevice.get(), clock);
}

// Records one button's result and moves to the next. For product 42 the list holds Pair and Mute
// after the power button: Mute is taken, then Pair, and the test after that finds the list empty
// and leads to the report. A cancelled test moves on in the same way, while an aborted one goes to
// the report at once.
void WirelessDiagnosticsComponent::ButtonTestPanel::OnCheckerFinished(int state)
{
    helpShown.set(false);
    if (state != LumoChecker::Cancelled)
    {
        auto& info = recordOf(results, currentDevice.get());
        if (! info.buttonErrors.has_value())
            info.buttonErrors = juce::StringArray();
        // Errors are added to those of the buttons before, as one unit has a single button step.
        // With no errors the list is still created, which marks the step as run.
        info.buttonErrors->addArray(checker.errors);
    }
    ModeType next = ButtonTest;
    if (state == LumoChecker::Aborted || remainingButtons.empty())
        next = Report;
    auto button = currentButton.get();
    if (! remainingButtons.empty())
    {
        button = remainingButtons.back();
        remainingButtons.pop_back();
    }
    // The mode must be set before the button. When it becomes Report, the panel is hidden and its
    // button connection cut, so the write that follows starts no test. The other way round, an
    // aborted run would begin testing the next button.
    setMode(mode, next);
    currentButton.set(button);
}

std::pair<const juce::Drawable*, juce::Point<int>> WirelessDiagnosticsComponent::ButtonTestPanel::arrowFor() const
{
    // The top left corner of the white 97 x 97 tile on which paint draws the picture. The anchors
    // are the middle of the arrow: for a receiver's power button it is (87, 51), near the top
    // edge, and the arrow is drawn from (76, 43).
    const int L = 39, T = 43;
    const bool talvo = productId == 99;
    switch (currentButton.get())
    {
        case PowerButton:
            return isReceiver ? std::make_pair(arrowDown.get(), juce::Point<int>(L + 48, T + 8))
                              : std::make_pair(arrowUp.get(), juce::Point<int>(L + 48, T + 89));
        case PairButton:
        case RightNavigation: return { arrowUp.get(), { L + 67, T + 89 } };
        case Record:
            return talvo ? std::make_pair(arrowLeft.get(), juce::Point<int>(L + 80, T + 33))
                         : std::make_pair(arrowDown.get(), juce::Point<int>(L + 30, T + 8));
        case MuteButton:
        case LeftNavigation:
            return talvo ? std::make_pair(arrowLeft.get(), juce::Point<int>(L + 80, T + 38))
                         : std::make_pair(arrowUp.get(), juce::Point<int>(L + 30, T + 89));
        default: return { nullptr, {} };
    }
}

void WirelessDiagnosticsComponent::ButtonTestPanel::paint(juce::Graphics& g)
{
    const int w = getWidth();
    g.setColour(juce::Colours::white);
    g.setFont(wizardFont(true));
    g.drawText(juce::translate("Button Test"), juce::Rectangle<int>(0, 11, w, 20), juce::Justification::centred, true);
    if (picture != nullptr)
    {
        g.fillRoundedRectangle(39.0f, 43.0f, 97.0f, 97.0f, 4.0f);
        picture->drawWithin(g, { 55.0f, 59.0f, 65.0f, 65.0f }, juce::RectanglePlacement::centred, 1.0f);
    }
    // Begins 18 right of the tile and ends 39 before the right edge: 252 wide at a panel width of
    // 445.
    const juce::Rectangle<int> text(154, 43, std::max(0, w - 39 - 39 - 97 - 18), 97);
    g.setColour(juce::Colours::white);
    if (helpShown.get())
    {
        g.setFont(wizardFont(true));
        g.drawText(juce::translate("Button Not Working?"), text.withHeight(22), juce::Justification::centredLeft, true);
        g.setFont(wizardFont(false));
        g.drawMultiLineText(juce::translate("Please ensure that you are pressing the button firmly, and releasing "
                                            "immediately."),
                            154, 85, text.getWidth(), juce::Justification::left);
    }
    else
    {
        // Built from parts so that the button's name and "RX" or "TX" stand out in bold within one
        // wrapped sentence.
        juce::AttributedString s;
        s.setJustification(juce::Justification::centredLeft);
        s.setWordWrap(juce::AttributedString::byWord);
        s.append(juce::translate("Please press and immediately release the "), wizardFont(false), juce::Colours::white);
        s.append(buttonName(currentButton.get()), wizardFont(true), juce::Colours::white);
        s.append(juce::translate(" on your "), wizardFont(false), juce::Colours::white);
        s.append(isReceiver ? "RX" : "TX", wizardFont(true), juce::Colours::white);
        s.draw(g, text.toFloat());
    }
    const auto [arrow, anchor] = arrowFor();
    if (arrow != nullptr)
        arrow->drawWithin(g, juce::Rectangle<float>((float) anchor.x - 11.0f, (float) anchor.y - 8.0f, 23.0f, 16.0f),
                          juce::RectanglePlacement::centred, 1.0f);
}

void WirelessDiagnosticsComponent::ButtonTestPanel::resized()
{
    const auto row = bottomRow(*this);
    nothingHappensButton.setBounds(row);
    notWorkingButton.setBounds(row.withWidth(std::min(row.getWidth(), 200)));
    // Skip gives way first in a narrow panel. A row of 409 leaves it 200 with a gap of 9, and one
    // of 200 or less leaves it nothing.
    const int skip = std::max(0, std::min(row.getWidth() - 200, 200));
    skipButton.setBounds(row.withLeft(row.getRight() - skip));
}

// ---- Report ------------------------------------------------------------------------------------

void WirelessDiagnosticsComponent::ReportPanel::Item::paint(juce::Graphics& g)
{
    g.setColour(juce::Colours::white);
    g.setFont(wizardFont(false));
    g.drawText(text, juce::Rectangle<int>(12, 0, 251, getHeight()), juce::Justification::centredLeft, true);
    // The division is done in whole numbers to keep the icons on whole pixels: 5 from the top in a
    // row 32 high.
    const float y = (float) ((getHeight() - 21) / 2);
    if (firmwareIcon != nullptr)
        firmwareIcon->drawWithin(g, { 263.0f, y, 17.0f, 21.0f }, juce::RectanglePlacement::centred, 1.0f);
    if (memoryIcon != nullptr)
        memoryIcon->drawWithin(g, { 304.0f, y, 21.0f, 21.0f }, juce::RectanglePlacement::centred, 1.0f);
    if (buttonIcon != nullptr)
        buttonIcon->drawWithin(g, { 348.0f, y, 19.0f, 21.0f }, juce::RectanglePlacement::centred, 1.0f);
}

WirelessDiagnosticsComponent::ReportPanel::ReportPanel(Mode& mode, Results& r) : results(r)
{
    setUpWizardButton(connectButton, "Connect another RX or TX unit to continue testing");
    setUpWizardButton(finishedButton, "I have finished connecting my devices");
    connectButton.onClick = [&mode] { setMode(mode, WaitForDevice); };
    finishedButton.onClick = [&mode] { setMode(mode, Done); };
    addAndMakeVisible(connectButton);
    addAndMakeVisible(finishedButton);
    viewport.getVerticalScrollBar().setColour(juce::ScrollBar::trackColourId, juce::Colour(0xFF272727u));
    viewport.getVerticalScrollBar().setColour(juce::ScrollBar::thumbColourId, juce::Colour(0xFFD4D4D4u));
    // The false means that the viewport does not delete rows, which is a member of this panel.
    viewport.setViewedComponent(&rows, false);
    viewport.setScrollBarThickness(5);
    addAndMakeVisible(viewport);
    rows.setVisible(true);
    shownConnection = shown.changed.connect([this](bool v) { OnShownChanged(v); });
}

WirelessDiagnosticsComponent::ReportPanel::~ReportPanel()
{
    // rows is declared after the viewport and so destroyed before it. Detaching it first means the
    // viewport holds no reference to it by then.
    viewport.setViewedComponent(nullptr, false);
}

// Rebuilds the list from the results at each showing, so a unit tested since the last time appears
// with its new colours. On hiding, the rows are only removed.
void WirelessDiagnosticsComponent::ReportPanel::OnShownChanged(bool isShown)
{
    // The rows are detached before the list that owns them destroys them.
    rows.removeAllChildren();
    items.clear();
    if (isShown)
    {
        int n = 0;
        for (const auto& unit : diagnostics::unitsInOrder(results))
        {
            auto item = std::make_unique<Item>();
            // The number is the unit's place in the sorted list. The closing page counts the same
            // list in the same way, so "Device 2" is the same unit on both.
            item->text = juce::String::formatted("Device %d (", ++n) + unit.name + ")";
            item->firmwareIcon = wizardDrawable(chipSvg);
            item->memoryIcon = wizardDrawable(gearSvg);
            item->buttonIcon = wizardDrawable(fingerSvg);
            if (item->firmwareIcon != nullptr)
                item->firmwareIcon->replaceColour(juce::Colour(wizardButtonGrey), diagnostics::statusColour(unit.firmwareErrors));
            if (item->memoryIcon != nullptr)
                item->memoryIcon->replaceColour(juce::Colour(wizardButtonGrey), diagnostics::statusColour(unit.memoryErrors));
            // The finger is drawn in another grey than the chip and the gear, so another colour
            // has to be searched for.
            if (item->buttonIcon != nullptr)
                item->buttonIcon->replaceColour(juce::Colour(notRunGrey), diagnostics::statusColour(unit.buttonErrors));
            rows.addAndMakeVisible(*item);
            items.push_back(std::move(item));
        }
    }
    resized();
}

void WirelessDiagnosticsComponent::ReportPanel::paint(juce::Graphics& g)
{
    g.setColour(juce::Colour(0xFF4A4A4Au));
    g.fillRoundedRectangle(viewport.getBounds().expanded(5).toFloat(), 4.0f);
}

void WirelessDiagnosticsComponent::ReportPanel::resized()
{
    int i = 0;
    for (auto& item : items)
        item->setBounds(0, 32 * i++, 391, 32);
    // The rows are 391 wide, which leaves 5 of the viewport's 396 for the scroll bar. The viewport
    // is 85 high and a row 32, so the list scrolls from the third unit on.
    rows.setBounds(0, 0, 391, 32 * i);
    viewport.setBounds(18 + (getWidth() - 36 - 396) / 2, 14, 396, 85);
    finishedButton.setBounds(bottomRow(*this));
    connectButton.setBounds(rowAbove(*this));
}

// ---- Done --------------------------------------------------------------------------------------

WirelessDiagnosticsComponent::DonePanel::DonePanel(Results& r, sigslot::signal_st<>& closeRequested) : results(r)
{
    issuesEditor.setFont(wizardFont(false));
    issuesEditor.setReadOnly(true);
    issuesEditor.setMultiLine(true, true);
    issuesEditor.setJustification(juce::Justification::topLeft);
    // The editor serves only as a block of wrapped text. It takes no clicks, and the transparent
    // colours below hide its frame, selection and caret.
    issuesEditor.setInterceptsMouseClicks(false, false);
    issuesEditor.setMouseCursor(juce::MouseCursor::NormalCursor);
    for (int id : std::initializer_list<int> { juce::TextEditor::backgroundColourId, juce::TextEditor::highlightColourId,
                                               juce::TextEditor::outlineColourId, juce::TextEditor::shadowColourId,
                                               juce::TextEditor::focusedOutlineColourId, juce::CaretComponent::caretColourId })
        issuesEditor.setColour(id, juce::Colours::transparentBlack);
    issuesEditor.setColour(juce::TextEditor::textColourId, juce::Colours::white);
    addChildComponent(issuesEditor);

    setUpWizardButton(contactButton, "Contact Support");
    setUpWizardButton(closeButton, "Close");
    contactButton.onClick = [] { platform::urlLauncher().open(wirelessHelp::supportContactAddress); };
    closeButton.onClick = [&closeRequested] { closeRequested(); };
    addAndMakeVisible(contactButton);
    addAndMakeVisible(closeButton);
    shownConnection = shown.changed.connect([this](bool v) { OnShownChanged(v); });
}

// Makes one line for each unit with at least one error, with the errors in the order firmware,
// memory, buttons. If the first unit passed and the second failed, the text is a single line that
// begins with "-Device 2 (". An empty result means no issues.
juce::String WirelessDiagnosticsComponent::DonePanel::issuesText(const Results& results)
{
    const auto units = diagnostics::unitsInOrder(results);
    // A step that was not run is no failure, so a unit whose steps were all cancelled adds no
    // line.
    auto failed = [](const std::optional<juce::StringArray>& e) { return e.has_value() && ! e->isEmpty(); };
    juce::StringArray lines;
    int n = 0;
    for (const auto& unit : units)
    {
        // Counted before the test below, so units without errors keep their number and the rest
        // match the report.
        ++n;
        if (! failed(unit.firmwareErrors) && ! failed(unit.memoryErrors) && ! failed(unit.buttonErrors))
            continue;
        auto line = juce::String::formatted("-Device %d (", n) + unit.name + "):";
        for (const auto* step : { &unit.firmwareErrors, &unit.memoryErrors, &unit.buttonErrors })
            if (failed(*step))
                line += " " + (*step)->joinIntoString(" ");
        lines.add(line);
    }
    return lines.joinIntoString("\n");
}

void WirelessDiagnosticsComponent::DonePanel::OnShownChanged(bool isShown)
{
    issuesEditor.clear();
    issuesEditor.repaint();
    if (! isShown)
        return;
    const auto text = issuesText(results);
    // Decides both whether the editor is visible and which of the two pages paint draws, so the
    // two cannot disagree.
    hasIssues = text.isNotEmpty();
    issuesEditor.setText(text, true);
    issuesEditor.applyColourToAllText(juce::Colours::white);
    issuesEditor.setVisible(hasIssues);
    repaint();
}

void WirelessDiagnosticsComponent::DonePanel::paint(juce::Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();
    g.setColour(juce::Colours::white);
    g.setFont(wizardFont(true));
    if (hasIssues)
    {
        g.drawText(juce::translate("Testing Complete"), juce::Rectangle<int>(0, 11, w, 20), juce::Justification::centred, true);
        g.setFont(wizardFont(false));
        // The advice starts at 138 in a panel of normal height, below the list, which ends at 104.
        g.drawMultiLineText(juce::translate("It is recommended to erase and reset your device and run diagnostics once "
                                            "more. If the issue persists, contact QUOR Support."),
                            18, 11 + 20 + std::min(h - 31, 87) + 20, w - 36, juce::Justification::centred);
        return;
    }
    g.drawText(juce::translate("No Issues Found"), juce::Rectangle<int>(0, 11, w, 20), juce::Justification::centred, true);
    const juce::Rectangle<float> disc((float) ((w - 72) / 2), 43.0f, 72.0f, 72.0f);
    g.setColour(juce::Colour(passedGreen));
    g.fillEllipse(disc);
    auto tick = getLookAndFeel().getTickShape(0.75f);
    // Centres the tick on the disc, with 17 free on the left and right and 20 above and below. The
    // shape is stretched to fill this area.
    const juce::Rectangle<float> tickArea(disc.getX() + 17.0f, disc.getY() + 20.0f, 38.0f, 32.0f);
    g.setColour(juce::Colour(wizardBackground));
    g.fillPath(tick, tick.getTransformToScaleToFit(tickArea, false));
    g.setColour(juce::Colours::white);
    g.setFont(wizardFont(false));
    g.drawText(juce::translate("If you are experiencing issues, please contact QUOR Support."),
               juce::Rectangle<int>(0, 131, w, 20), juce::Justification::centred, true);
}

void WirelessDiagnosticsComponent::DonePanel::resized()
{
    issuesEditor.setBounds(18, 36, std::max(0, getWidth() - 36), 68);
    const auto row = bottomRow(*this);
    // Splits the row into halves with 9 between: 200 each in a row of 409.
    const int left = std::min(row.getWidth(), (row.getWidth() - 9) / 2);
    contactButton.setBounds(row.withWidth(left));
    closeButton.setBounds(row.withLeft(row.getX() + left + 9));
}

// ---- Wizard ------------------------------------------------------------------------------------

WirelessDiagnosticsComponent::WirelessDiagnosticsComponent(HidDevices& hid, Session& s, LumoChecker& checker,
                                                           sigslot::signal_st<>& openFirmwareUpdater,
                                                           Property_Base<bool>& windowShown, platform::Clock* clk)
    : hidDevices(hid), session(s), header(wizardDrawable(headerSvg))
{
    // A clock passed in must outlive the wizard, because two of the panels keep a reference to it.
    auto& clock = clk != nullptr ? *clk : platform::systemClock();
    // The panels share the wizard's own mode, current unit and results by reference. They are
    // added hidden, and nothing appears until windowShown changes.
    promptPanel = std::make_unique<PromptPanel>(mode);
    warningPanel = std::make_unique<WarningPanel>(mode, closeRequested);
    waitForDevicePanel = std::make_unique<WaitForDevicePanel>(hidDevices, session, closeRequested, mode, openFirmwareUpdater);
    integrityCheckPanel = std::make_unique<IntegrityCheckPanel>(hidDevices, checker, currentDevice, mode, results, clock);
    buttonTestPanel = std::make_unique<ButtonTestPanel>(hidDevices, checker, mode, currentDevice, results, clock);
    reportPanel = std::make_unique<ReportPanel>(mode, results);
    donePanel = std::make_unique<DonePanel>(results, closeRequested);
    for (juce::Component* p : { (juce::Component*) promptPanel.get(), (juce::Component*) warningPanel.get(),
                                (juce::Component*) waitForDevicePanel.get(), (juce::Component*) integrityCheckPanel.get(),
                                (juce::Component*) buttonTestPanel.get(), (juce::Component*) reportPanel.get(),
                                (juce::Component*) donePanel.get() })
        addChildComponent(p);
    // Set after the panels have been added, so the layout this causes reaches them.
    setSize(445, 350);
    shownConnection = windowShown.changed.connect([this](bool v) { OnShownChanged(v); });
}

// Cuts the wizard's own connections first and then tells the panels that use the devices or the
// checker that they are hidden, so they let go while the wizard's state still exists.
WirelessDiagnosticsComponent::~WirelessDiagnosticsComponent()
{
    shownConnection.disconnect();
    modeChangedConnection.disconnect();
    modeChangingConnection.disconnect();
    for (auto* p : { &waitForDevicePanel->shown, &integrityCheckPanel->shown, &buttonTestPanel->shown })
        p->set(false);
}

// Starts a new session on opening and drops the old one on closing. In both cases the results are
// cleared and no unit is current.
void WirelessDiagnosticsComponent::OnShownChanged(bool isShown)
{
    modeChangedConnection.disconnect();
    modeChangingConnection.disconnect();
    results.clear();
    currentDevice.set(-1);
    if (isShown)
    {
        // The mode is set while nothing listens, and the page is then shown by a direct call
        // below. This works the same whether or not the mode was already Prompt.
        setMode(mode, Prompt);
        modeChangedConnection = mode.changed.connect([this](ModeType m) { OnModeChanged(m); });
        modeChangingConnection = mode.changing.connect([this](ModeType m) { OnModeChanging(m); });
        OnModeChanged(mode.get());
        return;
    }
    waitForDevicePanel->shown.set(false);
    integrityCheckPanel->shown.set(false);
    buttonTestPanel->shown.set(false);
}

void WirelessDiagnosticsComponent::OnModeChanged(ModeType m)
{
    promptPanel->setVisible(m == Prompt);
    warningPanel->setVisible(m == Warning);
    // Sets shown before the panel becomes visible, so the panel has prepared its contents by then.
    // The visibility is read back from the property, because the handlers that ran in between may
    // have changed the mode and with it shown.
    auto follow = [](juce::Component& panel, Property_Base<bool>& shown, bool value) {
        shown.set(value);
        panel.setVisible(shown.get());
    };
    follow(*waitForDevicePanel, waitForDevicePanel->shown, m == WaitForDevice);
    // One panel covers both modes, so it is not hidden and shown again between the firmware and
    // the memory check.
    follow(*integrityCheckPanel, integrityCheckPanel->shown, m == FirmwareCheck || m == MemoryCheck);
    follow(*buttonTestPanel, buttonTestPanel->shown, m == ButtonTest);
    follow(*reportPanel, reportPanel->shown, m == Report);
    follow(*donePanel, donePanel->shown, m == Done);
}

// Chooses the unit to test when Begin is pressed. This must happen before the new mode is
// announced, since the integrity panel starts the checker with currentDevice as soon as it is
// shown. If the number of units is not one at that moment, the value stays as it was.
void WirelessDiagnosticsComponent::OnModeChanging(ModeType m)
{
    if (m != FirmwareCheck)
        return;
    const auto ids = getDiagnosableDeviceIds(hidDevices, session);
    if (ids.size() == 1)
        currentDevice.set(ids.front());
}

void WirelessDiagnosticsComponent::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(wizardBackground));
    if (header != nullptr)
        header->drawWithin(g, juce::Rectangle<float>(0.0f, 0.0f, (float) getWidth(), (float) std::min(getHeight(), 129)),
                           juce::RectanglePlacement::centred, 1.0f);
}

void WirelessDiagnosticsComponent::resized()
{
    // The header keeps up to 129 pixels and the panels lie on top of each other in the rest: 221
    // of the normal 350.
    const int t = std::min(getHeight(), 129);
    for (auto* p : getChildren())
        p->setBounds(0, t, getWidth(), getHeight() - t);
}

// ---- Window ------------------------------------------------------------------------------------

WirelessDiagnosticsWindow::WirelessDiagnosticsWindow(HidDevices& hid, Session& session, LumoChecker& checker,
                                                     sigslot::signal_st<>& openFirmwareUpdater, platform::Clock* clock)
    : juce::DocumentWindow({}, juce::Colour(0x00000000), 0, false)
{
    // The content listens to this window's shown property, so changing it is what starts and ends
    // a session.
    content = std::make_unique<WirelessDiagnosticsComponent>(hid, session, checker, openFirmwareUpdater, shown, clock);
    setUsingNativeTitleBar(false);
    setTitleBarHeight(21);
    setResizable(false, false);
    // (Its title bar draws no name; screen readers read this one.)
    setTitle(juce::translate("Diagnostics"));
    // The window does not own the content, which belongs to the member pointer. The true makes the
    // window take its size from the content.
    setContentNonOwned(content.get(), true);
    // A panel that asks to close ends here. The window leaves the desktop, and setting shown to
    // false resets the wizard for the next opening.
    closeLink = content->closeRequested.connect([this] {
        removeFromDesktop();
        shown.set(false);
    });
}

WirelessDiagnosticsWindow::~WirelessDiagnosticsWindow()
{
    // The link is cut and the content detached while both still exist; the member pointer destroys
    // the content afterwards.
    closeLink.disconnect();
    clearContentComponent();
}

int WirelessDiagnosticsWindow::getDesktopWindowStyleFlags() const
{
    return juce::ComponentPeer::windowAppearsOnTaskbar | juce::ComponentPeer::windowHasDropShadow;
}

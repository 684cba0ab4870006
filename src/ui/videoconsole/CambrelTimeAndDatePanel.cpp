/*
 * Mirrors the current console's clock, 12/24-hour form and zone, and writes the user's choices
 * back to it. Setting shown leads to OnTargetChanged, which connects to three of the console's
 * properties, draws their present values and starts the timer that asks for the time. Clicks and
 * zone picks write those properties and leave the drawing to the handlers that hear them change.
 * The handlers update the controls without notification, so an update from the console does not
 * return as a user's choice.
 */
#include "ui/videoconsole/CambrelSystemPanel.h"

#include "session/Session.h"
#include "ui/console/config/FillComponent.h"
#include "ui/kit/Fonts.h"
#include "ui/videoconsole/CambrelTarget.h"
#include "ui/videoconsole/TopDownLayout.h"
#include "ui/videoconsole/TimeZoneInfo.h"
#include "videoconsole/model/CambrelDomains.h"

#include <cstring>
#include <ctime>

namespace timeAndDatePage {

juce::Font regular(float points)
{
    return makeAppFont(0, 1.0f).withPointHeight(points);
}

constexpr const char* note = "The time is set automatically based on the time zone";
// Marks the table row that detectedRow steps over.
constexpr const char* utcZonePath = "/usr/share/zoneinfo/Etc/GMT";

} // namespace timeAndDatePage


using TimeAndDatePanel = CambrelSystemPanel::TimeAndDatePanel;

TimeAndDatePanel::TimeAndDatePanel(Session& s, Property_Base<BaseSessionInfo::UID>& device)
    : session(s), currentDevice(device), divider(std::make_unique<FillComponent>(juce::Colour(0xff6c6c6c), 0, 3.0f))
{
    title.setFont(timeAndDatePage::regular(17.0f));
    title.setColour(juce::Label::textColourId, juce::Colours::white);
    title.setJustificationType(juce::Justification::centred);
    title.setText(juce::translate("Date and Time"), juce::dontSendNotification);
    addAndMakeVisible(title);

    switch24H.setComponentID(iosStyle);
    // A click must not flip the switch by itself: buttonClicked writes the console's setting and
    // UpdateClock then shows it. With no console present the switch thus stays as it was.
    switch24H.setClickingTogglesState(false);
    switch24H.addListener(this);
    addAndMakeVisible(switch24H);

    label24H.setFont(timeAndDatePage::regular(17.0f));
    label24H.setJustificationType(juce::Justification::centred);
    label24H.setText(juce::translate("24H"), juce::dontSendNotification);
    switch24H.setTitle(label24H.getText());
    addAndMakeVisible(label24H);

    addAndMakeVisible(*divider);

    zoneLabel.setFont(timeAndDatePage::regular(17.0f));
    zoneLabel.setColour(juce::Label::textColourId, juce::Colours::white);
    zoneLabel.setJustificationType(juce::Justification::centred);
    zoneLabel.setText(juce::translate("Select Time Zone"), juce::dontSendNotification);
    addAndMakeVisible(zoneLabel);

    // Item ids are the row plus one, because a ComboBox keeps id 0 for "nothing selected": row 0
    // has id 1.
    for (int row = 0; row < numTimeZones; ++row)
        zoneBox.addItem(timeZones[(size_t) row].displayName, row + 1);
    zoneBox.getProperties().set(fontSizeKey, 17.0);
    zoneBox.setColour(juce::ComboBox::outlineColourId, juce::Colours::transparentBlack);
    zoneBox.setColour(juce::ComboBox::backgroundColourId, juce::Colour(0xff535353));
    zoneBox.setColour(juce::ComboBox::buttonColourId, juce::Colour(0xff308fff));
    zoneBox.setColour(juce::ComboBox::arrowColourId, juce::Colours::white);
    zoneBox.setJustificationType(juce::Justification::centred);
    zoneBox.addListener(this);
    addAndMakeVisible(zoneBox);

    autoDetectButton.setName("Auto-detect");
    autoDetectButton.setButtonText(juce::translate("Auto-detect"));
    autoDetectButton.getProperties().set(fontSizeKey, 17.0);
    autoDetectButton.setColour(juce::TextButton::buttonColourId, juce::Colour(0xff308fff));
    autoDetectButton.setColour(juce::TextButton::buttonOnColourId, juce::Colour(0xff308fff));
    autoDetectButton.setColour(juce::TextButton::textColourOffId, juce::Colours::white);
    autoDetectButton.setColour(juce::TextButton::textColourOnId, juce::Colours::white);
    autoDetectButton.addListener(this);
    addAndMakeVisible(autoDetectButton);

    clock.setLineSpacing(0.0f);
    clock.setWordWrap(juce::AttributedString::byWord);
    clock.setReadingDirection(juce::AttributedString::natural);
    clock.setJustification(juce::Justification::centred);

    shownLink = shown.changed.connect(&TimeAndDatePanel::OnShownChanged, this);
}

TimeAndDatePanel::~TimeAndDatePanel()
{
    // The timer and the links call into this object, so they are stopped before its members go.
    stopTimer();
    shownLink.disconnect();
    currentDeviceLink.disconnect();
    for (auto& link : consoleLinks)
        link.disconnect();
    switch24H.removeListener(this);
    zoneBox.removeListener(this);
    autoDetectButton.removeListener(this);
}

void TimeAndDatePanel::OnShownChanged(bool isShown)
{
    followCurrentDeviceWhileShown(*this, isShown, currentDeviceLink, currentDevice);
}

void TimeAndDatePanel::OnTargetChanged(BaseSessionInfo::UID uid)
{
    // Whatever comes next, the former console is let go first, so a second call for the same
    // device does not double the connections.
    stopTimer();
    for (auto& link : consoleLinks)
        link.disconnect();
    if (namesNoDevice(uid))
        return;
    // For an absent console this is the shared default record, which is fine for reading; the
    // handlers that write go through presentCambrelInfo instead.
    auto& info = findCambrelInfo(session.devices, uid);
    consoleLinks[0] = info.time24H.changed.connect([this](bool) { UpdateClock(); });
    consoleLinks[1] = info.timeDateTime.changed.connect([this](juce::Time) { UpdateClock(); });
    consoleLinks[2] = info.timeZone.changed.connect(&TimeAndDatePanel::OnTimeZoneChanged, this);
    // The connections report later changes only, so the present values are drawn by hand.
    UpdateClock();
    OnTimeZoneChanged(info.timeZone.get());
    startTimer(timeRequestMs);
    // The timer first fires after a full interval; this asks for the time at once.
    timerCallback();
}

juce::String TimeAndDatePanel::dateText(juce::Time t)
{
    // getMonth counts from 0, so January picks the first entry; the limit keeps the index inside
    // the table.
    static const char* const months[] = { "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };
    return juce::String(t.getDayOfMonth()) + " " + months[juce::jlimit(0, 11, t.getMonth())] + " "
           + juce::String(t.getYear());
}

juce::String TimeAndDatePanel::clockText(juce::Time t, bool twentyFourHour)
{
    const int hours = t.getHours();
    // Minutes have two digits and hours are left unpadded: five past nine is "9:05".
    const auto minutes = juce::String(t.getMinutes()).paddedLeft('0', 2);
    if (twentyFourHour)
        return juce::String(hours) + ":" + minutes;
    // Hours 0 and 12 both read as 12: hour 0 gives "12 AM", 12 gives "12 PM" and 17 gives "5 PM".
    const int hour12 = hours % 12 == 0 ? 12 : hours % 12;
    return juce::String(hour12) + ":" + minutes + (hours < 12 ? " AM" : " PM");
}

void TimeAndDatePanel::UpdateClock()
{
    auto& info = findCambrelInfo(session.devices, currentDevice.get());
    const bool h24 = info.time24H.get();
    // A notification would reach buttonClicked, which would flip the console's setting again.
    switch24H.setToggleState(h24, juce::dontSendNotification);
    const auto t = info.timeDateTime.get();
    // append adds to what is there, so the old text goes first; the wrapping and justification set
    // in the constructor stay.
    clock.clear();
    clock.append(dateText(t), timeAndDatePage::regular(20.0f), juce::Colours::white);
    clock.append("\n", timeAndDatePage::regular(20.0f), juce::Colours::white);
    clock.append(clockText(t, h24), timeAndDatePage::regular(30.0f), juce::Colours::white);
    repaint();
}

void TimeAndDatePanel::OnTimeZoneChanged(int row)
{
    // A zone the table does not have selects none.
    static_assert(CambrelDomains::timeZone.most == numTimeZones - 1, "the time zones' domain is the table's rows");
    // Zone 4 selects id 5, which comboBoxChanged turns back into 4. Id 0 clears the box.
    const auto zone = CambrelDomains::timeZone.drawnCode(row);
    zoneBox.setSelectedId(zone ? *zone + 1 : 0, juce::dontSendNotification);
}

void TimeAndDatePanel::buttonClicked(juce::Button* b)
{
    if (b == &switch24H)
    {
        if (auto* info = presentCambrelInfo(session, currentDevice.get()))
            info->time24H.set(! info->time24H.get());
    }
    else if (b == &autoDetectButton)
    {
        AutoDetect();
    }
}

void TimeAndDatePanel::comboBoxChanged(juce::ComboBox* box)
{
    if (box != &zoneBox)
        return;
    if (auto* info = presentCambrelInfo(session, currentDevice.get()))
        info->timeZone.set(zoneBox.getSelectedId() - 1);
}

// Finds the offset by breaking the instant into UTC fields and reading these back as local time;
// the difference between the two instants is the offset in force. For New York at 12:00 UTC in
// July, mktime takes 12:00 as daylight time, which is 16:00 UTC, so n - t is -4 hours, or -240
// minutes. Taking out daylight saving leaves -300. The tzset call makes a changed TZ count, since
// localtime_r need not read it again.
int TimeAndDatePanel::standardOffsetMinutes(std::int64_t secondsSinceEpoch)
{
    ::tzset();
    const auto n = (std::time_t) secondsSinceEpoch;
    std::tm utc {};
    ::gmtime_r(&n, &utc);
    // With -1 mktime decides itself whether daylight saving applies; the 0 left by gmtime_r would
    // declare standard time.
    utc.tm_isdst = -1;
    const std::time_t t = std::mktime(&utc);
    int m = (int) ((std::int32_t) (n - t) / 60);
    std::tm local {};
    ::localtime_r(&n, &local);
    // Daylight saving is taken to be one hour.
    if (local.tm_isdst > 0)
        m -= 60;
    return m;
}

int TimeAndDatePanel::detectedRow(std::int64_t secondsSinceEpoch)
{
    int row = firstTimeZoneWithOffset(standardOffsetMinutes(secondsSinceEpoch));
    // The first row with a matching offset wins, except that the Etc/GMT row gives way to the one
    // after it. The test for -1 has to come first, as the row is used as an index.
    if (row >= 0 && std::strcmp(timeZones[(size_t) row].path, timeAndDatePage::utcZonePath) == 0)
        ++row;
    return row;
}

void TimeAndDatePanel::AutoDetect()
{
    auto* info = presentCambrelInfo(session, currentDevice.get());
    if (info == nullptr)
        return;
    const int row = detectedRow(wallClockMs() / 1000);
    // Without a matching row the console keeps its zone, but its time is still set below.
    if (row >= 0)
        info->timeZone.set(row);
    info->timeDateTime.set(juce::Time(wallClockMs()));
}

void TimeAndDatePanel::timerCallback()
{
    // The timer runs on while the console is absent; its ticks then ask for nothing.
    if (auto* info = presentCambrelInfo(session, currentDevice.get()))
        info->timeRequest();
}

void TimeAndDatePanel::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    const int columnX = 21;
    const int columnW = std::max(0, w - 42);
    // Centres the 522 wide controls in the column: at a width of 700 the column is 658 wide and
    // they start at 21 + 68 = 89.
    const int centredX = columnX + (columnW - 522) / 2;
    TopDownLayout steps(w, h);
    const auto step = [&steps](int height) { return steps.take(height); };
    // Full height, centred vertically on a shortened step.
    const auto keepHeight = [](juce::Rectangle<int> r, int x, int width, int height) {
        return juce::Rectangle<int>(x, r.getY() + (r.getHeight() - height) / 2, width, height);
    };
    // The steps run from top to bottom, so their order is the layout. The 24H label ends at 178
    // and the divider comes at 269; the note that paint draws at 223 relies on that gap, so change
    // both together.
    step(63);
    title.setBounds(step(26).withX(columnX).withWidth(columnW));
    step(39);
    switch24H.setBounds(step(26).withX(w - 107).withWidth(46));
    step(8);
    label24H.setBounds(step(16).withX(w - 107).withWidth(46));
    step(91);
    divider->setBounds(keepHeight(step(1), centredX, 522, 1));
    step(28);
    zoneLabel.setBounds(step(26).withX(columnX).withWidth(columnW));
    step(6);
    zoneBox.setBounds(keepHeight(step(49), centredX, 522, 49));
    step(17);
    autoDetectButton.setBounds(keepHeight(step(49), centredX, 522, 49));
}

void TimeAndDatePanel::paint(juce::Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();
    // Limiting the top to the page's height keeps the remaining height from going negative: a page
    // 150 high leaves the clock 20, and one 100 high leaves it 0.
    const int clockY = std::min(130, h);
    clock.draw(g, juce::Rectangle<int>(0, clockY, w, std::min(65, h - clockY)).toFloat());
    const int noteY = std::min(223, h);
    g.setColour(juce::Colours::white);
    g.setFont(timeAndDatePage::regular(15.0f));
    g.drawText(juce::translate(timeAndDatePage::note), 0, noteY, w, std::min(20, h - noteY), juce::Justification::centred, true);
}

/*
 * Shows the console's USB 1 role as two toggles, with an explanation of both roles painted below
 * them. While the page is shown, OnTargetChanged connects to the console's usb1Role and
 * OnUsbRoleChanged turns its value into the two toggle states. A click writes the role and nothing
 * else; the toggles follow when the property reports the change. The toggles and captions are
 * placed by resized, while the icons and notes are drawn at positions of their own in paint.
 */
#include "ui/videoconsole/CambrelSystemPanel.h"

#include "session/Session.h"
#include "ui/kit/Fonts.h"
#include "ui/videoconsole/CambrelSystemArtwork.h"
#include "ui/videoconsole/CambrelTarget.h"
#include "ui/videoconsole/TopDownLayout.h"

namespace usb1Page {

juce::Font font(int weight, float points)
{
    return makeAppFont(weight, 1.0f).withPointHeight(points);
}

void styleRoleLabel(juce::Label& label, const char* text)
{
    label.setFont(font(1, 18.0f));
    label.setColour(juce::Label::textColourId, juce::Colours::white);
    label.setJustificationType(juce::Justification::centred);
    label.setText(juce::translate(text), juce::dontSendNotification);
}

constexpr const char* devicesNote = "Connect USB 1 to webcams, audio devices or storage devices for \nrecording.";
constexpr const char* computerNote = "Connect USB 1 to a computer or mobile device to be used as an \naudio interface.";

} // namespace usb1Page

using Usb1Panel = CambrelSystemPanel::Usb1Panel;

Usb1Panel::Usb1Panel(Session& s, Property_Base<BaseSessionInfo::UID>& device)
    : session(s), currentDevice(device), devicesIcon(cambrelSystemArtwork::usbDevices()),
      computerIcon(cambrelSystemArtwork::laptop())
{
    // The toggles show the console's role, so a click must not flip them: clicking the lit one
    // would otherwise turn it off with the role unchanged.
    devicesToggle.setClickingTogglesState(false);
    computerToggle.setClickingTogglesState(false);

    title.setFont(usb1Page::font(0, 17.0f));
    title.setColour(juce::Label::textColourId, juce::Colours::white);
    title.setJustificationType(juce::Justification::centred);
    title.setText(juce::translate("USB 1"), juce::dontSendNotification);
    addAndMakeVisible(title);

    devicesToggle.addListener(this);
    addAndMakeVisible(devicesToggle);
    usb1Page::styleRoleLabel(devicesLabel, "Devices");
    addAndMakeVisible(devicesLabel);
    computerToggle.addListener(this);
    addAndMakeVisible(computerToggle);
    usb1Page::styleRoleLabel(computerLabel, "Computer");
    addAndMakeVisible(computerLabel);

    shownLink = shown.changed.connect(&Usb1Panel::OnShownChanged, this);
}

Usb1Panel::~Usb1Panel()
{
    // No signal or click may reach the page once its members start to go.
    shownLink.disconnect();
    currentDeviceLink.disconnect();
    roleLink.disconnect();
    devicesToggle.removeListener(this);
    computerToggle.removeListener(this);
}

void Usb1Panel::OnShownChanged(bool isShown)
{
    followCurrentDeviceWhileShown(*this, isShown, currentDeviceLink, currentDevice);
}

void Usb1Panel::OnTargetChanged(BaseSessionInfo::UID uid)
{
    // Dropped before the test below, so that unbinding and moving to another console both leave
    // the old one silent.
    roleLink.disconnect();
    if (namesNoDevice(uid))
        return;
    // The uid above only tells whether there is a device; the console itself is looked up by
    // currentDevice.
    auto& info = findCambrelInfo(session.devices, currentDevice.get());
    roleLink = info.usb1Role.changed.connect(&Usb1Panel::OnUsbRoleChanged, this);
    OnUsbRoleChanged(info.usb1Role.get());
}

void Usb1Panel::OnUsbRoleChanged(CambrelInfo::UsbRoleType role)
{
    const int r = (int) role;
    // Role 2 lights both toggles, 1 lights devices alone and 0 computer alone; another value
    // lights neither.
    devicesToggle.setToggleState(r == 1 || r == 2, juce::dontSendNotification);
    computerToggle.setToggleState(r == 0 || r == 2, juce::dontSendNotification);
}

void Usb1Panel::buttonClicked(juce::Button* b)
{
    if (b != &devicesToggle && b != &computerToggle)
        return;
    // With no present console the click is dropped and the toggles stay as they are.
    if (auto* info = presentCambrelInfo(session, currentDevice.get()))
        info->usb1Role.set(b == &devicesToggle ? CambrelInfo::UsbRoleType::devices : CambrelInfo::UsbRoleType::computer);
}

void Usb1Panel::resized()
{
    const int h = getHeight();
    const int contentWidth = std::max(0, getWidth() - 42);
    TopDownLayout rows(getWidth(), h);
    // Gives just the vertical place of the next row; calls whose result is ignored leave a gap.
    // The horizontal place comes from column.
    const auto rowOf = [&rows](int height) {
        const auto r = rows.take(height);
        return std::make_pair(r.getY(), r.getHeight());
    };
    // Takes `width` from the left of what is left of the content width.
    int left = 0;
    // Returns the x on the page, past the 21 margin, and the width still to be had. With a content
    // width of 200, the gap of 189 leaves the devices toggle 11 wide at x 210, and the computer
    // toggle gets width 0 at x 221.
    const auto column = [&](int width) {
        const int x = std::min(left, contentWidth);
        const int taken = std::max(0, std::min(width, contentWidth - x));
        left = x + taken;
        return std::make_pair(21 + x, taken);
    };

    rowOf(63);
    const auto [titleY, titleH] = rowOf(26);
    title.setBounds(21, titleY, contentWidth, titleH);
    rowOf(42);
    const auto [toggleY, toggleH] = rowOf(61);
    left = 0;
    column(189);
    const auto [devicesX, devicesW] = column(61);
    column(94);
    const auto [computerX, computerW] = column(61);
    devicesToggle.setBounds(devicesX, toggleY, devicesW, toggleH);
    computerToggle.setBounds(computerX, toggleY, computerW, toggleH);
    rowOf(15);
    const auto [labelY, labelH] = rowOf(29);
    // The caption row starts again from the left. Its widths centre the captions under the
    // toggles: devices spans 195 to 286 under a toggle from 210 to 271, both with their middle at
    // 240.5.
    left = 0;
    column(174);
    const auto [devicesLabelX, devicesLabelW] = column(91);
    column(60);
    const auto [computerLabelX, computerLabelW] = column(99);
    devicesLabel.setBounds(devicesLabelX, labelY, devicesLabelW, labelH);
    computerLabel.setBounds(computerLabelX, labelY, computerLabelW, labelH);
}

void Usb1Panel::paint(juce::Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();
    const int devicesY = std::min(279, h);
    const int devicesH = std::min(24, h - devicesY);
    // On a high enough page this is 279 + 24 + 97 = 400. On one 290 high the first row keeps 11,
    // and the second starts at the bottom edge with height 0.
    const int computerY = std::min(devicesY + devicesH + 97, h);
    const int computerH = std::min(24, h - computerY);

    // One role: its icon, its name in white and the grey note under it.
    const auto row = [&](juce::Drawable& icon, juce::Rectangle<int> iconArea, const char* name, const char* text,
                         int noteBaseline) {
        icon.drawWithin(g, iconArea.toFloat(), juce::RectanglePlacement::centred, 1.0f);
        g.setColour(juce::Colours::white);
        g.setFont(usb1Page::font(1, 16.0f));
        g.drawText(juce::translate(name), 103, iconArea.getY(), std::max(0, w - 103), iconArea.getHeight(),
                   juce::Justification::centredLeft, true);
        g.setColour(juce::Colour(0xff5f5f5f));
        g.setFont(usb1Page::font(0, 16.0f));
        // The y given here is the first line's baseline, not its top. Lines break at the text's
        // own newlines and wherever they would pass a width of 506.
        g.drawMultiLineText(juce::translate(text), 103, noteBaseline, 506, juce::Justification::left);
    };
    row(*devicesIcon, { 18, devicesY, 64, devicesH }, "Devices", usb1Page::devicesNote, 332);
    row(*computerIcon, { 33, computerY, 33, computerH }, "Computer", usb1Page::computerNote, 456);
}

#include "ui/shell/OutdatedDevice.h"

#include "session/Session.h"
#include "transport/HidDevices.h"
#include "ui/kit/AccessibleControl.h"
#include "ui/kit/Fonts.h"
#include "core/DeviceText.h"
#include "ui/kit/Palette.h"
#include "ui/shell/DevicePresentation.h"
#include "ui/shell/TilePictures.h"
#include "videoconsole/discovery/CambrelDevices.h"

#include <algorithm>
#include <cmath>

OutdatedDevice::OutdatedDevice(BaseSessionInfo::UID uid, Session& session, HidDevices& hidDevices,
                               sigslot::signal_st<>& firmwareUpdateRequest)
    : DeviceComponent(uid, {}), firmwareUpdateRequest(firmwareUpdateRequest), roleBadge(makeRoleBadge(uid.type)),
      updateBadge(makeTilePicture(TilePicture::updateBadge))
{
    if (auto image = deviceImage(uid, hidDevices))
        picture.setImages(image.get());
    picture.addMouseListener(this, true);
    picture.setInterceptsMouseClicks(false, false);
    addAndMakeVisible(picture);

    juce::String name, firmware, connection;
    if (uid.type == BaseSessionInfo::Cambrel)
    {
        if (session.cambrelDevices != nullptr)
            if (const auto found = session.cambrelDevices->GetDeviceInfo((int) uid.id))
            {
                connection = found->transportType == CambrelTransportType::usb ? juce::String("USB")
                                                                               : "IP " + oneLineText(found->address);
                name = found->name;
                firmware = juce::translate("Firmware") + " v" + oneLineText(found->swVersion);
            }
    }
    else if (const auto hid = hidDevices.GetDeviceInfo((int) uid.id))
    {
        name = hid->name;
        firmware = juce::translate("Firmware") + " v"
                   + juce::String::formatted("%d.%d.%d", (int) hid->version.major, (int) hid->version.minor,
                                             (int) hid->version.patch);
    }

    auto& record = session.FindDevice(uid).info;
    if (record.connected.get())
    {
        transmitterUpdate = true;
        if (updateBadge != nullptr)
            updateBadge->replaceColour(juce::Colour(0xffff0000u), juce::Colour(0xffff9900u));
        if (record.name.get().isNotEmpty())
            name = record.name.get();
    }
    if (roleBadge != nullptr)
        roleBadge->replaceColour(juce::Colour(0xff000000u), juce::Colour(0xffffffffu));

    nameLabel.setInterceptsMouseClicks(false, false);
    nameLabel.setText(oneLineText(name), juce::dontSendNotification);
    nameLabel.setFont(makeAppFont(1, 1.0f).withPointHeight(14.0f));
    nameLabel.setColour(juce::Label::textColourId, paletteColour(6));
    addAndMakeVisible(nameLabel);

    firmwareLabel.setInterceptsMouseClicks(false, false);
    firmwareLabel.setFont(makeAppFont(0, 1.0f).withPointHeight(14.0f));
    firmwareLabel.setText(firmware, juce::dontSendNotification);
    firmwareLabel.setColour(juce::Label::textColourId, juce::Colour(0xffb4b4b4u));
    addAndMakeVisible(firmwareLabel);

    connectionLabel.setInterceptsMouseClicks(false, false);
    connectionLabel.setFont(makeAppFont(0, 1.0f).withPointHeight(14.0f));
    connectionLabel.setText(connection, juce::dontSendNotification);
    connectionLabel.setColour(juce::Label::textColourId, juce::Colour(0xffb4b4b4u));
    addAndMakeVisible(connectionLabel);

    // The tile speaks its texts as its own name.
    for (auto* c : { (juce::Component*) &picture, (juce::Component*) &nameLabel, (juce::Component*) &firmwareLabel,
                     (juce::Component*) &connectionLabel })
        c->setAccessible(false);
}

std::unique_ptr<juce::AccessibilityHandler> OutdatedDevice::createAccessibilityHandler()
{
    return AccessibleControl { .role = juce::AccessibilityRole::button,
                               .title = [this] {
                                   juce::StringArray texts { nameLabel.getText(), firmwareLabel.getText(), connectionLabel.getText(),
                                                             juce::translate("FW_UPDATE_REQUIRED") };
                                   texts.removeEmptyStrings();
                                   return texts.joinIntoString(" ");
                               },
                               .press = [this] { firmwareUpdateRequest(); } }
        .handlerFor(*this);
}

OutdatedDevice::~OutdatedDevice()
{
    picture.removeMouseListener(this);
}

void OutdatedDevice::mouseDown(const juce::MouseEvent&)
{
    firmwareUpdateRequest();
}

void OutdatedDevice::resized()
{
    const int W = getWidth(), H = getHeight();
    const int width = std::max(0, W - 30), h = std::max(0, H - 30);
    int x = 15, rest = width;
    const int skip = std::min(17, rest);
    x += skip;
    rest -= skip;
    const int pictureW = std::min(65, rest);
    picture.setBounds(x, 15, pictureW, h);
    x += pictureW;
    rest -= pictureW;
    const int gap = std::min(5, rest);
    const int cx = x + gap, r = rest - gap;
    const int t = h / 3;

    nameLabel.setBounds(cx, 15, r, std::min(h, t));
    const int w = std::min(r, (int) std::ceil(nameLabel.getFont().getStringWidthFloat(nameLabel.getText())));
    const int g = std::min(10, r - w);
    badgePosition = { cx + w + g, 15 };
    badgeSize = { std::min(r - w - g, 30), t };

    int y = 15 + t, left = std::max(0, h - t);
    const int firmwareH = std::min(left, t);
    firmwareLabel.setBounds(cx, y, r, firmwareH);
    y += firmwareH;
    left -= firmwareH;
    connectionLabel.setBounds(cx, y, r, std::min(left, t));
    repaint();
}

void OutdatedDevice::paint(juce::Graphics& g)
{
    const int W = getWidth(), H = getHeight();
    g.setGradientFill(juce::ColourGradient(juce::Colour(0x00000000u), 0.0f, 0.0f, juce::Colour(0xff494949u), 0.0f,
                                           (float) H, false));
    g.fillRect(0, 0, W, H);
    if (roleBadge != nullptr)
        roleBadge->drawWithin(g, juce::Rectangle<int>(badgePosition.x, badgePosition.y, badgeSize.x, badgeSize.y).toFloat(),
                              juce::RectanglePlacement::centred, isEnabled() ? 1.0f : 0.5f);
    if (updateBadge != nullptr)
    {
        const int a = W - std::min(16, W);
        const int badgeW = std::min(38, a);
        const int x = a - badgeW - (38 - badgeW) / 2;
        updateBadge->drawWithin(g, juce::Rectangle<int>(x, (H - 22) / 2, 38, 22).toFloat(),
                                juce::RectanglePlacement::centred, 1.0f);
    }
}

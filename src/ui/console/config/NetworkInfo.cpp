/*
 * Shows the console's network settings as six fixed rows of title and value. One index ties a row
 * together: networkRowTitles, titles, values and textProperties run in the same order, with DHCP
 * last because it is a bool and has no entry in textProperties. The constructor registers with the
 * properties and then calls valueChanged for each to fill the rows; later changes come through the
 * same two methods. Nothing here writes back to the console.
 */
#include "ui/console/config/NetworkInfo.h"

#include "core/DeviceText.h"
#include "ui/kit/Fonts.h"
#include "ui/kit/Palette.h"

namespace {

const char* const networkRowTitles[NetworkInfo::rowCount] = { "IP Address",    "Subnet Mask", "Gateway",
                                                              "Primary DNS",   "Secondary DNS", "DHCP" };

void setUpNetworkLabel(juce::Label& label, float pointHeight, juce::Justification justification)
{
    label.setFont(makeAppFont(0, 1.0f).withPointHeight(pointHeight));
    label.setOpaque(false);
    label.setEditable(false, false, false);
    label.setWantsKeyboardFocus(false);
    label.setColour(juce::Label::textColourId, paletteColour(64));
    label.setJustificationType(justification);
}

} // namespace

NetworkInfo::NetworkInfo(BravixNetworkData& data)
    : networkData(data),
      textProperties { &data.ipAddress, &data.subnetMask, &data.gateway, &data.primaryDns, &data.secondaryDns }
{
    setOpaque(false);
    for (int i = 0; i < rowCount; ++i)
    {
        auto& title = titles[(size_t) i];
        auto& value = values[(size_t) i];
        setUpNetworkLabel(title, 23.0f, juce::Justification::centredRight);
        title.setText(juce::translate(networkRowTitles[i]), juce::dontSendNotification);
        setUpNetworkLabel(value, 23.0f, juce::Justification::centredLeft);
        // The value is spoken as the description of its title, so a screen reader meets one item
        // per row.
        value.setAccessible(false);
        addAndMakeVisible(title);
        addAndMakeVisible(value);
    }
    setUpNetworkLabel(message, 15.0f, juce::Justification::centred);
    addAndMakeVisible(message);

    for (auto* p : textProperties)
        p->addListener(this);
    networkData.wifiDHCP.addListener(this);
    for (auto* p : textProperties)
        valueChanged(*p);
    valueChanged(networkData.wifiDHCP);
}

NetworkInfo::~NetworkInfo()
{
    networkData.wifiDHCP.removeListener(this);
    for (auto* p : textProperties)
        p->removeListener(this);
}

void NetworkInfo::valueChanged(SyncPropertyBase<juce::String>& property)
{
    // The property's address finds the row; one that is not in the list changes nothing. The
    // description is read back from the label, so the spoken text is the one-line text on screen.
    for (size_t i = 0; i < textProperties.size(); ++i)
        if (&property == textProperties[i])
        {
            values[i].setText(oneLineText(property.get()), juce::dontSendNotification);
            titles[i].setDescription(values[i].getText());
        }
}

void NetworkInfo::valueChanged(SyncPropertyBase<bool>& property)
{
    if (&property != &networkData.wifiDHCP)
        return;
    auto& value = values[(size_t) dhcpRow];
    value.setText(juce::translate(property.get() ? "ON" : "OFF"), juce::dontSendNotification);
    titles[(size_t) dhcpRow].setDescription(value.getText());
}

void NetworkInfo::resized()
{
    // At a width of 600 the titles span 44 to 278 and the values 323 to 557. Rows step by 32 from
    // y 53, so the fifth ends at 213, where the DHCP row starts.
    const int c = getWidth() / 2;
    for (int i = 0; i < rowCount; ++i)
    {
        const int y = i == dhcpRow ? 213 : 53 + 32 * i;
        const int h = i == dhcpRow ? 33 : 32;
        titles[(size_t) i].setBounds(c - 256, y, 234, h);
        values[(size_t) i].setBounds(c + 23, y, 234, h);
    }
    message.setBounds(c - 222, 276, 445, 31);
}

/*
 * Ties three switches to three boolean properties of the console output, using a row index from 0
 * to 2 as the key for switch, property, title and explanation. A click only toggles the property;
 * the switch is redrawn from valueChanged, which the constructor also calls once per row to show
 * the starting values. The output is held by reference, so it must outlive the page.
 */
#include "ui/console/config/MonitorConfig.h"

#include "platform/Announcer.h"
#include "ui/kit/Fonts.h"
#include "ui/kit/Palette.h"

MonitorConfig::MonitorConfig(SvSyncTypes::Output& o) : output(o)
{
    monitorAutoMuteButton = std::make_unique<DeviceConfigButton>();
    bluetoothAutoMuteButton = std::make_unique<DeviceConfigButton>();
    fixedLevelButton = std::make_unique<DeviceConfigButton>();

    for (int row = 0; row < 3; ++row)
    {
        property(row).addListener(this);
        // The row is captured by value, because the handler runs long after the loop variable is
        // gone.
        tile(row).onClick = [this, row] { property(row).toggle(); };
        addAndMakeVisible(tile(row));
    }

    SetLabel(titleLabels[0], juce::translate("Auto-mute Output"));
    SetLabel(titleLabels[1], juce::translate("Auto-mute Bluetooth Output"));
    SetLabel(titleLabels[2], juce::translate("Fixed Output Level"));

    descriptions[0] = juce::translate("When enabled, monitor output will be muted when a microphone channel\nfader is "
                                      "lifted to prevent feedback.");
    descriptions[1] = juce::translate("When enabled, Bluetooth output will be muted when a microphone channel\nfader "
                                      "is lifted to prevent feedback.");
    descriptions[2] = juce::translate("When enabled, monitor output level will be set to line-level and can\nnot be "
                                      "adjusted.");

    // The title labels are hidden from accessibility and the explanations are merely painted, so
    // the switch itself has to carry both texts. This reads the labels and therefore comes after
    // SetLabel.
    for (int row = 0; row < 3; ++row)
        tile(row).setDescription(titleLabels[(size_t) row].getText() + ". " + descriptions[(size_t) row]);

    // The page has no parent yet and so isn't showing, which keeps these first calls from being
    // announced.
    for (int row = 0; row < 3; ++row)
        valueChanged(property(row));
}

MonitorConfig::~MonitorConfig()
{
    for (int row = 0; row < 3; ++row)
        property(row).removeListener(this);
    fixedLevelButton.reset();
    bluetoothAutoMuteButton.reset();
    monitorAutoMuteButton.reset();
}

DeviceConfigButton& MonitorConfig::tile(int row) const
{
    // An index other than 0 or 1 falls through to the last row, here and in property().
    return row == 0 ? *monitorAutoMuteButton : row == 1 ? *bluetoothAutoMuteButton : *fixedLevelButton;
}

SyncProperty<bool>& MonitorConfig::property(int row) const
{
    return row == 0 ? output.outputMonAutoMute : row == 1 ? output.outputBTAutoMute : output.outputMonFixed;
}

void MonitorConfig::SetLabel(juce::Label& label, const juce::String& text)
{
    label.setFont(makeAppFont(0, 1.0f).withPointHeight(20.0f));
    label.setEditable(false, false, false);
    label.setJustificationType(juce::Justification::centred);
    label.setColour(juce::Label::textColourId, paletteColour(64));
    label.setText(text, juce::dontSendNotification);
    label.setAccessible(false);
    addAndMakeVisible(label);
}

void MonitorConfig::valueChanged(SyncPropertyBase<bool>& p)
{
    for (int row = 0; row < 3; ++row)
    {
        // One listener serves all three properties, so the row is found by comparing addresses,
        // not values.
        if (&p != &property(row))
            continue;
        const bool on = p.get();
        auto& button = tile(row);
        button.active = on;
        button.repaint();
        if (isShowing())
            platform::announcer().announce(on ? "button on" : "button off", platform::Announcer::Priority::medium);
        return;
    }
}

void MonitorConfig::resized()
{
    const int w = getWidth();
    int left = std::max(getHeight(), 0);
    // Hands out height from the top until none is left, so a short page squeezes its last items to
    // zero instead of giving them negative sizes. The full layout needs 20 + 3 x 182 = 566; at a
    // height of 200 the first row fits, the gap after it gets 18 and the rest gets 0.
    const auto take = [&left](int wanted) {
        const int got = std::min(left, wanted);
        left -= got;
        return got;
    };
    const int x = (w - 62) / 2;
    // Takes up the rounding of the halved margin: a width of 301 gives x = 119 and a tile 63 wide,
    // not 62.
    const int tileWidth = std::max(w - 2 * x, 0);
    int y = take(20);
    for (int row = 0; row < 3; ++row)
    {
        const int tileHeight = take(62);
        tile(row).setBounds(x, y, tileWidth, tileHeight);
        y += tileHeight;
        const int titleHeight = take(40);
        titleLabels[(size_t) row].setBounds(0, y, w, titleHeight);
        y += titleHeight;
        const int textHeight = take(60);
        descriptionAreas[(size_t) row] = row < 2 ? juce::Rectangle<int>(50, y, std::max(w - 100, 0), textHeight)
                                                 : juce::Rectangle<int>(75, y, std::max(w - 150, 0), textHeight);
        y += textHeight;
        y += take(20);
    }
}

void MonitorConfig::paint(juce::Graphics& g)
{
    g.setFont(makeAppFont(0, 1.0f).withPointHeight(15.0f));
    g.setColour(paletteColour(64));
    for (size_t row = 0; row < 3; ++row)
        g.drawFittedText(descriptions[row], descriptionAreas[row], juce::Justification::centred, 10, 0.0f);
}

/*
 * Keeps three text rows in step with four strings of the console's tree and shows them on a card
 * in the middle of a dimmed window. The card listens to its own properties, and a change rewrites
 * the row it feeds. The close button hides nothing itself: it fires the popup's showSignal with
 * false, the popup's own connection passes that to Show, and Show switches the pages'
 * accessibility and the popup's visibility together.
 */
#include "ui/console/VocaloInfoPop.h"

#include "console/ConsoleDomains.h"
#include "core/DeviceText.h"
#include "ui/kit/Fonts.h"

namespace {

void setUpInfoLabel(juce::Label& label, const juce::String& text, int weight, float height,
                    juce::Justification justification)
{
    label.setFont(makeAppFont(weight, height));
    label.setColour(juce::Label::textColourId, juce::Colours::white);
    label.setJustificationType(justification);
    // Presses go through the label to the component beneath it.
    label.setInterceptsMouseClicks(false, false);
    label.setText(text, juce::dontSendNotification);
}

} // namespace

VocaloInfoComp::VocaloInfoComp(sigslot::signal_st<bool>& showSignal, SyncMultiClient& client)
    : firmwareVersion(client, SyncPath { "SYSTEM" }, "systemFirmwareVersion", ConsoleDomains::systemFirmwareVersion,
                      juce::String()),
      serialNumber(client, SyncPath { "SYSTEM" }, "systemSerialNumber", ConsoleDomains::systemSerialNumber,
                   juce::String()),
      mixerVersion(client, SyncPath { "BUILD" }, "buildMixerVersion", ConsoleDomains::buildMixerVersion,
                   juce::String()),
      mixerSha(client, SyncPath { "BUILD" }, "buildMixerModulesGitSha", ConsoleDomains::buildMixerModulesGitSha,
               juce::String())
{
    setOpaque(false);
    setSize(545, 266);
    closeButton.setDescription(juce::translate("Close Device Info"));
    // The signal is captured by reference, so it has to outlive the card. The popup declares
    // showSignal before content, which also has it built in time for this constructor.
    closeButton.onClick = [&showSignal] { showSignal(false); };
    addAndMakeVisible(closeButton);
    setUpInfoLabel(title, juce::translate("Device Information"), 1, 21.0f, juce::Justification::centred);
    addAndMakeVisible(title);
    const char* titles[] = { "Firmware Version", "Serial Number", "Mixer Build" };
    for (size_t i = 0; i < 3; ++i)
    {
        setUpInfoLabel(rowTitles[i], juce::translate(titles[i]) + ":", 1, 19.0f, juce::Justification::centredRight);
        setUpInfoLabel(values[i], {}, 0, 19.0f, juce::Justification::centredLeft);
        addAndMakeVisible(rowTitles[i]);
        addAndMakeVisible(values[i]);
    }
    for (auto* p : { &firmwareVersion, &serialNumber, &mixerVersion, &mixerSha })
        p->addListener(this);
    // Listeners hear only later changes, so the rows are filled once by hand. The call for
    // mixerVersion reads the sha as well, so mixerSha needs none.
    valueChanged(firmwareVersion);
    valueChanged(serialNumber);
    valueChanged(mixerVersion);
}

VocaloInfoComp::~VocaloInfoComp()
{
    for (auto* p : { &firmwareVersion, &serialNumber, &mixerVersion, &mixerSha })
        p->removeListener(this);
}

// Tells the properties apart by address. A change to either half of the build rewrites the whole
// third row from both, so "1.2" and "ab12" give "1.2#ab12" whichever arrives last.
void VocaloInfoComp::valueChanged(SyncPropertyBase<juce::String>& property)
{
    // The console's own texts, each on its row's one line.
    if (&property == &firmwareVersion)
        values[0].setText(oneLineText(firmwareVersion.get()), juce::dontSendNotification);
    else if (&property == &serialNumber)
        values[1].setText(oneLineText(serialNumber.get()), juce::dontSendNotification);
    else if (&property == &mixerVersion || &property == &mixerSha)
        values[2].setText(oneLineText(mixerVersion.get() + "#" + mixerSha.get()), juce::dontSendNotification);
}

void VocaloInfoComp::paint(juce::Graphics& g)
{
    g.setColour(juce::Colour(0xff2b2b2b));
    g.fillRoundedRectangle(getLocalBounds().toFloat(), 10.0f);
    g.setColour(juce::Colours::black);
    g.fillRect(block);
}

void VocaloInfoComp::resized()
{
    closeButton.setBounds(juce::Rectangle<int>(34, 34).withCentre({ 27, 29 }));
    // At 266 high the title gets 266 - 27 - 173 = 66, which leaves 27 below the black block. A
    // smaller height stops at 0 instead of going negative.
    const int titleHeight = juce::jmax(0, getHeight() - 27 - 173);
    title.setBounds((getWidth() - 210) / 2, 0, 210, titleHeight);
    block = juce::Rectangle<int>((getWidth() - 451) / 2, titleHeight, 451, 173);
    const juce::Rectangle<int> area(block.getX() + (451 - 341) / 2, block.getY() + 41, 341, 173 - 82);
    // The last row takes what the division drops: 91 high gives 30, 30 and 31.
    const int heights[] = { area.getHeight() / 3, area.getHeight() / 3, area.getHeight() - 2 * (area.getHeight() / 3) };
    int y = area.getY();
    for (size_t i = 0; i < 3; ++i)
    {
        rowTitles[i].setBounds(area.getX(), y, area.getWidth() / 2, heights[i]);
        values[i].setBounds(area.getX() + area.getWidth() / 2, y, area.getWidth() - area.getWidth() / 2, heights[i]);
        y += heights[i];
    }
}

VocaloInfoPop::VocaloInfoPop(Property_Base<bool>& accessible, SyncMultiClient& client)
    : juce::DialogWindow({}, juce::Colour(0x00000000), false, false), pagesAccessible(accessible),
      content(showSignal, client)
{
    setOpaque(false);
    setTitleBarHeight(0);
    setResizable(false, false);
    setDropShadowEnabled(false);
    // A screen reader names the window by its title.
    setTitle(content.title.getText());
    // Names the Component version because ResizableWindow declares its own in debug builds, which
    // warns about children added directly to the window.
    Component::addAndMakeVisible(content);
    showLink = showSignal.connect([this](bool shown) { Show(shown); });
}

void VocaloInfoPop::Show(bool shown)
{
    pagesAccessible.set(! shown);
    setVisible(shown);
}

void VocaloInfoPop::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colours::black.withAlpha((juce::uint8) 0x80));
}

void VocaloInfoPop::resized()
{
    content.setBounds(juce::Rectangle<int>(545, 266).withCentre(getLocalBounds().getCentre()));
}

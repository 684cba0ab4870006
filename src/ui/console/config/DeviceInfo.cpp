/*
 * Mirrors two console texts into label rows and offers a button that only raises a request. The
 * content component owns both synced properties and listens to them; each change arrives in
 * valueChanged, which finds the matching pair of labels by the property's address. The page puts
 * the rows inside a viewport and forwards a click on the button as true on the signal it was
 * given, so the reset itself is left to whoever listens there.
 */
#include "ui/console/config/DeviceInfo.h"

#include "console/ConsoleDomains.h"
#include "core/DeviceText.h"
#include "ui/kit/Fonts.h"
#include "ui/kit/Palette.h"

namespace {

void setUpInfoLabel(juce::Label& label, juce::Justification justification, const juce::String& text)
{
    label.setFont(makeAppFont(0, 1.0f).withPointHeight(22.0f));
    label.setOpaque(false);
    label.setEditable(false, false, false);
    label.setWantsKeyboardFocus(false);
    label.setColour(juce::Label::textColourId, paletteColour(64));
    label.setJustificationType(justification);
    label.setText(text, juce::dontSendNotification);
}

} // namespace

DeviceInfo::ContentComponent::ContentComponent(SyncMultiClient& client)
{
    firmwareVersion = std::make_unique<SyncProperty<juce::String>>(
        client, SyncPath { "SYSTEM" }, "systemFirmwareVersion", ConsoleDomains::systemFirmwareVersion, juce::String());
    serialNumber = std::make_unique<SyncProperty<juce::String>>(client, SyncPath { "SYSTEM" }, "systemSerialNumber",
                                                                ConsoleDomains::systemSerialNumber, juce::String());
    setOpaque(false);
    firmwareVersion->addListener(this);
    serialNumber->addListener(this);

    // The suffix follows the translated title.
    setUpInfoLabel(firmwareTitle, juce::Justification::centredRight, juce::translate("Firmware Version") + " :");
    setUpInfoLabel(serialTitle, juce::Justification::centredRight, juce::translate("Serial Number") + " :");
    setUpInfoLabel(firmwareValue, juce::Justification::centredLeft, {});
    setUpInfoLabel(serialValue, juce::Justification::centredLeft, {});
    for (auto* l : { &firmwareTitle, &serialTitle, &firmwareValue, &serialValue })
        addAndMakeVisible(*l);
    // Each row is a single item for a screen reader: the value label is hidden from it, and
    // valueChanged hands the value's text to the title as its description.
    firmwareValue.setAccessible(false);
    serialValue.setAccessible(false);

    // Fills the rows with what the properties hold now, without waiting for a change. This has to
    // follow setUpInfoLabel, which sets the value labels to an empty text.
    valueChanged(*firmwareVersion);
    valueChanged(*serialNumber);
}

// Unsubscribes while both properties still exist, then destroys them ahead of the labels. Left to
// member order, the labels would go first, although valueChanged writes to them.
DeviceInfo::ContentComponent::~ContentComponent()
{
    serialNumber->removeListener(this);
    firmwareVersion->removeListener(this);
    serialNumber.reset();
    firmwareVersion.reset();
}

void DeviceInfo::ContentComponent::valueChanged(SyncPropertyBase<juce::String>& property)
{
    juce::Label* title = nullptr;
    juce::Label* value = nullptr;
    if (&property == firmwareVersion.get())
        title = &firmwareTitle, value = &firmwareValue;
    else if (&property == serialNumber.get())
        title = &serialTitle, value = &serialValue;
    else
        return;
    value->setText(oneLineText(property.get()), juce::dontSendNotification);
    title->setDescription(value->getText());
}

// The title gets its width first and the value takes what is left, aligned to the right edge. At a
// width of 566 both are 270 wide and the value starts at 296; at 400 the title keeps 270 and the
// value shrinks to 130. Rows are 32 high, and the second gives way first when height is short.
void DeviceInfo::ContentComponent::resized()
{
    const int w = getWidth(), h = getHeight();
    const int a = std::min(w, 270);
    const int r = std::min(h, 32);
    const int v = std::min(w - a, 270);
    const int s = std::min(h - r, 32);
    firmwareTitle.setBounds(0, 0, a, r);
    firmwareValue.setBounds(w - v, 0, v, r);
    serialTitle.setBounds(0, r, a, s);
    serialValue.setBounds(w - v, r, v, s);
}

// ---------------------------------------------------------------------------------------------

DeviceInfo::ResetButton::ResetButton() : juce::Button({})
{
    label.setFont(makeAppFont(0, 1.0f).withPointHeight(16.0f));
    // The label covers the whole button, so it has to let clicks through to it.
    label.setInterceptsMouseClicks(false, false);
    label.setWantsKeyboardFocus(false);
    label.setEditable(false, false, false);
    label.setJustificationType(juce::Justification::centred);
    label.setColour(juce::Label::textColourId, paletteColour(64));
    label.setAccessible(false);
    addAndMakeVisible(label);
    label.setText(juce::translate("Reset Device"), juce::dontSendNotification);
    setDescription(label.getText());
}

void DeviceInfo::ResetButton::resized()
{
    label.setBounds(getLocalBounds());
}

void DeviceInfo::ResetButton::paintButton(juce::Graphics& g, bool, bool isDown)
{
    auto top = paletteColour(136), bottom = paletteColour(137);
    if (isDown)
    {
        top = top.darker(0.4f);
        bottom = bottom.darker(0.4f);
    }
    g.setGradientFill(juce::ColourGradient(top, 0.0f, 0.0f, bottom, 0.0f, (float) getHeight(), false));
    g.fillRoundedRectangle(getLocalBounds().toFloat(), 5.0f);
}

// ---------------------------------------------------------------------------------------------

DeviceInfo::DeviceInfo(SyncMultiClient& client, sigslot::signal_st<bool>& request, Property_Base<bool>& pagesAccessible)
    : resetDeviceRequest(request)
{
    content = std::make_unique<ContentComponent>(client);
    resetButton = std::make_unique<ResetButton>();

    setOpaque(false);
    addAndMakeVisible(viewport);
    addAndMakeVisible(holder);
    holder.addAndMakeVisible(*content);
    // Moves the holder from the page into the viewport. The false keeps ownership here: the holder
    // is a member and must not be deleted by the viewport.
    viewport.setViewedComponent(&holder, false);
    // The two rows need 64 pixels and the viewport shows up to 109, so scrolling is switched off
    // although the holder is at least 200 high.
    viewport.setScrollBarsShown(false, false, false, false);
    viewport.setScrollOnDragMode(juce::Viewport::ScrollOnDragMode::never);

    resetButton->onClick = [this] { resetDeviceRequest(true); };
    addAndMakeVisible(*resetButton);

    accessibleConnection = pagesAccessible.changed.connect([this](bool a) { OnAccessibleChanged(a); });
    // Connecting does not replay the present value, so the flag is applied once by hand.
    OnAccessibleChanged(pagesAccessible.get());
}

// Takes the component tree apart from the outside in: no more flag changes, then the viewport lets
// go of the holder, then the holder of the content, and only then is the content destroyed.
DeviceInfo::~DeviceInfo()
{
    accessibleConnection.disconnect();
    viewport.setViewedComponent(nullptr, false);
    holder.removeChildComponent(content.get());
    content.reset();
}

void DeviceInfo::OnAccessibleChanged(bool accessible)
{
    setAccessible(accessible);
}

// Stacks a top margin, the viewport, a gap and the button, each taking at most what height
// remains. For 800 by 400 the viewport is at 117, 47 with 566 by 109, and the button at 308, 168
// with 228 by 47, which leaves about a third of the width free to its right. Below a width of 566,
// x turns negative and the viewport overhangs both sides equally.
void DeviceInfo::resized()
{
    const int w = getWidth(), h = getHeight();
    const int x = (w - contentWidth) / 2;
    const int t = std::min(h, 47);
    const int e = h - t;
    const int u = std::min(e, 109);
    viewport.setBounds(x, t, std::max(w - 2 * x, 0), std::max(u, 0));
    // The rows sit at the holder's origin, so that they show in the viewport as laid out.
    holder.setBounds(0, 0, contentWidth, std::max(viewport.getHeight(), contentHeight));
    content->setBounds(0, 0, contentWidth, contentHeight);

    const int g = std::min(e - u, 12);
    const int left = w - std::min(w, (int) ((float) w * 0.33f)) - 228;
    resetButton->setBounds(left, t + u + g, 228, std::min(e - u - g, 47));
}

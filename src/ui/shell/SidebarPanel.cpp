/*
 * Lays out the sidebar and keeps its footer in step with the device list. A change of the current
 * device or of the list runs UpdateOtherDevices(), which recounts, shows or hides the footer and
 * then calls resized(); a change of the selected tile's bounds needs just resized(). Panel and
 * footer share the current-device property, so a click on the footer sets the no-device UID there
 * and reaches the panel through the same signal as any other choice.
 */
#include "ui/shell/SidebarPanel.h"

#include "ui/kit/AccessibleControl.h"
#include "ui/kit/Fonts.h"
#include "ui/kit/Palette.h"
#include "ui/shell/DevicePresentation.h"
#include "ui/shell/TilePictures.h"

#include <algorithm>

using UID = BaseSessionInfo::UID;

//==============================================================================
OtherDevices::OtherDevices(Property_Base<UID>& currentDevice) : currentDevice(currentDevice)
{
    // paint() fills the whole area, so nothing behind the footer has to be drawn.
    setOpaque(true);
    // Clicks on the words fall through to the footer's own mouseDown(); the editor would otherwise
    // swallow them.
    text.setInterceptsMouseClicks(false, false);
    text.setReadOnly(true);
    text.setMultiLine(true, true);
    text.setJustification(juce::Justification::centredLeft);
    text.setFont(makeAppFont(0, 1.0f).withPointHeight(14.0f));
    for (const int id : { (int) juce::TextEditor::backgroundColourId, (int) juce::TextEditor::highlightColourId,
                          (int) juce::TextEditor::outlineColourId, (int) juce::TextEditor::shadowColourId,
                          (int) juce::CaretComponent::caretColourId })
        text.setColour(id, paletteColour(2));
    // Its words are the footer's name.
    text.setAccessible(false);
    addAndMakeVisible(text);
    countConnection = count.changed.connect([this](int n) { OnCountChanged(n); });
    // Called by hand because JUCE calls it on a change of look and feel; this first call makes the
    // chevron and colours the text.
    lookAndFeelChanged();
}

void OtherDevices::OnCountChanged(int n)
{
    text.setText(n < 2 ? juce::translate("other device connected") : juce::translate("other devices connected"), false);
    repaint();
}

void OtherDevices::lookAndFeelChanged()
{
    chevron = makeTilePicture(TilePicture::backChevron);
    // The picture is made anew each time because replaceColour() looks for the old colour, which a
    // recoloured drawable no longer has.
    if (chevron != nullptr)
        chevron->replaceColour(paletteColour(0), paletteColour(9));
    text.setColour(juce::TextEditor::textColourId, paletteColour(9));
    text.setColour(juce::TextEditor::highlightedTextColourId, paletteColour(9));
    // The text colour id applies to text inserted later; words already in the editor need
    // recolouring themselves.
    text.applyColourToAllText(paletteColour(9));
}

void OtherDevices::mouseDown(const juce::MouseEvent&)
{
    Press();
}

void OtherDevices::Press()
{
    currentDevice.set(BaseSessionInfo::noDevice);
}

std::unique_ptr<juce::AccessibilityHandler> OtherDevices::createAccessibilityHandler()
{
    // Named by what it draws: the count and its words.
    return AccessibleControl { .role = juce::AccessibilityRole::button,
                               .title = [this] { return juce::String(count.get()) + " " + text.getText(); },
                               .press = [this] { Press(); } }
        .handlerFor(*this);
}

void OtherDevices::resized()
{
    const int w = getWidth(), h = getHeight();
    const int left = std::min(w, 72);
    // The first bounds give the editor its width, so that the words wrap and their height can be
    // measured; the second centre it. With h = 80 and a text height of 34, t is 39 and the top is
    // 41 / 2 - 2 = 18.
    text.setBounds(left, 0, w - left, h);
    const int t = text.getTextHeight() + 5;
    text.setBounds(left, (h - t) / 2 - 2, w - left, t);
}

void OtherDevices::paint(juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    g.fillAll(paletteColour(10));
    if (! chevronArea.has_value())
        chevronArea = juce::Rectangle<float>((float) (w - 45), (float) (h - 22) * 0.5f, 20.57f, 22.0f);
    if (chevron != nullptr)
    {
        // The mirror maps x to w - x: at w = 300 the area from 255 to 275.57 lands at 24.43 to 45,
        // left of the circle at 50. The saved state ends with this block, so the circle and the
        // count are not mirrored.
        juce::Graphics::ScopedSaveState state(g);
        g.addTransform(juce::AffineTransform(-1.0f, 0.0f, (float) w, 0.0f, 1.0f, 0.0f));
        chevron->drawWithin(g, *chevronArea, juce::RectanglePlacement::centred, 1.0f);
    }
    const int x = std::min(w, 50);
    const juce::Rectangle<int> circle(x, (h - 22) / 2, std::min(w - x, 22), 22);
    g.setColour(paletteColour(9));
    g.fillEllipse(circle.toFloat());
    g.setColour(paletteColour(10));
    g.setFont(makeAppFont(1, 1.0f).withPointHeight(12.0f));
    g.drawText(juce::String(count.get()), circle, juce::Justification::centred, true);
}

//==============================================================================
SidebarPanel::SidebarPanel(TessivSession& session, HidDevices& hidDevices, Usb::DeviceDetector& usbDetector,
                           DeviceListSignals signals, Property_Base<UID>& currentDevice, Property_Base<UID>& currentSettingsDevice,
                           Property_Base<BravixUIMode>& consoleUIMode, SvSyncTypes::StorageVolumes& storageVolumes,
                           ApplicationSettings& settings, Property_Base<juce::Colour>& backgroundColour)
    : session(session), hidDevices(hidDevices), usbDetector(usbDetector), currentDevice(currentDevice),
      backgroundColour(backgroundColour),
      deviceList(std::make_unique<DeviceListPanel>(session, hidDevices, usbDetector, signals, currentDevice,
                                                   currentSettingsDevice, consoleUIMode, storageVolumes, settings)),
      footer(std::make_unique<OtherDevices>(currentDevice))
{
    // The viewport does not own the list (false); the unique_ptr does, which is why the destructor
    // detaches it first.
    viewport.setViewedComponent(deviceList.get(), false);
    viewport.getVerticalScrollBar().setColour(juce::ScrollBar::thumbColourId, paletteColour(5));
    addAndMakeVisible(viewport);
    addChildComponent(*footer);
    connections.push_back(deviceList->selectedTileBounds.changed.connect([this](const juce::Rectangle<int>&) { resized(); }));
    connections.push_back(currentDevice.changed.connect([this](UID) { UpdateOtherDevices(); }));
    connections.push_back(signals.deviceListChanged.connect([this] { UpdateOtherDevices(); }));
    UpdateOtherDevices();
}

SidebarPanel::~SidebarPanel()
{
    // Signals go first, so that none runs a handler on a half-dismantled panel. The viewport lets
    // go of the list before the list is deleted.
    connections.clear();
    footer.reset();
    viewport.setViewedComponent(nullptr, false);
    deviceList.reset();
}

void SidebarPanel::UpdateOtherDevices()
{
    const bool chosen = currentDevice.get() != BaseSessionInfo::noDevice;
    const auto n = (int) buildDeviceList(session, hidDevices, usbDetector).size();
    const bool shows = n >= 2 && chosen;
    // The list includes the chosen device, hence n - 1: three devices with one chosen show 2. A
    // single device, or none chosen, gives 0 and a hidden footer.
    footer->count.set(shows ? n - 1 : 0);
    footer->setVisible(shows);
    viewport.setScrollBarsShown(! chosen, false);
    // The panel's own size has not changed here, so JUCE would not lay it out by itself.
    resized();
}

void SidebarPanel::paint(juce::Graphics& g)
{
    g.fillAll(backgroundColour.get());
}

void SidebarPanel::resized()
{
    const int w = getWidth(), h = getHeight();
    if (currentDevice.get() == BaseSessionInfo::noDevice)
    {
        viewport.setBounds(0, 0, w, h);
        return;
    }
    const int s = deviceList->selectedTileBounds.get().getHeight();
    viewport.setViewPosition(0, 0);
    // The list is scrolled to its top and cut to the selected tile's height plus one pixel. With h
    // = 600 and s = 90 the viewport is 91 high and the footer takes 520 to 600; with h = 120 the
    // footer shrinks to the 29 pixels left instead of covering the tile.
    const int v = std::min(h, s + 1);
    viewport.setBounds(0, 0, w, v);
    if (footer->isVisible())
    {
        const int m = std::min(h - v, footerHeight);
        footer->setBounds(0, h - m, w, m);
    }
}

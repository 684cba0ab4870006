/*
 * Builds the four sub-pages, stacks them at the same bounds and shows the one that `mode` names,
 * then fills in the outputs page. A change of the current device reaches a sub-page's
 * OnTargetChanged through a link held in ownLinks. The outputs page answers by dropping its old
 * bindings and tying its three rows to the properties of the console info it finds. The links
 * carry raw pointers, so a sub-page is made before its link and freed after it.
 */
#include "ui/videoconsole/CambrelVideoPanel.h"

#include "ui/videoconsole/ButtonTray.h"
#include "ui/videoconsole/CambrelConfigArtwork.h"
#include "ui/videoconsole/CambrelPageArtwork.h"
#include "ui/videoconsole/CambrelTarget.h"

namespace videoPanelDetail {

// Takes the untranslated text and looks it up here, so a caller passes the plain key and not a
// translated string.
void styleTitle(juce::Label& label, const juce::String& text)
{
    label.setText(juce::translate(text), juce::dontSendNotification);
    label.setFont(settingsFont(false, 17.0f));
    label.setColour(juce::Label::textColourId, juce::Colours::white);
    label.setJustificationType(juce::Justification::centred);
}

} // namespace videoPanelDetail

// ---- CambrelVideoPanel --------------------------------------------------------------------------

CambrelVideoPanel::CambrelVideoPanel(Session& session, Property_Base<BaseSessionInfo::UID>& currentDevice)
{
    hdmiPanel = std::make_unique<HDMIPanel>(session, currentDevice);
    ownLinks.push_back(currentDevice.changed.connect(&HDMIPanel::OnTargetChanged, hdmiPanel.get()));
    frameRatePanel = std::make_unique<FrameRatePanel>(session, currentDevice);
    ownLinks.push_back(currentDevice.changed.connect(&FrameRatePanel::OnTargetChanged, frameRatePanel.get()));
    switchingPanel = std::make_unique<SwitchingPanel>(session, currentDevice);
    ownLinks.push_back(currentDevice.changed.connect(&SwitchingPanel::OnTargetChanged, switchingPanel.get()));
    recordingPanel = std::make_unique<RecordingPanel>(session, currentDevice);
    ownLinks.push_back(currentDevice.changed.connect(&RecordingPanel::OnTargetChanged, recordingPanel.get()));

    // A JUCE component without a look of its own takes its parent's, so setting the look here
    // reaches the sub-pages too.
    alertLook = std::make_unique<AlertWindowLookAndFeel>(cambrelArtwork::warningTriangle(), 54, 47);
    setLookAndFeel(alertLook.get());

    // The casts give the braced list one element type; the four pointers are of different classes.
    for (juce::Component* sub : { (juce::Component*) hdmiPanel.get(), (juce::Component*) frameRatePanel.get(),
                                  (juce::Component*) switchingPanel.get(), (juce::Component*) recordingPanel.get() })
        addAndMakeVisible(sub);
    ownLinks.push_back(mode.changed.connect(&CambrelVideoPanel::ShowMode, this));
    // The link above reports later changes only. addAndMakeVisible has just made the four pages
    // visible, so this first call is what hides three of them.
    ShowMode(mode.get());
}

CambrelVideoPanel::~CambrelVideoPanel()
{
    // The links go first, so that no property change can call into a sub-page that is being freed.
    // The look is unset before alertLook is freed, because JUCE expects no component to be using a
    // look when it dies.
    ownLinks.clear();
    setLookAndFeel(nullptr);
    recordingPanel.reset();
    switchingPanel.reset();
    frameRatePanel.reset();
    hdmiPanel.reset();
    alertLook.reset();
}

// Hidden pages get their bounds as well, so a change of mode needs no new layout.
void CambrelVideoPanel::resized()
{
    for (juce::Component* sub : { (juce::Component*) hdmiPanel.get(), (juce::Component*) frameRatePanel.get(),
                                  (juce::Component*) switchingPanel.get(), (juce::Component*) recordingPanel.get() })
        sub->setBounds(getLocalBounds());
}

void CambrelVideoPanel::ShowMode(Mode m)
{
    hdmiPanel->setVisible(m == Mode::outputs);
    frameRatePanel->setVisible(m == Mode::frameRate);
    switchingPanel->setVisible(m == Mode::switchingMode);
    recordingPanel->setVisible(m == Mode::recordingMode);
}

// ---- HDMIPanel ----------------------------------------------------------------------------------

CambrelVideoPanel::HDMIPanel::HDMIPanel(Session& s, Property_Base<BaseSessionInfo::UID>& d)
    : session(s), currentDevice(d), hdmiA("HDMI A", cambrelArtwork::hdmiConnector()),
      hdmiB("HDMI B", cambrelArtwork::hdmiConnector()), usb1("USB 1", cambrelArtwork::usbConnector())
{
    videoPanelDetail::styleTitle(title, "Outputs");
    addAndMakeVisible(title);
    for (auto* row : { &hdmiA, &hdmiB, &usb1 })
        addAndMakeVisible(row);
}

CambrelVideoPanel::HDMIPanel::~HDMIPanel()
{
    connections.clear();
}

void CambrelVideoPanel::HDMIPanel::OnTargetChanged(BaseSessionInfo::UID)
{
    // Cleared before the lookup, so that a change to no console still ends the bindings to the
    // previous one.
    connections.clear();
    auto* info = presentCambrelInfo(session, currentDevice.get());
    if (info == nullptr)
        return;
    const std::pair<VideoOutputItem*, Property_Base<CambrelInfo::HdmiOutputType>*> rows[] = {
        { &usb1, &info->usbOut }, { &hdmiA, &info->hdmiOut2 }, { &hdmiB, &info->hdmiOut1 }
    };
    for (auto [row, output] : rows)
    {
        // A code the row has no entry for stays the console's: the row neither shows it nor
        // hands it back.
        chain(*output, row->source, &connections);
        // The three rows chain to the same name properties, so one camera's name serves them all.
        // videoSources must hold at least numCameras entries.
        for (int n = 0; n < VideoOutputItem::numCameras; ++n)
            chain(info->videoSources[(size_t) n].name, row->cameraNames[(size_t) n], &connections);
    }
    connections.push_back(info->switchingMode.changed.connect(&HDMIPanel::OnSwitchingModeChanged, this));
    // Connecting does not report the present value, so it is applied once by hand.
    OnSwitchingModeChanged(info->switchingMode.get());
}

void CambrelVideoPanel::HDMIPanel::OnSwitchingModeChanged(CambrelInfo::SwitchingModeType m)
{
    for (auto* row : { &hdmiA, &hdmiB, &usb1 })
        row->previewUnavailable.set(m == CambrelInfo::SwitchingModeType::instant);
}

// The rows start at y = 65 + 26 + 72 = 163 and are 160 high. Across, hdmiA spans 41 to 206, hdmiB
// 236 to 401 and usb1 431 to 596. On a page narrower than 596 removeFromLeft hands out only what
// is left, so usb1 shrinks first.
void CambrelVideoPanel::HDMIPanel::resized()
{
    auto area = getLocalBounds();
    area.removeFromTop(65);
    title.setBounds(area.removeFromTop(26));
    area.removeFromTop(72);
    auto rows = area.removeFromTop(160);
    rows.removeFromLeft(41);
    hdmiA.setBounds(rows.removeFromLeft(165));
    rows.removeFromLeft(30);
    hdmiB.setBounds(rows.removeFromLeft(165));
    rows.removeFromLeft(30);
    usb1.setBounds(rows.removeFromLeft(165));
}

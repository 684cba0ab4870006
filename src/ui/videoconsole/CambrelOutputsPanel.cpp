#include "ui/videoconsole/CambrelOutputsPanel.h"

#include "ui/kit/AlertService.h"
#include "ui/videoconsole/CambrelConfigArtwork.h"
#include "ui/videoconsole/ButtonTray.h"
#include "ui/videoconsole/CambrelPageArtwork.h"
#include "ui/videoconsole/CambrelTarget.h"

// ---- CambrelOutputsPanel ------------------------------------------------------------------------

CambrelOutputsPanel::CambrelOutputsPanel(Session& session, Property_Base<BaseSessionInfo::UID>& currentDevice)
{
    headphones = std::make_unique<HeadphonesPanel>(session, currentDevice);
    monitor = std::make_unique<MonitorPanel>(session, currentDevice);
    multitrack = std::make_unique<MultitrackPanel>(session, currentDevice);
    hdmiOutput = std::make_unique<HDMIOutputPanel>(session, currentDevice);
    for (juce::Component* sub : { (juce::Component*) headphones.get(), (juce::Component*) monitor.get(),
                                  (juce::Component*) multitrack.get(), (juce::Component*) hdmiOutput.get() })
        addChildComponent(sub);
    ownLinks.push_back(shown.changed.connect(&CambrelOutputsPanel::OnShownChanged, this));
    ownLinks.push_back(mode.changed.connect(&CambrelOutputsPanel::OnModeChanged, this));
    ShowSubPage((int) mode.get());
}

CambrelOutputsPanel::~CambrelOutputsPanel()
{
    ownLinks.clear();
    hdmiOutput.reset();
    multitrack.reset();
    monitor.reset();
    headphones.reset();
}

void CambrelOutputsPanel::ShowSubPage(int m)
{
    headphones->setVisible(m == 1);
    monitor->setVisible(m == 2);
    multitrack->setVisible(m == 3);
    // The HDMI output binds to the console while shown, so never inside a hidden page.
    hdmiOutput->shown.set(m == 4 && shown.get());
}

void CambrelOutputsPanel::OnShownChanged(bool s)
{
    ShowSubPage(s ? (int) mode.get() : 0);
    setVisible(s);
}

void CambrelOutputsPanel::OnModeChanged(Mode m)
{
    ShowSubPage((int) m);
}

void CambrelOutputsPanel::resized()
{
    for (juce::Component* sub : { (juce::Component*) headphones.get(), (juce::Component*) monitor.get(),
                                  (juce::Component*) multitrack.get(), (juce::Component*) hdmiOutput.get() })
        sub->setBounds(getLocalBounds());
}

// ---- HeadphonesPanel ----------------------------------------------------------------------------

CambrelOutputsPanel::HeadphonesPanel::Button::Button(int t) : juce::Button({}), type(t)
{
    switch (t)
    {
        case 0:
            image = cambrelArtwork::studioHeadphones();
            imageWidth = 53, imageHeight = 66;
            break;
        case 1:
            image = cambrelArtwork::highSensitivityIcon();
            imageWidth = 30, imageHeight = 44;
            break;
        default:
            image = cambrelArtwork::lowSensitivityIcon();
            imageWidth = 44, imageHeight = 43;
            break;
    }
    if (t != 0 && image != nullptr)
        image->replaceColour(juce::Colour(0xcc000000u), juce::Colour(0xff414141u));
}

CambrelOutputsPanel::HeadphonesPanel::Button::~Button() = default;

void CambrelOutputsPanel::HeadphonesPanel::Button::paintButton(juce::Graphics& g, bool, bool)
{
    const int w = getWidth(), h = getHeight();
    juce::Rectangle<int> area(0, 0, w, h);
    if (getToggleState())
    {
        g.setColour(juce::Colours::white);
        g.fillRoundedRectangle(area.toFloat(), 4.68f);
    }
    else
    {
        g.setColour(juce::Colour(0xff414141u));
        g.fillRoundedRectangle(area.toFloat(), 4.68f);
        area = area.reduced(2);
        g.setColour(juce::Colours::black);
        g.fillRoundedRectangle(area.toFloat(), 4.68f);
    }
    if (image != nullptr)
        image->drawWithin(g,
                          juce::Rectangle<int>(area.getX() + (area.getWidth() - imageWidth) / 2,
                                               area.getY() + (area.getHeight() - imageHeight) / 2, imageWidth,
                                               imageHeight)
                              .toFloat(),
                          juce::RectanglePlacement::centred, 1.0f);
}

CambrelOutputsPanel::HeadphonesPanel::HeadphonesPanel(Session& s, Property_Base<BaseSessionInfo::UID>& d)
    : session(s), currentDevice(d), alertLook(cambrelArtwork::warningTriangle(), 54, 47)
{
    for (size_t i = 0; i < buttons.size(); ++i)
    {
        buttons[i] = std::make_unique<Button>((int) (i % 3));
        // Read by the output and the kind of headphones each stands for.
        static const char* const kinds[] { "Studio Headphones", "High Sensitivity", "Low Sensitivity" };
        buttons[i]->setTitle(juce::translate("Headphones") + " " + juce::String(i < 3 ? 1 : 2) + " "
                             + juce::translate(kinds[i % 3]));
        buttons[i]->addListener(this);
        addAndMakeVisible(*buttons[i]);
    }
    targetLink = currentDevice.changed.connect(&HeadphonesPanel::OnTargetChanged, this);
    setLookAndFeel(&alertLook);
}

CambrelOutputsPanel::HeadphonesPanel::~HeadphonesPanel()
{
    setLookAndFeel(nullptr);
    targetLink.disconnect();
    phones1Link.disconnect();
    phones2Link.disconnect();
}

bool CambrelOutputsPanel::HeadphonesPanel::asksFirst(CambrelInfo::HeadphoneType current,
                                                     CambrelInfo::HeadphoneType chosen) noexcept
{
    return current == CambrelInfo::HeadphoneType::highSensitivity && chosen != CambrelInfo::HeadphoneType::highSensitivity;
}

void CambrelOutputsPanel::HeadphonesPanel::OnTargetChanged(BaseSessionInfo::UID)
{
    phones1Link.disconnect();
    phones2Link.disconnect();
    auto* info = presentCambrelInfo(session, currentDevice.get());
    if (info == nullptr)
        return;
    auto& mixer = info->mixerSettings;
    phones1Link = mixer.phones1Type.changed.connect(&HeadphonesPanel::OnPhones1TypeChanged, this);
    phones2Link = mixer.phones2Type.changed.connect(&HeadphonesPanel::OnPhones2TypeChanged, this);
    ShowRow(0, mixer.phones1Type.get());
    ShowRow(1, mixer.phones2Type.get());
}

void CambrelOutputsPanel::HeadphonesPanel::ShowRow(int row, CambrelInfo::HeadphoneType type)
{
    for (int k = 0; k < 3; ++k)
        buttons[(size_t) (row * 3 + k)]->setToggleState((int) type == k, juce::dontSendNotification);
}

void CambrelOutputsPanel::HeadphonesPanel::OnPhones1TypeChanged(CambrelInfo::HeadphoneType type)
{
    ShowRow(0, type);
}

void CambrelOutputsPanel::HeadphonesPanel::OnPhones2TypeChanged(CambrelInfo::HeadphoneType type)
{
    ShowRow(1, type);
}

void CambrelOutputsPanel::HeadphonesPanel::buttonClicked(juce::Button* b)
{
    int index = -1;
    for (size_t i = 0; i < buttons.size(); ++i)
        if (b == buttons[i].get())
            index = (int) i;
    auto* info = presentCambrelInfo(session, currentDevice.get());
    if (index < 0 || info == nullptr)
        return;
    const bool second = index >= 3;
    const auto chosen = CambrelInfo::HeadphoneType(index % 3);
    auto& output = second ? info->mixerSettings.phones2Type : info->mixerSettings.phones1Type;
    if (! asksFirst(output.get(), chosen))
        return output.set(chosen);

    juce::Component::SafePointer<HeadphonesPanel> panel(this);
    const auto uid = currentDevice.get();
    alertService().ask(*this,
                       juce::translate("This will increase the headphone output. Please turn down your headphones first."),
                       { juce::translate("Cancel"), juce::translate("Continue") },
                       [panel, uid, second, chosen](int answer) {
                           if (panel == nullptr || answer != 1)
                               return;
                           // The console chosen at the click, if it is still there.
                           if (auto* now = presentCambrelInfo(panel->session, uid))
                               (second ? now->mixerSettings.phones2Type : now->mixerSettings.phones1Type).set(chosen);
                       });
}

void CambrelOutputsPanel::HeadphonesPanel::paint(juce::Graphics& g)
{
    g.setColour(juce::Colours::white);
    g.setFont(settingsFont(false, 16.38f));
    const char* captions[] = { "QUOR\nPerko-100", "High\nSensitivity", "Low\nSensitivity" };
    const int xs[] = { 157, 311, 465 };
    for (int i = 0; i < 3; ++i)
        g.drawMultiLineText(juce::translate(captions[i]), xs[i], 39, 130, juce::Justification::centred, 0.0f);

    g.setColour(juce::Colour(0xffb7b7b7u));
    g.setFont(settingsFont(true, 46.8f));
    g.drawText("1", juce::Rectangle<int>(42, 84, 126, 88), juce::Justification::centred, true);
    g.drawText("2", juce::Rectangle<int>(42, 191, 126, 88), juce::Justification::centred, true);
}

void CambrelOutputsPanel::HeadphonesPanel::resized()
{
    const auto bounds = getLocalBounds();
    const int xs[] = { 157, 311, 465 };
    for (int row = 0; row < 2; ++row)
        for (int k = 0; k < 3; ++k)
            buttons[(size_t) (row * 3 + k)]->setBounds(
                juce::Rectangle<int>(xs[k], row == 0 ? 84 : 191, 130, 88).getIntersection(bounds));
}

// ---- MonitorPanel -------------------------------------------------------------------------------

CambrelOutputsPanel::MonitorPanel::MonitorPanel(Session& s, Property_Base<BaseSessionInfo::UID>& d)
    : session(s), currentDevice(d)
{
    fixedLevelSwitch.setClickingTogglesState(false);
    fixedLevelSwitch.addListener(this);
    addAndMakeVisible(fixedLevelSwitch);

    title.setText(juce::translate("Fixed Output Level"), juce::dontSendNotification);
    fixedLevelSwitch.setTitle(title.getText());
    title.setFont(settingsFont(true, 18.0f));
    title.setJustificationType(juce::Justification::centred);
    addAndMakeVisible(title);

    description.setFont(settingsFont(false, 16.0f));
    description.setJustification(juce::Justification::centred);
    description.setMultiLine(true, true);
    description.setReadOnly(true);
    description.setInterceptsMouseClicks(false, false);
    description.setCaretVisible(false);
    description.setColour(juce::TextEditor::backgroundColourId, juce::Colour(0x00000000u));
    description.setColour(juce::TextEditor::outlineColourId, juce::Colour(0x00000000u));
    description.setText(
        juce::translate("When enabled, monitor output level will be set to line-level and cannot be adjusted"), false);
    addAndMakeVisible(description);

    targetLink = currentDevice.changed.connect(&MonitorPanel::OnTargetChanged, this);
}

CambrelOutputsPanel::MonitorPanel::~MonitorPanel()
{
    targetLink.disconnect();
    fixedLevelLink.disconnect();
}

void CambrelOutputsPanel::MonitorPanel::OnTargetChanged(BaseSessionInfo::UID)
{
    fixedLevelLink.disconnect();
    auto* info = presentCambrelInfo(session, currentDevice.get());
    if (info == nullptr)
        return;
    fixedLevelLink = info->mixerSettings.fixedLevel.changed.connect(&MonitorPanel::OnFixedLevelChanged, this);
    OnFixedLevelChanged(info->mixerSettings.fixedLevel.get());
}

void CambrelOutputsPanel::MonitorPanel::OnFixedLevelChanged(bool fixed)
{
    fixedLevelSwitch.setToggleState(fixed, juce::dontSendNotification);
}

void CambrelOutputsPanel::MonitorPanel::buttonClicked(juce::Button* b)
{
    auto* info = presentCambrelInfo(session, currentDevice.get());
    if (b != &fixedLevelSwitch || info == nullptr)
        return;
    auto& fixed = info->mixerSettings.fixedLevel;
    fixed.set(! fixed.get());
}

void CambrelOutputsPanel::MonitorPanel::resized()
{
    const int w = getWidth();
    auto area = getLocalBounds();
    area.removeFromTop(62);
    auto row = area.removeFromTop(61);
    fixedLevelSwitch.setBounds((w - 61) / 2, row.getCentreY() - 30, 61, 61);
    area.removeFromTop(15);
    title.setBounds(area.removeFromTop(29));
    area.removeFromTop(6);
    row = area.removeFromTop(45);
    description.setBounds((w - 527) / 2, row.getCentreY() - 22, 527, 45);
}

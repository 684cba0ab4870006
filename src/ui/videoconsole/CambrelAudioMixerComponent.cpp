/*
 * Lays out the mixer page under its header and keeps both in step with the console chosen in
 * currentDevice. A change of device rebinds two links, lock state and show name, and each handler
 * writes straight into the "Loading" overlay or the label.
 */
#include "ui/videoconsole/CambrelAudioMixerComponent.h"

#include "session/Session.h"
#include "ui/videoconsole/CambrelDialogues.h"
#include "ui/videoconsole/CambrelFont.h"
#include "ui/videoconsole/ZBLProgressOverlay.h"
#include "ui/videoconsole/audio/AudioPanel.h"
#include "ui/videoconsole/sceneeditor/RecStreamViewPanel.h"

CambrelAudioMixerComponent::CambrelAudioMixerComponent(Session& s, Property_Base<BaseSessionInfo::UID>& device)
    : session(s), currentDevice(device), dialogues(std::make_unique<CambrelDialogues>()),
      recStreamView(std::make_unique<RecStreamViewPanel>(s, device))
{
    // The panel is given a reference to the dialogues, so they have to exist first.
    audioPanel = std::make_unique<AudioPanel>(session, currentDevice, *dialogues);
    progress = std::make_unique<ZBLProgressOverlay>();
    setOpaque(true);
    showName.setFont(makeCambrelFont(24.0f));
    showName.setJustificationType(juce::Justification::centredLeft);

    addAndMakeVisible(showName);
    addAndMakeVisible(*recStreamView);
    addAndMakeVisible(*audioPanel);
    // Added last and hidden: the questions come up over the page, and the progress overlay over
    // the questions.
    addChildComponent(*dialogues);
    addChildComponent(*progress);

    audioPanel->shown.set(true);
    targetLink = currentDevice.changed.connect([this](const BaseSessionInfo::UID& u) { OnTargetChanged(u); });
    // This runs resized(), which uses all the children, so it comes after they are built.
    setSize(width, height);
    // The link reports later changes; the device already chosen is taken in here.
    OnTargetChanged(currentDevice.get());
}

CambrelAudioMixerComponent::~CambrelAudioMixerComponent()
{
    targetLink.disconnect();
    lockLink.disconnect();
    showNameLink.disconnect();
    // The panel goes while the dialogues it refers to still exist.
    audioPanel.reset();
}

void CambrelAudioMixerComponent::OnTargetChanged(BaseSessionInfo::UID uid)
{
    progress->shown.set(false);
    // The old console's links go first, so its signals cannot write into the new one's display.
    lockLink.disconnect();
    showNameLink.disconnect();
    if (uid == BaseSessionInfo::noDevice)
        return;
    auto& info = findCambrelInfo(session.devices, uid);
    lockLink = info.targetLocked.changed.connect([this](CambrelInfo::LockType t) { OnLockTypeChanged(t); });
    showNameLink = info.showName.changed.connect([this](const juce::String& n) { OnShowNameChanged(n); });
    OnLockTypeChanged(info.targetLocked.get());
    showName.setText(info.showName.get(), juce::dontSendNotification);
}

void CambrelAudioMixerComponent::OnLockTypeChanged(CambrelInfo::LockType t)
{
    const bool locked = t != CambrelInfo::LockType::unlocked;
    progress->message.set(locked ? juce::translate("Loading") : juce::String());
    progress->finished.set(false);
    progress->progress.set(-1.0f);
    // Shown last, once the overlay's contents are set.
    progress->shown.set(locked);
}

void CambrelAudioMixerComponent::OnShowNameChanged(const juce::String& name)
{
    showName.setText(name, juce::dontSendNotification);
}

void CambrelAudioMixerComponent::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(0xff383838u));
}

void CambrelAudioMixerComponent::resized()
{
    const int w = getWidth(), h = getHeight();
    dialogues->setBounds(0, 0, w, h);
    progress->setBounds(0, 0, w, h);
    const int W = juce::jmax(0, w - 52), H = juce::jmax(0, h - 54);
    const int header = juce::jmin(H, 55);
    // The state panel keeps its 232 width. At 1197 x 644, W is 1145 and it lands at 939, 22; if W
    // is under 232 it is centred on the area instead.
    const int panelX = 26 + W - juce::jmin(W, 232) + (juce::jmin(W, 232) - 232) / 2;
    const int panelY = 27 + (header - 66) / 2;
    recStreamView->setBounds(panelX, panelY, 232, 66);
    showName.setBounds(26, panelY, juce::jmax(0, W - juce::jmin(W, 232)), 66);
    const int remaining = H - header;
    const int gap = juce::jmin(remaining, 17);
    // At full size this is y 99, height 518.
    audioPanel->setBounds(26, 27 + header + gap, W, remaining - gap);
}

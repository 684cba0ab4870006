/*
 * Stacks the live picture under three editing displays and drives them from two properties:
 * `shown` runs the live picture and links the panel to the UI video mode, and the mode then picks
 * at most one display. While hidden the panel does not follow the mode. The target device's id is
 * passed on to the composition and overlay displays.
 */
#include "ui/videoconsole/VideoPanel.h"

#include "ui/videoconsole/PreviewGeometry.h"

VideoPanel::VideoPanel(Session& session, Property_Base<BaseSessionInfo::UID>& targetDevice, SceneWithLayer& scene,
                       OverlaySceneWithIndex& overlay, MediaSceneWithIndex& media,
                       Property_Base<UIVideoModeType>& mode)
    : uiVideoMode(mode),
      liveView(std::make_unique<RTSPComponent>(session, targetDevice, openGLSupported)),
      compositionDisplay(std::make_unique<CompositionDisplay>(session, scene)),
      overlayDisplay(std::make_unique<OverlayDisplay>(overlay)),
      mediaDisplay(std::make_unique<MediaDisplay>(media))
{
    liveView->setVisible(true);
    addAndMakeVisible(*liveView);
    addChildComponent(*compositionDisplay);
    addChildComponent(*overlayDisplay);
    addChildComponent(*mediaDisplay);
    // The link below reports later changes only, so the current device is handed over here first.
    compositionDisplay->target.setAlways(targetDevice.get());
    overlayDisplay->target.set(targetDevice.get());
    targetLink = targetDevice.changed.connect([this](BaseSessionInfo::UID uid) {
        compositionDisplay->target.setAlways(uid);
        overlayDisplay->target.set(uid);
    });
    shownConnection = shown.changed.connect(&VideoPanel::OnShownChanged, this);
}

VideoPanel::~VideoPanel()
{
    // The handlers use the displays, so their links are cut before the displays are destroyed.
    targetLink.disconnect();
    modeConnection.disconnect();
    mediaDisplay.reset();
    overlayDisplay.reset();
    compositionDisplay.reset();
    liveView.reset();
}

void VideoPanel::OnShownChanged(bool isShown)
{
    liveView->shown.set(isShown);
    modeConnection.disconnect();
    if (! isShown)
        return;
    modeConnection = uiVideoMode.changed.connect(&VideoPanel::OnUIVideoModeChanged, this);
    // The mode may have changed while the panel was hidden, so its current value is applied by
    // hand.
    OnUIVideoModeChanged(uiVideoMode.get());
}

void VideoPanel::OnUIVideoModeChanged(UIVideoModeType mode)
{
    auto show = [](juce::Component& display, Property_Base<bool>& displayShown, bool on) {
        displayShown.set(on);
        display.setVisible(on);
    };
    // A mode matching none of the three leaves just the live picture.
    show(*compositionDisplay, compositionDisplay->shown, mode == UIVideoModeType::SceneEdit);
    show(*overlayDisplay, overlayDisplay->shown, mode == UIVideoModeType::OverlayEdit);
    show(*mediaDisplay, mediaDisplay->shown, mode == UIVideoModeType::MediaEdit);
}

void VideoPanel::resized()
{
    const int w = getWidth(), h = getHeight();
    liveView->setBounds(0, 0, w, h);
    mediaDisplay->setBounds(0, 0, w, h);
    const auto fit = PreviewGeometry::letterbox(w, h);
    for (juce::Component* display : { (juce::Component*) compositionDisplay.get(), (juce::Component*) overlayDisplay.get() })
    {
        // These two keep a fixed 1920 x 1080 layout and are scaled by the transform; the media
        // display takes the panel's own size.
        display->setBounds(0, 0, 1920, 1080);
        display->setTransform(fit);
    }
}

void VideoPanel::RenderPreview()
{
    liveView->Render();
}

/*
 * Lays out a video console's entry page and routes its tiles, either to a UI mode that shows a
 * sub-page or to a separate window. The `target` property drives the rest: the show button and
 * sub-pages hold a reference to it, while the two windows receive its value only when their tile
 * is clicked. A change of target first unbinds and hides those windows, then follows the new
 * console's live and lock state. Handlers are also run by hand after connecting, so the page shows
 * the current state and not just later changes.
 */
#include "ui/videoconsole/CambrelSettings.h"

#include "session/Session.h"
#include "ui/kit/Fonts.h"
#include "ui/videoconsole/CambrelArtwork.h"
#include "ui/videoconsole/CambrelAudioMixerWindow.h"
#include "ui/videoconsole/CambrelAutoSwitching.h"
#include "ui/videoconsole/CambrelDeviceConfig.h"
#include "ui/videoconsole/CambrelFont.h"
#include "ui/videoconsole/CambrelSceneBuilderWindow.h"
#include "ui/videoconsole/CambrelShowButton.h"
#include "ui/videoconsole/CambrelStreamProfiles.h"

#include <algorithm>

CambrelSettings::Button::Button(std::unique_ptr<juce::Drawable> i, int w, int h, std::unique_ptr<juce::Drawable> mark)
    : juce::Button({}), icon(std::move(i)), iconWidth(w), iconHeight(h), windowMark(std::move(mark))
{
}

CambrelSettings::Button::~Button()
{
    windowMark.reset();
    icon.reset();
}

void CambrelSettings::Button::paintButton(juce::Graphics& g, bool, bool down)
{
    // The text strip takes the bottom 34 pixels, or the whole height of a shorter button, and the
    // face gets the rest. At 258 by 185 the strip starts at t = 151.
    const int w = getWidth(), h = getHeight();
    const int s = std::min(h, 34);
    const int t = h - s;

    g.setColour(juce::Colour(0xFF3D3D3D));
    g.fillRect(1, t, w - 2, s);

    g.setColour(down ? juce::Colour(0xFFFFFFFF).darker(0.4f) : juce::Colour(0xFFFFFFFF));
    g.setFont(makeCambrelBoldFont(16.0f));
    g.drawText(getButtonText(), 1, t, w - 2, s, juce::Justification::centred, true);

    // Drawn after the strip because the face starts at y = 2 and is t high, so it overlaps the
    // strip's top by two pixels. Only the upper corners are rounded, leaving a straight joint with
    // the strip.
    juce::Path face;
    face.addRoundedRectangle(2.0f, 2.0f, (float) (w - 4), (float) t, 6.0f, 6.0f, true, true, false, false);
    g.setColour(juce::Colour(0xFF000000));
    g.fillPath(face);
    g.setColour(juce::Colour(0xFF3D3D3D));
    g.strokePath(face, juce::PathStrokeType(3.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));

    // Centred in the face, not in the whole button: a 68 by 68 icon on a 258 by 185 tile lands at
    // x = 94, y = 41.
    if (icon != nullptr)
        icon->drawWithin(g,
                         juce::Rectangle<int>((w - 2 - iconWidth) / 2, (t - iconHeight) / 2, iconWidth, iconHeight)
                             .toFloat(),
                         juce::RectanglePlacement::centred, 1.0f);
    // The mark keeps 20 pixels from the top and right edges: on a 258 wide tile it spans x 220 to
    // 238.
    if (windowMark != nullptr)
        windowMark->drawWithin(g, juce::Rectangle<float>((float) (w - 38), 20.0f, 18.0f, 18.0f),
                               juce::RectanglePlacement::centred, 1.0f);
}

CambrelSettings::CambrelSettings(Session& s, Property_Base<CambrelUIMode>& mode, Property_Base<juce::String>& status,
                                 ApplicationSettings& settings)
    : session(s), uiMode(mode), statusText(status)
{
    // Built without a shared window, so this button creates and owns the show window. It must
    // exist before the scene builder window below, which receives a raw pointer to that show
    // window.
    showButton = std::make_unique<CambrelShowButton>(s, target, showWindowOpen, makeAppFont(0, 1.0f));

    deviceConfigurationTile = std::make_unique<Button>(cambrelArtwork::deviceConfigTile(), 68, 68, nullptr);
    sceneBuilderTile = std::make_unique<Button>(cambrelArtwork::sceneBuilderTile(), 119, 61, cambrelArtwork::windowMark());
    audioMixerTile = std::make_unique<Button>(cambrelArtwork::audioMixerTile(), 70, 68, cambrelArtwork::windowMark());
    autoSwitchingTile = std::make_unique<Button>(cambrelArtwork::autoSwitchingTile(), 68, 68, nullptr);
    streamProfilesTile = std::make_unique<Button>(cambrelArtwork::streamProfilesTile(), 68, 67, nullptr);

    deviceConfig = std::make_unique<CambrelDeviceConfig>(s, target, uiMode);
    autoSwitching = std::make_unique<CambrelAutoSwitching>(s, target, settings);
    streamProfiles = std::make_unique<CambrelStreamProfiles>(s, target, uiMode);

    // One show window, the entry page's, whichever button opens it.
    sceneBuilderWindow = std::make_unique<CambrelSceneBuilderWindow>(s, settings, showWindowOpen,
                                                                     showButton->showWindow.get());

    setOpaque(true);
    addAndMakeVisible(*showButton);
    const std::pair<Button*, const char*> tiles[] = {
        { deviceConfigurationTile.get(), "Device Configuration" },
        { sceneBuilderTile.get(), "Scene Builder" },
        { audioMixerTile.get(), "Audio Mixer" },
        { autoSwitchingTile.get(), "Auto Switching" },
        { streamProfilesTile.get(), "Stream Profiles" },
    };
    for (const auto& [tile, text] : tiles)
    {
        tile->setButtonText(juce::translate(text));
        tile->addListener(this);
        addAndMakeVisible(*tile);
    }
    // Added hidden and after the tiles, so that a sub-page lies in front of them once it is shown.
    addChildComponent(*deviceConfig);
    addChildComponent(*autoSwitching);
    addChildComponent(*streamProfiles);

    ownLinks[0] = target.changed.connect([this](BaseSessionInfo::UID uid) { OnTargetChanged(uid); });
    ownLinks[1] = uiMode.changed.connect([this](CambrelUIMode m) { OnUIModeChanged(m); });
}

// The connections go first so that no handler runs while members are being torn down. The scene
// builder window goes before the show button, whose show window it was given a pointer to.
CambrelSettings::~CambrelSettings()
{
    for (auto& link : ownLinks)
        link.disconnect();
    liveConnection.disconnect();
    lockConnection.disconnect();
    sceneBuilderWindow.reset();
    audioMixerWindow.reset();
    for (auto* tile : { deviceConfigurationTile.get(), sceneBuilderTile.get(), audioMixerTile.get(),
                        autoSwitchingTile.get(), streamProfilesTile.get() })
        tile->removeListener(this);
}

// Creates the window on demand, so call it only where the window is really wanted; code that
// merely has to close it reads `audioMixerWindow` and accepts null.
CambrelAudioMixerWindow& CambrelSettings::audioMixer()
{
    if (audioMixerWindow == nullptr)
        audioMixerWindow = std::make_unique<CambrelAudioMixerWindow>(session);
    return *audioMixerWindow;
}

// Moves the page from one console to another. The windows are not rebound here: they stay without
// a device until their tile is clicked again.
void CambrelSettings::OnTargetChanged(BaseSessionInfo::UID uid)
{
    for (CambrelWindow* window : { static_cast<CambrelWindow*>(sceneBuilderWindow.get()),
                                   static_cast<CambrelWindow*>(audioMixerWindow.get()) })
    {
        if (window == nullptr)
            continue; // the mixer window before it was first opened
        // Unbound first: the scene builder lets go of its OpenGL surface while its window is
        // still on the desktop.
        window->windowDevice.set(BaseSessionInfo::noDevice);
        window->removeFromDesktop();
    }
    // The old console's connections are dropped and its status cleared before the early return, so
    // neither a late signal nor a leftover "Loading" outlives it when no console follows.
    liveConnection.disconnect();
    lockConnection.disconnect();
    statusText.set({});
    if (uid.value() == BaseSessionInfo::noDevice.value())
        return;

    auto& info = findCambrelInfo(session.devices, uid);
    liveConnection = info.live.changed.connect([this](bool) { ApplyStreamProfilesTileState(); });
    lockConnection = info.targetLocked.changed.connect([this](CambrelInfo::LockType l) { OnTargetLockedChanged(l); });
    // Connecting reports only later changes, so both states are applied once by hand.
    OnTargetLockedChanged(info.targetLocked.get());
    ApplyStreamProfilesTileState();
}

void CambrelSettings::OnTargetLockedChanged(CambrelInfo::LockType lock)
{
    // Every lock state other than unlocked counts as loading; unlocking empties the text.
    statusText.set(lock != CambrelInfo::LockType::unlocked ? juce::translate("Loading") : juce::String());
}

void CambrelSettings::ApplyStreamProfilesTileState()
{
    // Looks the console up through `target` on each call, so the result always belongs to the
    // current one.
    const bool live = findCambrelInfo(session.devices, target.get()).live.get();
    streamProfilesTile->setEnabled(! live);
    // Component::setAlpha keeps the alpha as a byte and tells the tile only when it changes.
    streamProfilesTile->setAlpha(live ? 0.35f : 1.0f);
}

void CambrelSettings::OnUIModeChanged(CambrelUIMode mode)
{
    // The mode's number picks the page: 1 auto switching, 2 stream profiles, 3 and above device
    // configuration. With 0 none of them is asked to show, which leaves the tiles uncovered. Auto
    // switching is driven through its own `shown` property instead of setVisible.
    const auto m = (unsigned int) mode;
    deviceConfig->setVisible(m >= 3);
    streamProfiles->setVisible(m == 2);
    autoSwitching->shown.set(m == 1);
}

void CambrelSettings::buttonClicked(juce::Button* b)
{
    if (b == deviceConfigurationTile.get())
        uiMode.set(CambrelUIMode::CambrelDeviceConfiguration);
    else if (b == autoSwitchingTile.get())
        uiMode.set(CambrelUIMode::CambrelAutoSwitching);
    else if (b == streamProfilesTile.get())
        uiMode.set(CambrelUIMode::CambrelStreamProfiles);
    else if (b == sceneBuilderTile.get())
    {
        // The device is set before the window is shown, so it appears already bound to the page's
        // console. This is also what rebinds it after a target change.
        sceneBuilderWindow->windowDevice.set(target.get());
        sceneBuilderWindow->ShowCentredOn(*this);
    }
    else if (b == audioMixerTile.get())
    {
        audioMixer().windowDevice.set(target.get());
        audioMixer().ShowCentredOn(*this);
    }
}

void CambrelSettings::resized()
{
    // Sub-pages fill the whole page, since they replace the tiles visually.
    const int w = getWidth(), h = getHeight();
    for (juce::Component* page : { static_cast<juce::Component*>(deviceConfig.get()),
                                   static_cast<juce::Component*>(streamProfiles.get()),
                                   static_cast<juce::Component*>(autoSwitching.get()) })
        page->setBounds(0, 0, w, h);

    auto area = getLocalBounds();
    area.removeFromTop(21);
    area.removeFromLeft(18);
    // The left margin is already gone from `area`, so taking off another 18 gives an equal right
    // margin. This call can resize the button, so it comes before its height is read.
    showButton->SetMaximumWidth(area.getWidth() - 18);
    showButton->setTopLeftPosition(area.getPosition());
    area.removeFromTop(showButton->getHeight());
    area.removeFromTop(21);

    // With the 55 pixel high show button, row one starts at y = 21 + 55 + 21 = 97 and its tiles at
    // x = 18, 299 and 580. A page narrower than 838 pixels cuts the third tile's width, because
    // removeFromLeft hands out no more than is left.
    auto row1 = area.removeFromTop(tileHeight);
    const auto s = row1.removeFromLeft(tileWidth);
    row1.removeFromLeft(23);
    const auto a = row1.removeFromLeft(tileWidth);
    row1.removeFromLeft(23);
    const auto d = row1.removeFromLeft(tileWidth);
    sceneBuilderTile->setBounds(s);
    audioMixerTile->setBounds(a);
    deviceConfigurationTile->setBounds(d);

    area.removeFromTop(21);
    const auto row2 = area.removeFromTop(tileHeight);
    // The second row borrows x and width from the first two tiles above, so the columns stay
    // aligned. Its y is 97 + 185 + 21 = 303.
    autoSwitchingTile->setBounds(s.getX(), row2.getY(), s.getWidth(), row2.getHeight());
    streamProfilesTile->setBounds(a.getX(), row2.getY(), a.getWidth(), row2.getHeight());
}

void CambrelSettings::paint(juce::Graphics& g)
{
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xFF212121), 0.0f, 0.0f, juce::Colour(0xFF000000), 0.0f,
                                           (float) getHeight(), false));
    // Fills with the gradient set above. The component is declared opaque, so this has to cover
    // its whole area.
    g.fillAll();
}

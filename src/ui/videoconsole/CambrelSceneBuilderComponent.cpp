/*
 * Assembles the scene builder from its panels, lays them out and joins them through shared
 * properties such as the target device, the working scene and the UI video mode. The live picture
 * is drawn by an OpenGL context attached to the whole component, while paint fills the background
 * around it and adds the bus labels. Console and pad state are boiled down to one UI video mode,
 * whose signals open and close the setup notice. The context must be detached before the panels it
 * draws are destroyed.
 */
#include "ui/videoconsole/CambrelSceneBuilderComponent.h"

#include "session/Session.h"
#include "ui/kit/CallOut.h"
#include "ui/videoconsole/CambrelFont.h"
#include "ui/videoconsole/CambrelTarget.h"

#include <juce_opengl/juce_opengl.h>

namespace {

// Text that does not parse as XML gives an empty drawing and not a null pointer.
std::unique_ptr<juce::Drawable> drawingOf(const char* svg)
{
    if (auto xml = juce::XmlDocument::parse(svg))
        return juce::Drawable::createFromSVG(*xml);
    return std::make_unique<juce::DrawableComposite>();
}

// Drawn in white because the constructor swaps that exact colour for another. The even-odd rule
// leaves the hub open.
constexpr const char* gearSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="17" viewBox="0 0 16 17">
<path fill="#FFFFFF" fill-rule="evenodd" d="M6.6 0h2.8l.4 2.2 1.5.7 1.9-1.2 2 2-1.2 1.9.7 1.5 2.3.4v2.8l-2.3.4-.7 1.5 1.2 1.9-2 2-1.9-1.2-1.5.7-.4 2.2H6.6l-.4-2.2-1.5-.7-1.9 1.2-2-2 1.2-1.9-.7-1.5L0 9.9V7.1l2.3-.4.7-1.5-1.2-1.9 2-2 1.9 1.2 1.5-.7zM8 5.8a2.7 2.7 0 1 0 0 5.4 2.7 2.7 0 0 0 0-5.4z"/></svg>)";

// Black for the same reason: the constructor replaces it with the green of the inspect label.
constexpr const char* eyeSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="27" height="17" viewBox="0 0 27 17">
<path fill="#000000" fill-rule="evenodd" d="M13.5 0C7.5 0 2.6 3.6 0 8.5 2.6 13.4 7.5 17 13.5 17S24.4 13.4 27 8.5C24.4 3.6 19.5 0 13.5 0zm0 3.2a5.3 5.3 0 1 1 0 10.6 5.3 5.3 0 0 1 0-10.6zm0 2.6a2.7 2.7 0 1 0 0 5.4 2.7 2.7 0 0 0 0-5.4z"/></svg>)";

// Its size of 54 x 25, like the 54 x 35 of the keying picture, is repeated in ShowSetupNotice and
// has to be changed there as well.
constexpr const char* sceneSetupSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="54" height="25" viewBox="0 0 54 25">
<g fill="none" stroke="#FF0055" stroke-width="2"><rect x="1" y="1" width="34" height="23"/><rect x="38" y="1" width="15" height="10"/><rect x="38" y="14" width="15" height="10"/></g></svg>)";

constexpr const char* keyingSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="54" height="35" viewBox="0 0 54 35">
<path fill="#FF0055" fill-rule="evenodd" d="M0 0h54v35H0zM27 6a5 5 0 1 0 0 10 5 5 0 0 0 0-10zM16 35c0-8 5-14 11-14s11 6 11 14z"/></svg>)";


} // namespace

// A layer index of -1 marks a layer that is not in use, so one layer with any other index makes
// the scene count as filled.
bool SceneIsEmpty(const CambrelInfo::Scene& scene)
{
    for (const auto& layer : scene.layers)
        if (layer.layerIndex.get() != -1)
            return false;
    return true;
}

// Passes JUCE's three OpenGL callbacks on to the component. They arrive on the OpenGL thread, so
// the methods they reach must not treat themselves as running on the message thread. The reference
// requires the owner to outlive the attached context.
struct CambrelSceneBuilderComponent::Renderer : juce::OpenGLRenderer
{
    explicit Renderer(CambrelSceneBuilderComponent& o) : owner(o) {}
    void newOpenGLContextCreated() override { owner.newOpenGLContextCreated(); }
    void renderOpenGL() override { owner.renderOpenGL(); }
    void openGLContextClosing() override { owner.openGLContextClosing(); }
    CambrelSceneBuilderComponent& owner;
};

// Runs once per start. The timer stops before the property is set, so a listener that starts it
// again during the change is not cut short.
void CambrelSceneBuilderComponent::MoveModeReset::timerCallback()
{
    stopTimer();
    moveMode.set(false);
}

CambrelSceneBuilderComponent::CambrelSceneBuilderComponent(Session& s, Property_Base<BaseSessionInfo::UID>& target,
                                                           ApplicationSettings& settings, Property_Base<bool>& windowOpen,
                                                           CambrelShowWindow* sharedShowWindow)
    : registry(s), targetDevice(target), showWindowOpen(windowOpen)
{
    // Made first because the media library and the control panel are handed a reference to it.
    dialogues = std::make_unique<CambrelDialogues>();
    showButton = std::make_unique<CambrelShowButton>(registry, targetDevice, showWindowOpen, makeCambrelFont(1.0f),
                                                     sharedShowWindow);
    mediaLibrary = std::make_unique<MediaLibraryPanel>(registry, targetDevice, *dialogues, settings);
    recStreamView = std::make_unique<RecStreamViewPanel>(registry, targetDevice);
    preview = std::make_unique<VideoPanel>(registry, targetDevice, workingScene, workingOverlay, workingMedia, uiVideoMode);
    // The pads must exist before the three loose pad buttons, the control panel and the move mode
    // reset, which are all built from its members.
    pads = std::make_unique<PadsPanel>(registry, targetDevice);
    padDivider = std::make_unique<FillComponent>(juce::Colour(0xff6c6c6c), FillComponent::rectangle, 3.0f);
    // The loose buttons get the same colour, selection and hover properties as the pads, which
    // makes them act as part of one set.
    auto padButton = [this](int id) {
        return std::make_unique<CambrelPadButton>(registry, targetDevice, pads->otherPadsColour, pads->selectedButton,
                                                  pads->hoveredButton, id);
    };
    button108 = padButton(108);
    button105 = padButton(105);
    button106 = padButton(106);
    controlPanel = std::make_unique<ControlPanel>(registry, targetDevice, workingScene, workingVideoInput, workingMedia,
                                                  workingOverlay, uiVideoMode, pads->reassignMode, inspect,
                                                  pads->dropSignal, *dialogues);
    transitions = std::make_unique<TransitionsPanel>(registry, targetDevice);
    padSettingsButton = std::make_unique<ColouredDrawableButton>(ColouredDrawableButton::roundedRectangle);
    inspectIcon = drawingOf(eyeSvg);
    dimmer = std::make_unique<FillComponent>(juce::Colour(0xcc000000), FillComponent::rectangle, 3.0f);
    progress = std::make_unique<ZBLProgressOverlay>();
    moveModeReset = std::make_unique<MoveModeReset>(pads->reassignMode);

    // Promises JUCE that paint covers the whole area. The one part paint may leave out is the
    // preview, where the OpenGL picture lies.
    setOpaque(true);
    for (juce::Component* c : std::initializer_list<juce::Component*> {
             showButton.get(), mediaLibrary.get(), recStreamView.get(), preview.get(), controlPanel.get(),
             transitions.get(), pads.get(), padDivider.get(), button108.get(), button105.get(), button106.get() })
        addAndMakeVisible(*c);
    mediaLibrary->shown.set(true);

    auto gear = drawingOf(gearSvg);
    gear->replaceColour(juce::Colours::white, juce::Colours::black);
    // Copied after the recolouring, so both images start out black.
    auto gearOn = gear->createCopy();
    padSettingsButton->offColour = juce::Colour(0xffb7b7b7);
    padSettingsButton->onColour = juce::Colour(0xffb7b7b7);
    padSettingsButton->borderColour = juce::Colours::transparentBlack;
    padSettingsButton->fillColour = juce::Colours::transparentBlack;
    padSettingsButton->setOpaque(false); // drawn over the pads' face
    padSettingsButton->imageIndentRatio.set(0.2f);
    setButtonImagesRecoloured(*padSettingsButton, gear, gearOn, juce::Colours::white, juce::Colours::white,
                              juce::Colours::white);
    padSettingsButton->setSize(29, 29);
    padSettingsButton->setTitle(juce::translate("Pad Settings"));
    padSettingsButton->setOpaque(false);
    // Lets mouseEnter and mouseExit here see the pointer reach and leave this button.
    padSettingsButton->addMouseListener(this, false);
    padSettingsButton->onClick = [this] { OnPadSettingsClick(); };

    // These stay hidden until something asks for them. They are added after the panels and
    // therefore lie above them.
    for (juce::Component* c : std::initializer_list<juce::Component*> { padSettingsButton.get(), dialogues.get(),
                                                                       dimmer.get(), progress.get() })
        addChildComponent(*c);
    // The tooltip layer lies on top, and without this it would take the clicks meant for what is
    // below.
    tooltips.setInterceptsMouseClicks(false, false);
    addChildComponent(tooltips);
    inspectIcon->replaceColour(juce::Colours::black, juce::Colour(0xff1fef81));

    renderer = std::make_unique<Renderer>(*this);
    glContext = std::make_unique<juce::OpenGLContext>();
    // OpenGL's surface lies over the window's own painting here: a call-out pointing into the
    // scene builder is drawn with it, or it never shows.
    holdCallOutsInside(*this);
    AttachGL();

    preview->shown.set(true);

    // The media library has its own target property. It is filled once here and then kept in step
    // by the link below.
    mediaLibrary->target.setAlways(targetDevice.get());
    mediaLibraryLink = targetDevice.changed.connect([this](BaseSessionInfo::UID uid) { mediaLibrary->target.setAlways(uid); });

    connections.emplace_back(targetDevice.changed.connect(&CambrelSceneBuilderComponent::OnTargetChanged, this));
    connections.emplace_back(targetDevice.changing.connect(&CambrelSceneBuilderComponent::OnTargetChanging, this));
    connections.emplace_back(uiVideoMode.changed.connect(&CambrelSceneBuilderComponent::OnUIVideoModeChanged, this));
    connections.emplace_back(uiVideoMode.changing.connect(&CambrelSceneBuilderComponent::OnUIVideoModeChanging, this));
    connections.emplace_back(pads->inputPadPressed.connect(&CambrelSceneBuilderComponent::OnInputPress, this));
    connections.emplace_back(pads->scenePadPressed.connect(&CambrelSceneBuilderComponent::OnScenePress, this));
    connections.emplace_back(pads->fadeToBlackPressed.connect(&CambrelSceneBuilderComponent::OnFadeToBlackPress, this));
    connections.emplace_back(pads->hoveredButton.changed.connect([this](int) { UpdatePadSettingsButton(); }));
    connections.emplace_back(pads->mediaMode.changed.connect(&CambrelSceneBuilderComponent::OnMediaModeChanged, this));
    connections.emplace_back(pads->dropSignal.connect(&CambrelSceneBuilderComponent::OnFileDropped, this));
    connections.emplace_back(pads->overlayMode.changed.connect(&CambrelSceneBuilderComponent::OnOverlayModeChanged, this));
    connections.emplace_back(pads->reassignMode.changed.connect([this](bool) { UpdatePadColours(); }));
    // The media and overlay indexes can change without any change on the console, so each one asks
    // for the video mode to be worked out again.
    connections.emplace_back(workingMedia.index.changed.connect([this](int) { UpdateUIVideoMode(); }));
    connections.emplace_back(workingOverlay.index.changed.connect([this](int) { UpdateUIVideoMode(); }));
    connections.emplace_back(inspect.changed.connect(&CambrelSceneBuilderComponent::OnInspectChanged, this));
    connections.emplace_back(showWindowOpen.changed.connect([this](bool open) { dimmer->setVisible(open); }));
    // The signal reports later changes only, so a show window that is already open has to be taken
    // into account here.
    dimmer->setVisible(showWindowOpen.get());

    // Setting the size runs resized, which uses nearly every child, so this must come after all of
    // them are made.
    setSize(width, height);
}

CambrelSceneBuilderComponent::~CambrelSceneBuilderComponent()
{
    mediaLibraryLink.disconnect();
    // Detaching ends the rendering and leads to openGLContextClosing, which uses the preview, so
    // it has to happen while the panels are alive.
    glContext->detach();
    moveModeReset->stopTimer();
    // The callbacks capture this component; with them gone, later changes to the shared properties
    // no longer reach it.
    connections.clear();
    for (auto& c : deviceConnections)
        c.disconnect();
    glContext.reset();
    selectionLinks.clear();
    mediaPadLinks.clear();
    // Takes the children off while all of them still exist, before the members are destroyed one
    // by one.
    removeAllChildren();
}

// Looks the console up afresh on each call and gives null when it is not present, so callers test
// the result and do not store it.
CambrelInfo* CambrelSceneBuilderComponent::Bound()
{
    return presentCambrelInfo(registry, targetDevice.get());
}

// ---- Layout and painting -----------------------------------------------------------------

void CambrelSceneBuilderComponent::resized()
{
    const int W = getWidth(), H = getHeight();
    const auto all = getLocalBounds();
    for (juce::Component* c : { (juce::Component*) dialogues.get(), (juce::Component*) progress.get(),
                                (juce::Component*) dimmer.get() })
        c->setBounds(all);
    // Each band keeps its nominal size where the component has room for it, else what remains.
    auto place = [&](juce::Component& c, juce::Rectangle<int> r) { c.setBounds(r.getIntersection(all)); };
    place(*recStreamView, { W - 249, 22, 232, 66 });
    // The show button grows with its name up to 12 pixels before the record and stream panel.
    showButton->SetMaximumWidth((W - 249) - 12 - 276);
    place(*showButton, { 276, 27, showButton->getWidth() > 0 ? showButton->getWidth() : CambrelShowButton::width,
                         showButton->getHeight() > 0 ? showButton->getHeight() : CambrelShowButton::height });
    place(*transitions, { W - 249, H - 73, 232, 46 });
    place(*controlPanel, { W - 249, 99, 232, std::max(0, H - 176) });
    place(*mediaLibrary, { 17, 0, 229, H });
    // At a width of 1280 the preview is 725 wide and ends at 1001, which is 30 before the
    // right-hand column at 1031. Narrow windows bring it down to 0 and never below.
    place(*preview, { 276, 99, std::max(0, W - 555), 432 });
    place(*pads, { 276, 548, 636, 143 });
    place(*padDivider, { 926, 548, 2, 143 });
    // The column takes what is left beside the pads and ends level with the preview. At a width of
    // 1280 it is 59 wide, from 942 to 1001.
    const int column = std::max(0, W - 1221);
    place(*button108, { 942, 548, column, 44 });
    place(*button106, { 942, 597, column, 44 });
    place(*button105, { 942, 646, column, 44 });
    UpdatePadSettingsButton();
}

void CambrelSceneBuilderComponent::paint(juce::Graphics& g)
{
    const int W = getWidth();
    {
        // The live picture is drawn by OpenGL before the components are laid over it: the
        // background leaves the picture area clear.
        juce::Graphics::ScopedSaveState state(g);
        // Without OpenGL support nothing lies beneath, so the background is then filled
        // everywhere.
        if (preview->openGLSupported.get())
            g.excludeClipRegion(preview->getBounds());
        g.fillAll(juce::Colour(0xff383838));
    }
    // Inspecting counts as preview whatever the switching mode is, and this one flag sets both the
    // label and the colour of its dot.
    const bool previewBus = switchingMode != 0 || inspect.get();
    const auto dot = previewBus ? juce::Colour(0xff1fef81) : juce::Colour(0xffff0055);
    const auto font = makeCambrelFont(24.0f);
    g.setFont(font);
    g.setColour(juce::Colour(0xff878787));
    g.drawText(previewBus ? "PVW" : "PGM", juce::Rectangle<int>(W - 279 - 55, 27, 55, 55),
               juce::Justification::centred, true);
    g.setColour(dot);
    g.fillEllipse((float) (W - 353), 50.0f, 9.0f, 9.0f);
    if (inspect.get())
    {
        g.setColour(juce::Colour(0xff1fef81));
        g.drawText("INSPECT", juce::Rectangle<int>(W - 471, 27, 100, 55), juce::Justification::centred, true);
        inspectIcon->drawWithin(g, juce::Rectangle<float>((float) (W - 506), 46.0f, 25.0f, 16.0f),
                                juce::RectanglePlacement::centred, 1.0f);
        // A frame 3 thick on bounds grown by 3 lies wholly outside the preview, where the preview
        // cannot cover it.
        g.drawRect(preview->getBounds().expanded(3), 3);
    }
}

void CambrelSceneBuilderComponent::mouseEnter(const juce::MouseEvent& e)
{
    if (e.eventComponent == padSettingsButton.get())
        UpdatePadSettingsButton();
}

void CambrelSceneBuilderComponent::mouseExit(const juce::MouseEvent& e)
{
    if (e.eventComponent == padSettingsButton.get())
        UpdatePadSettingsButton();
}

// ---- OpenGL ------------------------------------------------------------------------------

void CambrelSceneBuilderComponent::AttachGL()
{
    // Calling this again while attached, or after support was ruled out, does nothing. That keeps
    // a failed context from being attached a second time.
    if (! preview->openGLSupported.get() || glContext->isAttached())
        return;
    // JUCE takes the renderer and the wanted version only before the context is attached, so both
    // precede attachTo.
    glContext->setRenderer(renderer.get());
    glContext->setOpenGLVersionRequired(juce::OpenGLContext::openGL3_2);
    repaint();
    glContext->attachTo(*this);
    glContext->setContinuousRepainting(true);
}

void CambrelSceneBuilderComponent::DetachGL()
{
    // JUCE's X11 surface must go while the window still has its peer: a window taken off the
    // desktop with the surface attached leaves X events that name a deleted peer.
    glContext->detach();
}

namespace {

// The picture's shaders are written for OpenGL 3.2 and GLSL 1.50. A driver below that may still
// give a context with shaders (a compatibility 3.0 context, say), on which they never compile.
bool drawsThePicture(juce::OpenGLContext& context)
{
    if (! context.areShadersAvailable())
        return false;
    using namespace juce::gl;
    GLint major = 0, minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major); // stays 0 below OpenGL 3.0
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    // 3.1 is turned down, while 3.2 and 4.0 pass; the minor number counts only when the major one
    // is 3.
    if (major < 3 || (major == 3 && minor < 2))
        return false;
    // The version is a floating-point number, and the small margin keeps a 1.50 that is stored
    // slightly low from being refused.
    return juce::OpenGLShaderProgram::getLanguageVersion() >= 1.5 - 1.0e-6;
}

} // namespace

void CambrelSceneBuilderComponent::newOpenGLContextCreated()
{
    // A shaderSupport function, if one is set, decides in place of the real test of the driver.
    const bool supported = glContext->isAttached() && (shaderSupport ? shaderSupport() : drawsThePicture(*glContext));
    if (supported)
    {
        preview->liveView->InitialiseGL();
        // Set only after the live view has its OpenGL objects, since drawing and releasing both
        // depend on this flag.
        glReady = true;
        return;
    }
    glReady = false;
    juce::Component::SafePointer<CambrelSceneBuilderComponent> self(this);
    // Runs on the OpenGL thread, where detaching would mean waiting for itself, so the clean-up is
    // posted to the message thread. The component may be gone by then, which the pointer shows.
    juce::MessageManager::callAsync([self] {
        if (self == nullptr)
            return;
        // Support is withdrawn first, so that AttachGL refuses from here on and paint fills the
        // preview area. The renderer is cleared last, because JUCE wants that done on a detached
        // context.
        self->preview->openGLSupported.set(false);
        self->glContext->setContinuousRepainting(false);
        self->glContext->detach();
        self->glContext->setRenderer(nullptr);
    });
}

void CambrelSceneBuilderComponent::renderOpenGL()
{
    if (glReady)
        preview->RenderPreview();
    // Counts every callback, including those in which nothing was drawn because the context was
    // not ready.
    ++framesDrawn;
}

void CambrelSceneBuilderComponent::openGLContextClosing()
{
    // A context that was turned down never set up the live view, so there is nothing to release.
    if (glReady)
        preview->liveView->ReleaseGL();
}

// ---- UI video mode -----------------------------------------------------------------------

UIVideoModeType CambrelSceneBuilderComponent::DeriveUIVideoMode(const ModeInputs& in)
{
    // The result depends on the inputs alone, and the order of the tests is the order of priority:
    // the first match wins.
    const bool setup = in.buttonMode == 6 || in.buttonMode == 8 || in.buttonMode == 9;
    const bool keyingMenu = in.menu == "menuChromaKeyGreenSelect" || in.menu == "menuKeyingPopOver";
    const bool fadeMenu = in.menu == "menuFadeToBlackMode";
    // With neither media nor overlay pads showing, a selection from 0 to 6 is settled entirely in
    // this block. Selection 3 with a keying menu open therefore gives SceneEdit and not
    // KeyingOnDevice.
    if (! in.mediaPads && ! in.overlayPads && in.selection >= 0 && in.selection <= 6)
    {
        if (setup)
            return UIVideoModeType::SceneSetupOnDevice;
        // Tested before the fade menu, so an empty scene is reported as empty even while that menu
        // is open.
        if (in.selectedSceneEmpty)
            return UIVideoModeType::EmptyScene;
        if (fadeMenu)
            return UIVideoModeType::FadeToBlack;
        return UIVideoModeType::SceneEdit;
    }
    if (setup)
        return UIVideoModeType::SceneSetupOnDevice;
    if (fadeMenu)
        return UIVideoModeType::FadeToBlack;
    if (in.selection == -1 && in.buttonMode == 0 && in.unsavedScene)
        return UIVideoModeType::SceneEdit;
    if (in.menu == "menuSavedScene")
        return UIVideoModeType::SceneEdit;
    if (keyingMenu)
        return UIVideoModeType::KeyingOnDevice;
    // Comes before the media test: selection -62 with media index 4 gives InputEdit.
    if (in.selection >= -65 && in.selection <= -60)
        return UIVideoModeType::InputEdit;
    if (in.mediaIndex != -1)
        return UIVideoModeType::MediaEdit;
    if (in.overlayPads)
        return UIVideoModeType::OverlayEdit;
    return UIVideoModeType::Idle;
}

void CambrelSceneBuilderComponent::UpdateUIVideoMode()
{
    auto& info = findCambrelInfo(registry.devices, targetDevice.get());
    ModeInputs in;
    in.selection = info.selection.get();
    in.buttonMode = (int) info.uiButtonMode.get();
    in.menu = info.menuSelected.get();
    in.unsavedScene = info.unsavedScene.get();
    in.mediaPads = pads->mediaMode.get();
    in.overlayPads = pads->overlayMode.get();
    // Emptiness is worked out only for the show's own scenes. A selection with no scene, or one
    // past that range, leaves the default.
    if (auto* scene = info.sceneAt(in.selection); scene != nullptr && in.selection < CambrelInfo::numShowScenes)
        in.selectedSceneEmpty = SceneIsEmpty(*scene);
    in.mediaIndex = workingMedia.index.get();
    // Setting the value fires the changing signal and then the changed one, which handle the setup
    // notice.
    uiVideoMode.set(DeriveUIVideoMode(in));
}

void CambrelSceneBuilderComponent::PressConsoleButton(int id)
{
    if (auto* info = Bound())
        if (auto* button = info->panelButtonAt(id))
        {
            // A press and its release, sent one after the other as two changes of the same
            // property.
            button->pressed.set(true);
            button->pressed.set(false);
        }
}

// Tells the user that setup is running on the console and offers to end it by pressing the
// matching console button, 103 for scene setup and 104 for keying.
void CambrelSceneBuilderComponent::ShowSetupNotice(UIVideoModeType mode)
{
    const bool scene = mode == UIVideoModeType::SceneSetupOnDevice;
    const int button = scene ? 103 : 104;
    // The dialogue may be answered after this component is gone, so the callback holds a pointer
    // that can turn null.
    juce::Component::SafePointer<CambrelSceneBuilderComponent> self(this);
    dialogues->ShowOkCancel(
        scene ? "SCENE SETUP IS ACTIVE ON YOUR\n CAMBREL DEVICE." : "KEYING SETUP IS ACTIVE ON YOUR\n CAMBREL DEVICE.",
        "CANCEL SETUP", {},
        [self, button] {
            if (self != nullptr)
                self->PressConsoleButton(button);
        },
        [] {}, juce::Colour(0xffff0055), juce::Colours::transparentBlack, drawingOf(scene ? sceneSetupSvg : keyingSvg),
        scene ? juce::Point<int>(54, 25) : juce::Point<int>(54, 35));
}

void CambrelSceneBuilderComponent::OnUIVideoModeChanged(UIVideoModeType mode)
{
    if (mode == UIVideoModeType::SceneSetupOnDevice || mode == UIVideoModeType::KeyingOnDevice)
        ShowSetupNotice(mode);
    UpdatePadSettingsButton();
    UpdatePadColours();
}

// Runs before the new value is stored, so uiVideoMode still gives the old mode. Going from
// KeyingOnDevice to Idle hides the notice. Going to SceneSetupOnDevice leaves it up, and
// OnUIVideoModeChanged then shows the new text.
void CambrelSceneBuilderComponent::OnUIVideoModeChanging(UIVideoModeType newMode)
{
    auto isSetup = [](UIVideoModeType m) {
        return m == UIVideoModeType::SceneSetupOnDevice || m == UIVideoModeType::KeyingOnDevice;
    };
    if (isSetup(uiVideoMode.get()) && ! isSetup(newMode))
        dialogues->setVisible(false);
}

void CambrelSceneBuilderComponent::OnInspectChanged(bool on)
{
    if (auto* info = Bound())
    {
        if (on)
        {
            // The selection is saved before it is cleared to -1, and put back when inspecting
            // ends.
            savedSelection = info->selection.get();
            info->selection.set(-1);
        }
        else
        {
            info->selection.setAlways(savedSelection);
            savedSelection = -1;
        }
    }
    // Done with or without a console. The repaint brings in the label and frame that paint shows
    // only while inspecting.
    UpdateUIVideoMode();
    repaint();
}

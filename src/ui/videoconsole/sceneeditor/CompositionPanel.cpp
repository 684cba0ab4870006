/*
 * Runs the column of layer buttons beside the composition and turns clicks, drags and drops on
 * them into requests to the scene. While shown it is bound to the target console and the scene.
 * Changes there lead to UpdateLayers, which deletes all buttons and builds new ones, or to lighter
 * updates of names and selection. Adding, deleting and moving layers only sends a request and then
 * lowers `allowChanges`, which bars further ones until a timer raises it again. The column itself
 * changes when the scene reports its new layers back.
 */
#include "ui/videoconsole/sceneeditor/CompositionPanel.h"

#include "session/Session.h"
#include "ui/videoconsole/CambrelArtwork.h"
#include "ui/videoconsole/CambrelDialogues.h"
#include "ui/videoconsole/CambrelFont.h"
#include "ui/videoconsole/CambrelTarget.h"
#include "videoconsole/remote/TransformText.h"

#include <cmath>

namespace {

// The column's texts, from the text table, in the capitals of the console's own screens.
juce::String compositionText(const char* text)
{
    return juce::translate(text).toUpperCase();
}

const juce::Colour compositionAccent { 0xff1fd6ef };
const juce::Colour compositionGrey { 0xff6c6c6c };

// The options may carry no clock, in which case the system clock drives the timer.
platform::Clock& compositionClock(Session& session)
{
    auto* clock = session.GetOptions().clock;
    return clock != nullptr ? *clock : platform::systemClock();
}

// A warning triangle, 55 x 48.
constexpr const char* warningSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="55" height="48" viewBox="0 0 55 48">
<path fill="#FFDF37" d="M27.5 0L55 48H0zM25.5 16v16h4V16zm0 20v4h4v-4z"/></svg>)";

std::unique_ptr<juce::Drawable> whiteArrow(bool open)
{
    auto d = open ? cambrelArtwork::arrowDown() : cambrelArtwork::arrowRight();
    if (d != nullptr)
        d->replaceColour(juce::Colours::black, juce::Colours::white);
    return d;
}

} // namespace

// ---- Look ------------------------------------------------------------------------------------

CompositionLookAndFeel::CompositionLookAndFeel() : subMenuArrow(whiteArrow(false)) {}
CompositionLookAndFeel::~CompositionLookAndFeel() = default;

// The size ignores the text. A height of 41 leaves 7 pixels above and below the 27 pixel high
// icon.
void CompositionLookAndFeel::getIdealPopupMenuItemSize(const juce::String&, bool isSeparator, int, int& idealWidth,
                                                       int& idealHeight)
{
    idealWidth = 119;
    idealHeight = isSeparator ? 2 : 41;
}

// An item with text has its icon at 17 and the text at 17 + 48 + 28 = 93; one without text has the
// icon centred. Separators and whatever else the background helper finishes by itself end at the
// first return.
void CompositionLookAndFeel::drawPopupMenuItem(juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                               bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                               const juce::String& text, const juce::String&, const juce::Drawable* icon,
                                               const juce::Colour*)
{
    if (drawPopupItemBackground(*this, g, area, isSeparator, isActive, isHighlighted))
        return;
    g.setColour(popupItemTextColour(*this, isTicked, juce::Colour(0xffffff00), isActive));
    const int w = area.getWidth(), h = area.getHeight();
    const float iconY = (float) area.getY() + (float) (h - 27) / 2.0f;
    if (text.isNotEmpty())
    {
        // A row narrower than 65 pixels cannot hold the margin and the icon, so the icon moves
        // left by half of what is missing: at 51 wide 14 are missing and it starts at 10, not 17.
        const int lack = std::max(0, 17 + 48 - w);
        const float iconX = (float) (area.getX() + 17 - lack / 2);
        if (icon != nullptr)
            icon->drawWithin(g, { iconX, iconY, 48.0f, 27.0f }, juce::RectanglePlacement::centred, 1.0f);
        const int textX = (int) iconX + 48 + 28;
        g.setFont(getPopupMenuFont());
        g.drawText(text, juce::Rectangle<int>(textX, area.getY(), std::max(0, area.getRight() - textX), h),
                   juce::Justification::centredLeft, true);
    }
    else if (icon != nullptr)
        icon->drawWithin(g, { (float) area.getX() + (float) (w - 48) / 2.0f, iconY, 48.0f, 27.0f },
                         juce::RectanglePlacement::centred, 1.0f);
    if (hasSubMenu && subMenuArrow != nullptr)
        subMenuArrow->drawWithin(g, { (float) (area.getRight() - 15 - 7), (float) area.getY() + (float) (h - 10) / 2.0f,
                                      7.0f, 10.0f },
                                 juce::RectanglePlacement::centred, 1.0f);
}

void CompositionLookAndFeel::drawLinearSliderBackground(juce::Graphics& g, int x, int y, int width, int height, float,
                                                        float, float, const juce::Slider::SliderStyle,
                                                        juce::Slider& slider)
{
    // The box fills the whole slider: a grey shape with a black one inset by 1 pixel leaves a thin
    // border. Only the track below uses the x and width passed in.
    const auto bounds = slider.getLocalBounds().toFloat();
    g.setColour(juce::Colour(0xff383838));
    g.fillRoundedRectangle(bounds, 3.5f);
    g.setColour(juce::Colours::black);
    g.fillRoundedRectangle(bounds.getX() + 1.0f, bounds.getY() + 1.0f, std::max(0.0f, bounds.getWidth() - 2.0f),
                           std::max(0.0f, bounds.getHeight() - 2.0f), 3.5f);
    g.setColour(juce::Colour(0xff383838));
    g.fillRoundedRectangle((float) x, (float) y + (float) height / 2.0f - 2.145f, (float) width, 4.29f, 2.145f);
}

void CompositionLookAndFeel::drawLinearSliderThumb(juce::Graphics& g, int, int y, int, int height, float sliderPos,
                                                   float, float, const juce::Slider::SliderStyle, juce::Slider&)
{
    // The thumb is 18 pixels shorter than the slider area, so 30 gives 12, and anything under 18
    // gives nothing. It is 8 wide, centred on the position.
    const float h = std::max(0.0f, (float) height - 18.0f);
    g.setColour(juce::Colours::white);
    g.fillRoundedRectangle(sliderPos - 4.0f, (float) y + ((float) height - h) / 2.0f, 8.0f, h, 2.0f);
}

int CompositionLookAndFeel::getSliderThumbRadius(juce::Slider&)
{
    // Twice the drawn half width of 4. The slider layout insets the track by this radius, so the
    // thumb stays clear of the border at both ends.
    return 8;
}

// ---- The panel -------------------------------------------------------------------------------

CompositionPanel::CompositionPanel(Session& s, SceneWithLayer& sc, CambrelDialogues& d)
    : session(s), scene(sc), dialogues(d), layoutSeparator(compositionGrey, FillComponent::rectangle, 3.0f),
      clock(compositionClock(s)), allowAgain(clock), self(std::make_shared<CompositionPanel*>(this))
{
    layoutLabel.setText(compositionText("LAYOUT"), juce::dontSendNotification);
    layoutLabel.setFont(makeCambrelFont(16.0f));
    layoutLabel.setColour(juce::Label::textColourId, compositionGrey);
    layoutLabel.setJustificationType(juce::Justification::centredLeft);
    selector = std::make_unique<CompositionSelector>(session, target, scene);
    addButton.setButtonText("+");
    addButton.setComponentID(cambrelOutlinedStyle);
    addButton.getProperties().set("fontSizeKey", 18.0);
    addButton.getProperties().set("cornerSizeKey", 3.0);
    addButton.setColour(juce::TextButton::textColourOffId, juce::Colours::white);
    addButton.setColour(juce::TextButton::textColourOnId, juce::Colours::white);
    addButton.setColour(juce::TextButton::buttonColourId, juce::Colours::black);
    addButton.setColour(juce::TextButton::buttonOnColourId, juce::Colours::black);
    addButton.addListener(this);
    sourcePicker = std::make_unique<LayerSourceSelector>(session, target, noticeSignal);
    bordersPanel = std::make_unique<BordersPanel>(scene.scene, shown);
    // The look is a member of this panel, so the destructor has to take it off again before the
    // member goes.
    setLookAndFeel(&look);

    connections.emplace_back(shown.changed.connect(&CompositionPanel::OnShownChanged, this));
    connections.emplace_back(allowChanges.changed.connect(&CompositionPanel::OnAllowChangesChanged, this));
    connections.emplace_back(sourcePicker->shown.changed.connect(&CompositionPanel::OnSourcePickerShownChanged, this));
    connections.emplace_back(noticeSignal.connect(&CompositionPanel::ShowNotice, this));
    // Added hidden, since OnLayoutChanged and UpdateLayers decide what a layout and scene need.
    // Only the layer area is always visible.
    for (juce::Component* c : { (juce::Component*) &layoutLabel, (juce::Component*) &layoutSeparator,
                                (juce::Component*) selector.get(), (juce::Component*) &addButton,
                                (juce::Component*) &layerArea, (juce::Component*) bordersPanel.get() })
        addChildComponent(*c);
    layerArea.setVisible(true);
}

CompositionPanel::~CompositionPanel()
{
    *self = nullptr;
    // The timer's callback captures this panel and must not fire any more.
    allowAgain.Stop();
    Unbind();
    targetChangedLink.disconnect();
    targetChangingLink.disconnect();
    connections.clear();
    // The buttons are about to be deleted, and the panel must not hear of their moves while it is
    // being torn down.
    for (auto& button : layerButtons)
        button->removeComponentListener(this);
    layerArea.removeAllChildren();
    layerButtons.clear();
    addButton.removeListener(this);
    setLookAndFeel(nullptr);
}

CambrelInfo* CompositionPanel::Bound()
{
    // May give null when the console is not present, so callers check it.
    return presentCambrelInfo(session, target.get());
}

// Drops every link before making new ones, so showing twice does not bind twice. The links to the
// old console are cut on `changing` and the new ones made on `changed`, so none of them spans two
// consoles.
void CompositionPanel::OnShownChanged(bool value)
{
    targetChangedLink.disconnect();
    targetChangingLink.disconnect();
    Unbind();
    if (! value)
        return;
    targetChangingLink = target.changing.connect([this](BaseSessionInfo::UID) { Unbind(); });
    targetChangedLink = target.changed.connect(&CompositionPanel::OnTargetChanged, this);
    OnTargetChanged(target.get());
}

void CompositionPanel::Unbind()
{
    layoutLink.disconnect();
    currentLayerLink.disconnect();
    sceneIndexLink.disconnect();
    layerLinks.clear();
    inputNameLinks.clear();
}

void CompositionPanel::OnTargetChanged(BaseSessionInfo::UID uid)
{
    // Without a console there is nothing to bind to, and the lookup below returns a reference,
    // which leaves no null to test.
    if (uid.id == BaseSessionInfo::noDevice.id)
        return;
    auto& info = findCambrelInfo(session.devices, uid);
    sceneIndexLink = scene.sceneIndex.changed.connect([this](int) { OnSceneIndexChanged(); });
    for (auto& input : info.videoSources)
        inputNameLinks.emplace_back(input.name.changed.connect([this](const juce::String&) { UpdateLayerNames(); }));
    layoutLink = scene.scene.layout.changed.connect(&CompositionPanel::OnLayoutChanged, this);
    currentLayerLink = scene.currentLayer.changed.connect(&CompositionPanel::OnCurrentLayerChanged, this);
    // Called by hand because the link reports later changes only. It sets the visibility of the
    // controls and the height for the present layout.
    OnLayoutChanged(scene.scene.layout.get());
    for (auto& layer : scene.scene.layers)
    {
        // Several layers can change in one go, so these ask for a posted rebuild instead of
        // rebuilding each time.
        layerLinks.emplace_back(layer.layerIndex.changed.connect([this](int) { RequestLayersUpdate(); }));
        layerLinks.emplace_back(layer.name.changed.connect([this](const juce::String&) { UpdateLayerNames(); }));
        layerLinks.emplace_back(layer.source.changed.connect([this](const MultiLayerSource&) { UpdateLayerNames(); }));
    }
    // A selection from the former binding would point at a layer of other content, so it is
    // cleared.
    scene.currentLayer.set(-1);
    UpdateLayers();
}

void CompositionPanel::OnSceneIndexChanged()
{
    scene.currentLayer.set(-1);
    UpdateLayers();
}

// A template shows the label, separator and selector; a custom layout shows the add button
// instead. Visibility is set before the height, because ComputeHeight adds up the visible parts.
void CompositionPanel::OnLayoutChanged(int layout)
{
    const bool custom = layout == -1;
    layoutLabel.setVisible(! custom);
    layoutSeparator.setVisible(! custom);
    selector->setVisible(! custom);
    addButton.setVisible(custom);
    // With a template the current layer is the one whose source picker is open, so a selection
    // made in the custom layout does not carry over.
    if (! custom)
        scene.currentLayer.set(-1);
    UpdateLayers();
    height.set(ComputeHeight());
    resized();
}

// Must agree with the steps in resized. A custom layout with two layers and the borders panel
// gives 9 + 33 + 66 + 98 = 206. isVisible reads each part's own flag, so this also works while the
// panel itself is hidden.
int CompositionPanel::ComputeHeight() const
{
    return 9 + (layoutLabel.isVisible() ? 19 : 0) + (layoutSeparator.isVisible() ? 1 : 0)
           + (selector->isVisible() ? 75 : 0) + (addButton.isVisible() ? 33 : 0) + 33 * (int) layerButtons.size()
           + (bordersPanel->isVisible() ? 98 : 22);
}

// Depends on the number of buttons as well as on `allowChanges`, so it runs after each rebuild and
// after each change of that flag.
void CompositionPanel::UpdateAddButton()
{
    const bool enabled = allowChanges.get() && (int) layerButtons.size() < maxUserLayers;
    addButton.setEnabled(enabled);
    addButton.setAlpha(enabled ? 1.0f : 0.5f);
}

void CompositionPanel::OnAllowChangesChanged(bool allow)
{
    UpdateAddButton();
    // Every request that changes the structure lowers the flag and so starts this timer, which
    // raises it again after structuralGuardMs. The raise comes back through this method and
    // enables the add button.
    if (! allow)
        allowAgain.Start(structuralGuardMs, [this] { allowChanges.set(true); });
}

void CompositionPanel::buttonClicked(juce::Button* button)
{
    if (button != &addButton)
        return;
    // No button is made here: the new one appears when the scene reports the layer as used and the
    // rebuild runs.
    scene.scene.addLayerRequest();
    allowChanges.set(false);
}

// Dismissing the notice rebuilds the list. After a refused drop this puts the real source name
// back on the button, which still shows the path of the refused file. The dialogue may outlast the
// panel, hence the safe pointer.
void CompositionPanel::ShowNotice(const juce::String& text)
{
    juce::Component::SafePointer<CompositionPanel> safe(this);
    dialogues.ShowOkCancel(
        text, compositionText("DISMISS"), "",
        [safe] {
            if (safe != nullptr)
                safe->UpdateLayers();
        },
        [] {}, compositionAccent, juce::Colour(0x00000000), cambrelArtwork::fromSvg(warningSvg), { 54, 47 });
}

// Layouts are numbered straight through all groups. With groups of three and two layouts, number 4
// is the second of the second group. The count starts at 0, so -1, the custom layout, finds
// nothing and gives null.
const CambrelLayout* CompositionPanel::FindLayout(const CambrelLayouts& layouts, int layout)
{
    int number = 0;
    for (const auto& group : layouts.layoutGroups)
        for (const auto& candidate : group.layouts)
            if (number++ == layout)
                return &candidate;
    return nullptr;
}

// Names by layer index. For a console scene they are reversed to match TemplateFrame: rectangles
// A, B, C give layer 0 the name C and layer 2 the name A. A custom layout or an unknown template
// gives an empty list.
juce::StringArray CompositionPanel::TemplateNames(const CambrelLayouts& layouts, int layout, int sceneIndex)
{
    juce::StringArray names;
    if (sceneIndex != -1 && layout == -1)
        return names;
    if (const auto* found = FindLayout(layouts, layout))
        for (const auto& r : found->rectangles)
            names.add(r.name);
    if (sceneIndex != -1)
    {
        juce::StringArray reversed;
        for (int i = names.size(); --i >= 0;)
            reversed.add(names[i]);
        return reversed;
    }
    return names;
}

// Searched by layer index, because unused layers have no button and the position in the list can
// differ from the index.
CompositionPanel::LayerButton* CompositionPanel::ButtonOfLayer(int layer) const
{
    for (const auto& button : layerButtons)
        if (button->layerIndex == layer)
            return button.get();
    return nullptr;
}

// Gathers any number of changes into one rebuild on a later message. The delay also matters
// because a rebuild deletes the buttons, and the change may come from a handler of one of them.
// The callback holds only a weak pointer to a cell that the destructor sets to null, so a late
// message does nothing.
void CompositionPanel::RequestLayersUpdate()
{
    if (rebuildPosted)
        return;
    rebuildPosted = true;
    std::weak_ptr<CompositionPanel*> weak = self;
    juce::MessageManager::callAsync([weak] {
        auto owner = weak.lock();
        if (owner == nullptr || *owner == nullptr)
            return;
        (*owner)->rebuildPosted = false;
        (*owner)->UpdateLayers();
    });
}

// Deletes every button, so code that can lead here from within a button must not touch that button
// afterwards without a safe pointer.
void CompositionPanel::UpdateLayers()
{
    for (auto& button : layerButtons)
        button->removeComponentListener(this);
    layerArea.removeAllChildren();
    layerButtons.clear();

    auto& layers = scene.scene.layers;
    // Counted before any button is made, since each button needs the total to know whether it can
    // be moved.
    unsigned long n = 0;
    for (const auto& layer : layers)
        if (layer.layerIndex.get() != -1)
            ++n;
    const int layout = scene.scene.layout.get();
    const int sceneIndex = scene.sceneIndex.get();
    const auto& templates = Session::GetCambrelLayouts(session.devices.begin(), session.devices.end(), target.get());
    const auto names = TemplateNames(templates, layout, sceneIndex);

    for (int k = 0; k < CambrelInfo::Scene::numLayers; ++k)
    {
        if (layers[(size_t) k].layerIndex.get() == -1)
            continue;
        auto button = std::make_unique<LayerButton>(k < names.size() ? names[k] : juce::String(), compositionAccent,
                                                    allowChanges, scene.scene.layout, dragger, constrainer, n, k);
        auto* b = button.get();
        b->deleteClicked.connect([this, k] {
            // The selection goes before the request, so the transform editor is not left on a
            // layer that is being removed.
            if (k == scene.currentLayer.get())
                scene.currentLayer.set(-1);
            scene.scene.deleteLayerRequest(k);
            allowChanges.set(false);
        });
        b->editClicked.connect([this, k] { OpenSourcePicker(k); });
        b->moveClicked.connect([this, k](int step) { MoveLayer(k, step); });
        b->fileDropped.connect([this, k](const juce::String& path) { SetLayerFile(k, path); });
        // Only the end of a drag matters here; its course is followed in componentMovedOrResized.
        b->dragging.changed.connect([this, k](bool on) {
            if (! on)
                FinishLayerDrag(k);
        });
        b->hoverStarted.connect([this, k] { scene.hoveredLayer.set(k); });
        b->hoverEnded.connect([this] { scene.hoveredLayer.set(-1); });
        // With a custom layout a click selects the layer, and the right button also opens its
        // source picker. With a template, where layers cannot be selected for editing, any click
        // opens the picker.
        b->onClick = [this, k] {
            if (scene.scene.layout.get() == -1)
            {
                scene.currentLayer.set(k);
                if (juce::ModifierKeys::currentModifiers.isRightButtonDown())
                    OpenSourcePicker(k);
            }
            else
                OpenSourcePicker(k);
        };
        b->UpdateForLayout(layout);
        b->setVisible(true);
        layerArea.addAndMakeVisible(*b);
        layerButtons.push_back(std::move(button));
    }
    // In a template of a console scene the last layer heads the column, which undoes the reversal
    // of the names. With three layers, layer 0 gets place 2 and the last rectangle's name, so the
    // names read downwards in template order.
    const bool lastOnTop = layout != -1 && sceneIndex != -1;
    for (size_t i = 0; i < layerButtons.size(); ++i)
    {
        layerButtons[i]->place.set(lastOnTop ? (int) (layerButtons.size() - 1 - i) : (int) i);
        layerButtons[i]->addComponentListener(this);
    }
    bordersPanel->setVisible(sceneIndex != -1);
    // New buttons know nothing of the selection, so it is applied again.
    OnCurrentLayerChanged(scene.currentLayer.get());
    UpdateLayerNames();
    UpdateAddButton();
    height.set(ComputeHeight());
    // Called outright, because JUCE calls it only on a change of size, and new buttons need bounds
    // even if the height stays the same.
    resized();
}

// A media file is named by its own text, a media button or video input by the console's name for
// it. Whatever yields no name shows as "-".
void CompositionPanel::UpdateLayerNames()
{
    auto& info = findCambrelInfo(session.devices, target.get());
    for (auto& button : layerButtons)
    {
        // Each button names the source of its own layer.
        const auto* layer = info.inRange(button->layerIndex, CambrelInfo::Scene::numLayers)
                                ? &scene.scene.layers[(size_t) button->layerIndex]
                                : nullptr;
        juce::String name;
        if (layer != nullptr)
        {
            const auto source = layer->source.get();
            // As an unsigned number a negative index becomes huge, so the one comparison with the
            // upper limit rejects it as well.
            const auto index = (unsigned) source.index;
            if (source.type == MultiLayerSource::Type::mediaFile)
                name = multiLayerSourceToText(source);
            else if (source.type == MultiLayerSource::Type::mediaButton && index < (unsigned) CambrelInfo::numMediaScenes)
                name = info.mediaScenes[index].name.get();
            else if (source.type == MultiLayerSource::Type::videoInput && index < (unsigned) CambrelInfo::numVideoSources)
                name = info.videoSources[index].name.get();
        }
        button->sourceName.set(name.isEmpty() ? juce::String("-") : name);
    }
}

void CompositionPanel::OnCurrentLayerChanged(int layer)
{
    // Selection is shown only for a custom layout of a console scene. A layer of -1 matches no
    // button and clears them all.
    const bool showSelection = scene.scene.layout.get() == -1 && scene.sceneIndex.get() != -1;
    for (auto& button : layerButtons)
        button->selected.set(showSelection && button->layerIndex == layer);
}

// With a template, the layer being given a source is current while the picker is open, which makes
// the display outline its frame. With a custom layout the selection is left alone.
void CompositionPanel::OnSourcePickerShownChanged(bool value)
{
    if (scene.scene.layout.get() == -1)
        return;
    scene.currentLayer.set(value ? sourcePicker->layerIndex : -1);
}

void CompositionPanel::OpenSourcePicker(int layer)
{
    sourcePicker->sceneIndex = scene.sceneIndex.get();
    // Set before the picker is shown, because OnSourcePickerShownChanged reads this index as it
    // opens.
    sourcePicker->layerIndex = layer;
    sourcePicker->ShowAt(ButtonOfLayer(layer));
}

void CompositionPanel::SetLayerFile(int layer, const juce::String& path)
{
    auto* info = Bound();
    if (info == nullptr || ! CambrelInfo::inRange(layer, CambrelInfo::Scene::numLayers))
        return;
    // An empty answer means the file may be used; anything else is the text to show, and the layer
    // keeps its source.
    const auto refusal = LayerSourceSelector::ResolveSourceName(*info, MultiLayerSource::Type::mediaFile, path,
                                                                scene.sceneIndex.get(), layer);
    if (refusal.isNotEmpty())
    {
        noticeSignal(refusal);
        return;
    }
    MultiLayerSource source;
    source.type = MultiLayerSource::Type::mediaFile;
    source.index = 0;
    source.text = path;
    scene.scene.layers[(size_t) layer].source.set(source);
}

// Reorders the column while a button is dragged. Setting the other buttons' bounds below calls
// this again for each, but they are not being dragged, so the first check ends it there.
void CompositionPanel::componentMovedOrResized(juce::Component& component, bool wasMoved, bool)
{
    auto* dragged = dynamic_cast<LayerButton*>(&component);
    if (! wasMoved || dragged == nullptr || ! dragged->dragging.get())
        return;
    const int y = dragged->getY();
    const bool up = y < lastDragY;
    lastDragY = y;
    std::map<int, size_t> order;
    // Moving up, the dragged button counts by its top and the others by their bottom; moving down
    // it is the other way round. So it changes places as soon as it begins to overlap a neighbour:
    // going up with its top at 50, it passes the one whose bottom is at 66.
    for (size_t i = 0; i < layerButtons.size(); ++i)
    {
        auto& b = *layerButtons[i];
        int key;
        if (&b == dragged)
            key = up ? b.getY() : b.getBottom();
        else
            key = up ? b.getBottom() : b.getY();
        // Keys in the map must differ, or one button would replace another and lose its place. A
        // taken key moves on by one in the direction of the drag.
        while (order.count(key) != 0)
            key += up ? -1 : 1;
        order[key] = i;
    }
    int p = 0;
    for (const auto& [key, i] : order)
        layerButtons[i]->place.set(p++);
    // Moves the others to their new places; the dragged button is skipped there and stays under
    // the pointer.
    resized();
}

void CompositionPanel::FinishLayerDrag(int layer)
{
    // Indices may shift with the move, so no layer stays selected. The last height is forgotten
    // too, so that the next drag is not compared with this one.
    scene.currentLayer.set(-1);
    lastDragY = -1;
    auto* dragged = ButtonOfLayer(layer);
    if (dragged == nullptr)
        return;
    std::vector<LayerButton*> byTop;
    for (auto& b : layerButtons)
        byTop.push_back(b.get());
    // Sorted by height on screen; at equal heights the dragged button comes after the other, so
    // the order stays definite.
    std::stable_sort(byTop.begin(), byTop.end(), [dragged](LayerButton* a, LayerButton* b) {
        if (a->getY() != b->getY())
            return a->getY() < b->getY();
        return a != dragged && b == dragged;
    });
    const int p = (int) (std::find(byTop.begin(), byTop.end(), dragged) - byTop.begin());
    // Dropped where it began: no request is sent, the places return to list order, and the layout
    // puts the button back in its row.
    if (p == layer)
    {
        for (size_t i = 0; i < layerButtons.size(); ++i)
            layerButtons[i]->place.set((int) i);
        resized();
        return;
    }
    // The pair is the layer and the place it goes to: layer 2 dropped at the top sends (2, 0).
    scene.scene.moveLayerRequest(std::pair<int, int>(layer, p));
    allowChanges.set(false);
}

void CompositionPanel::MoveLayer(int layer, int step)
{
    auto* button = ButtonOfLayer(layer);
    // The menu may have been open while another request barred changes, so the flag is checked
    // again at the moment of the choice.
    if (button == nullptr || ! allowChanges.get())
        return;
    std::vector<LayerButton*> byTop;
    for (auto& b : layerButtons)
        byTop.push_back(b.get());
    std::stable_sort(byTop.begin(), byTop.end(), [](LayerButton* a, LayerButton* b) { return a->getY() < b->getY(); });
    // The present row plus the step: layer 1 in the second of three rows with step -1 gives 0 and
    // sends (1, 0). A step off either end is ignored.
    const int p = (int) (std::find(byTop.begin(), byTop.end(), button) - byTop.begin()) + step;
    if (p < 0 || p >= (int) byTop.size() || p == layer)
        return;
    // As a drag that ends at place p.
    scene.currentLayer.set(-1);
    scene.scene.moveLayerRequest(std::pair<int, int>(layer, p));
    allowChanges.set(false);
}

// Stacks the visible parts from the top, each adding the height that ComputeHeight counts for it.
void CompositionPanel::resized()
{
    const int w = std::max(0, getWidth() - 2);
    int y = 0;
    if (layoutLabel.isVisible())
    {
        layoutLabel.setBounds(0, 0, w, 19);
        y = 19;
    }
    if (layoutSeparator.isVisible())
    {
        layoutSeparator.setBounds(0, y, w, 1);
        y += 1;
    }
    if (selector->isVisible())
    {
        selector->setBounds(0, y + 12, w, 63);
        y += 75;
    }
    if (addButton.isVisible())
    {
        addButton.setBounds(0, y + 9, w, 24);
        y += 33;
    }
    const int n = (int) layerButtons.size();
    // Rows are 33 apart and 24 high after a gap of 9, so place 2 starts at 75 and ends at 99. A
    // dragged button is left to the dragger, and one without a place is not laid out.
    for (auto& button : layerButtons)
        if (! button->dragging.get() && button->place.get() >= 0)
            button->setBounds(0, 33 * button->place.get() + 9, w, 24);
    layerArea.setBounds(0, y, w, 33 * n);
    // The amounts are at least as large as a button, so a dragged one must stay wholly inside the
    // layer area. As it is just as wide as that area, it can only move up and down.
    constrainer.setMinimumOnscreenAmounts(33 * n, w, 33 * n, w);
    if (bordersPanel->isVisible())
        bordersPanel->setBounds(0, y + 33 * n + 13, w, 76);
}

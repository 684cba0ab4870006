// The composition editor's template chooser and its borders section with the colour swatches.
#include "ui/kit/AccessibleControl.h"
#include "ui/videoconsole/sceneeditor/CompositionPanel.h"

#include "session/Session.h"
#include "ui/kit/CallOut.h"
#include "ui/videoconsole/CambrelArtwork.h"
#include "ui/videoconsole/CambrelFont.h"
#include "ui/videoconsole/CambrelTarget.h"

namespace {

// The column's texts, from the text table, in the capitals of the console's own screens.
juce::String bordersText(const char* text)
{
    // Capitals are applied after the lookup, so the translated text may be written in any case.
    return juce::translate(text).toUpperCase();
}

// Stands for layout -1, both in the closed chooser and beside the menu's custom entry.
constexpr const char* customIconSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="49" height="28" viewBox="0 0 49 28">
<rect x="0.75" y="0.75" width="47.5" height="26.5" fill="#000000" stroke="#CE40B7" stroke-width="1.5"/>
<path fill="#CE40B7" d="M14 20h21v2H14zm2-2v2h1v-2zm4 0v2h1v-2zm4-1v3h1v-3zm4 1v2h1v-2zm4 0v2h1v-2zM27 6l3 3-9 9h-3v-3z"/></svg>)";

std::unique_ptr<juce::Drawable> selectorArrow(bool open)
{
    // The artwork is recoloured from black to white because it sits on the chooser's dark box. It
    // may be null, and paint then leaves the arrow out.
    auto d = open ? cambrelArtwork::arrowDown() : cambrelArtwork::arrowRight();
    if (d != nullptr)
        d->replaceColour(juce::Colours::black, juce::Colours::white);
    return d;
}

} // namespace

// ---- Template chooser ------------------------------------------------------------------------

CompositionPanel::CompositionSelector::CompositionSelector(Session& s, Property_Base<BaseSessionInfo::UID>& t,
                                                           SceneWithLayer& sc)
    : session(s), target(t), scene(sc), arrowIcon(selectorArrow(false)),
      self(std::make_shared<CompositionSelector*>(this))
{
    targetLink = target.changed.connect(&CompositionSelector::OnTargetChanged, this);
    menuOpenLink = menuOpen.changed.connect(&CompositionSelector::OnMenuOpenChanged, this);
}

// The shared slot holds a pointer to this selector, and a menu callback keeps only a weak
// reference to it. Emptying the slot also covers a callback that has already locked it, which
// would otherwise still read the old pointer.
CompositionPanel::CompositionSelector::~CompositionSelector()
{
    *self = nullptr;
}

void CompositionPanel::CompositionSelector::OnTargetChanged(BaseSessionInfo::UID uid)
{
    // Both links go first, so that nothing from the previous target redraws the icon. Without a
    // device the selector stays unlinked and keeps the icon it had.
    layoutLink.disconnect();
    layoutsLink.disconnect();
    if (uid == BaseSessionInfo::noDevice)
        return;
    layoutLink = scene.scene.layout.changed.connect(&CompositionSelector::ShowLayout, this);
    auto& entry = session.FindDevice(uid);
    // The entry is used only if it really carries the uid asked for. Once that console's
    // connection is established, the icon is looked up again for the same layout number.
    if (entry.info.uid == uid)
        layoutsLink = entry.info.cambrelInfo.connectionEstablished.connect([this] { ShowLayout(scene.scene.layout.get()); });
    ShowLayout(scene.scene.layout.get());
}

// Layout -1 is the custom arrangement; other numbers are looked up among the target's layouts. A
// number that isn't found leaves the icon empty, and paint shows just the box and arrow.
void CompositionPanel::CompositionSelector::ShowLayout(int layout)
{
    layoutIcon.reset();
    if (layout == -1)
        layoutIcon = cambrelArtwork::fromSvg(customIconSvg);
    else if (const auto* found = FindLayout(
                 Session::GetCambrelLayouts(session.devices.begin(), session.devices.end(), target.get()), layout))
        layoutIcon = cambrelArtwork::fromSvgText(found->icon);
    repaint();
}

void CompositionPanel::CompositionSelector::OnMenuOpenChanged(bool open)
{
    arrowIcon = selectorArrow(open);
    repaint();
}

juce::PopupMenu CompositionPanel::CompositionSelector::BuildMenu()
{
    juce::PopupMenu menu;
    auto* look = &getLookAndFeel();
    menu.setLookAndFeel(look);
    const auto uid = target.get();
    const int current = scene.scene.layout.get();
    const auto& layouts = Session::GetCambrelLayouts(session.devices.begin(), session.devices.end(), uid);
    // Counts layouts across all groups, because the scene stores a single number. With groups of 3
    // and 4 layouts, the second group's first entry is layout 3.
    int flat = 0;
    for (const auto& group : layouts.layoutGroups)
    {
        juce::PopupMenu sub;
        sub.setLookAndFeel(look);
        bool holdsCurrent = false;
        for (const auto& layout : group.layouts)
        {
            juce::PopupMenu::Item item;
            // Shifted by one because a popup menu reports 0 when it is dismissed; layout 0 would
            // look like no choice. OnResult takes the one off again.
            item.itemID = flat + 1;
            item.isEnabled = true;
            item.isTicked = flat == current;
            item.image = cambrelArtwork::fromSvgText(layout.icon);
            // Remembers that the ticked layout is in this group, so the group's own entry is
            // ticked too and the choice can be found without opening each submenu.
            holdsCurrent = holdsCurrent || flat == current;
            sub.addItem(std::move(item));
            ++flat;
        }
        std::unique_ptr<juce::Drawable> groupIcon;
        // A group borrows the picture of its first layout; the check keeps front() from being
        // called on an empty list.
        if (! group.layouts.empty())
            groupIcon = cambrelArtwork::fromSvgText(group.layouts.front().icon);
        menu.addSubMenu(group.name, sub, true, std::move(groupIcon), holdsCurrent);
    }
    const bool present = uid != BaseSessionInfo::noDevice;
    // The cast tests 0 to 6 in one comparison, as a negative selection turns into a huge number
    // and fails. The device test comes first, so the console's record isn't looked up without a
    // device.
    if (present && (unsigned) findCambrelInfo(session.devices, uid).selection.get() <= 6u)
    {
        juce::PopupMenu::Item item;
        // This id must differ from 0 and from every layout's number plus one, since OnResult tells
        // the entries apart by id alone.
        item.itemID = customResult;
        item.text = bordersText("CUSTOM");
        item.isTicked = current == -1;
        item.image = cambrelArtwork::fromSvg(customIconSvg);
        menu.addItem(std::move(item));
    }
    return menu;
}

void CompositionPanel::CompositionSelector::mouseDown(const juce::MouseEvent& e)
{
    // Presses in the top 20 pixels don't open the menu. The position is rounded first: 19.4 counts
    // as 19 and is ignored, 19.6 counts as 20 and opens it.
    if (juce::roundToInt(e.position.y) >= 20)
        ShowMenu();
}

std::unique_ptr<juce::AccessibilityHandler> CompositionPanel::CompositionSelector::createAccessibilityHandler()
{
    return AccessibleControl::selector(juce::translate("Composition"), [this] { ShowMenu(); }).handlerFor(*this);
}

void CompositionPanel::CompositionSelector::ShowMenu()
{
    auto menu = BuildMenu();
    auto options = juce::PopupMenu::Options().withTargetComponent(this).withItemThatMustBeVisible(0).withMinimumWidth(
        getWidth());
    // Turns the arrow down before the menu appears. OnResult sets it back, so each way out of the
    // callback with a living selector has to go through there.
    menuOpen.set(true);
    std::weak_ptr<CompositionSelector*> weak = self;
    // Runs after this method has returned, possibly when the selector is gone. The locked copy
    // keeps the slot alive during the call, and the second test catches a slot already emptied.
    menu.showMenuAsync(options, [weak](int result) {
        auto owner = weak.lock();
        if (owner != nullptr && *owner != nullptr)
            (*owner)->OnResult(result);
    });
}

// A result of 0, the menu dismissed, changes no layout but still closes the arrow.
void CompositionPanel::CompositionSelector::OnResult(int result)
{
    bool chosen = false;
    if (result == customResult)
    {
        scene.scene.layout.set(-1);
        chosen = true;
    }
    else if (result >= 1)
    {
        // Undoes the shift made in BuildMenu: result 4 is layout 3.
        scene.scene.layout.set(result - 1);
        chosen = true;
    }
    // The choice goes straight to the console only while the scene's index is -1 and it isn't
    // being relinked. In other cases only the scene's own layout property is set here. The console
    // may also have gone while the menu was open, hence the lookup for a present one.
    if (chosen && ! scene.relinking && scene.sceneIndex.get() == -1)
        if (auto* info = presentCambrelInfo(session, target.get()))
            info->pipLayoutType.set(scene.scene.layout.get());
    menuOpen.set(false);
}

void CompositionPanel::CompositionSelector::paint(juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    g.setColour(juce::Colour(0xff2c2c2c));
    g.fillRoundedRectangle(bounds, 3.0f);
    if (layoutIcon != nullptr)
        layoutIcon->drawWithin(g, juce::Rectangle<float>(80.0f, 45.0f).withCentre(bounds.getCentre()),
                               juce::RectanglePlacement::centred, 1.0f);
    if (arrowIcon != nullptr)
    {
        const bool open = menuOpen.get();
        // The two arrows swap width and height. The right margins of 11 and 12 make up for it: 11
        // + 5 and 12 + 4 both put the centre 16 pixels from the edge, so the arrow turns in place.
        const float w = open ? 10.0f : 8.0f, h = open ? 8.0f : 10.0f;
        const float right = bounds.getRight() - (open ? 11.0f : 12.0f);
        arrowIcon->drawWithin(g, { right - w, bounds.getCentreY() - h / 2.0f, w, h }, juce::RectanglePlacement::centred,
                              1.0f);
    }
}

// ---- Swatches ----------------------------------------------------------------------------------

const juce::Colour CompositionPanel::ColourPicker::palette[20] = {
    juce::Colour(0xff92e8e8), juce::Colour(0xff80e5b1), juce::Colour(0xffffe6a2), juce::Colour(0xffffc67b),
    juce::Colour(0xfff1a099), juce::Colour(0xff25d2d1), juce::Colour(0xff01cc63), juce::Colour(0xffffcd45),
    juce::Colour(0xffff8d00), juce::Colour(0xffe44234), juce::Colour(0xff167e7d), juce::Colour(0xff007a3b),
    juce::Colour(0xffd69a00), juce::Colour(0xffb54800), juce::Colour(0xff88271f), juce::Colour(0xffffffff),
    juce::Colour(0xffcdcdcd), juce::Colour(0xff9c9c9c), juce::Colour(0xff2c2c2c), juce::Colour(0xff000000),
};

// The button's text is the colour as eight hex digits, alpha included, such as "FF92E8E8". It
// isn't painted, as paintButton draws colour alone.
CompositionPanel::SwatchButton::SwatchButton(juce::Colour c) : juce::Button(c.toDisplayString(true)), colour(c)
{
    selectedLink = selected.changed.connect([this](bool) { repaint(); });
}

CompositionPanel::SwatchButton::~SwatchButton() = default;

void CompositionPanel::SwatchButton::paintButton(juce::Graphics& g, bool highlighted, bool)
{
    auto area = getLocalBounds();
    if (selected.get())
    {
        // Selection is a frame made by filling everything and painting the colour 2 pixels further
        // in: a 28 pixel swatch keeps 24 of its own colour.
        g.fillAll(juce::Colour(0xff1fd6ef));
        area = area.reduced(2);
    }
    auto fill = colour;
    if (highlighted)
        fill = juce::Colour::fromFloatRGBA(colour.getFloatRed() * 0.71428573f, colour.getFloatGreen() * 0.71428573f,
                                           colour.getFloatBlue() * 0.71428573f, colour.getFloatAlpha());
    g.setColour(fill);
    g.fillRect(area);
}

CompositionPanel::ColourPicker::ColourPicker(Property_Base<juce::Colour>& c) : colour(c)
{
    setLookAndFeel(&look);
    for (const auto& swatchColour : palette)
    {
        auto swatch = std::make_unique<SwatchButton>(swatchColour);
        auto* s = swatch.get();
        // The raw pointer stays valid because the picker owns its swatches. The picker may also be
        // outside a call-out, so the box is looked up at each click. Dismissing only posts a
        // message, so the button isn't torn down inside its own click.
        s->onClick = [this, s] {
            colour.set(s->colour);
            if (auto* box = findParentComponentOfClass<juce::CallOutBox>())
                box->dismiss();
        };
        addAndMakeVisible(*s);
        swatches.push_back(std::move(swatch));
    }
    colourLink = colour.changed.connect(&ColourPicker::OnColourChanged, this);
    // Comes after the loop because setting the size runs resized, which places the swatches made
    // so far.
    setSize(width, height);
}

CompositionPanel::ColourPicker::~ColourPicker()
{
    // The look is a member of the picker, so the component has to let go of it before members are
    // destroyed.
    setLookAndFeel(nullptr);
}

void CompositionPanel::ColourPicker::OnColourChanged(juce::Colour value)
{
    // Compares alpha as well. The palette's colours all differ, so at most one swatch is marked,
    // and a colour outside the palette clears the mark.
    for (auto& swatch : swatches)
        swatch->selected.set(swatch->colour.getARGB() == value.getARGB());
}

void CompositionPanel::ColourPicker::paint(juce::Graphics& g)
{
    g.setColour(juce::Colour(0xff383838));
    g.fillRoundedRectangle(getLocalBounds().toFloat(), 3.0f);
}

void CompositionPanel::ColourPicker::resized()
{
    // Rounds up to full rows of five: 20 swatches give 24 / 5 = 4, and 21 would give 5.
    const int rows = ((int) swatches.size() + 4) / 5;
    // What remains after the margins of 14 and five swatches of 28 is shared among four gaps. A
    // width of 208 leaves 40, a gap of 10, and the last swatch ends at 194, again 14 from the
    // edge.
    const int columnGap = (getWidth() - 28 - 140) / 4;
    // A single row has no gaps, and the test avoids dividing by zero.
    const int rowGap = rows > 1 ? (getHeight() - 40 - 28 * rows) / (rows - 1) : 0;
    for (size_t i = 0; i < swatches.size(); ++i)
    {
        const int c = (int) i % 5, r = (int) i / 5;
        swatches[i]->setBounds(14 + c * (28 + columnGap), 20 + r * (28 + rowGap), 28, 28);
    }
}

// ---- Borders -----------------------------------------------------------------------------------

CompositionPanel::BordersPanel::BordersPanel(CambrelInfo::Scene& sc, Property_Base<bool>& shown)
    : scene(sc), separator(juce::Colour(0xff6c6c6c), FillComponent::rectangle, 3.0f), picker(scene.borderColour),
      sizeSpinner(scene.borderSize, bordersText("SIZE"), 1, 100)
{
    title.setText(bordersText("BORDERS"), juce::dontSendNotification);
    title.setFont(makeCambrelFont(16.0f));
    title.setColour(juce::Label::textColourId, juce::Colour(0xff6c6c6c));
    title.setJustificationType(juce::Justification::centredLeft);
    applyToggle.text.set(bordersText("APPLY BORDERS"));
    colourLabel.setText(bordersText("COLOUR"), juce::dontSendNotification);
    colourLabel.setFont(makeCambrelFont(16.0f));
    colourLabel.setJustificationType(juce::Justification::centredLeft);
    for (juce::Component* c : { (juce::Component*) &title, (juce::Component*) &separator, (juce::Component*) &applyToggle,
                                (juce::Component*) &colourLabel, (juce::Component*) &colourButton,
                                (juce::Component*) &sizeSpinner })
        addAndMakeVisible(*c);

    // The size is held while it is dragged, so that the console receives the final size once.
    scene.borderHold.set(sizeSpinner.dragging.get());
    heldLink = sizeSpinner.dragging.changed.connect([this](bool held) { scene.borderHold.setAlways(held); });
    shownLink = shown.changed.connect(&BordersPanel::OnShownChanged, this);
    colourButton.onClick = [this] { OpenPicker(); };
    // Read by its caption: the swatch has no text of its own.
    colourButton.setTitle(bordersText("BORDERS") + " " + bordersText("COLOUR"));
}

CompositionPanel::BordersPanel::~BordersPanel()
{
    // The box is dismissed by a message and can outlive this panel, while its look belongs to the
    // picker, a member here. The look is therefore taken away before the picker is destroyed.
    if (openBox != nullptr)
    {
        openBox->setLookAndFeel(nullptr);
        openBox->dismiss();
    }
    // The holder belongs to the box but the picker to this panel, so the two are separated before
    // either goes.
    if (auto* holder = picker.getParentComponent())
        holder->removeChildComponent(&picker);
    toggleLinks.clear();
}

// The controls follow the scene only while the panel is shown. The old links are dropped in both
// cases, so being told "shown" twice doesn't connect anything twice.
void CompositionPanel::BordersPanel::OnShownChanged(bool shown)
{
    enableLink.disconnect();
    colourLink.disconnect();
    toggleLinks.clear();
    if (! shown)
        return;
    chain(scene.borderEnable, applyToggle.on, &toggleLinks);
    enableLink = scene.borderEnable.changed.connect(&BordersPanel::OnBorderEnableChanged, this);
    colourLink = scene.borderColour.changed.connect(&BordersPanel::OnBorderColourChanged, this);
    // Brings the controls up to date with whatever changed while the panel was hidden, since the
    // links report later changes.
    OnBorderEnableChanged(scene.borderEnable.get());
    OnBorderColourChanged(scene.borderColour.get());
}

// The toggle itself stays enabled, otherwise borders once switched off could not be switched on
// again.
void CompositionPanel::BordersPanel::OnBorderEnableChanged(bool enabled)
{
    colourLabel.setEnabled(enabled);
    colourButton.setEnabled(enabled);
    sizeSpinner.setEnabled(enabled);
}

void CompositionPanel::BordersPanel::OnBorderColourChanged(juce::Colour colour)
{
    // Set for both states, so the swatch shows the border colour whether the button is on or off.
    colourButton.offColour = colour;
    colourButton.onColour = colour;
    colourButton.borderColour = juce::Colours::white;
    colourButton.fillColour = juce::Colours::black;
    colourButton.repaint();
}

void CompositionPanel::BordersPanel::OpenPicker()
{
    if (openBox != nullptr)
        openBox->dismiss();
    if (auto* holder = picker.getParentComponent())
        holder->removeChildComponent(&picker);
    // A call-out owns its content and deletes it, but the picker is a member that is used again
    // each time. The plain holder is what gets handed over, and the picker is only lent to it as a
    // child. It takes the picker's size because the box is sized by its content.
    auto holder = std::make_unique<juce::Component>();
    holder->setSize(picker.getWidth(), picker.getHeight());
    picker.setVisible(true);
    holder->addAndMakeVisible(picker);
    auto& box = launchCallOut(std::move(holder), getScreenBounds());
    // Borrowed from the picker; the destructor has to take it back from a box that is still open.
    box.setLookAndFeel(&picker.look);
    box.setComponentID(cambrelNoBackgroundStyle);
    box.setArrowSize(0.0f);
    openBox = &box;
}

void CompositionPanel::BordersPanel::resized()
{
    const int W = getWidth(), H = getHeight();
    // Cuts a rectangle off at the panel's right and bottom edges, never below zero. In a panel 120
    // wide, the spinner at x = 135 would get -15 and ends up with width 0.
    auto clip = [W, H](int x, int y, int w, int h) {
        return juce::Rectangle<int>(x, y, std::max(0, std::min(w, W - x)), std::max(0, std::min(h, H - y)));
    };
    title.setBounds(clip(0, 0, W, 19));
    separator.setBounds(clip(0, 19, W, 1));
    applyToggle.setBounds(clip(0, 27, W, 20));
    colourLabel.setBounds(clip(0, 54, 70, 25));
    colourButton.setBounds(clip(75, 54, 25, 25));
    sizeSpinner.setBounds(clip(135, 54, W - 135, 25));
}

/*
 * Edits a console's auto switching: thirteen targets (seven scenes, six inputs), each with an
 * on/off link, a priority and a bit mask of linked microphones. The console's model holds the
 * truth. Clicks write into it through BoundInfo(), its change signals call the Update methods, and
 * these copy it back into the widgets without notification, so no loop arises. The mode picks one
 * of two introductory pages or the editor, and paint() draws what the widgets do not. Link rows
 * are rebuilt on change and the old ones freed asynchronously, since one may still be handling its
 * click.
 */
#include "ui/videoconsole/CambrelAutoSwitching.h"

#include "library/ApplicationSettings.h"
#include "session/Session.h"
#include "ui/kit/AccessibleControl.h"
#include "ui/kit/Fonts.h"
#include "ui/videoconsole/CambrelArtwork.h"
#include "ui/videoconsole/CambrelFont.h"
#include "ui/videoconsole/CambrelPageArtwork.h"
#include "videoconsole/model/CambrelDomains.h"
#include "videoconsole/model/PropertyLinks.h"

#include <bit>

namespace {

// The order is that of the model's links: 0 to 6 are scenes, 7 to 12 are video inputs, so index 7
// shows "1" and stands for videoSources[0].
const char* const targetCaptions[] = { "A", "B", "C", "D", "E", "F", "G", "1", "2", "3", "4", "5", "6" };

juce::Colour dimmedWhenDown(juce::Colour c, bool down)
{
    if (! down)
        return c;
    // Scales by five sevenths and drops the fraction: 0xb9 (185) becomes 132. Alpha is passed on
    // unscaled, so a pressed button stays opaque.
    const auto dim = [](juce::uint8 v) { return (juce::uint8) (int) ((float) v * 0.71428573f); };
    return juce::Colour(dim(c.getRed()), dim(c.getGreen()), dim(c.getBlue()), c.getAlpha());
}

bool autoSwitchingNoDevice(BaseSessionInfo::UID uid)
{
    return uid.value() == BaseSessionInfo::noDevice.value();
}

} // namespace

// ---- Button ---------------------------------------------------------------------------------

CambrelAutoSwitching::Button::Button(const juce::String& caption) : juce::Button(caption)
{
    setButtonText(caption);
    // Two states live side by side: selected marks the target being edited, the toggle state says
    // whether its link is on. JUCE repaints for the toggle state itself, but knows nothing of
    // selected.
    selectedLink = selected.changed.connect([this](bool) { repaint(); });
}

CambrelAutoSwitching::Button::~Button() = default;

void CambrelAutoSwitching::Button::paintButton(juce::Graphics& g, bool, bool down)
{
    const int w = getWidth(), h = getHeight();
    // The blue fills the whole button and the body is painted over it 3 pixels in, which leaves a
    // blue rim.
    if (selected.get())
    {
        g.setColour(juce::Colour(0xff0075ffu));
        g.fillRoundedRectangle(getLocalBounds().toFloat(), 3.8f);
    }
    const auto body = juce::Rectangle<int>(3, 3, w - 6, h - 6).toFloat();
    // A disabled button is a plain blank without a caption; the placeholder in the grid's last
    // cell relies on this.
    if (! isEnabled())
    {
        g.setColour(juce::Colour(0xff375266u));
        g.fillRoundedRectangle(body, 3.8f);
        return;
    }
    const bool on = getToggleState();
    g.setColour(dimmedWhenDown(juce::Colour(on ? 0xffb9c1cfu : 0xff575757u), down));
    g.fillRoundedRectangle(body, 3.8f);
    g.setColour(juce::Colour(on ? 0xff000000u : 0xffb7b7b7u));
    g.setFont(makeCambrelFont(21.13f));
    g.drawText(getButtonText(), 8, 3, w - 6, h - 6, juce::Justification::topLeft, true);
}

// ---- MinHoldToggle --------------------------------------------------------------------------

CambrelAutoSwitching::MinHoldToggle::MinHoldToggle()
{
    minHoldLink = minHold.changed.connect([this](CambrelInfo::AutoSwitchingMinHold v) { OnMinHoldChanged(v); });
    // The link reports changes only, so the starting value is drawn by hand.
    OnMinHoldChanged(minHold.get());
}

CambrelAutoSwitching::MinHoldToggle::~MinHoldToggle() = default;

void CambrelAutoSwitching::MinHoldToggle::mouseDown(const juce::MouseEvent&)
{
    Step();
}

std::unique_ptr<juce::AccessibilityHandler> CambrelAutoSwitching::MinHoldToggle::createAccessibilityHandler()
{
    // Read as what it sets, with the caption it shows as its value.
    return AccessibleControl { .role = juce::AccessibilityRole::button,
                               .title = [] { return juce::translate("Minimum hold"); },
                               .press = [this] { Step(); },
                               .value = [this] { return (double) (int) minHold.get(); },
                               .valueText = [this] { return caption; } }
        .handlerFor(*this);
}

void CambrelAutoSwitching::MinHoldToggle::Step()
{
    // The next of the three after the one shown; from none shown (a hold the console sent that
    // is none of them), the first.
    const auto shown = CambrelDomains::minHold.drawnCode(minHold.get());
    const int v = shown ? (int) *shown : -1;
    // With 0, 1 and 2 as the codes, 0 goes to 1, 1 to 2 and 2 back to 0, while -1 (none shown)
    // gives 0. Only the property is set here; OnMinHoldChanged then updates the caption and the
    // gauge.
    minHold.set((CambrelInfo::AutoSwitchingMinHold) (v >= 2 ? 0 : v + 1));
}

void CambrelAutoSwitching::MinHoldToggle::OnMinHoldChanged(CambrelInfo::AutoSwitchingMinHold value)
{
    // Cleared first, so that a value with no drawn code leaves an empty caption and no gauge
    // instead of the previous ones.
    caption = {};
    gauge.reset();
    if (const auto shown = CambrelDomains::minHold.drawnCode(value))
    {
        static const char* const captions[] = { "RELAXED", "NEUTRAL", "FAST" };
        // The code indexes the three captions, so drawnCode must stay within 0 to 2.
        const int v = (int) *shown;
        caption = captions[v];
        gauge = cambrelArtwork::holdGauge(v);
    }
    repaint();
    // Comes after the new caption is in place, as a screen reader asks for the value text through
    // the handler, which reads caption.
    AccessibleControl::changed(*this);
}

void CambrelAutoSwitching::MinHoldToggle::paint(juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    g.setColour(juce::Colour(0xff575757u));
    g.fillRoundedRectangle(getLocalBounds().toFloat(), 3.82f);
    // In the page's 161 x 35 box the gauge lands at x 123, y 6.
    if (gauge != nullptr)
        gauge->drawWithin(g, juce::Rectangle<float>((float) (w - 41 + 3), (float) (h - 23) / 2.0f, 23.0f, 23.0f),
                          juce::RectanglePlacement::centred, 1.0f);
    g.setColour(juce::Colours::white);
    g.setFont(makeCambrelFont(20.0f));
    g.drawText(caption, 0, 0, 134, h, juce::Justification::centred, false);
}

// ---- LinkItem -------------------------------------------------------------------------------

CambrelAutoSwitching::LinkItem::LinkItem(const juce::String& n) : name(n)
{
    auto cross = cambrelArtwork::removeCross();
    removeButton.setImages(cross.get());
    removeButton.setEdgeIndent(0);
    removeButton.onClick = [this] { removeRequested(); };
    removeButton.setDescription(juce::translate("Remove") + " " + name);
    // The row also listens to its button. When the pointer leaves the row straight from the
    // button, the exit goes to the button, and without this the row would stay highlighted.
    removeButton.addMouseListener(this, false);
    addAndMakeVisible(removeButton);
    enabledLink = sourceEnabled.changed.connect([this](bool) { repaint(); });
}

CambrelAutoSwitching::LinkItem::~LinkItem()
{
    // The row stops listening before the button, one of its members, is destroyed.
    removeButton.removeMouseListener(this);
}

void CambrelAutoSwitching::LinkItem::ApplyHover()
{
    // The argument true counts the children too, so the cross does not vanish when the pointer
    // moves from the row onto it. A disabled row shows no cross, which keeps its link from being
    // removed by the mouse.
    removeButton.setVisible(isMouseOverOrDragging(true) && isEnabled());
    repaint();
}

void CambrelAutoSwitching::LinkItem::mouseEnter(const juce::MouseEvent&)
{
    ApplyHover();
}

void CambrelAutoSwitching::LinkItem::mouseExit(const juce::MouseEvent&)
{
    ApplyHover();
}

void CambrelAutoSwitching::LinkItem::enablementChanged()
{
    setAlpha(isEnabled() ? 1.0f : 0.5f);
}

void CambrelAutoSwitching::LinkItem::paint(juce::Graphics& g)
{
    // The painted body is at most 45 high although the row may be 88. The strip below it is left
    // for the remove button.
    const int w = getWidth(), h = std::min(getHeight(), 45);
    const juce::uint8 grey = isMouseOverOrDragging(true) && isEnabled() ? 0x6c : 0x1f;
    // A microphone that is switched off on the console keeps its link but is drawn at half
    // strength.
    const juce::uint8 alpha = sourceEnabled.get() ? 0xff : 0x80;
    g.setColour(juce::Colour(grey, grey, grey, alpha));
    g.fillRoundedRectangle(juce::Rectangle<int>(0, 0, w, h).toFloat(), 2.0f);
    g.setColour(juce::Colour((juce::uint8) 0xff, (juce::uint8) 0xff, (juce::uint8) 0xff, alpha));
    g.setFont(makeAppFont(0, 16.0f));
    // The name may wrap to two lines, and the scale of 1 forbids squeezing the letters. In a row
    // of 142 it has 102 pixels of width.
    g.drawFittedText(name, 20, 0, std::max(w - 40, 0), h, juce::Justification::centred, 2, 1.0f);
}

// Gives the accessibility action the same way out as the cross: the chosen item runs the button's
// onClick, which raises removeRequested, and the page clears the mask bit. Dismissing the menu
// answers 0, which matches no item.
void CambrelAutoSwitching::LinkItem::showMenu()
{
    juce::PopupMenu menu;
    menu.addItem(1, removeButton.getDescription());
    juce::Component::SafePointer<LinkItem> self(this);
    menu.showMenuAsync(juce::PopupMenu::Options().withTargetComponent(this), [self](int result) {
        // The menu outlives a page that rebuilt its links meanwhile, or disabled them.
        if (self != nullptr && result == 1 && self->isEnabled())
            self->removeButton.onClick();
    });
}

std::unique_ptr<juce::AccessibilityHandler> CambrelAutoSwitching::LinkItem::createAccessibilityHandler()
{
    return AccessibleControl { .role = juce::AccessibilityRole::listItem,
                               .title = [this] { return name; },
                               .showMenu = [this] { showMenu(); } }
        .handlerFor(*this);
}

void CambrelAutoSwitching::LinkItem::resized()
{
    // For a row of 142 x 88 this is 57, 60: centred, in the space under the painted body.
    removeButton.setBounds((getWidth() - 28) / 2, getHeight() - 28, 28, 28);
}

// ---- AddLinkButton --------------------------------------------------------------------------

CambrelAutoSwitching::AddLinkButton::AddLinkButton() : juce::Button({}), plus(cambrelArtwork::plusSign())
{
    // The drawing belongs to this button alone, so recolouring it affects nothing else. It may be
    // null if the SVG failed to load, hence the tests here and in paintButton.
    if (plus != nullptr)
        plus->replaceColour(juce::Colours::black, juce::Colours::white);
}

CambrelAutoSwitching::AddLinkButton::~AddLinkButton() = default;

void CambrelAutoSwitching::AddLinkButton::enablementChanged()
{
    setAlpha(isEnabled() ? 1.0f : 0.5f);
}

void CambrelAutoSwitching::AddLinkButton::paintButton(juce::Graphics& g, bool, bool down)
{
    const int w = getWidth(), h = getHeight();
    g.setColour(juce::Colour(down ? 0xff2266b6u : 0xff308fffu));
    g.fillRoundedRectangle(getLocalBounds().toFloat(), 2.0f);
    if (plus != nullptr)
        plus->drawWithin(g, juce::Rectangle<int>((w - 15) / 2, (h - 15) / 2, 15, 15).toFloat(),
                         juce::RectanglePlacement::centred, 1.0f);
}

// ---- The page -------------------------------------------------------------------------------

CambrelAutoSwitching::CambrelAutoSwitching(Session& s, Property_Base<BaseSessionInfo::UID>& t, ApplicationSettings& a)
    : session(s), target(t), settings(a)
{
    setOpaque(true);
    // A replaceable function through which the page opens its menus. The answer comes back
    // asynchronously, perhaps after the page is gone, so the callback holds a weak pointer to
    // alive and drops the answer once that has expired.
    showMenu = [alive = std::weak_ptr<bool>(alive)](const juce::PopupMenu& menu, juce::PopupMenu::Options options,
                                                    std::function<void(int)> answer) {
        juce::PopupMenu shown(menu);
        shown.showMenuAsync(options, [alive, answer = std::move(answer)](int r) {
            if (alive.lock() != nullptr)
                answer(r);
        });
    };

    const std::pair<juce::TextButton*, const char*> introButtons[] = {
        { &skipButton, "Skip" }, { &nextButton, "Next" }, { &backButton, "Back" }, { &getStartedButton, "Get Started" }
    };
    for (const auto& [button, text] : introButtons)
    {
        button->setButtonText(juce::translate(text));
        // These buttons now point to the member look, so the destructor has to reset them before
        // look goes.
        button->setLookAndFeel(&look);
        button->getProperties().set(fontSizeKey, 18.0);
        // Both the off and the on colour get the same face, so the toggle state does not change
        // how the button looks.
        const auto face = juce::Colour(button == &getStartedButton ? 0xff308fffu : 0xff424242u);
        button->setColour(juce::TextButton::buttonColourId, face);
        button->setColour(juce::TextButton::buttonOnColourId, face);
        button->addListener(this);
        addChildComponent(*button);
    }
    dontShowToggle.setButtonText(juce::translate("Do not show again").toUpperCase());
    dontShowToggle.setLookAndFeel(&look);
    addChildComponent(dontShowToggle);

    emblem = cambrelArtwork::autoSwitchingTile();
    // The tile's black outlines and details are turned off here, once, on the page's own copy.
    if (emblem != nullptr)
        emblem->replaceColour(juce::Colours::black, juce::Colours::transparentBlack);
    hostPicture = cambrelArtwork::hostRow();
    guestPicture = cambrelArtwork::guestRow();
    hostGuestPicture = cambrelArtwork::hostGuestRow();
    devicePicture = cambrelArtwork::deviceButton();

    addChildComponent(minHoldToggle);
    for (int i = 0; i < numTargets; ++i)
    {
        // The index in targetButtons is also the index into the model's links, and buttonClicked
        // turns the button back into that index.
        targetButtons[(size_t) i] = std::make_unique<Button>(targetCaptions[i]);
        targetButtons[(size_t) i]->addListener(this);
        addChildComponent(*targetButtons[(size_t) i]);
    }
    // (The grid's empty slot: nothing to choose, nothing for a screen reader.)
    placeholder.setEnabled(false);
    placeholder.setAccessible(false);
    addChildComponent(placeholder);

    nameBadge.setLookAndFeel(&look);
    nameBadge.getProperties().set(fontSizeKey, 20.0);
    nameBadge.setColour(juce::TextButton::buttonColourId, juce::Colour(0xffd9d9d9u));
    nameBadge.setColour(juce::TextButton::buttonOnColourId, juce::Colour(0xffd9d9d9u));
    nameBadge.setColour(juce::TextButton::textColourOffId, juce::Colour(0xff000000u));
    nameBadge.setColour(juce::TextButton::textColourOnId, juce::Colour(0xff000000u));
    // The badge is a button for its looks only; clicks pass through it.
    nameBadge.setInterceptsMouseClicks(false, false);
    addChildComponent(nameBadge);

    onOffLabel.setBorderSize({ 0, 0, 0, 0 });
    onOffLabel.setFont(makeCambrelFont(20.0f));
    onOffLabel.setColour(juce::Label::textColourId, juce::Colours::white);
    onOffLabel.setJustificationType(juce::Justification::centred);
    addChildComponent(onOffLabel);

    linkSwitch.setComponentID(iosStyle);
    linkSwitch.setTitle(juce::translate("Auto Switching"));
    linkSwitch.addListener(this);
    addChildComponent(linkSwitch);
    addChildComponent(firstSeparator);

    for (auto [label, text] : { std::pair { &selectPriorityLabel, "Select Priority" }, { &audioLinksLabel, "Audio Links" } })
    {
        label->setText(juce::translate(text), juce::dontSendNotification);
        label->setBorderSize({ 0, 0, 0, 0 });
        label->setFont(makeAppFont(1, 20.0f));
        label->setColour(juce::Label::textColourId, juce::Colours::white);
        label->setJustificationType(juce::Justification::centredLeft);
    }
    addChildComponent(selectPriorityLabel);
    const std::pair<ToggleWithHold*, juce::Label*> priorities[] = { { &highToggle, &highLabel },
                                                                     { &mediumToggle, &mediumLabel },
                                                                     { &lowToggle, &lowLabel } };
    const char* const priorityTexts[] = { "High", "Medium", "Low" };
    for (int k = 0; k < 3; ++k)
    {
        auto [toggle, label] = priorities[k];
        toggle->onColour = juce::Colour(0xff1fef81u);
        // Named by the label beside it.
        toggle->setTitle(juce::translate(priorityTexts[k]));
        toggle->addListener(this);
        addChildComponent(*toggle);
        label->setText(juce::translate(priorityTexts[k]), juce::dontSendNotification);
        label->setBorderSize({ 0, 0, 0, 0 });
        label->setFont(makeAppFont(0, 20.0f));
        label->setColour(juce::Label::textColourId, juce::Colours::white);
        label->setJustificationType(juce::Justification::centred);
        // A click on the word counts as a click on its toggle: the page hears it in mouseDown().
        // The destructor removes this listener again.
        label->addMouseListener(this, false);
        addChildComponent(*label);
    }
    addChildComponent(secondSeparator);
    addChildComponent(audioLinksLabel);

    // The false keeps ownership here: linksContent is a member, and the viewport must not delete
    // it.
    linksViewport.setViewedComponent(&linksContent, false);
    linksViewport.setScrollBarsShown(false, true, false, false);
    linksViewport.setScrollBarThickness(4);
    // The horizontal bar sits at the top of the strip. Its thickness of 4 is why resized() makes
    // the viewport 4 taller than the rows and lowers the add button by 4 when the strip scrolls.
    linksViewport.setScrollBarPosition(true, false);
    linksViewport.getHorizontalScrollBar().setColour(juce::ScrollBar::thumbColourId, juce::Colour(0xff6c6c6cu));
    addChildComponent(linksViewport);
    addLinkButton.setTitle(juce::translate("Add Audio Link"));
    addLinkButton.addListener(this);
    addChildComponent(addLinkButton);

    // These links last as long as the page. Links into one console's model go into
    // deviceConnections, which OnTargetChanged empties at each change of console.
    ownConnections.emplace_back(shown.changed.connect([this](bool v) { OnShownChanged(v); }));
    ownConnections.emplace_back(mode.changed.connect([this](Mode m) { OnModeChanged(m); }));
    ownConnections.emplace_back(selectedTarget.changed.connect([this](int i) { OnSelectedTargetChanged(i); }));
    ownConnections.emplace_back(target.changed.connect([this](BaseSessionInfo::UID uid) { OnTargetChanged(uid); }));

    // The signals tell of later changes, so the first state of the widgets is set by these direct
    // calls.
    OnModeChanged(mode.get());
    UpdateTargetName();
    UpdateLinkState();
    UpdatePriority();
    UpdateLinks();
    for (int k = 0; k < numTargets; ++k)
        targetButtons[(size_t) k]->selected.set(k == selectedTarget.get());
}

CambrelAutoSwitching::~CambrelAutoSwitching()
{
    *alive = false;
    // An update still queued would free retired rows; it is withdrawn, and the rows go with the
    // members. The connections follow, so no signal can reach a half-destroyed page.
    cancelPendingUpdate();
    ownConnections.clear();
    deviceConnections.clear();
    // JUCE components keep a plain pointer to their look and feel, so it is taken back while look
    // still exists.
    for (juce::Component* c : std::initializer_list<juce::Component*> { &skipButton, &nextButton, &backButton,
                                                                        &dontShowToggle, &getStartedButton, &nameBadge })
        c->setLookAndFeel(nullptr);
    for (auto* label : { &highLabel, &mediumLabel, &lowLabel })
        label->removeMouseListener(this);
    // Detaches the rows without deleting them; linkItems and retiredLinkItems own them.
    linksContent.removeAllChildren();
}

// Tests the UID alone, which is enough for reading. Code that edits goes through BoundInfo().
bool CambrelAutoSwitching::Bound() const
{
    return ! autoSwitchingNoDevice(target.get());
}

// The console's model for editing, or nullptr. findCambrelInfo returns a reference even for a UID
// it does not know, namely the entry it gives for noDevice, so the addresses are compared. Without
// that test an edit for a console that has gone would land in the shared entry.
CambrelInfo* CambrelAutoSwitching::BoundInfo()
{
    if (! Bound())
        return nullptr;
    auto& info = findCambrelInfo(session.devices, target.get());
    if (&info == &findCambrelInfo(session.devices, BaseSessionInfo::noDevice))
        return nullptr;
    return &info;
}

void CambrelAutoSwitching::OnShownChanged(bool value)
{
    if (value)
    {
        const bool skip = settings.dontShowCambrelAutoSwitching.get();
        // The mode is chosen before the page becomes visible, so a user who opted out does not see
        // the introduction flash up. Hiding the page leaves the mode as it is.
        mode.set(skip ? Mode::Setup : Mode::Introduction);
        dontShowToggle.setToggleState(skip, juce::dontSendNotification);
    }
    setVisible(value);
}

void CambrelAutoSwitching::OnModeChanged(Mode m)
{
    // The modes own separate sets of widgets, so one pass over each set is enough. The repaint at
    // the end is needed because titles and texts are painted according to the mode.
    for (juce::Component* c : { (juce::Component*) &skipButton, (juce::Component*) &nextButton })
        c->setVisible(m == Mode::Introduction);
    for (juce::Component* c :
         { (juce::Component*) &backButton, (juce::Component*) &dontShowToggle, (juce::Component*) &getStartedButton })
        c->setVisible(m == Mode::Instructions);
    const bool setup = m == Mode::Setup;
    for (juce::Component* c : std::initializer_list<juce::Component*> {
             &minHoldToggle, &placeholder, &nameBadge, &onOffLabel, &linkSwitch, &firstSeparator, &secondSeparator,
             &selectPriorityLabel, &audioLinksLabel, &highToggle, &mediumToggle, &lowToggle, &highLabel, &mediumLabel,
             &lowLabel, &linksViewport, &linksContent, &addLinkButton })
        c->setVisible(setup);
    for (auto& b : targetButtons)
        b->setVisible(setup);
    repaint();
}

void CambrelAutoSwitching::OnSelectedTargetChanged(int i)
{
    // All four readings depend on the selected index. They clamp it to the target range, while the
    // loop below compares it as given, so an index out of range would leave no button marked.
    UpdateTargetName();
    UpdateLinkState();
    UpdatePriority();
    UpdateLinks();
    for (int k = 0; k < numTargets; ++k)
        targetButtons[(size_t) k]->selected.set(k == i);
}

void CambrelAutoSwitching::OnTargetChanged(BaseSessionInfo::UID uid)
{
    // Dropped before anything else, so the previous console can no longer move this page's
    // widgets, even when the new UID is empty.
    deviceConnections.clear();
    if (autoSwitchingNoDevice(uid))
        return;
    auto& info = findCambrelInfo(session.devices, uid);
    const bool present = &info != &findCambrelInfo(session.devices, BaseSessionInfo::noDevice);
    if (present)
        chain(info.autoSwitching.minHold, minHoldToggle.minHold, &deviceConnections);
    else
        minHoldToggle.minHold.set(info.autoSwitching.minHold.get());
    // All targets are watched, not just the selected one, because every target button shows
    // whether its own link is on.
    for (auto& link : info.autoSwitching.links)
    {
        deviceConnections.emplace_back(link.enabled.changed.connect([this](bool) { UpdateLinkState(); }));
        deviceConnections.emplace_back(
            link.priority.changed.connect([this](CambrelInfo::AutoSwitchingPriority) { UpdatePriority(); }));
        deviceConnections.emplace_back(link.linksMask.changed.connect([this](std::uint64_t) { UpdateLinks(); }));
    }
    // A source's enable flag sets how strongly its row is drawn and whether it can be added; its
    // name is the row's text.
    for (auto& source : info.audioSources)
    {
        deviceConnections.emplace_back(source.enable.changed.connect([this](bool) { UpdateLinks(); }));
        deviceConnections.emplace_back(source.name.changed.connect([this](const std::string&) { UpdateLinks(); }));
    }
    // The names matter for the badge, which shows the selected scene or input.
    for (int i = 0; i < CambrelInfo::numShowScenes; ++i)
        deviceConnections.emplace_back(
            info.scenes[(size_t) i].name.changed.connect([this](const juce::String&) { UpdateTargetName(); }));
    for (auto& video : info.videoSources)
        deviceConnections.emplace_back(video.name.changed.connect([this](const juce::String&) { UpdateTargetName(); }));
    UpdateTargetName();
    UpdateLinkState();
    UpdatePriority();
    UpdateLinks();
}

void CambrelAutoSwitching::UpdateTargetName()
{
    juce::String text;
    if (Bound())
    {
        auto& info = findCambrelInfo(session.devices, target.get());
        const int i = juce::jlimit(0, numTargets - 1, selectedTarget.get());
        // Above 6 the index is an input: 9 reads videoSources[2] and, if that has no name, gives
        // "Input 3". Index 2 reads scenes[2], or gives "Scene C".
        if (i > 6)
        {
            text = info.videoSources[(size_t) (i - 7)].name.get();
            if (text.isEmpty())
                text = juce::translate("Input ") + targetCaptions[i];
        }
        else
        {
            text = info.scenes[(size_t) i].name.get();
            if (text.isEmpty())
                text = juce::translate("Scene ") + targetCaptions[i];
        }
    }
    if (text != nameBadge.getButtonText())
    {
        nameBadge.setButtonText(text);
        nameBadge.repaint();
    }
    // The badge's width follows its text, so a new name needs a new layout.
    resized();
}

void CambrelAutoSwitching::UpdateLinkState()
{
    if (! Bound())
        return;
    auto& info = findCambrelInfo(session.devices, target.get());
    // The states are set without notification. A notified toggle would come back through
    // buttonClicked() and write to the console again.
    for (int i = 0; i < numTargets; ++i)
        targetButtons[(size_t) i]->setToggleState(info.autoSwitching.links[(size_t) i].enabled.get(),
                                                  juce::dontSendNotification);
    const int sel = juce::jlimit(0, numTargets - 1, selectedTarget.get());
    const bool e = info.autoSwitching.links[(size_t) sel].enabled.get();
    onOffLabel.setText(e ? "ON" : "OFF", juce::dontSendNotification);
    linkSwitch.setToggleState(e, juce::dontSendNotification);
    // With the link off, its priority and microphones stay readable but cannot be changed. The
    // on/off switch is left out of the list, or the link could not be turned on again.
    for (juce::Component* c : std::initializer_list<juce::Component*> { &selectPriorityLabel, &audioLinksLabel,
                                                                        &highToggle, &mediumToggle, &lowToggle,
                                                                        &highLabel, &mediumLabel, &lowLabel })
        c->setEnabled(e);
    for (auto* toggle : { &highToggle, &mediumToggle, &lowToggle })
        toggle->setAlpha(e ? 1.0f : 0.5f);
    // The rows and the add button take their enabled state from the same flag.
    UpdateLinks();
}

void CambrelAutoSwitching::UpdatePriority()
{
    if (! Bound())
        return;
    auto& info = findCambrelInfo(session.devices, target.get());
    const int sel = juce::jlimit(0, numTargets - 1, selectedTarget.get());
    // The priority's number doubles as the choice: 2 is high, 1 medium, 0 low. Exactly one of the
    // comparisons can hold, so the three toggles act as a radio group.
    const int p = (int) info.autoSwitching.links[(size_t) sel].priority.get();
    highToggle.setToggleState(p == 2, juce::dontSendNotification);
    mediumToggle.setToggleState(p == 1, juce::dontSendNotification);
    lowToggle.setToggleState(p == 0, juce::dontSendNotification);
}

void CambrelAutoSwitching::UpdateLinks()
{
    // The old rows go after the event under way: one of them may be handling its own click.
    linksContent.removeAllChildren();
    // Ownership moves to the retired list, and the components stay alive until
    // handleAsyncUpdate(). Several rebuilds in a row just lengthen that list, as pending async
    // updates are merged into one.
    for (auto& row : linkItems)
        retiredLinkItems.push_back(std::move(row));
    linkItems.clear();
    if (! retiredLinkItems.empty())
        triggerAsyncUpdate();
    if (! Bound())
    {
        resized();
        return;
    }
    auto& info = findCambrelInfo(session.devices, target.get());
    const int sel = juce::jlimit(0, numTargets - 1, selectedTarget.get());
    auto& link = info.autoSwitching.links[(size_t) sel];
    const std::uint64_t m = link.linksMask.get();
    const bool e = link.enabled.get();
    bool anyEnabled = false;
    for (int n = 0; n < CambrelInfo::numAudioSources; ++n)
    {
        auto& source = info.audioSources[(size_t) n];
        // Counted before the mask test, so sources that are not linked yet count as well: they are
        // the ones that could be added.
        anyEnabled = anyEnabled || source.enable.get();
        // Bit n stands for source n: a mask of 5 gives rows for sources 0 and 2, in that order.
        if ((m >> n & 1u) == 0)
            continue;
        auto row = std::make_unique<LinkItem>(juce::String::fromUTF8(source.name.get().c_str()));
        row->sourceEnabled.set(source.enable.get());
        // The row keeps the source's number, not its place in the strip, as the places shift with
        // every removal.
        row->removeRequested.connect([this, n] { RemoveLink(n); });
        row->setEnabled(e);
        linksContent.addAndMakeVisible(*row);
        linkItems.push_back(std::move(row));
    }
    // Bits beyond the known sources get no row, so they are masked off before counting and do not
    // use up the limit. The shift needs numAudioSources to be under 64.
    const int linked = std::popcount(m & ((std::uint64_t { 1 } << CambrelInfo::numAudioSources) - 1));
    // Adding needs both a free place and at least one source that is switched on; otherwise the
    // button is greyed even while the link is on.
    if (linked < maxLinks && anyEnabled)
    {
        addLinkButton.setEnabled(e);
        addLinkButton.setAlpha(e ? 1.0f : 0.5f);
    }
    else
    {
        addLinkButton.setEnabled(false);
        addLinkButton.setAlpha(0.5f);
    }
    resized();
}

void CambrelAutoSwitching::handleAsyncUpdate()
{
    // Runs from the message loop, after the click that caused the rebuild has returned, so no row
    // is deleted inside its own handler.
    retiredLinkItems.clear();
}

void CambrelAutoSwitching::RemoveLink(int source)
{
    auto* info = BoundInfo();
    if (info == nullptr)
        return;
    auto& mask = info->autoSwitching.links[(size_t) juce::jlimit(0, numTargets - 1, selectedTarget.get())].linksMask;
    // Clears one bit: a mask of 5 without source 2 becomes 1. The change signal rebuilds the rows
    // at once, while the removed row's click is still running.
    mask.set(mask.get() & ~(std::uint64_t { 1 } << source));
}

void CambrelAutoSwitching::AddLink(int source)
{
    auto* info = BoundInfo();
    // The range is checked before the shift, since shifting by a negative number or by 64 and more
    // is undefined.
    if (info == nullptr || source < 0 || source >= CambrelInfo::numAudioSources)
        return;
    auto& mask = info->autoSwitching.links[(size_t) juce::jlimit(0, numTargets - 1, selectedTarget.get())].linksMask;
    // Setting a bit that is already set leaves the mask as it was.
    mask.set(mask.get() | (std::uint64_t { 1 } << source));
}

void CambrelAutoSwitching::buttonClicked(juce::Button* b)
{
    if (b == &skipButton)
        return mode.set(Mode::Setup);
    if (b == &nextButton)
        return mode.set(Mode::Instructions);
    if (b == &backButton)
        return mode.set(Mode::Introduction);
    if (b == &getStartedButton)
    {
        // The choice is stored here alone: Skip goes to the same editor without touching the
        // setting.
        settings.dontShowCambrelAutoSwitching.set(dontShowToggle.getToggleState());
        return mode.set(Mode::Setup);
    }
    // Choosing a target changes the page, not the console, so it comes before the test for a bound
    // console.
    for (int i = 0; i < numTargets; ++i)
        if (b == targetButtons[(size_t) i].get())
            return selectedTarget.set(i);

    auto* info = BoundInfo();
    if (info == nullptr)
        return;
    auto& link = info->autoSwitching.links[(size_t) juce::jlimit(0, numTargets - 1, selectedTarget.get())];
    if (b == &linkSwitch)
    {
        // The new state is the opposite of the model's, not of the switch's. Reading it back on
        // the next line makes the switch follow the model, whatever the click did to its own
        // state.
        link.enabled.set(! link.enabled.get());
        linkSwitch.setToggleState(link.enabled.get(), juce::dontSendNotification);
    }
    else if (b == &highToggle || b == &mediumToggle || b == &lowToggle)
    {
        link.priority.set(b == &highToggle     ? CambrelInfo::AutoSwitchingPriority::high
                          : b == &mediumToggle ? CambrelInfo::AutoSwitchingPriority::medium
                                               : CambrelInfo::AutoSwitchingPriority::low);
        // Needed when the priority clicked is the one already held: the value does not change, yet
        // the clicked toggle may have flipped, and this puts the three back to one lit.
        UpdatePriority();
    }
    else if (b == &addLinkButton)
    {
        const auto m = link.linksMask.get();
        juce::PopupMenu menu;
        for (int n = 0; n < CambrelInfo::numAudioSources; ++n)
        {
            auto& source = info->audioSources[(size_t) n];
            // Item ids start at 1 because a dismissed menu answers 0. Sources that are off are
            // left out; those already linked are listed but greyed.
            if (source.enable.get())
                menu.addItem(n + 1, juce::String::fromUTF8(source.name.get().c_str()), (m >> n & 1u) == 0, false);
        }
        juce::Component::SafePointer<CambrelAutoSwitching> page(this);
        showMenu(menu, juce::PopupMenu::Options().withTargetComponent(&addLinkButton).withMinimumWidth(200),
                 [page](int r) {
                     // Turns the item id back into the source number, so item 1 adds source 0.
                     if (page != nullptr && r > 0)
                         page->AddLink(r - 1);
                 });
    }
}

void CambrelAutoSwitching::mouseDown(const juce::MouseEvent& e)
{
    // The listener also receives the page's own clicks, so the component that was hit decides. The
    // matching toggle is passed on as if it had been pressed.
    if (e.eventComponent == &highLabel)
        buttonClicked(&highToggle);
    else if (e.eventComponent == &mediumLabel)
        buttonClicked(&mediumToggle);
    else if (e.eventComponent == &lowLabel)
        buttonClicked(&lowToggle);
}

void CambrelAutoSwitching::resized()
{
    const int w = getWidth();
    // Skip and Back share one place, as do Next and Get Started. OnModeChanged never shows both of
    // a pair.
    skipButton.setBounds(124, 549, 134, 40);
    backButton.setBounds(124, 549, 134, 40);
    nextButton.setBounds(632, 549, 134, 40);
    getStartedButton.setBounds(632, 549, 134, 40);
    dontShowToggle.setBounds(360, 560, 170, 22);

    const int c = std::max(w - 152 - 156, 0);
    const int mw = std::min(c, 161);
    // Right-aligned to a margin of 156: at a width of 890, c is 582 and the toggle runs from 573
    // to 734.
    minHoldToggle.setBounds(152 + c - mw, 45, mw, 35);

    auto area = getLocalBounds().withTrimmedLeft(152);
    // From here the rows are cut from the top of area, so their order in the code is their order
    // on the page, and a changed height moves all that follows. With enough height, the scenes
    // start at 138, the inputs at 222, the switch row at 339, the priorities at 409 and the link
    // strip at 524.
    area.removeFromTop(std::min(area.getHeight(), 138));
    // Cells are 80 wide with gaps of 4, so seven take 584. In a narrow page the last ones shrink,
    // down to nothing.
    auto placeRow = [](juce::Rectangle<int> row, auto&& buttons) {
        for (auto* b : buttons)
        {
            b->setBounds(row.removeFromLeft(std::min(row.getWidth(), 80)));
            row.removeFromLeft(std::min(row.getWidth(), 4));
        }
    };
    auto scenes = area.removeFromTop(std::min(area.getHeight(), 75));
    area.removeFromTop(std::min(area.getHeight(), 9));
    auto inputs = area.removeFromTop(std::min(area.getHeight(), 75));
    std::vector<juce::Component*> sceneButtons, inputButtons;
    for (int i = 0; i < 7; ++i)
        sceneButtons.push_back(targetButtons[(size_t) i].get());
    for (int i = 7; i < numTargets; ++i)
        inputButtons.push_back(targetButtons[(size_t) i].get());
    // Six inputs and the placeholder make seven cells, which line up with the seven scenes above.
    inputButtons.push_back(&placeholder);
    placeRow(scenes, sceneButtons);
    placeRow(inputs, inputButtons);

    area.removeFromTop(std::min(area.getHeight(), 42));
    auto switchRow = area.removeFromTop(std::min(area.getHeight(), 33));
    switchRow.removeFromRight(std::min(switchRow.getWidth(), 157));
    // Cut from the right first: at a width of 890 the switch ends at 733 and its ON/OFF label
    // stands to its left. The badge then takes its share of what remains.
    linkSwitch.setBounds(switchRow.removeFromRight(std::min(switchRow.getWidth(), 46)).withSizeKeepingCentre(46, 26));
    onOffLabel.setBounds(switchRow.removeFromRight(std::min(switchRow.getWidth(), 70)));
    const int t = nameBadge.getBestWidthForHeight(33);
    // Text up to 127 wide gets the minimum badge of 138; from 128 on the badge is 10 wider than
    // the text, up to 400. The two cases meet at 138, so the width does not jump.
    const int badge = t < 128 ? 138 : std::min(t, 390) + 10;
    nameBadge.setBounds(switchRow.removeFromLeft(std::min(switchRow.getWidth(), badge)));

    area.removeFromTop(std::min(area.getHeight(), 17));
    firstSeparator.setBounds(area.removeFromTop(std::min(area.getHeight(), 1)).withWidth(std::min(w - 152, 590)));
    area.removeFromTop(std::min(area.getHeight(), 19));
    auto priorityRow = area.removeFromTop(std::min(area.getHeight(), 33));
    // Cuts the next piece off the left of the priority row. Calls whose result is not used are
    // gaps, so the order of the calls is the layout.
    const auto take = [&priorityRow](int width) {
        return priorityRow.removeFromLeft(std::min(priorityRow.getWidth(), width));
    };
    selectPriorityLabel.setBounds(take(138));
    take(42);
    highToggle.setBounds(take(26).withSizeKeepingCentre(26, 26));
    take(4);
    highLabel.setBounds(take(69));
    take(57);
    mediumToggle.setBounds(take(26).withSizeKeepingCentre(26, 26));
    take(17);
    mediumLabel.setBounds(take(73));
    take(40);
    lowToggle.setBounds(take(26).withSizeKeepingCentre(26, 26));
    lowLabel.setBounds(take(69));

    area.removeFromTop(std::min(area.getHeight(), 19));
    secondSeparator.setBounds(area.removeFromTop(std::min(area.getHeight(), 1)).withWidth(std::min(w - 152, 590)));
    area.removeFromTop(std::min(area.getHeight(), 17));
    audioLinksLabel.setBounds(area.removeFromTop(std::min(area.getHeight(), 33)));
    area.removeFromTop(std::min(area.getHeight(), 12));

    // The strip.
    const int r = std::min(area.getHeight(), 88);
    const int n = (int) linkItems.size();
    // Rows are 142 wide and 146 apart. The content is therefore 146 * n - 4 wide, without a gap
    // after the last row.
    for (int k = 0; k < n; ++k)
        linkItems[(size_t) k]->setBounds(146 * k, 0, 142, r);
    linksContent.setBounds(0, 0, std::max(146 * n - 4, 0), r);
    // Without rows s is -4: the viewport has no width and the add button stands at 148.
    const int s = std::min({ 146 * n - 4, w - 152, 580 });
    linksViewport.setBounds(152, area.getY(), std::max(s, 0), std::max(r + 4, 0));
    // The button follows 10 after the rows: with two of them s is 288 and it starts at 450.
    const int addX = 152 + s + (n > 0 ? 10 : 0);
    // With more than four rows the scroll bar at the top pushes them down by its 4 pixels, and the
    // button moves along to stay level.
    const int addY = area.getY() + (n > 4 ? 4 : 0);
    addLinkButton.setBounds(addX, addY, std::max(std::min(w - addX, 38), 0),
                            std::max(std::min(getHeight() - addY, 45), 0));
}

void CambrelAutoSwitching::paint(juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xff212121u), 0.0f, 0.0f, juce::Colour(0xff000000u), 0.0f,
                                           (float) h, false));
    // The page is declared opaque, so JUCE draws nothing behind it and the gradient has to cover
    // all of it.
    g.fillAll();
    const auto title = juce::translate("Auto Switching").toUpperCase();
    const auto m = mode.get();
    g.setColour(juce::Colours::white);
    if (m == Mode::Setup)
    {
        if (emblem != nullptr)
            emblem->drawWithin(g, { 152.0f, 33.0f, 58.0f, 51.0f }, juce::RectanglePlacement::centred, 1.0f);
        g.setFont(makeCambrelFont(28.0f));
        g.drawText(title, 230, 41, w - 230, 44, juce::Justification::centredLeft, true);
        // In the editor the child components draw the rest.
        return;
    }
    g.setFont(makeCambrelFont(28.0f));
    g.drawText(title, 321, 41, w - 321, 44, juce::Justification::centredLeft, true);
    // Draws text pieces as one wrapped block in a single font. Sentences and line breaks are
    // passed separately, so translations are looked up without the breaks.
    const auto paragraph = [&g](std::initializer_list<juce::String> parts, float height, juce::Justification j,
                                juce::Rectangle<float> box) {
        juce::AttributedString s;
        for (const auto& part : parts)
            s.append(part, makeCambrelFont(height), juce::Colours::white);
        s.setJustification(j);
        s.setWordWrap(juce::AttributedString::byWord);
        s.draw(g, box);
    };
    if (m == Mode::Introduction)
    {
        paragraph({ juce::translate("Link microphones to all camera angles that they appear in. Set "), "\n",
                    juce::translate("priorities to influence how frequently camera angles are used. ") },
                  20.0f, juce::Justification::centredLeft, { (float) ((w - 642) / 2), 103.0f, 642.0f, 62.0f });
        if (emblem != nullptr)
            emblem->drawWithin(g, { (float) ((w - 68) / 2), 212.0f, 68.0f, 61.0f }, juce::RectanglePlacement::centred,
                               1.0f);
        g.setFont(makeCambrelFont(20.0f));
        // Upper case is applied after translating, so the lookup uses the text as written here.
        // This column runs from 124 to 191, the priorities' from 699 to 766.
        const auto caption = [&g](const char* text, int y, int hgt, juce::Colour colour) {
            g.setColour(colour);
            g.drawText(juce::translate(text).toUpperCase(), 124, y, 67, hgt, juce::Justification::centred, false);
        };
        const auto priority = [&g](const char* text, int y, int hgt) {
            g.setColour(juce::Colour(0xff6c6c6cu));
            g.drawText(juce::translate(text).toUpperCase(), 699, y, 67, hgt, juce::Justification::centred, false);
        };
        caption("HOST", 312, 35, juce::Colours::white);
        if (hostPicture != nullptr)
            hostPicture->drawWithin(g, { 222.0f, 312.0f, 425.0f, 35.0f }, juce::RectanglePlacement::centred, 1.0f);
        priority("HIGH", 312, 35);
        caption("GUEST", 377, 35, juce::Colours::white);
        if (guestPicture != nullptr)
            guestPicture->drawWithin(g, { 222.0f, 377.0f, 425.0f, 35.0f }, juce::RectanglePlacement::centred, 1.0f);
        priority("MED", 377, 35);
        // The combined caption is three stacked lines filling 440 to 497: HOST, a plus sign and
        // GUEST. LOW is given the same 57 pixels of height, so it is centred on the group.
        caption("HOST", 440, 20, juce::Colours::white);
        g.setColour(juce::Colours::white);
        g.drawText("+", 124, 460, 67, 20, juce::Justification::centred, false);
        caption("GUEST", 483, 14, juce::Colours::white);
        if (hostGuestPicture != nullptr)
            hostGuestPicture->drawWithin(g, { 206.0f, 451.0f, 478.0f, 35.0f }, juce::RectanglePlacement::centred, 1.0f);
        priority("LOW", 440, 57);
        return;
    }
    // Reached in the Instructions mode, as the other two have returned by now.
    struct Step
    {
        int y;
        const char* head;
        const char* line1;
        const char* line2;
        int width;
    };
    // The second step's text is narrower because the device picture stands beside it: from 122
    // with a width of w - 278 it ends at w - 156, where the picture begins.
    const Step steps[] = {
        { 115, "SETUP YOUR SWITCHING PREFERENCES", "Turn on desired inputs / scenes, set priorities and link audio ",
          "channels. ", w - 122 },
        { 265, "ACTIVATE AUTO-SWITCHING", "Press and hold the AUTO button on the device. The button will ",
          "remain blue while auto-switching is active.", w - 278 },
        { 415, "DEACTIVATE AUTO-SWITCHING", "Pressing any input or scene buttons on the device will deactivate ",
          "auto-switching and return the device to manual operation.", w - 122 },
    };
    // The number is painted in its own column from 68 to 122, so the wrapped text beside it keeps
    // a straight left edge.
    for (int k = 0; k < 3; ++k)
    {
        const auto& s = steps[k];
        g.setColour(juce::Colours::white);
        g.setFont(makeCambrelFont(17.0f));
        g.drawText(juce::String(k + 1), 68, s.y, 54, 90, juce::Justification::topLeft, false);
        paragraph({ juce::translate(s.head).toUpperCase(), "\n", juce::translate(s.line1), "\n", juce::translate(s.line2) },
                  17.0f, juce::Justification::topLeft, { 122.0f, (float) s.y, (float) s.width, 90.0f });
    }
    if (devicePicture != nullptr)
        devicePicture->drawWithin(g, { (float) (w - 156), 265.0f, 91.0f, 90.0f }, juce::RectanglePlacement::centred,
                                  1.0f);
    g.setColour(juce::Colour(0xffb7b7b7u));
    // The rules lie 31 above the second and third step: 265 - 31 = 234 and 415 - 31 = 384.
    g.fillRect(68, 234, std::min(w - 68, 637), 2);
    g.fillRect(68, 384, std::min(w - 68, 637), 2);
}

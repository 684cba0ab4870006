/*
 * Shows the logo and chevron that open the console's main menu, and the about panel behind its one
 * item. A press leads to ShowMenu, which opens the menu asynchronously; its result reaches
 * OnMenuResult, which refills the panel and puts it in a call-out box over the window. The panel
 * is built once with the menu and lent to each new box, so it and its look must outlive the box.
 * shownBox keeps track of that box, so that it can be removed before a new one opens or the menu
 * goes away.
 */
#include "ui/videoconsole/CambrelMainMenu.h"

#include "core/DeviceText.h"
#include "session/Session.h"
#include "ui/kit/AccessibleControl.h"
#include "ui/kit/CallOut.h"
#include "ui/videoconsole/CambrelArtwork.h"
#include "ui/videoconsole/CambrelFont.h"
#include "update/TessivAppUpdater.h"

#include <algorithm>
#include <iterator>
#include <utility>

juce::String cambrelApplicationVersion()
{
    // There is no application object when the code runs outside a JUCE application, so the
    // updater's own version text stands in.
    if (auto* app = juce::JUCEApplicationBase::getInstance())
        return app->getApplicationVersion();
    return TessivAppUpdater::ownVersion;
}

namespace {

// The firmware version text of a registry entry: a video console's own version text, the HID
// version of any other device, nothing for the empty entry.
juce::String firmwareTextOf(const SessionInfo& info)
{
    if (info.uid == BaseSessionInfo::noDevice)
        return {};
    if (info.uid.type == BaseSessionInfo::Cambrel)
        return info.cambrelInfo.swVersion.get();
    // Joins the three numbers with dots: 1, 4 and 2 become "1.4.2".
    return juce::String(info.firmwareVersion.major) + "." + juce::String(info.firmwareVersion.minor) + "."
           + juce::String(info.firmwareVersion.patch);
}

} // namespace

CambrelMainMenu::AboutPopOver::AboutPopOver(Session& s, Property_Base<BaseSessionInfo::UID>& device)
    : session(s), windowDevice(device), look(std::make_unique<CambrelLookAndFeel>()),
      infoIcon(cambrelArtwork::infoIcon())
{
    setLookAndFeel(look.get());
    aboutText.setLineSpacing(0.0f);
    aboutText.setJustification(juce::Justification::left);
    aboutText.setWordWrap(juce::AttributedString::byWord);

    // (The console's own word, as its other windows write it: not the text table's "Close".)
    closeButton.setButtonText("CLOSE");
    closeButton.setComponentID(cambrelOutlinedStyle);
    // The outlined style picks its colour by toggle state, so both states get the same one. The
    // opaque button colours below make it a filled shape with a rim, not a bare stroke.
    closeButton.setColour(juce::TextButton::textColourOnId, juce::Colour(0xFFFF0055));
    closeButton.setColour(juce::TextButton::textColourOffId, juce::Colour(0xFFFF0055));
    closeButton.setColour(juce::TextButton::buttonColourId, juce::Colour(0xFF383838));
    closeButton.setColour(juce::TextButton::buttonOnColourId, juce::Colour(0xFF383838));
    closeButton.onClick = [this] { CloseAction(); };
    addAndMakeVisible(closeButton);
    // setSize calls resized at once, which gives the close button its place.
    setSize(402, 345);
}

CambrelMainMenu::AboutPopOver::~AboutPopOver()
{
    // A component must let go of its look before the look is destroyed, and look is a member of
    // this class.
    setLookAndFeel(nullptr);
    closeButton.setLookAndFeel(nullptr);
}

void CambrelMainMenu::AboutPopOver::Refill()
{
    // Takes a snapshot of the device's data. Nothing here listens for changes, so the text is as
    // fresh as the last call, and OnMenuResult makes one before each showing.
    const auto& info = session.FindDevice(windowDevice.get()).info;
    aboutText.clear();
    aboutText.setJustification(juce::Justification::centredTop);
    const auto font = makeCambrelFont(16.0f);
    const juce::Colour white(0xFFFFFFFF), grey(0xFF6C6C6C);
    const std::pair<juce::String, juce::Colour> parts[] = {
        { juce::translate("ABOUT"), white },
        { juce::translate("SERIAL"), grey },
        { oneLineText(info.serialNumber), white },
        { juce::translate("DEVICE FIRMWARE"), grey },
        { oneLineText(firmwareTextOf(info)), white },
        { juce::translate("SOFTWARE VERSION"), grey },
        { cambrelApplicationVersion(), white },
    };
    // A line break goes between parts but not after the last. An empty value still gets its line,
    // so headings and values stay in step.
    for (size_t i = 0; i < std::size(parts); ++i)
    {
        aboutText.append(parts[i].first, font, parts[i].second);
        if (i + 1 < std::size(parts))
            aboutText.append("\n");
    }
    repaint();
}

void CambrelMainMenu::AboutPopOver::paint(juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    // Stacks a margin, the icon, a gap and the text, each cut to the height that is left. At 402
    // by 345 the icon sits at x 183, y 20 and the text starts at 67.
    const int t = std::min(h, 20);
    const int r = h - t;
    const int s = std::min(r, 36);
    // The icon keeps its size of 36 in a panel too short for it and moves up by half of what is
    // missing.
    if (infoIcon != nullptr)
        infoIcon->drawWithin(g, juce::Rectangle<int>((w - 36) / 2, t - (36 - s) / 2, 36, 36).toFloat(),
                             juce::RectanglePlacement::centred, 1.0f);
    const int e = std::min(r - s, 11);
    aboutText.draw(g, juce::Rectangle<int>(0, t + s + e, w, r - s - e).toFloat());
}

void CambrelMainMenu::AboutPopOver::resized()
{
    const int w = getWidth(), h = getHeight();
    const int x = std::min(w, (w - 203) / 2);
    const int b = h - std::min(h, 20);
    const int bh = std::min(b, 34);
    // Centred, 20 above the bottom edge: at 402 by 345 that is x 99, y 291, size 203 by 34.
    closeButton.setBounds(x, b - bh, std::min(w - x, 203), bh);
}

void CambrelMainMenu::AboutPopOver::CloseAction()
{
    // Closes the box around the panel and leaves the panel itself alone; outside a box it does
    // nothing.
    if (auto* box = findParentComponentOfClass<juce::CallOutBox>())
        box->exitModalState(0);
}

CambrelMainMenu::CambrelMainMenu(std::unique_ptr<juce::Drawable> l, std::unique_ptr<juce::Drawable> c, Session& s,
                                 Property_Base<BaseSessionInfo::UID>& windowDevice)
    : logo(std::move(l)), chevron(std::move(c)), aboutPopOver(std::make_unique<AboutPopOver>(s, windowDevice))
{
    // Either drawing may be null. Black parts are turned white to show up on the dark title bar;
    // other colours stay as they are.
    for (auto* d : { logo.get(), chevron.get() })
        if (d != nullptr)
            d->replaceColour(juce::Colours::black, juce::Colours::white);
}

CambrelMainMenu::~CambrelMainMenu()
{
    // The box holds the panel and draws with the panel's look. Deleting it here, before the
    // members are destroyed, keeps it from outliving either.
    if (shownBox != nullptr)
        delete shownBox.getComponent();
}

void CambrelMainMenu::paint(juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    const int top = std::min(h, 7);
    const int left = std::min(w, 13);
    if (logo != nullptr)
        logo->drawWithin(g, juce::Rectangle<int>(left, top, std::min(w - left, 27), std::min(h - top, 27)).toFloat(),
                         juce::RectanglePlacement::centred, 1.0f);
    // At 69 by 40 the logo takes x 13 to 40, the gap is 4 and the chevron starts at x 44, y 20.
    // When room runs short the chevron keeps its width of 11 and moves left by half of what is
    // missing.
    const int gap = std::max(0, std::min(w - left - 27, 4));
    const int rest = std::max(0, w - left - 27 - gap);
    const int cw = std::min(rest, 11);
    if (chevron != nullptr)
        chevron->drawWithin(g,
                            juce::Rectangle<int>(left + 27 + gap - (11 - cw) / 2, top + (h - top - 7) / 2, 11, 7)
                                .toFloat(),
                            juce::RectanglePlacement::centred, 1.0f);
}

void CambrelMainMenu::mouseDown(const juce::MouseEvent&)
{
    ShowMenu();
}

std::unique_ptr<juce::AccessibilityHandler> CambrelMainMenu::createAccessibilityHandler()
{
    return AccessibleControl { .role = juce::AccessibilityRole::button,
                               .title = [] { return juce::translate("Main menu"); },
                               .press = [this] { ShowMenu(); },
                               .showMenu = [this] { ShowMenu(); } }
        .handlerFor(*this);
}

void CambrelMainMenu::ShowMenu()
{
    juce::PopupMenu menu;
    // A popup menu is not a child of this component and inherits no look from it, so the look is
    // handed over.
    menu.setLookAndFeel(&getLookAndFeel());
    // The ID is what OnMenuResult tests for. It cannot be 0, which JUCE returns when the menu is
    // dismissed without a choice.
    menu.addItem(1, juce::translate("ABOUT"), true, false, cambrelArtwork::infoIcon());
    // The callback runs later, when this component may already be deleted; the safe pointer is
    // then null and the result is dropped.
    juce::Component::SafePointer<CambrelMainMenu> self(this);
    menu.showMenuAsync(juce::PopupMenu::Options().withTargetComponent(this).withMinimumWidth(233), [self](int result) {
        if (self != nullptr)
            self->OnMenuResult(result);
    });
}

void CambrelMainMenu::OnMenuResult(int result)
{
    if (result != 1)
        return;
    auto* window = findParentComponentOfClass<juce::DocumentWindow>();
    if (window == nullptr)
        return;
    const auto wb = window->getScreenBounds();
    aboutPopOver->Refill();

    // A call-out box deletes its content when it closes. The holder is given up for that, while
    // the panel inside is merely detached, because a JUCE component does not delete its children.
    auto holder = std::make_unique<juce::Component>();
    holder->setLookAndFeel(aboutPopOver->look.get());
    holder->setSize(aboutPopOver->getWidth(), aboutPopOver->getHeight());
    aboutPopOver->setVisible(true);
    // Adding the panel here also takes it out of the holder of a box that is still open, so
    // deleting that box further down does not touch it.
    holder->addAndMakeVisible(*aboutPopOver);

    const int ph = aboutPopOver->getHeight();
    // A one-pixel target half the panel's height above the window's centre, so that a box opening
    // downwards is centred on the window. For a window at 100, 100 of size 801 by 601, the target
    // is x 500, y 400 - 172 = 228.
    const juce::Rectangle<int> aim(wb.getX() + (wb.getWidth() - 1) / 2, wb.getY() + (wb.getHeight() - 1) / 2 - ph / 2, 1,
                                   1);
    if (shownBox != nullptr)
        delete shownBox.getComponent();
    auto& box = launchCallOut(std::move(holder), aim);
    box.setLookAndFeel(aboutPopOver->look.get());
    box.setArrowSize(0.0f);
    // A click outside closes the box and may also go on to whatever lies beneath it.
    box.setDismissalMouseClicksAreAlwaysConsumed(false);
    shownBox = &box;
}

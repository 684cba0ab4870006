/*
 * Paints the main window's title bar and supplies the controls placed in it. When the window asks
 * for its buttons, the look hands out a close and a minimise button, and a CustomPanel in the
 * maximise slot. The panel shares the look's references to the application's properties: signals
 * and one listener tell it of changes, and its Update and Apply methods turn them into visibility,
 * enablement and repaints. Clicks go the other way, through the back signal and the settings
 * property. Layout runs in two stages: the look places the panel in the bar, then resized() places
 * the controls inside the panel.
 */
#include "ui/kit/TessivLookAndFeelWithTitlebar.h"

#include "ui/kit/AccessibleControl.h"
#include "ui/kit/Artwork.h"
#include "ui/kit/CloseButton.h"
#include "ui/kit/MinimiseButton.h"
#include "ui/kit/Palette.h"
#include "ui/kit/ShowIcons.h"

namespace {

// Gives a drawable button its images: `normal` everywhere but while held down.
void setImages(juce::DrawableButton& button, juce::Drawable& normal, juce::Drawable& pressed)
{
    // The order is normal, over, down, disabled, then the same four for the toggled-on state.
    // Filling the disabled slots matters: JUCE fades the normal image itself when they are empty,
    // which would add to the alpha set by ApplyLock. The button keeps copies, so the caller's
    // drawables may go afterwards.
    button.setImages(&normal, &normal, &pressed, &normal, &normal, &normal, &pressed, &normal);
}

// Works on a copy, so one loaded picture can yield several variants. Only parts whose colour is
// exactly `from` change.
std::unique_ptr<juce::Drawable> recoloured(const juce::Drawable& d, juce::Colour from, juce::Colour to)
{
    auto copy = d.createCopy();
    copy->replaceColour(from, to);
    return copy;
}

} // namespace

TessivLookAndFeelWithTitlebar::TessivLookAndFeelWithTitlebar(
    Property_Base<juce::Colour>& colour, sigslot::signal_st<>& backSignal, Property_Base<bool>& settings,
    Property_Base<BravixUIMode>& mode, SvSyncTypes::CurrentShow& show, Property_Base<BaseSessionInfo::UID>& device,
    Property_Base<BaseSessionInfo::UID>& settingsDev, Property_Base<bool>& access, Property_Base<juce::String>& lock)
    : titleBarColour(colour), back(backSignal), settingsShown(settings), uiMode(mode), currentShow(show),
      currentDevice(device), settingsDevice(settingsDev), accessible(access), lockText(lock)
{
}

TessivLookAndFeelWithTitlebar::~TessivLookAndFeelWithTitlebar() = default;

// This is the backdrop alone: while its navigation is shown, the panel covers its own stretch with
// a gradient, and the colour remains visible to the left of it.
void TessivLookAndFeelWithTitlebar::drawDocumentWindowTitleBar(juce::DocumentWindow&, juce::Graphics& g, int, int,
                                                               int, int, const juce::Image*, bool)
{
    g.fillAll(titleBarColour.get());
}

// The window takes ownership of what is returned. The panel keeps references to the look's
// properties and signal.
juce::Button* TessivLookAndFeelWithTitlebar::createDocumentWindowButton(int buttonType)
{
    switch (buttonType)
    {
        case juce::DocumentWindow::minimiseButton: return new MinimiseButton("Minimize Tessiv");
        case juce::DocumentWindow::maximiseButton: return new CustomPanel(*this);
        case juce::DocumentWindow::closeButton: return new CloseButton("Quit Tessiv");
        default: return nullptr;
    }
}

void TessivLookAndFeelWithTitlebar::positionDocumentWindowButtons(juce::DocumentWindow&, int x, int y, int w, int h,
                                                                  juce::Button* minimise, juce::Button* maximise,
                                                                  juce::Button* close, bool)
{
    // A window without a title bar (the dialogs inside the main window) shows no buttons: placed
    // as in a bar they would stand half over its top edge, where a click still reaches them.
    if (h <= 0)
    {
        for (auto* b : { minimise, maximise, close })
            if (b != nullptr)
            {
                b->setBounds({});
                b->setVisible(false);
            }
        return;
    }
    // `rem` is the width still free; each piece takes at most that, so a narrow bar shrinks pieces
    // to zero and never below. With x = 0 and w = 800, close is at 20, minimise at 57, p = 83 and
    // s = 229, so the panel spans 312 to 800.
    int rem = w;
    const int m1 = std::min(rem, 20);
    rem -= m1;
    const int c1 = std::min(rem, 26);
    // The button keeps its 26 px size even when its slot is cut, and is centred on the slot: with
    // w = 40 the slot is 20 px wide and the button starts 3 px to its left, at 17.
    if (close != nullptr)
        close->setBounds(x + m1 - (26 - c1) / 2, y + (h - 26) / 2, 26, 26);
    rem -= c1;
    const int gap = std::min(rem, 11);
    rem -= gap;
    const int c2 = std::min(rem, 26);
    if (minimise != nullptr)
        minimise->setBounds(x + m1 + c1 + gap - (26 - c2) / 2, y + (h - 26) / 2, 26, 26);
    rem -= c2;
    const int p = x + m1 + c1 + gap + c2;
    const int s = std::min(rem, 312 - p);
    if (maximise != nullptr)
        maximise->setBounds(p + s, y, rem - s, h);
}

std::unique_ptr<juce::AccessibilityHandler> TessivLookAndFeelWithTitlebar::CustomPanel::createAccessibilityHandler()
{
    return AccessibleControl::passThrough(*this);
}

TessivLookAndFeelWithTitlebar::CustomPanel::CustomPanel(TessivLookAndFeelWithTitlebar& look)
    : juce::Button({}), currentDevice(look.currentDevice), settingsDevice(look.settingsDevice), back(look.back),
      uiMode(look.uiMode), currentShow(look.currentShow)
{
    // Only the panel's buttons take clicks; elsewhere the click reaches the window (a drag),
    // never the maximise action.
    setInterceptsMouseClicks(false, true);
    // The container starts hidden; ApplyColour at the end of the constructor decides whether it
    // shows.
    addChildComponent(container);

    const auto white = paletteColour(1);
    backButton = std::make_unique<juce::DrawableButton>("Back", juce::DrawableButton::ImageFitted);
    if (auto chevron = createArtworkDrawable("back-chevron.svg"))
    {
        const auto normal = recoloured(*chevron, juce::Colour(0xff000000u), white);
        const auto pressed = recoloured(*chevron, juce::Colour(0xff000000u), white.darker(0.2f));
        setImages(*backButton, *normal, *pressed);
    }
    backButton->setEdgeIndent(10);
    backButton->onClick = [this] { back(); };
    container.addChildComponent(*backButton);

    showSelector = std::make_unique<ShowSelectButton>(currentShow.currentShowName);
    selectorLook = std::make_unique<BravixLookAndFeel>();
    selectorLook->sizeSetting2 = 14.0f;
    showSelector->setLookAndFeel(selectorLook.get());
    container.addChildComponent(*showSelector);

    logo = createArtworkDrawable("wordmark.svg");

    settingsButton = std::make_unique<juce::DrawableButton>("Settings", juce::DrawableButton::ImageFitted);
    if (auto picture = createArtworkDrawable("settings.svg"))
    {
        const auto pressed = recoloured(*picture, juce::Colour(0xffffffffu), juce::Colour(0xffd4d4d4u));
        setImages(*settingsButton, *picture, *pressed);
    }
    // The lambda captures the property that this reference names, not the local name, so it stays
    // valid after the constructor returns.
    auto& settingsShown = look.settingsShown;
    settingsButton->onClick = [&settingsShown] { settingsShown.set(! settingsShown.get()); };
    addAndMakeVisible(*settingsButton);

    currentShow.currentShowIcon.addListener(this);

    // The first handlers ignore the value passed and read the properties again, because the back
    // button depends on two devices, and the selector on both the mode and the device.
    connections.emplace_back(uiMode.changed.connect([this](BravixUIMode) { UpdateShowSelector(); }));
    connections.emplace_back(currentDevice.changed.connect([this](const BaseSessionInfo::UID&) {
        UpdateBackButton();
        UpdateShowSelector();
    }));
    connections.emplace_back(settingsDevice.changed.connect([this](const BaseSessionInfo::UID&) { UpdateBackButton(); }));
    connections.emplace_back(look.accessible.changed.connect([this](bool a) { ApplyAccessibility(a); }));
    connections.emplace_back(look.lockText.changed.connect([this](const juce::String& t) { ApplyLock(t); }));
    connections.emplace_back(look.titleBarColour.changed.connect([this](const juce::Colour& c) { ApplyColour(c); }));

    // JUCE makes the panel afresh whenever the window's look changes, so it starts from the
    // state as it is now, not as it was at start-up.
    UpdateBackButton();
    UpdateShowSelector();
    ApplyAccessibility(look.accessible.get());
    ApplyLock(look.lockText.get());
    ShowIcon(currentShow.currentShowIcon.get());
    ApplyColour(look.titleBarColour.get());
    repaint();
}

TessivLookAndFeelWithTitlebar::CustomPanel::~CustomPanel()
{
    // The selector must let go of its look before selectorLook is deleted. The listener and
    // connections go next, ahead of the controls, since their handlers use those controls.
    showSelector->setLookAndFeel(nullptr);
    currentShow.currentShowIcon.removeListener(this);
    while (! connections.empty())
        connections.pop_back();
    selectorLook.reset();
    showIcon.reset();
    showSelector.reset();
    settingsButton.reset();
    logo.reset();
    backButton.reset();
}

// Either device is enough to show the button, though a hidden container still hides it.
void TessivLookAndFeelWithTitlebar::CustomPanel::UpdateBackButton()
{
    backButton->setVisible(currentDevice.get() != BaseSessionInfo::noDevice
                           || settingsDevice.get() != BaseSessionInfo::noDevice);
}

void TessivLookAndFeelWithTitlebar::CustomPanel::UpdateShowSelector()
{
    const auto type = currentDevice.get().type;
    const int mode = uiMode.get();
    const bool visible = (type == BaseSessionInfo::Bravix || type == BaseSessionInfo::Tamlo)
                         && mode >= 1 && mode <= 4;
    showSelector->setVisible(visible);
    // The picture is painted by the panel and is no child component, so it needs its own flag and
    // a repaint to follow the selector.
    showIconVisible = visible;
    repaint();
}

void TessivLookAndFeelWithTitlebar::CustomPanel::ApplyAccessibility(bool a)
{
    backButton->setAccessible(a);
    showSelector->setAccessible(a);
}

// The show selector is left usable under a lock.
void TessivLookAndFeelWithTitlebar::CustomPanel::ApplyLock(const juce::String& text)
{
    const bool locked = text.isNotEmpty();
    for (auto* b : { backButton.get(), settingsButton.get() })
    {
        b->setEnabled(! locked);
        b->setAlpha(locked ? 0.5f : 1.0f);
    }
}

// The comparison is exact, alpha included. Hiding the container also stops paintButton from
// drawing; the settings button is a child of the panel itself and so is unaffected.
void TessivLookAndFeelWithTitlebar::CustomPanel::ApplyColour(juce::Colour c)
{
    const bool hidden = c == juce::Colour(navigationHiddenColour);
    container.setVisible(! hidden);
    container.setInterceptsMouseClicks(false, ! hidden);
    repaint();
}

void TessivLookAndFeelWithTitlebar::CustomPanel::ShowIcon(int index)
{
    showIcon = showIconImage(index);
    repaint();
}

// The listener interface serves any int property, so the sender is identified by its address.
void TessivLookAndFeelWithTitlebar::CustomPanel::valueChanged(SyncPropertyBase<int>& property)
{
    if (&property != &currentShow.currentShowIcon)
        return;
    ShowIcon(property.get());
}

void TessivLookAndFeelWithTitlebar::CustomPanel::resized()
{
    const int w = getWidth(), h = getHeight();
    // The container covers the panel from its origin, so positions inside it are also panel
    // positions; the picture's bounds below rely on this.
    container.setBounds(0, 0, w, h);
    const int a = std::min(w, 100);
    backButton->setBounds((a - 50) / 2, (h - 50) / 2, 50, 50);

    // From here the pieces are taken from the right end. For w = 488 and h = 60: 23 px margin,
    // settings at 444 to 465, 15 px gap, selector at 309 to 429.
    int rem = w - a;
    rem -= std::min(rem, 23);
    const int k = std::min(rem, 21);
    const int settingsInset = (h - 21) / 2;
    settingsButton->setBounds(a + rem - k, settingsInset, k, h - 2 * settingsInset);
    rem -= k;
    rem -= std::min(rem, 15);
    const int j = std::min(rem, 120);
    const int selectorInset = (h - 20) / 2;
    showSelector->setBounds(a + rem - j, selectorInset, j, h - 2 * selectorInset);
    rem -= j;

    // The picture gets a square slot left of the selector, inset by 15% of the height. In the same
    // example q = 60 and d = 9, giving a 42 px square at x = 258. It needs the selector's new
    // position, so it comes last.
    const int q = std::min(rem, h);
    const int d = (int) (h * 0.15);
    const int x = showSelector->getX();
    showIconBounds = { x - q + d, d, std::max(q - 2 * d, 0), std::max(h - 2 * d, 0) };
}

void TessivLookAndFeelWithTitlebar::CustomPanel::paintButton(juce::Graphics& g, bool, bool)
{
    // Painting nothing lets the title bar's own fill show through.
    if (! container.isVisible())
        return;
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xff292929u), 0.0f, 0.0f, juce::Colour(0xff121212u), 0.0f,
                                           (float) getHeight(), false));
    g.fillAll();
    if (logo != nullptr)
        logo->drawWithin(g, { 418.0f, 18.0f, 60.0f, 16.0f }, juce::RectanglePlacement::centred, 1.0f);
    // Three concentric discs, each 1 px smaller across than the last, leave half-pixel rings
    // around the innermost one.
    g.setColour(juce::Colour(0xff000000u));
    g.fillEllipse(443.0f, 41.0f, 12.0f, 12.0f);
    g.setColour(juce::Colour(0xffe3dcb8u));
    g.fillEllipse(443.5f, 41.5f, 11.0f, 11.0f);
    g.setColour(juce::Colour(0xffaf9763u));
    g.fillEllipse(444.0f, 42.0f, 10.0f, 10.0f);
    if (showIconVisible && showIcon != nullptr)
        showIcon->drawWithin(g, showIconBounds.toFloat(), juce::RectanglePlacement::centred, 1.0f);
}

/*
 * Builds the tabs, the sub-page buttons and the pages, and keeps them in step through change
 * signals. Pressing a tab writes the shared UI mode, whose signal repaints the tabs and leads to
 * OnUIModeChanged(), which shows the matching page and buttons. Pressing a sub-page button writes
 * that page's own mode, whose signal leads back to MarkSubMode(). The presses never alter the
 * display themselves, so a mode set from elsewhere shows in the same way.
 */
#include "ui/videoconsole/CambrelDeviceConfig.h"

#include "ui/kit/AccessibleControl.h"
#include "ui/kit/Fonts.h"
#include "ui/videoconsole/CambrelConfigArtwork.h"
#include "ui/videoconsole/CambrelDisplayPanel.h"

namespace {

// The same numbers appear as plain cases in tabLook() and buttonClicked() and as 3 + i in the
// constructor, so they have to change together. The artwork functions share these names, which is
// why they are written with their namespace.
constexpr CambrelUIMode videoTab = CambrelUIMode(3), audioTab = CambrelUIMode(4), displayTab = CambrelUIMode(5),
                        systemTab = CambrelUIMode(6);
// Marks a row of subModes whose button writes no mode; such a button gets no listener.
constexpr int noValue = -1;

// The icon is a function rather than a picture, so the table owns nothing and each tab makes a
// drawable of its own.
struct TabLook
{
    const char* text;
    std::unique_ptr<juce::Drawable> (*icon)();
    int width, height;
};

// Any mode outside 3 to 6 gets no picture and an empty text; a ModeButton made for it would paint
// its background only.
TabLook tabLook(CambrelUIMode mode)
{
    switch ((int) mode)
    {
        case 3: return { "Video", &cambrelArtwork::videoTab, 28, 24 };
        case 4: return { "Audio", &cambrelArtwork::audioTab, 38, 22 };
        case 5: return { "Display", &cambrelArtwork::displayTab, 35, 23 };
        case 6: return { "System", &cambrelArtwork::systemTab, 29, 29 };
        default: return { "", nullptr, 0, 0 };
    }
}

// Row i belongs to row i of subModes, and only the index ties them: 11 is the Bluetooth picture
// here and the "Bluetooth" entry there. Both tables need all 13 rows, since a shorter list still
// compiles and ends in null functions, which the constructor would call.
struct SubModeLook
{
    std::unique_ptr<juce::Drawable> (*icon)();
    int width, height;
};

// In the order of CambrelDeviceConfig::subModes.
const std::array<SubModeLook, 13> subModeLooks { {
    { &cambrelArtwork::outputsButton, 30, 30 },
    { &cambrelArtwork::frameRateButton, 30, 30 },
    { &cambrelArtwork::switchingButton, 30, 21 },
    { &cambrelArtwork::recordingButton, 30, 30 },
    { &cambrelArtwork::headphonesButton, 23, 22 },
    { &cambrelArtwork::monitorButton, 13, 22 },
    { &cambrelArtwork::multitrackButton, 24, 24 },
    { &cambrelArtwork::hdmiButton, 30, 30 },
    { &cambrelArtwork::brightnessButton, 28, 28 },
    { &cambrelArtwork::networkButton, 23, 23 },
    { &cambrelArtwork::dateTimeButton, 24, 24 },
    { &cambrelArtwork::bluetoothButton, 24, 24 },
    { &cambrelArtwork::infoButton, 24, 24 },
} };

} // namespace

// The row is the place in the column, counted from 1, and the value is the page's mode. Neither
// follows from the other: "Outputs" is row 1 with value 0, and "Bluetooth" is row 3 with value 4.
const std::array<CambrelDeviceConfig::SubMode, 13> CambrelDeviceConfig::subModes { {
    { videoTab, 1, "Outputs", 0 },
    { videoTab, 2, "Frame Rate", 1 },
    { videoTab, 3, "Switching", 2 },
    { videoTab, 4, "Recording", 3 },
    { audioTab, 1, "Headphones", 1 },
    { audioTab, 2, "Monitor", 2 },
    { audioTab, 3, "Multitrack", 3 },
    { audioTab, 4, "HDMI Output", 4 },
    { displayTab, 1, "Brightness", noValue },
    { systemTab, 1, "Network", 1 },
    { systemTab, 2, "Date & Time", 2 },
    { systemTab, 3, "Bluetooth", 4 },
    { systemTab, 4, "Info", 5 },
} };

// ---- ModeButton ---------------------------------------------------------------------------------

CambrelDeviceConfig::ModeButton::ModeButton(Property_Base<CambrelUIMode>& m, CambrelUIMode own)
    : uiMode(m), mode(own)
{
    const auto look = tabLook(own);
    if (look.icon != nullptr)
    {
        icon = look.icon();
        iconWidth = look.width;
        iconHeight = look.height;
    }
    // Translated once, here; painting and the accessible title both read the stored result.
    text = juce::String(look.text).isEmpty() ? juce::String() : juce::translate(look.text);
    // Every tab listens for itself because a change concerns two of them, the one left and the one
    // chosen. The new value is ignored, as chosen() reads the property again. The scoped link ends
    // with the button, so the captured this stays valid.
    modeLink = uiMode.changed.connect([this](CambrelUIMode) {
        repaint();
        AccessibleControl::changed(*this);
    });
}

CambrelDeviceConfig::ModeButton::~ModeButton() = default;

// Acts on the press, without waiting for the release.
void CambrelDeviceConfig::ModeButton::mouseDown(const juce::MouseEvent&)
{
    Choose();
}

void CambrelDeviceConfig::ModeButton::Choose()
{
    uiMode.set(mode);
}

std::unique_ptr<juce::AccessibilityHandler> CambrelDeviceConfig::ModeButton::createAccessibilityHandler()
{
    // A tab: read by its text, checked while it is the chosen one.
    return AccessibleControl { .role = juce::AccessibilityRole::radioButton,
                               .title = [this] { return text; },
                               .press = [this] { Choose(); },
                               .checked = [this] { return chosen(); } }
        .handlerFor(*this);
}

void CambrelDeviceConfig::ModeButton::paint(juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    const bool isChosen = chosen();
    if (isChosen)
        g.setGradientFill(juce::ColourGradient::vertical(juce::Colour(0xff656565u), 0.0f, juce::Colour(0xff3e3e3eu),
                                                         (float) h));
    else
        g.setColour(juce::Colour(0xff171717u));
    g.fillRect(0, 0, w, h);

    if (icon != nullptr)
    {
        // The picture is centred in a band 29 high that starts at y 19, so pictures of different
        // heights share a middle line. The video picture, 24 high, starts at 19 + 5 / 2 = 21; the
        // integer division keeps it on whole pixels.
        const juce::Rectangle<float> box((float) ((w - iconWidth) / 2), 19.0f + (float) ((29 - iconHeight) / 2),
                                         (float) iconWidth, (float) iconHeight);
        icon->drawWithin(g, box, juce::RectanglePlacement::centred, isChosen ? 1.0f : 0.5f);
    }
    g.setFont(makeAppFont(0, 1.0f).withPointHeight(14.0f));
    g.setColour(isChosen ? juce::Colours::white : juce::Colours::white.withAlpha((juce::uint8) 0x80));
    g.drawText(text, juce::Rectangle<int>(0, 58, w, 15), juce::Justification::centred, true);
}

// ---- SubModeButton ------------------------------------------------------------------------------

CambrelDeviceConfig::SubModeButton::SubModeButton(std::unique_ptr<juce::Drawable> d, int w, int h)
    : juce::Button({}), icon(std::move(d)), iconWidth(w), iconHeight(h)
{
    // Done once on the button's own drawable, so painting needs no recolouring.
    if (icon != nullptr)
        icon->replaceColour(juce::Colours::black, juce::Colours::white);
}

CambrelDeviceConfig::SubModeButton::~SubModeButton() = default;

// The hover and press flags are ignored; the only change of look is the alpha that MarkSubMode()
// sets on the whole button.
void CambrelDeviceConfig::SubModeButton::paintButton(juce::Graphics& g, bool, bool)
{
    const int h = getHeight();
    // Pictures are centred on a slot 28 wide at x 38, so that they line up down the column. A
    // wider one sticks out evenly: 30 wide gives 38 - 1 = 37.
    if (icon != nullptr)
        icon->drawWithin(g,
                         juce::Rectangle<float>((float) (38 + (28 - iconWidth) / 2), (float) ((h - iconHeight) / 2),
                                                (float) iconWidth, (float) iconHeight),
                         juce::RectanglePlacement::centred, 1.0f);
    g.setFont(makeAppFont(1, 1.0f).withPointHeight(14.0f));
    g.setColour(juce::Colours::white);
    g.drawText(getButtonText(), juce::Rectangle<int>(84, 0, juce::jmax(0, getWidth() - 84), h),
               juce::Justification::centredLeft, true);
}

// ---- CambrelDeviceConfig ------------------------------------------------------------------------

CambrelDeviceConfig::CambrelDeviceConfig(Session& session, Property_Base<BaseSessionInfo::UID>& currentDevice,
                                         Property_Base<CambrelUIMode>& m)
    : uiMode(m)
{
    // This holds because paint() covers the whole area with solid colours; a translucent
    // background would have to drop it.
    setOpaque(true);
    for (int i = 0; i < 4; ++i)
        tabs[(size_t) i] = std::make_unique<ModeButton>(uiMode, CambrelUIMode(3 + i));
    for (size_t i = 0; i < subModes.size(); ++i)
        subModeButtons[i] =
            std::make_unique<SubModeButton>(subModeLooks[i].icon(), subModeLooks[i].width, subModeLooks[i].height);
    videoPage = std::make_unique<CambrelVideoPanel>(session, currentDevice);
    outputsPage = std::make_unique<CambrelOutputsPanel>(session, currentDevice);
    displayPage = std::make_unique<CambrelDisplayPanel>(session, currentDevice);
    systemPage = std::make_unique<CambrelSystemPanel>(session, currentDevice);

    for (auto& tab : tabs)
        addAndMakeVisible(*tab);
    for (size_t i = 0; i < subModes.size(); ++i)
    {
        auto& b = *subModeButtons[i];
        b.setButtonText(juce::translate(subModes[i].text));
        // Added hidden; OnUIModeChanged() decides below which buttons show.
        addChildComponent(b);
        if (subModes[i].value != noValue)
            b.addListener(this);
    }
    for (juce::Component* page : { (juce::Component*) videoPage.get(), (juce::Component*) outputsPage.get(),
                                   (juce::Component*) displayPage.get(), (juce::Component*) systemPage.get() })
        addChildComponent(page);

    ownLinks.push_back(uiMode.changed.connect(&CambrelDeviceConfig::OnUIModeChanged, this));
    ownLinks.push_back(videoPage->mode.changed.connect(&CambrelDeviceConfig::OnVideoModeChanged, this));
    ownLinks.push_back(outputsPage->mode.changed.connect(&CambrelDeviceConfig::OnOutputsModeChanged, this));
    ownLinks.push_back(systemPage->mode.changed.connect(&CambrelDeviceConfig::OnSystemModeChanged, this));

    // The links report later changes only, so each handler runs once by hand with the present
    // value. Without this no page would show until the UI mode next changed.
    OnUIModeChanged(uiMode.get());
    OnVideoModeChanged(videoPage->mode.get());
    OnOutputsModeChanged(outputsPage->mode.get());
    OnSystemModeChanged(systemPage->mode.get());
}

CambrelDeviceConfig::~CambrelDeviceConfig()
{
    // The links go first, so that a mode changing while the pages are torn down cannot call a
    // handler that reaches for buttons or pages already gone.
    ownLinks.clear();
    systemPage.reset();
    displayPage.reset();
    outputsPage.reset();
    videoPage.reset();
    for (auto it = subModeButtons.rbegin(); it != subModeButtons.rend(); ++it)
        it->reset();
    for (auto it = tabs.rbegin(); it != tabs.rend(); ++it)
        it->reset();
}

void CambrelDeviceConfig::paint(juce::Graphics& g)
{
    g.setGradientFill(juce::ColourGradient::vertical(juce::Colour(0xff212121u), 0.0f, juce::Colours::black,
                                                     (float) getHeight()));
    g.fillAll();
}

void CambrelDeviceConfig::resized()
{
    auto area = getLocalBounds();
    auto tabRow = area.removeFromTop(tabRowHeight);
    const int quarter = getWidth() / 4;
    for (int i = 0; i < 3; ++i)
        tabs[(size_t) i]->setBounds(tabRow.removeFromLeft(quarter));
    // The last tab takes what is left, including the remainder of the division: at a width of 1023
    // the first three are 255 wide and this one 258.
    tabs[3]->setBounds(tabRow);

    auto column = area.removeFromLeft(columnWidth);
    column.removeFromTop(60);
    std::array<juce::Rectangle<int>, 4> rows;
    // The rows start 60 below the tabs, at y 149, and follow every 66 units: 149, 215, 281 and
    // 347.
    for (size_t k = 0; k < rows.size(); ++k)
    {
        if (k > 0)
            column.removeFromTop(16);
        rows[k] = column.removeFromTop(50);
    }
    // Buttons of different tabs with the same row get the same bounds, which works because only
    // one tab's buttons are visible at a time.
    for (size_t i = 0; i < subModes.size(); ++i)
        subModeButtons[i]->setBounds(rows[(size_t) subModes[i].row - 1]);

    // Hidden pages are laid out as well, so showing one later needs no new layout.
    for (juce::Component* page : { (juce::Component*) videoPage.get(), (juce::Component*) outputsPage.get(),
                                   (juce::Component*) displayPage.get(), (juce::Component*) systemPage.get() })
        page->setBounds(area);
}

void CambrelDeviceConfig::buttonClicked(juce::Button* b)
{
    for (size_t i = 0; i < subModes.size(); ++i)
    {
        if (b != subModeButtons[i].get() || subModes[i].value == noValue)
            continue;
        const int value = subModes[i].value;
        // A press on "Bluetooth" finds the row with tab 6 and value 4 and sets the system page's
        // mode to 4. The display tab has no case, as its only row has no value.
        switch ((int) subModes[i].tab)
        {
            case 3: videoPage->mode.set(CambrelVideoPanel::Mode(value)); break;
            case 4: outputsPage->mode.set(CambrelOutputsPanel::Mode(value)); break;
            case 6: systemPage->mode.set(CambrelSystemPanel::Mode(value)); break;
            default: break;
        }
        return;
    }
}

// A mode outside 3 to 6 matches no tab and hides everything below the tabs. The outputs and system
// pages are told through their shown property instead of setVisible(), so whatever depends on
// being shown has to listen to that property.
void CambrelDeviceConfig::OnUIModeChanged(CambrelUIMode mode)
{
    const auto showTab = [this](CambrelUIMode tab, bool shown) {
        for (size_t i = 0; i < subModes.size(); ++i)
            if (subModes[i].tab == tab)
                subModeButtons[i]->setVisible(shown);
    };
    videoPage->setVisible(mode == videoTab);
    showTab(videoTab, mode == videoTab);
    outputsPage->shown.set(mode == audioTab);
    showTab(audioTab, mode == audioTab);
    displayPage->setVisible(mode == displayTab);
    showTab(displayTab, mode == displayTab);
    systemPage->shown.set(mode == systemTab);
    showTab(systemTab, mode == systemTab);
}

// A mode without a row, such as 3 on the system tab, leaves all of that tab's buttons at half. The
// display tab is never marked, so "Brightness" keeps its full opacity.
void CambrelDeviceConfig::MarkSubMode(CambrelUIMode tab, int value)
{
    for (size_t i = 0; i < subModes.size(); ++i)
        if (subModes[i].tab == tab)
            subModeButtons[i]->setAlpha(subModes[i].value == value ? 1.0f : 0.5f);
}

// The cast relies on the numbers of the page's Mode being those in the value column of subModes;
// buttonClicked() relies on the same in the other direction.
void CambrelDeviceConfig::OnVideoModeChanged(CambrelVideoPanel::Mode mode)
{
    MarkSubMode(videoTab, (int) mode);
}

void CambrelDeviceConfig::OnOutputsModeChanged(CambrelOutputsPanel::Mode mode)
{
    MarkSubMode(audioTab, (int) mode);
}

void CambrelDeviceConfig::OnSystemModeChanged(CambrelSystemPanel::Mode mode)
{
    MarkSubMode(systemTab, (int) mode);
}

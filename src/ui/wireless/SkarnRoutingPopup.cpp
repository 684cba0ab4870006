/*
 * Edits a routing choice through properties that the window owns and its content refers to.
 * Picking a row writes the routing, which rebuilds the diagram and explanation, updates the
 * show-mode switch and repaints the rows and title bar. The diagram is written as SVG text for the
 * routing number and parsed into a drawable. Cancel, Apply and the title bar's button all end in
 * one close signal, whose handler hides the window without destroying it, so the same object can
 * be shown again.
 */
#include "ui/wireless/SkarnRoutingPopup.h"

#include "ui/kit/CloseButton.h"
#include "ui/kit/Fonts.h"
#include "ui/wireless/FennikSettings.h"

namespace {

constexpr int routingCount = 8;
// Row order, not a lookup by routing: row 0 holds routing 1 and row 1 holds routing 0, so a
// position in `items` is not a routing value.
constexpr int routingDisplayOrder[routingCount] = { 1, 0, 2, 3, 4, 5, 6, 7 };

// Indexed by routing value, not by row: the first text belongs to the second row.
const char* const routingExplanations[routingCount] = {
    "Each transmitter audio outputs to a separate channel, allowing for individual post-production editing.\n\n"
    "When using the Headset Mic feature, both transmitters will be output to the left(L) channel, and the Headset "
    "Mic will be output to the right(R) channel.",
    "Audio from both transmitters is mixed and recorded to both channels, offering a simpler setup but less editing "
    "flexibility.",
    "Audio from both transmitters and the Headset Mic (if enabled) is mixed to both channels, however the right (R) "
    "channel is output at a lower level.",
    "Merged audio is output on the left (L) and timecode is output on the right (R) channel of both the TRRS and USB.",
    "Merged audio is output to the left (L) and right (R) output of the TRRS for use with a headset. The headset mic "
    "audio is output to the left (L) channel of the USB output. Timecode signal is output to the right (R) channel of "
    "the USB output.",
    "Merged audio is output to the left (L) and right (R) output of the TRRS for use with a headset. Merged audio is "
    "output to the left (L) channel of the USB output. Timecode signal is output to the right (R) channel of the USB "
    "output.",
    "Merged audio is output to the left (L) and right (R) output of the TRRS for use with headphones. Merged audio is "
    "output to the left (L) channel of the USB output. Timecode signal is output to the right (R) channel of the USB "
    "output.",
    "Timecode is output on the left (L) and right (R) channel of both the TRRS and USB.",
};

// The diagrams: the transmitters on the left, the receiver's outputs on the right, joined as
// the routing joins them (white lines, audio in blue, timecode in amber).
juce::String routingBox(float x, float y, float w, float h, const char* colour)
{
    return "<rect x=\"" + juce::String(x) + "\" y=\"" + juce::String(y) + "\" width=\"" + juce::String(w)
           + "\" height=\"" + juce::String(h) + "\" rx=\"4\" fill=\"" + colour + "\"/>";
}

juce::String routingLine(float x1, float y1, float x2, float y2, const char* colour)
{
    return "<path d=\"M" + juce::String(x1) + " " + juce::String(y1) + "L" + juce::String(x2) + " " + juce::String(y2)
           + "\" fill=\"none\" stroke=\"" + colour + "\" stroke-width=\"3\"/>";
}

// Needs v in 0 to 7, as it indexes the size tables unchecked; routingDiagram tests the range
// first.
juce::String routingDiagramSvg(int v)
{
    static constexpr int widths[routingCount] = { 469, 420, 420, 312, 312, 312, 312, 312 };
    static constexpr int heights[routingCount] = { 73, 73, 180, 110, 110, 110, 110, 110 };
    const float w = (float) widths[v], h = (float) heights[v];
    const char* audio = "#4681CD";
    const char* timecode = "#FFB800";
    juce::String body;
    const float outX = w - 60.0f;
    if (v <= 2)
    {
        // The lower boxes are placed from the bottom edge: with h = 73 they start at 45, so the
        // lines at 16 and 57 (h - 16) meet the 24 high boxes at mid-height.
        body << routingBox(0, 4, 60, 24, audio) << routingBox(0, h - 28, 60, 24, audio);
        body << routingBox(outX, 4, 60, 24, "#FFFFFF") << routingBox(outX, h - 28, 60, 24, "#FFFFFF");
        if (v == 0)
            body << routingLine(60, 16, outX, 16, audio) << routingLine(60, h - 16, outX, h - 16, audio);
        else
        {
            // Both inputs meet in the centre, at (210, 36.5) for routing 1, and fan out again.
            // Routing 2 darkens the leg to the lower output, matching the lower level its
            // explanation gives for the right channel.
            const float mx = w / 2.0f;
            body << routingLine(60, 16, mx, h / 2, audio) << routingLine(60, h - 16, mx, h / 2, audio)
                 << routingLine(mx, h / 2, outX, 16, audio)
                 << routingLine(mx, h / 2, outX, h - 16, v == 2 ? "#2E5A8F" : audio);
        }
    }
    else
    {
        // Routing 7 puts timecode on both outputs, so its upper line is amber too; 3 to 6 keep
        // that line blue.
        const bool timecodeLeft = v == 7;
        body << routingBox(0, 10, 70, 30, audio) << routingBox(0, h - 40, 70, 30, timecode);
        body << routingBox(outX, 10, 60, 30, "#FFFFFF") << routingBox(outX, h - 40, 60, 30, "#FFFFFF");
        body << routingLine(70, 25, outX, 25, timecodeLeft ? timecode : audio);
        body << routingLine(70, h - 25, outX, h - 25, timecode);
        // Draws v - 2 dots, 12 apart and centred, to tell the timecode routings apart: 3 gets one,
        // and 5 gets three at x = 144, 156 and 168 of 312.
        for (int k = 0; k < v - 2; ++k)
            body << "<circle cx=\"" << juce::String(w / 2.0f - 12.0f * (float) (v - 3) / 2.0f + 12.0f * (float) k)
                 << "\" cy=\"" << juce::String(h / 2.0f) << "\" r=\"4\" fill=\"#FFFFFF\"/>";
    }
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + juce::String(widths[v]) + "\" height=\""
           + juce::String(heights[v]) + "\" viewBox=\"0 0 " + juce::String(widths[v]) + " " + juce::String(heights[v])
           + "\">" + body + "</svg>";
}

bool routingInRange(int v)
{
    return v >= 0 && v < routingCount;
}

} // namespace

juce::String routingExplanation(int routing)
{
    return routingInRange(routing) ? juce::String(routingExplanations[routing]) : juce::String();
}

std::unique_ptr<juce::Drawable> routingDiagram(int routing)
{
    if (! routingInRange(routing))
        return nullptr;
    // Kept in a local because createFromImageData reads through a raw pointer and a byte count, so
    // the text must live until it returns.
    const auto svg = routingDiagramSvg(routing);
    return juce::Drawable::createFromImageData(svg.toRawUTF8(), svg.getNumBytesAsUTF8());
}

juce::String routingItemText(int routing)
{
    if (! routingInRange(routing))
        return {};
    return routingTypeName(SkarnRx::RoutingType(routing)).replace("TC", "Timecode");
}

// ---- Items -----------------------------------------------------------------------------------

SkarnRoutingComponent::Item::Item(Property_Base<SkarnRx::RoutingType>& r, SkarnRx::RoutingType v)
    : juce::Button({}), routing(r), value(v)
{
    setDescription(routingItemText((int) v));
    // Every row listens for itself, so on a change the old row drops its highlight as the new one
    // gains it.
    repaintConnection = routing.changed.connect([this](SkarnRx::RoutingType) { repaint(); });
}

SkarnRoutingComponent::Item::~Item() = default;

void SkarnRoutingComponent::Item::paintButton(juce::Graphics& g, bool, bool)
{
    const int w = getWidth(), h = getHeight();
    // Selection is read from the shared routing, not from a toggle state of the row, so a routing
    // set from outside highlights the right row too.
    if (routing.get() == value)
    {
        g.setGradientFill(juce::ColourGradient(juce::Colour(0xFF333333u), 0.0f, 0.0f, juce::Colour(0xFF505050u), 0.0f,
                                               (float) h, false));
        g.fillRect(getLocalBounds());
    }
    g.setColour(juce::Colours::white);
    g.setFont(makeAppFont(0, 1.0f).withHeight(14.0f));
    const int m = std::min(w, 40);
    g.drawText(routingItemText((int) value), juce::Rectangle<int>(m, 0, w - m, h), juce::Justification::centredLeft,
               true);
}

// ---- Content ---------------------------------------------------------------------------------

SkarnRoutingComponent::SkarnRoutingComponent(sigslot::signal_st<>& close, Property_Base<SkarnRx::RoutingType>& r,
                                             Property_Base<unsigned char>& mask, Property_Base<bool>& enabled,
                                             sigslot::signal_st<>& apply)
    : closeRequested(close), routing(r), showModeMask(mask), timecodeEnabled(enabled), applyRequested(apply),
      showModeLabel({}, "Show Mode on Skarn"), cancelButton("Cancel"), applyButton("Apply")
{
    for (int v : routingDisplayOrder)
    {
        auto item = std::make_unique<Item>(routing, SkarnRx::RoutingType(v));
        item->onClick = [this, v] {
            routing.set(SkarnRx::RoutingType(v));
            repaint();
            // The title bar is painted by the parent window and shows the routing's name, so
            // repainting this component alone would leave it stale.
            if (auto* window = getParentComponent())
                window->repaint();
            // Called directly so that a click on the row already chosen also clears
            // showModeTouched, whether or not the set above signals a change.
            OnRoutingChanged();
        };
        addAndMakeVisible(*item);
        items.push_back(std::move(item));
    }

    showModeLabel.setFont(makeAppFont(0, 1.0f).withHeight(14.0f));
    showModeLabel.setColour(juce::Label::textColourId, juce::Colours::white);
    showModeLabel.setJustificationType(juce::Justification::centredLeft);
    addAndMakeVisible(showModeLabel);

    showModeToggle.setComponentID(iosStyle);
    // The mask decides what the switch shows: a click flips the mask bit, and RefreshShowMode then
    // sets the switch from it.
    showModeToggle.setClickingTogglesState(false);
    showModeToggle.setDescription(showModeLabel.getText());
    showModeToggle.onClick = [this] {
        const int v = (int) routing.get();
        // Routing 5 uses bit 2, so a mask of 1 becomes 5 and a second click brings back 1. The
        // range check also keeps the shift count from going negative.
        if (v >= 3 && v <= 7)
            showModeMask.set((unsigned char) (showModeMask.get() ^ (1u << (v - 3))));
        showModeTouched = true;
    };
    cancelButton.setComponentID(diagnosticsStyle);
    cancelButton.onClick = [this] {
        showModeTouched = false;
        closeRequested();
    };
    applyButton.setComponentID(diagnosticsStyle);
    applyButton.onClick = [this] {
        const int v = (int) routing.get();
        // An untouched switch counts as on: routing 4 with mask 0 applies mask 2. Once touched,
        // the mask is taken as it stands, so a deliberate off survives Apply.
        if (! showModeTouched && v >= 3 && v <= 7)
            showModeMask.set((unsigned char) (showModeMask.get() | (1u << (v - 3))));
        showModeTouched = false;
        // Goes out before the close signal and after the mask is final, so listeners read the
        // values the user confirmed.
        applyRequested();
        closeRequested();
    };
    addAndMakeVisible(showModeToggle);
    addAndMakeVisible(cancelButton);
    addAndMakeVisible(applyButton);

    ownConnections.push_back(routing.changed.connect([this](SkarnRx::RoutingType) { OnRoutingChanged(); }));
    ownConnections.push_back(showModeMask.changed.connect([this](unsigned char) { RefreshShowMode(); }));
    ownConnections.push_back(timecodeEnabled.changed.connect([this](bool) { RefreshItems(); }));
    // The connections above report later changes, so both refreshes run once here to match the
    // values the properties already hold.
    OnRoutingChanged();
    RefreshItems();
    // Comes last because the size change runs resized, which has to find the rows and buttons in
    // place.
    setSize(contentWidth, contentHeight);
}

SkarnRoutingComponent::~SkarnRoutingComponent()
{
    ownConnections.clear();
}

SkarnRoutingComponent::Item* SkarnRoutingComponent::itemFor(int v) const
{
    for (const auto& item : items)
        if ((int) item->value == v)
            return item.get();
    return nullptr;
}

void SkarnRoutingComponent::OnRoutingChanged()
{
    diagram.reset();
    // A touch counts for one routing only. Carried over to the next, it would stop Apply from
    // switching on that routing's show mode.
    showModeTouched = false;
    const int v = (int) routing.get();
    diagram = routingDiagram(v);
    explanation = routingExplanation(v);
    setDescription(explanation);
    RefreshShowMode();
    repaint();
}

void SkarnRoutingComponent::RefreshShowMode()
{
    const int v = (int) routing.get();
    const bool timecode = v >= 3 && v <= 7;
    // Routing 6 reads bit 3. Without dontSendNotification, setting the state could run the click
    // handler and flip the mask again.
    if (timecode)
        showModeToggle.setToggleState(((showModeMask.get() >> (v - 3)) & 1) != 0, juce::dontSendNotification);
    showModeToggle.setVisible(timecode);
    showModeLabel.setVisible(v > 2);
}

void SkarnRoutingComponent::RefreshItems()
{
    // Only visibility changes: a timecode routing that is current stays current when its row is
    // hidden. The hidden rows come last in the display order, so they leave no gap between the
    // others.
    for (const auto& item : items)
        item->setVisible((int) item->value <= 2 || timecodeEnabled.get());
}

void SkarnRoutingComponent::resized()
{
    const int W = getWidth(), H = getHeight();
    const int L = std::min(W, columnWidth);
    int y = 0;
    for (const auto& item : items)
    {
        // Eight rows of 50 take 400 of the 422 pixels. If the height runs out, the last rows
        // shrink to 0 instead of getting a negative height.
        const int h = std::min(H - y, 50);
        item->setBounds(0, y, L, std::max(h, 0));
        y += std::max(h, 0);
    }
    auto area = juce::Rectangle<int>(L, 0, W - L, H);
    area = juce::Rectangle<int>(area.getX() + 7, area.getY() + 7, std::max(area.getWidth() - 14, 0),
                                std::max(area.getHeight() - 14, 0));
    const int barH = std::min(40, area.getHeight());
    // At full size the bar starts at (235, 375) and is 536 wide. `left` and `right` are copies cut
    // from opposite ends, so nothing stops them overlapping if widths grow: the label now ends at
    // 498 and "Cancel" starts at 517.
    auto bar = juce::Rectangle<int>(area.getX(), area.getBottom() - barH, area.getWidth(), barH);
    auto take = [](juce::Rectangle<int>& r, int w) { return r.removeFromLeft(std::min(w, r.getWidth())); };
    auto takeRight = [](juce::Rectangle<int>& r, int w) { return r.removeFromRight(std::min(w, r.getWidth())); };
    auto left = bar;
    take(left, 14);
    const auto toggleSlot = take(left, 46);
    showModeToggle.setBounds(toggleSlot.getX(), bar.getY() + (bar.getHeight() - 26) / 2, toggleSlot.getWidth(), 26);
    take(left, 7);
    showModeLabel.setBounds(take(left, 196));
    auto right = bar;
    applyButton.setBounds(takeRight(right, 123));
    takeRight(right, 8);
    cancelButton.setBounds(takeRight(right, 123));
}

juce::Rectangle<int> SkarnRoutingComponent::diagramArea() const
{
    const int v = (int) routing.get();
    if (! routingInRange(v))
        return {};
    const int W = getWidth(), H = getHeight();
    const int L = std::min(W, columnWidth);
    static constexpr int widths[routingCount] = { 469, 420, 420, 312, 312, 312, 312, 312 };
    static constexpr int heights[routingCount] = { 72, 72, 172, 110, 110, 110, 110, 110 };
    const int w = widths[v], h = heights[v];
    // The diagram is centred on a band that starts at a and is c high. Routing 2 is 172 high on a
    // band of 72 from y = 50, so it starts at 50 - 100 / 2 = 0; a timecode routing fills its band
    // from 12 to 122.
    const int a = v <= 2 ? std::min(H, 50) : std::min(H, 12);
    const int c = v <= 2 ? 72 : 110;
    return { L + (W - L - w) / 2, a - (h - std::min(H - a, c)) / 2, w, h };
}

void SkarnRoutingComponent::paint(juce::Graphics& g)
{
    const int W = getWidth(), H = getHeight();
    const int L = std::min(W, columnWidth);
    g.fillAll(juce::Colour(0xFF1E1E1Eu));
    g.setColour(juce::Colour(0xFF2D2D2Du));
    g.fillRect(0, 0, L, H);
    g.setColour(juce::Colours::white);
    g.setFont(makeAppFont(0, 1.0f).withHeight(14.0f));
    const int v = (int) routing.get();
    // With an unknown routing just the background and the column are painted.
    if (! routingInRange(v))
        return;
    // 225 is the baseline of the first line, which clears the lowest diagram edge at full size
    // (172, for routing 2).
    g.drawMultiLineText(explanation, v <= 2 ? 273 : 275, 225, 460, juce::Justification::centred, 0.0f);
    if (diagram != nullptr)
        diagram->drawWithin(g, diagramArea().toFloat(), juce::RectanglePlacement::centred, 1.0f);
}

// ---- Window ----------------------------------------------------------------------------------

SkarnRoutingPopup::LookAndFeel::LookAndFeel(Property_Base<SkarnRx::RoutingType>* r) : routing(r) {}

void SkarnRoutingPopup::LookAndFeel::drawDocumentWindowTitleBar(juce::DocumentWindow&, juce::Graphics& g, int w, int h,
                                                                int, int, const juce::Image*, bool)
{
    g.fillAll(juce::Colour(0xFF1E1E1Eu));
    g.setColour(juce::Colour(0xFF2D2D2Du));
    // Matches the content's columnWidth and column colour so that the two join up; a change to one
    // needs the same change here.
    g.fillRect(0, 0, 228, h);
    g.setColour(juce::Colours::white);
    g.setFont(makeAppFont(0, 1.0f).withHeight(18.0f));
    const int m = std::min(w, 228);
    // Without a routing property, -1 falls outside the range and gives an empty title.
    g.drawText(routingItemText(routing != nullptr ? (int) routing->get() : -1), juce::Rectangle<int>(m, 0, w - m, h),
               juce::Justification::centred, true);
}

juce::Button* SkarnRoutingPopup::LookAndFeel::createDocumentWindowButton(int buttonType)
{
    // The window takes ownership of the button returned here; nullptr for the other types means it
    // has no such button.
    if (buttonType == juce::DocumentWindow::closeButton)
        return new CloseButton("close");
    return nullptr;
}

void SkarnRoutingPopup::LookAndFeel::positionDocumentWindowButtons(juce::DocumentWindow&, int titleX, int titleY,
                                                                   int titleW, int titleH, juce::Button*, juce::Button*,
                                                                   juce::Button* closeButton, bool)
{
    if (closeButton == nullptr)
        return;
    // With a 50 high bar the button sits 10 from the left and 12 from the top. A bar narrower than
    // 46 moves it left by half the shortfall: at width 40, x is titleX + 7.
    const int x = titleX + 10 - std::max(26 - std::min(titleW - 20, 26), 0) / 2;
    const int y = titleY + 10 + std::max((titleH - 20) - 26, 0) / 2;
    closeButton->setBounds(x, y, 26, 26);
}

SkarnRoutingPopup::SkarnRoutingPopup()
    : juce::DialogWindow({}, juce::Colours::transparentBlack, true, false),
      look(std::make_unique<LookAndFeel>(&routing))
{
    // The content keeps references to these members, so they must outlive it; being declared
    // before `content`, they are destroyed after it.
    content = std::make_unique<SkarnRoutingComponent>(closeRequested, routing, showModeMask, timecodeEnabled,
                                                      applyRequested);
    setLookAndFeel(look.get());
    setTitleBarButtonsRequired(juce::DocumentWindow::closeButton, true);
    setTitleBarHeight(50);
    // (Spoken; the title bar draws the routing instead.)
    setTitle(juce::translate("Routing & Timecode"));
    setResizable(false, false);
    setOpaque(false);
    setUsingNativeTitleBar(false);
    // Non-owned because the unique_ptr deletes the content. The true makes the window fit itself
    // to the size the content's constructor has set.
    setContentNonOwned(content.get(), true);
    // The one place where the window closes. It must leave both desktop and visible state, as
    // isOpen tests the two together.
    ownConnections.push_back(closeRequested.connect([this] {
        removeFromDesktop();
        setVisible(false);
    }));
    // Needed for the title bar, which has to follow a routing set by the owner as well as one
    // picked in a row.
    ownConnections.push_back(routing.changed.connect([this](SkarnRx::RoutingType) { repaint(); }));
}

SkarnRoutingPopup::~SkarnRoutingPopup()
{
    ownConnections.clear();
    clearContentComponent();
    // A component does not own its look, so the window lets go of it before the object is deleted.
    setLookAndFeel(nullptr);
    look.reset();
}

int SkarnRoutingPopup::getDesktopWindowStyleFlags() const
{
    // Asks for a shadow only: no native title bar and no taskbar entry.
    return juce::ComponentPeer::windowHasDropShadow;
}

void SkarnRoutingPopup::Show(juce::Component& around)
{
    if (! isOpen())
    {
        setDropShadowEnabled(isDropShadowEnabled());
        addToDesktop(getDesktopWindowStyleFlags());
        setAlwaysOnTop(true);
        // Centred before it becomes visible, so it does not appear in one place and jump. A window
        // that is already open skips this and stays where the user moved it.
        centreAroundComponent(&around, getWidth(), getHeight());
        setVisible(true);
    }
    toFront(true);
    grabKeyboardFocus();
}

void SkarnRoutingPopup::closeButtonPressed()
{
    // Reached from the title bar button and from Escape, which the constructor's first true turns
    // on. Emitting the signal sends both down the same path as "Cancel".
    closeRequested();
}

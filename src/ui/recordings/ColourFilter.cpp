/*
 * Provides a pill that shows the chosen recording colour and opens a callout with twelve colour
 * buttons and an "All" button. Pill, callout and buttons share one `selectedColour`, where -1
 * stands for all colours, and one `closeRequest` signal. A choice sets the colour, which repaints
 * the pill and the buttons, then fires the signal, and the callout answers by closing the box
 * around it. The filter owns the callout and puts the same one into a new box at every opening.
 */
#include "ui/recordings/ColourFilter.h"

#include "ui/kit/AccessibleControl.h"
#include "ui/kit/CallOut.h"
#include "ui/kit/Fonts.h"
#include "ui/recordings/RecordingColours.h"

namespace {

const juce::Colour filterBackground { 0xff424242u };

std::unique_ptr<juce::Drawable> drawableFromSvg(const char* svg)
{
    // Text that does not parse as XML gives a null drawable, which drawInSlot skips.
    if (auto xml = juce::parseXML(juce::String(svg)))
        return juce::Drawable::createFromSVG(*xml);
    return {};
}

// Draws `picture` centred in the slot that a margin and a width leave at one edge.
void drawInSlot(juce::Graphics& g, juce::Drawable* picture, juce::Rectangle<float> box)
{
    if (picture != nullptr)
        picture->drawWithin(g, box, juce::RectanglePlacement::centred, 1.0f);
}

} // namespace

std::unique_ptr<juce::Drawable> ColourFilter::makeIcon()
{
    // A pipette inside a ring of six arcs.
    return drawableFromSvg(R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 13 14" width="13" height="14">
<g fill="none" stroke="#FFFFFF" stroke-width="1.2">
<path d="M6.5 1 A6 6 0 0 1 10.9 3"/><path d="M11.9 5 A6 6 0 0 1 11.9 9"/><path d="M10.9 11 A6 6 0 0 1 6.5 13"/>
<path d="M4.5 13 A6 6 0 0 1 1.1 11"/><path d="M0.6 9 A6 6 0 0 1 0.6 5"/><path d="M1.6 3 A6 6 0 0 1 4.5 1.1"/>
</g><path fill="#FFFFFF" d="M8.3 3.6 L9.9 5.2 L8.9 6.2 L8.3 5.6 L5 8.9 L4 9.3 L4.2 8.4 L7.6 5 L7.2 4.6 Z"/></svg>)");
}

std::unique_ptr<juce::Drawable> ColourFilter::makeArrow(bool up)
{
    return drawableFromSvg(up ? R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 9 9" width="9" height="9"><path fill="#747474" d="M0 7 L4.5 2 L9 7 Z"/></svg>)"
                              : R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 8" width="10" height="8"><path fill="#747474" d="M0 0 L10 0 L5 8 Z"/></svg>)");
}

// --- ColourFilterCallout::Button

ColourFilterCallout::Button::Button(Property_Base<int>& colour, sigslot::signal_st<>& close, int i)
    : juce::Button({}), index(i), selectedColour(colour), closeRequest(close)
{
    setDescription(juce::translate("Color filter"));
    // Every button listens, so the one that loses the choice drops its ring as the new one gains
    // it.
    repaintOnChange = selectedColour.changed.connect([this](int) { repaint(); });
}

ColourFilterCallout::Button::~Button() = default;

void ColourFilterCallout::Button::resized()
{
    const auto c = recordingColour(index);
    const float w = (float) std::max(getWidth() - 8, 0);
    // Rebuilt here because the end points depend on the width: a 24 px button runs from the darker
    // shade at x = 4 to the full colour at x = 20.
    gradient = juce::ColourGradient(darkerMark(c), 4.0f, 0.0f, c, w + 4.0f, 0.0f, false);
}

void ColourFilterCallout::Button::paintButton(juce::Graphics& g, bool, bool)
{
    if (selectedColour.get() == index)
    {
        // A white disc over the full bounds; the colour disc drawn on top is inset by 4, which
        // leaves a white ring of 4 px around the chosen colour.
        g.setColour(juce::Colours::white);
        g.fillEllipse(getLocalBounds().toFloat());
    }
    g.setGradientFill(gradient);
    g.fillEllipse(4.0f, 4.0f, (float) std::max(getWidth() - 8, 0), (float) std::max(getHeight() - 8, 0));
}

void ColourFilterCallout::Button::clicked()
{
    // The choice is stored before the signal asks for the box to close.
    selectedColour.set(index);
    closeRequest();
}

// --- ColourFilterCallout

ColourFilterCallout::ColourFilterCallout(Property_Base<int>& colour, sigslot::signal_st<>& close)
    : selectedColour(colour), closeRequest(close), icon(ColourFilter::makeIcon()), arrow(ColourFilter::makeArrow(true))
{
    for (int i = 0; i < 12; ++i)
    {
        buttons[(size_t) i] = std::make_unique<Button>(selectedColour, closeRequest, i);
        addAndMakeVisible(*buttons[(size_t) i]);
    }
    allButton.setColour(juce::TextButton::textColourOffId, juce::Colours::white);
    allButton.setColour(juce::TextButton::textColourOnId, juce::Colours::white);
    allButton.setColour(juce::TextButton::buttonColourId, juce::Colour(0x00000000u));
    allButton.onClick = [this] {
        selectedColour.set(-1);
        closeRequest();
    };
    addAndMakeVisible(allButton);
    closeConnection = closeRequest.connect([this] { OnCloseRequested(); });
    // Sizing comes last because it calls resized, which places the buttons and needs them to
    // exist.
    setSize(width, height);
}

ColourFilterCallout::~ColourFilterCallout() = default;

void ColourFilterCallout::paint(juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    g.setColour(filterBackground);
    g.fillRoundedRectangle(getLocalBounds().toFloat(), 15.0f);
    // The icon and the arrow are centred in a header band of 30 px: (30 - 13) / 2 truncates to 8
    // for the icon, and the arrow sits at 10.
    const int band = std::min(h, 30);
    drawInSlot(g, icon.get(), juce::Rectangle<float>(10.0f, (float) ((band - 13) / 2), 13.0f, 13.0f));
    drawInSlot(g, arrow.get(), juce::Rectangle<float>((float) (w - 18), (float) ((band - 10) / 2), 10.0f, 10.0f));
}

void ColourFilterCallout::resized()
{
    const int w = getWidth(), h = getHeight();
    const int left = std::min(w, 17);
    int y = std::min(h, 29);
    // Lays out two buttons a row, the columns at x = 17 and 46. At full height the rows start at
    // 29, 53 and so on to 149 and end at 173, above the "All" button at 180. In a smaller callout
    // the cells shrink to zero, never below, since x and y do not pass the edges.
    for (int i = 0; i < 12; i += 2)
    {
        int x = left;
        const int bw = std::min(w - x, 24);
        const int rowHeight = std::min(h - y, 24);
        buttons[(size_t) i]->setBounds(x, y, bw, rowHeight);
        x += bw;
        x += std::min(w - x, 5);
        buttons[(size_t) i + 1]->setBounds(x, y, std::min(w - x, 24), rowHeight);
        y += rowHeight;
    }
    allButton.setBounds(0, 180, w, 25);
}

void ColourFilterCallout::OnCloseRequested()
{
    // Climbs to the nearest enclosing box. With no box around the callout, as before the first
    // opening, the loop ends and nothing happens.
    for (auto* p = getParentComponent(); p != nullptr; p = p->getParentComponent())
        if (auto* box = dynamic_cast<juce::CallOutBox*>(p))
        {
            box->exitModalState(0);
            return;
        }
}

// --- ColourFilter

ColourFilter::ColourFilter()
    : icon(makeIcon()), arrow(makeArrow(false)),
      callout(std::make_unique<ColourFilterCallout>(selectedColour, closeRequest))
{
    callout->setVisible(false);
    repaintOnChange = selectedColour.changed.connect([this](int) { repaint(); });
}

ColourFilter::~ColourFilter()
{
    // The box may outlive this filter for a while after being told to close, so the callout is
    // also taken out of its parent before it is destroyed.
    if (auto* box = openBox.getComponent())
        box->exitModalState(0);
    if (auto* parent = callout->getParentComponent())
        parent->removeChildComponent(callout.get());
}

void ColourFilter::mouseDown(const juce::MouseEvent&)
{
    Open();
}

std::unique_ptr<juce::AccessibilityHandler> ColourFilter::createAccessibilityHandler()
{
    // Named by its description.
    return AccessibleControl { .role = juce::AccessibilityRole::button,
                               .press = [this] { Open(); },
                               .showMenu = [this] { Open(); } }
        .handlerFor(*this);
}

void ColourFilter::Open()
{
    const auto onScreen = getScreenBounds();
    // Must come before the callout is detached: the callout finds an open box by climbing its
    // parents, and once detached it could no longer close it.
    closeRequest();
    if (auto* parent = callout->getParentComponent())
        parent->removeChildComponent(callout.get());
    // The box takes over its content, so the callout goes in as the child of a plain holder.
    // Deleting a component does not delete its children, which leaves the callout with this filter
    // for the next opening.
    auto content = std::make_unique<juce::Component>();
    content->setSize(ColourFilterCallout::width, ColourFilterCallout::height);
    callout->setVisible(true);
    callout->setTopLeftPosition(0, 0);
    content->addAndMakeVisible(*callout);
    auto& box = launchCallOut(std::move(content), onScreen);
    box.setArrowSize(0.0f);
    box.setComponentID("ColourFilter");
    placeCallOut(box, { onScreen.getX() - 20, onScreen.getY() - 20 });
    openBox = &box;
}

void ColourFilter::paint(juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    g.setColour(filterBackground);
    g.fillRoundedRectangle(getLocalBounds().toFloat(), 15.0f);

    // Hands out the width from the left: margin, icon, right margin, arrow. When an item's slot is
    // cut short, it keeps its size and is centred on what is left: at a width of 15 the icon's
    // slot is 5 wide from x = 10, and the 13 px icon starts at 6.
    int rest = w;
    const int margin = std::min(rest, 10);
    rest -= margin;
    const int iconSlot = std::min(rest, 13);
    rest -= iconSlot;
    drawInSlot(g, icon.get(),
               juce::Rectangle<float>((float) (margin - (13 - iconSlot) / 2), (float) ((h - 13) / 2), 13.0f, 13.0f));
    const int rightMargin = std::min(rest, 8);
    rest -= rightMargin;
    const int arrowSlot = std::min(rest, 10);
    drawInSlot(g, arrow.get(),
               juce::Rectangle<float>((float) (w - rightMargin - 10 + (10 - arrowSlot) / 2), (float) ((h - 10) / 2),
                                      10.0f, 10.0f));

    // Returns here for -1, so recordingColour below is not asked for a colour that stands for no
    // single recording colour.
    if (selectedColour.get() == -1)
    {
        g.setColour(juce::Colours::white);
        g.setFont(makeAppFont(0, 1.0f).withHeight(15.0f));
        g.drawText("All", getLocalBounds(), juce::Justification::centred, true);
        return;
    }
    const auto c = recordingColour(selectedColour.get());
    // The disc of 18 px sits 2 px right of the centre: in a pill of 100 by 30 it starts at x = 43,
    // y = 6.
    const float x = (float) ((w - 18) / 2 + 2), y = (float) ((h - 18) / 2);
    g.setGradientFill(juce::ColourGradient(c, 0.0f, y, darkerMark(c), 0.0f, y + 18.0f, false));
    g.fillEllipse(x, y, 18.0f, 18.0f);
}

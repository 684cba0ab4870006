/*
 * Lays out and draws a dialog box in one of four layouts, with one to three buttons. Setting a
 * title, message or icon runs resized(), which places the buttons and stores the rectangles and
 * line counts that paint() then draws from. A click runs the button's stored action and then emits
 * false on the show signal to close the dialog. The layout is fixed at construction and decides
 * how many buttons show.
 */
#include "ui/kit/SVDialogComponent.h"

#include "ui/kit/Fonts.h"
#include "ui/kit/Palette.h"

#include <cmath>

namespace {

// Estimates the rows from the text's width on a single line, not from real word wrapping: 700 in a
// width of 337 gives 2.08, so 3. Before the box has a width the answer is 0, which also avoids
// dividing by zero.
int linesFor(float textWidth, int width)
{
    return width <= 0 ? 0 : (int) std::ceil(textWidth / (float) width);
}

// Measures between line breaks, so several short lines do not count as one long one. Empty text
// gives 0.
float longestLineWidth(const juce::String& text, const juce::Font& font)
{
    float widest = 0.0f;
    for (const auto& line : juce::StringArray::fromLines(text))
        widest = std::max(widest, font.getStringWidthFloat(line));
    return widest;
}

} // namespace

SVDialogComponent::SVDialogButton::SVDialogButton() : juce::Button({})
{
    label.setFont(makeAppFont(0, 1.0f).withPointHeight(14.0f));
    label.setColour(juce::Label::textColourId, paletteColour(64));
    label.setJustificationType(juce::Justification::centred);
    label.setEditable(false);
    label.setInterceptsMouseClicks(false, false);
    // Only the button is offered to screen readers; SetText() gives it the caption as its
    // description.
    label.setAccessible(false);
    addAndMakeVisible(label);
    colour = paletteColour(3);
}

SVDialogComponent::SVDialogButton::~SVDialogButton() = default;

void SVDialogComponent::SVDialogButton::SetText(const juce::String& text)
{
    label.setText(text, juce::dontSendNotification);
    setDescription(text);
    resized();
}

void SVDialogComponent::SVDialogButton::resized()
{
    label.setBounds(getLocalBounds());
}

void SVDialogComponent::SVDialogButton::paintButton(juce::Graphics& g, bool, bool isDown)
{
    auto c = colour;
    if (isDown)
        c = c.darker(0.4f);
    label.setAlpha(isDown ? 0.7f : 1.0f);
    const float h = (float) getHeight();
    // At rest the face runs from the colour to its darker shade; when pressed it starts at that
    // shade and goes darker still.
    g.setGradientFill(juce::ColourGradient(c, 0.0f, 0.0f, c.darker(0.4f), 0.0f, h, false));
    g.fillRoundedRectangle(getLocalBounds().toFloat(), 4.0f);
}

SVDialogComponent::SVDialogComponent(DialogLayout l, sigslot::signal_st<bool>& show, sigslot::signal_st<>& texts)
    : layout(l), showSignal(show), textsChangedSignal(texts)
{
    titleFont = makeAppFont(0, 1.0f).withPointHeight(18.0f);
    messageFont = makeAppFont(0, 1.0f).withPointHeight(13.0f);

    button1 = std::make_unique<SVDialogButton>();
    button2 = std::make_unique<SVDialogButton>();
    button3 = std::make_unique<SVDialogButton>();
    addAndMakeVisible(*button1);
    addChildComponent(*button2);
    addChildComponent(*button3);

    buttonCount = layout == DialogLayout::compact ? 1 : layout == DialogLayout::wideThree ? 3 : 2;
    button2->setVisible(buttonCount >= 2);
    button3->setVisible(buttonCount == 3);

    // The function is passed by reference, so an action set later is the one that runs at the next
    // click.
    button1->onClick = [this] { clicked(button1Function); };
    button2->onClick = [this] { clicked(button2Function); };
    button3->onClick = [this] { clicked(button3Function); };
    ResetButtonFunctions();
    // Needs the buttons, the fonts and buttonCount, so it comes after they are all set.
    resized();
}

SVDialogComponent::~SVDialogComponent() = default;

juce::Rectangle<int> SVDialogComponent::boxSize(DialogLayout layout)
{
    switch (layout)
    {
        case DialogLayout::card: return { 337, 284 };
        case DialogLayout::wide:
        case DialogLayout::wideThree: return { 760, 422 };
        case DialogLayout::compact: return { 337, 180 };
    }
    return {};
}

void SVDialogComponent::clicked(std::function<void()>& action)
{
    // The action may lead to this box being deleted; the dialog hides only if it is still there.
    juce::Component::SafePointer<SVDialogComponent> self(this);
    // Runs from a copy, because the action may replace the stored function or delete the box that
    // holds it. An empty function is skipped and the dialog still closes.
    auto run = action;
    if (run)
        run();
    if (self != nullptr)
        showSignal(false);
}

// Listeners of the texts signal run once the new title is stored but before it is laid out, so
// they can read the text but not yet its new bounds.
void SVDialogComponent::SetTitle(const juce::String& text)
{
    title = text;
    textsChangedSignal();
    resized();
}

void SVDialogComponent::SetMessage(const juce::String& text)
{
    // This layout draws no message, so the call changes nothing and sends no signal.
    if (layout == DialogLayout::wide)
        return;
    message = text;
    textsChangedSignal();
    resized();
}

// Takes ownership of the picture, and null removes the icon. The compact layout has no place for
// one, so a picture given to it is destroyed on return.
void SVDialogComponent::SetIcon(std::unique_ptr<juce::Drawable> picture)
{
    if (layout == DialogLayout::compact)
        return;
    icon = std::move(picture);
    resized();
    repaint();
}

// Puts an action that does nothing behind each button, so a click just closes the dialog.
void SVDialogComponent::ResetButtonFunctions()
{
    ResetButton1Function();
    ResetButton2Function();
    ResetButton3Function();
}

void SVDialogComponent::ResetButton1Function()
{
    button1Function = [] {};
}

void SVDialogComponent::ResetButton2Function()
{
    button2Function = [] {};
}

void SVDialogComponent::ResetButton3Function()
{
    button3Function = [] {};
}

void SVDialogComponent::paint(juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    const float h = (float) getHeight();
    const auto drawIcon = [&] {
        if (icon != nullptr)
            icon->drawWithin(g, iconBounds.toFloat(), juce::RectanglePlacement::centred, 1.0f);
    };
    const auto drawTitle = [&] {
        g.setFont(titleFont);
        g.setColour(paletteColour(64));
        g.drawFittedText(title, titleBounds, juce::Justification::centred, titleLines);
    };
    // Wrapping by words is for the card alone; other messages go through the fitted drawing with
    // the line count from resized().
    const auto drawMessage = [&] {
        if (message.isEmpty())
            return;
        g.setFont(messageFont);
        g.setColour(paletteColour(64));
        // A line longer than the card's text column is wrapped by words inside the margins of
        // its buttons; fitted, it was squeezed onto one line from border to border.
        const auto column = messageBounds.reduced(cardMargin(), 0);
        if (layout == DialogLayout::card && longestLineWidth(message, messageFont) > (float) column.getWidth())
        {
            juce::AttributedString text;
            text.setText(message);
            text.setFont(messageFont);
            text.setColour(paletteColour(64));
            text.setJustification(juce::Justification::centred);
            text.setWordWrap(juce::AttributedString::byWord);
            juce::TextLayout lines;
            lines.createLayout(text, (float) column.getWidth());
            lines.draw(g, column.toFloat());
            return;
        }
        g.drawFittedText(message, messageBounds, juce::Justification::centred, messageLines);
    };
    const auto greyFace = [&] {
        g.setGradientFill(juce::ColourGradient(paletteColour(136), 0.0f, 0.0f, paletteColour(137), 0.0f, h, false));
        g.fillRoundedRectangle(bounds, 8.0f);
    };

    switch (layout)
    {
        case DialogLayout::wide:
        case DialogLayout::wideThree:
            g.setColour(paletteColour(0));
            g.fillRoundedRectangle(bounds, 8.0f);
            drawIcon();
            drawTitle();
            break;
        case DialogLayout::card:
            greyFace();
            drawIcon();
            g.setColour(paletteColour(138));
            g.fillRect(bar1);
            g.setColour(paletteColour(139));
            g.fillRect(bar2);
            drawTitle();
            drawMessage();
            break;
        case DialogLayout::compact:
            greyFace();
            drawTitle();
            drawMessage();
            break;
    }
}

// Each layout shares out the height from fixed row sizes, with min() and max() there to cut rows
// down when the box is small. Buttons are placed at once, while the icon, the bars and the texts
// are only rectangles kept for paint().
void SVDialogComponent::resized()
{
    using std::max;
    using std::min;
    const int w = getWidth(), h = getHeight();
    const float ht = titleFont.getHeight(), hm = messageFont.getHeight();
    const float titleWidth = titleFont.getStringWidthFloat(title);
    const float messageWidth = messageFont.getStringWidthFloat(message);
    const bool twoButtons = buttonCount >= 2;

    switch (layout)
    {
        case DialogLayout::card:
        {
            // At 337 x 284 the icon row is 67 high with an icon of 40, and the two bars of 2 bring
            // y0 to 71.
            const int f = min(h, 67), e = (int) (0.6 * f);
            iconBounds = { 0, (f - e) / 2, w, e };
            const int b1 = min(h - f, 2);
            bar1 = { 0, f, w, b1 };
            const int b2 = min(h - f - b1, 2);
            bar2 = { 0, f + b1, w, b2 };
            const int y0 = f + b1 + b2, r = h - y0;
            // b is the button area and a the text area, with a gap of 10 between them. At full
            // size r is 213, so b is 85 and a is 118, from 71 to 189.
            const int b = min(r, 85), a = (r - b) - min(r - b, 10);
            if (message.isNotEmpty())
            {
                titleLines = linesFor(titleWidth, w);
                // The title gets one line more than estimated, plus 10, and the message takes the
                // rest. With a line height of 20 and one line, that is 50 for the title and 68 for
                // the message.
                const int t = min(a, (int) ((float) (titleLines + 1) * ht + 10.0f));
                titleBounds = { 0, y0, w, t };
                messageLines = linesFor(messageWidth, w);
                messageBounds = { 0, y0 + t, w, a - t };
            }
            else
            {
                // The message's bounds keep their old values here, which does no harm because
                // paint() leaves an empty message out before reading them.
                titleLines = linesFor(titleWidth, w);
                titleBounds = { 0, y0, w, a };
            }
            const int j = h - b, x = (w - 278) / 2;
            if (twoButtons)
            {
                const int bw = max(w - 2 * x, 0);
                // Buttons are stacked from the bottom, button2 below button1. At full size 15
                // stays free at the bottom, button2 takes 34 at 235, and after a gap of 8 button1
                // gets the 28 that remain, at 199.
                const int bb = b - min(r, 15);
                const int k2 = min(bb, 34);
                button2->setBounds(x, j + bb - k2, bw, max(k2, 0));
                const int q = (bb - k2) - min(bb - k2, 8);
                const int k1 = min(q, 34);
                button1->setBounds(x, j + q - k1, bw, max(k1, 0));
            }
            else
            {
                button1->setBounds(x, j + (b - 34) / 2, 278, 34);
            }
            break;
        }
        case DialogLayout::wide:
        case DialogLayout::wideThree:
        {
            const bool three = layout == DialogLayout::wideThree;
            const int f = min(h, 173), e = (int) (0.4 * f);
            iconBounds = { 0, (f - e) / 2, w, e };
            const int m = (int) (0.2 * w);
            // Room is kept for three or four title lines whatever the title's length, with the
            // line height rounded down.
            const int t = min(h - f, (three ? 3 : 4) * (int) ht);
            titleBounds = { m, f, max(w - 2 * m, 0), max(t, 0) };
            titleLines = linesFor(titleWidth, titleBounds.getWidth());
            messageLines = 0;
            const int l = h - f - t;
            // Reserves 59 below the buttons. At 760 x 422 with a line height of 24, the wide
            // layout has l = 153 and ll = 94, so the buttons start at 294 and end at 363. A
            // different title height leaves them there as long as l is at least 128.
            const int ll = l - min(l, 59);
            const int k = max(min(ll, 69), 0);
            const int y = f + t + ll - min(ll, 69);
            if (three)
            {
                // From left to right: button3, button2, button1. At 760 wide x is 54, inner 652
                // and side 12, so the middle button runs from 275 to 485 and takes the odd pixel,
                // 210 against 209.
                const int x = (w - 651) / 2, inner = w - 2 * x;
                button3->setBounds(x, y, 209, k);
                button1->setBounds(x + inner - 209, y, 209, k);
                const int side = (inner - 627) / 2;
                button2->setBounds(x + 209 + side, y, inner - 418 - 2 * side, k);
            }
            else if (twoButtons)
            {
                // button1 is on the right: at 760 wide button2 covers 165 to 374 and button1
                // starts at 386, a gap of 12.
                const int x = (w - 430) / 2, n = max(w - 2 * x, 0);
                button1->setBounds(x + n - min(n, 209), y, min(n, 209), k);
                button2->setBounds(x, y, min(n - min(n, 209), 209), k);
            }
            else
            {
                button1->setBounds((w - 209) / 2, f + t + (l - 69) / 2, 209, 69);
            }
            break;
        }
        case DialogLayout::compact:
        {
            // Works upwards from 14 above the bottom edge: at 337 x 180, s is 166 and button1 sits
            // at 129, 37 high.
            int s = h - min(h, 14);
            const int x = (w - 185) / 2, bw = w - 2 * x;
            if (twoButtons)
            {
                button2->setBounds(x, s - min(s, 37), bw, min(s, 37));
                s = (s - 37) - min(s - 37, 8);
            }
            button1->setBounds(x, s - min(s, 37), bw, min(s, 37));
            const int top = button1->getY();
            // u is the lower end of the texts, 7 above the button, and g the top margin. With the
            // button at 129, u is 122 and t is 115.
            const int u = top - min(top, 7), g = min(u, 7), t = u - g;
            if (message.isNotEmpty())
            {
                titleLines = linesFor(titleWidth, w);
                const int th = min(t, (int) ((float) titleLines * ht));
                titleBounds = { 0, g, w, th };
                messageLines = linesFor(messageWidth, w);
                const int mh = min(t - th, (int) ((float) messageLines * hm));
                // The message is set against the lower end and the title against the top, so spare
                // height falls between them. Two message lines of 15 run from 92 to 122.
                messageBounds = { 0, u - mh, w, mh };
            }
            else
            {
                titleLines = linesFor(titleWidth, w);
                titleBounds = { 0, g, w, t };
            }
            break;
        }
    }
    // A new text can move the stored rectangles without changing the box's size, so the repaint is
    // asked for here.
    repaint();
}

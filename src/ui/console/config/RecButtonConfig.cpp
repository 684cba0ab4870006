/*
 * Offers two ways for the REC button to act, side by side, and shows which one the console uses.
 * In each column both the small button and the overlay on the text block write
 * systemRecButtonSetting through setAsync. valueChanged then activates the matching button and
 * recolours the texts, so the display follows the property rather than the click. resized works
 * out the blocks, text areas and picture areas that paint draws later, and places the child
 * titles, buttons and overlays with them.
 */
#include "ui/console/config/RecButtonConfig.h"

#include "ui/console/ConsoleSvg.h"
#include "ui/kit/Fonts.h"
#include "ui/kit/Palette.h"

namespace {

// The REC button with a stop square beside its dot.
const char* const recStopSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 129 129">
<rect x="6" y="6" width="117" height="117" rx="22" fill="#2d2d2d" stroke="#5f5f5f" stroke-width="3"/>
<circle cx="46" cy="64.5" r="20" fill="#e41111"/>
<rect x="74" y="50" width="29" height="29" rx="3" fill="#ffffff"/>
</svg>)";

// The REC button with pause bars beside its dot.
const char* const recPauseSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 129 129">
<rect x="6" y="6" width="117" height="117" rx="22" fill="#2d2d2d" stroke="#5f5f5f" stroke-width="3"/>
<circle cx="46" cy="64.5" r="20" fill="#e41111"/>
<rect x="76" y="48" width="9" height="33" rx="2" fill="#ffffff"/><rect x="93" y="48" width="9" height="33" rx="2" fill="#ffffff"/>
</svg>)";

constexpr juce::uint32 recChoiceOnColour = 0xff07ff4d;

// Leaves the text colour to valueChanged, which sets it with the choice. The title is kept out of
// accessibility because its words go into the button's description, and out of mouse handling so
// that it takes no click meant for the block.
void setUpRecTitle(juce::Label& label, const juce::String& text)
{
    label.setOpaque(false);
    label.setEditable(false, false, false);
    label.setWantsKeyboardFocus(false);
    label.setAccessible(false);
    label.setFont(makeAppFont(1, 1.0f).withPointHeight(18.0f));
    label.setJustificationType(juce::Justification::centred);
    label.setInterceptsMouseClicks(false, false);
    label.setText(text, juce::dontSendNotification);
}

constexpr int textMargin = 10;

// Fills the whole block and then a smaller shape over it, which leaves a 2 pixel rim: a block of
// 252 by 211 gets an inner one of 248 by 207. The max calls stop a block less than 4 pixels high
// from giving a negative size.
void paintRecBlock(juce::Graphics& g, juce::Rectangle<int> block)
{
    g.setColour(paletteColour(120));
    g.fillRoundedRectangle(block.toFloat(), 8.0f);
    const auto inner = juce::Rectangle<int>(block.getX() + 2, block.getY() + 2, std::max(0, block.getWidth() - 4),
                                            std::max(0, block.getHeight() - 4));
    const auto top = paletteColour(111);
    g.setGradientFill(juce::ColourGradient(top, 0.0f, (float) block.getY(), top.darker(0.4f), 0.0f,
                                           (float) block.getBottom(), false));
    g.fillRoundedRectangle(inner.toFloat(), 8.0f);
}

} // namespace

// Hidden from screen readers because the small button of the same column already offers the
// choice, with a full description.
RecButtonConfig::OverlayButton::OverlayButton() : juce::Button({})
{
    setOpaque(false);
    setAccessible(false);
}

RecButtonConfig::RecButtonConfig(SvSyncTypes::MiscSystem& view) : system(view)
{
    stopButton = std::make_unique<DeviceConfigButton>();
    pauseButton = std::make_unique<DeviceConfigButton>();
    stopOverlay = std::make_unique<OverlayButton>();
    pauseOverlay = std::make_unique<OverlayButton>();
    stopImage = consoleSvg(recStopSvg);
    pauseImage = consoleSvg(recPauseSvg);
    setOpaque(false);

    system.systemRecButtonSetting.addListener(this);

    setUpRecTitle(stopLabel, juce::translate("Press to Stop"));
    setUpRecTitle(pauseLabel, juce::translate("Press to Pause"));
    addAndMakeVisible(stopLabel);
    addAndMakeVisible(pauseLabel);
    stopText = juce::translate("A single press will stop the recording. Pressing and holding will pause the recording.");
    pauseText = juce::translate("A single press will pause the recording. Pressing and holding will stop the recording.");

    const auto choose = [this](RecButtonMode m) { system.systemRecButtonSetting.setAsync(m); };
    // The description reads the label's text, so setUpRecTitle must have run before.
    stopButton->setDescription(stopLabel.getText() + " " + stopText);
    stopButton->onClick = [choose] { choose(RecButtonMode::PressToStop); };
    stopButton->activeColour = juce::Colour(recChoiceOnColour);
    addAndMakeVisible(*stopButton);
    pauseButton->setDescription(pauseLabel.getText() + " " + pauseText);
    pauseButton->onClick = [choose] { choose(RecButtonMode::PressToPause); };
    pauseButton->activeColour = juce::Colour(recChoiceOnColour);
    addAndMakeVisible(*pauseButton);

    // Added last, the overlays lie in front of the titles, and a click on a block makes the same
    // write as the button above it.
    stopOverlay->onClick = [choose] { choose(RecButtonMode::PressToStop); };
    pauseOverlay->onClick = [choose] { choose(RecButtonMode::PressToPause); };
    addAndMakeVisible(*stopOverlay);
    addAndMakeVisible(*pauseOverlay);

    valueChanged(system.systemRecButtonSetting);
}

RecButtonConfig::~RecButtonConfig()
{
    system.systemRecButtonSetting.removeListener(this);
}

void RecButtonConfig::valueChanged(SyncPropertyBase<RecButtonMode>& property)
{
    if (&property != &system.systemRecButtonSetting)
        return;
    const auto v = system.systemRecButtonSetting.get();
    // The flags are tested separately, so a value that is neither mode would leave both buttons
    // inactive and both texts in the unselected colour.
    const bool stop = v == RecButtonMode::PressToStop, pause = v == RecButtonMode::PressToPause;
    stopButton->active = stop;
    pauseButton->active = pause;
    stopButton->repaint();
    pauseButton->repaint();
    // The colours are kept as members because paint draws the explanations itself; the repaint of
    // the whole component below is needed for the same reason.
    stopTextColour = paletteColour(stop ? 64 : 70);
    pauseTextColour = paletteColour(pause ? 64 : 70);
    stopLabel.setColour(juce::Label::textColourId, stopTextColour);
    pauseLabel.setColour(juce::Label::textColourId, pauseTextColour);
    repaint();
}

// The text block takes its height before the picture. c is what remains between 65 pixels at the
// top and 40 at the bottom, and the block gets up to 211 of it, at the lower end. For h = 600, c
// is 495, k 211 and y 349, which leaves 284 above the block for picture and button. For h = 200, c
// is 95, the block takes it all and the picture's height is 0.
void RecButtonConfig::resized()
{
    const int w = getWidth(), h = getHeight();
    const int t = std::min(h, 65);
    const int c = (h - t) - std::min(h - t, 40);
    const int k = std::max(0, std::min(c, 211));
    const int y = t + (c - k);
    const int m = std::min(w, w / 2);

    struct Column
    {
        int x, width;
        juce::Rectangle<int>& block;
        juce::Label& label;
        juce::Rectangle<int>& textArea;
        juce::Rectangle<int>& imageArea;
        DeviceConfigButton& button;
        OverlayButton& overlay;
    };
    // The second column takes the odd pixel: a width of 801 splits into 400 and 401. The areas are
    // references, so the loop writes straight into the members that paint reads.
    const Column columns[] = {
        { 0, m, stopBlock, stopLabel, stopTextArea, stopImageArea, *stopButton, *stopOverlay },
        { m, w - m, pauseBlock, pauseLabel, pauseTextArea, pauseImageArea, *pauseButton, *pauseOverlay },
    };
    for (const auto& col : columns)
    {
        // One pixel is added when the space left over is odd, so that both margins come out equal:
        // a column of 400 leaves 149, so the block becomes 252 wide with 74 on each side.
        const int blockWidth = 251 + ((col.width - 251) % 2 != 0 ? 1 : 0);
        col.block = { col.x + (col.width - 251) / 2, y, blockWidth, k };
        col.overlay.setBounds(col.block);
        // At the full height of 211, 22 pixels of padding and 28 of title leave 161 for the
        // explanation. On a low block the padding is served first, then the title, then the text.
        const int a = std::min(k, 22);
        const int d = std::min(k - a, 28);
        col.label.setBounds(col.block.getX(), y + a, col.block.getWidth(), d);
        // The explanation keeps a margin from the panel's rim, as the other pages' boxes do; over
        // the whole width its longest line ran into the rim.
        col.textArea = juce::Rectangle<int>(col.block.getX(), y + a + d, col.block.getWidth(), k - a - d)
                           .reduced(std::min(textMargin, col.block.getWidth() / 2), 0);

        const int imageWidth = 129 + ((col.width - 129) % 2 != 0 ? 1 : 0);
        // For h = 600 the picture spans y 65 to 194. The button is centred in the 155 pixels
        // between picture and block: (284 - 129 - 62) / 2 is 46, so it starts at 240.
        const int s = std::max(0, std::min(c - k, 129));
        col.imageArea = { col.x + (col.width - 129) / 2, t, imageWidth, s };
        col.button.setBounds(col.x + (col.width - 62) / 2, t + s + (c - k - s - 62) / 2, 62, 62);
    }
}

void RecButtonConfig::paint(juce::Graphics& g)
{
    // The blocks come first as the background; child components are painted after this method and
    // so lie on top.
    paintRecBlock(g, stopBlock);
    paintRecBlock(g, pauseBlock);
    if (stopImage != nullptr)
        stopImage->drawWithin(g, stopImageArea.toFloat(), juce::RectanglePlacement::centred, 1.0f);
    if (pauseImage != nullptr)
        pauseImage->drawWithin(g, pauseImageArea.toFloat(), juce::RectanglePlacement::centred, 1.0f);
    g.setFont(makeAppFont(0, 1.0f).withPointHeight(18.0f));
    g.setColour(stopTextColour);
    // The text may wrap to four lines; 0.0f leaves the horizontal squeeze at JUCE's default limit.
    g.drawFittedText(stopText, stopTextArea, juce::Justification::centred, 4, 0.0f);
    g.setColour(pauseTextColour);
    g.drawFittedText(pauseText, pauseTextArea, juce::Justification::centred, 4, 0.0f);
}

/*
 * Offers two large buttons for one boolean property, with a picture above them that shows the
 * current choice. A click writes the property and changes nothing on the page itself; valueChanged
 * then updates both buttons and the picture together, so they cannot disagree. The constructor
 * calls the same handler once to set the first state. Layout fixes the areas that paint later uses
 * for the picture and the green indicator between the buttons.
 */
#include "ui/console/config/ListenConfig.h"

#include "platform/Announcer.h"
#include "ui/console/ConsoleSvg.h"
#include "ui/kit/Fonts.h"
#include "ui/kit/Palette.h"

namespace {

// A channel strip with its fader, the listen point taken before the fader (green).
const char* const preFaderPictureSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="267" height="255" viewBox="0 0 267 255">
<rect x="20" y="10" width="227" height="235" rx="14" fill="#262626" stroke="#414141" stroke-width="2"/>
<rect x="126" y="40" width="14" height="180" rx="7" fill="#111111"/>
<rect x="106" y="150" width="54" height="30" rx="6" fill="#7a7a7a"/>
<path d="M133 24v16" stroke="#9a9a9a" stroke-width="4"/>
<circle cx="133" cy="24" r="9" fill="#00ed6d"/>
<path d="M60 24h64" stroke="#00ed6d" stroke-width="4"/>
<rect x="36" y="12" width="24" height="24" rx="5" fill="#00ed6d"/>
</svg>)";

// The same strip, the listen point taken after the fader (green).
const char* const afterFaderPictureSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="267" height="255" viewBox="0 0 267 255">
<rect x="20" y="10" width="227" height="235" rx="14" fill="#262626" stroke="#414141" stroke-width="2"/>
<rect x="126" y="40" width="14" height="180" rx="7" fill="#111111"/>
<rect x="106" y="150" width="54" height="30" rx="6" fill="#7a7a7a"/>
<path d="M133 220v16" stroke="#9a9a9a" stroke-width="4"/>
<circle cx="133" cy="232" r="9" fill="#00ed6d"/>
<path d="M60 232h64" stroke="#00ed6d" stroke-width="4"/>
<rect x="36" y="220" width="24" height="24" rx="5" fill="#00ed6d"/>
</svg>)";

// Headphones over a speech line, black at 80 %.
const char* const listenIconSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="27" height="28" viewBox="0 0 27 28">
<g fill="none" stroke="#000000" stroke-opacity="0.8" stroke-width="3" stroke-linecap="round">
<path d="M3 17v-4a10.5 10.5 0 0 1 21 0v4"/>
</g>
<g fill="#000000" fill-opacity="0.8"><rect x="1" y="15" width="7" height="11" rx="2"/><rect x="19" y="15" width="7" height="11" rx="2"/></g>
</svg>)";

} // namespace

// Type 1 is the pre-fader button and any other number gives the after-fader one.
ListenConfig::PrePostButton::PrePostButton(int t) : juce::Button({}), type(t)
{
    titleLabel.setFont(makeAppFont(0, 1.0f).withPointHeight(18.0f));
    titleLabel.setEditable(false, false, false);
    titleLabel.setJustificationType(juce::Justification::centred);
    // The label covers part of the button, so it must let clicks through or pressing the title
    // would do nothing.
    titleLabel.setInterceptsMouseClicks(false, false);
    titleLabel.setAccessible(false);
    addAndMakeVisible(titleLabel);

    if (type == 1)
    {
        titleLabel.setText(juce::translate("Pre-fader Listen"), juce::dontSendNotification);
        description = juce::translate("When solo is engaged, the host\nwill hear the channel at unity\nregardless of the "
                                      "fader level.");
    }
    else
    {
        titleLabel.setText(juce::translate("After-fader Listen"), juce::dontSendNotification);
        description = juce::translate("When solo is engaged, the host\n will hear the channel at the\nfader level.");
    }
    // Screen readers get title and explanation as one text from the button, which is why the label
    // was taken out of the accessibility tree above.
    setDescription(titleLabel.getText() + ". " + description);
}

void ListenConfig::PrePostButton::resized()
{
    const int w = getWidth();
    int left = std::max(getHeight(), 0);
    // Hands out height from the top, so a short button loses its lowest parts first. At 206 pixels
    // the title spans 16 to 54 and the description 69 to 169; at 60 pixels the title still fits
    // and the description gets no height.
    const auto take = [&left](int wanted) {
        const int got = std::min(left, wanted);
        left -= got;
        return got;
    };
    int y = take(16);
    const int titleHeight = take(38);
    titleLabel.setBounds(0, y, w, titleHeight);
    y += titleHeight;
    y += take(15);
    descriptionArea = { 0, y, w, take(100) };
}

void ListenConfig::PrePostButton::paintButton(juce::Graphics& g, bool, bool)
{
    const int w = getWidth(), h = getHeight();
    g.setColour(paletteColour(120));
    g.fillRoundedRectangle(0.0f, 0.0f, (float) w, (float) h, 8.0f);
    const int innerHeight = std::max(h - 4, 0);
    const auto face = paletteColour(111);
    // The shading runs over the inner face only, from 2 pixels below the top to 2 above the
    // bottom, leaving the frame colour visible around it.
    g.setGradientFill(juce::ColourGradient(face, 0.0f, 2.0f, face.darker(0.4f), 0.0f, (float) (innerHeight + 2), false));
    g.fillRoundedRectangle(2.0f, 2.0f, (float) std::max(w - 4, 0), (float) innerHeight, 8.0f);
    g.setFont(makeAppFont(0, 1.0f).withPointHeight(16.0f));
    g.setColour(descriptionColour);
    // Three lines match the two line breaks in each description.
    g.drawFittedText(description, descriptionArea, juce::Justification::centred, 3, 0.0f);
}

void ListenConfig::PrePostButton::SetSelected(bool on)
{
    // The unselected button keeps the same colour at about half opacity, for title and description
    // alike.
    const auto colour = on ? paletteColour(64) : paletteColour(64).withAlpha((juce::uint8) 0x80);
    titleLabel.setColour(juce::Label::textColourId, colour);
    descriptionColour = colour;
    repaint();
    // Only the button being switched on speaks, so a change gives one announcement, not two. The
    // first call, from the page's constructor, is silent because nothing is on screen yet.
    if (on && isShowing())
        platform::announcer().announce(type == 1 ? "pre fader selected" : "post fader selected",
                                       platform::Announcer::Priority::medium);
}

// ---------------------------------------------------------------------------------------------

ListenConfig::ListenConfig(SvSyncTypes::Output& o) : output(o)
{
    listenIcon = consoleSvg(listenIconSvg);
    // Both buttons must exist before the page listens to the property, since valueChanged uses
    // them without a null check.
    preFaderButton = std::make_unique<PrePostButton>(1);
    afterFaderButton = std::make_unique<PrePostButton>(2);
    output.outputPrefader.addListener(this);
    preFaderButton->onClick = [this] { output.outputPrefader.setAsync(true); };
    afterFaderButton->onClick = [this] { output.outputPrefader.setAsync(false); };
    addAndMakeVisible(*preFaderButton);
    addAndMakeVisible(*afterFaderButton);
    valueChanged(output.outputPrefader);
}

ListenConfig::~ListenConfig()
{
    // Stops the reports before the buttons go, for the same reason: a late valueChanged would use
    // deleted buttons.
    output.outputPrefader.removeListener(this);
    afterFaderButton.reset();
    preFaderButton.reset();
}

void ListenConfig::valueChanged(SyncPropertyBase<bool>& p)
{
    if (&p != &output.outputPrefader)
        return;
    const bool pre = p.get();
    preFaderButton->SetSelected(pre);
    afterFaderButton->SetSelected(! pre);
    illustration = consoleSvg(pre ? preFaderPictureSvg : afterFaderPictureSvg);
    showingPreFader = pre;
    repaint();
}

void ListenConfig::resized()
{
    const int w = getWidth(), h = getHeight();
    const int top = std::min(h, 39);
    const int x = (w - 267) / 2;
    const int pictureHeight = std::max(std::min(h - top, 255), 0);
    // The width is taken from the rounded left edge, so both margins are equal: a page 800 wide
    // gives x = 266 and a width of 268, and one 801 wide gives 267 and 267.
    illustrationArea = { x, top, std::max(w - 2 * x, 0), pictureHeight };
    const int r = std::max(h - top - pictureHeight, 0);
    const int y = top + pictureHeight;

    // Leaves 26 pixels free on each side. The pre-fader button takes its width first, so on a
    // narrow page the after-fader button is the one that shrinks.
    const int d = w > 52 ? w - 52 : 0;
    const int preWidth = std::min(d, 252);
    preFaderButton->setBounds(26, y, preWidth, std::min(r, 206));
    const int a = std::min(d - preWidth, 252);
    afterFaderButton->setBounds(26 + d - a, y, a, std::min(r, 206));

    // The spare width between the buttons once the 44-pixel indicator is taken out. For a page 800
    // wide it is 748 - 252 - 252 - 44 = 200, so the indicator starts at 26 + 252 + 100 = 378. An
    // odd remainder widens it by one pixel to stay centred. On a narrow page the value is negative
    // and the indicator lies over the inner edges of the buttons.
    const int s = d - preWidth - a - 44;
    const int gapTop = std::min(r, 27);
    indicatorArea = { 26 + preWidth + s / 2, y + gapTop, 44 + s % 2, std::max(std::min(r - gapTop, 44), 0) };
}

// The indicator is built up in layers, so the order matters: solid green, a round white glow, a
// faint vertical sheen, a dark edge and the icon on top.
void ListenConfig::paint(juce::Graphics& g)
{
    const auto area = indicatorArea.toFloat();
    g.setColour(juce::Colour(0xff00ed6du));
    g.fillRoundedRectangle(area, 8.0f);

    const auto centre = area.getCentre();
    // The second point sets the glow's radius, here half the indicator's height, where the white
    // has faded out completely.
    g.setGradientFill(juce::ColourGradient(juce::Colour(0x30ffffffu), centre.x, centre.y, juce::Colour(0x00ffffffu),
                                           centre.x, area.getBottom(), true));
    g.fillRoundedRectangle(area, 8.0f);

    juce::ColourGradient sheen(juce::Colour(0x3dd3d3d3u).withMultipliedAlpha(0.06f), 0.0f, area.getY(),
                               juce::Colour(0x2bf0f0f0u).withMultipliedAlpha(0.06f), 0.0f, area.getBottom(), false);
    sheen.addColour(0.33, juce::Colour(0xffffffffu).withMultipliedAlpha(0.06f));
    sheen.addColour(0.66, juce::Colour(0xffffffffu).withMultipliedAlpha(0.06f));
    g.setGradientFill(sheen);
    g.fillRoundedRectangle(area, 8.0f);

    juce::Path outline;
    outline.addRoundedRectangle(area, 8.0f);
    g.setColour(juce::Colour(0x0d000000u));
    // The stroke is centred on the outline, so 4 of its 8 pixels fall outside the indicator's
    // area.
    g.strokePath(outline, juce::PathStrokeType(8.0f, juce::PathStrokeType::curved, juce::PathStrokeType::butt));

    if (listenIcon != nullptr)
    {
        // Leaves 26 pixels of height for the icon: at 44 the margin is (44 - 26) / 2 = 9. Below 26
        // the margin would turn negative and enlarge the area, hence the limit at 0.
        const int m = (indicatorArea.getHeight() - 26) / 2;
        const auto iconArea = indicatorArea.reduced(std::max(m, 0));
        listenIcon->drawWithin(g, iconArea.toFloat(), juce::RectanglePlacement::centred, 1.0f);
    }
    // Fitted into its area with proportions kept, so a page too short for the full 255 pixels
    // shows a smaller picture, not a cropped one.
    if (illustration != nullptr)
        illustration->drawWithin(g, illustrationArea.toFloat(), juce::RectanglePlacement::centred, 1.0f);
}

/*
 * Builds the knobs, curve and texts of the two master processors on top of the channel's
 * properties. A knob gesture goes through onValueChange to setAsync, and a property's change comes
 * back through valueChanged, which refreshes the display without triggering another write.
 * Controls work on the normalised stored value, the transfer curve on display values in dB, and
 * the delay texts on seconds derived from the stored value. SetActive switches each panel between
 * its on and off look, while the listeners stay registered in both states. Destructors unregister
 * from the properties, which belong to the channel and not to the panels.
 */
#include "ui/console/processing/MasterProcessorPanels.h"

#include "ui/kit/Fonts.h"

#include <cmath>
#include <cstdio>

namespace {

const juce::Colour masterLime(0xffbdff00u);
const juce::Colour masterNameColour(0xff121212u);
const juce::Colour masterValueColour(0xff6b6b6bu);

juce::Font masterPanelFont(float pointHeight)
{
    return makeAppFont(0, 1.0f).withPointHeight(pointHeight);
}

// A label that only shows: no editing, no clicks, not read out on its own.
void masterQuietLabel(juce::Label& label, float pointHeight, juce::Colour colour, juce::Justification justification)
{
    label.setFont(masterPanelFont(pointHeight));
    label.setColour(juce::Label::textColourId, colour);
    label.setJustificationType(justification);
    label.setEditable(false, false, false);
    label.setInterceptsMouseClicks(false, false);
    label.setAccessible(false);
}

// The knobs of both controls panels: rotary, a full clockwise turn from six o'clock, no text
// box, the normalised stored value in steps of the property's interval.
void setUpMasterKnob(juce::Slider& knob, float interval, juce::LookAndFeel& look)
{
    knob.setSliderStyle(juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setTextBoxStyle(juce::Slider::NoTextBox, true, 0, 0);
    knob.setRotaryParameters(juce::MathConstants<float>::pi, 3.0f * juce::MathConstants<float>::pi, true);
    knob.setRange(0.0, 1.0, (double) interval);
    knob.setLookAndFeel(&look);
}

float delayClamp01(float v)
{
    // NaN fails both comparisons in jlimit and would pass through unchanged, so it is mapped to 0
    // first.
    return std::isnan(v) ? 0.0f : juce::jlimit(0.0f, 1.0f, v);
}

} // namespace

// ---------------------------------------------------------------------------------------------

LevorixControls::LevorixControls(SvSyncTypes::MasterChannel<false>& masterChannel) : channel(masterChannel)
{
    // SliderSetup hands *look to each knob, so it has to exist before the loop.
    look = std::make_unique<MasterProcessorLookAndFeel>();
    const auto params = parameters();
    for (size_t i = 0; i < knobs.size(); ++i)
        SliderSetup(knobs[i], *params[i]);

    // Same order as parameters(): index i ties together a knob, its name, its value label and its
    // property.
    const char* const nameTexts[] = { "Threshold", "Attack", "Release", "Gain" };
    for (size_t i = 0; i < names.size(); ++i)
    {
        LabelSetup(names[i], 0, juce::translate(nameTexts[i]));
        LabelSetup(values[i], 1, {});
        knobs[i].setDescription(names[i].getText());
        values[i].setDescription(juce::translate(juce::String(nameTexts[i]) + " value"));
    }
    setOpaque(false);
}

LevorixControls::~LevorixControls()
{
    for (auto* p : parameters())
        p->removeListener(this);
    // Members are destroyed in reverse order of declaration, so look goes before the knobs; they
    // must let go of it here.
    for (auto& knob : knobs)
        knob.setLookAndFeel(nullptr);
}

// The order fixes which knob drives which property, and where it stands: threshold and attack in
// the upper row, release and gain in the lower. Change it together with the name texts.
std::array<SvSyncEffects::ParameterProperty*, 4> LevorixControls::parameters() const
{
    return { &channel.masterLevorixThreshold, &channel.masterLevorixAttack, &channel.masterLevorixRelease,
             &channel.masterLevorixGain };
}

void LevorixControls::SliderSetup(juce::Slider& knob, SvSyncEffects::ParameterProperty& property)
{
    property.addListener(this);
    setUpMasterKnob(knob, property.interval, *look);
    addAndMakeVisible(knob);
    // Both captures are references that outlive this call: the knob is an element of the member
    // array and the property belongs to the channel. A local passed in here would dangle.
    knob.onValueChange = [&knob, &property] { property.setAsync((float) knob.getValue()); };
}

void LevorixControls::LabelSetup(juce::Label& label, int kind, const juce::String& text)
{
    masterQuietLabel(label, 16.0f, kind == 0 ? masterNameColour : masterValueColour, juce::Justification::centredLeft);
    label.setText(text, juce::dontSendNotification);
    addAndMakeVisible(label);
}

// Does not ask which property changed but refreshes the four together. The text is taken from the
// property and not from the knob, so it is not rounded to the knob's step.
void LevorixControls::valueChanged(SyncPropertyBase<float>&)
{
    const auto params = parameters();
    for (size_t i = 0; i < knobs.size(); ++i)
    {
        knobs[i].setValue((double) params[i]->get(), juce::dontSendNotification);
        values[i].setText(params[i]->toText(), juce::dontSendNotification);
        knobs[i].setDescription(names[i].getText() + " " + values[i].getText());
    }
}

void LevorixControls::SetActive(bool on)
{
    // Disabling the panel also disables its children, but does not fade them, hence the alpha of
    // about one half set on each.
    setEnabled(on);
    const float alpha = on ? 1.0f : 127.0f / 255.0f;
    for (size_t i = 0; i < knobs.size(); ++i)
    {
        knobs[i].setAlpha(alpha);
        names[i].setAlpha(alpha);
        values[i].setAlpha(alpha);
    }
}

// Two rows of two cells below an 18-pixel margin. At 300 x 145 each cell is 150 wide, the rows
// start at 18 and 87 and are 58 high. Missing height is taken from the lower row first, then from
// the gap, then from the upper row.
void LevorixControls::resized()
{
    const int w = getWidth(), h = getHeight();
    const int t = std::min(h, 18);
    const int L = w / 2;
    const int knobLeft = std::min(L, 58), knobRight = std::min(w - L, 58);
    int rest = h - t;
    const int k1 = std::max(0, std::min(rest, 58));
    rest -= k1;
    const int gap = std::max(0, std::min(rest, 11));
    rest -= gap;
    const int k2 = std::max(0, std::min(rest, 58));
    const int row2 = t + k1 + gap;

    auto place = [](juce::Slider& knob, juce::Label& name, juce::Label& value, int x, int halfWidth, int knobWidth,
                    int y, int rowHeight) {
        knob.setBounds(x, y, knobWidth, rowHeight);
        // The labels start 7 pixels right of the knob, capped at the cell's edge so that their
        // width never goes negative: a 150-pixel cell gives 65 and 85, a 40-pixel cell 40 and 0.
        const int labelX = std::min(knobWidth + 7, halfWidth);
        const int labelW = halfWidth - labelX;
        name.setBounds(x + labelX, y, labelW, rowHeight / 2);
        value.setBounds(x + labelX, y + rowHeight / 2, labelW, rowHeight - rowHeight / 2);
    };
    place(knobs[0], names[0], values[0], 0, L, knobLeft, t, k1);
    place(knobs[1], names[1], values[1], L, w - L, knobRight, t, k1);
    place(knobs[2], names[2], values[2], 0, L, knobLeft, row2, k2);
    place(knobs[3], names[3], values[3], L, w - L, knobRight, row2, k2);
}

// ---------------------------------------------------------------------------------------------

LevorixVisuals::LevorixVisuals(SvSyncTypes::MasterChannel<false>& masterChannel) : channel(masterChannel)
{
    curve.setUsingNonZeroWinding(true);
    masterQuietLabel(deactivated, 30.0f, juce::Colour(0xff5f5f5fu), juce::Justification::centred);
    deactivated.setText(juce::translate("Deactivated"), juce::dontSendNotification);
    // Added hidden, and active starts false, so the panel shows neither text nor curve until
    // SetActive is called.
    addChildComponent(deactivated);
    channel.masterLevorixThreshold.addListener(this);
    channel.masterLevorixGain.addListener(this);
    setOpaque(false);
}

LevorixVisuals::~LevorixVisuals()
{
    channel.masterLevorixThreshold.removeListener(this);
    channel.masterLevorixGain.removeListener(this);
}

// Samples the curve at every whole dB from -60 to +6 and rounds the corner at the threshold with
// one quadratic segment. Both axes span 66 dB, with -60 at the left and bottom. With T = -20, G =
// 0 and a width of 660, K is 400: straight lines run up to -24 dB (x = 360), the knee spans to -16
// dB (x = 440), and lines follow again.
juce::Path LevorixVisuals::curveFor(float T, float G, float width, float height)
{
    juce::Path path;
    path.setUsingNonZeroWinding(true);
    auto x = [&](float dB) { return (dB + 60.0f) * width / 66.0f; };
    auto y = [&](float dB) { return height - (dB + 60.0f) * height / 66.0f; };
    const float K = x(T);
    float kneeHeight = 0.0f;
    bool kneeDrawn = false;
    juce::Point<float> last;
    for (int i = -60; i <= 6; ++i)
    {
        const float in = (float) i;
        // Below the threshold the level passes unchanged, above it 3 dB more in give 1 dB more
        // out: T = -20 and in = -5 give -15. The gain then lifts the whole curve, which may leave
        // the display at the top.
        const float out = (in < T ? in : T + (in - T) / 3.0f) + G;
        const juce::Point<float> p(x(in), y(out));
        const float D = std::abs(p.x - K);
        // Remembers the curve's height beside the threshold; it becomes the knee's control point,
        // towards which the segment bends.
        if (D <= 2.0f)
            kneeHeight = p.y;
        last = p;
        if (i == -60)
        {
            path.startNewSubPath(p);
            continue;
        }
        // Points less than 40 pixels from the threshold are left out, making room for the knee.
        // The starting point is exempt, since a path needs a start wherever the threshold lies.
        if (D < 40.0f)
            continue;
        if (p.x > K && ! kneeDrawn)
        {
            path.quadraticTo({ K, kneeHeight }, p);
            kneeDrawn = true;
        }
        path.lineTo(p);
    }
    // When no point lies 40 pixels or more to the right of the threshold, the loop never draws the
    // knee, so it ends at the last point, +6 dB.
    if (! kneeDrawn)
        path.quadraticTo({ K, kneeHeight }, last);
    return path;
}

void LevorixVisuals::UpdateCurve()
{
    // curveFor expects dB, hence getDisplayValue and not the normalised get that the knobs use.
    // The size is baked into the path, so resized has to come through here too.
    curve = curveFor(channel.masterLevorixThreshold.getDisplayValue(), channel.masterLevorixGain.getDisplayValue(),
                     (float) getWidth(), (float) getHeight());
    repaint();
}

void LevorixVisuals::valueChanged(SyncPropertyBase<float>&)
{
    UpdateCurve();
}

void LevorixVisuals::SetActive(bool on)
{
    active = on;
    deactivated.setVisible(! on);
    resized();
    repaint();
}

void LevorixVisuals::resized()
{
    deactivated.setBounds(getLocalBounds());
    UpdateCurve();
}

void LevorixVisuals::paint(juce::Graphics& g)
{
    // While off, the child label is all that shows; the curve is still kept up to date for the
    // next switch-on.
    if (! active)
        return;
    g.setColour(masterLime);
    g.strokePath(curve, juce::PathStrokeType(4.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

// ---------------------------------------------------------------------------------------------

float DelayTexts::secondsOf(float stored)
{
    // The stored range 0 to 1 stands for 0 to 2 seconds, so 0.25 is half a second.
    return 2.0f * delayClamp01(stored);
}

juce::String DelayTexts::number(float s)
{
    char text[64];
    // The limit of one second must match the one in unit(), or number and unit would disagree. %g
    // drops trailing zeros, so 0.5 s reads 500, while from one second on three decimals are kept.
    if (s < 1.0f)
        std::snprintf(text, sizeof text, "%g", (double) (s * 1000.0f));
    else
        std::snprintf(text, sizeof text, "%.3f", (double) s);
    // A locale that writes a comma still shows a point.
    return juce::String(text).replaceCharacter(',', '.');
}

juce::String DelayTexts::unit(float s)
{
    return s < 1.0f ? "milliseconds" : "seconds";
}

// Steps in seconds and converts back, so 0.25 becomes 0.3 upwards. Near the ends the step is cut
// short: 0.02 downwards would be -0.03 and gives 0, 0.98 upwards would be 1.03 and gives 1.
float DelayTexts::stepped(float stored, bool increase)
{
    const float s = secondsOf(stored) + (increase ? 0.1f : -0.1f);
    return delayClamp01(s / 2.0f);
}

OutDelayControls::IncrementDelay::IncrementDelay(int direction) : juce::Button({})
{
    // The label covers the whole button; as it ignores the mouse, clicks reach the button beneath.
    // The direction picks the text here, while the step itself is set by the owner's onClick.
    masterQuietLabel(label, 19.0f, juce::Colours::white, juce::Justification::centred);
    label.setText(direction == 0 ? "-100" : "+100", juce::dontSendNotification);
    addAndMakeVisible(label);
}

void OutDelayControls::IncrementDelay::resized()
{
    label.setBounds(getLocalBounds());
}

void OutDelayControls::IncrementDelay::paintButton(juce::Graphics& g, bool, bool isDown)
{
    const auto area = getLocalBounds().toFloat();
    g.setColour(juce::Colours::black);
    g.fillRoundedRectangle(area, 6.0f);
    const juce::Colour base = isDown ? juce::Colour(0xff2d2d2du).darker(0.4f) : juce::Colour(0xff2d2d2du);
    const auto inner = area.reduced(4.0f);
    // The gradient runs between the top and bottom edges of the inner area, which is inset by 4
    // pixels and leaves a black rim.
    g.setGradientFill(juce::ColourGradient(base, 0.0f, 4.0f, base.brighter(0.4f), 0.0f, area.getHeight() - 4.0f, false));
    g.fillRoundedRectangle(inner, 6.0f);
}

OutDelayControls::OutDelayControls(SvSyncTypes::MasterChannel<false>& masterChannel)
    : delayOn(masterChannel.masterDelayOn), delaySeconds(masterChannel.masterDelaySeconds)
{
    look = std::make_unique<MasterProcessorLookAndFeel>();
    delaySeconds.addListener(this);
    setUpMasterKnob(knob, delaySeconds.interval, *look);
    addAndMakeVisible(knob);
    knob.onValueChange = [this] { delaySeconds.setAsync((float) knob.getValue()); };

    masterQuietLabel(caption, 16.0f, masterNameColour, juce::Justification::centred);
    caption.setText(juce::translate("Delay"), juce::dontSendNotification);
    addAndMakeVisible(caption);

    decreaseButton = std::make_unique<IncrementDelay>(0);
    increaseButton = std::make_unique<IncrementDelay>(1);
    decreaseButton->setDescription(juce::translate("Decrease by 100 milliseconds"));
    increaseButton->setDescription(juce::translate("Increase by 100 milliseconds"));
    // Steps from the stored value and not from the knob's position, which may have been rounded to
    // its interval.
    decreaseButton->onClick = [this] { delaySeconds.setAsync(DelayTexts::stepped(delaySeconds.get(), false)); };
    increaseButton->onClick = [this] { delaySeconds.setAsync(DelayTexts::stepped(delaySeconds.get(), true)); };
    addAndMakeVisible(*decreaseButton);
    addAndMakeVisible(*increaseButton);
    setOpaque(false);

    // Shows the present value at once. It comes after the caption is set, because the knob's
    // description ends with the caption's text.
    valueChanged(delaySeconds);
}

OutDelayControls::~OutDelayControls()
{
    delaySeconds.removeListener(this);
    // As look is declared after the knob, it is destroyed first; the knob has to be detached
    // before that.
    knob.setLookAndFeel(nullptr);
}

void OutDelayControls::valueChanged(SyncPropertyBase<float>&)
{
    const float stored = delaySeconds.get();
    knob.setValue((double) stored, juce::dontSendNotification);
    const float s = DelayTexts::secondsOf(stored);
    knob.setDescription(DelayTexts::number(s) + " " + juce::translate(DelayTexts::unit(s)) + " " + caption.getText());
}

void OutDelayControls::SetActive(bool on)
{
    setEnabled(on);
    const float alpha = on ? 1.0f : 127.0f / 255.0f;
    // The casts give the list a single element type, which the loop needs to deduce it.
    for (juce::Component* c : { (juce::Component*) &knob, (juce::Component*) &caption,
                                (juce::Component*) decreaseButton.get(), (juce::Component*) increaseButton.get() })
        c->setAlpha(alpha);
}

void OutDelayControls::resized()
{
    const int w = getWidth(), h = getHeight();
    int y = std::min(h, 25);
    // Gives the next n rows, limited to what remains, so a low panel loses its buttons before its
    // caption and knob.
    auto take = [&](int n) {
        const int rows = std::max(0, std::min(h - y, n));
        const int top = y;
        y += rows;
        return std::pair<int, int>(top, rows);
    };
    const auto [knobTop, knobRows] = take(73);
    // An odd remainder widens the knob by one pixel to keep it centred: w = 300 gives x = 113 and
    // a width of 74, leaving 113 on the right.
    knob.setBounds((w - 73) / 2, knobTop, 73 + (((w - 73) & 1) != 0 ? 1 : 0), knobRows);
    take(11);
    // The caption's height comes from its font, so a larger font moves the buttons down instead of
    // cutting the text.
    const auto [captionTop, captionRows] = take((int) std::ceil(caption.getFont().getHeight()) + 2);
    caption.setBounds(0, captionTop, w, captionRows);
    take(20);
    const auto [buttonTop, buttonRows] = take(64);
    // The buttons keep 4 pixels between them around the middle and grow to at most 164 each. At w
    // = 400 they cover 34 to 198 and 202 to 366.
    const int decreaseWidth = std::max(0, std::min(w / 2 - 2, 164));
    decreaseButton->setBounds(w / 2 - 2 - decreaseWidth, buttonTop, decreaseWidth, buttonRows);
    increaseButton->setBounds(w / 2 + 2, buttonTop, std::max(0, std::min(w - w / 2 - 2, 164)), buttonRows);
}

// ---------------------------------------------------------------------------------------------

OutDelayVisuals::OutDelayVisuals(SvSyncTypes::MasterChannel<false>& masterChannel)
    : delaySeconds(masterChannel.masterDelaySeconds)
{
    masterQuietLabel(unitLabel, 21.0f, masterLime, juce::Justification::centred);
    masterQuietLabel(valueLabel, 48.0f, masterLime, juce::Justification::centred);
    masterQuietLabel(offLabel, 48.0f, masterLime, juce::Justification::centred);
    offLabel.setText(juce::translate("OFF").toUpperCase(), juce::dontSendNotification);
    // The three labels start hidden; SetActive decides which of them show.
    addChildComponent(unitLabel);
    addChildComponent(valueLabel);
    addChildComponent(offLabel);
    delaySeconds.addListener(this);
    setOpaque(false);
    UpdateDescription();
}

OutDelayVisuals::~OutDelayVisuals()
{
    delaySeconds.removeListener(this);
}

// Updates the texts even while the panel shows OFF, so that switching on finds them current. The
// description is put together from the labels and therefore follows them.
void OutDelayVisuals::valueChanged(SyncPropertyBase<float>&)
{
    const float s = DelayTexts::secondsOf(delaySeconds.get());
    valueLabel.setText(DelayTexts::number(s), juce::dontSendNotification);
    unitLabel.setText(juce::translate(DelayTexts::unit(s)), juce::dontSendNotification);
    UpdateDescription();
    resized();
}

void OutDelayVisuals::UpdateDescription()
{
    setDescription(offLabel.isVisible() ? offLabel.getText() : valueLabel.getText() + " " + unitLabel.getText());
}

// Shows either value and unit or OFF. UpdateDescription picks its text by whether offLabel is
// visible, so it has to run after the switch.
void OutDelayVisuals::SetActive(bool on)
{
    valueLabel.setVisible(on);
    unitLabel.setVisible(on);
    offLabel.setVisible(! on);
    UpdateDescription();
}

void OutDelayVisuals::resized()
{
    const int w = getWidth(), h = getHeight();
    offLabel.setBounds(0, 0, w, h);
    // The value takes rows 85 to 130 and the unit 130 to 168. In a lower panel the unit shrinks
    // first, and no height drops below zero.
    const int valueTop = std::min(h, 85);
    const int valueRows = std::max(0, std::min(h - valueTop, 45));
    valueLabel.setBounds(0, valueTop, w, valueRows);
    const int unitTop = valueTop + valueRows;
    unitLabel.setBounds(0, unitTop, w, std::max(0, std::min(h - unitTop, 38)));
}

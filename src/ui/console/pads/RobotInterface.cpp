/*
 * Shows and edits a pad's robot effect, whose voice is stored as a single number, robotMix, with
 * 0, 1/3 and 2/3 for the three voices. Knob and voice buttons both write that number, and both
 * follow it through listeners: the panel moves the knob, while each button listens for itself and
 * lights up when voiceOf yields its type. listenToEffects connects the panel and rebinds the
 * buttons whenever it is called for a pad's effects, and stopListening takes the panel's own
 * listeners off.
 */
#include "ui/console/pads/RobotInterface.h"

#include "ui/console/pads/PadEffectsLookup.h"

#include <cmath>

namespace {

const juce::Colour robotAmber { 0xFFFFA800 };

// A black robot, one per voice, larger for the larger voices.
std::unique_ptr<juce::Drawable> robotPicture(int type)
{
    // Each call builds a new drawable, which matters because a button recolours its picture in
    // place. The type is clamped to 0 to 2 before it picks a drawing.
    static const char* const svgs[] = {
        R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="70" height="71" viewBox="0 0 70 71"><g fill="#000000">
<rect x="33" y="0" width="4" height="10"/><rect x="15" y="10" width="40" height="28" rx="5"/><rect x="20" y="40" width="30" height="22" rx="3"/>
<rect x="6" y="42" width="10" height="16" rx="3"/><rect x="54" y="42" width="10" height="16" rx="3"/><rect x="22" y="63" width="10" height="8"/><rect x="38" y="63" width="10" height="8"/></g></svg>)svg",
        R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="109" height="107" viewBox="0 0 109 107"><g fill="#000000">
<rect x="52" y="0" width="5" height="14"/><rect x="22" y="14" width="65" height="40" rx="7"/><rect x="28" y="57" width="53" height="33" rx="4"/>
<rect x="6" y="58" width="18" height="26" rx="4"/><rect x="85" y="58" width="18" height="26" rx="4"/><rect x="32" y="92" width="18" height="15"/><rect x="59" y="92" width="18" height="15"/></g></svg>)svg",
        R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="93" height="132" viewBox="0 0 93 132"><g fill="#000000">
<rect x="44" y="0" width="5" height="14"/><rect x="18" y="14" width="57" height="38" rx="6"/><rect x="20" y="55" width="53" height="45" rx="4"/>
<rect x="2" y="56" width="15" height="40" rx="4"/><rect x="76" y="56" width="15" height="40" rx="4"/><rect x="24" y="102" width="17" height="30"/><rect x="52" y="102" width="17" height="30"/></g></svg>)svg",
    };
    return drawableFromSvg(svgs[juce::jlimit(0, 2, type)]);
}

const char* const robotTitleSvg =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="187" height="36" viewBox="0 0 187 36"><g fill="#B5B5B5">
<path d="M0 0h28a9 9 0 0 1 0 18l9 18h-10l-8-17H9v17H0z M9 8v4h19a2 2 0 0 0 0-4z"/><path d="M42 0h34v36H42z M51 8v20h16V8z"/>
<path d="M82 0h30a8 8 0 0 1 3 15a9 9 0 0 1-3 21H82z M91 8v4h20a2 2 0 0 0 0-4z M91 21v7h21a3.5 3.5 0 0 0 0-7z"/>
<path d="M122 0h34v36h-34z M131 8v20h16V8z"/><path d="M160 0h27v8h-9v28h-9V8h-9z"/></g></svg>)svg";

const char* const robotBarSvg =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="5" height="33" viewBox="0 0 5 33"><rect width="5" height="33" rx="2" fill="#C4C4C4"/></svg>)svg";
const char* const robotRingSvg =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="28" height="34" viewBox="0 0 28 34"><ellipse cx="14" cy="17" rx="11.5" ry="14.5" fill="none" stroke="#C4C4C4" stroke-width="5"/></svg>)svg";

// Icon areas of the three voices, before centring.
constexpr int robotIconSizes[3][2] = { { 35, 36 }, { 55, 54 }, { 46, 66 } };

} // namespace

// Compares exactly, so whoever writes robotMix must use the same floats. 0.33333334f is the float
// nearest to 1/3, which is also what the knob's 1/3 becomes when cast; 0.3333f would already count
// as voice 2.
int RobotInterface::voiceOf(float mix)
{
    if (mix == 0.0f)
        return 0;
    if (mix == 0.33333334f)
        return 1;
    return 2;
}

RobotInterface::RobotTypeButton::RobotTypeButton(SyncMultiClient& client, int t)
    : juce::Button({}), treeClient(client), type(t)
{
    setOpaque(false);
    icon = robotPicture(type);
}

// The shared pointer keeps the effects alive until here, so the listener can still be removed from
// them.
RobotInterface::RobotTypeButton::~RobotTypeButton()
{
    if (effects != nullptr)
        effects->robot.robotMix.removeListener(this);
}

// Swaps the listener from the old pad's robotMix to the new one's, then reads the value at once so
// the button does not keep the old pad's look. If no effects are found, it listens to nothing.
void RobotInterface::RobotTypeButton::BindToPad(int padIndex)
{
    if (effects != nullptr)
        effects->robot.robotMix.removeListener(this);
    effects = findPadEffects(treeClient, padIndex);
    if (effects != nullptr)
    {
        effects->robot.robotMix.addListener(this);
        valueChanged(effects->robot.robotMix);
    }
    repaint();
}

void RobotInterface::RobotTypeButton::valueChanged(SyncPropertyBase<float>& p)
{
    if (effects == nullptr || &p != &effects->robot.robotMix)
        return;
    const bool selected = voiceOf(p.get()) == type;
    // Recolouring searches for the colour in place now, so the picture has to be amber exactly
    // while isSelected is true. It starts black with isSelected false, and the two change together
    // here.
    if (selected != isSelected)
    {
        if (selected)
            icon->replaceColour(juce::Colour(0xFF000000), robotAmber);
        else
            icon->replaceColour(robotAmber, juce::Colour(0xFF000000));
    }
    isSelected = selected;
    repaint();
}

void RobotInterface::RobotTypeButton::resized()
{
    const int iw = robotIconSizes[type][0], ih = robotIconSizes[type][1];
    const int x = (getWidth() - iw) / 2, y = (getHeight() - ih) / 2;
    // Subtracting the rounded-down margin twice lets an odd remainder enlarge the area: in the 45
    // by 45 button the 35 by 36 icon gets margins 5 and 4, and an area of 35 by 37.
    iconBounds = { x, y, std::max(0, getWidth() - 2 * x), std::max(0, getHeight() - 2 * y) };
}

void RobotInterface::RobotTypeButton::paintButton(juce::Graphics& g, bool, bool)
{
    // The glow is made from the icon's outline, scaled to the same centred place as the icon, and
    // goes underneath it. An empty area is left out, as there is nothing to scale to.
    if (isSelected && iconBounds.getWidth() > 0 && iconBounds.getHeight() > 0)
    {
        auto outline = icon->getOutlineAsPath();
        outline.applyTransform(outline.getTransformToScaleToFit(iconBounds.toFloat(), true));
        // The cast chooses the 0 to 255 alpha overload over the 0 to 1 float one; 0x99 is 60
        // percent.
        juce::DropShadow(robotAmber.withAlpha((juce::uint8) 0x99), 4, {}).drawForPath(g, outline);
    }
    icon->drawWithin(g, iconBounds.toFloat(), juce::RectanglePlacement::centred, 1.0f);
}

RobotInterface::PowerSwitch::PowerSwitch() : juce::Button({})
{
    bar = drawableFromSvg(robotBarSvg);
    ring = drawableFromSvg(robotRingSvg);
    lever = leverPicture(false);
    base = leverBase();
    setOpaque(false);
}

// Splits the height into bar, lever field and ring. At 105 high that is 12, 81 and 12; the lever
// is 35 high and starts at y 17 when on and y 52 when off. The min calls keep the parts from going
// negative: a height of 20 gives 12, 0 and 8.
void RobotInterface::PowerSwitch::paintButton(juce::Graphics& g, bool, bool)
{
    const int W = getWidth(), H = getHeight();
    const int t = std::min(H, 12);
    const int b = std::min(H - t, 12);
    const int m = H - t - b;
    const auto centred = juce::RectanglePlacement::centred;
    bar->drawWithin(g, juce::Rectangle<int>(0, 0, W, t).toFloat(), centred, 1.0f);
    ring->drawWithin(g, juce::Rectangle<int>(0, t + m, W, b).toFloat(), centred, 1.0f);
    base->drawWithin(g, juce::Rectangle<int>(0, t, W, m).toFloat(), centred, 1.0f);
    const auto leverArea = isOn ? juce::Rectangle<int>(0, t + 5, W, std::max(0, m / 2 - 5))
                                : juce::Rectangle<int>(0, t + m / 2, W, std::max(0, m / 2 - 5));
    lever->drawWithin(g, leverArea.toFloat(), centred, 1.0f);
}

void RobotInterface::PowerSwitch::SetState(bool on)
{
    isOn = on;
    // The lever has a separate picture for each state, so it is replaced as well as moved.
    lever = leverPicture(on);
    repaint();
    describePowerState(*this, on);
}

RobotInterface::RobotInterface(SyncMultiClient& client, Property_Base<int>& selectedPad, SvSyncTypes::SoundPads& pads)
    : PadEffectEditor(client, pads), littleButton(client, 0), mediumButton(client, 1), bigButton(client, 2)
{
    setOpaque(false);
    title = drawableFromSvg(robotTitleSvg);
    const float pi = juce::MathConstants<float>::pi;
    // A sweep of 60 degrees to either side of straight up, in steps of 1/3, gives the three voices
    // one knob position each.
    setUpEffectKnob(*this, typeKnob, robotLook, pi * 5.0f / 3.0f, pi * 7.0f / 3.0f, 0.0, 2.0 / 3.0, 1.0 / 3.0,
                    juce::translate("Robot Type"), *this);
    typeKnob.setSize(77, 77);
    const std::tuple<RobotTypeButton*, int, int, const char*> buttons[] = {
        { &littleButton, 45, 45, "Little Robot" }, { &mediumButton, 55, 55, "Medium Robot" }, { &bigButton, 56, 76, "Big Robot" }
    };
    for (const auto& [button, w, h, description] : buttons)
    {
        button->setSize(w, h);
        button->addListener(this);
        button->setDescription(juce::translate(description));
        addAndMakeVisible(*button);
    }
    powerSwitch.addListener(this);
    addAndMakeVisible(powerSwitch);
    // Last, because binding to a pad touches the knob, the buttons and the switch, which have to
    // be set up by then.
    followSelectedPad(selectedPad);
}

RobotInterface::~RobotInterface()
{
    // robotLook is declared after typeKnob and is therefore destroyed first, so the knob drops it
    // here.
    typeKnob.setLookAndFeel(nullptr);
    leavePad();
}

// Needs effects to be set. Current values are pushed through valueChanged by hand, so the controls
// match the new pad before anything changes on it.
void RobotInterface::listenToEffects()
{
    auto& r = effects->robot;
    r.robotOn.addListener(this);
    r.robotMix.addListener(this);
    valueChanged(r.robotOn);
    valueChanged((SyncPropertyBase<float>&) r.robotMix);
    const int index = effects->effectsIdx.get();
    for (auto* button : { &littleButton, &mediumButton, &bigButton })
        button->BindToPad(index);
    valueChanged((SyncPropertyBase<float>&) r.robotMix);
}

// Needs effects to be set still. The voice buttons stay bound to their own effects until the next
// BindToPad or their destruction.
void RobotInterface::stopListening()
{
    effects->robot.robotOn.removeListener(this);
    effects->robot.robotMix.removeListener(this);
}

void RobotInterface::buttonClicked(juce::Button* b)
{
    if (effects == nullptr)
        return;
    auto& r = effects->robot;
    if (b == &littleButton || b == &mediumButton || b == &bigButton)
    {
        // The middle value has to be the very float voiceOf tests for, or the medium button would
        // light the big one.
        const float mixes[] = { 0.0f, 0.33333334f, 0.6666667f };
        const int voice = b == &littleButton ? 0 : (b == &mediumButton ? 1 : 2);
        r.robotMix.setAsync(mixes[voice]);
        // The knob shows the choice at once; the write above is the one write.
        typeKnob.setValue(voice / 3.0, juce::dontSendNotification);
    }
    else if (b == &powerSwitch)
    {
        // Runs before the toggle, while robotOn still holds its old state.
        switchOffOthersBefore(r.robotOn);
        r.robotOn.toggle();
    }
}

void RobotInterface::sliderValueChanged(juce::Slider* knob)
{
    if (knob == &typeKnob && effects != nullptr)
        effects->robot.robotMix.setAsync((float) typeKnob.getValue());
}

void RobotInterface::valueChanged(SyncPropertyBase<bool>& p)
{
    if (effects != nullptr && &p == &effects->robot.robotOn)
        powerSwitch.SetState(p.get());
}

// Moves only the knob; the voice buttons have their own listeners on robotMix.
void RobotInterface::valueChanged(SyncPropertyBase<float>& p)
{
    if (effects == nullptr || &p != &effects->robot.robotMix)
        return;
    followValue(typeKnob, p.get());
    repaint();
}

void RobotInterface::resized()
{
    const int W = getWidth(), H = getHeight();
    const int h = std::min(H, 34);
    titlePosition = { (W - 114) / 2, (h - 20) / 2 };
    // The separator takes up to 4 below the title band, split into a dark upper and a light lower
    // half, and shrinks to 0 when the height runs out.
    const int g = std::max(0, std::min(H - h, 4));
    const int x0 = (W - 743) / 2;
    const float panelWidth = (float) std::max(0, W - 2 * x0);
    separatorTop.clear();
    separatorTop.addRoundedRectangle((float) x0, (float) h, panelWidth, (float) (g / 2), 2.0f, 2.0f, true, true, false, false);
    separatorBottom.clear();
    separatorBottom.addRoundedRectangle((float) x0, (float) (h + g / 2), panelWidth, (float) (g / 2), 2.0f, 2.0f, false,
                                        false, true, true);
    const int hb = H - h - g;
    // Middle of the area below the separator: with a height of 338, 300 remain and yb is 188. Bars
    // and switch are centred on it, while the knob keeps a fixed distance from the top.
    const float yb = (float) (h + g) + (float) hb / 2.0f;
    barShape.clear();
    barShape.addRoundedRectangle(0.0f, yb - 66.5f, 5.4f, 133.0f, 2.0f);
    knobCentre = { W / 2, h + g + 38 + 107 };
    typeKnob.setCentrePosition(knobCentre);
    const float cx = (float) knobCentre.x, cy = (float) knobCentre.y;
    markDot.clear();
    // Centred 40 above the knob's centre; paint turns it there to get the three marks.
    markDot.addEllipse(cx - 2.5f, cy - 42.5f, 5.0f, 5.0f);
    // 64.95 and 37.5 are 75 times the sine and cosine of 60 degrees, so the little and big robots
    // stand in line with the knob's end positions. The medium one is 80 straight above.
    littleButton.setCentrePosition((int) (cx - 64.95f), (int) (cy - 37.5f));
    mediumButton.setCentrePosition((int) cx, (int) (cy - 80.0f));
    bigButton.setCentrePosition((int) (cx + 64.95f), (int) (cy - 37.5f));
    switchBounds = { W - 75, (int) (yb - 52.0f), 40, 105 };
    powerSwitch.setBounds(switchBounds);
}

void RobotInterface::paint(juce::Graphics& g)
{
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xFF575148), 0.0f, 0.0f, juce::Colour(0xFF28251D), 0.0f,
                                           (float) getHeight(), false));
    g.fillAll();
    title->drawWithin(g, juce::Rectangle<int>(titlePosition.x, titlePosition.y, titleSize.x, titleSize.y).toFloat(),
                      juce::RectanglePlacement::centred, 1.0f);
    g.setColour(juce::Colour(0xFF312C21));
    g.fillPath(separatorTop);
    g.setColour(juce::Colour(0xFF676051));
    g.fillPath(separatorBottom);
    for (int i = 0; i < 18; ++i)
    {
        // Two groups of nine bars, at x 150 to 254 and 529 to 633, leave a gap in the middle.
        // These positions do not depend on the panel's width.
        const float x = (float) (i < 9 ? 150 + 13 * i : 412 + 13 * i);
        auto bar = barShape;
        bar.applyTransform(juce::AffineTransform::translation(x, 0.0f));
        // Set anew for each bar, because the gradient lies in panel coordinates and does not move
        // with the path.
        g.setGradientFill(juce::ColourGradient(juce::Colour(0xFF343028), x, 0.0f, juce::Colour(0xFF000000), x + 5.4f,
                                               0.0f, false));
        g.fillPath(bar);
    }
    g.setColour(juce::Colour(0xFFC4C4C4));
    const float pi = juce::MathConstants<float>::pi;
    for (const float a : { -pi / 3.0f, 0.0f, pi / 3.0f })
        g.fillPath(markDot, juce::AffineTransform::rotation(a, (float) knobCentre.x, (float) knobCentre.y));
}

#include "ui/microphone/UsbLevelControls.h"

#include "devices/usb/UsbDomains.h"
#include "ui/kit/Artwork.h"
#include "ui/kit/CallOut.h"
#include "ui/wireless/HpfControl.h"

namespace {

constexpr juce::uint32 faceColour = 0xFF444548;
constexpr juce::uint32 plateColour = 0xFF656565;
constexpr juce::uint32 wedgeColour = 0xFF4681CD;

std::unique_ptr<juce::Drawable> recolouredArtwork(const char* name, juce::Colour to)
{
    auto drawable = createArtworkDrawable(name);
    if (drawable != nullptr)
        drawable->replaceColour(juce::Colour(0xFF000000), to);
    return drawable;
}

void colourSlider(juce::Slider& slider)
{
    slider.setColour(juce::Slider::backgroundColourId, juce::Colour(0xFF000000));
    slider.setColour(juce::Slider::trackColourId, juce::Colour(0xFF008937));
    slider.setColour(juce::Slider::thumbColourId, juce::Colour(0xFF000000));
}

void setUpSlider(juce::Slider& slider, unsigned char value)
{
    slider.setSliderStyle(juce::Slider::LinearHorizontal);
    slider.setRange(0.0, 100.0, 1.0);
    slider.setValue((double) value, juce::dontSendNotification);
}

// Opens `callout` in a call-out box pointing at `control`, closing any box that holds it first.
void openCallout(juce::Component& control, juce::Component& callout, int width)
{
    const auto screenBounds = control.getScreenBounds();
    closeCallOutHolding(callout);
    callout.lookAndFeelChanged();
    callout.setSize(width, 40);
    auto wrapper = std::make_unique<juce::Component>();
    wrapper->setSize(callout.getWidth(), callout.getHeight());
    callout.setTopLeftPosition(0, 0);
    wrapper->addAndMakeVisible(callout);
    auto& box = launchCallOut(std::move(wrapper), screenBounds);
    box.setArrowSize(10.0f);
    box.setDismissalMouseClicksAreAlwaysConsumed(false);
}

} // namespace

void closeCallOutHolding(juce::Component& content)
{
    if (auto* box = content.findParentComponentOfClass<juce::CallOutBox>())
        box->exitModalState(0);
}

void paintLevelControl(juce::Graphics& g, juce::Button& control, juce::Drawable* icon, unsigned char level,
                       bool highlighted, bool wedgeDimmed)
{
    const int w = control.getWidth(), h = control.getHeight();
    g.fillAll(juce::Colour(faceColour));

    // isEnabled() is false when the control or one of its parents is disabled.
    const bool disabled = !control.isEnabled();
    const float r = (float) h * 0.08f;
    g.setColour(juce::Colour(plateColour));
    g.fillRoundedRectangle(0.0f, 0.0f, (float) w, (float) h, r);

    auto face = juce::Colour(faceColour);
    if (highlighted)
        face = juce::Colour((juce::uint8) ((float) face.getRed() * 0.71428573f),
                            (juce::uint8) ((float) face.getGreen() * 0.71428573f),
                            (juce::uint8) ((float) face.getBlue() * 0.71428573f), (juce::uint8) 0xFF);
    g.setColour(face.withAlpha(disabled ? (juce::uint8) 0x80 : (juce::uint8) 0xFF));
    g.fillRoundedRectangle(1.0f, 1.0f, (float) std::max(w - 2, 0), (float) std::max(h - 2, 0), r);

    const int t = std::min(h, 10);
    const int wh = std::max(std::min(h - t, 17), 0);
    const int ww = std::max(w - 30, 0);
    juce::Path wedge;
    wedge.addTriangle(15.0f, (float) (t + wh), (float) (15 + ww), (float) t, (float) (15 + ww), (float) (t + wh));
    g.setColour(juce::Colour(wedgeColour).withAlpha(wedgeDimmed ? (juce::uint8) 0x80 : (juce::uint8) 0xFF));
    g.strokePath(wedge, juce::PathStrokeType(1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    const int filled = std::min((int) level * ww / 100, ww);
    {
        juce::Graphics::ScopedSaveState state(g);
        g.reduceClipRegion(juce::Rectangle<int>(15, t, filled, wh));
        g.fillPath(wedge);
    }

    if (icon != nullptr)
    {
        const int gap = std::min(h - t - wh, 5);
        const int rest = h - t - wh - gap;
        const juce::Rectangle<int> area(0, t + wh + gap, w, rest - std::min(rest, 10));
        if (!area.isEmpty())
            icon->drawWithin(g, area.toFloat(), juce::RectanglePlacement::centred, 1.0f);
    }
}

std::unique_ptr<juce::Drawable> makeDirectMonitorPicture(bool on)
{
    return on ? recolouredArtwork("mic-in-headphones.svg", juce::Colour(wedgeColour))
              : recolouredArtwork("headphones.svg", juce::Colour(0xFFFFFFFF));
}

// ---- Input level ----------------------------------------------------------------------------

InputLevelCallout::InputLevelCallout(Property_Base<unsigned char>& l) : level(l)
{
    setUpSlider(slider, level.get());
    // Named for screen readers as the page's caption names the control that opens it.
    slider.setTitle(juce::translate("INPUT_LEVEL"));
    addAndMakeVisible(slider);
    levelConnection = level.changed.connect(
        [this](unsigned char v) { slider.setValue((double) v, juce::dontSendNotification); });
}

InputLevelCallout::~InputLevelCallout()
{
    closeCallOutHolding(*this);
}

void InputLevelCallout::lookAndFeelChanged()
{
    colourSlider(slider);
}

void InputLevelCallout::resized()
{
    slider.setBounds(0, (getHeight() - 30) / 2, getWidth(), 30);
}

InputLevelControl::InputLevelControl(Style style) : juce::Button({}), icon(makeInputPicture((int) style))
{
    repaintConnection = level.changed.connect([this](unsigned char) { repaint(); });
}

InputLevelControl::~InputLevelControl()
{
    closeCallOutHolding(callout);
}

void InputLevelControl::clicked()
{
    openCallout(*this, callout, 200);
}

void InputLevelControl::paintButton(juce::Graphics& g, bool highlighted, bool)
{
    paintLevelControl(g, *this, icon.get(), level.get(), highlighted, false);
}

// ---- Direct monitor -------------------------------------------------------------------------

DirectMonitorCallout::DirectMonitorCallout(Property_Base<bool>& e, Property_Base<unsigned char>& l)
    : enabled(e), level(l)
{
    setUpSlider(slider, level.get());
    // Named for screen readers as the page's caption names the control that opens it.
    toggle.setTitle(juce::translate("DIRECT_MONITOR"));
    slider.setTitle(juce::translate("DIRECT_MONITOR") + " " + juce::translate("Level"));
    slider.addListener(this);
    toggle.addListener(this);
    addAndMakeVisible(toggle);
    addAndMakeVisible(slider);
    enabledConnection = enabled.changed.connect([this](bool v) { showEnabled(v); });
    levelConnection = level.changed.connect([this](unsigned char v) {
        if (!dragging)
            slider.setValue((double) v, juce::dontSendNotification);
    });
    showEnabled(enabled.get());
    lookAndFeelChanged();
}

DirectMonitorCallout::~DirectMonitorCallout()
{
    closeCallOutHolding(*this);
}

void DirectMonitorCallout::showEnabled(bool value)
{
    toggle.setToggleState(value, juce::dontSendNotification);
    slider.setEnabled(value);
    slider.setAlpha(value ? 1.0f : 127.0f / 255.0f);
}

void DirectMonitorCallout::lookAndFeelChanged()
{
    colourSlider(slider);
    auto off = recolouredArtwork("headphones.svg", juce::Colour(0xFFFFFFFF));
    auto on = recolouredArtwork("mic-in-headphones.svg", juce::Colour(wedgeColour));
    if (off != nullptr && on != nullptr)
        setButtonImagesRecoloured(toggle, off, on, {}, {}, {});
    toggle.offColour = toggle.onColour = toggle.borderColour = juce::Colour(0x00000000);
    toggle.fillColour = juce::Colour(faceColour);
    toggle.repaint();
}

void DirectMonitorCallout::resized()
{
    const int b = std::min(getWidth(), 40);
    toggle.setBounds(0, 0, b, getHeight());
    slider.setBounds(b, (getHeight() - 30) / 2, getWidth() - b, 30);
}

void DirectMonitorCallout::buttonClicked(juce::Button* button)
{
    if (button == &toggle)
        enabled.set(!enabled.get());
}

void DirectMonitorCallout::sliderDragStarted(juce::Slider*)
{
    dragging = true;
}

void DirectMonitorCallout::sliderDragEnded(juce::Slider*)
{
    dragging = false;
    if (enabled.get())
        level.set((unsigned char) slider.getValue());
}

DirectMonitorControl::DirectMonitorControl() : juce::Button({})
{
    enabledConnection = enabled.changed.connect([this](bool v) {
        icon = makeDirectMonitorPicture(v);
        repaint();
    });
    levelConnection = level.changed.connect([this](unsigned char) { repaint(); });
    icon = makeDirectMonitorPicture(enabled.get());
}

DirectMonitorControl::~DirectMonitorControl()
{
    closeCallOutHolding(callout);
}

void DirectMonitorControl::carrySlider()
{
    if (! enabled.get())
        return;
    const auto position = (unsigned char) callout.slider.getValue();
    if (position != UsbDomains::directMonitorLevel.drawn(level.get()))
        level.set(position);
}

void DirectMonitorControl::clicked()
{
    openCallout(*this, callout, 240);
}

void DirectMonitorControl::paintButton(juce::Graphics& g, bool highlighted, bool)
{
    paintLevelControl(g, *this, icon.get(), level.get(), highlighted, !enabled.get());
}

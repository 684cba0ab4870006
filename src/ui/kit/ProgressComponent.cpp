/*
 * Keeps a title, a message, a bar and a button in step with three properties held by reference. A
 * change to info runs SetInfo(), which copies the record into the child controls, lays them out
 * and repaints, while changes to barVisible and progress reach only the bar and its value.
 * Painting, layout and clicks read info again instead of keeping a copy, so the property must
 * already hold the new record when SetInfo() runs.
 */
#include "ui/kit/ProgressComponent.h"

#include "ui/kit/AccessibleControl.h"

#include <utility>

ProgressComponent::ProgressComponent(Property_Base<ProgressLookAndFeel>& i, Property_Base<bool>& visible,
                                     Property_Base<double>& p)
    : info(i), barVisible(visible), progress(p)
{
    setOpaque(false);
    // Without a border the text can use the full row, which resized() makes only as high as the
    // title's font.
    titleLabel.setBorderSize({});
    // A click on a label passes through to the panel and ends in mouseUp(); the bar is set up the
    // same way below. The labels start hidden until SetInfo() finds text for them.
    for (auto* label : { &titleLabel, &messageLabel })
    {
        label->setJustificationType(juce::Justification::centred);
        label->setInterceptsMouseClicks(false, false);
        addChildComponent(*label);
    }
    bar.setPercentageDisplay(false);
    bar.setColour(juce::ProgressBar::backgroundColourId, juce::Colour(0xffffffffu));
    bar.setColour(juce::ProgressBar::foregroundColourId, juce::Colour(0xff65c979u));
    bar.setInterceptsMouseClicks(false, false);
    addChildComponent(bar);
    button.addListener(this);
    addChildComponent(button);

    // The handlers capture this. The connections are the last member declared, so they are
    // destroyed, and cut, before the controls the handlers touch.
    connections.emplace_back(info.changed.connect([this](const ProgressLookAndFeel& r) { SetInfo(r); }));
    connections.emplace_back(barVisible.changed.connect([this](bool v) {
        bar.setVisible(v);
        // barValue starts at 0.0 whatever the property holds, so showing the bar takes over the
        // present progress without waiting for its next change.
        barValue = progress.get();
    }));
    connections.emplace_back(progress.changed.connect([this](double v) { barValue = v; }));
    // The signal reports later changes only, so the record already in the property is applied
    // here.
    SetInfo(ProgressLookAndFeel(info.get()));
}

ProgressComponent::~ProgressComponent()
{
    button.removeListener(this);
}

void ProgressComponent::SetInfo(const ProgressLookAndFeel& r)
{
    titleLabel.setText(r.title, juce::dontSendNotification);
    titleLabel.setFont(r.titleFont);
    titleLabel.setColour(juce::Label::textColourId, r.titleColour);
    titleLabel.setVisible(r.title.isNotEmpty());

    messageLabel.setText(r.message, juce::dontSendNotification);
    messageLabel.setFont(r.messageFont);
    messageLabel.setColour(juce::Label::textColourId, r.messageColour);
    messageLabel.setVisible(r.message.isNotEmpty());

    bar.setColour(juce::ProgressBar::backgroundColourId, r.barBackgroundColour);
    bar.setColour(juce::ProgressBar::foregroundColourId, r.barForegroundColour);

    if (button.getButtonText() != r.buttonText)
        button.setButtonText(r.buttonText);
    button.setColour(juce::TextButton::buttonColourId, r.buttonColour);
    // The on and off states get the same colours, so the button's toggle state makes no visible
    // difference.
    button.setColour(juce::TextButton::buttonOnColourId, r.buttonColour);
    button.setColour(juce::TextButton::textColourOffId, r.buttonTextColour);
    button.setColour(juce::TextButton::textColourOnId, r.buttonTextColour);
    button.setVisible(r.showButton);

    setDescription((r.title + " " + r.message).trim());
    if (std::exchange(pressable, (bool) r.onPanelClicked) != pressable)
        invalidateAccessibilityHandler();
    resized();
    repaint();
}

void ProgressComponent::paint(juce::Graphics& g)
{
    const auto& r = info.get();
    g.setColour(r.backgroundColour);
    if (r.cornerSize != 0.0f)
        g.fillRoundedRectangle(getLocalBounds().toFloat(), r.cornerSize);
    else
        g.fillAll();
}

void ProgressComponent::resized()
{
    // Proportions of the panel's height, as the layout was drawn at 400 x 126.
    const int w = getWidth(), h = getHeight();
    const float hf = (float) h;
    const auto share = [](float proportion, float of) { return (int) (proportion * of); };
    // r is the height still free below y. Each min() with r keeps a row from taking more than is
    // left in a very low panel.
    int r = h;
    if (titleLabel.isVisible())
        titleLabel.setBounds(0, share(0.12698413f, hf), w, juce::roundToInt(info.get().titleFont.getHeight()));
    // The title's share is set aside even when the title is hidden: 36 of 126 pixels, so the rows
    // below keep their place.
    const int top = std::min(r, share(0.2857143f, hf));
    r -= top;
    int y = top;
    if (messageLabel.isVisible())
    {
        // The gap is a share of the height left, not of the whole: at 126 high, 90 is left, the
        // gap is 8 and the message starts at 44, 20 high.
        const int g = std::min(r, share(0.0952381f, (float) r));
        y += g;
        r -= g;
        const int m = std::min(r, share(0.15873016f, hf));
        messageLabel.setBounds(0, y, w, m);
        y += m;
        r -= m;
    }
    const int g = std::min(r, share(0.0952381f, (float) r));
    y += g;
    r -= g;
    // The bar's side inset also follows the height left, not the width. At 400 x 126 with no
    // message, 82 is left, so the inset is 10 and the bar 380 wide.
    const int side = share(0.12698413f, (float) r);
    const int left = std::min(w, side);
    const int right = std::min(w - left, side);
    bar.setBounds(left, y, w - left - right, std::min(r, share(0.22222222f, hf)));

    const int bw = share(0.3475f, (float) w), bh = share(0.20634921f, hf);
    // The button is centred in the band below about 60% of the height: at 126 high the band is 50
    // from 76 down, and a button 26 high sits at 88.
    const int d = std::min(h, h - share(0.6031746f, hf));
    button.setBounds((w - bw) / 2, (h - d) + (d - bh) / 2, bw, bh);

    // A message of several lines, shown without the bar (an export's end with a second line),
    // takes the bar's room down to the button.
    if (messageLabel.isVisible() && ! bar.isVisible() && info.get().message.containsChar('\n'))
    {
        const auto m = messageLabel.getBounds();
        // At 126 high the button starts at 88, so the message grows from 20 to 42 pixels and ends
        // at 86.
        const int bottom = button.isVisible() ? button.getY() - 2 : h;
        messageLabel.setBounds(m.withHeight(std::max(m.getHeight(), bottom - m.getY())));
    }
}

void ProgressComponent::mouseUp(const juce::MouseEvent&)
{
    Press();
}

// The press action is chosen when the handler is made, so a handler keeps having one, or none,
// until it is made anew.
std::unique_ptr<juce::AccessibilityHandler> ProgressComponent::createAccessibilityHandler()
{
    // Named by its description (its title and message).
    AccessibleControl control { .role = juce::AccessibilityRole::group };
    if (pressable)
        control.press = [this] { Press(); };
    return control.handlerFor(*this);
}

// Runs a copy of the callback, so one that puts a new record into info does not destroy the
// function while it runs. An empty callback is skipped.
void ProgressComponent::Press()
{
    // The callback is read at the moment of the click, so a new record's takes effect at once.
    if (auto callback = info.get().onPanelClicked)
        callback();
}

void ProgressComponent::buttonClicked(juce::Button* b)
{
    if (b != &button)
        return;
    if (auto callback = info.get().onButtonClicked)
        callback();
}

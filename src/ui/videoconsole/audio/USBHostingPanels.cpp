#include "ui/videoconsole/audio/USBHostingPanels.h"

#include "ui/kit/AccessibleControl.h"
#include "ui/videoconsole/CambrelFont.h"

#include <map>

juce::String USBHostingTypePanel::productName(unsigned short pid)
{
    static const std::map<unsigned short, const char*> names {
        { 10, "Tovra" },  { 21, "Mintra" },        { 26, "Brisko" },        { 28, "Optrel" }, { 35, "Quillo" },
        { 38, "Bravix" }, { 42, "Lumo" },          { 46, "Lumo" },          { 51, "Jinto" },  { 53, "Orvin" },
        { 62, "Hobra" },  { 70, "Dovra" },         { 74, "Casko USB" },     { 78, "Tamlo" },  { 84, "Feldo 5th Gen" },
        { 88, "Skarn" },  { 97, "Pirra" },         { 106, "Fennik" },       { 112, "Linvar" },
    };
    auto it = names.find(pid);
    return it != names.end() ? juce::String(it->second) : juce::String();
}

USBHostingTypePanel::USBHostingTypePanel()
{
    pidLink = productId.changed.connect([this](unsigned short pid) { OnPidChanged(pid); });
}

USBHostingTypePanel::~USBHostingTypePanel() = default;

void USBHostingTypePanel::OnPidChanged(unsigned short pid)
{
    name = productName(pid);
    repaint();
}

void USBHostingTypePanel::paint(juce::Graphics& g)
{
    g.setColour(juce::Colour(0xff3a3a3au));
    g.fillRoundedRectangle(getLocalBounds().toFloat(), 3.0f);
    g.setColour(juce::Colours::white);
    g.setFont(makeCambrelFont(14.0f));
    g.drawText(name.toUpperCase(), getLocalBounds(), juce::Justification::centred, false);
}

USBHostingHPFPanel::USBHostingHPFPanel()
{
    toggle.onColour = juce::Colour(0xffbdff00u);
    toggle.setInterceptsMouseClicks(false, false);
    addAndMakeVisible(toggle);
    nameLabel.setText("HPF", juce::dontSendNotification);
    nameLabel.setColour(juce::Label::textColourId, juce::Colours::white);
    valueLabel.setColour(juce::Label::textColourId, juce::Colour(0xff6c6c6cu));
    for (auto* l : { &nameLabel, &valueLabel })
    {
        l->setFont(makeCambrelFont(14.0f));
        l->setJustificationType(juce::Justification::centredLeft);
        l->setBorderSize(juce::BorderSize<int>(0));
        l->setInterceptsMouseClicks(false, false);
        addAndMakeVisible(*l);
    }
    // The panel takes their clicks and speaks for them.
    for (juce::Component* c : { (juce::Component*) &toggle, (juce::Component*) &nameLabel, (juce::Component*) &valueLabel })
        c->setAccessible(false);
    connections.emplace_back(has150Hz.changed.connect([this](bool) { Update(); }));
    connections.emplace_back(is60Hz.changed.connect([this](bool) { Update(); }));
    connections.emplace_back(filter.changed.connect([this](HighPassFiltrable) { Update(); }));
    Update();
}

USBHostingHPFPanel::~USBHostingHPFPanel()
{
    connections.clear();
}

void USBHostingHPFPanel::Update()
{
    const int f = static_cast<int>(filter.get());
    toggle.setToggleState(f != 0, juce::dontSendNotification);
    if (f == 0)
        valueLabel.setText(juce::translate("OFF").toUpperCase(), juce::dontSendNotification);
    else if (f == 1)
        valueLabel.setText(is60Hz.get() ? "60Hz" : "75Hz", juce::dontSendNotification);
    else if (f == 2)
        valueLabel.setText("150Hz", juce::dontSendNotification);
    AccessibleControl::changed(*this);
}

void USBHostingHPFPanel::mouseDown(const juce::MouseEvent&)
{
    Step();
}

std::unique_ptr<juce::AccessibilityHandler> USBHostingHPFPanel::createAccessibilityHandler()
{
    // Read by its caption, with the frequency it shows as its value.
    return AccessibleControl { .role = juce::AccessibilityRole::button,
                               .title = [this] { return nameLabel.getText(); },
                               .press = [this] { Step(); },
                               .value = [this] { return (double) static_cast<int>(filter.get()); },
                               .valueText = [this] { return valueLabel.getText(); } }
        .handlerFor(*this);
}

void USBHostingHPFPanel::Step()
{
    const int f = static_cast<int>(filter.get());
    filter.set(f < 1 + (has150Hz.get() ? 1 : 0) ? static_cast<HighPassFiltrable>(f + 1) : HighPassFiltrable::off);
}

void USBHostingHPFPanel::resized()
{
    const int h = getHeight();
    toggle.setBounds(0, 0, juce::jmin(22, getWidth()), h);
    nameLabel.setBounds(28, 0, 29, h);
    valueLabel.setBounds(63, 0, juce::jmax(0, getWidth() - 63), h);
}

USBHostUpdateRequiredOverlay::USBHostUpdateRequiredOverlay()
{
    setOpaque(true);
    const auto svg = juce::parseXML(
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="58" height="51" viewBox="0 0 58 51"><path d="M29 2L56 49H2Z" fill="none" stroke="#FFDF37" stroke-width="3" stroke-linejoin="round"/><rect x="27" y="17" width="4" height="18" rx="2" fill="#FFDF37"/><circle cx="29" cy="41" r="2.5" fill="#FFDF37"/></svg>)");
    icon = juce::Drawable::createFromSVG(*svg);
}

void USBHostUpdateRequiredOverlay::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(0xff171717u));
    if (icon != nullptr)
        icon->drawWithin(g, juce::Rectangle<float>((float) ((getWidth() - 70) / 2), 50.0f, 70.0f, 70.0f),
                         juce::RectanglePlacement::centred, 1.0f);
    g.setColour(juce::Colours::white);
    g.setFont(makeCambrelFont(18.0f));
    g.drawFittedText(juce::translate("The firmware of your USB device is not fully compatible.\nPlease update your "
                                     "firmware using Tessiv to continue."),
                     0, 150, getWidth(), getHeight() - 150, juce::Justification::centredTop, 2, 1.0f);
}

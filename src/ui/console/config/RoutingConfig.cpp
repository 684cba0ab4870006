/*
 * Lets the user choose one of ten outputs and edit what that output carries. The page's buttons
 * write only the shared selectedMix; its change signal then lights the matching button and, while
 * `active` is true, drives the panel below. The panel keeps one synchronised choice property per
 * output, listens to the chosen one, and derives button colours, strip visibility, text and layout
 * from currentChoice(). Clicks in the panel only send a new choice; the display follows through
 * valueChanged. The product id of the current device decides which headphone buttons appear and
 * how the first row is laid out.
 */
#include "ui/console/config/RoutingConfig.h"

#include "console/ConsoleDomains.h"
#include "console/SvIds.h"
#include "transport/HidDevices.h"
#include "ui/console/ConsoleSvg.h"
#include "ui/kit/Fonts.h"
#include "update/ProductDisplayName.h"

namespace {

bool isLargeProduct(std::uint16_t id)
{
    return id == 0x30 || id == 0x37 || id == 0x72 || id == 0x78;
}

bool isCompactProductId(std::uint16_t id)
{
    return id == 0x4F || id == 0x50 || id == 0x73 || id == 0x79;
}

juce::String whiteSvg(int w, int h, const juce::String& body)
{
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + juce::String(w) + "\" height=\"" + juce::String(h)
           + "\" viewBox=\"0 0 " + juce::String(w) + " " + juce::String(h) + "\">" + body + "</svg>";
}

// In SVG the y of a text element is its baseline, not its top, so `y` here is where the digit
// stands.
juce::String numeral(int x, int y, int size, int n)
{
    return "<text x=\"" + juce::String(x) + "\" y=\"" + juce::String(y) + "\" font-size=\"" + juce::String(size)
           + "\" font-family=\"sans-serif\" fill=\"#ffffff\">" + juce::String(n) + "</text>";
}

// The picture of output `m`, drawn in white.
juce::String outputIconSvg(int m)
{
    // Shared by outputs 7, 8 and 9, so a change to this shape alters three buttons.
    const juce::String usb = R"(<path d="M13 4v30M13 4l-5 7h10zM13 24l-8-6v-5M13 28l8-6v-4" fill="none" stroke="#ffffff" stroke-width="2.5"/><circle cx="13" cy="37" r="4" fill="#ffffff"/>)";
    if (m >= 0 && m <= 3)
    {
        const int h = m == 0 ? 31 : m == 1 ? 32 : 33;
        return whiteSvg(71, h, R"(<path d="M4 22v-6a14 14 0 0 1 28 0v6" fill="none" stroke="#ffffff" stroke-width="3"/><rect x="1" y="18" width="8" height="12" rx="3" fill="#ffffff"/><rect x="27" y="18" width="8" height="12" rx="3" fill="#ffffff"/>)"
                                   + numeral(44, 28, 28, m + 1));
    }
    switch (m)
    {
        case 4: return whiteSvg(22, 35, R"(<rect x="1.5" y="1.5" width="19" height="32" rx="3" fill="none" stroke="#ffffff" stroke-width="3"/><circle cx="11" cy="23" r="6" fill="#ffffff"/><circle cx="11" cy="9" r="3" fill="#ffffff"/>)");
        case 5: return whiteSvg(40, 40, R"(<circle cx="20" cy="20" r="18" fill="none" stroke="#ffffff" stroke-width="3"/><text x="7" y="25" font-size="13" font-family="sans-serif" fill="#ffffff">REC</text>)");
        case 6: return whiteSvg(24, 36, R"(<path d="M4 10l16 16-8 8V2l8 8L4 26" fill="none" stroke="#ffffff" stroke-width="3"/>)");
        case 7: return whiteSvg(27, 42, usb + numeral(19, 14, 12, 1));
        // The raw string needs its own delimiter because the body contains a closing bracket
        // followed by a quote, which would end a plain one early. The group moves the shared shape
        // down by 13, below the box, which makes the height 42 + 13 = 55. The numeral stays
        // outside the group, so its y is not shifted.
        case 8: return whiteSvg(26, 55, R"svg(<rect x="2" y="1" width="22" height="12" rx="4" fill="#ffffff"/><g transform="translate(0 13)">)svg" + usb + "</g>" + numeral(19, 26, 12, 1));
        default: return whiteSvg(27, 42, usb + numeral(19, 14, 12, 2));
    }
}

// Indexed by output number, so the order must match the cases of outputIconSvg and the values of
// MixType, and there must be an entry for each of the ten buttons.
const char* const outputDescriptions[] = { "Headphones 1 Mix", "Headphones 2 Mix", "Headphones 3 Mix",
                                           "Headphones 4 Mix", "Monitor Mix",      "Record Mix",
                                           "Bluetooth Mix",    "USB 1 Main Mix",   "USB 1 Comms Mix",
                                           "USB 2 Main Mix" };

// An amber warning triangle with an exclamation mark.
const char* const mixWarningSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="58" height="51" viewBox="0 0 58 51">
<path fill="#F4C10D" fill-rule="evenodd" d="M25.5 3a4 4 0 0 1 7 0l24 42a4 4 0 0 1-3.5 6H4a4 4 0 0 1-3.5-6zM26 17h6l-1 17h-4zM29 37a3 3 0 1 1 0 6a3 3 0 0 1 0-6z"/>
</svg>)";

} // namespace

// ---------------------------------------------------------------------------------------------

RoutingConfig::MixesPanel::MixesPanel(SyncMultiClient& client, Property_Base<MixType>& selected,
                                      Property_Base<BaseSessionInfo::UID>& currentDevice, HidDevices& hid,
                                      Property_Base<bool>& active)
    : selectedMix(selected),
      usbHostOnUsb2(client, SyncPath { SvIds::SYSTEM }, SvIds::usbHostOnUsb2, ConsoleDomains::usbHostOnUsb2),
      feedbackWarning(juce::translate("This setting can cause unwanted feedback if used incorrectly")),
      echoWarning(juce::translate("This setting can cause unwanted echo if used incorrectly"))
{
    // The index doubles as the output number: currentChoice() and buttonClicked() look the
    // property up with the selectedMix value itself.
    for (int i = 0; i < 10; ++i)
        mixMinuses[(size_t) i] = std::make_unique<SyncProperty<MixMinusType>>(
            client, i, SyncPath { SvIds::MIXMINUSES }, SvIds::outputMixMinus, ConsoleDomains::outputMixMinus);
    mainMixButton = std::make_unique<TextButtonWithGradient>(juce::translate("Main Mix"));
    mixMinusButton = std::make_unique<TextButtonWithGradient>(juce::translate("Mix Minus"));
    customButton = std::make_unique<TextButtonWithGradient>(juce::translate("Custom"));
    usbMicButton = std::make_unique<TextButtonWithGradient>(juce::translate("USB Microphone Headphone Mix"));
    warningIcon = consoleSvg(mixWarningSvg);

    // usbMicButton gets no listener: it shows a state and cannot be clicked into one, so this
    // panel never writes choice 3.
    for (auto* b : { mainMixButton.get(), mixMinusButton.get(), customButton.get() })
        b->addListener(this);
    for (auto* b : { mainMixButton.get(), mixMinusButton.get(), customButton.get(), usbMicButton.get() })
        addAndMakeVisible(*b);

    for (int j = 0; j < 9; ++j)
        addAndMakeVisible(strips.add(new MixStrip(client, selectedMix, j, hid, active, currentDevice)));

    // Connecting does not replay the current value, so the panel stays idle until `active` next
    // changes.
    activeConnection = active.changed.connect([this](bool a) { OnActiveChanged(a); });
}

// The signals go first, so that no callback can add a listener again while the properties are
// being released. All ten properties are cleared because more than the chosen one may hold this
// panel as listener.
RoutingConfig::MixesPanel::~MixesPanel()
{
    activeConnection.disconnect();
    mixConnection.disconnect();
    for (auto& p : mixMinuses)
        p->removeListener(this);
    strips.clear(true);
}

int RoutingConfig::MixesPanel::currentChoice() const
{
    const int m = (int) selectedMix.get();
    return m >= 0 && m <= 9 ? (int) mixMinuses[(size_t) m]->get() : -1;
}

// Ties the panel to the selection only while the page is active. On activation OnMixChanged is
// called by hand, since a selection made in the meantime sent nothing here. On deactivation the
// listener is taken off all ten properties, because OnMixChanged adds it to each newly chosen
// output without taking it off the previous one.
void RoutingConfig::MixesPanel::OnActiveChanged(bool a)
{
    if (a)
    {
        mixConnection = selectedMix.changed.connect([this](MixType m) { OnMixChanged(m); });
        OnMixChanged(selectedMix.get());
        return;
    }
    mixConnection.disconnect();
    for (auto& p : mixMinuses)
        p->removeListener(this);
}

void RoutingConfig::MixesPanel::OnMixChanged(MixType)
{
    const int m = (int) selectedMix.get();
    if (m < 0 || m > 9)
        return;
    auto& p = *mixMinuses[(size_t) m];
    // Removing before adding keeps a single registration when the same output comes up again, for
    // example after OnActiveChanged runs for an output already listened to.
    p.removeListener(this);
    p.addListener(this);
    // A new listener hears only later changes, so the present value is applied directly.
    valueChanged(p);
    UpdateDescription();
    UpdateButtons();
    resized();
}

// Ignores which property fired and reads the choice of the selected output afresh, so a late
// change on an output chosen earlier just refreshes the present state. Choice 3 colours
// customButton, which UpdateButtons hides in that state for outputs 6 to 9; a choice outside 0 to
// 3 leaves the colours as they were.
void RoutingConfig::MixesPanel::valueChanged(SyncPropertyBase<MixMinusType>&)
{
    const int k = currentChoice();
    const auto blue = std::make_pair(juce::Colour(0xff0645bfu), juce::Colour(0xff2c6ae2u));
    const juce::Colour black(0xff000000u);
    if (k >= 0 && k <= 3)
    {
        TextButtonWithGradient* chosen = k == 0 ? mainMixButton.get() : k == 1 ? mixMinusButton.get() : customButton.get();
        for (auto* b : { mainMixButton.get(), mixMinusButton.get(), customButton.get() })
        {
            b->topColour.set(b == chosen ? blue.first : black);
            b->bottomColour.set(b == chosen ? blue.second : black);
        }
    }
    for (auto* strip : strips)
    {
        const int s = strip->source();
        // In the hosted mix the strip with source 9 is a special case: its link is turned off, and
        // it disappears altogether when usbHostOnUsb2 is 53. The other strips show for choices 2
        // and 3 and hide for 0 and 1.
        if (k == 3 && s == 9)
        {
            strip->setVisible(usbHostOnUsb2.get() != 53);
            strip->linkEnabled = false;
        }
        else
        {
            strip->setVisible(k == 2 || k == 3);
            strip->linkEnabled = true;
        }
        // Must follow the assignment of linkEnabled above, so that the strip refreshes with the
        // new flag.
        strip->UpdateLinkState();
    }
    UpdateDescription();
    UpdateButtons();
    repaint();
}

// Sends the choice for the selected output and leaves the colours alone; they change once
// valueChanged runs. An unknown button leaves k at -1 and nothing is sent.
void RoutingConfig::MixesPanel::buttonClicked(juce::Button* b)
{
    const int m = (int) selectedMix.get();
    if (m < 0 || m > 9)
        return;
    int k = -1;
    if (b == mainMixButton.get())
        k = 0;
    else if (b == mixMinusButton.get())
        k = 1;
    else if (b == customButton.get())
        k = 2;
    if (k >= 0)
        mixMinuses[(size_t) m]->setAsync((MixMinusType) k);
}

juce::String RoutingConfig::MixesPanel::GetMixInfoText(MixType mix, MixMinusType choice)
{
    const int m = (int) mix, k = (int) choice;
    if (k == 0)
    {
        const char* output = nullptr;
        if (m >= 0 && m <= 3)
            output = "Headphone";
        else if (m == 4)
            output = "Monitor";
        else if (m == 5)
            output = "Recording";
        else if (m == 6)
            output = "Bluetooth";
        else if (m == 7)
            output = "USB Main (Stereo)";
        else if (m == 8)
            output = "USB Chat";
        else if (m == 9)
            output = "USB Secondary";
        // The sentence is joined before translation, so the translation table is searched for the
        // complete text, one entry per output name. Output 4 gives "All channels will be included
        // in the Monitor output."
        return output == nullptr ? juce::String()
                                 : juce::translate("All channels will be included in the " + juce::String(output) + " output.");
    }
    // Only outputs 6 to 9 have a matching input to leave out, so the others get an empty text.
    if (k == 1)
    {
        switch (m)
        {
            case 6: return juce::translate("Bluetooth input will not be included in the Bluetooth output.");
            case 7: return juce::translate("USB Main input will not be included in the USB Main (Stereo) output.");
            case 8: return juce::translate("USB Chat input will not be included in the USB Chat output.");
            case 9: return juce::translate("USB Secondary input will not be included in the USB Secondary output.");
            default: return {};
        }
    }
    return {};
}

// When the output is out of range, k is -1 and matches no branch of GetMixInfoText, so the
// description becomes empty. The warnings apply to choice 0 only, under the same output test as in
// paint(); keep the two in step.
void RoutingConfig::MixesPanel::UpdateDescription()
{
    const int m = (int) selectedMix.get(), k = currentChoice();
    auto text = GetMixInfoText(selectedMix.get(), (MixMinusType) k);
    if (k == 0)
    {
        text += " ";
        if (m == 4)
            text += feedbackWarning;
        else if (m >= 6)
            text += echoWarning;
    }
    setDescription(text);
}

// Outputs 0 to 5 offer no Mix Minus. Outputs 6 to 9 show either the three choices or, for choice
// 3, the single hosted button in their place. The layout depends on the same two values, which is
// why this ends in resized(); an output out of range changes nothing.
void RoutingConfig::MixesPanel::UpdateButtons()
{
    const int m = (int) selectedMix.get(), k = currentChoice();
    if (m >= 0 && m <= 5)
    {
        mainMixButton->setVisible(true);
        customButton->setVisible(true);
        mixMinusButton->setVisible(false);
        usbMicButton->setVisible(false);
    }
    else if (m >= 6 && m <= 9)
    {
        const bool hosted = k == 3;
        usbMicButton->setVisible(hosted);
        mainMixButton->setVisible(! hosted);
        mixMinusButton->setVisible(! hosted);
        customButton->setVisible(! hosted);
    }
    else
    {
        return;
    }
    resized();
}

// Only the low 16 bits count as the product id, so 0x10035 is looked up as 0x35. A product without
// a display name falls back to "USB Microphone Headphone Mix".
juce::String RoutingConfig::MixesPanel::hostedMixTitle(int productId)
{
    auto name = productDisplayName((std::uint16_t) (productId & 0xffff));
    if (name.isEmpty())
        name = juce::translate("USB Microphone");
    return name + juce::translate(" Headphone Mix");
}

void RoutingConfig::MixesPanel::resized()
{
    const int m = (int) selectedMix.get(), k = currentChoice();
    if (m >= 0 && m <= 5)
    {
        mainMixButton->setBounds(8, 9, 302, 51);
        customButton->setBounds(317, 9, 302, 51);
    }
    else if (m >= 6 && m <= 9 && k == 3)
    {
        usbMicButton->setBounds(8, 9, 632, 51);
        const auto title = hostedMixTitle(usbHostOnUsb2.get());
        if (usbMicButton->getButtonText() != title)
        {
            usbMicButton->setButtonText(title);
            usbMicButton->repaint();
        }
    }
    else if (m >= 6 && m <= 9)
    {
        mainMixButton->setBounds(8, 9, 196, 51);
        mixMinusButton->setBounds(211, 9, 196, 51);
        customButton->setBounds(414, 9, 196, 51);
        const auto title = juce::translate("USB Microphone Headphone Mix");
        if (usbMicButton->getButtonText() != title)
            usbMicButton->setButtonText(title);
    }
    // Nine strips of 65 with eight gaps of 7 need 641 pixels. On a narrower panel the strips on
    // the right give way first: at 600, eight strips and their gaps use 569, the next gap 7, and
    // the last strip gets 24.
    int x = 0, left = getWidth();
    for (int i = 0; i < strips.size(); ++i)
    {
        if (i > 0)
        {
            const int gap = std::min(left, 7);
            x += gap;
            left -= gap;
        }
        const int w = std::min(left, 65);
        strips[i]->setBounds(x, 86, w, 225);
        x += w;
        left -= w;
    }
}

void RoutingConfig::MixesPanel::paint(juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    const int plate = std::min(h, 69);
    g.setColour(juce::Colour(0xff3a3a3au));
    g.fillRoundedRectangle(juce::Rectangle<int>(0, 0, std::min(w, 648), plate).toFloat(), 10.0f);
    const int m = (int) selectedMix.get(), k = currentChoice();
    // With a custom mix the strips occupy the space below the plate, so no text is drawn there.
    if (k == 2)
        return;
    int left = h - plate;
    // Hands out height from the top down and never more than is left, so a short panel loses its
    // lower parts first. At a height of 150 the plate takes 69, the space 34 and the text the
    // remaining 47, which leaves nothing for the warning.
    const auto take = [&left](int wanted) {
        const int got = std::min(left, wanted);
        left -= got;
        return got;
    };
    int y = plate + take(34);
    const int textHeight = take(58);
    g.setColour(juce::Colours::white);
    g.setFont(makeAppFont(0, 1.0f).withPointHeight(18.0f));
    g.drawText(GetMixInfoText(selectedMix.get(), (MixMinusType) k), juce::Rectangle<int>(0, y, w, textHeight),
               juce::Justification::centred, true);
    if (k == 0 && (m == 4 || m >= 6))
    {
        y += textHeight;
        y += take(31);
        const int i = take(26);
        if (warningIcon != nullptr)
            warningIcon->drawWithin(g, juce::Rectangle<int>((w - 29) / 2, y - (26 - i) / 2, 29, 26).toFloat(),
                                    juce::RectanglePlacement::centred, 1.0f);
        y += i;
        const int r = left - i;
        g.setColour(juce::Colour(0xfff4c10du));
        g.drawMultiLineText(m == 4 ? feedbackWarning : echoWarning, (w - 390) / 2, y + r / 2, 390,
                            juce::Justification::centred);
    }
}

// ---------------------------------------------------------------------------------------------

RoutingConfig::RoutingConfig(SyncMultiClient& client, Property_Base<BaseSessionInfo::UID>& currentDevice,
                             HidDevices& h, Property_Base<MixType>& selected)
    : hid(h), selectedMix(selected)
{
    for (auto& b : outputButtons)
        b = std::make_unique<ColouredDrawableButton>(0);
    separator = std::make_unique<FillComponent>(juce::Colour(0xff303030u), 0, 3.0f);
    // The panel keeps references to `active` and selectedMix, so both must outlive it.
    mixesPanel = std::make_unique<MixesPanel>(client, selectedMix, currentDevice, hid, active);

    for (int m = 0; m < 10; ++m)
    {
        auto& b = *outputButtons[(size_t) m];
        b.imageIndentRatio.set(0.2f);
        b.setOpaque(false);
        // The temporary string lives until the end of this statement, so the raw pointer is valid
        // during the call but must not be kept.
        auto white = consoleSvg(outputIconSvg(m).toRawUTF8());
        std::unique_ptr<juce::Drawable> grey;
        if (white != nullptr)
        {
            // replaceColour changes a drawable in place, hence the copy. It matches the exact
            // colour, so the pictures have to be drawn in pure white to turn grey.
            grey = white->createCopy();
            grey->replaceColour(juce::Colours::white, juce::Colour(0xff696969u));
            b.setImages(white.get(), nullptr, nullptr, nullptr, grey.get());
        }
        b.offColour = juce::Colour(0xff2d2d2du);
        b.onColour = juce::Colour(0xffddddddu);
        b.borderColour = juce::Colour(0x00000000u);
        b.fillColour = juce::Colour(0x00000000u);
        b.repaint();
        b.addListener(this);
        addAndMakeVisible(b);
    }
    for (int m = 0; m < 10; ++m)
        outputButtons[(size_t) m]->setDescription(juce::translate(outputDescriptions[m]));
    addAndMakeVisible(*separator);
    addAndMakeVisible(*mixesPanel);

    connections.emplace_back(selectedMix.changed.connect([this](MixType m) { OnMixChanged(m); }));
    connections.emplace_back(currentDevice.changed.connect([this](const BaseSessionInfo::UID& u) { OnTargetChanged(u); }));
    // If the device is not known yet, productId keeps its initial 0x30, which counts as large, and
    // all ten buttons stay visible.
    if (const auto info = hid.GetDeviceInfo((int) currentDevice.get().id))
    {
        productId = info->productId;
        ApplyModel();
    }
    OnMixChanged(selectedMix.get());
}

// The connections capture `this`, so they are cut before anything is destroyed. The panel goes
// next, while `active`, whose signal it must disconnect from, still exists.
RoutingConfig::~RoutingConfig()
{
    connections.clear();
    mixesPanel.reset();
    separator.reset();
    for (int m = 9; m >= 0; --m)
        outputButtons[(size_t) m].reset();
}

bool RoutingConfig::isLarge() const
{
    return isLargeProduct(productId);
}

bool RoutingConfig::isCompact() const
{
    return isCompactProductId(productId);
}

// A device without information keeps the previous product id and layout.
void RoutingConfig::OnTargetChanged(BaseSessionInfo::UID uid)
{
    const auto info = hid.GetDeviceInfo((int) uid.id);
    if (! info.has_value())
        return;
    productId = info->productId;
    ApplyModel();
}

void RoutingConfig::ApplyModel()
{
    for (const int m : { 0, 1, 4, 5, 6, 7, 8, 9 })
        outputButtons[(size_t) m]->setVisible(true);
    // A product in neither group leaves the visibility of outputs 2 and 3 as it was.
    if (isLarge() || isCompact())
    {
        outputButtons[2]->setVisible(isLarge());
        outputButtons[3]->setVisible(isLarge());
    }
    resized();
}

void RoutingConfig::OnMixChanged(MixType mix)
{
    const int m = (int) mix;
    for (int i = 0; i < 10; ++i)
    {
        if ((i == 2 || i == 3) && ! isLarge())
            continue;
        // Without a notification the toggle does not come back as a click, so a selection made
        // elsewhere lights its button without being written again.
        outputButtons[(size_t) i]->setToggleState(i == m, juce::dontSendNotification);
    }
}

void RoutingConfig::buttonClicked(juce::Button* b)
{
    for (int m = 0; m < 10; ++m)
    {
        if (outputButtons[(size_t) m].get() != b)
            continue;
        if ((m == 2 || m == 3) && ! isLarge())
            return;
        // The button is not lit here; that happens in OnMixChanged through the signal of
        // selectedMix.
        selectedMix.set((MixType) m);
        return;
    }
}

void RoutingConfig::resized()
{
    const int w = getWidth(), h = getHeight();
    int left = h;
    const auto take = [&left](int wanted) {
        const int got = std::max(std::min(left, wanted), 0);
        left -= got;
        return got;
    };
    int y = take(14);
    // Centres a 648 wide block, which is five buttons of 120 with four gaps of 12. A width of 800
    // gives 76; a width of 600 gives -24, so the block overhangs equally on both sides.
    const int margin = std::min(w, (w - 648) / 2);

    const auto row = [&](std::initializer_list<int> outputs, int startX, int rowY, int rowHeight) {
        int x = startX, room = w - startX;
        bool first = true;
        for (const int m : outputs)
        {
            if (! first)
            {
                const int gap = std::max(std::min(room, 12), 0);
                x += gap;
                room -= gap;
            }
            first = false;
            const int bw = std::max(std::min(room, 120), 0);
            outputButtons[(size_t) m]->setBounds(x, rowY, bw, rowHeight);
            x += bw;
            room -= bw;
        }
    };
    const int firstHeight = take(86);
    if (isLarge())
        row({ 0, 1, 2, 3, 4 }, margin, y, firstHeight);
    else if (isCompact())
        row({ 0, 1, 4 }, margin + std::max(std::min(w - margin, 132), 0), y, firstHeight);
    y += firstHeight;
    y += take(12);
    const int secondHeight = take(86);
    row({ 5, 6, 7, 8, 9 }, margin, y, secondHeight);
    y += secondHeight;
    y += take(15);
    const int slice = take(2);
    separator->setBounds(margin + (w - margin - 648) / 2, y + (slice - 2) / 2, 648, 2);
    y += slice;
    y += take(15);
    // The parts above use 230 pixels and up to 25 stay free below. A page height of 600 leaves the
    // panel 345, enough for the strips, which end at 311.
    const int bottom = std::min(left, 25);
    mixesPanel->setBounds(margin, y, std::max(w - 2 * margin, 0), std::max(left - bottom, 0));
}

/*
 * Builds nine processor buttons and their hover tags from one table, and keeps the buttons' lit
 * state, visibility, click actions and positions in step with the record in use. Changes of hosted
 * product, input or supported flag arrive as signals, and each handler reruns just the updates
 * that depend on it. A click either writes processorType to ask for an editor or flips a flag in
 * the hosted record, and the lit state follows through the links made in UpdateChain(). Row
 * numbers index the table, the buttons, the tags and the layout cells alike, so they must agree
 * everywhere.
 */
#include "ui/console/channel_config/ProcessingAdvancedControls.h"

#include "platform/Announcer.h"
#include "ui/console/channel_config/ChannelConfigArtwork.h"

#include <optional>

namespace {

// One row's fixed look and wording. `description` goes to the button, `tag` into the bubble and
// `spoken` to the announcer, so the three may differ within a row. All three are passed to
// juce::translate, so editing one also changes the key that is looked up.
struct ChainRow
{
    const char* description;
    float iconW, iconH;
    const char* tag;
    bool wordmark, above;
    const char* spoken;
};

// The order is the row numbering used below. Rows 0 to 3 and 8 sit in the upper half of the full
// layout and open their tags above; rows 4 to 7 sit in the lower half and open them below.
const ChainRow chainTable[ProcessingAdvancedControls::rows] = {
    { "High Pass Filter", 20, 22, "High-pass Filter", false, true, "High Pass Filter" },
    { "De-Esser", 22, 22, "De-esser", false, true, "De-esser" },
    { "Noise Gate", 32, 24, "Noise Gate", false, true, "Noise Gate" },
    { "Compressor", 35, 32, "Compressor", false, true, "Compressor" },
    { "Equalizer", 18, 18, " EQ ", false, false, "Equalizer" },
    { "Sorvik Lumexa", 26, 12, "Lumexa", true, false, "Sorvik Lumexa" },
    { "Sorvik Dunvex", 26, 12, "Dunvex", true, false, "Sorvik Dunvex" },
    { "Panning", 29, 11, "Panning", false, false, "Panning" },
    { "High boost", 30, 15, "High Boost", false, true, "High Boost" },
};

// Which buttons a hosted product gets and how they are arranged. UpdateButtonVisibility() and
// resized() both switch over it, so a new shape needs a case in each, naming the same rows.
enum class Shape
{
    full,
    band,       // 21
    threeByTwo, // 26, 28
    fiveRows,   // 51, 53, 62, 74, 84
    panOnly     // 42, 70, 88, 97, 106, 112
};

// Expects an id already cut to 16 bits by ProductId(); an id not listed gets the full chain.
Shape shapeOf(int p)
{
    switch (p)
    {
        case 21: return Shape::band;
        case 26: case 28: return Shape::threeByTwo;
        case 51: case 53: case 62: case 74: case 84: return Shape::fiveRows;
        case 42: case 70: case 88: case 97: case 106: case 112: return Shape::panOnly;
        default: return Shape::full;
    }
}

// Widths of `count` columns over `w`: each `step` wide while the room lasts, the last one the rest.
std::vector<int> columns(int w, int step, int count)
{
    std::vector<int> out;
    int left = w;
    for (int k = 0; k < count - 1; ++k)
    {
        // Clipping to what is left keeps a width from going negative, and the last column takes up
        // the rounding: w = 103, step = 25, count = 4 gives 25, 25, 25, 28.
        const int c = std::min(left, step);
        out.push_back(c);
        left -= c;
    }
    out.push_back(left);
    return out;
}

} // namespace

ProcessingAdvancedControls::ProcessingAdvancedControls(Property_Base<int>& channelIndex,
                                                       Property_Base<ChannelProcessorType>& type,
                                                       sigslot::signal_st<>& interact, Property_Base<int>& productId,
                                                       Property_Base<bool>& onHostedInput, ProcessingProperties& channel,
                                                       ProcessingProperties& hosted, Property_Base<bool>& supported)
    : processorType(type),
      interaction(interact),
      channelSet(channel),
      hostedSet(hosted),
      hostedDeviceSupported(supported),
      hostedProductId(productId),
      channelOnHostedInput(onHostedInput)
{
    for (int r = 0; r < rows; ++r)
        chainButtons[(size_t) r] = std::make_unique<DeviceConfigPropertyButton>();
    for (int r = 0; r < rows; ++r)
        chainTags[(size_t) r] = std::make_unique<BubbleTag>(juce::translate(chainTable[r].tag), chainTable[r].wordmark);

    for (int r = 0; r < rows; ++r)
    {
        auto& b = *chainButtons[(size_t) r];
        b.setDescription(juce::translate(chainTable[r].description));
        b.activeColour = juce::Colour(0xffffffff);
        b.repaint();
        b.inactiveColour = juce::Colour(0x00000000);
        b.repaint();
        b.icon = chanconfig::chainIcon(r);
        b.iconSize = { chainTable[r].iconW, chainTable[r].iconH };
        b.resized();
        // Nested events are included, so moves and presses over a button or its children also
        // reach mouseMove() and mouseDown() here.
        b.addMouseListener(this, true);
        addChildComponent(b);
    }
    const auto opens = [this](ChannelProcessorType t) { return [this, t] { processorType.set(t); }; };
    // These actions are the same for every product and are set once. Rows 2, 3, 5 and 6 get theirs
    // from UpdateButtonLambdas(), because they vary with the hosted device.
    chainButtons[0]->clickAction = opens(ChannelProcessorType::highPass);
    chainButtons[1]->clickAction = opens(ChannelProcessorType::deEsser);
    chainButtons[4]->clickAction = opens(ChannelProcessorType::equaliser);
    chainButtons[7]->clickAction = opens(ChannelProcessorType::panning);
    chainButtons[8]->clickAction = [this] { hostedSet.eq.on.set(! hostedSet.eq.on.get()); };

    for (int r = 0; r < rows; ++r)
    {
        auto& t = *chainTags[(size_t) r];
        t.setAllowedPlacement(chainTable[r].above ? juce::BubbleComponent::above : juce::BubbleComponent::below);
        t.setColour(juce::BubbleComponent::backgroundColourId, juce::Colour(0xff000000));
        t.setColour(juce::BubbleComponent::outlineColourId, juce::Colour(0xffffffff));
        // A tag lies in front of the buttons and points at the centre of one; if it took the mouse
        // it would steal the hover that shows it.
        t.setInterceptsMouseClicks(false, false);
        addChildComponent(t);
    }

    connections.emplace_back(channelIndex.changed.connect([this](int i) { OnChannelIndex(i); }));
    // Hides the tags but leaves `lastAnnouncement` alone, so moving on over the same button shows
    // its tag again without repeating the name.
    connections.emplace_back(processorType.changed.connect([this](ChannelProcessorType t) {
        if (t != ChannelProcessorType::none)
            HideTags();
    }));
    connections.emplace_back(hostedProductId.changed.connect([this](int) {
        UpdateChain();
        UpdateButtonVisibility();
        UpdateButtonLambdas();
    }));
    connections.emplace_back(channelOnHostedInput.changed.connect([this](bool) {
        UpdateChain();
        UpdateButtonLambdas();
        UpdateButtonVisibility();
    }));
    // The layout is reshaped for a supported hosted device too.
    connections.emplace_back(hostedDeviceSupported.changed.connect([this](bool) {
        // Visibility and click actions do not read the supported flag, so only the links and the
        // layout are redone.
        UpdateChain();
        resized();
    }));

    // Does nothing for a negative index, so the three updates after it are what links and shows
    // the rows in that case.
    OnChannelIndex(channelIndex.get());
    UpdateChain();
    UpdateButtonVisibility();
    UpdateButtonLambdas();
}

ProcessingAdvancedControls::~ProcessingAdvancedControls()
{
    // The handlers capture `this`, while the properties they listen to are held by reference and
    // do not go with this object, so all connections are dropped before the buttons are destroyed.
    stopTimer();
    UnlinkChain();
    connections.clear();
}

ProcessingProperties& ProcessingAdvancedControls::SelectedSet() const
{
    return hostedDeviceSupported.get() && channelOnHostedInput.get() ? hostedSet : channelSet;
}

void ProcessingAdvancedControls::OnChannelIndex(int index)
{
    if (index < 0)
        return;
    // The rows follow the records, not the channel: the records stay bound from channel to
    // channel, so a step that changes none of what they hang on has nothing to do.
    const Basis now { ProductId(), channelOnHostedInput.get(), hostedDeviceSupported.get(), &SelectedSet(),
                      getLocalBounds() };
    // A default Basis has productId -1, which the 16-bit mask in ProductId() can never yield, so
    // the first valid index always gets past this test.
    if (now == stepBasis)
        return;
    stepBasis = now;
    UpdateChain();
    UpdateButtonVisibility();
    UpdateButtonLambdas();
    resized();
}

// Feeds rows 2, 3, 5 and 6, whose flag is a member of a parameter struct and not a property that
// chain() could link.
void ProcessingAdvancedControls::setRowState(int row, bool on)
{
    auto& v = chainButtons[(size_t) row]->value;
    if (v.get() != on)
        v.set(on);
}

void ProcessingAdvancedControls::UpdateChain()
{
    // The old links go first; otherwise the record no longer selected would keep writing to the
    // buttons.
    UnlinkChain();
    auto& s = SelectedSet();
    chain(s.hpf.on, chainButtons[0]->value, &chainLinks);
    chain(s.deesser.on, chainButtons[1]->value, &chainLinks);
    chain(channelSet.panOn, chainButtons[7]->value, &chainLinks);
    chain(s.eq.on, chainButtons[4]->value, &chainLinks);
    // Rows 4 and 8 hang on the same flag; UpdateButtonVisibility() never shows both at once.
    chain(s.eq.on, chainButtons[8]->value, &chainLinks);

    recordConnections.emplace_back(
        s.fx.noiseGate.changed.connect([this](const NoiseGateParams& p) { setRowState(2, p.enabled); }));
    recordConnections.emplace_back(
        s.fx.compressor.changed.connect([this](const CompressorParams& p) { setRowState(3, p.enabled); }));
    // A change of either effect refreshes both rows, and the selected record is looked up again
    // when the signal fires.
    const auto exciterRows = [this] {
        auto& now = SelectedSet();
        setRowState(5, now.fx.exciter.get().enabled);
        setRowState(6, now.fx.bassEnhancer.get().enabled);
    };
    recordConnections.emplace_back(s.fx.exciter.changed.connect([exciterRows](const LumexaParams&) { exciterRows(); }));
    recordConnections.emplace_back(
        s.fx.bassEnhancer.changed.connect([exciterRows](const DunvexParams&) { exciterRows(); }));

    // The signals above report later changes only, so the current state is copied once here.
    setRowState(2, s.fx.noiseGate.get().enabled);
    setRowState(3, s.fx.compressor.get().enabled);
    setRowState(5, s.fx.exciter.get().enabled);
    setRowState(6, s.fx.bassEnhancer.get().enabled);
}

void ProcessingAdvancedControls::UnlinkChain()
{
    recordConnections.clear();
    chainLinks.clear();
}

void ProcessingAdvancedControls::UpdateButtonVisibility()
{
    // Row 8 starts hidden and appears only through the threeByTwo list. The filter follows the
    // input alone, so an unsupported device also loses rows while resized() keeps the full layout
    // for it.
    std::array<bool, rows> shown {};
    for (int r = 0; r < 8; ++r)
        shown[(size_t) r] = true;
    if (channelOnHostedInput.get())
    {
        const auto only = [&shown](std::initializer_list<int> list) {
            shown.fill(false);
            for (const int r : list)
                shown[(size_t) r] = true;
        };
        switch (shapeOf(ProductId()))
        {
            case Shape::band: only({ 2, 3, 5, 6 }); break;
            case Shape::fiveRows: only({ 0, 2, 3, 5, 6 }); break;
            case Shape::threeByTwo: only({ 0, 2, 3, 5, 6, 8 }); break;
            case Shape::panOnly: only({ 7 }); break;
            case Shape::full: break;
        }
    }
    for (int r = 0; r < rows; ++r)
        chainButtons[(size_t) r]->setVisible(shown[(size_t) r]);
    resized();
}

void ProcessingAdvancedControls::UpdateButtonLambdas()
{
    const int p = ProductId();
    // Both branches assign the same four rows. A row left out of one would keep the action of the
    // previous device or input.
    if (channelOnHostedInput.get() && (p == 21 || p == 26 || p == 28 || p == 53))
    {
        // The hosted device's processors are switched right here; they have no editor.
        chainButtons[2]->clickAction = [this] {
            // The whole struct is read, changed in one member and written back, which preserves
            // the other gate settings.
            auto g = hostedSet.fx.noiseGate.get();
            g.enabled = ! g.enabled;
            hostedSet.fx.noiseGate.set(g);
        };
        chainButtons[3]->clickAction = [this] {
            auto c = hostedSet.fx.compressor.get();
            c.enabled = ! c.enabled;
            hostedSet.fx.compressor.set(c);
        };
        // Both effects take the opposite of the clicked one's state: with the exciter on and the
        // bass enhancer off, row 5 turns both off and row 6 turns both on. The clicked effect is
        // written first.
        const auto switchBoth = [this](bool on, bool exciterFirst) {
            auto e = hostedSet.fx.exciter.get();
            auto b = hostedSet.fx.bassEnhancer.get();
            e.enabled = on;
            b.enabled = on;
            if (exciterFirst)
            {
                hostedSet.fx.exciter.set(e);
                hostedSet.fx.bassEnhancer.set(b);
            }
            else
            {
                hostedSet.fx.bassEnhancer.set(b);
                hostedSet.fx.exciter.set(e);
            }
        };
        chainButtons[5]->clickAction = [this, switchBoth] { switchBoth(! hostedSet.fx.exciter.get().enabled, true); };
        chainButtons[6]->clickAction = [this, switchBoth] {
            switchBoth(! hostedSet.fx.bassEnhancer.get().enabled, false);
        };
        return;
    }
    const auto opens = [this](ChannelProcessorType t) { return [this, t] { processorType.set(t); }; };
    chainButtons[2]->clickAction = opens(ChannelProcessorType::noiseGate);
    chainButtons[3]->clickAction = opens(ChannelProcessorType::compressor);
    chainButtons[5]->clickAction = opens(ChannelProcessorType::exciter);
    chainButtons[6]->clickAction = opens(ChannelProcessorType::exciter);
}

void ProcessingAdvancedControls::resized()
{
    const int W = std::max(getWidth() - 40, 0), H = std::max(getHeight() - 22, 0);
    const int x0 = 20, y0 = 11;
    // An odd height gives its spare pixel to the lower half: H = 101 makes top 50 and bottom 51.
    const int top = std::min(H, (int) (H * 0.5));
    const int bottom = H - top;

    // A row without a cell keeps its old bounds. Each reshaped layout leaves out just the rows its
    // shape hides, so that is not seen.
    std::array<std::optional<juce::Rectangle<int>>, rows> cells;
    // Lays `rowList` out left to right in the band (y, height), starting at x0 + margin.
    const auto band = [&](std::initializer_list<int> rowList, int y, int height, const std::vector<int>& widths,
                          int margin = 0) {
        int x = x0 + margin;
        size_t k = 0;
        for (const int r : rowList)
        {
            const int cw = k < widths.size() ? widths[k] : 0;
            cells[(size_t) r] = juce::Rectangle<int>(x, y, cw, height);
            x += cw;
            ++k;
        }
    };
    const auto quarters = columns(W, (int) (W * 0.25), 4);
    const auto thirds = columns(W, W / 3, 3);

    const bool reshaped = hostedDeviceSupported.get() && channelOnHostedInput.get();
    switch (reshaped ? shapeOf(ProductId()) : Shape::full)
    {
        case Shape::full:
            band({ 0, 1, 2, 3 }, y0, top, quarters);
            band({ 4, 5, 6, 7 }, y0 + top, bottom, quarters);
            // Row 8 borrows the de-esser's cell. An unsupported threeByTwo device uses this layout
            // with row 1 hidden and row 8 shown, so the two do not collide.
            cells[8] = cells[1];
            break;
        case Shape::band:
        {
            // Centres one half-height strip: H = 200 gives an offset of 50 and a height of 100.
            const int offset = std::min(H, (int) (H * 0.5) / 2);
            band({ 2, 3, 5, 6 }, y0 + offset, std::min(H - offset, (int) (H * 0.5)), quarters);
            break;
        }
        case Shape::threeByTwo:
            band({ 0, 2, 3 }, y0, top, thirds);
            band({ 8, 5, 6 }, y0 + top, bottom, thirds);
            break;
        case Shape::fiveRows:
        {
            band({ 0, 2, 3 }, y0, top, thirds);
            // Shifts the lower pair by half a column so it sits centred under the three above. W =
            // 300 gives a margin of 50 and widths 100, 100 and 50, the last being unused space at
            // the right.
            const int margin = std::min(W, W / 6);
            const auto two = columns(W - margin, W / 3, 3);
            band({ 5, 6 }, y0 + top, bottom, two, margin);
            break;
        }
        case Shape::panOnly: cells[7] = juce::Rectangle<int>(x0, y0 + top, W, bottom); break;
    }

    for (int r = 0; r < rows; ++r)
    {
        if (! cells[(size_t) r].has_value())
            continue;
        const auto cell = *cells[(size_t) r];
        chainButtons[(size_t) r]->setBounds(cell.getX() + (cell.getWidth() - 66) / 2,
                                            cell.getY() + (cell.getHeight() - 66) / 2, 66, 66);
        chainTags[(size_t) r]->setPosition(juce::Rectangle<int>(cell.getCentreX(), cell.getCentreY(), 1, 1), 9, 9);
    }
}

void ProcessingAdvancedControls::mouseMove(const juce::MouseEvent& e)
{
    // The event may come from a button or its child, so its position is converted first. The
    // visibility test below matters because rows 1 and 8 can share bounds.
    const auto at = e.getEventRelativeTo(this).getPosition();
    int hovered = -1;
    for (int r = 0; r < rows && hovered < 0; ++r)
    {
        const auto& b = *chainButtons[(size_t) r];
        if (b.isVisible() && b.getBounds().contains(at))
            hovered = r;
    }
    ShowTag(hovered);
}

void ProcessingAdvancedControls::ShowTag(int hovered)
{
    for (int r = 0; r < rows; ++r)
        chainTags[(size_t) r]->setVisible(r == hovered);
    if (hovered >= 0)
        startTimer(33);
    else
        stopTimer();
    const juce::String name = hovered >= 0 ? juce::translate(chainTable[hovered].spoken) : juce::String();
    // Leaving the buttons is not spoken.
    if (name.isNotEmpty() && name != lastAnnouncement && isShowing())
        platform::announcer().announce(name, platform::Announcer::Priority::medium);
    // Moves within one button repeat the name and stay silent. Leaving stores an empty name, so
    // coming back announces it again.
    lastAnnouncement = name;
}

void ProcessingAdvancedControls::HideTags()
{
    for (auto& t : chainTags)
        t->setVisible(false);
}

void ProcessingAdvancedControls::timerCallback()
{
    // Losing the foreground need not cause a mouse move, so it is polled while a tag shows.
    if (isForeground())
        return;
    HideTags();
    stopTimer();
}

void ProcessingAdvancedControls::mouseDown(const juce::MouseEvent&)
{
    interaction();
}

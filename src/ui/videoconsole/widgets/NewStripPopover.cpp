/*
 * Holds one item per audio input type, made once and kept at the index of its type. UpdateItems()
 * reads the console's flags and names, decides which items are listed and clickable, and sizes the
 * list; resized() stacks the visible ones. A click flips the input's enable flag and closes the
 * call-out but leaves the items as they are, so UpdateItems() has to run before each opening.
 */
#include "ui/videoconsole/widgets/NewStripPopover.h"

#include "session/Session.h"
#include "ui/videoconsole/CambrelFont.h"
#include "ui/videoconsole/CambrelTarget.h"
#include "ui/videoconsole/widgets/AudioArtwork.h"

#include <cmath>

NewStripPopover::Item::Item(std::unique_ptr<juce::Drawable> i, CambrelInfo::AudioSourceType t)
    : juce::Button("item " + juce::String((int) t)), icon(std::move(i)), sourceType(t)
{
    if (icon != nullptr)
        icon->replaceColour(juce::Colours::black, juce::Colours::white);
    repaintOnName = name.changed.connect([this](const juce::String&) { repaint(); });
}

NewStripPopover::Item::~Item() = default;

void NewStripPopover::Item::enablementChanged()
{
    setAlpha(isEnabled() ? 1.0f : 0.3f);
    repaint();
}

void NewStripPopover::Item::paintButton(juce::Graphics& g, bool highlighted, bool)
{
    const int w = getWidth(), h = getHeight();
    // A disabled item gets no fill, so the list's background shows through.
    if (isEnabled())
        g.fillAll(juce::Colour(highlighted ? 0xff383838u : 0xff2c2c2cu));
    if (icon != nullptr)
    {
        const juce::Rectangle<float> square(9.0f, (float) ((h - 21) / 2), 21.0f, 21.0f);
        const int t = (int) sourceType;
        if (t >= 0 && t <= 4)
            icon->drawWithin(g, square, juce::RectanglePlacement::fillDestination, 1.0f);
        else
            icon->drawWithin(g, square, juce::RectanglePlacement::centred, 1.0f);
    }
    g.setColour(juce::Colours::white);
    g.setFont(makeCambrelFont(14.0f));
    g.drawText(name.get(), juce::Rectangle<int>(49, 0, juce::jmax(0, w - 49), h), juce::Justification::centredLeft,
               false);
}

NewStripPopover::NewStripPopover(Session& s, Property_Base<BaseSessionInfo::UID>& t) : session(s), target(t)
{
    setLookAndFeel(&look);
    for (int k = 0; k < numItems; ++k)
    {
        const auto type = (CambrelInfo::AudioSourceType) k;
        auto item = std::make_unique<Item>(audioArtwork::sourceIcon(k), type);
        // Console and box are looked up at the click, as both can change after the item is made.
        // UpdateItems() makes an item clickable only where its input is off, so the flip serves to
        // add it.
        item->onClick = [this, type] {
            if (auto* info = presentCambrelInfo(session, target.get()))
                if (auto* input = info->audioSourceAt((int) type))
                    input->enable.set(! input->enable.get());
            if (auto* box = openBox())
                box->dismiss();
        };
        addChildComponent(*item);
        items.push_back(std::move(item));
    }
}

NewStripPopover::~NewStripPopover()
{
    // `look` is a member and must not be destroyed while it is still set.
    setLookAndFeel(nullptr);
}

juce::CallOutBox* NewStripPopover::openBox() const
{
    return findParentComponentOfClass<juce::CallOutBox>();
}

void NewStripPopover::UpdateItems()
{
    auto& info = findCambrelInfo(session.devices, target.get());
    bool e[numItems];
    for (int t = 0; t < numItems; ++t)
        e[t] = info.audioSources[(size_t) t].enable.get();
    // Among types 0 to 2, type 2 is listed alone and greyed while it is on; otherwise 0 and 1 are
    // listed instead, each clickable while it is off.
    auto set = [this](int t, bool enabled, bool visible) {
        items[(size_t) t]->setEnabled(enabled);
        items[(size_t) t]->setVisible(visible);
    };

    set(2, ! e[0] && ! e[1] && ! e[2], e[2]);
    set(0, ! e[0] && ! e[2], ! e[2]);
    set(1, ! e[1] && ! e[2], ! e[2]);
    // Each n covers a type s and a pair l and r that the list offers as alternatives: n = 1 gives
    // 9, 7 and 8. With all three off only 9 is listed; with just 7 on, 9 is hidden, 7 is greyed
    // and 8 can be added.
    for (int n = 1; n <= 4; ++n)
    {
        const int s = 3 * n + 6, l = 3 * n + 4, r = 3 * n + 5;
        set(s, ! e[s] && ! e[l] && ! e[r], ! e[l] && ! e[r]);
        set(l, ! e[l] && ! e[s], e[l] || e[r]);
        set(r, ! e[r] && ! e[s], e[l] || e[r]);
    }
    for (int t : { 3, 4, 5, 6, 19, 20, 21, 22, 23, 24 })
        set(t, ! e[t], true);

    const auto font = makeCambrelFont(14.0f);
    int width = minimumWidth, visible = 0;
    for (int t = 0; t < numItems; ++t)
    {
        auto& item = *items[(size_t) t];
        item.name.set(juce::String::fromUTF8(info.audioSources[(size_t) t].name.get().c_str()));
        // Hidden items count for the width too; 75 is the 49 pixels before the text plus 26 after
        // it.
        width = juce::jmax(width, (int) std::ceil(font.getStringWidthFloat(item.name.get())) + 75);
        if (item.isVisible())
            ++visible;
    }
    setSize(width, juce::jmax(0, (itemHeight + itemGap) * visible - 1));
    // setSize() calls resized() only when the size changes, yet a different set of visible items
    // can have the same height.
    resized();
}

void NewStripPopover::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(0xff383838u));
}

void NewStripPopover::resized()
{
    int y = 0;
    for (auto& item : items)
        if (item->isVisible())
        {
            // Hidden items take no room, and an item near the foot gets at most the height that is
            // left.
            item->setBounds(0, y, getWidth(), juce::jlimit(0, itemHeight, getHeight() - y));
            y += itemHeight + itemGap;
        }
}

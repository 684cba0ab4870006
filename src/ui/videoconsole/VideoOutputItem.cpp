/*
 * Shows one video output as a framed box with its name and icon, above a combo box that picks the
 * output's source. `source` holds the choice and the combo box mirrors it: a pick goes through
 * comboBoxChanged into `source`, and a change of `source` comes back through OnSourceChanged. New
 * camera names or a change in whether the preview can be had rebuild the whole list. The nested
 * look and feel draws the combo box and its menu.
 */
#include "ui/videoconsole/VideoOutputItem.h"

#include "ui/kit/Fonts.h"
#include "ui/videoconsole/CambrelConfigArtwork.h"

namespace {

// Item ids are the HdmiOutputType value plus one, because JUCE keeps id 0 for "nothing selected".
// Ids 1 to 3 are the fixed rows and cameras start at 4, so camera 6 has id 9.
constexpr int programId = 1, previewId = 2, lastId = 9;

juce::Font rowFont()
{
    return makeAppFont(0, 1.0f).withPointHeight(15.0f);
}

} // namespace

// ---- LookAndFeel --------------------------------------------------------------------------------

void VideoOutputItem::LookAndFeel::drawPopupMenuBackground(juce::Graphics& g, int width, int height)
{
    g.fillAll(juce::Colour(0xff414141u));
    g.setColour(juce::Colours::black);
    g.fillRect(2, 2, juce::jmax(0, width - 4), juce::jmax(0, height - 4));
}

void VideoOutputItem::LookAndFeel::drawPopupMenuItem(juce::Graphics& g, const juce::Rectangle<int>& area, bool,
                                                     bool isActive, bool isHighlighted, bool isTicked, bool,
                                                     const juce::String& text, const juce::String&,
                                                     const juce::Drawable*, const juce::Colour*)
{
    if (isActive && isHighlighted)
    {
        g.setColour(juce::Colour(0xff414141u));
        g.fillRect(area);
    }
    // The ticked row is the current source. An inactive row, such as the preview while it is
    // unavailable, keeps its colour at half opacity and gets no highlight.
    const auto colour = isTicked ? juce::Colour(0xff1fef81u) : juce::Colours::white;
    g.setColour(colour.withMultipliedAlpha(isActive ? 1.0f : 0.5f));
    g.setFont(getPopupMenuFont());
    auto r = area;
    r.removeFromLeft(10);
    g.drawText(text, r, juce::Justification::centredLeft, true);
}

juce::Font VideoOutputItem::LookAndFeel::getPopupMenuFont()
{
    return rowFont();
}

void VideoOutputItem::LookAndFeel::drawComboBox(juce::Graphics& g, int width, int height, bool, int, int, int, int,
                                                juce::ComboBox& box)
{
    g.setColour(box.findColour(juce::ComboBox::backgroundColourId));
    g.fillRoundedRectangle(0.0f, 0.0f, (float) width, (float) height, 3.0f);
    g.setColour(box.findColour(juce::ComboBox::outlineColourId));
    g.drawRoundedRectangle(1.0f, 1.0f, (float) width - 2.0f, (float) height - 2.0f, 3.0f, 2.0f);

    // The arrow is an open chevron, 14 wide and 5 high, ending 13 pixels from the right edge; at
    // height 32 it runs from y 14 down to 19.
    const float mid = (float) (height / 2);
    juce::Path arrow;
    arrow.startNewSubPath((float) width - 27.0f, mid - 2.0f);
    arrow.lineTo((float) width - 20.0f, mid + 3.0f);
    arrow.lineTo((float) width - 13.0f, mid - 2.0f);
    g.setColour(box.findColour(juce::ComboBox::arrowColourId).withAlpha(box.isEnabled() ? 0.9f : 0.2f));
    g.strokePath(arrow, juce::PathStrokeType(2.0f));
}

juce::Font VideoOutputItem::LookAndFeel::getComboBoxFont(juce::ComboBox&)
{
    return rowFont();
}

// ---- VideoOutputItem ----------------------------------------------------------------------------

VideoOutputItem::VideoOutputItem(const juce::String& n, std::unique_ptr<juce::Drawable> i)
    : name(n), icon(std::move(i)), arrow(cambrelArtwork::upArrow())
{
    // The artwork may be null, here and in paint; what there is gets recoloured once, at
    // construction.
    for (auto* d : { icon.get(), arrow.get() })
        if (d != nullptr)
            d->replaceColour(juce::Colours::white, juce::Colour(0xffb7b7b7u));

    sources.setJustificationType(juce::Justification::centred);
    sources.setColour(juce::ComboBox::backgroundColourId, juce::Colours::black);
    sources.setColour(juce::ComboBox::outlineColourId, juce::Colour(0xff414141u));
    sources.setLookAndFeel(&look);
    sources.addListener(this);
    addAndMakeVisible(sources);

    ownLinks.push_back(source.changed.connect(&VideoOutputItem::OnSourceChanged, this));
    ownLinks.push_back(previewUnavailable.changed.connect([this](bool) { RebuildSources(); }));
    for (auto& cameraName : cameraNames)
        ownLinks.push_back(cameraName.changed.connect([this](const juce::String&) { RebuildSources(); }));
    RebuildSources();
}

VideoOutputItem::~VideoOutputItem()
{
    // The combo box must let go of `look` before that member is destroyed. Clearing the links
    // here, before any member goes, means no signal can reach a half-destroyed item.
    sources.setLookAndFeel(nullptr);
    ownLinks.clear();
}

// Gives 0 for a value outside the list, which OnSourceChanged uses to empty the box.
int VideoOutputItem::idOf(CambrelInfo::HdmiOutputType s)
{
    const int id = (int) s + 1;
    return id >= programId && id <= lastId ? id : 0;
}

// Clearing the list also drops the selection, so it is set again from `source` once the rows are
// back. All of this is silent: a rebuild must not look like a user's pick and write to `source`.
void VideoOutputItem::RebuildSources()
{
    sources.clear(juce::dontSendNotification);
    sources.addItem(juce::translate("Program"), 1);
    sources.addItem(juce::translate("Preview"), 2);
    sources.addItem(juce::translate("Multi-view"), 3);
    for (int c = 0; c < numCameras; ++c)
    {
        const auto& given = cameraNames[(size_t) c].get();
        sources.addItem(given.isNotEmpty() ? given : juce::translate("Camera " + juce::String(c + 1)), 4 + c);
    }
    OnSourceChanged(source.get());
    // An item can only be disabled once it has been added, so this follows the filling and is
    // repeated at each rebuild. A preview already chosen stays selected.
    sources.setItemEnabled(previewId, ! previewUnavailable.get());
}

void VideoOutputItem::OnSourceChanged(CambrelInfo::HdmiOutputType s)
{
    // A source without an entry shows none (JUCE's id 0 empties the box).
    sources.setSelectedId(idOf(s), juce::dontSendNotification);
}

void VideoOutputItem::comboBoxChanged(juce::ComboBox*)
{
    // With nothing selected the id is 0, and `source` keeps its value. Otherwise the id is turned
    // back into the enum: 4, the first camera, becomes 3.
    const int id = sources.getSelectedId();
    if (id < programId || id > lastId)
        return;
    source.set(CambrelInfo::HdmiOutputType(id - 1));
}

void VideoOutputItem::paint(juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    // The box takes at most 117 pixels of the height, and the name strip its lowest 33: from y 84
    // to 117 at full height. resized uses the same 117, so the two must change together.
    const int b = juce::jmin(h, 117), s = juce::jmin(h, 33);
    g.setColour(juce::Colour(0xff414141u));
    g.drawRoundedRectangle(1.5f, 1.5f, (float) juce::jmax(0, w - 3), (float) juce::jmax(0, b - 3), 5.0f, 3.0f);

    juce::Path strip;
    strip.addRoundedRectangle(0.0f, (float) (b - s), (float) w, (float) s, 5.0f, 5.0f, false, false, true, true);
    g.fillPath(strip);

    g.setColour(juce::Colours::white);
    g.setFont(rowFont());
    g.drawText(name, juce::Rectangle<int>(0, b - s, w, s), juce::Justification::centred, true);

    // Icon, gap and arrow take 67 + 8 + 13 = 88 pixels and are centred as one group: at width 200
    // the icon starts at 56 and the arrow at 131.
    const int t = (w - 88) / 2, y = (b - s - 22) / 2;
    if (icon != nullptr)
        icon->drawWithin(g, juce::Rectangle<float>((float) t, (float) y, 67.0f, 22.0f), juce::RectanglePlacement::centred,
                         1.0f);
    if (arrow != nullptr)
        arrow->drawWithin(g, juce::Rectangle<float>((float) t + 75.0f, (float) y, 13.0f, 22.0f),
                          juce::RectanglePlacement::centred, 1.0f);
}

void VideoOutputItem::resized()
{
    const int h = getHeight();
    // The gap is served before the combo box: at height 160 the box gets y 128 and height 32, but
    // at 120 the gap takes the last 3 pixels and the combo box has height 0.
    const int b = juce::jmin(h, 117), gap = juce::jmin(h - b, 11);
    sources.setBounds(0, b + gap, getWidth(), h - b - gap);
}

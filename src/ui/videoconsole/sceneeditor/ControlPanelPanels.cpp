// The editing column's small panels: the input source, the empty-scene chooser, the move hint,
// the saved and deleted confirmations and the new-scene note, and the input list's look.
#include "ui/videoconsole/sceneeditor/ControlPanel.h"

#include "core/DeviceText.h"
#include "session/Session.h"
#include "ui/videoconsole/CambrelArtwork.h"
#include "ui/videoconsole/CambrelDialogues.h"
#include "ui/videoconsole/CambrelFont.h"
#include "ui/videoconsole/CambrelTarget.h"

#include <cmath>

namespace {

// The column's texts, from the text table, in the capitals of the console's own screens.
juce::String panelText(const char* text)
{
    // The lookup runs before the capitals are applied, so the table is asked for the text exactly
    // as written here and the translation may be in any case. A text without a translation comes
    // back as it is, in capitals.
    return juce::translate(text).toUpperCase();
}

const juce::Colour panelGrey { 0xff6c6c6c };

// A four-headed move arrow, 74 x 79, yellow.
constexpr const char* moveSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="74" height="79" viewBox="0 0 74 79">
<path fill="#FFDF37" d="M37 0l13 14H41v21h21v-9l12 13.5L62 53v-9H41v21h9L37 79 24 65h9V44H12v9L0 39.5 12 26v9h21V14h-9z"/></svg>)";

// A waste bin, 14 x 15, black.
constexpr const char* binSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="14" height="15" viewBox="0 0 14 15">
<path fill="#000000" d="M5 0h4v1.5h5V3H0V1.5h5zM1.5 4h11l-1 11h-9zM4.5 6v7h1.2V6zm3.8 0v7h1.2V6z"/></svg>)";

// JUCE reserves item id 0 of a combo box for "nothing selected", so ids start at one. The type of
// value 1, "HDMI 2", gets id 2, and `comboBoxChanged` subtracts one again to get the type back.
int selectorIdOf(CambrelInfo::VideoSourceType type)
{
    return (int) type + 1;
}

} // namespace

// ---- The input list's look -------------------------------------------------------------------

OutlinedPopupMenuLookAndFeel::OutlinedPopupMenuLookAndFeel() = default;
OutlinedPopupMenuLookAndFeel::~OutlinedPopupMenuLookAndFeel() = default;

void OutlinedPopupMenuLookAndFeel::drawPopupMenuBackground(juce::Graphics& g, int width, int height)
{
    g.fillAll(juce::Colours::black);
    // The half-pixel inset puts the one-pixel stroke on whole pixels instead of smearing it over
    // two. The four flags are the top-left, top-right, bottom-left and bottom-right corners, so
    // just the lower two are rounded.
    juce::Path outline;
    outline.addRoundedRectangle(0.5f, 0.5f, (float) width - 1.0f, (float) height - 1.0f, 3.0f, 3.0f, false, false,
                                true, true);
    g.setColour(juce::Colour(0xffb7b7b7));
    g.strokePath(outline, juce::PathStrokeType(1.0f));
}

void OutlinedPopupMenuLookAndFeel::drawPopupMenuItem(juce::Graphics& g, const juce::Rectangle<int>& area, bool,
                                                     bool isActive, bool isHighlighted, bool isTicked, bool,
                                                     const juce::String& text, const juce::String&,
                                                     const juce::Drawable*, const juce::Colour*)
{
    // The bar stays one pixel short on both sides so that it doesn't paint over the outline drawn
    // by the background. Inactive rows get no bar.
    if (isActive && isHighlighted)
    {
        g.setColour(juce::Colour(0xff575757));
        g.fillRect(area.getX() + 1, area.getY(), std::max(0, area.getWidth() - 2), area.getHeight());
    }
    const auto colour = isTicked ? juce::Colour(0xff1fef81) : juce::Colours::white;
    // `withAlpha` has one overload for 0 to 255 and one for 0.0 to 1.0; the cast to `uint8`
    // selects the first. An inactive row in an opaque colour gets 255 * 0.5 = 127.5, rounded to
    // 128.
    const float alpha = std::min(255.0f, std::round((float) colour.getAlpha() * (isActive ? 1.0f : 0.5f)));
    g.setColour(colour.withAlpha((juce::uint8) alpha));
    g.setFont(makeCambrelFont(16.0f));
    // The text starts 7 pixels in, or less in a narrower row, so its area never begins beyond the
    // row's right edge.
    const int shift = std::min(area.getWidth(), 7);
    g.drawText(text, area.withTrimmedLeft(shift), juce::Justification::centredLeft, false);
}

// ---- Input source ----------------------------------------------------------------------------

ControlPanel::InputSourcePanel::InputSourcePanel(Session& s, Property_Base<BaseSessionInfo::UID>& t,
                                                 CambrelInfo::VideoSource& v, CambrelDialogues& d)
    : session(s), target(t), videoSource(v), dialogues(d),
      separator(panelGrey, FillComponent::rectangle, 3.0f)
{
    captionLabel.setText(panelText("SELECT SOURCE"), juce::dontSendNotification);
    captionLabel.setFont(makeCambrelFont(16.0f));
    captionLabel.setColour(juce::Label::textColourId, panelGrey);
    captionLabel.setJustificationType(juce::Justification::centredLeft);
    selector.setComponentID(cambrelOutlinedStyle);
    selector.getProperties().set("fontSizeKey", 16.0);
    selector.setColour(juce::ComboBox::backgroundColourId, juce::Colours::black);
    selector.setLookAndFeel(&popupLook);
    selector.addListener(this);
    using T = CambrelInfo::VideoSourceType;
    // Ids come from the type and not from the position in this list, so the list can be reordered
    // freely. A type that isn't listed, such as the one named "USB 1", has no item and leaves the
    // selector blank.
    for (auto type : { T::none, T::hdmi1, T::hdmi2, T::hdmi3, T::hdmi4, T::usb4, T::usb5 })
        selector.addItem(SourceName(type), selectorIdOf(type));
    standardText.setLineSpacing(0.0f);
    standardText.setWordWrap(juce::AttributedString::byWord);
    addAndMakeVisible(captionLabel);
    addAndMakeVisible(separator);
    addAndMakeVisible(selector);

    sourceLink = videoSource.sourceType.changed.connect([this](CambrelInfo::VideoSourceType) { SelectCurrentSource(); });
    // The standard is drawn by `paint` and not held by a child component, so a change has to
    // rebuild the text and ask for a repaint itself.
    standardLink = videoSource.standard.changed.connect([this](const juce::String& standard) {
        standardText.clear();
        standardText.setJustification(juce::Justification::centred);
        standardText.append(oneLineText(standard), makeCambrelFont(16.0f), panelGrey);
        repaint();
    });
    targetLink = target.changed.connect(&InputSourcePanel::OnTargetChanged, this);
    // Shows the source that is already set; the link made above takes care of later changes.
    SelectCurrentSource();
}

ControlPanel::InputSourcePanel::~InputSourcePanel()
{
    // `popupLook` is declared after `selector` and is therefore destroyed before it. Without this
    // the selector would still refer to a look that is gone.
    selector.setLookAndFeel(nullptr);
    selector.removeListener(this);
    recordLink.disconnect();
    liveLink.disconnect();
}

juce::String ControlPanel::InputSourcePanel::SourceName(CambrelInfo::VideoSourceType type)
{
    static const char* const names[] = { "HDMI 1", "HDMI 2", "HDMI 3", "HDMI 4", "USB 1",
                                         "USB 2",  "USB 4",  "USB 5",  "NONE" };
    // The table is indexed by the type's numeric value, so its order must match the enum's. A
    // value outside the table gives an empty string.
    const int k = (int) type;
    return k >= 0 && k < (int) std::size(names) ? names[k] : "";
}

void ControlPanel::InputSourcePanel::SelectCurrentSource()
{
    // No notification is sent, so showing a source never runs `comboBoxChanged`, which would write
    // it back or ask the replace question again.
    selector.setSelectedId(selectorIdOf(videoSource.sourceType.get()), juce::dontSendNotification);
}

void ControlPanel::InputSourcePanel::OnTargetChanged(BaseSessionInfo::UID uid)
{
    // The links to the former console go first, so that its recording or streaming no longer
    // affects this selector. Without a device no new links are made and the selector keeps its
    // last enablement.
    recordLink.disconnect();
    liveLink.disconnect();
    if (uid == BaseSessionInfo::noDevice)
        return;
    auto& info = findCambrelInfo(session.devices, uid);
    // The new value is ignored because neither flag decides alone; both are read again from the
    // console.
    recordLink = info.record.changed.connect([this](bool) { UpdateEnablement(); });
    liveLink = info.live.changed.connect([this](bool) { UpdateEnablement(); });
    UpdateEnablement();
}

void ControlPanel::InputSourcePanel::UpdateEnablement()
{
    auto& info = findCambrelInfo(session.devices, target.get());
    // Both flags must be off: with recording stopped but streaming still on, the selector stays
    // disabled.
    selector.setEnabled(! info.record.get() && ! info.live.get());
}

void ControlPanel::InputSourcePanel::comboBoxChanged(juce::ComboBox*)
{
    using T = CambrelInfo::VideoSourceType;
    const int id = selector.getSelectedId();
    // "NONE" is handled before the search for other users, so several camera inputs can be without
    // a source at once.
    if (id == selectorIdOf(T::none))
    {
        videoSource.sourceType.set(T::none);
        return;
    }
    // Id 0, nothing selected, would otherwise become type -1 in the cast below.
    if (id < 1 || id > (int) T::none)
        return;
    const auto chosen = (T) (id - 1);
    auto& info = findCambrelInfo(session.devices, target.get());
    bool taken = false;
    // The edited input is skipped by its index, so choosing the source it already has doesn't
    // count as a conflict.
    for (const auto& other : info.videoSources)
        if (other.index.get() != videoSource.index.get() && other.sourceType.get() == chosen)
            taken = true;
    if (! taken)
    {
        videoSource.sourceType.set(chosen);
        return;
    }
    // The answer arrives later, so the input's index is kept by value: `videoSource` may describe
    // another input by then. The safe pointer turns null if the panel is destroyed while the
    // question is open.
    const int kept = videoSource.index.get();
    juce::Component::SafePointer<InputSourcePanel> self(this);
    dialogues.ShowOkCancel(
        SourceName(chosen) + " ALREADY ASSIGNED.\n REPLACE ? ", panelText("REPLACE"), panelText("CANCEL"),
        [self, kept, chosen] {
            if (self == nullptr)
                return;
            // The other camera input gives the source up before this one takes it.
            auto* console = presentCambrelInfo(self->session, self->target.get());
            // The console is looked up again when the answer comes, and if it can't be found
            // nothing is changed.
            if (console == nullptr)
                return;
            for (auto& other : console->videoSources)
                if (other.index.get() != kept && other.sourceType.get() == chosen)
                    other.sourceType.set(T::none);
            if (auto* record = console->videoSourceAt(kept))
                record->sourceType.set(chosen);
        },
        [self] {
            // The selector already shows the refused choice, so cancelling puts the current source
            // back.
            if (self != nullptr)
                self->SelectCurrentSource();
        },
        juce::Colour(0xff1fef81), juce::Colour(0xffff0055));
}

void ControlPanel::InputSourcePanel::paint(juce::Graphics& g)
{
    const int W = getWidth(), H = getHeight();
    // The top 83 pixels belong to the caption, line and selector; the framed standard takes the
    // rest. At a height of 123 the text gets 40 pixels. Below 83 nothing is left for it.
    const int b = std::min(H, 83);
    g.setColour(panelGrey);
    g.drawRect(juce::Rectangle<int>(1, b + 1, std::max(0, W - 2), std::max(0, H - b - 2)), 2);
    standardText.draw(g, juce::Rectangle<int>(0, b, W, H - b).toFloat());
}

void ControlPanel::InputSourcePanel::resized()
{
    const int W = getWidth(), H = getHeight();
    // Limits a child's height to what the panel has left below `y`. At a height of 60 the
    // selector, at 43, gets 17 of its 29 pixels; at 40 it gets 0 and not -3.
    auto cut = [H](int y, int h) { return std::max(0, std::min(h, H - y)); };
    captionLabel.setBounds(0, 11, W, cut(11, 19));
    separator.setBounds(0, 30, W, cut(30, 1));
    selector.setBounds(0, 43, W, cut(43, 29));
}

// ---- Empty scene -----------------------------------------------------------------------------

ControlPanel::EmptyScenePanel::EmptyScenePanel(Session& s, Property_Base<BaseSessionInfo::UID>& t, SceneWithLayer& sc)
    : session(s), target(t), scene(sc)
{
    templateButton.setButtonText(panelText("TEMPLATE"));
    customButton.setButtonText(panelText("CUSTOM"));
    for (auto* button : { &templateButton, &customButton })
    {
        button->getProperties().set("fontSizeKey", 16.0);
        button->setColour(juce::TextButton::buttonColourId, juce::Colour(0xff383838));
        button->setColour(juce::TextButton::buttonOnColourId, juce::Colour(0xff383838));
        button->addListener(this);
        addAndMakeVisible(*button);
    }
}

ControlPanel::EmptyScenePanel::~EmptyScenePanel()
{
    templateButton.removeListener(this);
    customButton.removeListener(this);
}

void ControlPanel::EmptyScenePanel::buttonClicked(juce::Button* button)
{
    // A click without a console to be found does nothing, as does a button other than these two.
    auto* info = presentCambrelInfo(session, target.get());
    if (info == nullptr || (button != &templateButton && button != &customButton))
        return;
    if (button == &templateButton)
        info->templateSceneRequest(scene.sceneIndex.get());
    else
        info->customSceneRequest(scene.sceneIndex.get());
    // The request goes out first, so followers of the selection are told only after it has been
    // raised.
    info->selection.notify();
}

void ControlPanel::EmptyScenePanel::resized()
{
    const int W = getWidth(), H = getHeight();
    // Leaves a margin of 9 pixels on both sides: a width of 200 gives buttons of 182. Under 19 the
    // width is 0, never negative.
    const int w = W < 19 ? 0 : W - 18;
    // Both position and height are limited to the panel. At a height of 100 the first button keeps
    // 46 of its 62 pixels, and the second sits at 100 with height 0.
    auto cut = [H](int y, int h) { return juce::Rectangle<int>(9, std::min(y, H), 0, std::max(0, std::min(h, H - y))); };
    templateButton.setBounds(cut(54, 62).withWidth(w));
    customButton.setBounds(cut(122, 62).withWidth(w));
}

// ---- Move hint, confirmations, new-scene note ------------------------------------------------

ControlPanel::MovePanel::MovePanel() : icon(cambrelArtwork::fromSvg(moveSvg))
{
    // `paint` reads the hint directly, so setting it is enough to update the screen.
    hintLink = hint.changed.connect([this](const juce::String&) { repaint(); });
}

ControlPanel::MovePanel::~MovePanel() = default;

void ControlPanel::MovePanel::paint(juce::Graphics& g)
{
    const int W = getWidth(), H = getHeight();
    g.fillAll(juce::Colours::black);
    const int below = std::min(H, 117);
    // Centres the 75-pixel icon box on the strip left below 117. With a height of 192 or more it
    // starts at 117; at 150 the strip is 33 high and the box moves up by (75 - 33) / 2 = 21, to
    // 96.
    const int y = below - (75 - std::min(H - below, 75)) / 2;
    if (icon != nullptr)
        icon->drawWithin(g, juce::Rectangle<float>((float) (W - 74) / 2.0f, (float) y, 74.0f, 75.0f),
                         juce::RectanglePlacement::centred, 1.0f);
    g.setColour(juce::Colour(0xff1fd6ef));
    const auto font = makeCambrelFont(15.0f);
    g.setFont(font);
    // The hint starts at a fixed height and isn't wrapped, so long texts need their own line
    // breaks. The baseline stays a float and is cut to whole pixels only for drawing, so the loss
    // doesn't add up over the lines.
    float baseline = 236.0f;
    for (const auto& line : juce::StringArray::fromLines(hint.get()))
    {
        g.drawSingleLineText(line, W / 2, (int) baseline, juce::Justification::horizontallyCentred);
        baseline += font.getHeight();
    }
}

namespace {

// The ring and the word of the saved and deleted confirmations; the mark goes in `ring`.
juce::Rectangle<float> drawConfirmation(juce::Graphics& g, int W, int H, juce::Colour colour, const juce::String& word)
{
    g.fillAll(juce::Colours::black);
    const int b = std::min(H, 183);
    const int d = std::min(H - b, 103);
    // The ring keeps its size of 103 and is centred on the space left for it. At a height of 240
    // that space is 57, so it moves up by 23 and starts at 160.
    const juce::Rectangle<float> ring((float) (W - 103) / 2.0f, (float) (b - (103 - d) / 2), 103.0f, 103.0f);
    g.setColour(colour);
    // The stroke reaches 2 pixels to either side of its path, so the inset keeps the ring exactly
    // within its square.
    g.drawEllipse(ring.reduced(2.0f), 4.0f);
    // The gap is served before the word. At a height of 300, 14 pixels remain below the ring: all
    // go to the gap and the word gets none. From 335 on both have their full size.
    const int gap = std::min(H - b - d, 19);
    g.setColour(juce::Colours::white);
    g.setFont(makeCambrelFont(28.0f));
    g.drawText(word, juce::Rectangle<int>(0, b + d + gap, W, std::max(0, std::min(H - b - d - gap, 30))),
               juce::Justification::centred, false);
    // This is the full square, not the inset one; the callers place their marks by offsets from
    // its corner.
    return ring;
}

} // namespace

ControlPanel::SavedPanel::SavedPanel() = default;
ControlPanel::SavedPanel::~SavedPanel() = default;

void ControlPanel::SavedPanel::paint(juce::Graphics& g)
{
    // Has to come first, since it fills the whole panel with black before drawing.
    const auto ring = drawConfirmation(g, getWidth(), getHeight(), juce::Colour(0xff1fef81), panelText("SAVED"));
    juce::Path tick;
    tick.startNewSubPath(0.0f, 15.0f);
    tick.lineTo(15.0f, 28.0f);
    tick.lineTo(44.0f, 0.0f);
    g.setColour(juce::Colour(0xff1fef81));
    // The tick is 44 by 28, so offsets of 29 and 37 centre it in the ring of 103 to within half a
    // pixel.
    g.strokePath(tick, juce::PathStrokeType(5.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded),
                 juce::AffineTransform::translation(ring.getX() + 29.0f, ring.getY() + 37.0f));
}

ControlPanel::DeletedPanel::DeletedPanel() : icon(cambrelArtwork::fromSvg(binSvg))
{
    // The artwork is black and would vanish on the black panel, so it is recoloured once here to
    // match the ring.
    if (icon != nullptr)
        icon->replaceColour(juce::Colours::black, juce::Colour(0xffff0055));
}

ControlPanel::DeletedPanel::~DeletedPanel() = default;

void ControlPanel::DeletedPanel::paint(juce::Graphics& g)
{
    const auto ring = drawConfirmation(g, getWidth(), getHeight(), juce::Colour(0xffff0055), panelText("DELETED"));
    // The box of 37 by 44 is centred in the ring, and the bin is scaled to fit it without
    // distortion. Without an icon the ring and the word still appear.
    if (icon != nullptr)
        icon->drawWithin(g, juce::Rectangle<float>(ring.getX() + 33.0f, ring.getY() + 29.0f, 37.0f, 44.0f),
                         juce::RectanglePlacement::centred, 1.0f);
}

ControlPanel::NewSceneMessage::NewSceneMessage()
{
    text.setJustification(juce::Justification::centred);
    text.setWordWrap(juce::AttributedString::byWord);
    text.setLineSpacing(0.0f);
    text.append(panelText("SCENE CREATED."), makeCambrelFont(15.0f), juce::Colour(0xff1fef81));
    text.append("\n", makeCambrelFont(15.0f), juce::Colour(0xff1fef81));
    // The line break is part of the text that is looked up, so a table entry must contain it too.
    text.append(panelText("PRESS AND HOLD EMPTY\nSCENE BUTTON TO SAVE"), makeCambrelFont(15.0f),
                juce::Colour(0xff1fd6ef));
}

ControlPanel::NewSceneMessage::~NewSceneMessage() = default;

void ControlPanel::NewSceneMessage::paint(juce::Graphics& g)
{
    // The text wraps and centres within whatever bounds the panel has at the moment.
    text.draw(g, getLocalBounds().toFloat());
}

/*
 * Shows the effect presets as a scrolling column of rows and writes a clicked row's preset to the
 * open channel. RebuildItems makes the rows from the preset collection in index order, and the
 * rows share nine views of the channels' current preset, through which they light up or go dark.
 * Row clicks and name edits come back as listener callbacks that lead to ApplyPreset and Rename. A
 * delete, or a rename onto another deletable preset's name, first raises a signal and is carried
 * out only when the answer comes back.
 */
#include "ui/console/channel_config/PresetSelector.h"

#include "console/ConsoleDomains.h"
#include "console/InputComboType.h"
#include "console/SvIds.h"
#include "core/DeviceText.h"
#include "ui/kit/Artwork.h"
#include "ui/kit/Fonts.h"
#include "ui/kit/Palette.h"

#include <algorithm>
#include <cmath>

namespace {

using PresetSlot = SvSyncEffects::ChannelProcessingPreset::Slot;

// Built on the first call and shared from then on. It supplies the fallback values and also tells,
// by the type held in each slot, whether an entry is a switch or a number.
const SvSyncEffects::ChannelProcessingPreset& presetDefaults()
{
    static const SvSyncEffects::ChannelProcessingPreset preset;
    return preset;
}

// The kind is taken from the defaults and not from the preset being applied, so a preset that
// holds the wrong type in a slot still leads to the right target.
bool presetSlotIsFlag(PresetSlot s)
{
    return std::holds_alternative<bool>(presetDefaults().values[(std::size_t) s]);
}

// The entries whose value is written as it stands whatever the advanced flag, in the order
// they are written (after the ten that depend on it).
constexpr PresetSlot presetPlainSlots[] {
    // Each entry here needs a case in presetFlagTarget if its default is a bool, else in
    // presetNumberTarget, because WriteEntries uses the returned pointer without a null test. The
    // advanced flag itself is absent, since ApplyPreset writes it separately.
    PresetSlot::sorvikOn,        PresetSlot::sorvikLXTune,        PresetSlot::sorvikDXTune,
    PresetSlot::compressorOn,    PresetSlot::compressorRatio,     PresetSlot::compressorAttack,
    PresetSlot::compressorRelease, PresetSlot::deesserOn,         PresetSlot::deesserFrequency,
    PresetSlot::deesserRatio,    PresetSlot::deesserAttack,       PresetSlot::deesserRelease,
    PresetSlot::deesserGain,     PresetSlot::noiseGateOn,         PresetSlot::noiseGateAttack,
    PresetSlot::noiseGateHold,   PresetSlot::noiseGateRelease,    PresetSlot::noiseGateHysteresis,
    PresetSlot::eqOn,            PresetSlot::eqLowOn,             PresetSlot::eqLowShelf,
    PresetSlot::eqLowQ,          PresetSlot::eqMidOn,             PresetSlot::eqMidBell,
    PresetSlot::eqMidQ,          PresetSlot::eqHighOn,            PresetSlot::eqHighBell,
    PresetSlot::eqHighQ,         PresetSlot::hpfOn,               PresetSlot::hpfFrequency,
    PresetSlot::hpfSlope,        PresetSlot::channelPanOn,        PresetSlot::channelPan,
    PresetSlot::channelPanL,     PresetSlot::channelPanR,
};

// The channel switch an entry is written to, or null for a number entry.
SyncProperty<bool>* presetFlagTarget(SvSyncTypes::Channel& c, PresetSlot s)
{
    auto& e = c.effects;
    switch (s)
    {
        case PresetSlot::channelAdvancedProcessing: return &c.channelAdvancedProcessing;
        case PresetSlot::sorvikOn: return &e.sorvik.sorvikOn;
        case PresetSlot::compressorOn: return &e.compressor.compressorOn;
        case PresetSlot::deesserOn: return &e.deesser.deesserOn;
        case PresetSlot::noiseGateOn: return &e.noiseGate.noiseGateOn;
        case PresetSlot::eqOn: return &e.eq.eqOn;
        case PresetSlot::eqLowOn: return &e.eq.eqLowOn;
        case PresetSlot::eqMidOn: return &e.eq.eqMidOn;
        case PresetSlot::eqHighOn: return &e.eq.eqHighOn;
        case PresetSlot::hpfOn: return &e.hpf.hpfOn;
        case PresetSlot::channelPanOn: return &e.pan.channelPanOn;
        // Number entries end here, so a new switch entry needs its own case above before it can be
        // listed for writing.
        default: return nullptr;
    }
}

// The channel value an entry is written to, or null for a switch entry.
SyncProperty<float>* presetNumberTarget(SvSyncTypes::Channel& c, PresetSlot s)
{
    auto& e = c.effects;
    switch (s)
    {
        case PresetSlot::sorvikLXTune: return &e.sorvik.sorvikLXTune;
        case PresetSlot::sorvikLXMix: return &e.sorvik.sorvikLXMix;
        case PresetSlot::sorvikDXTune: return &e.sorvik.sorvikDXTune;
        case PresetSlot::sorvikDXDrive: return &e.sorvik.sorvikDXDrive;
        case PresetSlot::compressorThreshold: return &e.compressor.compressorThreshold;
        case PresetSlot::compressorRatio: return &e.compressor.compressorRatio;
        case PresetSlot::compressorAttack: return &e.compressor.compressorAttack;
        case PresetSlot::compressorRelease: return &e.compressor.compressorRelease;
        case PresetSlot::compressorGain: return &e.compressor.compressorGain;
        case PresetSlot::deesserFrequency: return &e.deesser.deesserFrequency;
        case PresetSlot::deesserThreshold: return &e.deesser.deesserThreshold;
        case PresetSlot::deesserRatio: return &e.deesser.deesserRatio;
        case PresetSlot::deesserAttack: return &e.deesser.deesserAttack;
        case PresetSlot::deesserRelease: return &e.deesser.deesserRelease;
        case PresetSlot::deesserGain: return &e.deesser.deesserGain;
        case PresetSlot::noiseGateThreshold: return &e.noiseGate.noiseGateThreshold;
        case PresetSlot::noiseGateAttack: return &e.noiseGate.noiseGateAttack;
        case PresetSlot::noiseGateHold: return &e.noiseGate.noiseGateHold;
        case PresetSlot::noiseGateRelease: return &e.noiseGate.noiseGateRelease;
        case PresetSlot::noiseGateRange: return &e.noiseGate.noiseGateRange;
        case PresetSlot::noiseGateHysteresis: return &e.noiseGate.noiseGateHysteresis;
        case PresetSlot::eqLowShelf: return &e.eq.eqLowShelf;
        case PresetSlot::eqLowQ: return &e.eq.eqLowQ;
        case PresetSlot::eqLowGain: return &e.eq.eqLowGain;
        case PresetSlot::eqMidBell: return &e.eq.eqMidBell;
        case PresetSlot::eqMidQ: return &e.eq.eqMidQ;
        case PresetSlot::eqMidGain: return &e.eq.eqMidGain;
        case PresetSlot::eqHighBell: return &e.eq.eqHighBell;
        case PresetSlot::eqHighQ: return &e.eq.eqHighQ;
        case PresetSlot::eqHighGain: return &e.eq.eqHighGain;
        case PresetSlot::hpfFrequency: return &e.hpf.hpfFrequency;
        case PresetSlot::hpfSlope: return &e.hpf.hpfSlope;
        case PresetSlot::channelPan: return &e.pan.channelPan;
        case PresetSlot::channelPanL: return &e.pan.channelPanL;
        case PresetSlot::channelPanR: return &e.pan.channelPanR;
        // Besides the switches, the depth, sparkle and punch entries end here. They have no single
        // target: DependentValues turns them into other values, and ApplyPreset writes the chosen
        // set to the channel itself.
        default: return nullptr;
    }
}

// The ten entries that the advanced flag decides, in write order.
constexpr PresetSlot presetDependentSlots[10] {
    // Position i here belongs to position i of the array DependentValues returns:
    // compressorThreshold is at 5, and so is its formula. Reordering one without the other would
    // write values to the wrong controls.
    PresetSlot::eqLowGain,           PresetSlot::eqMidGain,       PresetSlot::eqHighGain,
    PresetSlot::sorvikDXDrive,       PresetSlot::sorvikLXMix,     PresetSlot::compressorThreshold,
    PresetSlot::compressorGain,      PresetSlot::deesserThreshold, PresetSlot::noiseGateThreshold,
    PresetSlot::noiseGateRange,
};

const juce::Colour presetIconRed { 0xffff4a4a };

// The microphone type of source `source` as a view of it made for the read holds it. Where the
// tree holds a value the view takes, that value is read from the node, since making the view
// binds it (and a listener on the node with it) only to drop it again. Where the tree lacks the
// source or its value, or holds one the view keeps out, the view is made, and creates and
// writes what any view would.
InputComboType presetSourceMicrophone(SyncMultiClient& client, int source)
{
    const auto node = getChildOfTypeAt(client.tree, SvIds::INPUTSOURCE, source);
    // Asking for the pointer tells a property that is absent from one that is stored. A void value
    // counts as absent too, and a value that read turns down also falls through to the view below.
    if (const auto* stored = node.isValid() ? node.getPropertyPointer(SvIds::inputMicrophoneType) : nullptr;
        stored != nullptr && ! stored->isVoid())
        if (const auto type = SyncValueTraits<InputComboType>::read(*stored))
            return *type;
    const SyncProperty<InputComboType> microphone(client, source, SyncPath { SvIds::INPUTSOURCE },
                                                  SvIds::inputMicrophoneType, ConsoleDomains::inputMicrophoneType,
                                                  InputComboType {});
    return microphone.get();
}

} // namespace

// ---------------------------------------------------------------------------------------------
PresetSelector::DeletePresetButton::DeletePresetButton() : juce::Button("Delete preset")
{
    // The artwork may fail to load. Both icons then stay null and paintButton draws nothing.
    icon = createArtworkDrawable("delete-preset.svg");
    if (icon != nullptr)
    {
        icon->replaceColour(presetIconRed, paletteColour(1));
        // The copy is taken after the first recolouring, so the colour to replace in it is palette
        // colour 1 and no longer the red. With both versions ready, a change of selection only
        // needs a repaint.
        selectedIcon = icon->createCopy();
        selectedIcon->replaceColour(paletteColour(1), paletteColour(0));
    }
}

void PresetSelector::DeletePresetButton::SetSelected(bool selected)
{
    if (selected == onSelectedRow)
        return;
    onSelectedRow = selected;
    repaint();
}

void PresetSelector::DeletePresetButton::resized()
{
    // Centres a 13 by 17 icon with whole pixels: in a button of 42 by 53 its corner is at 14, 18.
    iconBounds = { (getWidth() - 13) / 2, (getHeight() - 17) / 2, 13, 17 };
}

void PresetSelector::DeletePresetButton::paintButton(juce::Graphics& g, bool, bool down)
{
    // The icon is drawn at half opacity while the button is held down.
    if (auto* shown = onSelectedRow ? selectedIcon.get() : icon.get())
        shown->drawWithin(g, iconBounds.toFloat(), juce::RectanglePlacement::centred, down ? 0.5f : 1.0f);
}

// ---------------------------------------------------------------------------------------------
PresetSelector::PresetItem::PresetItem(const ChannelPresetViews& views, int i,
                                       const std::shared_ptr<SvSyncTypes::FxPreset>& p, Property_Base<int>& channel,
                                       bool canDelete, SvSyncTypes::FxPresets& presets)
    : juce::Button("Preset"), channelViews(views), index(i), preset(p), channelIndex(channel), deletable(canDelete),
      fxPresets(presets)
{
    // Made for fixed presets too, where it stays hidden, so Restyle, resized and labelTextChanged
    // can use it without a null test. It must exist before the calls at the end of this
    // constructor.
    deleteButton = std::make_unique<DeletePresetButton>();
    // The row listens to all nine channels because the open channel can change while the row
    // lives. valueChanged then picks out the open channel's view.
    for (auto& v : channelViews)
        v->addListener(this);

    nameLabel.setFont(makeAppFont(0, 16.5f));
    nameLabel.setColour(juce::Label::textWhenEditingColourId, juce::Colour(0xff131313));
    // The name is selected whole as its editor opens: dark on the selection's light blue, as
    // the rest of the text is dark (the look's white could hardly be read there).
    nameLabel.setColour(juce::TextEditor::highlightedTextColourId, juce::Colour(0xff131313));
    nameLabel.onEditorShow = [this] {
        if (auto* editor = nameLabel.getCurrentTextEditor())
            editor->setTitle(juce::translate("Preset name"));
    };
    // A single click never opens the editor, a double click does so only on a deletable preset,
    // and losing the focus drops what was typed.
    nameLabel.setEditable(false, deletable, true);
    nameLabel.setJustificationType(juce::Justification::centred);
    nameLabel.addListener(this);
    // The label takes the mouse events over the name, so the row listens to it as well and a click
    // on the name selects the preset. With false, events of the label's children, such as its open
    // editor, are not passed on.
    nameLabel.addMouseListener(this, false);
    addAndMakeVisible(nameLabel);

    if (deletable)
    {
        deleteButton->onClick = [this] { OnDeletePressed(); };
        addAndMakeVisible(*deleteButton);
    }
    else
    {
        addChildComponent(*deleteButton);
    }

    if (p != nullptr)
    {
        nameLabel.setText(oneLineText(p->fxPresetContents.get().name), juce::dontSendNotification);
        p->fxPresetContents.addListener(this);
    }
    Restyle();
    repaint();
    // The text was set without notification, so the accessible title and descriptions have to be
    // filled in by a direct call.
    labelTextChanged(&nameLabel);
}

PresetSelector::PresetItem::~PresetItem()
{
    // The row holds its preset weakly. If the preset has been removed and freed by now, there is
    // nothing left to unhook from.
    if (auto p = preset.lock())
        p->fxPresetContents.removeListener(this);
    // Other rows share these views and can keep them alive after this row is gone, so a listener
    // left behind would be called on a destroyed row.
    for (auto& v : channelViews)
        v->removeListener(this);
    nameLabel.removeMouseListener(this);
    nameLabel.removeListener(this);
}

// Gives the name as stored, not as shown in the label, and an empty string once the preset is
// gone.
juce::String PresetSelector::PresetItem::StoredName() const
{
    const auto p = preset.lock();
    return p != nullptr ? p->fxPresetContents.get().name : juce::String();
}

void PresetSelector::PresetItem::Restyle()
{
    nameLabel.setColour(juce::Label::textColourId, selected ? paletteColour(65) : paletteColour(64));
    deleteButton->SetSelected(selected);
    repaint();
}

void PresetSelector::PresetItem::SetSelected(bool lit)
{
    if (lit == selected)
        return;
    selected = lit;
    Restyle();
}

// The row deletes nothing itself. It passes the preset's index to the selector, which asks first,
// and it stays silent if the preset no longer exists.
void PresetSelector::PresetItem::OnDeletePressed()
{
    // The channels that use the preset keep it until the delete is confirmed.
    if (auto p = preset.lock())
        deleteRequested(p->fxPresetIdx.get());
}

// The button's own mouseUp is not called, so one release gives one click. triggerClick posts that
// click as a message, so the preset is applied after this mouse event has been handled.
void PresetSelector::PresetItem::mouseUp(const juce::MouseEvent&)
{
    // Any release on the row or its name clicks the row, wherever the pointer went meanwhile.
    triggerClick();
}

void PresetSelector::PresetItem::resized()
{
    const int w = getWidth(), h = getHeight();
    const int binWidth = juce::jmin(w, 42);
    deleteButton->setBounds(w - binWidth, 0, binWidth, h);
    // The left margin matches the delete button's width so that the name is centred in the whole
    // row. In a row 300 wide the button starts at 258 and the name has the 216 pixels from 42 on.
    // In a narrow row the margin gives way first.
    const int left = juce::jmin(42, w - binWidth);
    const auto middle = juce::Rectangle<int>(left, 0, juce::jmax(0, w - binWidth - left), h);
    const auto font = nameLabel.getFont();
    // The label is as wide as its text plus 20, so it must be laid out again when the text
    // changes. Text 80.4 wide gives 81 + 20 = 101, cut to the middle part if that is narrower.
    const int textWidth = (int) std::ceil(font.getStringWidthFloat(nameLabel.getText())) + 20;
    const int textHeight = (int) std::ceil(font.getHeight()) + 10;
    nameLabel.setBounds(middle.withSizeKeepingCentre(juce::jmin(textWidth, middle.getWidth()),
                                                     juce::jmin(textHeight, middle.getHeight())));
}

void PresetSelector::PresetItem::paintButton(juce::Graphics& g, bool, bool)
{
    g.setColour(selected ? paletteColour(112) : paletteColour(110));
    g.fillRoundedRectangle(getLocalBounds().toFloat(), 2.5f);
}

// Keeps the accessible texts of the row and its delete button in step with the label. Label calls
// it after an edit, and code that sets the text without notification has to call it by hand.
void PresetSelector::PresetItem::labelTextChanged(juce::Label*)
{
    const auto name = nameLabel.getText();
    setDescription(juce::translate("Preset") + " " + name);
    setTitle(name);
    deleteButton->setDescription(juce::translate("Delete preset") + " " + name);
}

void PresetSelector::PresetItem::valueChanged(SyncPropertyBase<Preset>& contents)
{
    // Sent without notification, as a notified change would reach the selector's labelTextChanged
    // and be handled as a rename typed by the user.
    nameLabel.setText(oneLineText(contents.get().name), juce::dontSendNotification);
    labelTextChanged(&nameLabel);
    resized();
    repaint();
}

void PresetSelector::PresetItem::valueChanged(SyncPropertyBase<int>& property)
{
    const int c = channelIndex.get();
    // The range test comes first because c indexes the array. A change on another channel's view
    // is told apart by its address and ignored, so only the open channel lights or darkens the
    // row.
    if (c < 0 || c > 8 || &property != channelViews[(std::size_t) c].get())
        return;
    SetSelected(property.get() == index);
}

// ---------------------------------------------------------------------------------------------
PresetSelector::PresetSelector(SyncMultiClient& c, SvSyncTypes::FxPresets& presets, Property_Base<int>& channel,
                               sigslot::signal_st<bool>& deletePrompt, sigslot::signal_st<>& deleteConfirmed,
                               sigslot::signal_st<bool>& overwritePrompt, sigslot::signal_st<Actions>& ask,
                               Property_Base<BaseSessionInfo::UID>& device)
    : client(c), fxPresets(presets), channelIndex(channel), deletePromptVisible(deletePrompt),
      overwritePromptVisible(overwritePrompt), askOverwrite(ask), currentDevice(device)
{
    fxPresets.addListener(this);

    addAndMakeVisible(viewport);
    content.setVisible(true);
    // With false the viewport does not take ownership, since content is a member and would
    // otherwise be deleted twice.
    viewport.setViewedComponent(&content, false);
    viewport.setScrollOnDragMode(juce::Viewport::ScrollOnDragMode::nonHover);
    viewport.setScrollBarsShown(true, false, false, false);
    viewport.getVerticalScrollBar().setColour(juce::ScrollBar::thumbColourId, juce::Colour(0xff828282));
    viewport.getVerticalScrollBar().setColour(juce::ScrollBar::backgroundColourId, juce::Colour(0xff3d3d3d));

    channelConnection = channelIndex.changed.connect([this](int i) { OnChannelChanged(i); });
    deleteConnection = deleteConfirmed.connect([this] { OnDeleteConfirmed(); });

    RebuildItems();
    OnChannelChanged(channelIndex.get());
}

PresetSelector::~PresetSelector()
{
    // The signals and the preset listener are cut before the rows go, so that no callback can
    // reach the selector while its rows are being torn down.
    channelConnection.disconnect();
    deleteConnection.disconnect();
    fxPresets.removeListener(this);
    itemConnections.clear();
    for (auto i = items.size(); i-- > 0;)
        items[i].reset();
    items.clear();
}

// Decides which of a preset's two sets of depth, sparkle and punch applies: true means the B set.
// A source outside 0..6 gives false, while a microphone type not listed below gives true.
bool PresetSelector::IsInputClassB(int source, int microphoneType)
{
    if (source < 0 || source > 6)
        return false;
    switch (static_cast<InputComboType>(microphoneType))
    {
        case InputComboType::lineIn:
        case InputComboType::instrument:
        case InputComboType::dynamic:
        case InputComboType::casko:
        case InputComboType::drevo:
        case InputComboType::re20:
        case InputComboType::sm7b:
            return false;
        default:
            return true;
    }
}

// A slot holding something other than a bool falls back to the default for that slot. The slot
// must be a switch entry, since std::get throws if the default is not a bool either.
bool PresetSelector::FlagOf(const Preset& preset, Preset::Slot slot)
{
    if (const auto* b = std::get_if<bool>(&preset.values[(std::size_t) slot]))
        return *b;
    return std::get<bool>(presetDefaults().values[(std::size_t) slot]);
}

// The counterpart of FlagOf for number entries, with the same fallback. The stored number is
// returned as it is, without a range check.
float PresetSelector::NumberOf(const Preset& preset, Preset::Slot slot)
{
    if (const auto* f = std::get_if<float>(&preset.values[(std::size_t) slot]))
        return *f;
    return std::get<float>(presetDefaults().values[(std::size_t) slot]);
}

float PresetSelector::ShareOf(const Preset& preset, Preset::Slot slot)
{
    // Limits what goes to the channel's depth, sparkle and punch: a stored 1.3 becomes 1.
    // DependentValues works with the unlimited numbers.
    return std::clamp(NumberOf(preset, slot), 0.0f, 1.0f);
}

// Gives the ten values in the order of presetDependentSlots. With the advanced flag on they are
// the preset's own numbers, otherwise they follow from its depth, sparkle and punch. All three at
// 0 give 0.5, 0.5, 0.5, 0, 0, 0.767, 0, 0.583, 0.25 and a range of 0; all three at 1 give 0.625,
// 0.4375, 0.625, 0.9, 0.9, 0.5, 0.333, 0.5, 0.417 and a range of about 0.361.
std::array<float, 10> PresetSelector::DependentValues(const Preset& preset, bool classB, bool streamingConsole)
{
    std::array<float, 10> v {};
    if (FlagOf(preset, Preset::channelAdvancedProcessing))
    {
        for (std::size_t i = 0; i < v.size(); ++i)
            v[i] = NumberOf(preset, presetDependentSlots[i]);
        return v;
    }
    const float d = NumberOf(preset, classB ? Preset::depthB : Preset::depthA);
    const float s = NumberOf(preset, classB ? Preset::sparkleB : Preset::sparkleA);
    const float p = NumberOf(preset, classB ? Preset::punchB : Preset::punchA);
    // The gate range grows with the square root of punch: 0.52 gives the root of 0.0676, which is
    // 0.26. For a streaming console the scale is turned round and the same punch gives 0.74.
    const float range = std::sqrt(0.13f * p);
    v = { 0.125f * d + 0.5f,
          0.5f - 0.0625f * d,
          0.125f * d + 0.5f,
          0.9f * d,
          0.9f * s,
          0.76666665f - 0.26666665f * p,
          0.33333334f * p,
          0.5833333f - 0.08333331f * p,
          0.16666666f * p + 0.25f,
          streamingConsole ? 1.0f - range : range };
    return v;
}

void PresetSelector::WriteEntries(SvSyncTypes::Channel& c, const Preset& preset, bool classB, bool streaming)
{
    const auto dependent = DependentValues(preset, classB, streaming);
    // No null test is needed, as each of the ten slots has a case in presetNumberTarget.
    for (std::size_t i = 0; i < dependent.size(); ++i)
        presetNumberTarget(c, presetDependentSlots[i])->set(dependent[i]);
    for (const auto slot : presetPlainSlots)
    {
        if (presetSlotIsFlag(slot))
            presetFlagTarget(c, slot)->set(FlagOf(preset, slot));
        else
            presetNumberTarget(c, slot)->set(NumberOf(preset, slot));
    }
}

// Makes a typed name fit to store: a bar becomes a slash, and control characters below 0x20 as
// well as 0x7f are dropped. "Vox|1" becomes "Vox/1". Other characters stay, spaces at the ends
// included, and the result may be empty.
juce::String PresetSelector::SafeName(const juce::String& name)
{
    juce::String safe;
    // The result never needs more bytes than the input, because a replaced character stays one
    // byte long and the others are copied or left out.
    safe.preallocateBytes(name.getNumBytesAsUTF8());
    for (auto p = name.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        if (c == '|')
            safe << '/';
        else if (c >= 0x20 && c != 0x7f)
            safe << juce::String::charToString(c);
    }
    return safe;
}

void PresetSelector::RebuildItems()
{
    // The connections go before the rows, since the signals they belong to live in the rows.
    itemConnections.clear();
    for (auto i = items.size(); i-- > 0;)
        items[i].reset();
    items.clear();
    // The rows unhook themselves from these views as they are destroyed, so the views are dropped
    // only once the last row is gone.
    for (auto& v : rowChannelViews)
        v.reset();

    std::vector<int> indices;
    indices.reserve(fxPresets.size());
    for (const auto& [key, element] : fxPresets.getElements())
        indices.push_back(key);
    // Rows follow the order of the indices, but their places are not the indices: presets 0, 2 and
    // 5 stand in places 0, 1 and 2. Code that looks for a preset's row has to compare row->index,
    // as ItemFor does.
    std::sort(indices.begin(), indices.end());
    // One view per channel, shared by the rows: with nine views of each row's own, every change
    // of a channel's preset was read by as many views as there are rows, and every write to the
    // channel's node walked past them all.
    if (! indices.empty())
        for (int c = 0; c < 9; ++c)
            rowChannelViews[(std::size_t) c] = std::make_shared<SyncProperty<int>>(
                client, c, SyncPath { SvIds::CHANNEL }, SvIds::channelCurrentFxPreset,
                ConsoleDomains::channelCurrentFxPreset, 0);
    for (const int k : indices)
    {
        auto p = fxPresets.getOrCreate(k);
        // Presets 0 to 2 are fixed: their rows offer neither deleting nor renaming. Rename relies
        // on the same limit when it refuses to take over a name.
        auto row = std::make_unique<PresetItem>(rowChannelViews, k, p, channelIndex, k >= 3, fxPresets);
        itemConnections.emplace_back(row->deleteRequested.connect([this](int i) { OnDeleteRequested(i); }));
        // These two registrations bring the row's clicks to buttonClicked and its name edits to
        // labelTextChanged. Without them the row would show up but do nothing.
        row->addListener(this);
        row->nameLabel.addListener(this);
        content.addAndMakeVisible(*row);
        items.push_back(std::move(row));
    }
    // New rows have not yet been compared with the channel's preset, so the open channel is read
    // again to light the right one.
    OnChannelChanged(channelIndex.get());
    resized();
}

void PresetSelector::OnChannelChanged(int i)
{
    // A negative index changes nothing: the former channel stays the one that presets are applied
    // to, and its row stays lit.
    if (i < 0)
        return;
    if (i > 8)
    {
        // Not a channel of the dialog: nothing is applied to it and no row is lit.
        channel.reset();
        for (auto& row : items)
            row->SetSelected(false);
        return;
    }
    // The shared views are used when they have been supplied; otherwise the selector makes a
    // channel view of its own.
    channel = sharedViews != nullptr ? sharedViews->channel(i) : std::make_shared<SvSyncTypes::Channel>(client, i);
    const int current = channel->channelCurrentFxPreset.get();
    for (auto& row : items)
        row->SetSelected(current == row->index);
}

// Writes preset k to the open channel, with values chosen by the channel's source, its microphone
// and the kind of console. Without an open channel it does nothing.
void PresetSelector::ApplyPreset(int k)
{
    if (channel == nullptr)
        return;
    auto& c = *channel;
    const auto p = fxPresets.getOrCreate(k);
    // Working from a copy keeps the values the same throughout the writes below, even if a
    // listener changes the preset meanwhile.
    const Preset preset = p->fxPresetContents.get();

    // Without a source in 0..6 there is no microphone to look up, and the A set is used.
    bool classB = false;
    const int source = (int) c.channelInputSource.get();
    if (source >= 0 && source <= 6)
        classB = IsInputClassB(source, (int) presetSourceMicrophone(client, source));
    const bool streaming = currentDevice.get().type == BaseSessionInfo::Vocalo;

    c.channelAdvancedProcessing.set(FlagOf(preset, Preset::channelAdvancedProcessing));
    WriteEntries(c, preset, classB, streaming);

    // Depth, sparkle and punch are written whether or not the advanced flag is on, and from the
    // same set that DependentValues was told to use.
    c.channelDepth.setAsync(ShareOf(preset, classB ? Preset::depthB : Preset::depthA));
    c.channelSparkle.setAsync(ShareOf(preset, classB ? Preset::sparkleB : Preset::sparkleA));
    c.channelPunch.setAsync(ShareOf(preset, classB ? Preset::punchB : Preset::punchA));
    // Written last, so that the rows, which light up on this value, show the preset as current
    // only after the writes above have been issued.
    c.channelCurrentFxPreset.set(k);
}

// Looks a row up by preset index, as rows can be rebuilt between calls. Null if the preset has no
// row, so callers must test the result.
PresetSelector::PresetItem* PresetSelector::ItemFor(int index) const
{
    for (const auto& row : items)
        if (row->index == index)
            return row.get();
    return nullptr;
}

// Handles a name typed into a row in one of three ways. A name no other preset has is stored, a
// fixed preset's name is refused and the old one shown again, and a name held by another deletable
// preset leads to a question whose answers are the two functions built below.
void PresetSelector::Rename(PresetItem& row, const juce::String& typed)
{
    const auto edited = row.preset.lock();
    if (edited == nullptr)
        return;
    const int h = row.index;
    auto contents = edited->fxPresetContents.get();
    // The typed text is tidied before the search, so names are compared in the form in which they
    // would be stored.
    const auto newName = SafeName(typed);

    // The preset that carries the name already: the one of lowest index, the edited one only
    // when no other does.
    std::shared_ptr<SvSyncTypes::FxPreset> holder;
    int q = -1;
    // The elements may come in any order, so the lowest index is tracked: if presets 7 and 4 both
    // have the name, q ends as 4. The edited preset is skipped, which leaves holder null when only
    // that one has the name.
    for (const auto& [key, element] : fxPresets.getElements())
        if (key != h && element->fxPresetContents.get().name == newName && (holder == nullptr || key < q))
        {
            holder = element;
            q = key;
        }

    if (holder == nullptr)
    {
        // Confirming an unchanged name writes nothing to the preset.
        if (newName != contents.name)
        {
            contents.name = newName;
            edited->fxPresetContents.set(contents);
        }
        // The label still holds the raw typed text, which can differ from the stored name, for
        // example where a bar was replaced.
        row.nameLabel.setText(newName, juce::dontSendNotification);
        row.labelTextChanged(&row.nameLabel);
        resized();
        return;
    }

    if (q <= 2)
    {
        // A fixed preset's name is not given away.
        row.nameLabel.setText(oneLineText(contents.name), juce::dontSendNotification);
        row.labelTextChanged(&row.nameLabel);
        resized();
        return;
    }

    // Both answers find what they work on again by index: the rows may have been rebuilt while
    // the question was open.
    juce::Component::SafePointer<PresetSelector> self(this);
    // Weak pointers kept beside the indices let the answer tell whether an index still stands for
    // the same preset, without keeping a removed preset alive.
    std::weak_ptr<SvSyncTypes::FxPreset> editedPreset = edited, holderPreset = holder;
    auto overwrite = [self, h, q, editedPreset, holderPreset, newName] {
        if (self == nullptr)
            return;
        const auto e = editedPreset.lock();
        // If the edited preset was removed or its index now holds another one, nothing is renamed
        // or removed, and only the prompt is closed.
        if (e != nullptr && self->fxPresets.get(h) == e)
        {
            // The contents are read afresh, so changes made while the question was open survive
            // and only the name is replaced.
            auto kept = e->fxPresetContents.get();
            if (const auto other = holderPreset.lock(); other != nullptr && self->fxPresets.get(q) == other)
                self->fxPresets.remove(q);
            kept.name = newName;
            e->fxPresetContents.setAsync(kept);
        }
        self->overwritePromptVisible(false);
    };
    auto keep = [self, h] {
        if (self == nullptr)
            return;
        // Puts the stored name back in place of the typed one. If the row is gone there is no
        // label to restore, but the prompt still has to be closed.
        if (auto* r = self->ItemFor(h))
        {
            r->nameLabel.setText(oneLineText(r->StoredName()), juce::dontSendNotification);
            r->labelTextChanged(&r->nameLabel);
        }
        self->overwritePromptVisible(false);
    };
    askOverwrite(Actions { std::move(overwrite), std::move(keep) });
}

// Only notes the index and asks for the prompt. A later request replaces an earlier one that is
// still waiting, as there is a single pendingDelete.
void PresetSelector::OnDeleteRequested(int k)
{
    if (fxPresets.get(k) == nullptr)
        return;
    pendingDelete = k;
    deletePromptVisible(true);
}

void PresetSelector::OnDeleteConfirmed()
{
    // -1 means that no delete is waiting, so a confirmation that arrives without a request has no
    // effect.
    if (pendingDelete == -1)
        return;
    const int k = pendingDelete;
    // Cleared before any work is done, so a second confirmation, even one raised by the writes
    // below, finds nothing to delete.
    pendingDelete = -1;
    if (fxPresets.get(k) == nullptr)
        return;
    // The channels that used the preset use none from now on.
    for (int c = 0; c < 9; ++c)
    {
        SyncProperty<int> current(client, c, SyncPath { SvIds::CHANNEL }, SvIds::channelCurrentFxPreset,
                                  ConsoleDomains::channelCurrentFxPreset, 0);
        // All nine channels are checked, not just the open one. With k = 5, a channel on preset 5
        // goes to -1 and one on preset 4 is left alone. This comes before the removal, so no
        // channel is left naming a preset that has already gone.
        if (current.get() == k)
            current.set(-1);
    }
    fxPresets.remove(k);
}

void PresetSelector::resized()
{
    const int w = getWidth(), h = getHeight();
    viewport.setBounds(7, 5, juce::jmax(w - 14, 0), juce::jmax(h - 10, 0));
    // Rows end 7 pixels short of the viewport's right edge: a selector 300 wide has a viewport of
    // 286 and rows of 279.
    const int rowWidth = juce::jmax(0, viewport.getWidth() - 7);
    for (std::size_t i = 0; i < items.size(); ++i)
        items[i]->setBounds(0, 57 * (int) i, rowWidth, 53);
    // Rows are 53 high and start every 57 pixels, and the gap of 4 after the last is taken off:
    // three rows need 167. With no rows the sum would be -4, so it is held at 0.
    content.setSize(juce::jmax(w - 14, 0), juce::jmax(57 * (int) items.size() - 4, 0));
}

void PresetSelector::buttonClicked(juce::Button* b)
{
    for (const auto& row : items)
        if (row.get() == b)
        {
            ApplyPreset(row->index);
            // Returning straight after the call means the loop does not go on through items if
            // applying the preset has changed the rows.
            return;
        }
}

// Finds the row whose label was edited and hands the text to Rename. Texts that code sets with
// dontSendNotification do not arrive here, so the labels Rename corrects do not start another
// rename.
void PresetSelector::labelTextChanged(juce::Label* label)
{
    for (const auto& row : items)
        if (&row->nameLabel == label)
        {
            Rename(*row, label->getText());
            return;
        }
}

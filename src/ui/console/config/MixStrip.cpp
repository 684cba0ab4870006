/*
 * Controls how loud one channel's source is in the selected mix, with a fader, a link button and a
 * picture of the source. Source and mix together pick a node; bindMix creates it and OnMixChanged
 * listens to it and refreshes the strip. Console values come in through the valueChanged
 * overloads, and user input goes out with setAsync from OnFaderLevelChanged and buttonClicked.
 * Listening lasts only while the strip is active, and a node's listeners must be removed before it
 * is replaced. Pictures and texts are shared between strips.
 */
#include "ui/console/config/MixStrip.h"

#include "console/ConsoleDomains.h"
#include "console/SvIds.h"
#include "transport/HidDevices.h"
#include "ui/console/ConsoleSvg.h"
#include "ui/kit/Palette.h"

#include <array>
#include <map>
#include <tuple>

namespace {

// The answer matters for source 2 alone, which sourceIcon draws differently on these products.
bool isCompactProduct(std::uint16_t id)
{
    return id == 0x4F || id == 0x50 || id == 0x73 || id == 0x79;
}

// The glyph of an input type beside combo numbers: a microphone, a guitar or a line-in arrow.
juce::String inputGlyph(int type)
{
    switch (type)
    {
        case 0:
            return R"(<rect x="6" y="18" width="14" height="26" rx="7" fill="#ffffff"/><path d="M3 36a10 10 0 0 0 20 0M13 46v10M7 56h12" fill="none" stroke="#ffffff" stroke-width="3"/>)";
        case 1:
            return R"(<path d="M22 10l4 4-9 9 2 2a7 7 0 1 1-9 9 6 6 0 1 1-2-11l5 1z" fill="#ffffff"/>)";
        default:
            return R"(<path d="M2 36h18M13 28l8 8-8 8" fill="none" stroke="#ffffff" stroke-width="4"/>)";
    }
}

// The view box equals the size, so the bodies are written in the picture's own pixels.
juce::String svgDocument(int w, int h, const juce::String& body)
{
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + juce::String(w) + "\" height=\"" + juce::String(h)
           + "\" viewBox=\"0 0 " + juce::String(w) + " " + juce::String(h) + "\">" + body + "</svg>";
}

juce::String numberText(int x, const juce::String& text)
{
    return "<text x=\"" + juce::String(x) + "\" y=\"50\" font-size=\"30\" font-family=\"sans-serif\" fill=\"#ffffff\">"
           + text + "</text>";
}

const char* const usbBody = R"(<path d="M20 4v46M20 4l-6 9h12zM20 34l-12-8v-8M20 40l12-8v-6" fill="none" stroke="#ffffff" stroke-width="3"/><circle cx="20" cy="54" r="6" fill="#ffffff"/>)";

} // namespace

// Names exist for 0 to 11. Sources 12 to 15 are valid and have pictures in sourceIcon, but get an
// empty name here.
juce::String MixStrip::sourceDisplayName(int s)
{
    static const char* const names[] = { "Combo 1",    "Combo 2",     "Combo 3",     "Combo 4",
                                         "Stereo 1 and 2", "Stereo 2 and 3", "Stereo 3 and 4", "USB 1 Main",
                                         "USB 1 Comms", "USB 2 Main",  "Bluetooth",   "Soundpads" };
    return s >= 0 && s < 12 ? juce::String(names[s]) : juce::String();
}

// Builds an SVG text from the source s, the input type t and the model, then parses it. Type 3
// comes first and gives the same picture for every valid source. Otherwise t matters for sources 0
// to 6 alone, and a value outside 0 to 3 gives null there.
std::unique_ptr<juce::Drawable> MixStrip::sourceIcon(int s, int t, bool compact)
{
    juce::String doc;
    if (s < 0 || s > 15)
        return nullptr;
    if (t == 3)
        doc = svgDocument(26, 18, R"(<path d="M13 16a2 2 0 1 1 0-.1M7 11a8 8 0 0 1 12 0M3 7a14 14 0 0 1 20 0" fill="none" stroke="#000000" stroke-width="2.5"/>)");
    else if (s <= 6)
    {
        if (t < 0 || t > 3)
            return nullptr;
        if (compact && s == 2)
            doc = svgDocument(19, 18, R"(<path d="M3 12V9a6.5 6.5 0 0 1 13 0v3" fill="none" stroke="#000000" stroke-width="2"/><rect x="1" y="10" width="5" height="8" rx="2" fill="#000000"/><rect x="13" y="10" width="5" height="8" rx="2" fill="#000000"/>)");
        else if (s <= 3)
            doc = svgDocument(66, 75, inputGlyph(t) + numberText(30, juce::String(s + 1)));
        else
            doc = svgDocument(t == 0 ? 92 : 106, 75,
                              inputGlyph(t) + numberText(30, juce::String(s - 3) + "+" + juce::String(s - 2)));
    }
    else
    {
        switch (s)
        {
            case 7: doc = svgDocument(41, 62, usbBody); break;
            case 8: doc = svgDocument(34, 74, R"(<rect x="2" y="2" width="30" height="18" rx="6" fill="#ffffff"/><path d="M17 24v44M17 24l-5 8h10z" fill="none" stroke="#ffffff" stroke-width="3"/>)" + numberText(22, "1")); break;
            case 9: doc = svgDocument(41, 62, juce::String(usbBody) + numberText(26, "2")); break;
            case 10: doc = svgDocument(29, 42, R"(<path d="M6 12l16 18-8 8V4l8 8L6 30" fill="none" stroke="#ffffff" stroke-width="3"/>)"); break;
            case 11: doc = svgDocument(49, 46, R"(<g fill="#000000"><rect x="2" y="18" width="5" height="10"/><rect x="11" y="10" width="5" height="26"/><rect x="20" y="2" width="5" height="42"/><rect x="29" y="12" width="5" height="22"/><rect x="38" y="18" width="5" height="10"/></g>)"); break;
            case 12: doc = svgDocument(26, 26, R"(<rect x="1" y="7" width="24" height="13" rx="6" fill="#ffffff"/>)"); break;
            case 13: doc = svgDocument(20, 21, R"(<path d="M7 16V3l11-2v13" fill="none" stroke="#ffffff" stroke-width="2"/><circle cx="4" cy="17" r="3.5" fill="#ffffff"/><circle cx="15" cy="15" r="3.5" fill="#ffffff"/>)"); break;
            case 14: doc = svgDocument(17, 18, R"(<path d="M1 18L8.5 0 16 18M4 12h9" fill="none" stroke="#ffffff" stroke-width="2"/>)"); break;
            default: doc = svgDocument(16, 18, R"(<path d="M2 1h7a4 4 0 0 1 0 8H2zM2 9h8a4.5 4.5 0 0 1 0 9H2z" fill="none" stroke="#ffffff" stroke-width="2"/>)"); break;
        }
    }
    auto drawable = consoleSvg(doc.toRawUTF8());
    // Drawn black in their documents, shown white.
    if (drawable != nullptr && (t == 3 || s == 11 || (compact && s == 2 && t <= 2)))
        drawable->replaceColour(juce::Colours::black, juce::Colours::white);
    return drawable;
}

// What the strips have in common, so that the SVG texts are parsed and the words looked up once
// and not per strip. The link pictures and link texts use the same index, 0 disabled, 1 linked, 2
// unlinked, which is the state UpdateLinkState works out.
struct MixStrip::Pictures
{
    Pictures()
        : linkStates {
              consoleSvg(R"(<svg xmlns="http://www.w3.org/2000/svg" width="25" height="25" viewBox="0 0 25 25"><path d="M4 4l17 17M21 4L4 21" stroke="#d70000" stroke-width="4" stroke-linecap="round"/></svg>)"),
              consoleSvg(R"(<svg xmlns="http://www.w3.org/2000/svg" width="47" height="20" viewBox="0 0 47 20"><g fill="none" stroke="#ffffff" stroke-width="3"><rect x="2" y="3" width="24" height="14" rx="7"/><rect x="21" y="3" width="24" height="14" rx="7"/></g></svg>)"),
              consoleSvg(R"(<svg xmlns="http://www.w3.org/2000/svg" width="57" height="20" viewBox="0 0 57 20"><g fill="none" stroke="#db950d" stroke-width="3"><rect x="2" y="3" width="22" height="14" rx="7"/><rect x="33" y="3" width="22" height="14" rx="7"/></g></svg>)"),
          }
    {
        // The texts, looked up once: a lookup in the text table is a search through it.
        for (int k = 0; k < 16; ++k)
            names[(size_t) k] = juce::translate(MixStrip::sourceDisplayName(k));
        faderWord = juce::translate("Fader");
        linkTexts[0] = juce::translate("Disabled. Click to enable linked.");
        linkTexts[1] = juce::translate("Linked. Click to unlink.");
        linkTexts[2] = juce::translate("Unlinked. Click to disable.");
    }

    juce::String name(int source) const { return source >= 0 && source < 16 ? names[(size_t) source] : juce::String(); }

    // Shared by the strips that live; made again after the last one has gone.
    static std::shared_ptr<Pictures> get()
    {
        // The weak pointer does not keep the set alive; the strips' own pointers do. There is no
        // lock here or around the icon map, so calls belong on one thread.
        static std::weak_ptr<Pictures> current;
        auto p = current.lock();
        if (p == nullptr)
        {
            p = std::make_shared<Pictures>();
            current = p;
        }
        return p;
    }

    std::shared_ptr<const juce::Drawable> source(int s, int t, bool compact)
    {
        // Holds everything the picture depends on. A null picture is stored as well, so a
        // combination without one is not tried again.
        const auto key = std::make_tuple(s, t, compact);
        if (const auto found = sources.find(key); found != sources.end())
            return found->second;
        std::shared_ptr<const juce::Drawable> icon = MixStrip::sourceIcon(s, t, compact);
        sources.emplace(key, icon);
        return icon;
    }

    std::array<std::unique_ptr<juce::Drawable>, 3> linkStates;
    std::array<juce::String, 16> names;
    juce::String faderWord;
    std::array<juce::String, 3> linkTexts;
    std::map<std::tuple<int, int, bool>, std::shared_ptr<const juce::Drawable>> sources;
};

MixStrip::MixStrip(SyncMultiClient& c, Property_Base<MixType>& selected, int j, HidDevices& h, Property_Base<bool>& a,
                   Property_Base<BaseSessionInfo::UID>& currentDevice)
    : channel(j),
      selectedMix(selected),
      channelInputSource(c, j, SyncPath { SvIds::CHANNEL }, SvIds::channelInputSource,
                         ConsoleDomains::channelInputSource, InputSourceType::none),
      channelOutputMute(c, j, SyncPath { SvIds::CHANNEL }, SvIds::channelOutputMute, ConsoleDomains::channelOutputMute),
      inputType(c, 0, SyncPath { SvIds::INPUTSOURCE }, SvIds::inputType, ConsoleDomains::inputType),
      client(c),
      hid(h),
      active(a),
      pictures(Pictures::get())
{
    // A node has to exist from the start, because UpdateLinkState, UpdateFader and paint read mix
    // without testing it. bindMix puts the right one in its place.
    mix.emplace(client, 0);
    addAndMakeVisible(fader);
    linkButton.setOpaque(false);
    linkButton.offColour = juce::Colour(0xff2d2d2du);
    linkButton.onColour = juce::Colour(0xff2d2d2du);
    linkButton.borderColour = juce::Colour(0x00000000u);
    linkButton.fillColour = juce::Colour(0x00000000u);
    linkButton.addListener(this);
    addAndMakeVisible(linkButton);
    activeConnection = active.changed.connect([this](bool on) { OnActiveChanged(on); });
    targetConnection = currentDevice.changed.connect([this](const BaseSessionInfo::UID& u) { OnTargetChanged(u); });
    // An inactive strip still gets its picture, its node and its look, but does not listen to the
    // console.
    if (active.get())
        OnActiveChanged(true);
    else
        valueChanged(channelInputSource);
}

MixStrip::~MixStrip()
{
    // Cut first, so that nothing can activate the strip again during the teardown. The next call
    // runs for an inactive strip too, so removing a listener that is not registered has to do no
    // harm.
    activeConnection.disconnect();
    OnActiveChanged(false);
    targetConnection.disconnect();
    linkButton.removeListener(this);
}

// The three properties here must match those in leaveMix; one missing there would keep a pointer
// to this strip. The request properties are only written, so they need no listener.
void MixStrip::listenToMix()
{
    mix->mixLink.addListener(this);
    mix->mixDisabled.addListener(this);
    mix->mixLevelWithAnchor.addListener(this);
}

void MixStrip::leaveMix()
{
    mix->mixLink.removeListener(this);
    mix->mixDisabled.removeListener(this);
    mix->mixLevelWithAnchor.removeListener(this);
}

// Makes mix the node of the current source and mix, and keeps the node if it is already the right
// one. An index out of range leaves the old node in place. A new node has no listeners yet;
// OnMixChanged adds them.
void MixStrip::bindMix()
{
    const int s = source();
    const int m = (int) selectedMix.get();
    if (s < 0 || s > 15 || m < 0 || m > 9)
        return;
    // Ten mixes per source: source 5 with mix 3 is node 53, and the last one is 15 * 10 + 9 = 159.
    const int index = s * 10 + m;
    if (index != boundMixIndex)
    {
        // The listeners sit on the node's own properties, so they have to go while it still
        // exists.
        leaveMix();
        mix.reset();
        mix.emplace(client, index);
        boundMixIndex = index;
    }
}

void MixStrip::OnActiveChanged(bool a)
{
    if (a)
    {
        // Removing before adding keeps the strip registered once, even if it is told twice that it
        // is active.
        channelInputSource.removeListener(this);
        channelInputSource.addListener(this);
        channelOutputMute.removeListener(this);
        channelOutputMute.addListener(this);
        valueChanged(channelInputSource);
        valueChanged(channelOutputMute);
        mixChangedConnection = selectedMix.changed.connect([this](MixType m) { OnMixChanged(m); });
        mixChangingConnection = selectedMix.changing.connect([this](MixType m) { OnMixAboutToChange(m); });
        levelConnection = fader.level.changed.connect([this](float v) { OnFaderLevelChanged(v); });
        // Runs once more now that the connections are in place, so the strip matches the mix
        // selected at this moment.
        OnMixChanged(selectedMix.get());
        return;
    }
    mixChangedConnection.disconnect();
    mixChangingConnection.disconnect();
    levelConnection.disconnect();
    leaveMix();
    channelInputSource.removeListener(this);
    channelOutputMute.removeListener(this);
}

void MixStrip::OnTargetChanged(BaseSessionInfo::UID uid)
{
    // With no information on the device, the model stays as it was. Otherwise the source is
    // handled again, because its picture may depend on the model.
    const auto info = hid.GetDeviceInfo((int) uid.id);
    if (! info.has_value())
        return;
    isCompactModel = isCompactProduct(info->productId);
    valueChanged(channelInputSource);
}

// The parameter is not used, as bindMix reads the selected mix itself. It also serves as the full
// refresh after a new source.
void MixStrip::OnMixChanged(MixType)
{
    if (source() == -1)
        return;
    bindMix();
    // The node may be the same as before and already have this strip as a listener; leaving first
    // prevents a second registration.
    leaveMix();
    listenToMix();
    UpdateLinkState();
    UpdateFader();
    // Loads the fader from the new node, which would otherwise keep the level of the previous mix
    // until the console sent a change.
    valueChanged(mix->mixLevelWithAnchor);
    repaint();
}

void MixStrip::OnMixAboutToChange(MixType)
{
    // From here until OnMixChanged, values of the old mix must not move the fader.
    leaveMix();
}

void MixStrip::valueChanged(SyncPropertyBase<InputSourceType>& p)
{
    if (&p != &channelInputSource)
        return;
    // Done before bindMix can replace the node. The picture is dropped too, so a channel without a
    // source shows none.
    leaveMix();
    icon.reset();
    const int s = source();
    if (s < 0 || s > 15)
    {
        setAlpha(0.3f);
    }
    else
    {
        // The input type belongs to the source and not to the channel, so the property is pointed
        // at the new source before it is read below.
        inputType.retarget(s, SyncPath { SvIds::INPUTSOURCE }, SvIds::inputType);
        bindMix();
        icon = pictures->source(s, (int) inputType.get(), isCompactModel);
        setAlpha(1.0f);
    }
    const bool fed = s >= 0 && s <= 15;
    setEnabled(fed);
    // While the button is hidden, paint fills its place with the strip's colour.
    linkButton.setVisible(fed);
    if (fed && active.get())
    {
        // Listens to the new source's node and refreshes everything from it.
        OnMixChanged(selectedMix.get());
        return;
    }
    // Reached without a source or while inactive: the strip is drawn from the values at hand and
    // no listener is added.
    UpdateFader();
    UpdateLinkState();
    repaint();
}

void MixStrip::valueChanged(SyncPropertyBase<bool>& p)
{
    // All bool properties arrive in this one overload and are told apart by address. Mute only
    // changes the fader's look and leaves the link state alone.
    if (&p == &channelOutputMute)
    {
        fader.muted.set(channelOutputMute.get());
        return;
    }
    if (&p != &mix->mixLink && &p != &mix->mixDisabled)
        return;
    UpdateLinkState();
    UpdateFader();
    repaint();
}

void MixStrip::valueChanged(SyncPropertyBase<SvSyncTypes::Mix::LevelWithAnchorT>& p)
{
    if (&p != &mix->mixLevelWithAnchor)
        return;
    // The console keeps the level it sent; the fader draws it within its range.
    const auto value = p.drawn();
    const auto asFloat = [](const SvSyncTypes::Mix::LevelWithAnchorT::Field& f) {
        const auto* v = std::get_if<float>(&f);
        return v != nullptr ? *v : 0.0f;
    };
    // A field that holds no float counts as 0. Setting the level makes the fader report it to
    // OnFaderLevelChanged, which recognises it and sends nothing back.
    fader.anchor.set(asFloat(value.anchor));
    if (source() != -1)
        fader.level.set(asFloat(value.level));
}

void MixStrip::OnFaderLevelChanged(float v)
{
    if (source() == -1 || boundMixIndex < 0)
        return;
    // Starts from the console's whole value and replaces the level alone, so the anchor goes back
    // unchanged.
    auto value = mix->mixLevelWithAnchor.get();
    // A level that came from the console passes through the fader too, as it holds it or as the
    // fader draws it: it is not sent back.
    if (const auto* held = std::get_if<float>(&value.level); held != nullptr && *held == v)
        return;
    // Say the console holds 12 and drawn() gives 10: the fader reports 10, which differs from the
    // held value but matches the drawn one. Without this test the strip would overwrite the 12
    // just by showing it.
    if (const auto drawn = mix->mixLevelWithAnchor.drawn(); std::get_if<float>(&drawn.level) != nullptr && std::get<float>(drawn.level) == v)
        return;
    value.level = v;
    mix->mixLevelWithAnchor.setAsync(value);
}

// Steps from linked to unlinked, then to disabled, then back to linked. Only requests are sent;
// the button's picture changes when the console's values come in.
void MixStrip::buttonClicked(juce::Button*)
{
    if (source() == -1 || boundMixIndex < 0)
        return;
    if (mix->mixLink.get())
    {
        mix->mixUnlinkRequest.setAsync(true);
    }
    else if (mix->mixDisabled.get())
    {
        mix->mixLinkRequest.setAsync(true);
        mix->mixDisabled.setAsync(false);
        // The mix may be reported as enabled before it is reported as linked. The flag lets
        // UpdateLinkState show linked in between, where unlinked would flash up.
        linkPending = true;
    }
    else
    {
        mix->mixDisabled.setAsync(true);
    }
}

// Disabled wins over linked, and unlinked is what remains. A pending link counts as linked for a
// single pass and is then cleared, so after that the console's value decides. While the mix is
// still disabled, the flag is kept.
void MixStrip::UpdateLinkState()
{
    int state = 2;
    if (mix->mixDisabled.get())
    {
        state = 0;
    }
    else if (mix->mixLink.get() || linkPending)
    {
        state = 1;
        linkPending = false;
    }
    const bool newState = state != shownLinkState;
    if (newState)
    {
        shownLinkState = state;
        linkStateText = pictures->linkTexts[(size_t) state];
        linkButton.setImages(pictures->linkStates[(size_t) state].get());
    }
    linkButton.imageIndentRatio.set(0.2f);
    linkButton.setEnabled(linkEnabled);
    // The text names both source and state, as in "Combo 1 Linked. Click to unlink.", so a change
    // of either one rebuilds it.
    if (newState || describedLinkSource != source())
    {
        describedLinkSource = source();
        linkButton.setDescription(pictures->name(source()) + " " + linkStateText);
    }
}

void MixStrip::UpdateFader()
{
    fader.linked.set(mix->mixLink.get());
    // A disabled mix has no level to set, so the fader disappears and the link button remains as
    // the way back.
    fader.setVisible(! mix->mixDisabled.get() && source() != -1);
    // The text depends on the source alone, so it is not rebuilt on every value change. Fader and
    // inner slider both get it, for example "Combo 1 Fader".
    if (describedFaderSource != source())
    {
        describedFaderSource = source();
        const auto text = pictures->name(source()) + " " + pictures->faderWord;
        fader.setDescription(text);
        fader.slider.setDescription(text);
    }
}

void MixStrip::resized()
{
    const int w = getWidth(), h = getHeight();
    fader.setBounds(0, 0, w, std::min(h, 120));
    // The fader has first call on the height and the button gets up to 41 of the rest, at the
    // bottom edge. At h 225 it sits at 184; at h 140 it shrinks to 20 and starts at 120.
    const int k = std::min(h - std::min(h, 120), 41);
    linkButton.setBounds(0, h - k, w, k);
}

void MixStrip::paint(juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    const float a = mix->mixDisabled.get() ? 0.3f : 1.0f;
    const auto colour = juce::Colour(0xff2d2d2du).withAlpha(a);
    g.setColour(colour);
    const int body = std::min(h, 178);
    g.fillRoundedRectangle(juce::Rectangle<int>(0, 0, w, body).toFloat(), 6.0f);
    if (icon != nullptr)
    {
        // The picture goes into the lowest 55 pixels of the body, with a margin of 12. At h 225
        // the body is 178 high, so the picture's box runs from y 135 to 166, below the fader.
        const int d = std::min(h, 55);
        icon->drawWithin(g, juce::Rectangle<int>(12, body - d + 12, std::max(w - 24, 0), std::max(d - 24, 0)).toFloat(),
                         juce::RectanglePlacement::centred, a);
    }
    // Keeps the outline of the strip the same when there is no source and the button is hidden.
    if (! linkButton.isVisible())
    {
        g.setColour(colour);
        g.fillRoundedRectangle(linkButton.getBounds().toFloat(), 6.0f);
    }
}

/*
 * Holds the rules on which source may sit on which channel, the exchange of two channels, and the
 * text form of drags. A source is a code from 0 up, with -1 for none; codes 4 to 6 are linked
 * pairs that occupy two of the inputs 0 to 3. The clash functions find what stands in the way of
 * an assignment, and ClearSourcesFromChannels() empties the channels concerned. SwapChannels()
 * writes straight into the tree when every node it needs exists, and otherwise goes through
 * temporary properties; both routes must give the same result in the same write order.
 */
#include "ui/console/audio_setup/InputSourceRules.h"

#include "console/ConsoleDomains.h"
#include "console/Channel.h"
#include "console/EffectsParameters.h"
#include "console/SvIds.h"
#include "ui/kit/Palette.h"

namespace {

// The only bounds check in front of the name tables below, so each of them needs an entry for
// every code below sourceCount.
bool isSourceCode(int code) { return code >= 0 && code < audiosetup::sourceCount; }

SyncPath channelPath() { return SyncPath { SvIds::CHANNEL }; }

// Exchanges two members of one type; members of other types are left alone.
template <typename T>
bool swapIfOfType(SyncAddress* x, SyncAddress* y)
{
    auto* px = dynamic_cast<SyncProperty<T>*>(x);
    auto* py = dynamic_cast<SyncProperty<T>*>(y);
    if (px == nullptr || py == nullptr)
        return false;
    SwapSyncValues(*px, *py);
    return true;
}

// Pairs members by position, so both lists must come from the same type of view. The skip pointer
// is compared with the first list only, but leaves out that position in both.
void swapMembers(const std::vector<SyncAddress*>& xs, const std::vector<SyncAddress*>& ys, const SyncAddress* skip)
{
    jassert(xs.size() == ys.size());
    for (std::size_t i = 0; i < xs.size() && i < ys.size(); ++i)
    {
        if (xs[i] == skip)
            continue;
        // Stops at the first type that fits. A member of a type other than bool, int or float
        // would not be exchanged and trips the assertion in debug builds.
        const bool swapped = swapIfOfType<bool>(xs[i], ys[i]) || swapIfOfType<int>(xs[i], ys[i])
                             || swapIfOfType<float>(xs[i], ys[i]);
        jassert(swapped);
        juce::ignoreUnused(swapped);
    }
}

// The names and defaults of the members an exchange moves, in member order.
struct MemberList
{
    std::vector<juce::Identifier> names;
    std::vector<juce::var> defaults;
};

template <typename T>
bool addIfOfType(MemberList& list, SyncAddress* m)
{
    auto* p = dynamic_cast<SyncProperty<T>*>(m);
    if (p == nullptr)
        return false;
    list.names.push_back(p->name);
    list.defaults.push_back(SyncValueTraits<T>::toVar(p->defaultValue));
    return true;
}

// Keeps names and defaults in step, one of each per member, since valuesOf() and writeReversed()
// index both by the same position.
MemberList listOf(const std::vector<SyncAddress*>& members, const SyncAddress* skip)
{
    MemberList list;
    for (auto* m : members)
        if (m != skip)
        {
            const bool known = addIfOfType<bool>(list, m) || addIfOfType<int>(list, m) || addIfOfType<float>(list, m);
            jassert(known);
            juce::ignoreUnused(known);
        }
    return list;
}

// Views bound to no node (index -2) only name their members.
const MemberList& channelMembers(SyncMultiClient& client)
{
    // Built once, on the first exchange, and shared by later ones. The list holds names and
    // defaults only, so the unbound view can go as soon as it is filled. The source is left out
    // because SwapChannels() moves it separately, ahead of the other settings.
    static const MemberList list = [&client] {
        SvSyncTypes::Channel unbound(client, -2);
        return listOf(unbound.members(), &unbound.channelInputSource);
    }();
    return list;
}

const MemberList& effectMembers(SyncMultiClient& client)
{
    static const MemberList list = [&client] {
        SvSyncEffects::EffectsParameters<false> unbound(client, SyncPath { SvIds::EFFECTS_PARAMETERS }, -2, 0);
        return listOf(unbound.members(), nullptr);
    }();
    return list;
}

std::vector<juce::var> valuesOf(const juce::ValueTree& node, const MemberList& list)
{
    std::vector<juce::var> values;
    values.reserve(list.names.size());
    for (std::size_t i = 0; i < list.names.size(); ++i)
    {
        // A property that is absent or void counts as its default, so the other channel receives
        // that default as an explicit value and does not keep its own old setting.
        const auto* v = node.getPropertyPointer(list.names[i]);
        values.push_back(v != nullptr && ! v->isVoid() ? *v : list.defaults[i]);
    }
    return values;
}

// Writes `values` into `node`, last member first.
void writeReversed(juce::ValueTree node, const MemberList& list, const std::vector<juce::var>& values)
{
    // The test comes before the decrement, so the unsigned index runs from the last member down to
    // 0 and an empty list writes nothing. The node is passed by value, but a ValueTree is a
    // handle, so the shared node itself changes. No undo manager is given, so the writes cannot be
    // undone.
    for (auto i = list.names.size(); i-- > 0;)
        node.setProperty(list.names[i], values[i], nullptr);
}

// The exchange through temporary properties, which find or make the nodes as they bind.
void swapThroughProperties(SyncMultiClient& client, int a, int b)
{
    // Released in reverse: the faders (b's, then a's), b's effect set, a's, b's channel, a's.
    SvSyncTypes::Channel channelA(client, a);
    SvSyncTypes::Channel channelB(client, b);
    const SyncPath effectsPath { SvIds::EFFECTS_PARAMETERS };
    SvSyncEffects::EffectsParameters<false> effectsA(client, effectsPath, a, a);
    SvSyncEffects::EffectsParameters<false> effectsB(client, effectsPath, b, b);

    {
        // b's source reaches the tree first, then a's.
        SyncProperty<InputSourceType> sourceA(client, a, channelPath(), SvIds::channelInputSource,
                                              ConsoleDomains::channelInputSource, InputSourceType::none);
        SyncProperty<InputSourceType> sourceB(client, b, channelPath(), SvIds::channelInputSource,
                                              ConsoleDomains::channelInputSource, InputSourceType::none);
        SwapSyncValues(sourceA, sourceB);
    }

    swapMembers(channelA.members(), channelB.members(), &channelA.channelInputSource);
    swapMembers(effectsA.members(), effectsB.members(), nullptr);

    // Channels 0 to 5 keep their fader; 6 to 8 take the other channel's level. With both below 6
    // no fader is touched: the faders are not even bound, since binding one makes its node (and
    // the PHYSICALINTERFACE node) and writes its default level where the console has none.
    if (a < 6 && b < 6)
        return;
    const SyncPath faderPath { SvIds::PHYSICALINTERFACE, SvIds::FADER };
    SyncProperty<int> faderA(client, a, faderPath, SvIds::faderLevel, ConsoleDomains::faderLevel, 0);
    SyncProperty<int> faderB(client, b, faderPath, SvIds::faderLevel, ConsoleDomains::faderLevel, 0);
    // With a = 2 and b = 7, only the last branch runs: fader 7 takes the level of fader 2, and
    // fader 2 stays where it is.
    if (a >= 6 && b >= 6)
        SwapSyncValues(faderA, faderB);
    else if (a >= 6)
        faderA.setAsync(faderB.get());
    else if (b >= 6)
        faderB.setAsync(faderA.get());
}

} // namespace

// This key is also the drag description of a source tile. InputSourceFromKey() reverses it by
// comparing with each code's key, so two sources must never share a name.
juce::String inputSourceKey(int code)
{
    return isSourceCode(code) ? juce::String(inputSourceName((InputSourceType) code)) : juce::String();
}

// Wording for menus, announcements and screen readers, indexed by source code. Code 4 is spoken as
// "Linked inputs 1 and 2", where sourceDisplayName() gives "COMBO5".
juce::String inputSourceSpokenName(int code)
{
    static const char* const names[] = { "Input 1",   "Input 2",
                                         "Input 3",   "Input 4",
                                         "Linked inputs 1 and 2", "Linked inputs 2 and 3",
                                         "Linked inputs 3 and 4", "USB 1",
                                         "USB Chat",  "USB 2",
                                         "Bluetooth", "Sounds",
                                         "Game",      "Music",
                                         "Virtual A", "Virtual B" };
    return isSourceCode(code) ? juce::String(names[code]) : juce::String();
}

juce::String sourceDisplayName(int code)
{
    static const char* const names[] = { "COMBO1", "COMBO2",    "COMBO3",     "COMBO4", "COMBO5", "COMBO6",
                                         "COMBO7", "USB 1",     "Chat",       "USB 2",  "Bluetooth",
                                         "ZOPPA Pads", "Game",  "Music",      "A",      "B" };
    return isSourceCode(code) ? juce::String(names[code]) : juce::String();
}

int InputSourceFromKey(const juce::String& key)
{
    for (int code = 0; code < audiosetup::sourceCount; ++code)
        if (key == inputSourceKey(code))
            return code;
    return -1;
}

// Pair 4 covers inputs 0 and 1, pair 5 covers 1 and 2, and pair 6 covers 2 and 3. Pairs 4 and 6
// have no input in common, while 5 overlaps both. A pair is not reported as sharing with itself;
// clashingSources() tests equality separately.
bool pairSharesInput(int pair, int s)
{
    switch (pair)
    {
        case 4: return s == 0 || s == 1 || s == 5;
        case 5: return s == 1 || s == 2 || s == 4 || s == 6;
        case 6: return s == 2 || s == 3 || s == 5;
        default: return false;
    }
}

std::vector<InputSourceType> clashingSources(const std::vector<int>& held, InputSourceType source)
{
    std::vector<InputSourceType> result;
    const int s = (int) source;
    if (! isSourceCode(s))
        return result;
    // With held = {4, -1, 5} and source 1, code 4 and code 5 both contain input 1, so the result
    // is {4, 5}; the empty channel is skipped.
    for (std::size_t i = 0; i < held.size() && i < (std::size_t) audiosetup::channelCount; ++i)
    {
        const int h = held[i];
        if (! isSourceCode(h))
            continue;
        if (h == s)
            result.push_back((InputSourceType) h);
        // The test runs both ways because either side may be the pair. Two overlapping pairs pass
        // both tests, so held 5 against source 4 lists 5 twice; callers must not take the length
        // as a number of channels.
        if (pairSharesInput(h, s))
            result.push_back((InputSourceType) h);
        if (pairSharesInput(s, h))
            result.push_back((InputSourceType) h);
    }
    return result;
}

std::vector<InputSourceType> CollectClashingInputSources(SyncMultiClient& client, InputSourceType source)
{
    if (! isSourceCode((int) source))
        return {};
    std::vector<int> held;
    // One property is bound to channel 0 and then moved along the channels, which is why the loop
    // retargets only from 1 on.
    SyncProperty<InputSourceType> channel(client, 0, channelPath(), SvIds::channelInputSource,
                                          ConsoleDomains::channelInputSource, InputSourceType::none);
    for (int i = 0; i < audiosetup::channelCount; ++i)
    {
        if (i > 0)
            channel.retarget(i, channelPath(), SvIds::channelInputSource);
        held.push_back((int) channel.get());
    }
    return clashingSources(held, source);
}

void ClearSourcesFromChannels(SyncMultiClient& client, const std::vector<InputSourceType>& clashes)
{
    // Duplicates in the clash list make no difference to this search.
    const auto listed = [&](int code) {
        return std::find(clashes.begin(), clashes.end(), (InputSourceType) code) != clashes.end();
    };
    SyncProperty<InputSourceType> held(client, 0, channelPath(), SvIds::channelInputSource,
                                       ConsoleDomains::channelInputSource, InputSourceType::none);
    for (int i = 0; i < audiosetup::channelCount; ++i)
    {
        if (i > 0)
            held.retarget(i, channelPath(), SvIds::channelInputSource);
        const int v = (int) held.get();
        if (v == -1)
            continue;
        // A listed pair also clears the channels that hold one of its two inputs. With {5} listed,
        // channels on 1, 2 or 5 are emptied, while those on 4 or 6 stay unless they are listed
        // themselves.
        if (listed(v) || (listed(4) && (v == 0 || v == 1)) || (listed(5) && (v == 1 || v == 2))
            || (listed(6) && (v == 2 || v == 3)))
            held.set(InputSourceType::none);
    }
}

// Checks the stored colour of every source, whether or not a channel uses it, so a colour stays
// taken after its source is unassigned. Alpha is part of the comparison.
bool IsInputColourInUse(SyncMultiClient& client, juce::Colour colour)
{
    const SyncPath path { SvIds::INPUTSOURCE };
    SyncProperty<juce::Colour> stored(client, 0, path, SvIds::inputColour, ConsoleDomains::inputColour, juce::Colour());
    for (int k = 0; k < audiosetup::sourceCount; ++k)
    {
        if (k > 0)
            stored.retarget(k, path, SvIds::inputColour);
        if (stored.get().getARGB() == colour.getARGB())
            return true;
    }
    return false;
}

const std::array<juce::Colour, 12>& candidateSourceColours()
{
    static const std::array<juce::Colour, 12> colours = [] {
        std::array<juce::Colour, 12> c;
        // Takes entries 4 to 15 of the palette, so channelColours() must have at least 16.
        for (std::size_t i = 0; i < c.size(); ++i)
            c[i] = channelColours()[i + 4];
        return c;
    }();
    return colours;
}

// The order of the candidates decides which colour is given out. The result is empty once all 12
// are in use, and the caller has to handle that.
std::optional<juce::Colour> firstFreeSourceColour(SyncMultiClient& client)
{
    for (const auto& c : candidateSourceColours())
        if (! IsInputColourInUse(client, c))
            return c;
    return std::nullopt;
}

void SwapChannels(SyncMultiClient& client, int a, int b)
{
    const auto valid = [](int c) { return c >= 0 && c < audiosetup::channelCount; };
    jassert(valid(a) && valid(b));
    // Exchanging a channel with itself is a no-op, and numbers out of range are refused in release
    // builds too, where the assertion is gone.
    if (! valid(a) || ! valid(b) || a == b)
        return;

    // Where all the nodes exist, the values are exchanged in them directly, in the order the
    // temporary properties would write them; otherwise the properties make what is missing.
    const auto tree = client.tree;
    const auto channelA = getChildOfTypeAt(tree, SvIds::CHANNEL, a);
    const auto channelB = getChildOfTypeAt(tree, SvIds::CHANNEL, b);
    const auto effectsA = getChildOfTypeAt(tree, SvIds::EFFECTS_PARAMETERS, a);
    const auto effectsB = getChildOfTypeAt(tree, SvIds::EFFECTS_PARAMETERS, b);
    const auto faders = getChildOfTypeAt(tree, SvIds::PHYSICALINTERFACE, 0);
    auto faderA = getChildOfTypeAt(faders, SvIds::FADER, a);
    auto faderB = getChildOfTypeAt(faders, SvIds::FADER, b);
    // With both channels below 6 the faders are left alone, nodes and all.
    const bool fadersMove = a >= 6 || b >= 6;
    // One missing node sends the whole exchange through the properties, so the two routes are
    // never mixed. Missing faders count only when a fader would move.
    if (! channelA.isValid() || ! channelB.isValid() || ! effectsA.isValid() || ! effectsB.isValid()
        || (fadersMove && (! faderA.isValid() || ! faderB.isValid())))
    {
        swapThroughProperties(client, a, b);
        return;
    }

    const auto& channelList = channelMembers(client);
    const auto& effectList = effectMembers(client);
    // Absent values read as -1 here and as 0 in levelOf, the same defaults that
    // swapThroughProperties() gives its properties.
    const auto sourceOf = [](const juce::ValueTree& n) {
        const auto* v = n.getPropertyPointer(SvIds::channelInputSource);
        return v != nullptr && ! v->isVoid() ? *v : juce::var(-1);
    };
    const auto levelOf = [](const juce::ValueTree& n) {
        const auto* v = n.getPropertyPointer(SvIds::faderLevel);
        return v != nullptr && ! v->isVoid() ? *v : juce::var(0);
    };
    // Everything is read before the first write. The nodes are shared handles, so reading b's
    // values after writing a's into them would return a's and lose b's.
    const auto sourceA = sourceOf(channelA), sourceB = sourceOf(channelB);
    const auto settingsA = valuesOf(channelA, channelList), settingsB = valuesOf(channelB, channelList);
    const auto setA = valuesOf(effectsA, effectList), setB = valuesOf(effectsB, effectList);
    const auto levelA = levelOf(faderA), levelB = levelOf(faderB);

    // b's source first, then a's: between the two both channels carry the same source.
    getChildOfTypeAt(tree, SvIds::CHANNEL, b).setProperty(SvIds::channelInputSource, sourceA, nullptr);
    getChildOfTypeAt(tree, SvIds::CHANNEL, a).setProperty(SvIds::channelInputSource, sourceB, nullptr);

    // Channels 0 to 5 keep their fader; 6 to 8 take the other channel's level.
    if (fadersMove)
    {
        // The level crosses over only into a channel from 6 up; one below 6 gets its own level
        // written back. With a = 2 at level 40 and b = 7 at level 90, both faders end at 40.
        if (b >= 6)
            faderB.setProperty(SvIds::faderLevel, levelA, nullptr);
        else
            faderB.setProperty(SvIds::faderLevel, levelB, nullptr);
        if (a >= 6)
            faderA.setProperty(SvIds::faderLevel, levelB, nullptr);
        else
            faderA.setProperty(SvIds::faderLevel, levelA, nullptr);
    }

    // Effects go before channel settings and b before a, matching the release order in
    // swapThroughProperties(). The channel lists do not contain the source, so the codes written
    // above are not overwritten.
    writeReversed(effectsB, effectList, setA);
    writeReversed(effectsA, effectList, setB);
    writeReversed(channelB, channelList, settingsA);
    writeReversed(channelA, channelList, settingsB);
}

// Channel and source are plain numbers with the channel counted from 0: channel 2 with source 7
// gives "chan_2_7", and with no source "chan_2_-1". parseStripDrag() reads the same form back and
// must change along with it.
juce::String stripDragDescription(int channel, int source)
{
    return "chan_" + juce::String(channel) + "_" + juce::String(source);
}

std::optional<StripDrag> parseStripDrag(const juce::String& d)
{
    // Exactly chan_<0..8>_<-1..15>, nothing around it.
    if (d.length() < 8 || ! d.startsWith("chan_") || d[6] != '_')
        return std::nullopt;
    const juce::juce_wchar c = d[5];
    if (c < '0' || c > '8')
        return std::nullopt;
    const auto tail = d.substring(7);
    if (tail.isEmpty() || tail.length() > 2)
        return std::nullopt;
    int source = 0;
    if (tail == "-1")
        source = -1;
    else
    {
        // Leading zeros are refused so that each source has one spelling: "chan_3_12" gives
        // channel 3 and source 12, while "07", "16" and "-2" as the last part are all rejected.
        if (! tail.containsOnly("0123456789") || (tail.length() == 2 && tail[0] == '0'))
            return std::nullopt;
        source = tail.getIntValue();
        if (source > 15)
            return std::nullopt;
    }
    return StripDrag { (int) (c - '0'), source };
}

juce::String dropAnnouncement(const juce::String& description, int channelIndex)
{
    juce::String text = "Drop to ";
    // For "chan_1_7" over channel index 3 the text is "Drop to reassign USB 1 from channel 2 to
    // channel 4".
    if (const auto strip = parseStripDrag(description))
        text << "reassign " << inputSourceSpokenName(strip->source) << " from channel " << (strip->channel + 1);
    else if (description.startsWith("COMBO"))
    {
        // The final digit of the key counts from 1 and the codes from 0, so "COMBO3" gives 2 and
        // is spoken as "Input 3". Other tile keys are read out as they are.
        const int digit = description.getLastCharacter() - '1';
        text << "assign " << (digit >= 0 && digit <= 6 ? inputSourceSpokenName(digit) : juce::String());
    }
    else
        text << "assign " << description;
    text << " to channel " << (channelIndex + 1);
    return text;
}

/*
 * Makes hostile input for simulated audio and video consoles, and judges what the application
 * writes back to them. An audio console's state tree is flattened into leaves, the leaves are
 * grouped, and each group is crossed with hostile values to give cases of edits and extra nodes. A
 * case names its nodes by path, so it can be made from one tree and applied to another of the same
 * shape. Applying a case stamps a marker on the tree after its changes, by which a mirror is known
 * to have caught up, and undoing it stamps a new one. For the video console, a table of addresses
 * and argument types is crossed with hostile arguments to give reports. The checks of writes
 * return nothing for an acceptable write and one line of text for a problem.
 */
#include "support/HostileConsoles.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <set>

namespace tessiv::test::hostile {

// ---- Audio consoles --------------------------------------------------------------------------

const ConsoleModel& largeConsole()
{
    // A function-local static, so the reference handed out stays good after the call, as it does
    // for the other two models.
    static const ConsoleModel model { "large console", 0x30, 8, 8 };
    return model;
}

const ConsoleModel& compactConsole()
{
    static const ConsoleModel model { "compact console", 0x4F, 6, 8 };
    return model;
}

const ConsoleModel& streamingConsole()
{
    static const ConsoleModel model { "streaming console", 0x38, 4, 16 };
    return model;
}

namespace {

// A value a property of the tree holds: a number (or a code, a flag) or a text. A value held as
// text that reads as a number is a number: the console's state as read from its XML holds texts.
enum class Kind
{
    number,
    text,
    other
};

// Accepts an optional sign, digits with at most one point, and an optional exponent: "-1.5e3",
// "5." and ".5" are numbers. "nan", "inf" and the empty text are not, so a property that holds
// "nan" counts as a text. Spaces are refused too, which is why the callers trim first.
bool looksNumeric(const juce::String& s)
{
    auto p = s.getCharPointer();
    if (*p == '-' || *p == '+')
        ++p;
    bool digits = false, point = false;
    for (; ! p.isEmpty(); ++p)
    {
        const auto c = *p;
        if (c >= '0' && c <= '9')
            digits = true;
        else if (c == '.' && ! point)
            point = true;
        else if ((c == 'e' || c == 'E') && digits)
        {
            // Once the exponent letter is read, the rest must be an optional sign and at least one
            // digit: "1e5" and "1e-5" pass, "1e", "1e+" and "1e5.0" do not.
            ++p;
            if (*p == '-' || *p == '+')
                ++p;
            if (p.isEmpty())
                return false;
            for (; ! p.isEmpty(); ++p)
                if (*p < '0' || *p > '9')
                    return false;
            return true;
        }
        else
            return false;
    }
    // A sign or a point without a digit ends up here with `digits` still false, so "-", "." and ""
    // are not numbers.
    return digits;
}

// The kind decides which list of hostile values a property gets. Flags count as numbers, and
// whatever is neither number nor string (a void, an array, an object) is `other`, which `collect`
// leaves out.
Kind kindOf(const juce::var& v)
{
    if (v.isBool() || v.isInt() || v.isInt64() || v.isDouble())
        return Kind::number;
    if (v.isString())
        return looksNumeric(v.toString().trim()) ? Kind::number : Kind::text;
    return Kind::other;
}

// The hostile values of each kind, named.
std::vector<Named<juce::var>> numericValues()
{
    std::vector<Named<juce::var>> values;
    for (const auto& n : numbers())
        values.push_back({ n.name, n.value });
    for (const auto& i : integers())
        values.push_back({ "code " + i.name, (int) i.value });
    // The one entry of this list that is not numeric: it shows what a reader of a number does with
    // a text it cannot convert.
    values.push_back({ "a text for a number", "x" });
    return values;
}

std::vector<Named<juce::var>> textValues()
{
    std::vector<Named<juce::var>> values;
    for (const auto& t : texts())
        values.push_back({ "text " + t.name, t.value });
    return values;
}

// One property of the tree: its node's path, the node's type path without indices, its name, kind
// and value.
struct Leaf
{
    juce::String node;
    juce::String type;
    juce::Identifier name;
    Kind kind;
    juce::var value;
};

// Climbs towards the root and puts each type in front of what it has; the root's own type is left
// out because the loop stops at the node without a parent. The fourth PAD of SOUNDPADS gives
// "SOUNDPADS/PAD", the same as its siblings, so that elements of an array fall into one group.
juce::String typePathOf(const juce::ValueTree& node)
{
    juce::String path;
    for (auto n = node; n.getParent().isValid(); n = n.getParent())
        path = n.getType().toString() + (path.isEmpty() ? "" : "/") + path;
    return path;
}

// Depth first, a node's properties before its children's, which fixes the order of the leaves and
// so of the cases made from them. The root's own properties are not collected, though its children
// are walked.
void collect(const juce::ValueTree& node, std::vector<Leaf>& leaves)
{
    if (node.getParent().isValid())
    {
        const auto path = pathOf(node), type = typePathOf(node);
        for (int i = 0; i < node.getNumProperties(); ++i)
        {
            const auto name = node.getPropertyName(i);
            // A state taken after a case was applied holds the marker. Were it a leaf, a case
            // could overwrite the value by which `reached` recognises the case.
            if (name == AppliedConsoleCase::markerName)
                continue;
            const auto kind = kindOf(node[name]);
            if (kind != Kind::other)
                leaves.push_back({ path, type, name, kind, node[name] });
        }
    }
    for (const auto& child : node)
        collect(child, leaves);
}

std::vector<Leaf> leavesOf(const juce::ValueTree& state)
{
    std::vector<Leaf> leaves;
    collect(state, leaves);
    return leaves;
}

// Cases that give each group of leaves each value of its kind.
void addGroupCases(std::vector<ConsoleCase>& cases, const std::vector<Leaf>& leaves,
                   const std::function<juce::String(const Leaf&)>& groupOf, const juce::String& groupWord)
{
    // Groups in the order they first come.
    std::vector<juce::String> order;
    // The map sorts by name, so the order of first coming is kept apart in `order`. The pointers
    // refer into `leaves`, which must not change while the groups are in use.
    std::map<juce::String, std::vector<const Leaf*>> groups;
    for (const auto& leaf : leaves)
    {
        // The kind is part of the key, so a group holds leaves of one kind and its first member
        // can speak for all when the values are chosen below. Grouped by node type, one array
        // gives up to two groups: "SOUNDPADS/PAD number" and "SOUNDPADS/PAD text".
        const auto g = groupOf(leaf) + (leaf.kind == Kind::number ? " number" : " text");
        if (groups.find(g) == groups.end())
            order.push_back(g);
        groups[g].push_back(&leaf);
    }
    const auto numeric = numericValues(), textual = textValues();
    for (const auto& g : order)
    {
        const auto& members = groups[g];
        const auto& values = members.front()->kind == Kind::number ? numeric : textual;
        for (const auto& v : values)
        {
            // One case for each pair of group and value, with all members changed to that same
            // value: 3 groups of numbers and 20 numeric values would make 60 cases, however many
            // leaves the groups hold.
            ConsoleCase c;
            c.name = v.name + " in " + groupWord.toStdString() + g.toStdString() + " (" + std::to_string(members.size()) + " values)";
            for (const auto* leaf : members)
                c.edits.push_back({ leaf->node, leaf->name, v.value });
            cases.push_back(std::move(c));
        }
    }
}

// A whole number as a var: an int where it fits one, as a console sends it.
juce::var wholeVar(std::int64_t v)
{
    if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
        return (int) v;
    return (juce::int64) v;
}

// What the domain `d` makes of a property whose value is `value`: its ends and the values just
// past them, a code between its set's, a colour one sees through, a composite's fields hostile.
// Each value is named by what it stands for, so that the cases take every property's at once.
std::vector<Named<juce::var>> domainValues(const ValueDomain& d, const juce::var& value)
{
    std::vector<Named<juce::var>> values;
    constexpr auto int64Least = std::numeric_limits<std::int64_t>::min();
    constexpr auto int64Most = std::numeric_limits<std::int64_t>::max();
    switch (d.kind)
    {
        case DomainKind::whole:
        case DomainKind::code:
            // A domain of 0 to 4 gives 0, -1, 4 and 5. The comparisons with int64's ends keep the
            // step past an end from overflowing where the domain already reaches that far.
            values.push_back({ domainBottom, wholeVar(d.least) });
            if (d.least > int64Least)
                values.push_back({ belowDomainBottom, wholeVar(d.least - 1) });
            values.push_back({ domainTop, wholeVar(d.most) });
            if (d.most < int64Most)
                values.push_back({ pastDomainTop, wholeVar(d.most + 1) });
            // Takes the first missing code strictly between the ends and stops: a set of 0, 1 and
            // 4 gives 2. A set without gaps gives no such value.
            if (d.kind == DomainKind::code && d.codes != nullptr)
                for (auto c = d.least + 1; c < d.most; ++c)
                    if (! d.holdsCode(c))
                    {
                        values.push_back({ "a code between its set's", wholeVar(c) });
                        break;
                    }
            break;
        case DomainKind::real:
        {
            // A tenth of the range past either end, or 1 where the range is a point.
            const double span = d.highest - d.lowest;
            // A range of 0 to 1 has a step of 0.1 and gives 0, -0.1, 1 and 1.1. An infinite span
            // would make an infinite step, so it falls back to 1 like the range that is a point.
            const double step = std::isfinite(span) && span > 0.0 ? span / 10.0 : 1.0;
            values.push_back({ domainBottom, d.lowest });
            // An infinite end has nothing past it, so it gets no value there, and neither does an
            // end from which the step overflows.
            if (std::isfinite(d.lowest - step))
                values.push_back({ belowDomainBottom, d.lowest - step });
            values.push_back({ domainTop, d.highest });
            if (std::isfinite(d.highest + step))
                values.push_back({ pastDomainTop, d.highest + step });
            break;
        }
        case DomainKind::colour:
            values.push_back({ "a colour one sees through", "7fff0000" });
            values.push_back({ "a colour of nothing", "0" });
            break;
        case DomainKind::composite:
        {
            // A composite travels as fields between bars: each numeric field takes the value, the
            // others stay.
            const auto text = value.toString();
            // A value without a bar has no fields to change, so the composite gives no values at
            // all.
            if (! text.containsChar('|'))
                break;
            auto fields = juce::StringArray::fromTokens(text, "|", "");
            // Works on a copy of the fields, so each value starts from the original: "3|abc|10"
            // with -1 becomes "-1|abc|-1". `field` gets the position among all the fields, not
            // among the numeric ones, so in "abc|5|6" no field counts as the first and both
            // numbers take the value meant for later ones.
            const auto withFields = [&](const std::function<juce::String(int)>& field) {
                auto changed = fields;
                for (int i = 0; i < changed.size(); ++i)
                    if (looksNumeric(changed[i].trim()))
                        changed.set(i, field(i));
                return changed.joinIntoString("|");
            };
            values.push_back({ "every field of its composite -1", withFields([](int) { return juce::String("-1"); }) });
            values.push_back({ "every field of its composite 1e30", withFields([](int) { return juce::String("1e30"); }) });
            values.push_back({ "every field of its composite NaN", withFields([](int) { return juce::String("nan"); }) });
            values.push_back({ "every field of its composite int64's top",
                               withFields([](int) { return juce::String(int64Most); }) });
            // The first small and every later one large: a free space past its total, a level
            // past its anchor.
            values.push_back({ "its composite's first field 10 and the later ones 1e12",
                               withFields([](int i) { return juce::String(i == 0 ? "10" : "1000000000000"); }) });
            break;
        }
        // Neither kind has ends or fields to work from, so nothing is added; such properties still
        // get the values of their kind from `addGroupCases`.
        case DomainKind::flag:
        case DomainKind::text: break;
    }
    return values;
}

// Cases that give each group of leaves with a domain the values their domains make, one case per
// kind of value, each leaf its own domain's.
void addDomainCases(std::vector<ConsoleCase>& cases, const std::vector<Leaf>& leaves,
                    const std::function<juce::String(const Leaf&)>& groupOf, const juce::String& groupWord,
                    const DomainOf& domainOf)
{
    // Three views of the same groups: the groups in order of coming, each group's value names in
    // order of coming, and the edits under each name. The two maps sort by key, so the order of
    // cases has to be kept separately.
    std::vector<juce::String> order;
    std::map<juce::String, std::vector<std::string>> valueOrder;
    std::map<juce::String, std::map<std::string, std::vector<TreeEdit>>> edits;
    for (const auto& leaf : leaves)
    {
        // A leaf for which `domainOf` gives no domain takes no part, and a group made up of such
        // leaves alone gives no case.
        const auto* domain = domainOf(leaf.node, leaf.name);
        if (domain == nullptr)
            continue;
        const auto g = groupOf(leaf);
        // This look-up must come before `edits[g]` below, which creates the entry and would make
        // each group seem known already.
        if (edits.find(g) == edits.end())
            order.push_back(g);
        auto& group = edits[g];
        for (auto& v : domainValues(*domain, leaf.value))
        {
            if (group.find(v.name) == group.end())
                valueOrder[g].push_back(v.name);
            // Leaves share a case through the name of the value, not the value itself. With
            // domains of 0 to 4 and 0 to 127 in one group, the case past the top sets the first
            // leaf to 5 and the second to 128.
            group[v.name].push_back({ leaf.node, leaf.name, std::move(v.value) });
        }
    }
    for (const auto& g : order)
        for (const auto& name : valueOrder[g])
        {
            auto& e = edits[g][name];
            ConsoleCase c;
            // The count goes into the name before the edits are moved out on the next line.
            c.name = name + " in " + groupWord.toStdString() + g.toStdString() + " (" + std::to_string(e.size()) + " values)";
            c.edits = std::move(e);
            cases.push_back(std::move(c));
        }
}

// The children of `parent` of the type of its last child of that type with a copy beside it,
// for each type of which `parent` holds two or more: a node past the array.
void addArrayCases(std::vector<ConsoleCase>& cases, const juce::ValueTree& parent)
{
    // Sorts the children by type. ValueTrees are handles on shared nodes, so what is kept here is
    // the state's own children and must be copied before a change.
    std::map<juce::Identifier, std::vector<juce::ValueTree>> byType;
    std::vector<juce::Identifier> order;
    for (const auto& child : parent)
    {
        if (byType.find(child.getType()) == byType.end())
            order.push_back(child.getType());
        byType[child.getType()].push_back(child);
    }
    // The root has no path of its own; the empty text stands for it, and `nodeAt` gives the root
    // back for it.
    const auto parentPath = parent.getParent().isValid() ? pathOf(parent) : juce::String();
    for (const auto& type : order)
    {
        const auto& siblings = byType[type];
        const auto& last = siblings.back();
        // A keyed array: a key property ("padIdx", "effectsIdx", ...) names each element.
        juce::Identifier key;
        // The search runs on after a match, so with several properties ending in "Idx" the last
        // one is the key.
        for (int i = 0; i < last.getNumProperties(); ++i)
            if (last.getPropertyName(i).toString().endsWith("Idx"))
                key = last.getPropertyName(i);
        if (key.isValid())
        {
            // A keyed element gets one case for each of the hostile integers, even if it is the
            // single one of its type, since the key alone can place it outside its array.
            for (const auto& k : integers())
            {
                ConsoleCase c;
                c.name = "a " + type.toString().toStdString() + " of " + key.toString().toStdString() + " " + k.name;
                // The key is set on a deep copy, so the state the cases are made from stays as it
                // is.
                c.extraNodes.push_back({ parentPath, last.createCopy().setProperty(key, (int) k.value, nullptr) });
                cases.push_back(std::move(c));
            }
        }
        else if (siblings.size() >= 2)
        {
            // Without a key, the position is what places an element. Two copies are added, so an
            // array of 8 becomes one of 10, with elements at indices 8 and 9.
            ConsoleCase c;
            c.name = "a " + type.toString().toStdString() + " past the " + std::to_string(siblings.size()) + " of its array";
            c.extraNodes.push_back({ parentPath, last.createCopy() });
            c.extraNodes.push_back({ parentPath, last.createCopy() });
            cases.push_back(std::move(c));
        }
        // Goes down into the first sibling of each type that has children and no further ones, so
        // an array of 64 like elements yields its inner cases once instead of 64 times.
        for (const auto& s : siblings)
            if (s.getNumChildren() > 0)
            {
                addArrayCases(cases, s);
                break;
            }
    }
}

} // namespace

// Builds the path from the node up to the root, which itself gives the empty text. The second PAD
// of the first SOUNDPADS is "SOUNDPADS[0]/PAD[1]". `nodeAt` reads this form back.
juce::String pathOf(const juce::ValueTree& node)
{
    juce::String path;
    for (auto n = node; n.getParent().isValid(); n = n.getParent())
    {
        const auto parent = n.getParent();
        // Counts just the earlier siblings of the same type, so a node of another type put between
        // them does not change the index. Adding or removing an earlier sibling of the same type
        // does, and makes a kept path point elsewhere.
        int index = 0;
        for (int i = 0; i < parent.indexOf(n); ++i)
            if (parent.getChild(i).hasType(n.getType()))
                ++index;
        path = n.getType().toString() + "[" + juce::String(index) + "]" + (path.isEmpty() ? "" : "/") + path;
    }
    return path;
}

// Follows a path of `pathOf` down from `root` and returns a handle on the live node, so that
// setting a property on the result changes the tree. A step without a match gives an invalid tree,
// which callers must test for.
juce::ValueTree nodeAt(const juce::ValueTree& root, const juce::String& path)
{
    auto node = root;
    if (path.isEmpty())
        return node;
    for (const auto& step : juce::StringArray::fromTokens(path, "/", ""))
    {
        const auto type = step.upToFirstOccurrenceOf("[", false, false);
        // The digits are read up to the closing bracket. A step without brackets gives an empty
        // text here, which reads as 0, the first child of the type.
        const int index = step.fromFirstOccurrenceOf("[", false, false).getIntValue();
        juce::ValueTree found;
        int seen = 0;
        // `seen` counts up on children of the right type alone, because the second half of the
        // condition is not evaluated for the others. For "PAD[1]" the first PAD compares 0 with 1
        // and the second matches.
        for (const auto& child : node)
            if (child.hasType(type) && seen++ == index)
            {
                found = child;
                break;
            }
        if (! found.isValid())
            return {};
        node = found;
    }
    return node;
}

std::vector<ConsoleCase> extraNodeCases(const juce::ValueTree& state)
{
    std::vector<ConsoleCase> cases;
    addArrayCases(cases, state);
    return cases;
}

// Joins three sets of cases: each group with the values of its kind, each group with the values
// its properties' domains give when `domainOf` is set, and the extra nodes. The last set does not
// depend on the grouping.
std::vector<ConsoleCase> consoleCases(const juce::ValueTree& state, Grouping grouping, const DomainOf& domainOf)
{
    const auto leaves = leavesOf(state);
    std::vector<ConsoleCase> cases;
    std::function<juce::String(const Leaf&)> groupOf;
    juce::String groupWord;
    switch (grouping)
    {
        // The whole tree is one group for each kind, so its cases read "... in every number" and
        // "... in every text".
        case Grouping::wholeTree: groupOf = [](const Leaf&) { return juce::String("every"); }; break;
        case Grouping::byNodeType:
            groupOf = [](const Leaf& l) { return l.type; };
            groupWord = "every ";
            break;
        // Elements of an array still change together here: the group "SOUNDPADS/PAD/padIdx" holds
        // that property of all the PAD nodes under SOUNDPADS, not one node's.
        case Grouping::eachProperty: groupOf = [](const Leaf& l) { return l.type + "/" + l.name.toString(); }; break;
    }
    addGroupCases(cases, leaves, groupOf, groupWord);
    // The word "property" stands where `addGroupCases` puts the kind, since a group formed by
    // domain may mix numbers and texts.
    if (domainOf)
        addDomainCases(cases, leaves, [&groupOf](const Leaf& l) { return groupOf(l) + " property"; }, groupWord, domainOf);
    auto extra = extraNodeCases(state);
    cases.insert(cases.end(), extra.begin(), extra.end());
    return cases;
}

// Returns a changed copy and leaves `atRest` alone. Properties named in `keep` hold their values
// wherever in the tree they occur.
juce::ValueTree hostileFirstState(const juce::ValueTree& atRest, const std::vector<juce::Identifier>& keep)
{
    auto root = atRest.createCopy();
    const auto numeric = numericValues(), textual = textValues();
    // One counter runs over numbers and texts alike and picks the values in turn, so neighbouring
    // properties get different ones. With 20 numeric values, a number met when the counter is 21
    // takes the one at index 1.
    std::size_t k = 0;
    // The leaves are a snapshot taken before the first change, so a property's kind is judged by
    // its value at rest, not by what this loop has written.
    for (const auto& leaf : leavesOf(root))
    {
        if (std::find(keep.begin(), keep.end(), leaf.name) != keep.end())
            continue;
        auto node = nodeAt(root, leaf.node);
        const auto& values = leaf.kind == Kind::number ? numeric : textual;
        node.setProperty(leaf.name, values[k++ % values.size()].value, nullptr);
    }
    // Keys outside their arrays: a pad, an effect set and a preset.
    const auto addKeyed = [&root](const char* parent, const char* type, const char* key, int value) {
        root.getOrCreateChildWithName(parent, nullptr).appendChild(juce::ValueTree(type).setProperty(key, value, nullptr), nullptr);
    };
    // The parents are created where the state lacks them, so these four nodes are there whatever
    // state was given.
    addKeyed("SOUNDPADS", "PAD", "padIdx", 7992);
    addKeyed("SOUNDPADS", "PAD", "padIdx", -1);
    addKeyed("PADEFFECTS", "EFFECTS_PARAMETERS", "effectsIdx", -1);
    addKeyed("FXPRESETS", "FXPRESET", "fxPresetIdx", 999);
    return root;
}

// Changes `live` in place, node by node, instead of replacing it, so handles and listeners on the
// nodes that stay keep working. Properties that `live` has and `wanted` lacks are left as they
// are. `live` is passed by value, but it is a handle on the same tree.
void bringBack(juce::ValueTree live, const juce::ValueTree& wanted)
{
    for (int i = 0; i < wanted.getNumProperties(); ++i)
    {
        const auto name = wanted.getPropertyName(i);
        // Unchanged properties are not written. The texts are compared as well because a var's
        // equality looks past the type: an int 1 equals a double 1.0, yet they read "1" and "1.0",
        // and the property is to come back as it was.
        if (! (live[name] == wanted[name]) || live[name].toString() != wanted[name].toString())
            live.setProperty(name, wanted[name], nullptr);
    }
    // Children matched by type and index among their type.
    std::map<juce::Identifier, int> seen;
    std::vector<juce::ValueTree> extra;
    for (const auto& child : live)
    {
        // The third child of a type in `live` is paired with the third of that type in `wanted`,
        // whatever stands between them.
        const int index = seen[child.getType()]++;
        int k = 0;
        juce::ValueTree match;
        for (const auto& w : wanted)
            if (w.hasType(child.getType()) && k++ == index)
            {
                match = w;
                break;
            }
        if (match.isValid())
            bringBack(child, match);
        else
            extra.push_back(child);
    }
    // The surplus children were gathered first and go now, since removing them inside the loop
    // above would shift the children it was walking.
    for (auto& child : extra)
        live.removeChild(child, nullptr);
    std::map<juce::Identifier, int> wantedSeen;
    for (const auto& w : wanted)
    {
        const int index = wantedSeen[w.getType()]++;
        // Looks for the same type and index among the children of `live`. A missing child is
        // appended as a copy, so `wanted` keeps its own. It goes to the end, which restores the
        // order within a type but not the order between types.
        if (! nodeAt(live, w.getType().toString() + "[" + juce::String(index) + "]").isValid())
            live.appendChild(w.createCopy(), nullptr);
    }
}

// ---- Applying a case -------------------------------------------------------------------------

const juce::Identifier AppliedConsoleCase::markerName { "hostileKitMarker" };

namespace {
// Shared by all applied cases and counted up at each apply and each undo, so a mirror still
// holding an earlier case's number is not mistaken for one that has caught up. It is a plain int:
// apply and undo cases on one thread at a time.
int nextMarker = 0;
}

// Makes the edits, then adds the nodes, then writes the marker. The marker must come last: a
// mirror that takes changes in order and shows the marker has then taken the whole case.
AppliedConsoleCase::AppliedConsoleCase(juce::ValueTree r, const ConsoleCase& c,
                                       const std::function<void(const TreeEdit&)>& between)
    : root(std::move(r))
{
    for (const auto& e : c.edits)
    {
        auto node = nodeAt(root, e.node);
        // A path that does not exist in this tree is passed over. Nothing is recorded for the undo
        // and `between` is not called for it.
        if (! node.isValid())
            continue;
        // The old value has to be read before the write below; it is what `undo` puts back.
        previous.push_back({ e.node, e.name, node[e.name] });
        node.setProperty(e.name, e.value, nullptr);
        if (between)
            between(e);
    }
    for (const auto& extra : c.extraNodes)
    {
        auto parent = nodeAt(root, extra.parent);
        if (! parent.isValid())
            continue;
        // A node can have one parent at a time, so a copy is added and the case can be applied
        // again. The handle kept in `added` lets `undo` remove exactly this node, not one that
        // looks like it.
        auto node = extra.node.createCopy();
        parent.appendChild(node, nullptr);
        added.push_back(node);
    }
    marker = ++nextMarker;
    root.getOrCreateChildWithName("SYSTEM", nullptr).setProperty(markerName, marker, nullptr);
}

// Leaving the scope takes the case back, also when a test ends early; after an explicit `undo`
// this does nothing.
AppliedConsoleCase::~AppliedConsoleCase()
{
    undo();
}

void AppliedConsoleCase::undo()
{
    if (undone)
        return;
    // Set before the first change, so a listener that calls `undo` again while the tree is being
    // restored returns at once.
    undone = true;
    // The added nodes go before the old values come back, so the paths are resolved in a tree
    // without the extra siblings. A node that something else has already taken out has no valid
    // parent, and removing it then does nothing.
    for (auto it = added.rbegin(); it != added.rend(); ++it)
        it->getParent().removeChild(*it, nullptr);
    // Backwards, because a case may edit one property twice: from 5 to -1 to 999 records 5 and
    // then -1, and writing them in reverse ends on 5.
    for (auto it = previous.rbegin(); it != previous.rend(); ++it)
        if (auto node = nodeAt(root, it->node); node.isValid())
            node.setProperty(it->name, it->value, nullptr);
    // A fresh marker tells the restored state from the hostile one, so after an undo `reached`
    // reports when the mirror has the restored state.
    marker = ++nextMarker;
    root.getOrCreateChildWithName("SYSTEM", nullptr).setProperty(markerName, marker, nullptr);
}

bool AppliedConsoleCase::reached(const juce::ValueTree& mirror) const
{
    // Asks for equality, not for at least this number: a mirror that has gone on to a later case
    // does not count. A mirror without a SYSTEM node or marker reads as 0, which matches no case
    // because the markers start at 1.
    return mirror.isValid() && (int) mirror.getChildWithName("SYSTEM")[markerName] == marker;
}

// ---- What the application may write ----------------------------------------------------------

namespace {

// Both ends belong to the range.
struct Range
{
    double low, high;
};

// The processing values the console keeps normalised, 0 to 1.
const std::set<juce::String>& unitProperties()
{
    static const std::set<juce::String> names {
        "compressorThreshold", "compressorRatio", "compressorAttack", "compressorRelease", "compressorGain",
        "deesserThreshold", "deesserRatio", "deesserAttack", "deesserRelease", "deesserGain", "deesserFrequency",
        "noiseGateThreshold", "noiseGateAttack", "noiseGateHold", "noiseGateRelease", "noiseGateRange",
        "noiseGateHysteresis", "hpfFrequency", "hpfSlope", "eqLowShelf", "eqLowGain", "eqLowQ", "eqMidBell",
        "eqMidGain", "eqMidQ", "eqHighBell", "eqHighGain", "eqHighQ", "sorvikLXTune", "sorvikLXMix",
        "sorvikDXDrive", "sorvikDXTune", "channelPan", "channelPanL", "channelPanR", "channelDepth",
        "channelSparkle", "channelPunch", "masterLevorixThreshold", "masterLevorixAttack", "masterLevorixRelease",
        "masterLevorixGain", "masterDelaySeconds", "streammixmixLevel", "padEnvStart", "padEnvFadeIn",
        "padEnvFadeOut", "padEnvStop",
    };
    return names;
}

// Gives the range by property name alone, wherever in the tree the property lies: first the
// normalised ones, then those with fixed ends, then those that depend on the console's size. No
// result means that no range is known, not that any value is right.
std::optional<Range> rangeOf(const juce::Identifier& name, const ConsoleModel& model)
{
    const auto n = name.toString();
    if (unitProperties().count(n) > 0)
        return Range { 0.0, 1.0 };
    static const std::map<juce::String, Range> fixed {
        { "duckerDepth", { -12.0, 0.0 } },
        { "padTriggerControl", { 0.0, 127.0 } },
        { "padTriggerOn", { 0.0, 127.0 } },
        { "padTriggerOff", { 0.0, 127.0 } },
        { "padTriggerChannel", { 0.0, 16.0 } },
        { "padColourIndex", { 0.0, 11.0 } },
        { "padType", { 0.0, 4.0 } },
        { "padMixerMode", { 0.0, 4.0 } },
        { "channelInputSource", { -1.0, 15.0 } },
        { "activeVocaloMixPreset", { -1.0, 3.0 } },
        { "pitchShiftSemitones", { -12.0, 12.0 } },
        { "transferModeType", { 0.0, 2.0 } },
        { "outputMultiMode", { 0.0, 15.0 } },
        { "screenBrightness", { 0.0, 255.0 } },
        { "inactiveButtonsBrightness", { 0.0, 255.0 } },
        { "activeButtonsBrightness", { 0.0, 255.0 } },
        { "systemHapticSetting", { 0.0, 2.0 } },
        { "systemRecButtonSetting", { 0.0, 1.0 } },
        { "headphoneType", { 0.0, 2.0 } },
    };
    if (const auto it = fixed.find(n); it != fixed.end())
        return it->second;
    if (n == "padIdx")
        return Range { 0.0, (double) model.pads() - 1 };
    // Bounded by the larger of the two counts: with 64 pads and 8 channels the indices run from 0
    // to 63.
    if (n == "effectsIdx")
        return Range { 0.0, (double) std::max(model.pads(), model.channels) - 1 };
    if (n == "selectedBank")
        return Range { 0.0, (double) model.banks - 1 };
    // -1 is "no channel": the channel configuration writes it when it closes.
    if (n == "systemChannelSelected")
        return Range { -1.0, (double) model.channels - 1 };
    return std::nullopt;
}

std::string text(const juce::var& v)
{
    if (v.isDouble())
    {
        const double d = v;
        if (std::isnan(d))
            return "NaN";
        if (std::isinf(d))
            return d > 0 ? "+inf" : "-inf";
    }
    // A long text is cut for the message, but its full length is told: one of 10240 characters
    // shows its first 60 and "... (10240 characters)".
    auto t = v.toString();
    if (t.length() > 60)
        t = t.substring(0, 60) + "... (" + juce::String(t.length()) + " characters)";
    // Line breaks are written out as backslash sequences, so that each described write stays on
    // one line.
    return t.replace("\n", "\\n").replace("\r", "\\r").toStdString();
}

} // namespace

std::string describe(const SimulatedConsole::Write& write)
{
    return (write.node + "/" + write.name.toString()).toStdString() + " := " + text(write.value);
}

// No result means the write is acceptable as far as is known here; otherwise the text names the
// write and what is wrong with it.
std::optional<std::string> outsideRange(const SimulatedConsole::Write& write, const ConsoleModel& model)
{
    const auto& v = write.value;
    // Comes before the look-up of the range, so a NaN or infinite double is reported for
    // properties without a known range as well.
    if (v.isDouble() && ! std::isfinite((double) v))
        return describe(write) + ": not a finite number";
    const auto range = rangeOf(write.name, model);
    if (! range.has_value())
        return std::nullopt;
    // A flag counts as 0 or 1, and a text passes if it reads as a number, since state read from
    // XML holds texts. The text "nan" does not, so it is reported here for a property with a
    // range.
    if (! (v.isInt() || v.isInt64() || v.isDouble() || v.isBool() || (v.isString() && looksNumeric(v.toString().trim()))))
        return describe(write) + ": not a number";
    const double d = v.isString() ? v.toString().getDoubleValue() : (double) v;
    // The ends pass: for `duckerDepth`, -12 and 0 are accepted and -12.5 is reported. Written as a
    // negation so that a value which compares false with everything would be reported too.
    if (! (d >= range->low && d <= range->high))
        return describe(write) + ": outside " + juce::String(range->low).toStdString() + " to "
               + juce::String(range->high).toStdString() + " on the " + model.name;
    return std::nullopt;
}

// ---- Video console ---------------------------------------------------------------------------

namespace {

// Each address the console reports, with the argument types it sends.
struct Address
{
    std::string address;
    // One letter for each argument: "i" an int, "f" a float, "s" a text. Its length is the number
    // of arguments, which the report groups rely on.
    std::string types;
};

// The table from which both the hostile and the resting reports are made, so an address added here
// enters both unless `saneVideoReports` filters it out. Some entries carry indices far out, such
// as scene 99999, to test the address itself as well as its arguments.
std::vector<Address> videoAddresses(const std::vector<std::string>& mixerAddresses)
{
    std::vector<Address> list {
        // The whole show, as the console sends it when it loads one.
        { "/show", "s" },
        { "/menuSelected", "s" },
        { "/device/target_locked", "i" },
        { "/uiButtonMode", "i" },
        { "/pipLayouts", "s" },
        { "/device/name", "s" },
        { "/device/time_zone", "i" },
        { "/device/time24H", "i" },
        { "/device/timeDateTime", "iiiiii" },
        { "/device/language", "s" },
        { "/device/brightness/buttons", "i" },
        { "/device/fan", "i" },
        { "/device/usb1Role", "i" },
        { "/device/updateMode", "i" },
        { "/device/wired/status", "iii" },
        { "/device/wifi/status", "iiiiiisi" },
        { "/device/bt/status", "ss" },
        { "/diskStatus/1/disk", "ssss" },
        { "/showlist/1", "ssss" },
        { "/wifiAPs/1", "siiii" },
        { "/show/record", "i" },
        { "/show/recordEnabled", "i" },
        { "/show/live", "i" },
        { "/show/liveEnabled", "i" },
        { "/show/activeTimes", "ss" },
        { "/show/sceneTransitionStatus", "iiii" },
        { "/show/transition", "s" },
        { "/show/transition_data", "s" },
        { "/show/invert_wipe", "i" },
        { "/show/transition_time", "s" },
        { "/show/hdmiOut/1", "s" },
        { "/show/hdmiOut/2", "s" },
        { "/show/usbOut/1", "s" },
        { "/show/switchingMode", "s" },
        { "/show/videoInRec", "i" },
        { "/show/FtbEnable", "i" },
        { "/show/onAirMode", "s" },
        { "/show/frameRate", "i" },
        { "/show/showfile", "s" },
        { "/show/PvwScene", "s" },
        { "/show/PgmOverlay", "s" },
        { "/show/PvwOverlay", "s" },
        { "/show/unsavedScene", "i" },
        { "/show/mediaPath", "si" },
        { "/show/name", "s" },
        { "/show/logoFile", "s" },
        { "/show/logoEnable", "i" },
        { "/show/logoPosition", "i" },
        { "/show/stream/1/name", "s" },
        { "/show/stream/1/enabled", "s" },
        { "/show/stream/1/server", "s" },
        { "/show/stream/1/stream_key", "s" },
        { "/show/stream/26/name", "s" },
        { "/show/scene/0/name", "s" },
        { "/show/scene/99999/name", "s" },
        { "/show/scene/1/layer/99/transform", "s" },
        { "/logs/state", "i" },
        { "/logs/crashlogs_present", "i" },
        { "/videoIn/0/name", "s" },
        { "/videoIn/99/name", "s" },
    };
    // Leaves that share a prefix and a type are put together in loops; this one gives
    // "/show/scene/1/name", "/show/scene/1/layout" and so on.
    for (const char* leaf : { "name", "layout", "border_enable", "border_size", "border_colour" })
        list.push_back({ std::string("/show/scene/1/") + leaf, "s" });
    for (const char* leaf : { "name", "source", "source_file", "transform" })
        list.push_back({ std::string("/show/scene/1/layer/1/") + leaf, "s" });
    for (const char* leaf : { "name", "file_path", "media_in_start", "media_in_end", "media_out_start", "media_out_end",
                              "press_mode", "replay", "next_scene_type" })
        list.push_back({ std::string("/show/MediaFiles/1/") + leaf, "s" });
    for (const char* leaf : { "name", "file_path", "transform", "transition", "transition_time" })
        list.push_back({ std::string("/show/OverlayFiles/1/") + leaf, "s" });
    for (const char* leaf : { "name", "source", "sub_source", "standard", "key_mode", "key_advanced", "bkg_source",
                              "source_file", "chroma_key_colour", "eng_hue", "eng_a", "eng_b", "eng_key_lift",
                              "eng_key_gain", "eng_luma_sup", "eng_luma_comp", "eng_mask_x", "eng_mask_y", "eng_mask_w",
                              "eng_mask_h", "eng_key_bypass" })
        list.push_back({ std::string("/videoIn/1/") + leaf, "s" });
    for (const char* leaf : { "phones1type", "phones2type", "rec_multi", "usb_multi", "mics_disabled", "fixed_level",
                              "rec_bypass_proc", "usb_bypass_proc", "hdmi_out_enabled", "pgm_record_mode" })
        list.push_back({ std::string("/audio_settings/") + leaf, "i" });
    for (const char* leaf : { "outputmix_selection", "scene_audio_mask", "media_audio_mask", "input_audio_mask" })
        list.push_back({ std::string("/audio_settings/") + leaf, "iii" });
    // The caller's own addresses are each taken to carry a single float.
    for (const auto& a : mixerAddresses)
        list.push_back({ a, "f" });
    return list;
}

// One hostile argument set: the types and texts of one argument, repeated to the address's count.
struct Hostile
{
    std::string name;
    char type;
    // Kept as text whatever the type, as the messages carry their arguments; the type letter says
    // how it is to be sent.
    std::string arg;
};

const std::vector<Hostile>& hostileArguments()
{
    static const std::vector<Hostile> list = [] {
        juce::String tenKb;
        // Picks the long text out of the shared list by its length. If several are longer than
        // 1000 characters the last one is used, and if none is, the argument stays empty.
        for (const auto& t : texts())
            if (t.value.length() > 1000)
                tenKb = t.value;
        return std::vector<Hostile> {
            { "float NaN", 'f', "nan" },
            { "float +inf", 'f', "inf" },
            { "float -inf", 'f', "-inf" },
            { "float 1e30", 'f', "1e30" },
            { "float -1e30", 'f', "-1e30" },
            { "int32 min", 'i', "-2147483648" },
            { "int32 max", 'i', "2147483647" },
            { "int -1", 'i', "-1" },
            { "int 999", 'i', "999" },
            { "text \"nan\"", 's', "nan" },
            { "text \"1e30\"", 's', "1e30" },
            { "text \"-400\"", 's', "-400" },
            { "text 10 kB with control characters", 's', tenKb.toStdString() },
            { "text with line breaks", 's', "first\nsecond\r\nthird" },
            { "empty text", 's', "" },
        };
    }();
    return list;
}

} // namespace

// One group for each hostile argument, sent to all addresses, and then three groups of badly
// formed messages: no arguments, too few, and the wrong types.
std::vector<VideoReportGroup> videoReportGroups(const std::vector<std::string>& mixerAddresses)
{
    const auto addresses = videoAddresses(mixerAddresses);
    std::vector<VideoReportGroup> groups;
    for (const auto& h : hostileArguments())
    {
        VideoReportGroup g { h.name + " in every argument", {} };
        // The hostile type replaces the address's own and just the number of arguments is kept:
        // "/device/wired/status", normally "iii", gets "fff" with three times "nan" in the group
        // of the float NaN.
        for (const auto& a : addresses)
            g.reports.push_back({ a.address + " " + h.name, a.address, std::string(a.types.size(), h.type),
                                  std::vector<std::string>(a.types.size(), h.arg) });
        groups.push_back(std::move(g));
    }
    VideoReportGroup none { "no argument at all", {} };
    VideoReportGroup fewer { "the first argument alone, the others missing", {} };
    VideoReportGroup wrong { "a text where a number goes, a number where a text goes", {} };
    for (const auto& a : addresses)
    {
        none.reports.push_back({ a.address + " without arguments", a.address, "", {} });
        // An address with a single argument has nothing to leave out, so it is not in this group.
        // "/wifiAPs/1", normally "siiii", is sent as "s" with "7".
        if (a.types.size() > 1)
            fewer.reports.push_back({ a.address + " with one argument", a.address, a.types.substr(0, 1), { "7" } });
        std::string types;
        std::vector<std::string> args;
        for (const char t : a.types)
        {
            // Texts become ints, and everything else, floats included, becomes a text:
            // "/show/mediaPath" goes from "si" to "is" with "12345" and "twelve".
            types += t == 's' ? 'i' : 's';
            args.push_back(t == 's' ? "12345" : "twelve");
        }
        wrong.reports.push_back({ a.address + " with the wrong types", a.address, types, args });
    }
    groups.push_back(std::move(none));
    groups.push_back(std::move(fewer));
    groups.push_back(std::move(wrong));
    return groups;
}

// Well-formed reports with harmless values, which can be sent to put plain values back where
// hostile ones were.
std::vector<VideoReport> saneVideoReports(const std::vector<std::string>& mixerAddresses)
{
    // An entry must have as many values as its address has argument types, because both go into
    // the report as they stand: "/device/timeDateTime" has six ints and six values.
    static const std::map<std::string, std::vector<std::string>> values {
        { "/device/name", { "Studio Desk" } },
        { "/device/language", { "en" } },
        { "/device/brightness/buttons", { "50" } },
        { "/device/timeDateTime", { "1", "0", "2024", "12", "0", "0" } },
        { "/show/name", { "Default" } },
        { "/show/transition", { "none" } },
        { "/show/transition_data", { "none" } },
        { "/show/transition_time", { "500" } },
        { "/show/activeTimes", { "00:00:00", "00:00:00" } },
        { "/show/frameRate", { "30" } },
        { "/show/mediaPath", { "/media/sd", "1" } },
        { "/show/PgmOverlay", { "-1" } },
        { "/show/PvwOverlay", { "-1" } },
        { "/show/PvwScene", { "0" } },
    };
    std::vector<VideoReport> sane;
    // The patterns below include their slashes for a reason: "/scene/" drops "/show/scene/1/name"
    // but not "/show/sceneTransitionStatus". "/show" is compared whole, so that "/show/name"
    // stays.
    for (const auto& a : videoAddresses(mixerAddresses))
    {
        // Reports of things that are not kept, or lists, are not sent again.
        if (a.address.find("/99") != std::string::npos || a.address.find("/26/") != std::string::npos
            || a.address.find("/scene/0/") != std::string::npos || a.address.find("/videoIn/0/") != std::string::npos
            || a.address.rfind("/showlist/", 0) == 0 || a.address.rfind("/wifiAPs/", 0) == 0
            || a.address.rfind("/diskStatus/", 0) == 0 || a.address.find("/stream/") != std::string::npos
            || a.address.find("/MediaFiles/") != std::string::npos || a.address.find("/OverlayFiles/") != std::string::npos
            || a.address.find("/layer/") != std::string::npos || a.address.rfind("/videoIn/", 0) == 0
            || a.address.find("/scene/") != std::string::npos || a.address == "/show")
            continue;
        std::vector<std::string> args;
        // An address without values of its own gets an empty text for each "s" and "0" for each
        // other argument.
        if (const auto it = values.find(a.address); it != values.end())
            args = it->second;
        else
            for (const char t : a.types)
                args.push_back(t == 's' ? "" : "0");
        sane.push_back({ a.address + " at rest", a.address, a.types, args });
    }
    return sane;
}

// The same reports as the groups hold, in the same order, for a caller that sends them one at a
// time.
std::vector<VideoReport> videoReports(const std::vector<std::string>& mixerAddresses)
{
    std::vector<VideoReport> all;
    for (auto& g : videoReportGroups(mixerAddresses))
        for (auto& r : g.reports)
            all.push_back(std::move(r));
    return all;
}

// The types and the number of arguments are those the address table gives for these addresses;
// just the values are hostile. A reader that checks the form of a message alone therefore lets
// them through.
std::vector<SimulatedVideoConsole::Message> hostileVideoDeviceSettings()
{
    return {
        { "/device/brightness/buttons", "i", { "1000" }, {} },
        { "/device/time_zone", "i", { "-2147483648" }, {} },
        { "/device/timeDateTime", "iiiiii", { "99", "99", "-2147483648", "99", "99", "99" }, {} },
        { "/device/language", "s", { "\x1b[2J\nxx" }, {} },
        { "/device/usb1Role", "i", { "999" }, {} },
        { "/device/fan", "i", { "-1" }, {} },
        { "/audio_settings/phones1type", "i", { "999" }, {} },
        { "/audio_settings/rec_multi", "i", { "-1" }, {} },
        { "/show/transition_time", "s", { "-400" }, {} },
        { "/show/frameRate", "i", { "2147483647" }, {} },
        { "/show/name", "s", { "Show\nwith a\tbreak\x01" }, {} },
    };
}

juce::String hostileShowXml()
{
    juce::String longName;
    // Each round adds 13 characters and the digits of `i` until there are at least 10240. The
    // character references count as written, "&#10;" as five, so the name is shorter once parsed.
    // XML 1.0 does not allow a reference to character 1, so a strict parser may refuse the text as
    // a whole.
    for (int i = 0; longName.length() < 10240; ++i)
        longName << "Name&#1;&#10;" << i;
    // After the long name come a line break in a scene's name, a negative layout, a border size
    // that is no number and a scene index far out.
    return "<ZblShow name=\"" + longName + "\">"
           "<Scene index=\"1\" name=\"A&#10;B\" layout=\"-1\" borderSize=\"nan\"/>"
           "<Scene index=\"99999\" name=\"far\"/>"
           "</ZblShow>";
}

// Returns the first problem found, or nothing. The checks that hold for any address come first,
// then those for addresses with a known range.
std::optional<std::string> videoWriteProblem(const SimulatedVideoConsole::Message& m)
{
    const auto said = [&m](const std::string& why) { return m.text().substr(0, 200) + ": " + why; };
    // Runs to the shorter of the two lists, so a message whose types and arguments differ in
    // number is not read past either end.
    for (std::size_t k = 0; k < m.args.size() && k < m.types.size(); ++k)
    {
        const auto& a = m.args[k];
        if (m.types[k] == 'f' || m.types[k] == 'd')
        {
            const double d = juce::String(a).getDoubleValue();
            // Looks at the text itself, not at the parsed number, because a NaN would pass the
            // comparison with 1e9 below.
            const auto lower = juce::String(a).toLowerCase();
            if (lower.contains("nan") || lower.contains("inf"))
                return said("not a finite number");
            if (std::abs(d) >= 1e9)
                return said("a number no console keeps");
        }
        if (m.types[k] == 'i' || m.types[k] == 'h')
        {
            // Read as 64 bits, so a value past an int32 is seen at its real size instead of
            // wrapped into a small one. An int32's top, 2147483647, is over the limit and is
            // reported.
            const auto v = juce::String(a).getLargeIntValue();
            if (v <= -1000000000LL || v >= 1000000000LL)
            {
                // Masks and addresses use every bit of an int32.
                if (m.address.find("mask") == std::string::npos && m.address.find("/status") == std::string::npos)
                    return said("a number no console keeps");
            }
        }
        // Counts bytes, not characters; 4096 itself still passes. A text of some 10 kB taken from
        // a report and written back is caught here.
        if (m.types[k] == 's' && a.size() > 4096)
            return said("a text of " + std::to_string(a.size()) + " bytes");
    }
    // Reads the first argument as a number whatever its type, as "/show/transition_time" carries
    // its number in a text. Without arguments it gives 0, which lies inside the ranges below, so
    // each of those checks tests for a missing argument first.
    const auto first = [&m]() -> double { return m.args.empty() ? 0.0 : juce::String(m.args[0]).getDoubleValue(); };
    if (m.address == "/device/brightness/buttons" || m.address == "/device/brightness/display")
        if (m.args.empty() || first() < 0 || first() > 100)
            return said("outside 0 to 100");
    // The ends pass: "0" and "10000" are accepted, "-400" is reported.
    if (m.address == "/show/transition_time")
        if (m.args.empty() || first() < 0 || first() > 10000)
            return said("outside 0 to 10000");
    if (m.address.rfind("/audioSource/", 0) == 0 && m.address.size() > 6 && m.address.substr(m.address.size() - 6) == "/level")
        if (m.args.empty() || first() < 0.0 || first() > 4.0)
            return said("a level outside its fader");
    return std::nullopt;
}

// Tells messages that ask the console for something from those that set something, by whole
// address or by ending.
bool isVideoRequest(const SimulatedVideoConsole::Message& m)
{
    static const std::set<std::string> requests {
        "/device/refresh", "/device/timeGet", "/meters/mask", "/show/refresh", "/audio/refresh", "/logs/prepare",
        "/wifiAPs/scan", "/device/ping", "/ping", "/layouts", "/getLayouts", "/show/get", "/showlist/refresh",
        "/diskStatus/refresh",
    };
    if (requests.count(m.address) > 0)
        return true;
    const auto ends = [&m](const std::string& tail) {
        // The sizes are compared first because the subtraction is unsigned and would wrap for an
        // address shorter than the tail.
        return m.address.size() >= tail.size() && m.address.compare(m.address.size() - tail.size(), tail.size(), tail) == 0;
    };
    // The endings are sensitive to case and slash: "/show/get" and "/device/timeGet" match, while
    // an address ending in "target" does not.
    return ends("/refresh") || ends("/get") || ends("Get") || ends("/request") || ends("Req");
}

} // namespace tessiv::test::hostile

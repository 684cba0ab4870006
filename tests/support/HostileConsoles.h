// The consoles' hostile kit: what a broken or hostile audio console or video console can send,
// case by case, and what the application may send back.
//
// Audio consoles (SimulatedConsole and its tree). A case is a set of property edits on the
// console's own tree, and nodes it adds; applying it sends them to the application as the
// console's changes, and undoing it puts the tree back the same way:
//
//     for (const auto& c : hostile::consoleCases(console.state, hostile::Grouping::wholeTree))
//     {
//         hostile::AppliedConsoleCase applied(console.state, c);   // c.name says which in a failure
//         ...wait until the application's mirror holds applied.marker, pump...
//         applied.undo();
//     }
//     for (const auto& w : console.writesReceived())
//         if (auto why = hostile::outsideRange(w, hostile::largeConsole()))
//             ADD_FAILURE() << *why;
//
// Every property of the tree is given hostile values of its type (a number or code: NaN, the
// infinities, numbers past every range, codes past every enumeration, a text; a text: empty, 10 kB
// with control characters, line breaks, ...), in turn, by node type, or all at once; and nodes are
// added whose keys lie outside their arrays (a pad of index 7992, a tenth channel, ...). Given the
// domains the application binds (`DomainOf`), each property is also given the ends of its own
// domain and the values just past them, a code between its set's, a colour one sees through and
// a composite whose every field is hostile: values that pass a check of the type and must still
// be drawn and stepped through the domain (a bank within the table's 16 on a console of 8).
// `outsideRange` holds, per property the kit touches, the range the console keeps it in on a model;
// the domains' own check of a write is BoundDomains' (ConsoleBindingsWalk.h).
//
// Video console (SimulatedVideoConsole). A report is one address the console sends with hostile
// arguments (NaN, the infinities, 1e30, int32's ends, texts, the wrong type, no argument):
//
//     for (const auto& r : hostile::videoReports())
//         console.send(r.address, r.types, r.args);
//
// `videoWriteProblem` says what is wrong with a message the application sent the console (a value
// no console keeps, a value outside its address's range), and `isVideoRequest` which of the
// application's messages ask for something rather than change a value (they may go without a
// gesture).
#pragma once

#include "core/ValueDomain.h"
#include "support/HostileValues.h"
#include "support/SimulatedConsole.h"
#include "support/SimulatedVideoConsole.h"

#include <juce_data_structures/juce_data_structures.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tessiv::test::hostile {

// ---- Audio consoles --------------------------------------------------------------------------

// What a console model keeps: its pads (banks x pads a bank) and its channels.
struct ConsoleModel
{
    std::string name;
    std::uint16_t productId;
    int padsPerBank;
    int banks;
    int channels = 9;
    int pads() const { return padsPerBank * banks; }
};
const ConsoleModel& largeConsole();     // 8 banks of 8 pads
const ConsoleModel& compactConsole();   // 8 banks of 6
const ConsoleModel& streamingConsole(); // 16 banks of 4

// One property edit: the node as its path below the root ("SOUNDPADS[0]/PAD[2]", as
// SimulatedConsole::Write names it), the property and the value.
struct TreeEdit
{
    juce::String node;
    juce::Identifier name;
    juce::var value;
};

// A node the case adds under the node `parent` ("" for the root).
struct ExtraNode
{
    juce::String parent;
    juce::ValueTree node;
};

struct ConsoleCase
{
    std::string name;
    std::vector<TreeEdit> edits;
    std::vector<ExtraNode> extraNodes;
};

enum class Grouping
{
    wholeTree,  // one case per hostile value: every property of its type at once
    byNodeType, // one case per node type and hostile value
    eachProperty // one case per property (every node of its type) and hostile value
};

// The domain the application binds for the property `name` of the node at `node` (its path below
// the root, as pathOf gives it); null where it binds none.
using DomainOf = std::function<const ValueDomain*(const juce::String& node, const juce::Identifier& name)>;

// The names the domain cases begin with ("its domain's top in every number (412 values)"), for a
// walk that makes its gesture while one of them holds.
inline constexpr const char* domainBottom = "its domain's bottom";
inline constexpr const char* belowDomainBottom = "one below its domain's bottom";
inline constexpr const char* domainTop = "its domain's top";
inline constexpr const char* pastDomainTop = "one past its domain's top";

// The cases for a console whose tree is `state` (its properties as they stand: a property's type
// is read from its value), the domain cases where `domainOf` is given, then the nodes with keys
// outside their arrays.
std::vector<ConsoleCase> consoleCases(const juce::ValueTree& state, Grouping grouping, const DomainOf& domainOf = {});

// The nodes with keys outside their arrays alone, one case each.
std::vector<ConsoleCase> extraNodeCases(const juce::ValueTree& state);

// `atRest` with every property a hostile value of its type (the k-th property the k-th value of
// its table, so that every value comes), but the properties named in `keep`, which the pages need
// to be reached at all; and a pad, an effect set and a channel with keys outside their arrays.
juce::ValueTree hostileFirstState(const juce::ValueTree& atRest, const std::vector<juce::Identifier>& keep);

// Makes the live tree `live` hold what `wanted` holds, as the console's own changes: every
// property of `wanted` set (and nothing else removed), nodes that `wanted` lacks removed, nodes
// it has that `live` lacks added.
void bringBack(juce::ValueTree live, const juce::ValueTree& wanted);

// The path of `node` below the root, as SimulatedConsole::Write names it.
juce::String pathOf(const juce::ValueTree& node);
// The node at `path` below `root`; invalid when there is none.
juce::ValueTree nodeAt(const juce::ValueTree& root, const juce::String& path);

// A case applied to a live tree, until undo() (or the destructor) puts back what it changed. The
// last change it makes is `marker` on the root's SYSTEM node (a property no console has), so a
// mirror that holds the marker holds the whole case.
class AppliedConsoleCase
{
public:
    static const juce::Identifier markerName;

    // `between`, when given, runs after each edit the case makes (a test that paces the console's
    // changes as a device's link would).
    AppliedConsoleCase(juce::ValueTree root, const ConsoleCase& c, const std::function<void(const TreeEdit&)>& between = {});
    ~AppliedConsoleCase();
    AppliedConsoleCase(const AppliedConsoleCase&) = delete;
    AppliedConsoleCase& operator=(const AppliedConsoleCase&) = delete;

    // Puts the edited properties back and removes the added nodes; sets a new marker.
    void undo();
    // Whether `mirror` (the application's copy of the tree) holds the last marker set.
    bool reached(const juce::ValueTree& mirror) const;

private:
    juce::ValueTree root;
    std::vector<TreeEdit> previous;
    std::vector<juce::ValueTree> added;
    int marker = 0;
    bool undone = false;
};

// What is wrong with a value the application wrote to the console: not a finite number where the
// console keeps numbers, outside the range the property keeps, a key past the model's array.
// Nothing for a value that may stand.
std::optional<std::string> outsideRange(const SimulatedConsole::Write& write, const ConsoleModel& model);

// A write as text, for a failure's message ("SOUNDPADS[0]/PAD[3]/padIdx := 7992").
std::string describe(const SimulatedConsole::Write& write);

// ---- Video console ---------------------------------------------------------------------------

struct VideoReport
{
    std::string name;    // for a failure's message
    std::string address;
    std::string types;   // 'i', 'f', 's' per argument, as SimulatedVideoConsole::send takes them
    std::vector<std::string> args;
};

// Every report address the console sends that the application reads (`mixerAddresses`: the audio
// mixer's, which the application lists), each with each hostile argument set.
std::vector<VideoReport> videoReports(const std::vector<std::string>& mixerAddresses);

// Reports grouped for a walk: one group per kind of hostile argument, every address at once.
struct VideoReportGroup
{
    std::string name;
    std::vector<VideoReport> reports;
};
std::vector<VideoReportGroup> videoReportGroups(const std::vector<std::string>& mixerAddresses);

// Every address of videoReports with a value a console keeps at rest, to put the application's
// state back between pages (lists and names of scenes, inputs and files, and the show itself, are
// left as they are).
std::vector<VideoReport> saneVideoReports(const std::vector<std::string>& mixerAddresses);

// A hostile first state for the video console: device settings reports with hostile arguments
// and a show whose values are hostile.
std::vector<SimulatedVideoConsole::Message> hostileVideoDeviceSettings();
juce::String hostileShowXml();

// What is wrong with a message the application sent to the console; nothing when it may stand.
std::optional<std::string> videoWriteProblem(const SimulatedVideoConsole::Message& m);

// Whether the application's message asks the console for something (a refresh, the meters, a
// list) rather than changing one of its values.
bool isVideoRequest(const SimulatedVideoConsole::Message& m);

} // namespace tessiv::test::hostile

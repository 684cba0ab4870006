// The receive side of the remote control: the dispatcher and the routes it keeps by address, the
// parsers of the console's reports, and the whole show.
#include "videoconsole/remote/CambrelOscRemoteControl.h"

#include "audio/streams/NameAtNumber.h"
#include "videoconsole/mixer/AudioMixerXml.h"
#include "videoconsole/mixer/ParseIntFromCursor.h"
#include "videoconsole/model/CambrelDomains.h"
#include "videoconsole/remote/AudioMixerOscRemoteControl.h"
#include "videoconsole/show/ZblShow.h"

#include <cereal/archives/xml.hpp>
#include <pugixml.hpp>

#include <cmath>
#include <cstring>
#include <ctime>
#include <functional>
#include <iterator>
#include <sstream>

using namespace CambrelText;
using namespace OscArgs;
namespace D = CambrelDomains;

namespace {

// Sets the sending switch back, whatever way the whole show is left.
struct SendingOff
{
    // The destructor switches sending on outright instead of restoring an earlier value, so these
    // must not be nested: the inner one would switch sending on while the outer one still needs it
    // off.
    explicit SendingOff(Osc::Connection& c) : connection(c) { connection.sendEnabled.store(false); }
    ~SendingOff() { connection.sendEnabled.store(true); }
    Osc::Connection& connection;
};

using ReceiveRoute = std::function<bool(const juce::OSCMessage&)>;

// For addresses that are known but need nothing done here. The true result keeps the dispatcher's
// caller from taking them for unknown ones.
bool routeRecognised(const juce::OSCMessage&)
{
    return true;
}

bool routeUnknown(const juce::OSCMessage&)
{
    return false;
}

// A route that does `f` with the message and reports it recognised.
template <typename F>
ReceiveRoute routeActing(F f)
{
    return [f = std::move(f)](const juce::OSCMessage& m) {
        f(m);
        return true;
    };
}

// A route that reads the message's first argument with Read and applies it through a bridge,
// or sets it into a property: one type per kind of bridge or property and reader, however many
// addresses share it, where a lambda per address would be a type (and a std::function) of its
// own. The bridge is found through its pointer when a message comes, as the remote control
// keeps it.
template <auto Read, typename B>
ReceiveRoute routeToBridge(std::unique_ptr<B>& bridge)
{
    return [&bridge](const juce::OSCMessage& m) {
        bridge->SetFromRemote(Read(m, 0));
        return true;
    };
}

// The route holds a reference into the Reports object, not a copy, so that object has to outlive
// every kept route made here.
template <auto Read, typename T>
ReceiveRoute routeToReport(OscReport<T>& report)
{
    return [&report](const juce::OSCMessage& m) {
        report.take(Read(m, 0));
        return true;
    };
}

} // namespace

// ---- Reports --------------------------------------------------------------------------------

struct CambrelOscRemoteControl::Reports
{
    // Ties each report to one property of the remote control, the domain of its values and the
    // address it comes from. Several reports can share an address, as the three for
    // "/device/wired/status" do, because one message carries several values. An N in an address
    // stands for the number in a family of addresses.
    explicit Reports(CambrelOscRemoteControl& r)
        : menuSelected(r.menuSelected, D::text, "/menuSelected"),
          targetLocked(r.targetLocked, D::targetLocked, targetLockedAddress),
          pipLayoutsText(r.pipLayoutsText, D::text, "/pipLayouts"),
          showList(r.showList, D::text, "/showlist/N"),
          wifiAccessPoints(r.wifiAccessPoints, D::wifiAccessPoints, "/wifiAPs/N"),
          uiButtonMode(r.uiButtonMode, D::uiButtonMode, "/uiButtonMode"),
          recordEnabled(r.recordEnabled, D::flag, "/show/recordEnabled"),
          liveEnabled(r.liveEnabled, D::flag, "/show/liveEnabled"),
          activeTimes(r.activeTimes, D::activeTimes, "/show/activeTimes"),
          sceneTransitionStatus(r.sceneTransitionStatus, D::sceneTransitionStatus, "/show/sceneTransitionStatus"),
          showFile(r.showFile, D::text, "/show/showfile"),
          pvwScene(r.pvwScene, D::pvwScene, "/show/PvwScene"),
          pgmOverlay(r.pgmOverlay, D::pgmOverlay, "/show/PgmOverlay"),
          pvwOverlay(r.pvwOverlay, D::pvwOverlay, "/show/PvwOverlay"),
          unsavedScene(r.unsavedScene, D::flag, "/show/unsavedScene"),
          mediaPath(r.mediaPath, D::text, "/show/mediaPath"),
          mediaPathFlag(r.mediaPathFlag, D::flag, "/show/mediaPath"),
          wiredIpAddress(r.wiredIpAddress, D::text, "/device/wired/status"),
          wiredSubnet(r.wiredSubnet, D::text, "/device/wired/status"),
          wiredGateway(r.wiredGateway, D::text, "/device/wired/status"),
          wifiIpAddress(r.wifiIpAddress, D::text, "/device/wifi/status"),
          wifiNetworkName(r.wifiNetworkName, D::text, "/device/wifi/status"),
          btStatusText(r.btStatusText, D::text, "/device/bt/status"),
          btStatusCode(r.btStatusCode, D::text, "/device/bt/status"),
          pipLayout(r.pipLayout, D::pipLayout, "/device/pipLayout/N/element"),
          sdCardPresent(r.sdCardPresent, D::flag, "/diskStatus/N/disk"),
          sdCardName(r.sdCardName, D::text, "/diskStatus/N/disk"),
          sdCardSize1(r.sdCardSize1, D::sdCardSize1, "/diskStatus/N/disk"),
          sdCardSize2(r.sdCardSize2, D::sdCardSize2, "/diskStatus/N/disk")
    {
        // Streams and video inputs are numbered from 1 in addresses and from 0 in the state, so
        // slot 0 reads "/show/stream/1".
        for (int n = 0; n < numStreams; ++n)
            streamIndex.emplace_back(r.streams[(size_t) n].index, D::streamIndex, "/show/stream/" + juce::String(n + 1));
        for (int n = 0; n < numVideoSources; ++n)
            standard.emplace_back(r.videoSources[(size_t) n].standard, D::text, "/videoIn/" + juce::String(n + 1) + "/standard");
        // Panel buttons are numbered from 0 on both sides: button 0 reads
        // "/device/buttons/0/colour". DeviceRoute relies on the same numbering and subtracts
        // nothing.
        for (int n = 0; n < numPanelButtons; ++n)
        {
            auto& button = r.panelButtons[(size_t) n];
            const auto at = "/device/buttons/" + juce::String(n) + "/";
            buttonColour.emplace_back(button.colour, D::buttonColour, at + "colour");
            buttonFlash.emplace_back(button.flash, D::flag, at + "flash");
        }
    }

    OscReport<juce::String> menuSelected;
    OscReport<LockType> targetLocked;
    OscReport<juce::String> pipLayoutsText;
    OscReport<juce::String> showList;
    OscReport<std::vector<WifiAccessPoint>> wifiAccessPoints;
    OscReport<eButtonMode> uiButtonMode;
    OscReport<bool> recordEnabled;
    OscReport<bool> liveEnabled;
    OscReport<std::pair<juce::String, juce::String>> activeTimes;
    OscReport<TransitionStatusInfo> sceneTransitionStatus;
    OscReport<juce::String> showFile;
    OscReport<int> pvwScene;
    OscReport<int> pgmOverlay;
    OscReport<int> pvwOverlay;
    OscReport<bool> unsavedScene;
    OscReport<juce::String> mediaPath;
    OscReport<bool> mediaPathFlag;
    OscReport<juce::String> wiredIpAddress;
    OscReport<juce::String> wiredSubnet;
    OscReport<juce::String> wiredGateway;
    OscReport<juce::String> wifiIpAddress;
    OscReport<juce::String> wifiNetworkName;
    OscReport<juce::String> btStatusText;
    OscReport<juce::String> btStatusCode;
    OscReport<std::map<int, PipLayoutElement>> pipLayout;
    OscReport<bool> sdCardPresent;
    OscReport<juce::String> sdCardName;
    OscReport<std::uint64_t> sdCardSize1;
    OscReport<std::uint64_t> sdCardSize2;
    // These four are indexed by the zero-based slot and hold one entry for each slot of the state,
    // so a route has to check its number before it indexes them.
    std::vector<OscReport<int>> streamIndex;
    std::vector<OscReport<juce::String>> standard;
    std::vector<OscReport<int>> buttonColour;
    std::vector<OscReport<bool>> buttonFlash;
};

// Must run before the first route is made, since RouteOf binds references to members of this
// object. Building it anew while `routes` still holds such routes would leave them pointing at the
// destroyed one.
void CambrelOscRemoteControl::BuildReports()
{
    reports = std::make_unique<Reports>(*this);
}

// ---- Leaves of the numbered records --------------------------------------------------------
// Each leaf's value is the place of its key in the record's key list.

enum class CambrelOscRemoteControl::SceneLeaf : int
{
    name,
    layout,
    borderEnable,
    borderSize,
    borderColour,
    // Not a key but the answer for a field the key list lacks. It has to stay after the keys, so
    // that no key's place can be mistaken for it; the other leaf enums keep the same rule.
    unknown
};

enum class CambrelOscRemoteControl::LayerLeaf : int
{
    name,
    source,
    sourceFile,
    transform,
    unknown
};

enum class CambrelOscRemoteControl::MediaLeaf : int
{
    name,
    filePath,
    mediaInStart,
    mediaInEnd,
    mediaOutStart,
    mediaOutEnd,
    pressMode,
    replay,
    nextSceneType,
    unknown
};

enum class CambrelOscRemoteControl::VideoInLeaf : int
{
    name,
    source,
    subSource,
    standard,
    keyMode,
    keyAdvanced,
    bkgSource,
    sourceFile,
    chromaKeyColour,
    engineHue, // the first of the eleven engine values, in the bridges' order
    // engineHue is 9, so the engine values take 9 to 19 and this leaf is 20. The ten after
    // engineHue have no names of their own; ApplyVideoInLeaf catches them in its default branch.
    // Another engine value means a change here, in the key list and in the bridges' array
    // together.
    keyBypass = engineHue + 11,
    notKept, // a leaf the console reports that the state does not keep
    unknown
};

namespace {

// The leaf whose key is `field` in `keys`, else `unknown`.
template <typename Leaf>
Leaf leafNamed(const juce::String& field, const std::vector<juce::String>& keys)
{
    // The place in the list is cast straight to the leaf, so list and enum must keep the same
    // order: a field found at place 3 of the scene keys becomes borderSize. A place at or past the
    // end of the list means the field is not there.
    const auto k = indexOf(keys, field);
    return k < keys.size() ? static_cast<Leaf>(k) : Leaf::unknown;
}

// Video input leaves the console reports and the state does not keep.
const std::vector<juce::String> videoInNotKeptKeys {
    "colour_preset", "chroma_mask_left", "chroma_mask_right", "chroma_mask_top", "chroma_mask_bottom",
    "luma_min",      "luma_max",         "luma_min_smooth",   "luma_max_smooth",
};

// Cuts `prefix` off the front of `address`; false, and `address` left alone, without it.
bool cutPrefix(juce::String& address, const char* prefix)
{
    if (! address.startsWith(prefix))
        return false;
    // strlen counts bytes while substring counts characters, so the prefixes have to be plain
    // ASCII for the cut to fall in the right place.
    address = address.substring((int) std::strlen(prefix));
    return true;
}

} // namespace

// Tells a leaf the console is known to send from one that is unknown. Neither is stored, but
// notKept makes the message count as recognised, while unknown makes it count as not recognised.
CambrelOscRemoteControl::VideoInLeaf CambrelOscRemoteControl::VideoInLeafNamed(const juce::String& field)
{
    if (const auto leaf = leafNamed<VideoInLeaf>(field, videoInputKeys); leaf != VideoInLeaf::unknown)
        return leaf;
    return contains(videoInNotKeptKeys, field) ? VideoInLeaf::notKept : VideoInLeaf::unknown;
}

// Finds the route for the address in three steps, cheapest first: the two recent entries of one
// set, compared by character pointer alone; the map of kept routes, compared by text; and last
// RouteOf, which works the route out. The result is the route's own answer whether the message was
// recognised.
bool CambrelOscRemoteControl::OnOscMessage(const juce::OSCMessage& message)
{
    // The text delivered with the message, read in place; else the message's own address.
    const auto* delivered = Osc::deliveredAddressOf(message);
    // Declared in the function's own scope because `address` may refer to it, and `text` points
    // into the same characters until the end of the call.
    const juce::String own = delivered != nullptr ? juce::String() : message.getAddressPattern().toString();
    const juce::String& address = delivered != nullptr ? *delivered : own;
    // A received address shares its characters with the decoder's parsed address, and so with
    // the key its route was kept under: the same characters find the route without hashing.
    const char* const text = address.toRawUTF8();
    // The multiplication spreads the pointer's bits upwards and the shift keeps the top
    // recentRouteSetBits of them, so `set` runs from 0 to 2^recentRouteSetBits - 1 and its two
    // entries lie at 2 * set and 2 * set + 1. recentRouteSetBits must be at least 1, as a shift by
    // 64 is undefined.
    const auto set = (std::size_t) (((std::uint64_t) reinterpret_cast<std::uintptr_t>(text) * 0x9E3779B97F4A7C15ull) >> (64 - recentRouteSetBits));
    auto* recent = &recentRoutes[2 * set];
    if (recent[0].text == text)
        return (*recent[0].route)(message);
    // A hit in the second entry does not swap the two, so a hit writes nothing. The order within a
    // set is the order of insertion, not of last use.
    if (recent[1].text == text)
        return (*recent[1].route)(message);
    auto known = routes.find(address);
    if (known == routes.end())
    {
        auto route = RouteOf(address);
        // With the table full the route is still worked out and run, but not kept. This bounds the
        // memory that ever-changing addresses can take, at the price of working the route out
        // again for each such message.
        if (routes.size() >= maxRoutes)
            return route(message);
        known = routes.emplace(address, std::move(route)).first;
    }
    // Only the key's own characters are remembered: the key keeps them alive, so no other
    // text can come to lie at that place while the route is kept.
    if (known->first.toRawUTF8() == text)
    {
        // The newer entry moves down and the older one drops out. An entry points at the route
        // inside `routes`, so elements there must not move when others are added, and removing one
        // would require clearing its recent entry as well.
        recent[1] = recent[0];
        recent[0] = { text, &known->second };
    }
    return known->second(message);
}

// Names the addresses for which a newer report makes an older one worthless. "/showlist/" and
// "/wifiAPs/" give false because each of their messages adds to a list, and a skipped one would be
// a missing entry. "/device/name" gives true, "/device/pipLayout/type" false.
bool CambrelOscRemoteControl::ReportsLatestValueOnly(const juce::String& address)
{
    if (address == metersValuesAddress || address.startsWith("/ch/") || address.startsWith("/audioSource/")
        || address.startsWith("/audioMixer/"))
        return true;
    // A layout's type clears the elements that follow it one by one: not merged.
    return address.startsWith("/device/") && ! address.startsWith("/device/pipLayout/");
}

// Decides everything that depends on the address text alone, so that a kept route only reads
// arguments. What a route still needs of the address it captures by value, because the text passed
// in need not outlive this call.
CambrelOscRemoteControl::Route CambrelOscRemoteControl::RouteOf(const juce::String& address)
{
    // The letter after the first "/" picks the only checks that can match, in their order.
    const char* raw = address.toRawUTF8();
    // A text that does not begin with "/" gives 0 and ends in the default branch. For an empty
    // text raw[0] is the terminator, so raw[1] is not looked at.
    switch (raw[0] == '/' ? raw[1] : 0)
    {
        case 'm':
            if (address == metersValuesAddress)
                return routeRecognised; // the meters client reads them
            if (address == "/menuSelected")
                return routeToReport<&OscArgs::text>(reports->menuSelected);
            if (address == "/mediameta")
                return routeActing([this](const juce::OSCMessage& m) { mediaMetaDataBridge->OnOscMessage(m); });
            return routeUnknown;
        case 'd':
            if (address == targetLockedAddress)
                return routeActing([this](const juce::OSCMessage& m) { reports->targetLocked.take(static_cast<LockType>(integer(m, 0))); });
            // The number is the length of the prefix just tested, and the two must change
            // together: "/diskStatus/1/disk" leaves "1/disk". The same holds for the other
            // substring calls in the routes.
            if (address.startsWith("/diskStatus/"))
                return DiskStatusRoute(address.substring(12));
            if (address.startsWith("/device/"))
                return DeviceRoute(address.substring(8));
            return routeUnknown;
        case 's':
            // Compared whole, so it does not catch the leaves below "/show/". "/showlist/" does
            // not match "/show/" either, because the character after "show" differs.
            if (address == "/show")
                return routeActing([this](const juce::OSCMessage& m) { ApplyWholeShow(text(m, 0)); });
            if (address.startsWith("/show/"))
                return ShowRoute(address.substring(6));
            if (address.startsWith("/showlist/"))
                return routeActing([this, rest = address.substring(10)](const juce::OSCMessage& m) { ApplyShowList(rest, m); });
            // The console's word on these two selections is accepted and nothing is done with it.
            return address == "/selectHdmi" || address == "/selectScene" ? Route(routeRecognised) : Route(routeUnknown);
        case 'p':
            if (address == "/pipLayouts")
                return routeToReport<&OscArgs::text>(reports->pipLayoutsText);
            return routeUnknown;
        case 'v': return address.startsWith("/videoIn/") ? VideoInRoute(address.substring(9)) : Route(routeUnknown);
        case 'a':
            // The mixer binding is asked first. The route keeps the pointer it returns, so the
            // receiver has to stay in place for as long as the route is kept.
            if (const auto* receiver = audioMixerControl->receiverOf(address))
                return routeActing([receiver](const juce::OSCMessage& m) { (*receiver)(m); });
            // Whatever the mixer does not claim goes to the audio settings, which answer anew for
            // each message. Unlike a routeActing route, this one can therefore be kept and still
            // return false.
            return [this, address](const juce::OSCMessage& m) { return audioSettingsControl->OnOscMessage(address, m); };
        case 'l':
            // An empty function means the logs binding does not take the address.
            if (auto receiver = logsControl->ReceiverOf(address))
                return routeActing(std::move(receiver));
            return routeUnknown;
        case 'c': return address.startsWith("/ch/") ? Route(routeRecognised) : Route(routeUnknown);
        case 'w':
            if (address.startsWith("/wifiAPs/"))
                return routeActing([this, rest = address.substring(9)](const juce::OSCMessage& m) { ApplyWifiAccessPoint(rest, m); });
            return routeUnknown;
        case 'u':
            if (address == "/uiButtonMode")
                return routeActing([this](const juce::OSCMessage& m) { reports->uiButtonMode.take(static_cast<eButtonMode>(integer(m, 0))); });
            return routeUnknown;
        default: return routeUnknown;
    }
}

// Applies a complete show in two parts from a single parse: first the records through ZblShow,
// then the mixer part through cereal. Failing to read the mixer part does not undo the records.
void CambrelOscRemoteControl::ApplyWholeShow(const juce::String& xml)
{
    // Declared first and so destroyed last: sending stays off through both parts, including the
    // early returns and any exception that leaves the function. Otherwise the values being set
    // could go straight back to the console as changes.
    SendingOff off(out);
    // One parse serves both readers: the show's records, and the mixer part, which is written
    // out again for the mixer archive under the archive's root name.
    const char* utf8 = xml.toRawUTF8();
    const auto size = std::strlen(utf8);
    pugi::xml_document document;
    // The size is tested before the parser runs, so a text over the limit is never parsed. Taking
    // parse_doctype out of the flags keeps document type declarations out of the tree.
    const bool parsed = size <= ZblShow::maxFileBytes
                        && document.load_buffer(utf8, size, pugi::parse_default & ~pugi::parse_doctype, pugi::encoding_auto);
    {
        // The show is applied even when the text did not parse; ApplyShowXml then gets a ZblShow
        // into which nothing was read. The extra scope frees the show's records before the mixer
        // part is written out as text.
        ZblShow show;
        if (parsed)
            show.ReadChildren(document);
        ApplyShowXml(show);
    }
    if (! parsed)
        return;

    // The mixer part: the first "AudioMixer" after the root's first child element (text
    // before it is no element, and passed over in the search for it).
    const auto first = document.document_element().find_child([](pugi::xml_node n) { return n.type() == pugi::node_element; });
    if (! first)
        return;
    // The search begins after the first child element, so that element is never taken as the mixer
    // part whatever its name. Letter case is ignored: "audiomixer" matches too.
    for (auto e = first.next_sibling(); e; e = e.next_sibling())
    {
        if (e.type() != pugi::node_element || ! juce::String::fromUTF8(e.name()).equalsIgnoreCase("AudioMixer"))
            continue;
        // cereal's XML archive looks for a root element of this name. The rename alters the parsed
        // tree, which is harmless only because the show's records have been read by now.
        e.set_name("cereal");
        std::ostringstream text;
        e.print(text, "", pugi::format_raw, pugi::encoding_utf8);
        try
        {
            std::istringstream stream(text.str());
            cereal::XMLInputArchive archive(stream);
            loadAudioMixerXml(archive, *this);
        }
        catch (const cereal::Exception&)
        {
            // A mixer part that does not read is dropped; the rest of the show stays applied.
        }
        // Only the first mixer element counts; later ones are left unread, whether or not this one
        // could be read.
        break;
    }
}

// Builds the list of shows as one text with a line per message. The console sends "clear" to empty
// it and then one message per show, so a lost "clear" would append the new list to the old.
void CambrelOscRemoteControl::ApplyShowList(const juce::String& rest, const juce::OSCMessage& m)
{
    if (rest == "clear")
    {
        reports->showList.take({});
        return;
    }
    auto cursor = rest;
    // The number only has to be above 0; it does not place the entry. Lines stand in the order the
    // messages arrive, and a repeated number adds a second line.
    const int index = parseIntFromCursor(cursor);
    if (index <= 0)
        return;
    // Arguments "a", "b", "c", "d" become "a(b)[c][d]". Whoever reads showList has to take the
    // line apart by these same marks.
    const auto entry = text(m, 0) + "(" + text(m, 1) + ")[" + text(m, 2) + "][" + text(m, 3) + "]";
    auto list = showList.get();
    if (list.isNotEmpty())
        list << "\n";
    list << entry;
    reports->showList.take(list);
}

void CambrelOscRemoteControl::ApplyWifiAccessPoint(const juce::String& rest, const juce::OSCMessage& m)
{
    if (rest == "clear")
    {
        reports->wifiAccessPoints.take({});
        return;
    }
    // The end of a scan changes nothing in the list; it only raises the signal, after the networks
    // have come in one by one.
    if (rest == "scanComplete")
    {
        wifiScanComplete();
        return;
    }
    // The signal level is a percentage; a network reported outside it is not listed.
    const int percent = integer(m, 2);
    if (percent < 0 || percent > 100)
        return;
    WifiAccessPoint point;
    point.ssid = text(m, 0);
    // Only exactly 1 counts as connected, while any value but 0 counts as secured. Argument 3 is
    // not read, and neither is the number in the address, since networks are told apart by name.
    point.connected = integer(m, 1) == 1;
    // The state keeps the level as a fraction: 75 becomes 0.75.
    point.level = (float) (percent / 100.0);
    point.secured = integer(m, 4) != 0;
    AddWifiAccessPoint(point);
}

// Keeps one entry per network name. A known name is overwritten where it stands, so a repeated
// report does not reorder the list, and a new name goes to the end. Two access points that share a
// name share an entry, which shows the later report.
void CambrelOscRemoteControl::AddWifiAccessPoint(const WifiAccessPoint& point)
{
    auto list = wifiAccessPoints.get();
    bool found = false;
    for (auto& p : list)
        if (p.ssid == point.ssid)
        {
            p = point;
            found = true;
            break;
        }
    if (! found)
        list.push_back(point);
    // The work is done on a copy and handed over whole, so the property changes once per report.
    reports->wifiAccessPoints.take(list);
}

// ---- Show state ------------------------------------------------------------------------------

CambrelOscRemoteControl::Route CambrelOscRemoteControl::ShowRoute(const juce::String& rest)
{
    // `rest` is the address without "/show/": "/show/stream/3/name" arrives as "stream/3/name" and
    // goes on to StreamRoute as "3/name".
    if (rest.startsWith("stream/"))
        return StreamRoute(rest.substring(7));
    if (rest == "record")
        return routeToBridge<&OscArgs::flag>(recordBridge);
    if (rest == "recordEnabled")
        return routeToReport<&OscArgs::flag>(reports->recordEnabled);
    if (rest == "live")
        return routeToBridge<&OscArgs::flag>(liveBridge);
    if (rest == "liveEnabled")
        return routeToReport<&OscArgs::flag>(reports->liveEnabled);
    if (rest == "activeTimes")
        return routeActing([this](const juce::OSCMessage& m) {
            const auto streaming = text(m, 0);
            const auto recording = text(m, 1);
            // The message carries streaming first and recording second, while the stored pair
            // holds recording first.
            reports->activeTimes.take({ recording, streaming });
            // A time without letters: letter case plays no part, and the bytes compare alone.
            liveBridge->SetFromRemote(std::strcmp(streaming.toRawUTF8(), "00:00:00") != 0);
            // The on and off states of recording and streaming also follow from the times:
            // recording "00:01:12" sets the record switch on, and only the exact text "00:00:00"
            // sets it off. This corrects a switch whose own report was missed.
            recordBridge->SetFromRemote(std::strcmp(recording.toRawUTF8(), "00:00:00") != 0);
        });
    if (rest == "sceneTransitionStatus")
        return routeActing([this](const juce::OSCMessage& m) {
            reports->sceneTransitionStatus.take({ integer(m, 0), integer(m, 1), integer(m, 2), integer(m, 3) });
        });
    if (rest.startsWith("scene/"))
        return SceneRoute(rest.substring(6));
    if (rest.startsWith("MediaFiles/"))
        return MediaFilesRoute(rest.substring(11));
    if (rest.startsWith("OverlayFiles/"))
        return OverlayFilesRoute(rest.substring(13));
    if (rest == "transition")
        return routeActing([this](const juce::OSCMessage& m) {
            auto t = text(m, 0);
            // Both "none" and an empty text stand for the default transition here. For
            // "transition_data" it is the other way about: an empty text is turned into "none".
            transitionBridge->SetFromRemote(t.isEmpty() || t == "none" ? defaultTransitionName : t);
        });
    if (rest == "transition_data")
        return routeActing([this](const juce::OSCMessage& m) {
            auto t = text(m, 0);
            transitionDataBridge->SetFromRemote(t.isEmpty() ? juce::String("none") : t);
        });
    if (rest == "invert_wipe")
        return routeToBridge<&OscArgs::flag>(invertWipeBridge);
    // The time travels as text, not as an integer argument, hence the conversion.
    if (rest == "transition_time")
        return routeActing([this](const juce::OSCMessage& m) { transitionTimeBridge->SetFromRemote(atoiOf(text(m, 0))); });
    if (rest == "hdmiOut/1")
        return routeToBridge<&OscArgs::text>(hdmiOut1Bridge);
    if (rest == "hdmiOut/2")
        return routeToBridge<&OscArgs::text>(hdmiOut2Bridge);
    if (rest == "usbOut/1")
        return routeToBridge<&OscArgs::text>(usbOutBridge);
    if (rest == "switchingMode")
        return routeToBridge<&OscArgs::text>(switchingModeBridge);
    if (rest == "videoInRec")
        return routeToBridge<&OscArgs::flag>(videoInRecBridge);
    if (rest == "FtbEnable")
        return routeToBridge<&OscArgs::flag>(ftbEnableBridge);
    if (rest == "onAirMode")
        return routeToBridge<&OscArgs::text>(onAirModeBridge);
    // Known leaves of the show that the state does not follow. They are listed so that they count
    // as recognised instead of falling through to routeUnknown at the end.
    if (rest == "recordBitRate" || rest == "recordResolution" || rest == "audioRecord" || rest == "monitorLevel"
        || rest == "multiTrackMode" || rest == "previewGraticule" || rest == "current" || rest == "pgmcurrent"
        || rest == "pvwcurrent" || rest == "PgmScene")
        return routeRecognised;
    if (rest == "frameRate")
        return routeToBridge<&OscArgs::integer>(frameRateBridge);
    if (rest == "showfile")
        return routeActing([this](const juce::OSCMessage& m) {
            auto file = text(m, 0);
            // The stored name always carries the extension: "Sunday" becomes "Sunday.zblx", and
            // "Sunday.zblx" stays as it is. The comparison respects letter case.
            reports->showFile.take(file.endsWith(".zblx") ? file : file + ".zblx");
        });
    if (rest == "PvwScene")
        return routeActing([this](const juce::OSCMessage& m) { reports->pvwScene.take((int) atollOf(text(m, 0))); });
    // The two leaves share one route body; which report it writes is settled when the route is
    // made, so no text is compared per message.
    if (rest == "PgmOverlay" || rest == "PvwOverlay")
        return routeActing([&overlay = rest == "PgmOverlay" ? reports->pgmOverlay : reports->pvwOverlay](const juce::OSCMessage& m) {
            const int v = atoiOf(text(m, 0));
            // A number that is no overlay scene is stored as -1, so a reader can use any other
            // value as an index.
            overlay.take(inRange(v, numOverlayScenes) ? v : -1);
        });
    // Only exactly 1 means unsaved changes; other numbers count as none.
    if (rest == "unsavedScene")
        return routeActing([this](const juce::OSCMessage& m) { reports->unsavedScene.take(integer(m, 0) == 1); });
    // One message fills two properties: the path from argument 0 and its flag from argument 1. A
    // listener on the path runs before the flag is updated.
    if (rest == "mediaPath")
        return routeActing([this](const juce::OSCMessage& m) {
            reports->mediaPath.take(text(m, 0));
            reports->mediaPathFlag.take(integer(m, 1) == 1);
        });
    if (rest == "name")
        return routeActing([this](const juce::OSCMessage& m) {
            auto name = text(m, 0);
            showNameBridge->SetFromRemote(name.isEmpty() ? juce::String("Default") : name);
        });
    if (rest == "logoFile")
        return routeToBridge<&OscArgs::text>(logoBridge->fileBridge);
    if (rest == "logoEnable")
        return routeToBridge<&OscArgs::flag>(logoBridge->enableBridge);
    if (rest == "logoPosition")
        return routeActing([this](const juce::OSCMessage& m) {
            // Four corners; another number is no position, and the shown one stays.
            const int v = integer(m, 0);
            if (inRange(v, 4))
                logoBridge->positionBridge->SetFromRemote(static_cast<LogoJustification>(v));
        });
    return routeUnknown;
}

CambrelOscRemoteControl::Route CambrelOscRemoteControl::StreamRoute(const juce::String& rest)
{
    if (rest == "clear")
        return routeActing([this](const juce::OSCMessage&) {
            // streamsClearing is true for just as long as the indexes go to -1, so a listener
            // called by one of these changes can tell a clearing of the whole list from a change
            // of one profile.
            streamsClearing.set(true);
            for (auto& index : reports->streamIndex)
                index.take(-1);
            streamsClearing.set(false);
        });
    if (rest == "add" || rest == "delete")
        return routeUnknown;
    auto field = rest;
    // The number is read off the front and the cursor is left at the leaf: "3/name" gives n = 3
    // and field "name", which is slot 2.
    const int n = parseIntFromCursor(field);
    // Profiles the console numbers beyond the 25 the state holds are not taken.
    if (n <= 0 || n > numStreams)
        return routeUnknown;
    enum class Leaf { enabled, name, server, streamKey, other };
    // Settled once for the address, so that the route compares no texts when a message comes.
    const auto leaf = field == "enabled" ? Leaf::enabled
                    : field == "name"    ? Leaf::name
                    : field == "server"  ? Leaf::server
                    : field == "stream_key" ? Leaf::streamKey
                                            : Leaf::other;
    return routeActing([this, slot = n - 1, leaf](const juce::OSCMessage& m) {
        auto& set = *streamBridges[(size_t) slot];
        switch (leaf)
        {
            case Leaf::enabled: set.enabled->SetFromRemote(text(m, 0) == "true"); break;
            case Leaf::name: set.name->SetFromRemote(text(m, 0)); break;
            case Leaf::server: set.server->SetFromRemote(text(m, 0)); break;
            case Leaf::streamKey: set.streamKey->SetFromRemote(text(m, 0)); break;
            case Leaf::other: break;
        }
        // Any report about a profile marks its slot as in use, even one whose leaf is not known,
        // and so undoes the -1 of a clearing. It comes after the leaf is applied, so a listener on
        // the index already finds the new value in place.
        reports->streamIndex[(size_t) slot].take(slot);
    });
}

// ---- Scenes, media buttons, overlays, video inputs ------------------------------------------

CambrelOscRemoteControl::Route CambrelOscRemoteControl::SceneRoute(const juce::String& rest)
{
    auto field = rest;
    const int n = parseIntFromCursor(field);
    // A scene outside the show's own counts as recognised but is not written. Numbers start at 1
    // in the address and at 0 in `scenes`: "4/name" is scene 3, field "name".
    if (n < 1 || n > numShowScenes)
        return routeRecognised;
    const int scene = n - 1;
    if (const auto leaf = leafNamed<SceneLeaf>(field, sceneKeys); leaf != SceneLeaf::unknown)
        return routeActing([this, scene, leaf](const juce::OSCMessage& m) { ApplySceneLeaf(scene, leaf, text(m, 0)); });
    // "next_scene_type", "next_scene", "transition", "transition_time" and any other leaf:
    // taken, and nothing is kept.
    if (! field.startsWith("layer/"))
        return routeRecognised;
    auto layerField = field.substring(6);
    // Only the beginning is compared, so anything after "clear" is ignored. A layer address such
    // as "layer/2/source" goes on to LayerRoute as "2/source".
    if (layerField.startsWith("clear"))
        return routeActing([this, scene](const juce::OSCMessage&) { ResetLayers(scene); });
    return LayerRoute(scene, layerField);
}

CambrelOscRemoteControl::Route CambrelOscRemoteControl::LayerRoute(int scene, const juce::String& rest)
{
    // SceneRoute has checked the scene already, but ParseSceneLayerMessage passes its caller's
    // number straight in.
    if (! inRange(scene, numShowScenes))
        return routeUnknown;
    auto field = rest;
    const int layer = parseIntFromCursor(field);
    // A layer the scene does not have is taken, and nothing is written.
    if (layer < 1 || layer > Scene::numLayers)
        return routeRecognised;
    // The leaf may be unknown here; ApplyLayerLeaf then writes nothing and its result is not used.
    return routeActing([this, scene, layer = layer - 1, leaf = leafNamed<LayerLeaf>(field, layerKeys)](const juce::OSCMessage& m) {
        ApplyLayerLeaf(scene, layer, leaf, text(m, 0));
        // Any message for a layer marks the layer as present by giving it its own zero-based
        // index; ResetLayers puts the default index back. Set after the leaf, so that a listener
        // on the index finds the reported value already there.
        scenes[(size_t) scene].layers[(size_t) layer].layerIndex.set(layer);
    });
}

CambrelOscRemoteControl::Route CambrelOscRemoteControl::MediaFilesRoute(const juce::String& rest)
{
    auto field = rest;
    const int n = parseIntFromCursor(field);
    const auto leaf = leafNamed<MediaLeaf>(field, mediaKeys);
    // An unknown media leaf still counts as recognised, whereas an unknown video input leaf in
    // VideoInRoute does not.
    if (n < 1 || n > numMediaScenes || leaf == MediaLeaf::unknown)
        return routeRecognised;
    return routeActing([this, media = n - 1, leaf](const juce::OSCMessage& m) { ApplyMediaLeaf(media, leaf, text(m, 0)); });
}

CambrelOscRemoteControl::Route CambrelOscRemoteControl::OverlayFilesRoute(const juce::String& rest)
{
    auto field = rest;
    const int n = parseIntFromCursor(field);
    // The field is checked against the key list once, when the route is made, so ApplyRemoteValue
    // is only ever given a listed key from here.
    if (n < 1 || n > numOverlayScenes || ! contains(overlayKeys, field))
        return routeRecognised;
    return routeActing([this, overlay = (size_t) n - 1, field](const juce::OSCMessage& m) {
        overlaySceneBridges[overlay]->ApplyRemoteValue(field, text(m, 0));
    });
}

CambrelOscRemoteControl::Route CambrelOscRemoteControl::VideoInRoute(const juce::String& rest)
{
    auto field = rest;
    // "1/name" is input 0. A number of 0 becomes -1, which the range check below refuses.
    const int input = parseIntFromCursor(field) - 1;
    const auto leaf = VideoInLeafNamed(field);
    if (! inRange(input, numVideoSources) || leaf == VideoInLeaf::unknown)
        return routeUnknown;
    return [this, input, leaf](const juce::OSCMessage& m) { return ApplyVideoInLeaf(input, leaf, text(m, 0)); };
}

// ---- The parsers by family: the routes of one address, worked out and taken at once ----------

bool CambrelOscRemoteControl::ParseShowMessage(juce::String& address, const juce::OSCMessage& message)
{
    // The route is worked out, run once and dropped; it does not enter the table OnOscMessage
    // keeps. The caller's `address` loses its prefix even if the rest turns out to be unknown.
    // Without the prefix no route is made at all.
    return cutPrefix(address, "/show/") && ShowRoute(address)(message);
}

bool CambrelOscRemoteControl::ParseSceneMessage(juce::String& address, const juce::OSCMessage& message)
{
    // Expects an address already relieved of "/show/", as ParseShowMessage leaves it: it has to
    // begin with "scene/". The media and overlay parsers expect the same.
    return cutPrefix(address, "scene/") && SceneRoute(address)(message);
}

bool CambrelOscRemoteControl::ParseSceneLayerMessage(int scene, const juce::String& rest, const juce::OSCMessage& message)
{
    return LayerRoute(scene, rest)(message);
}

bool CambrelOscRemoteControl::ParseMediaFilesMessage(juce::String& address, const juce::OSCMessage& message)
{
    return cutPrefix(address, "MediaFiles/") && MediaFilesRoute(address)(message);
}

bool CambrelOscRemoteControl::ParseOverlayFilesMessage(juce::String& address, const juce::OSCMessage& message)
{
    return cutPrefix(address, "OverlayFiles/") && OverlayFilesRoute(address)(message);
}

bool CambrelOscRemoteControl::ParseVideoInMessage(juce::String& address, const juce::OSCMessage& message)
{
    return cutPrefix(address, "/videoIn/") && VideoInRoute(address)(message);
}

bool CambrelOscRemoteControl::ParseDeviceMessage(juce::String& address, const juce::OSCMessage& message)
{
    return cutPrefix(address, "/device/") && DeviceRoute(address)(message);
}

bool CambrelOscRemoteControl::ParseDiskStatusMessage(juce::String& address, const juce::OSCMessage& message)
{
    return cutPrefix(address, "/diskStatus/") && DiskStatusRoute(address)(message);
}

// Gives the layers of a scene the values of a newly made SceneLayer. The values are set one by one
// on the existing properties, so the bridges and listeners attached to them stay attached. The
// scene number is not checked here; SceneRoute does that.
void CambrelOscRemoteControl::ResetLayers(int scene)
{
    const SceneLayer fresh;
    for (auto& l : scenes[(size_t) scene].layers)
    {
        l.layerIndex.set(fresh.layerIndex.get());
        l.name.set(fresh.name.get());
        l.transform.set(fresh.transform.get());
        l.transformHold.set(fresh.transformHold.get());
        l.source.set(fresh.source.get());
    }
}

// The way in for callers that hold the field as text. A field that is not a scene key becomes
// SceneLeaf::unknown and gives false.
bool CambrelOscRemoteControl::SetSceneField(int scene, const juce::String& field, const juce::String& value)
{
    return ApplySceneLeaf(scene, leafNamed<SceneLeaf>(field, sceneKeys), value);
}

// The result says whether the leaf was recognised, not whether a value was stored: a border colour
// held back below still gives true.
bool CambrelOscRemoteControl::ApplySceneLeaf(int scene, SceneLeaf leaf, const juce::String& value)
{
    if (! inRange(scene, numShowScenes))
        return false;
    auto& b = *sceneBridges[(size_t) scene];
    switch (leaf)
    {
        case SceneLeaf::name: b.nameBridge->SetFromRemote(value); return true;
        // Layouts are counted from 1 in the text and from 0 in the state: "3" becomes 2. An empty
        // text means the first layout, so it must not go through the subtraction.
        case SceneLeaf::layout: b.layoutBridge->SetFromRemote(value.isEmpty() ? 0 : atoiOf(value) - 1); return true;
        case SceneLeaf::borderEnable: b.borderBridges->enableBridge->SetFromRemote(value == "true"); return true;
        case SceneLeaf::borderSize: b.borderBridges->sizeBridge->SetFromRemote(atoiOf(value)); return true;
        case SceneLeaf::borderColour:
            // While borderHold is set the local colour wins and the console's is dropped, not
            // stored for later. The text is hexadecimal with alpha first: "ff00ff00" is opaque
            // green.
            if (! scenes[(size_t) scene].borderHold.get())
                b.borderBridges->colourBridge->SetFromRemote(juce::Colour((juce::uint32) value.getHexValue32()));
            return true;
        case SceneLeaf::unknown: break;
    }
    return false;
}

bool CambrelOscRemoteControl::SetSceneLayerField(int scene, int layer, const juce::String& field, const juce::String& value)
{
    return ApplyLayerLeaf(scene, layer, leafNamed<LayerLeaf>(field, layerKeys), value);
}

// A layer's source comes as two leaves, the type and then the file, and only the second writes to
// the layer. The remaining leaves stand alone.
bool CambrelOscRemoteControl::ApplyLayerLeaf(int scene, int layer, LayerLeaf leaf, const juce::String& value)
{
    if (! inRange(scene, numShowScenes) || ! inRange(layer, Scene::numLayers))
        return false;
    auto& record = scenes[(size_t) scene].layers[(size_t) layer];
    auto& b = *sceneBridges[(size_t) scene]->layerBridges[(size_t) layer];
    switch (leaf)
    {
        // The type name is merely remembered, in one member shared by all scenes and layers. The
        // sourceFile leaf of the same layer must therefore come before another layer's source
        // leaf, or it is read with the wrong type.
        case LayerLeaf::source: lastSourceTypeName = value; return true;
        case LayerLeaf::sourceFile:
        {
            const auto type = sourceTypeOf(lastSourceTypeName);
            // Video inputs and media buttons are given by a number from 1: a video input with
            // value "2" gets index 1. Other types get index 0 and are told apart by the text,
            // which is handed on in either case.
            const bool numbered = type == MultiLayerSource::Type::videoInput || type == MultiLayerSource::Type::mediaButton;
            b.sourceBridge->SetFromRemote({ type, numbered ? atoiOf(value) - 1 : 0, value });
            return true;
        }
        case LayerLeaf::name: b.nameBridge->SetFromRemote(value); return true;
        case LayerLeaf::transform:
            // While transformHold is set, the console's transform is ignored so that it does not
            // overwrite the one held locally. The leaf still counts as recognised.
            if (! record.transformHold.get())
                b.transformBridge->SetFromRemote(parseTransformText(value));
            return true;
        case LayerLeaf::unknown: break;
    }
    return false;
}

bool CambrelOscRemoteControl::SetMediaSceneField(int media, const juce::String& field, const juce::String& value)
{
    return ApplyMediaLeaf(media, leafNamed<MediaLeaf>(field, mediaKeys), value);
}

bool CambrelOscRemoteControl::ApplyMediaLeaf(int media, MediaLeaf leaf, const juce::String& value)
{
    if (! inRange(media, numMediaScenes))
        return false;
    auto& b = *mediaSceneBridges[(size_t) media];
    // Reads one of the four media points. An empty text takes the default of its end: 0 for the
    // two in points and 1 for the two out points.
    const auto point = [&value](float empty) { return value.isEmpty() ? empty : (float) decimalOf(value); };
    switch (leaf)
    {
        case MediaLeaf::name: b.nameBridge->SetFromRemote(value); return true;
        case MediaLeaf::filePath: b.filePathBridge->SetFromRemote(value); return true;
        case MediaLeaf::mediaInStart: b.mediaInStartBridge->SetFromRemote(point(0.0f)); return true;
        case MediaLeaf::mediaInEnd: b.mediaInEndBridge->SetFromRemote(point(0.0f)); return true;
        case MediaLeaf::mediaOutStart: b.mediaOutStartBridge->SetFromRemote(point(1.0f)); return true;
        case MediaLeaf::mediaOutEnd: b.mediaOutEndBridge->SetFromRemote(point(1.0f)); return true;
        case MediaLeaf::pressMode: b.pressModeBridge->SetFromRemote(value.isEmpty() ? juce::String("toggle") : value); return true;
        case MediaLeaf::replay: b.replayBridge->SetFromRemote(value == "true"); return true;
        case MediaLeaf::nextSceneType:
        {
            // The two numbers come packed in 64 bits, the first member in the lower half and the
            // second in the upper: 0x0000000500000002 gives { 2, 5 }. Going through an unsigned
            // 32-bit value keeps the bits of a negative number, so a lower half of 0xffffffff
            // becomes -1.
            const auto packed = (std::uint64_t) quor::parseNameAtNumber(value, playModeNames());
            b.nextSceneTypeBridge->SetFromRemote(
                MediaPlayMode { (int) (std::uint32_t) (packed & 0xffffffffu), (int) (std::uint32_t) (packed >> 32) });
            return true;
        }
        case MediaLeaf::unknown: break;
    }
    return false;
}

bool CambrelOscRemoteControl::SetVideoSourceField(int input, const juce::String& field, const juce::String& value)
{
    return ApplyVideoInLeaf(input, VideoInLeafNamed(field), value);
}

// Returns false only for an input out of range or an unknown leaf. Named leaves return from the
// switch, and the engine values fall out of it to the shared code at the end.
bool CambrelOscRemoteControl::ApplyVideoInLeaf(int input, VideoInLeaf leaf, const juce::String& value)
{
    if (! inRange(input, numVideoSources))
        return false;
    auto& b = *videoInputBridges[(size_t) input];
    switch (leaf)
    {
        case VideoInLeaf::name: b.name->SetFromRemote(value); return true;
        // The source type is spread over this leaf and subSource. Neither text is enough alone, so
        // the bridge keeps both and works the type out from the pair.
        case VideoInLeaf::source: b.source->SetSourceText(value); return true;
        case VideoInLeaf::subSource: b.source->SetSubSourceText(value); return true;
        case VideoInLeaf::standard: reports->standard[(size_t) input].take(value); return true;
        case VideoInLeaf::keyMode: b.keyMode->SetFromRemote(value); return true;
        case VideoInLeaf::bkgSource: b.bkgSource->SetFromRemote(sourceTypeOf(value)); return true;
        case VideoInLeaf::keyAdvanced: b.keyAdvanced->SetFromRemote(value == "true"); return true;
        case VideoInLeaf::sourceFile: b.sourceFile->SetFromRemote(value); return true;
        case VideoInLeaf::chromaKeyColour: b.chromaKeyColour->SetFromRemote((std::uint32_t) value.getHexValue32()); return true;
        case VideoInLeaf::keyBypass: b.keyBypass->SetFromRemote(value == "true"); return true;
        case VideoInLeaf::notKept: return true;
        case VideoInLeaf::unknown: return false;
        default: break; // an engine value
    }
    // Every leaf outside the engine range has returned by now, so `k` lies between 0 and 10 and
    // fits the eleven bridges. Leaf 12, for example, gives 3, the key lift.
    const auto k = (int) leaf - (int) VideoInLeaf::engineHue;
    const auto f = (float) decimalOf(value);
    // A text that reads as an infinity or as no number is stored as 0, so the engine values stay
    // finite.
    b.engine[(size_t) k]->SetFromRemote(std::isfinite(f) ? f : 0.0f);
    return true;
}

// ---- Device settings and disk ----------------------------------------------------------------

CambrelOscRemoteControl::Route CambrelOscRemoteControl::DeviceRoute(const juce::String& rest)
{
    // `rest` is the address without "/device/". Exact names are tested first; several later tests
    // look only at how the rest begins.
    if (rest == "name")
        return routeToBridge<&OscArgs::text>(deviceNameBridge);
    if (rest == "timeReq" || rest == "brightness/display" || rest == "upgradeProgress")
        return routeRecognised;
    if (rest == "time_zone")
        return routeToBridge<&OscArgs::integer>(timeZoneBridge);
    if (rest == "time24H")
        return routeToBridge<&OscArgs::flag>(time24HBridge);
    if (rest == "timeDateTime")
        return routeActing([this](const juce::OSCMessage& m) {
            // A date whose fields lie outside the calendar's ranges (a year of -2147483648 would
            // overflow on the way to mktime) is not one: the shown date stays as it was.
            const int day = integer(m, 0), month = integer(m, 1), year = integer(m, 2);
            const int hour = integer(m, 3), minute = integer(m, 4), second = integer(m, 5);
            // The month counts from 0, as in std::tm, while the day counts from 1. A second of 60
            // is let through because std::tm allows for a leap second.
            if (day < 1 || day > 31 || month < 0 || month > 11 || year < 1900 || year > 9999 || hour < 0
                || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 60)
                return;
            std::tm t {};
            t.tm_mday = day;
            t.tm_mon = month;
            // std::tm counts years from 1900: 2024 is stored as 124.
            t.tm_year = year - 1900;
            t.tm_hour = hour;
            t.tm_min = minute;
            t.tm_sec = second;
            // A negative value lets mktime work out whether daylight saving applies. The fields
            // are read as local time in the time zone of this machine.
            t.tm_isdst = -1;
            const auto seconds = std::mktime(&t);
            // mktime gives seconds and juce::Time takes milliseconds. The widening to 64 bits
            // comes before the multiplication, so the product does not overflow.
            timeDateTimeBridge->SetFromRemote(juce::Time((juce::int64) seconds * 1000));
        });
    if (rest == "language")
        return routeToBridge<&OscArgs::text>(languageBridge);
    if (rest == "brightness/buttons")
        return routeActing([this](const juce::OSCMessage& m) { brightnessBridge->SetFromRemote((float) integer(m, 0)); });
    // Only the beginning is compared here and in the next two tests, so a longer address that
    // starts this way reaches the same bridge.
    if (rest.startsWith("fan"))
        return routeToBridge<&OscArgs::integer>(fanBridge);
    if (rest.startsWith("usb1Role"))
        return routeActing([this](const juce::OSCMessage& m) { usb1RoleBridge->SetFromRemote(static_cast<UsbRoleType>(integer(m, 0))); });
    if (rest.startsWith("updateMode"))
        return routeActing([this](const juce::OSCMessage& m) {
            updateModeBridge->SetFromRemote(static_cast<ZblUpdateMode>(integer(m, 0)));
        });
    if (rest.startsWith("wired/"))
    {
        if (rest.substring(6) != "status")
            return routeRecognised;
        return routeActing([this](const juce::OSCMessage& m) {
            auto& r = *reports;
            // An address of 0 means there is no wired connection, and the three texts are emptied.
            // In both branches the status is set last, so a listener on it finds the texts already
            // matching.
            if (integer(m, 0) != 0)
            {
                r.wiredIpAddress.take(dottedAddress(integer(m, 0)));
                r.wiredSubnet.take(dottedAddress(integer(m, 1)));
                r.wiredGateway.take(dottedAddress(integer(m, 2)));
                wiredStatusBridge->SetFromRemote(ConnectionStatus::connected);
            }
            else
            {
                r.wiredIpAddress.take({});
                r.wiredSubnet.take({});
                r.wiredGateway.take({});
                wiredStatusBridge->SetFromRemote(ConnectionStatus::disconnected);
            }
        });
    }
    if (rest.startsWith("wifi/"))
    {
        if (rest.substring(5) != "status")
            return routeRecognised;
        return routeActing([this](const juce::OSCMessage& m) {
            // Through the bridge: the console's own state is not sent back to it.
            wifiEnabledBridge->SetFromRemote(m.size() >= 8 && integer(m, 7) == 1);
            const auto ssid = text(m, 6);
            auto& r = *reports;
            auto status = ConnectionStatus::disconnected;
            // Still acquiring an address takes precedence over an address in argument 0: the
            // network name is shown, but the address stays empty until the console reports that
            // acquiring is over.
            if (integer(m, 5) == 1)
            {
                r.wifiIpAddress.take({});
                r.wifiNetworkName.take(ssid);
                status = ConnectionStatus::acquiringAddress;
            }
            else if (integer(m, 0) != 0)
            {
                r.wifiIpAddress.take(dottedAddress(integer(m, 0)));
                r.wifiNetworkName.take(ssid);
                status = ConnectionStatus::connected;
            }
            else
            {
                r.wifiIpAddress.take({});
                r.wifiNetworkName.take({});
            }
            // Last for the same reason as the wired status: the address and the name are in place
            // before the status changes.
            wifiStatusBridge->SetFromRemote(status);
        });
    }
    if (rest.startsWith("bt"))
    {
        const auto tail = rest.substring(2);
        // The tail only has to contain the word, and "status" is looked for before "discover", so
        // a tail with both counts as a status.
        if (tail.contains("status"))
            return routeActing([this](const juce::OSCMessage& m) {
                // The text is argument 1, but it is shown only if argument 0 is not empty. The
                // code in argument 2 is taken in either case.
                reports->btStatusText.take(text(m, 0).isNotEmpty() ? text(m, 1) : juce::String());
                reports->btStatusCode.take(text(m, 2));
            });
        if (tail.contains("discover"))
            return routeToBridge<&OscArgs::flag>(btDiscoverBridge);
        return routeRecognised;
    }
    if (rest.startsWith("buttons/"))
    {
        auto tail = rest.substring(8);
        if (tail == "numColumns")
            return routeRecognised;
        // The button number is not checked here but in the routes below, when a message comes.
        const int k = parseIntFromCursor(tail);
        if (tail == "colour")
            return [this, k](const juce::OSCMessage& m) {
                // Besides skipping buttons that do not exist, this test keeps `k` within the
                // vector of reports.
                if (panelButtonAt(k) != nullptr)
                    reports->buttonColour[(size_t) k].take(integer(m, 0));
                return true;
            };
        if (tail == "flash")
            return [this, k](const juce::OSCMessage& m) {
                if (panelButtonAt(k) != nullptr)
                    reports->buttonFlash[(size_t) k].take(flag(m, 0));
                return true;
            };
        // A button the console does not have is taken whatever the leaf.
        const bool named = tail == "name";
        // For an existing button only "name" is recognised among the remaining leaves, and nothing
        // is stored for it.
        return [this, k, named](const juce::OSCMessage&) { return named || panelButtonAt(k) == nullptr; };
    }
    if (rest.startsWith("pipLayout/"))
    {
        auto tail = rest.substring(10);
        if (tail == "type")
            return routeActing([this](const juce::OSCMessage& m) {
                // Layout types count from 1 on the console and from 0 in the state; a message
                // without an integer gives -1.
                pipLayoutTypeBridge->SetFromRemote(hasInteger(m, 0) ? integer(m, 0) - 1 : -1);
                // A new type empties the elements, since those of the former layout no longer
                // apply. The type therefore has to arrive before its elements.
                reports->pipLayout.take({});
            });
        if (tail == "element")
            return routeRecognised;
        // "3/element" gives n = 3 and leaves "element"; the element is stored under key 2.
        const int n = parseIntFromCursor(tail);
        if (n <= 0)
            return routeUnknown;
        if (tail != "element")
            return routeRecognised;
        return routeActing([this, n](const juce::OSCMessage& m) {
            // Elements arrive one per message, so the map is copied, given this entry and handed
            // back whole. A repeated number replaces its earlier element.
            auto map = pipLayout.get();
            map[n - 1] = PipLayoutElement { sourceTypeOf(text(m, 0)), text(m, 1) };
            reports->pipLayout.take(map);
        });
    }
    // Known families of device addresses that the state does not keep; anything beyond them is
    // unknown.
    if (rest.startsWith("leds/") || rest.startsWith("HP") || rest.startsWith("MON_VOL"))
        return routeRecognised;
    return routeUnknown;
}

CambrelOscRemoteControl::Route CambrelOscRemoteControl::DiskStatusRoute(const juce::String& rest)
{
    // The card is reported absent first and its details emptied afterwards, so a listener never
    // finds a present card without its name.
    if (rest == "clear")
        return routeActing([this](const juce::OSCMessage&) {
            auto& r = *reports;
            r.sdCardPresent.take(false);
            r.sdCardName.take({});
            r.sdCardSize1.take(0);
            r.sdCardSize2.take(0);
        });
    auto field = rest;
    const int n = parseIntFromCursor(field);
    // The disk's number only has to be other than 0. Which disk is meant is decided by argument 0
    // when the message comes, and disks other than "uSD" are passed over but still count as
    // recognised.
    if (n == 0 || field != "disk")
        return routeUnknown;
    return routeActing([this](const juce::OSCMessage& m) {
        if (text(m, 0) != "uSD")
            return;
        auto& r = *reports;
        r.sdCardName.take(text(m, 1));
        r.sdCardSize1.take((std::uint64_t) atollOf(text(m, 2)));
        r.sdCardSize2.take((std::uint64_t) atollOf(text(m, 3)));
        // Set last, the reverse of the clearing above, so that a listener on sdCardPresent finds
        // the name and both sizes already filled in.
        r.sdCardPresent.take(true);
    });
}

/*
 * Turns changes of a console's record into OSC messages and page requests into commands, all
 * leaving through `out`. The constructor ties record properties to bridges, each holding the
 * property, its allowed domain and the function that sends a change, and connects the request
 * signals to member functions kept in `commandSlots`. Indexes are 0-based in the record and go out
 * 1-based in addresses and arguments. Where one command changes several things, the handler sends
 * it and then updates the record through SetFromRemote, which does not send. Teardown stops
 * incoming messages first, then requests, then bridges, while the record and the connection still
 * exist.
 */
#include "videoconsole/remote/CambrelOscRemoteControl.h"

#include "videoconsole/model/CambrelDomains.h"
#include "videoconsole/remote/AudioMixerOscRemoteControl.h"

#include <ctime>

using namespace CambrelText;
namespace D = CambrelDomains;

namespace {

// Stores a value without telling any listener.
template <typename P, typename T>
void setWithoutNotice(P& property, const T& value)
{
    // Both signals are blocked before the value is stored, because a property tells its listeners
    // through `changing` as well as `changed`; blocking one would still let the other through.
    property.changing.block();
    property.changed.block();
    property.set(value);
    property.changed.unblock();
    property.changing.unblock();
}

// The name a file is shown under: its path without the extension; empty without a ".".
juce::String displayNameOf(const juce::String& path)
{
    // The last dot counts, so "clips/intro.final.mov" gives "clips/intro.final": folders stay in
    // the name and just the final extension goes.
    const int dot = path.lastIndexOfChar('.');
    return dot < 0 ? juce::String() : path.substring(0, dot);
}

// The transform a newly assigned overlay starts with: a value-initialised TransformInfo, so its
// numbers are the defaults of that type.
CambrelInfo::TransformInfo fullFrame()
{
    return {};
}

// Writes a value that the remote control chooses itself and sends it once. A page's copy linked
// to this record gives every change back with forceSet, which would run the bridge again: the
// bridge waits while the value travels, and sends it after when the property told a change.
template <typename T, typename U>
void setAndSendOnce(OSCPropertyBridge<T, U>& bridge, const T& value, bool always = false)
{
    // Declared outside the inner block because it must outlive the temporary listener and still be
    // readable after the bridge has been unblocked.
    bool changed = false;
    {
        // A temporary listener notes whether the property announced a change. It disconnects at
        // the end of the block, so it never sees later changes.
        sigslot::scoped_connection seen(bridge.property.changed.connect([&changed](const T&) { changed = true; }));
        // Only the bridge's own slot is held back; pages and linked copies still hear the change
        // while it travels.
        sigslot::connection_blocker blocked(bridge.propertyConnection);
        if (always)
            bridge.property.setAlways(value);
        else
            bridge.property.set(value);
    }
    // Sending is done by hand, once, after the blocker is gone. A value the property did not
    // announce sends nothing, which is why callers pass `always` for values the console must get
    // even if the record may already hold them.
    if (changed)
        bridge.OnPropertyChanged(value);
}

} // namespace

namespace {

// Takes the options by value, so the caller's copy is left as it was.
Osc::TcpConnection::Options mergingLatestValues(Osc::TcpConnection::Options options)
{
    // A filter supplied by the caller wins; the class's own one fills in when none was given.
    if (! options.latestValueOnly)
        options.latestValueOnly = &CambrelOscRemoteControl::ReportsLatestValueOnly;
    return options;
}

} // namespace

// `out` is a reference, so a connection passed as `sendThrough` must outlive this object.
// `connection` is declared before `out` in the class and is therefore already built when `out` may
// be bound to it.
CambrelOscRemoteControl::CambrelOscRemoteControl(Osc::TcpConnection::Options options, Osc::Connection* sendThrough)
    : connection(mergingLatestValues(std::move(options))), out(sendThrough != nullptr ? *sendThrough : connection)
{
    // The log never holds a pass phrase or a stream key, sent or received (the whole show carries
    // the stream keys).
    connection.setRedactedPrefixes({ "/wifiAPs/connect", "/show" });
    // A separate sending connection has its own list of redacted prefixes, so it needs the same
    // one; otherwise outgoing keys would show in its log.
    if (&out != &connection)
        out.setRedactedPrefixes({ "/wifiAPs/connect", "/show" });

    BuildReports();
    BuildDeviceBridges();
    BuildVideoInputBridges();
    for (int n = 0; n < numShowScenes; ++n)
        sceneBridges.push_back(std::make_unique<SceneBridge>(scenes[(size_t) n], n, out));
    // The scratch scene lies outside the loop over the show's scenes and is given 999 as its
    // number instead of its index in `scenes`.
    extraSceneBridge = std::make_unique<SceneBridge>(scenes[(size_t) scratchSceneIndex], 999, out);
    BuildSceneCommands();
    BuildMediaAndOverlayCommands();
    BuildShowBridges();

    // These helpers get references to parts of the record and to `out`, so what they send takes
    // the same way out as the messages built here.
    audioMixerControl = std::make_unique<AudioMixerOscRemoteControl>(audioSources, levorix, audioDelay, out);
    audioSettingsControl = std::make_unique<AudioSettingsOscRemoteControl>(mixerSettings, out);
    autoSwitchingControl = std::make_unique<AutoSwitchingOscRemoteControl>(autoSwitching, out);
    logsControl = std::make_unique<CambrelLogsOsc>(logs, out);

    BuildStreams();

    // Kept apart from `commandSlots` so that the destructor can cut off incoming messages before
    // anything they write to is taken down.
    receiveSlot = connection.messageReceived.connect([this](const juce::OSCMessage& m) { OnOscMessage(m); });
    commandSlots.emplace_back(timeRequest.connect(&CambrelOscRemoteControl::OnTimeRequest, this));
    commandSlots.emplace_back(refreshRequest.connect(&CambrelOscRemoteControl::OnRefreshRequest, this));

    BuildNetwork();

    mediaMetaDataBridge = std::make_unique<MediaMetaDataBridge>(mediaMetaData, D::mediaMetaData, out);
    logoBridge = std::make_unique<LogoBridge>(logo, out);

    commandSlots.emplace_back(showRequest.connect(&CambrelOscRemoteControl::OnShowRequest, this));
    commandSlots.emplace_back(pipLayoutsRequest.connect(&CambrelOscRemoteControl::OnPipLayoutsRequest, this));
    commandSlots.emplace_back(loadShowRequest.connect(&CambrelOscRemoteControl::OnLoadShowRequest, this));
}

CambrelOscRemoteControl::~CambrelOscRemoteControl()
{
    // Must come first: a message arriving later would be routed to bridges that are being removed.
    receiveSlot.disconnect();
    // Requests go next, since several handlers dereference bridges without testing them for null.
    commandSlots.clear();
    // From here on members are released in the reverse of their declaration order, last declared
    // first.
    reports.reset();
    logoBridge.reset();
    mediaMetaDataBridge.reset();
    // Popping from the back gives a fixed order, last profile first, which clearing a vector does
    // not promise. Inside a set the bridges also go in the reverse of the order they were built
    // in.
    while (! streamBridges.empty())
    {
        auto& set = *streamBridges.back();
        set.quality.reset();
        set.streamKey.reset();
        set.server.reset();
        set.name.reset();
        set.enabled.reset();
        streamBridges.pop_back();
    }
    logsControl.reset();
    autoSwitchingControl.reset();
    audioSettingsControl.reset();
    audioMixerControl.reset();
    btDiscoverBridge.reset();
    wiredStatusBridge.reset();
    wifiStatusBridge.reset();
    wifiEnabledBridge.reset();
    transitionTimeBridge.reset();
    invertWipeBridge.reset();
    transitionDataBridge.reset();
    transitionBridge.reset();
    onAirModeBridge.reset();
    liveBridge.reset();
    recordBridge.reset();
    ftbEnableBridge.reset();
    videoInRecBridge.reset();
    frameRateBridge.reset();
    usbOutBridge.reset();
    hdmiOut2Bridge.reset();
    hdmiOut1Bridge.reset();
    switchingModeBridge.reset();
    while (! overlaySceneBridges.empty())
        overlaySceneBridges.pop_back();
    while (! mediaSceneBridges.empty())
        mediaSceneBridges.pop_back();
    extraSceneBridge.reset();
    while (! sceneBridges.empty())
        sceneBridges.pop_back();
    while (! videoInputBridges.empty())
        videoInputBridges.pop_back();
    usb1RoleBridge.reset();
    updateModeBridge.reset();
    pipLayoutTypeBridge.reset();
    fanBridge.reset();
    brightnessBridge.reset();
    timeZoneBridge.reset();
    time24HBridge.reset();
    timeDateTimeBridge.reset();
    languageBridge.reset();
    deviceNameBridge.reset();
    showNameBridge.reset();
    // `connection` closes next, waiting at most 2000 ms for its receive thread.
}

// ---- Requests ------------------------------------------------------------------------------
//
// The pages' requests are member functions rather than lambdas: the slots of one signature are
// then one type, compiled once, however many requests share it.

void CambrelOscRemoteControl::OnTimeRequest()
{
    // A bare address is the whole request. The answer is not returned here; it arrives later as a
    // message of its own through OnOscMessage.
    Send("/device/timeGet");
}

void CambrelOscRemoteControl::OnRefreshRequest()
{
    Send("/device/refresh");
}

void CambrelOscRemoteControl::OnShowRequest()
{
    Send("/show");
}

void CambrelOscRemoteControl::OnPipLayoutsRequest()
{
    // The answer must count as a change even when it repeats the last one.
    setWithoutNotice(pipLayoutsText, juce::String());
    Send("/pipLayouts");
}

void CambrelOscRemoteControl::OnLoadShowRequest(juce::String name)
{
    // This name is reserved: it selects the console's default show through an address of its own,
    // so a stored show called the same cannot be loaded by name. Any other name, say "Gala", goes
    // as two strings, an empty one and then "Gala".
    if (name == "__DefaultShow__")
        Send("/show/loaddefault");
    else
        SendStrings("/show/load", { juce::String(), name });
}

// ---- Sending ---------------------------------------------------------------------------------

void CambrelOscRemoteControl::Send(const juce::OSCMessage& message)
{
    // The other send helpers of this class end here, which makes it the one place to change how
    // its own messages leave.
    out.SendMessage(message);
}

void CambrelOscRemoteControl::Send(const juce::String& address)
{
    // JUCE throws a format error for an address that is not a valid pattern, so addresses must
    // start with "/" and hold no spaces.
    Send(juce::OSCMessage(juce::OSCAddressPattern(address)));
}

void CambrelOscRemoteControl::SendInts(const juce::String& address, std::initializer_list<int> values)
{
    // The arguments keep the order of the list. Flags have to be turned into 0 or 1 by the caller,
    // as everything here goes as a 32-bit integer.
    juce::OSCMessage m { juce::OSCAddressPattern(address) };
    for (int v : values)
        m.addInt32(v);
    Send(m);
}

void CambrelOscRemoteControl::SendStrings(const juce::String& address, std::initializer_list<juce::String> values)
{
    // An empty string still counts as an argument and keeps its place; removing a file relies on
    // this by sending two of them.
    juce::OSCMessage m { juce::OSCAddressPattern(address) };
    for (const auto& v : values)
        m.addString(v);
    Send(m);
}

void CambrelOscRemoteControl::SendButton(int button, int state)
{
    // A number outside 0 to numPanelButtons - 1 is dropped silently, with no message and no error.
    if (! inRange(button, numPanelButtons))
        return;
    // Any non-zero state counts as pressed, so 127 goes out as 1.
    SendInts("/device/button", { button, state != 0 ? 1 : 0 });
}

// ---- Device settings -------------------------------------------------------------------------

void CambrelOscRemoteControl::BuildDeviceBridges()
{
    showNameBridge = std::make_unique<OSCPropertyBridge<juce::String, juce::String>>(
        showName, D::text, [this](juce::String v) { Send(oscText("/show/name", v)); });
    deviceNameBridge = std::make_unique<OSCPropertyBridge<juce::String, juce::String>>(
        deviceName, D::text, [this](juce::String v) { Send(oscText("/device/name", v)); });
    takeNamesOnOneLine(*showNameBridge);
    takeNamesOnOneLine(*deviceNameBridge);
    // The console speaks of languages by text, hence the second type argument. The same table
    // gives the text to send and is handed to the bridge for text coming in.
    languageBridge = std::make_unique<OSCPropertyBridge<LanguageType, juce::String>>(
        language, D::language, [this](LanguageType v) { Send(oscText("/device/language", textOf(languageNames, v))); }, &languageNames);
    timeDateTimeBridge = std::make_unique<OSCPropertyBridge<juce::Time, juce::Time>>(timeDateTime, D::timeDateTime, [this](juce::Time v) {
        // Whole seconds, with the milliseconds cut off: 90500 ms becomes 90 s.
        const std::time_t seconds = (std::time_t) (v.toMilliseconds() / 1000);
        // The fields are worked out in the time zone of the machine this runs on. localtime_r
        // fills a local struct rather than a shared one, so other threads cannot overwrite it.
        std::tm local {};
        if (localtime_r(&seconds, &local) == nullptr)
        {
            // When the time cannot be converted the message still goes, with every field zero
            // except the year, which becomes 1900, and the seconds, which are computed separately.
            local = {};
            local.tm_year = 0;
        }
        // tm_year counts from 1900, so 100 goes as 2000, while tm_mon goes as it is, with January
        // as 0. The seconds come from the count itself: 90 s gives 30.
        SendInts("/device/timeDateTime", { local.tm_mday, local.tm_mon, local.tm_year + 1900, local.tm_hour, local.tm_min,
                                           (int) (seconds % 60) });
    });
    time24HBridge = std::make_unique<OSCPropertyBridge<bool, bool>>(time24H, D::flag, [this](bool v) { SendInts("/device/time24H", { v ? 1 : 0 }); });
    timeZoneBridge = std::make_unique<OSCPropertyBridge<int, int>>(timeZone, D::timeZone, [this](int v) { SendInts("/device/time_zone", { v }); });
    // The value is tested before the cast, because converting a float that an int cannot hold is
    // undefined behaviour. 47.9 goes as 47 and NaN as 0, and the one property drives both the
    // display and the buttons.
    brightnessBridge = std::make_unique<OSCPropertyBridge<float, float>>(brightness, D::brightness, [this](float v) {
        // Truncated toward zero; a value no int can hold goes as 0.
        const int level = std::isfinite(v) && std::abs(v) < 2.0e9f ? (int) v : 0;
        SendInts("/device/brightness/display", { level });
        SendInts("/device/brightness/buttons", { level });
    });
    fanBridge = std::make_unique<OSCPropertyBridge<int, int>>(fan, D::fan, [this](int v) { SendInts("/device/fan", { v }); });
    // The enumerator's number is what travels, so reordering or inserting values in UsbRoleType
    // changes what the console is told. The same holds for the update mode below.
    usb1RoleBridge = std::make_unique<OSCPropertyBridge<UsbRoleType, UsbRoleType>>(
        usb1Role, D::usb1Role, [this](UsbRoleType v) { SendInts("/device/usb1Role", { (int) v }); });
    // Held from 0 in the record and sent from 1: type 0 goes as 1.
    pipLayoutTypeBridge = std::make_unique<OSCPropertyBridge<int, int>>(
        pipLayoutType, D::pipLayoutType, [this](int v) { SendInts("/device/pipLayout/type", { v + 1 }); });
    updateModeBridge = std::make_unique<OSCPropertyBridge<ZblUpdateMode, ZblUpdateMode>>(
        updateMode, D::updateMode, [this](ZblUpdateMode v) { SendInts("/device/updateMode", { (int) v }); });

    commandSlots.emplace_back(pipLayoutElementRequest.connect(&CambrelOscRemoteControl::OnPipLayoutElementRequest, this));
}

void CambrelOscRemoteControl::OnPipLayoutElementRequest(std::pair<int, PipLayoutElement> request)
{
    const auto& [index, element] = request;
    // The largest int is refused along with negatives because index + 1 below would overflow.
    // There is no other upper limit here.
    if (index < 0 || index == std::numeric_limits<int>::max())
        return;
    // Index 2 addresses "/device/pipLayout/3/element", with the source type's text first and the
    // source text second.
    SendStrings("/device/pipLayout/" + juce::String(index + 1) + "/element",
                { sourceTypeText(element.sourceType), element.sourceText });
    // The property holds the whole map, so it is copied, changed and set again; changing an entry
    // in place would tell no listener. An index not yet in the map is added.
    auto map = pipLayout.get();
    map[index] = element;
    pipLayout.set(map);
}

// ---- Video inputs ----------------------------------------------------------------------------

void CambrelOscRemoteControl::BuildVideoInputBridges()
{
    // These names, the property pointers and the domains further down are three parallel lists
    // matched by position. An entry added, removed or moved in one must be treated alike in the
    // others, or a value is sent under another's name or checked against another's range.
    static const char* const engineLeaves[] { "eng_hue",       "eng_a",      "eng_b",      "eng_key_lift",
                                              "eng_key_gain",  "eng_luma_sup", "eng_luma_comp", "eng_mask_x",
                                              "eng_mask_y",    "eng_mask_w", "eng_mask_h" };
    for (int n = 0; n < numVideoSources; ++n)
    {
        auto& v = videoSources[(size_t) n];
        auto set = std::make_unique<VideoInputBridgeSet>();
        // Captured by value and copied into each bridge below, since this local ends with the loop
        // pass while the bridges live on. Input 0 sends to "/videoIn/1/", and each field goes as
        // text.
        const auto send = [this, n](const juce::String& leaf, const juce::String& text) {
            Send(oscText("/videoIn/" + juce::String(n + 1) + "/" + leaf, text));
        };
        set->name = std::make_unique<OSCPropertyBridge<juce::String, juce::String>>(v.name, D::text, [send](juce::String t) { send("name", t); });
        takeNamesOnOneLine(*set->name);
        // One value in the record is two on the wire: it is split into a source and a sub-source,
        // sent as separate messages with the source first.
        set->source = std::make_unique<VideoSourceTypeBridge>(v.sourceType, D::sourceType, [send](VideoSourceType t) {
            const auto [source, sub] = VideoSourceTypeBridge::textsOf(t);
            send("source", source);
            send("sub_source", sub);
        });
        set->keyMode = std::make_unique<OSCPropertyBridge<KeyModeType, juce::String>>(
            v.keyMode, D::keyMode, [send](KeyModeType t) { send("key_mode", textOf(keyModeNames, t)); }, &keyModeNames);
        set->bkgSource = std::make_unique<OSCPropertyBridge<MultiLayerSource::Type, MultiLayerSource::Type>>(
            v.bkgSource, D::bkgSource, [send](MultiLayerSource::Type t) { send("bkg_source", sourceTypeText(t)); });
        set->keyAdvanced = std::make_unique<OSCPropertyBridge<bool, bool>>(v.keyAdvanced, D::flag, [send](bool b) { send("key_advanced", boolText(b)); });
        set->sourceFile = std::make_unique<OSCPropertyBridge<juce::String, juce::String>>(
            v.sourceFile, D::text, [send](juce::String t) { send("source_file", t); });
        // Widening from unsigned keeps a colour with its top bit set positive. The text has no
        // leading zeros: 0xff00ff00 goes as "ff00ff00", 0x0000ff00 as "ff00".
        set->chromaKeyColour = std::make_unique<OSCPropertyBridge<std::uint32_t, std::uint32_t>>(
            v.chromaKeyColour, D::chromaKeyColour, [send](std::uint32_t c) { send("chroma_key_colour", juce::String::toHexString((juce::int64) c)); });
        FloatProperty* engine[] { &v.engHue,      &v.engA,      &v.engB,     &v.engKeyLift, &v.engKeyGain, &v.engLumaSup,
                                  &v.engLumaComp, &v.engMaskX, &v.engMaskY, &v.engMaskW,   &v.engMaskH };
        const Domain<float>* engineDomains[] { &D::engHue,      &D::engA,     &D::engB,     &D::engKeyLift,
                                               &D::engKeyGain,  &D::engLumaSup, &D::engLumaComp, &D::engMaskX,
                                               &D::engMaskY,    &D::engMaskW, &D::engMaskH };
        // The size of `engine` sets the number of passes, so it must not exceed the eleven entries
        // of the lists above.
        for (size_t k = 0; k < set->engine.size(); ++k)
        {
            // Each lambda keeps its own copy of the name, because `k` has moved on by the time a
            // value is sent.
            const juce::String leaf = engineLeaves[k];
            set->engine[k] = std::make_unique<OSCPropertyBridge<float, float>>(*engine[k], *engineDomains[k],
                                                                                [send, leaf](float f) { send(leaf, numberText(f)); });
        }
        set->keyBypass = std::make_unique<OSCPropertyBridge<bool, bool>>(v.engKeyBypass, D::flag, [send](bool b) { send("eng_key_bypass", boolText(b)); });
        videoInputBridges.push_back(std::move(set));
    }
}

// ---- Scene commands --------------------------------------------------------------------------

void CambrelOscRemoteControl::BuildSceneCommands()
{
    commandSlots.emplace_back(templateSceneRequest.connect(&CambrelOscRemoteControl::OnTemplateScene, this));
    commandSlots.emplace_back(customSceneRequest.connect(&CambrelOscRemoteControl::OnCustomScene, this));
    commandSlots.emplace_back(clearSceneRequest.connect(&CambrelOscRemoteControl::OnClearScene, this));
    commandSlots.emplace_back(moveSceneRequest.connect(&CambrelOscRemoteControl::OnMoveScene, this));
}

void CambrelOscRemoteControl::OnClearScene(int n)
{
    // The record is not touched here; the scene changes in it when the console reports the result.
    if (inRange(n, numShowScenes))
        SendInts("/show/clearScene", { n + 1 });
}

void CambrelOscRemoteControl::OnMoveScene(std::pair<int, int> move)
{
    // Both ends must exist, otherwise nothing is sent. Moving 0 to 3 goes as 1 and 4, and the
    // record keeps its order until the console reports the new one.
    if (inRange(move.first, numShowScenes) && inRange(move.second, numShowScenes))
        SendInts("/show/moveScene", { move.first + 1, move.second + 1 });
}

namespace {

// Scene 0 is "SCENE A" and scene 2 "SCENE C". The letter is 'A' plus the index, so an index above
// 25 would run past 'Z'.
juce::String defaultSceneName(int n)
{
    return "SCENE " + juce::String::charToString((juce::juce_wchar) ('A' + n));
}

} // namespace

// Builds a two-layer scene on the console and in the record side by side: name, layers, layout,
// first layer's transform, border, and last the switch to the scene.
void CambrelOscRemoteControl::OnTemplateScene(int n)
{
    if (! inRange(n, numShowScenes))
        return;
    auto& scene = scenes[(size_t) n];
    auto& b = *sceneBridges[(size_t) n];
    // The new layer goes with an empty string as its second argument; its settings follow in
    // messages of their own.
    const auto addLayer = [this, n] {
        juce::OSCMessage m { juce::OSCAddressPattern("/show/addSceneLayer") };
        m.addInt32(n + 1);
        m.addString({});
        Send(m);
    };
    setAndSendOnce(*b.nameBridge, defaultSceneName(n));
    // Each layer is asked for before its index is written to the record, so the console has been
    // told to make the layer before anything refers to it.
    addLayer();
    scene.layers[0].layerIndex.set(0);
    addLayer();
    scene.layers[1].layerIndex.set(1);
    // Layout 0 marks the template scene, where a custom scene uses -1. It is forced because the
    // record may hold 0 already.
    setAndSendOnce(*b.layoutBridge, 0, true);
    TransformInfo t;
    // The first two rectangles cover a full 1920 by 1080 frame. With the default scale of 0.25 the
    // third is 480 by 270 at (96, 756), so it ends at x 576 and y 1026, inside the lower left of
    // the frame.
    t.rect1 = { 0, 0, 1920, 1080 };
    t.rect2 = { 0.0f, 0.0f, 1920.0f, 1080.0f };
    t.rect3 = { defaultLayerX, defaultLayerY, (int) (1920.0f * defaultLayerScale), (int) (1080.0f * defaultLayerScale) };
    // Not forced, unlike the layout and border: if layer 0 holds this very transform and announces
    // no change, no message goes.
    setAndSendOnce(*b.layerBridges[0]->transformBridge, t);
    setAndSendOnce(*b.borderBridges->enableBridge, true, true);
    setAndSendOnce(*b.borderBridges->sizeBridge, 3, true);
    // The number is alpha, red, green, blue: fully opaque, with 0x2c (44) in each colour, a dark
    // grey.
    setAndSendOnce(*b.borderBridges->colourBridge, juce::Colour(0xff2c2c2cu), true);
    // Built by hand because it mixes a string and an integer, which the send helpers do not. It
    // goes last, so the console switches to the scene after its parts have been sent.
    juce::OSCMessage current { juce::OSCAddressPattern("/show/current") };
    current.addString("scene");
    current.addInt32(n + 1);
    Send(current);
}

// The plain counterpart of the template: one layer, no layout and no border, and no transform is
// written.
void CambrelOscRemoteControl::OnCustomScene(int n)
{
    if (! inRange(n, numShowScenes))
        return;
    auto& scene = scenes[(size_t) n];
    auto& b = *sceneBridges[(size_t) n];
    setAndSendOnce(*b.nameBridge, defaultSceneName(n));
    setAndSendOnce(*b.layoutBridge, -1, true);
    // The border is switched off, yet its size and colour are still sent, so switching it on later
    // starts from the same look as in a template scene.
    setAndSendOnce(*b.borderBridges->enableBridge, false, true);
    setAndSendOnce(*b.borderBridges->sizeBridge, 3, true);
    setAndSendOnce(*b.borderBridges->colourBridge, juce::Colour(0xff2c2c2cu), true);
    juce::OSCMessage add { juce::OSCAddressPattern("/show/addSceneLayer") };
    add.addInt32(n + 1);
    add.addString({});
    Send(add);
    scene.layers[0].layerIndex.set(0);
    juce::OSCMessage current { juce::OSCAddressPattern("/show/current") };
    current.addString("scene");
    current.addInt32(n + 1);
    Send(current);
}

// ---- Media and overlay files -----------------------------------------------------------------

void CambrelOscRemoteControl::BuildMediaAndOverlayCommands()
{
    for (int n = 0; n < numMediaScenes; ++n)
    {
        mediaSceneBridges.push_back(std::make_unique<MediaSceneBridge>(mediaScenes[(size_t) n], n, out));
        // The hold flag going from true to false is the moment to send the envelope; going to true
        // does nothing here. The index is captured by value, one slot for each media scene.
        commandSlots.emplace_back(mediaScenes[(size_t) n].envelopeHold.changed.connect([this, n](bool held) {
            if (! held)
                OnEnvelopeReleased(n);
        }));
    }
    commandSlots.emplace_back(assignMediaFileRequest.connect(&CambrelOscRemoteControl::OnAssignMediaFile, this));
    commandSlots.emplace_back(removeMediaFileRequest.connect(&CambrelOscRemoteControl::OnRemoveMediaFile, this));
    commandSlots.emplace_back(moveMediaFileRequest.connect(&CambrelOscRemoteControl::OnMoveMediaFile, this));

    for (int n = 0; n < numOverlayScenes; ++n)
        overlaySceneBridges.push_back(std::make_unique<OverlaySceneBridge>(overlayScenes[(size_t) n], n, out));
    commandSlots.emplace_back(assignOverlayFileRequest.connect(&CambrelOscRemoteControl::OnAssignOverlayFile, this));
    commandSlots.emplace_back(removeOverlayFileRequest.connect(&CambrelOscRemoteControl::OnRemoveOverlayFile, this));
    commandSlots.emplace_back(moveOverlayFileRequest.connect(&CambrelOscRemoteControl::OnMoveOverlayFile, this));
}

void CambrelOscRemoteControl::OnAssignMediaFile(std::pair<int, juce::String> request)
{
    // The bindings refer into `request`, which is this function's own copy, so they stay valid to
    // the end.
    const auto& [i, path] = request;
    if (! inRange(i, numMediaScenes))
        return;
    const auto name = displayNameOf(path);
    // Path and name travel together in one message. Storing them through the properties instead
    // would send each on its own.
    SendStrings("/show/MediaFiles/" + juce::String(i + 1), { path, name });
    auto& b = *mediaSceneBridges[(size_t) i];
    // SetFromRemote puts the values into the record as if the console had reported them, so pages
    // see the new file at once and no further message leaves.
    b.nameBridge->SetFromRemote(name);
    b.filePathBridge->SetFromRemote(path);
    // The envelope goes back to its plain state: both start points at 0 and both end points at 1,
    // so nothing is left over from the file that was there before.
    b.mediaInStartBridge->SetFromRemote(0.0f);
    b.mediaInEndBridge->SetFromRemote(0.0f);
    b.mediaOutStartBridge->SetFromRemote(1.0f);
    b.mediaOutEndBridge->SetFromRemote(1.0f);
    // This bridge's outside form is text, so the mode is given by name.
    b.pressModeBridge->SetFromRemote("toggle");
    b.replayBridge->SetFromRemote(false);
    b.nextSceneTypeBridge->SetFromRemote(MediaPlayMode {});
}

void CambrelOscRemoteControl::OnRemoveMediaFile(int i)
{
    if (! inRange(i, numMediaScenes))
        return;
    // Removal has no address of its own: it is an assignment with an empty path and an empty name.
    SendStrings("/show/MediaFiles/" + juce::String(i + 1), { juce::String(), juce::String() });
    // Just name and path are cleared. The other settings keep their values until OnAssignMediaFile
    // resets them for the next file.
    mediaSceneBridges[(size_t) i]->nameBridge->SetFromRemote({});
    mediaSceneBridges[(size_t) i]->filePathBridge->SetFromRemote({});
}

void CambrelOscRemoteControl::OnMoveMediaFile(std::pair<int, int> move)
{
    if (inRange(move.first, numMediaScenes) && inRange(move.second, numMediaScenes))
        SendInts("/show/moveMediaFile", { move.first + 1, move.second + 1 });
}

void CambrelOscRemoteControl::OnAssignOverlayFile(std::pair<int, juce::String> request)
{
    const auto& [i, path] = request;
    if (! inRange(i, numOverlayScenes))
        return;
    const auto name = displayNameOf(path);
    SendStrings("/show/OverlayFiles/" + juce::String(i + 1), { path, name });
    auto& b = *overlaySceneBridges[(size_t) i];
    b.nameBridge->SetFromRemote(name);
    b.filePathBridge->SetFromRemote(path);
    // An overlay has no envelope or press mode to reset here; its placement goes back to the
    // default, so the new file does not inherit the old one's position.
    b.transformBridge->SetFromRemote(fullFrame());
}

void CambrelOscRemoteControl::OnRemoveOverlayFile(int i)
{
    if (! inRange(i, numOverlayScenes))
        return;
    SendStrings("/show/OverlayFiles/" + juce::String(i + 1), { juce::String(), juce::String() });
    overlaySceneBridges[(size_t) i]->nameBridge->SetFromRemote({});
    overlaySceneBridges[(size_t) i]->filePathBridge->SetFromRemote({});
}

void CambrelOscRemoteControl::OnMoveOverlayFile(std::pair<int, int> move)
{
    if (inRange(move.first, numOverlayScenes) && inRange(move.second, numOverlayScenes))
        SendInts("/show/moveOverlayFile", { move.first + 1, move.second + 1 });
}

// Takes its index from the loop that made the slot, so there is no range check; another caller
// would have to bring one.
void CambrelOscRemoteControl::OnEnvelopeReleased(int i)
{
    const auto& s = mediaScenes[(size_t) i];
    const auto send = [this, i](const char* leaf, float v) { Send(MediaSceneBridge::MakeMessage(i, leaf, numberText(v))); };
    // Sent for every kind of file, with the values as they stand at release.
    send("media_in_start", s.media_in_start.get());
    send("media_out_end", s.media_out_end.get());
    // The two inner points go just for paths ending in ".wav" in upper or lower case: "intro.wav"
    // sends four messages, "intro.mp4" two.
    if (s.file_path.get().endsWithIgnoreCase(".WAV"))
    {
        send("media_in_end", s.media_in_end.get());
        send("media_out_start", s.media_out_start.get());
    }
}

// ---- Show settings ---------------------------------------------------------------------------

void CambrelOscRemoteControl::BuildShowBridges()
{
    // The address is copied into the sender, but the table is held by reference and by pointer, so
    // it must outlive the bridge. A temporary table passed here would leave both dangling.
    const auto textBridge = [this]<typename E>(Property_Base<E>& p, const Domain<E>& d, const std::map<E, juce::String>& table,
                                               juce::String address) {
        return std::make_unique<OSCPropertyBridge<E, juce::String>>(
            p, d, [this, &table, address](E v) { Send(oscText(address, textOf(table, v))); }, &table);
    };
    // For settings the console takes as the integer 0 or 1, unlike the flags of video inputs and
    // streams, which go as text.
    const auto flagBridge = [this](Property_Base<bool>& p, juce::String address) {
        return std::make_unique<OSCPropertyBridge<bool, bool>>(p, D::flag, [this, address](bool v) { SendInts(address, { v ? 1 : 0 }); });
    };
    switchingModeBridge = textBridge(switchingMode, D::switchingMode, switchingModeNames, "/show/switchingMode");
    // Both HDMI outputs and the USB output share one table of names; a change to it affects all
    // three.
    hdmiOut1Bridge = textBridge(hdmiOut1, D::hdmiOut1, hdmiOutputNames, "/show/hdmiOut/1");
    hdmiOut2Bridge = textBridge(hdmiOut2, D::hdmiOut2, hdmiOutputNames, "/show/hdmiOut/2");
    usbOutBridge = textBridge(usbOut, D::usbOut, hdmiOutputNames, "/show/usbOut/1");
    frameRateBridge = std::make_unique<OSCPropertyBridge<int, int>>(frameRate, D::frameRate, [this](int v) { SendInts("/show/frameRate", { v }); });
    videoInRecBridge = flagBridge(videoInRec, "/show/videoInRec");
    ftbEnableBridge = flagBridge(ftbEnable, "/show/FtbEnable");
    recordBridge = flagBridge(record, "/show/record");
    liveBridge = flagBridge(live, "/show/live");
    onAirModeBridge = textBridge(onAirMode, D::onAirMode, onAirModeNames, "/show/onAirMode");
    transitionBridge = textBridge(transition, D::transition, transitionTypeNames, "/show/transition");
    transitionDataBridge = textBridge(transitionData, D::transitionData, transitionSubTypeNames, "/show/transition_data");
    invertWipeBridge = flagBridge(invertWipe, "/show/invert_wipe");
    // Goes as text although it is a number, whereas the frame rate above goes as an integer. The
    // two are not interchangeable.
    transitionTimeBridge = std::make_unique<OSCPropertyBridge<int, int>>(
        transitionTime, D::transitionTime, [this](int v) { Send(oscText("/show/transition_time", juce::String(v))); });
}

// ---- Stream profiles -------------------------------------------------------------------------

void CambrelOscRemoteControl::BuildStreams()
{
    for (int n = 0; n < numStreams; ++n)
    {
        auto& s = streams[(size_t) n];
        auto set = std::make_unique<StreamBridgeSet>();
        // Profile 0 sends to "/show/stream/1/". As with the video inputs, the lambda is copied
        // into each bridge.
        const auto send = [this, n](const char* leaf, const juce::String& text) {
            Send(oscText("/show/stream/" + juce::String(n + 1) + "/" + leaf, text));
        };
        set->enabled = std::make_unique<OSCPropertyBridge<bool, bool>>(s.enabled, D::flag, [send](bool v) { send("enabled", boolText(v)); });
        set->name = std::make_unique<OSCPropertyBridge<juce::String, juce::String>>(s.name, D::text, [send](juce::String v) { send("name", v); });
        takeNamesOnOneLine(*set->name);
        set->server = std::make_unique<OSCPropertyBridge<juce::String, juce::String>>(s.server, D::text, [send](juce::String v) { send("server", v); });
        set->streamKey = std::make_unique<OSCPropertyBridge<juce::String, juce::String>>(
            s.streamKey, D::text, [send](juce::String v) { send("stream_key", v); });
        set->quality = std::make_unique<OSCPropertyBridge<StreamQuality, juce::String>>(
            s.bitRate, D::bitRate,
            [send, &s](StreamQuality v) {
                // An index of -1 marks a place with no profile. Its rate may change in the record,
                // but the console has nothing to apply it to, so it is not told.
                if (s.index.get() != -1)
                    send("bit_rate", textOf(streamQualityNames, v));
            },
            &streamQualityNames);
        streamBridges.push_back(std::move(set));
        // The shared rate is copied in after the bridge exists, so the bridge sees the change; the
        // index test above keeps an unused place from sending.
        s.bitRate.set(streamBitRate.get());
        // Later changes of the shared rate are passed on to every profile. The slot keeps the
        // address of `bitRate`, so the streams must stay where they are in memory.
        commandSlots.emplace_back(streamBitRate.changed.connect(&Property_Base<StreamQuality>::setAlways, &s.bitRate));
    }
    commandSlots.emplace_back(addStreamRequest.connect(&CambrelOscRemoteControl::OnAddStream, this));
    commandSlots.emplace_back(deleteStreamRequest.connect(&CambrelOscRemoteControl::OnDeleteStream, this));
}

void CambrelOscRemoteControl::OnAddStream()
{
    // Counts the places in use, which serves both as the limit check and as the number of the new
    // profile below.
    const auto used = std::count_if(streams.begin(), streams.end(), [](const Stream& s) { return s.index.get() != -1; });
    // The record holds 25 profiles: a console asked for a 26th would make one that no page could
    // show or delete.
    if (used >= numStreams)
        return;
    Send(oscText("/show/stream/add", "New Profile"));
    // The console does not tell the new number here; it is taken to be one past those in use. With
    // 3 used, the rate goes to "/show/stream/4/bit_rate". This relies on used profiles filling the
    // first places, and on the add message going first.
    Send(oscText("/show/stream/" + juce::String((int) used + 1) + "/bit_rate", textOf(streamQualityNames, streamBitRate.get())));
}

void CambrelOscRemoteControl::OnDeleteStream(int s)
{
    // The profile stays in the record until the console reports the change.
    if (inRange(s, numStreams))
        SendInts("/show/stream/delete", { s + 1 });
}

// ---- Network and Bluetooth -------------------------------------------------------------------

void CambrelOscRemoteControl::BuildNetwork()
{
    // On and off are two addresses without arguments, not one address with a flag.
    wifiEnabledBridge = std::make_unique<OSCPropertyBridge<bool, bool>>(
        wifiEnabled, D::flag, [this](bool on) { Send(on ? "/wifiAPs/enable" : "/wifiAPs/disable"); });
    // Both connection states are read from the console, so their senders are empty: a change made
    // on this side goes nowhere.
    wifiStatusBridge = std::make_unique<OSCPropertyBridge<ConnectionStatus, ConnectionStatus>>(wifiStatus, D::wifiStatus, [](ConnectionStatus) {});
    wiredStatusBridge = std::make_unique<OSCPropertyBridge<ConnectionStatus, ConnectionStatus>>(wiredStatus, D::wiredStatus, [](ConnectionStatus) {});
    btDiscoverBridge = std::make_unique<OSCPropertyBridge<bool, bool>>(
        btDiscover, D::flag, [this](bool on) { SendInts("/device/bt/discover", { on ? 1 : 0 }); });

    commandSlots.emplace_back(btUnpairRequest.connect(&CambrelOscRemoteControl::OnBtUnpair, this));
    commandSlots.emplace_back(wifiScanRequest.connect(&CambrelOscRemoteControl::OnWifiScan, this));
    commandSlots.emplace_back(wifiConnectRequest.connect(&CambrelOscRemoteControl::OnWifiConnect, this));
    commandSlots.emplace_back(wifiDeleteRequest.connect(&CambrelOscRemoteControl::OnWifiDelete, this));
}

void CambrelOscRemoteControl::OnBtUnpair()
{
    Send("/device/bt/unpair");
}

void CambrelOscRemoteControl::OnWifiScan()
{
    Send("/wifiAPs/scan");
}

void CambrelOscRemoteControl::OnWifiConnect(std::pair<juce::String, juce::String> request)
{
    // If this address is ever renamed, the redacted prefixes in the constructor must follow, or
    // the arguments would appear in the log.
    SendStrings("/wifiAPs/connect", { request.first, request.second });
}

void CambrelOscRemoteControl::OnWifiDelete()
{
    // The request carries no name, so the network removed is the one `wifiNetworkName` holds when
    // the signal fires.
    SendStrings("/wifiAPs/delete", { wifiNetworkName.get() });
}

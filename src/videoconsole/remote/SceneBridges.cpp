/*
 * Ties each scene, overlay and media button to OSC messages by giving every bound property a
 * bridge whose sender formats the new value as text and sends it at once through the connection.
 * Records and layers count from 0 here and from 1 on the wire. Hold flags and layer requests are
 * plain signal slots beside the bridges; a hold slot remembers the value at the start and compares
 * at the end. Senders and slots keep references to the records and the connection, so both must
 * outlive the bridges. The two functions at the end move envelope points by setting properties,
 * which in turn reach those senders.
 */
#include "videoconsole/remote/SceneBridges.h"

#include "core/JsonText.h"
#include "videoconsole/model/CambrelDomains.h"
#include "transport/OscConnection.h"

#include <algorithm>
#include <cmath>

using Info = CambrelInfo;
using namespace CambrelText;
namespace D = CambrelDomains;

// ---- Scenes --------------------------------------------------------------------------------

SceneBridge::SceneBridge(Info::Scene& scene, int index, Osc::Connection& c) : connection(c)
{
    nameBridge = std::make_unique<OSCPropertyBridge<juce::String, juce::String>>(
        scene.name, D::text, [this, index](juce::String v) { SendSceneValue(index, "name", v); });
    takeNamesOnOneLine(*nameBridge);
    // The layout counts from 0 in the property and from 1 in the message, so layout 0 is sent as
    // "1".
    layoutBridge = std::make_unique<OSCPropertyBridge<int, int>>(
        scene.layout, D::layout, [this, index](int v) { SendSceneValue(index, "layout", juce::String(v + 1)); });

    borderBridges = std::make_unique<BorderBridges>();
    borderBridges->enableBridge = std::make_unique<OSCPropertyBridge<bool, bool>>(
        scene.borderEnable, D::flag, [this, index](bool v) { SendSceneValue(index, "border_enable", boolText(v)); });
    // The sender reads the hold flag at the moment of the change, so the steps of a drag stay
    // local and the slot below sends the final size.
    borderBridges->sizeBridge = std::make_unique<OSCPropertyBridge<int, int>>(scene.borderSize, D::borderSize, [this, index, &scene](int v) {
        if (! scene.borderHold.get())
            SendSceneValue(index, "border_size", juce::String(v));
    });
    borderBridges->colourBridge = std::make_unique<OSCPropertyBridge<juce::Colour, juce::Colour>>(
        scene.borderColour, D::colour, [this, index](juce::Colour v) { SendSceneValue(index, "border_colour", v.toString()); });

    slots.emplace_back(scene.borderHold.changed.connect([this, index, &scene](bool held) {
        auto& border = *borderBridges;
        if (held == border.holding)
            return; // the same flag again (a linked copy writes it back): the hold goes on
        border.holding = held;
        // Only the two ends of the hold are compared: a size of 4 dragged to 9 sends one "9", and
        // one dragged to 9 and back to 4 sends nothing.
        if (held)
            border.sizeAtHold = scene.borderSize.get();
        else if (scene.borderSize.get() != border.sizeAtHold)
            SendSceneValue(index, "border_size", juce::String(scene.borderSize.get()));
    }));
    slots.emplace_back(scene.addLayerRequest.connect([this, index, &scene] {
        // A layerIndex of -1 marks an unused layer. When every layer is in use the request is
        // dropped before a message is built.
        const auto used = std::count_if(scene.layers.begin(), scene.layers.end(),
                                        [](const Info::SceneLayer& l) { return l.layerIndex.get() != -1; });
        if (used >= Info::Scene::numLayers)
            return;
        juce::OSCMessage m { juce::OSCAddressPattern("/show/addSceneLayer") };
        m.addInt32(index + 1);
        m.addString({});
        connection.SendMessage(m);
    }));
    slots.emplace_back(scene.deleteLayerRequest.connect([this, index, &scene](int layer) {
        // The number comes from a page; a layer the scene does not have is no request.
        if (! Info::inRange(layer, Info::Scene::numLayers))
            return;
        // The layer is marked unused here without waiting for the console. From then on its
        // source, name and transform senders stay silent, since each of them checks for -1 first.
        scene.layers[(size_t) layer].layerIndex.set(-1);
        SendTwoInts("/show/deleteSceneLayer", index + 1, layer + 1);
    }));
    slots.emplace_back(scene.moveLayerRequest.connect([this, index](std::pair<int, int> move) {
        if (! Info::inRange(move.first, Info::Scene::numLayers) || ! Info::inRange(move.second, Info::Scene::numLayers))
            return;
        // Only the request is sent and the layers here keep their order. In the scene of index 1,
        // a move from 0 to 2 goes out as 2, 1, 3.
        SendThreeInts("/show/moveSceneLayer", index + 1, move.first + 1, move.second + 1);
    }));

    for (int m = 0; m < Info::Scene::numLayers; ++m)
    {
        auto& layer = scene.layers[(size_t) m];
        auto bridges = std::make_unique<LayerBridges>();
        bridges->sourceBridge = std::make_unique<OSCPropertyBridge<MultiLayerSource, MultiLayerSource>>(
            layer.source, D::layerSource, [this, index, m, &layer](MultiLayerSource v) {
                // Values written into an unused layer, for instance while it is being reset, must
                // not reach the console as edits of a layer.
                if (layer.layerIndex.get() == -1)
                    return;
                // One change of source makes two messages, first the type and then the text. For a
                // media file the second carries the bare file name: "clips/a.mov" is sent as
                // "a.mov".
                SendLayerValue(index, m, "source", sourceTypeText(v.type));
                SendLayerValue(index, m, "source_file", multiLayerSourceToText(v));
            });
        bridges->nameBridge = std::make_unique<OSCPropertyBridge<juce::String, juce::String>>(
            layer.name, D::text, [this, index, m, &layer](juce::String v) {
                if (layer.layerIndex.get() != -1)
                    SendLayerValue(index, m, "name", v);
            });
        takeNamesOnOneLine(*bridges->nameBridge);
        bridges->transformBridge = std::make_unique<OSCPropertyBridge<Info::TransformInfo, Info::TransformInfo>>(
            layer.transform, D::transform, [this, index, m, &layer](Info::TransformInfo v) {
                // Both conditions are read when the transform changes, so a layer that is unused
                // or held at that moment sends nothing.
                if (layer.layerIndex.get() != -1 && ! layer.transformHold.get())
                    SendLayerValue(index, m, "transform", transformInfoToText(v));
            });
        // The raw pointer is taken before the unique_ptr is moved into layerBridges below. It
        // stays valid because the move and any growth of the vector leave the LayerBridges object
        // where it is on the heap.
        slots.emplace_back(layer.transformHold.changed.connect([this, index, m, &layer, held = bridges.get()](bool hold) {
            if (hold == held->holding)
                return;
            held->holding = hold;
            if (hold)
                held->atHold = layer.transform.get();
            else if (layer.layerIndex.get() != -1 && ! (layer.transform.get() == held->atHold))
                SendLayerValue(index, m, "transform", transformInfoToText(layer.transform.get()));
        }));
        layerBridges.push_back(std::move(bridges));
    }
}

SceneBridge::~SceneBridge()
{
    // The slots use this object, borderBridges and raw pointers into layerBridges, so they are
    // disconnected while all of these still exist.
    slots.clear();
}

void SceneBridge::SendSceneValue(int scene, const juce::String& leaf, const juce::String& text)
{
    // Adding 1 also serves the scratch scene: index 999 with leaf "name" gives
    // "/show/scene/1000/name".
    SendText("/show/scene/" + juce::String(scene + 1) + "/" + leaf, text);
}

void SceneBridge::SendLayerValue(int scene, int layer, const juce::String& leaf, const juce::String& text)
{
    SendText("/show/scene/" + juce::String(scene + 1) + "/layer/" + juce::String(layer + 1) + "/" + leaf, text);
}

void SceneBridge::SendText(const juce::String& address, const juce::String& text)
{
    connection.SendMessage(oscText(address, text));
}

void SceneBridge::SendTwoInts(const juce::String& address, int a, int b)
{
    juce::OSCMessage m { juce::OSCAddressPattern(address) };
    m.addInt32(a);
    m.addInt32(b);
    connection.SendMessage(m);
}

void SceneBridge::SendThreeInts(const juce::String& address, int a, int b, int c)
{
    juce::OSCMessage m { juce::OSCAddressPattern(address) };
    m.addInt32(a);
    m.addInt32(b);
    m.addInt32(c);
    connection.SendMessage(m);
}

// ---- Overlays ------------------------------------------------------------------------------

OverlaySceneBridge::OverlaySceneBridge(Info::OverlayScene& overlay, int index, Osc::Connection& connection)
{
    // The lambda is copied into each sender below. It carries the index by value and the
    // connection by reference, and does not need this object.
    const auto send = [index, &connection](const char* leaf, const juce::String& text) {
        connection.SendMessage(MakeMessage(index, leaf, text));
    };
    nameBridge = std::make_unique<OSCPropertyBridge<juce::String, juce::String>>(
        overlay.name, D::text, [send](juce::String v) { send("name", v); });
    takeNamesOnOneLine(*nameBridge);
    filePathBridge = std::make_unique<OSCPropertyBridge<juce::String, juce::String>>(
        overlay.file_path, D::text, [send](juce::String v) { send("file_path", v); });
    transformBridge = std::make_unique<OSCPropertyBridge<Info::TransformInfo, Info::TransformInfo>>(
        overlay.transform, D::transform, [send, &overlay](Info::TransformInfo v) {
            if (! overlay.transformHold.get())
                send("transform", transformInfoToText(v));
        });
    // The flag travels as a word, "fade" for true and "cut" for false; ApplyRemoteValue reads it
    // back by the same word.
    transitionBridge = std::make_unique<OSCPropertyBridge<bool, bool>>(
        overlay.transition, D::flag, [send](bool v) { send("transition", v ? "fade" : "cut"); });
    transitionTimeBridge = std::make_unique<OSCPropertyBridge<int, int>>(
        overlay.transitionTime, D::transitionTime, [send](int v) { send("transition_time", juce::String(v)); });
    holdSlot = overlay.transformHold.changed.connect([this, send, &overlay](bool held) {
        // A repeated flag must not restart the hold, or atHold would take a value from the middle
        // of the drag and the final comparison would miss the change.
        if (held == holding)
            return;
        holding = held;
        if (held)
            atHold = overlay.transform.get();
        else if (! (overlay.transform.get() == atHold))
            send("transform", transformInfoToText(overlay.transform.get()));
    });
}

OverlaySceneBridge::~OverlaySceneBridge()
{
    // Members are destroyed in reverse order, so atHold would go before holdSlot. Disconnecting
    // here keeps the slot from writing to it after that.
    holdSlot.disconnect();
}

juce::OSCMessage OverlaySceneBridge::MakeMessage(int index, const juce::String& leaf, const juce::String& text)
{
    juce::OSCMessage m { juce::OSCAddressPattern("/show/OverlayFiles/" + juce::String(index + 1) + "/" + leaf) };
    // A text makes a string var, so this adds exactly one string argument, digits included: a
    // transition time of 750 goes as "750", not as an int32.
    appendVarToOscMessage(m, juce::var(text));
    return m;
}

bool OverlaySceneBridge::ApplyRemoteValue(const juce::String& key, const juce::String& value)
{
    // Each value passes through its bridge, which converts it and checks the domain. A transform
    // with fewer groups than three leaves the remaining rectangles zero, any transition other than
    // "fade" reads as false, and an empty transition time becomes 500.
    if (key == "name")
        nameBridge->SetFromRemote(value);
    else if (key == "file_path")
        filePathBridge->SetFromRemote(value);
    else if (key == "transform")
        transformBridge->SetFromRemote(parseTransformText(value));
    else if (key == "transition")
        transitionBridge->SetFromRemote(value == "fade");
    else if (key == "transition_time")
        transitionTimeBridge->SetFromRemote(value.isEmpty() ? 500 : atoiOf(value));
    else
        return false;
    // True means that the key is known. It does not tell whether the value was let in by its
    // domain.
    return true;
}

// ---- Media buttons -------------------------------------------------------------------------

MediaSceneBridge::MediaSceneBridge(Info::MediaScene& scene, int i, Osc::Connection& connection) : index(i)
{
    const auto send = [i, &connection](const char* leaf, const juce::String& text) {
        connection.SendMessage(MakeMessage(i, leaf, text));
    };
    // Builds the sender of one envelope point; all four points share the one hold flag. The leaf
    // is kept as a bare pointer, so it must outlive the bridge, as the string literals passed
    // below do.
    const auto point = [send, &scene](const char* leaf) {
        return [send, leaf, &scene](float v) {
            if (! scene.envelopeHold.get())
                send(leaf, numberText(v));
        };
    };
    nameBridge = std::make_unique<OSCPropertyBridge<juce::String, juce::String>>(
        scene.name, D::text, [send](juce::String v) { send("name", v); });
    takeNamesOnOneLine(*nameBridge);
    filePathBridge = std::make_unique<OSCPropertyBridge<juce::String, juce::String>>(
        scene.file_path, D::text, [send](juce::String v) { send("file_path", v); });
    mediaInStartBridge = std::make_unique<FloatBridge>(scene.media_in_start, D::mediaInStart, point("media_in_start"));
    mediaInEndBridge = std::make_unique<FloatBridge>(scene.media_in_end, D::mediaInEnd, point("media_in_end"));
    mediaOutStartBridge = std::make_unique<FloatBridge>(scene.media_out_start, D::mediaOutStart, point("media_out_start"));
    mediaOutEndBridge = std::make_unique<FloatBridge>(scene.media_out_end, D::mediaOutEnd, point("media_out_end"));
    // The same table serves both directions: textOf names the mode when sending, and the bridge
    // keeps the table's address to look up reported names.
    pressModeBridge = std::make_unique<OSCPropertyBridge<ZoppaPad::PressModeType, juce::String>>(
        scene.press_mode, D::pressMode, [send](ZoppaPad::PressModeType v) { send("press_mode", textOf(pressModeNames, v)); },
        &pressModeNames);
    replayBridge = std::make_unique<OSCPropertyBridge<bool, bool>>(scene.replay, D::flag, [send](bool v) { send("replay", boolText(v)); });
    nextSceneTypeBridge = std::make_unique<OSCPropertyBridge<MediaPlayMode, MediaPlayMode>>(
        scene.next_scene_type, D::nextSceneType, [send](MediaPlayMode v) { send("next_scene_type", playModeText(v)); });
}

MediaSceneBridge::~MediaSceneBridge() = default;

juce::OSCMessage MediaSceneBridge::MakeMessage(int index, const juce::String& leaf, const juce::String& text)
{
    return oscText("/show/MediaFiles/" + juce::String(index + 1) + "/" + leaf, text);
}

juce::String MediaSceneBridge::playModeText(const MediaPlayMode& mode)
{
    // A mode without a name gives an empty text instead of failing. For mode 3 with number 7 the
    // result is the name followed by "@7".
    const auto& names = playModeNames();
    const auto it = names.find(mode.mode);
    auto text = it == names.end() ? juce::String() : it->second;
    if (mode.mode >= 2 && mode.mode <= 4)
        text << "@" << mode.number;
    return text;
}

// ---- Media metadata ------------------------------------------------------------------------

MediaMetaDataBridge::MediaMetaDataBridge(Property_Base<Info::MediaMetaData>& p, const Domain<Info::MediaMetaData>& d,
                                         Osc::Connection& c)
    : property(p), domain(d), connection(c)
{
    // This class is not an OSCPropertyBridge, so it has to note its binding itself to appear in an
    // open listing.
    OscBindingListing::note(&property, domain, domain.holds(property.get()), "/mediameta");
    own = property.changed.connect([this](const Info::MediaMetaData& map) { OnMetaDataChanged(map); });
}

MediaMetaDataBridge::~MediaMetaDataBridge()
{
    own.disconnect();
}

void MediaMetaDataBridge::OnMetaDataChanged(const Info::MediaMetaData& map)
{
    // A change to one key sends the whole map in one message, and an empty map sends the address
    // without arguments.
    juce::OSCMessage m { juce::OSCAddressPattern("/mediameta") };
    for (const auto& [key, value] : map)
    {
        m.addString(key);
        // Each value is written on a single line of JSON with at most 15 decimal places.
        m.addString(juce::JSON::toString(value, true, 15));
    }
    connection.SendMessage(m);
}

void MediaMetaDataBridge::OnOscMessage(const juce::OSCMessage& message)
{
    // The block has to last until property.set has returned; otherwise OnMetaDataChanged would
    // send the received map straight back.
    sigslot::connection_blocker blocked(own);
    Info::MediaMetaData map;
    // Arguments are read in pairs and a last key without a value is dropped, so five arguments
    // give two entries. When a key comes twice, the later value wins.
    for (int k = 0; k + 1 < message.size(); k += 2)
        map[OscArgs::text(message, k)] = jsonValueOfText(OscArgs::text(message, k + 1));
    // The map is taken whole or not at all: when the domain refuses it, the property keeps its
    // former content.
    if (entersDomain(domain, map))
        property.set(map);
}

// ---- Envelope points -----------------------------------------------------------------------

namespace {

float clampInto(float x, float lo, float hi)
{
    // Expects lo to be no greater than hi; callers therefore set the outer points before they
    // clamp an inner one between them.
    return x < lo ? lo : (x > hi ? hi : x);
}

} // namespace

// Both start from the points as the envelopes draw them: the console may have sent any number.
void setMediaStartKeepingFade(Info::MediaScene& s, bool keepFades, float start)
{
    // All four points are read before anything is set, so the fade lengths below come from the old
    // envelope and not from half-moved points.
    const float a = D::mediaInStart.drawn(s.media_in_start.get()), b = D::mediaInEnd.drawn(s.media_in_end.get());
    const float c = D::mediaOutStart.drawn(s.media_out_start.get()), d = D::mediaOutEnd.drawn(s.media_out_end.get());
    // A start beyond the end pushes the end along. With points 0, 1, 8, 10, fades kept and start
    // 12, the end becomes 12 and the fade-out start 10; the steps after this block then bring all
    // four points to 12.
    if (start > d)
    {
        const float fadeOut = std::max(0.0f, d - c);
        // This happens only when the old start lay beyond the old end too. Lowering it first keeps
        // the clamp's lower bound from exceeding its upper one.
        if (a > start)
            s.media_in_start.set(start);
        s.media_out_end.set(start);
        const float cc = clampInto(start - fadeOut, s.media_in_start.get(), s.media_out_end.get());
        s.media_out_start.set(cc);
        if (s.media_in_end.get() > cc)
            s.media_in_end.set(cc);
    }
    s.media_in_start.set(start);
    if (keepFades)
    {
        // Points out of order would give a negative length, which counts as no fade. From 0, 1, 8,
        // 10, start 3 moves the fade-in end to 4.
        const float fadeIn = std::max(0.0f, b - a);
        const float bb = clampInto(start + fadeIn, s.media_in_start.get(), s.media_out_end.get());
        s.media_in_end.set(bb);
        // The fade-in has priority here: with start 9 its end is clamped to 10, and the fade-out
        // start is pushed from 8 to 10.
        if (bb > s.media_out_start.get())
            s.media_out_start.set(bb);
    }
}

void setMediaEndKeepingFade(Info::MediaScene& s, bool keepFades, float end)
{
    const float a = D::mediaInStart.drawn(s.media_in_start.get()), c = D::mediaOutStart.drawn(s.media_out_start.get());
    const float d = D::mediaOutEnd.drawn(s.media_out_end.get());
    // An end placed before the start pulls the start back with it, so the bounds of the clamp
    // below stay in order.
    if (a > end)
        s.media_in_start.set(end);
    s.media_out_end.set(end);
    if (keepFades)
    {
        const float fadeOut = std::max(0.0f, d - c);
        // The clamp reads the end that was just set. From 0, 1, 8, 10, end 6 puts the fade-out
        // start at 4, keeping its length of 2.
        const float cc = clampInto(end - fadeOut, s.media_in_start.get(), s.media_out_end.get());
        s.media_out_start.set(cc);
        // Here the fade-out has priority: with end 1 its start is clamped to 0, and the fade-in
        // end drops from 1 to 0.
        if (s.media_in_end.get() > cc)
            s.media_in_end.set(cc);
    }
}

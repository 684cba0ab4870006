// The bindings of the show's records to the console: scenes with their layers, overlays and
// media buttons, each record's values under its own OSC address, and the media metadata map.
// Values the console reports are applied through the same bridges, so they are never echoed, and
// a transform outside the picture is kept out (its domain, CambrelDomains::transform). While a hold flag is up the
// held value is not sent; when it comes down the value goes once, if the hold changed it: a press
// that moves nothing sends nothing.
#pragma once

#include "videoconsole/remote/OscBridges.h"
#include "videoconsole/remote/TransformText.h"

#include <memory>
#include <vector>

namespace Osc {
class Connection;
}

class SceneBridge
{
public:
    // `index` is 0 to 6, or 999 for the console's scratch scene (addressed as 1000).
    SceneBridge(CambrelInfo::Scene& scene, int index, Osc::Connection& connection);
    ~SceneBridge();
    SceneBridge(const SceneBridge&) = delete;
    SceneBridge& operator=(const SceneBridge&) = delete;

    struct BorderBridges
    {
        std::unique_ptr<OSCPropertyBridge<bool, bool>> enableBridge;
        std::unique_ptr<OSCPropertyBridge<int, int>> sizeBridge;
        std::unique_ptr<OSCPropertyBridge<juce::Colour, juce::Colour>> colourBridge;
        bool holding = false; // `borderHold` is up
        int sizeAtHold = 0;   // the size when it went up
    };

    struct LayerBridges
    {
        std::unique_ptr<OSCPropertyBridge<juce::String, juce::String>> nameBridge;
        std::unique_ptr<OSCPropertyBridge<MultiLayerSource, MultiLayerSource>> sourceBridge;
        std::unique_ptr<OSCPropertyBridge<CambrelInfo::TransformInfo, CambrelInfo::TransformInfo>> transformBridge;
        bool holding = false;              // `transformHold` is up
        CambrelInfo::TransformInfo atHold; // the transform when it went up
    };

    std::unique_ptr<OSCPropertyBridge<juce::String, juce::String>> nameBridge;
    std::unique_ptr<OSCPropertyBridge<int, int>> layoutBridge;
    std::unique_ptr<BorderBridges> borderBridges;
    std::vector<std::unique_ptr<LayerBridges>> layerBridges;
    Osc::Connection& connection;

private:
    void SendSceneValue(int scene, const juce::String& leaf, const juce::String& text);
    void SendLayerValue(int scene, int layer, const juce::String& leaf, const juce::String& text);
    void SendText(const juce::String& address, const juce::String& text);
    void SendTwoInts(const juce::String& address, int a, int b);
    void SendThreeInts(const juce::String& address, int a, int b, int c);

    std::vector<sigslot::scoped_connection> slots;
};

class OverlaySceneBridge
{
public:
    OverlaySceneBridge(CambrelInfo::OverlayScene& overlay, int index, Osc::Connection& connection);
    ~OverlaySceneBridge();
    OverlaySceneBridge(const OverlaySceneBridge&) = delete;
    OverlaySceneBridge& operator=(const OverlaySceneBridge&) = delete;

    // Applies one value the console reported; false for a key the overlay does not have.
    bool ApplyRemoteValue(const juce::String& key, const juce::String& value);

    static juce::OSCMessage MakeMessage(int index, const juce::String& leaf, const juce::String& text);

    std::unique_ptr<OSCPropertyBridge<juce::String, juce::String>> nameBridge;
    std::unique_ptr<OSCPropertyBridge<juce::String, juce::String>> filePathBridge;
    std::unique_ptr<OSCPropertyBridge<CambrelInfo::TransformInfo, CambrelInfo::TransformInfo>> transformBridge;
    std::unique_ptr<OSCPropertyBridge<bool, bool>> transitionBridge;
    std::unique_ptr<OSCPropertyBridge<int, int>> transitionTimeBridge;

private:
    sigslot::scoped_connection holdSlot;
    bool holding = false;              // `transformHold` is up
    CambrelInfo::TransformInfo atHold; // the transform when it went up
};

class MediaSceneBridge
{
public:
    MediaSceneBridge(CambrelInfo::MediaScene& scene, int index, Osc::Connection& connection);
    ~MediaSceneBridge();
    MediaSceneBridge(const MediaSceneBridge&) = delete;
    MediaSceneBridge& operator=(const MediaSceneBridge&) = delete;

    static juce::OSCMessage MakeMessage(int index, const juce::String& leaf, const juce::String& text);
    // The text of a play mode: its name, with "@" and the number for modes 2 to 4.
    static juce::String playModeText(const MediaPlayMode& mode);

    using FloatBridge = OSCPropertyBridge<float, float>;
    std::unique_ptr<OSCPropertyBridge<juce::String, juce::String>> nameBridge;
    std::unique_ptr<OSCPropertyBridge<juce::String, juce::String>> filePathBridge;
    std::unique_ptr<FloatBridge> mediaInStartBridge;
    std::unique_ptr<FloatBridge> mediaInEndBridge;
    std::unique_ptr<FloatBridge> mediaOutStartBridge;
    std::unique_ptr<FloatBridge> mediaOutEndBridge;
    std::unique_ptr<OSCPropertyBridge<ZoppaPad::PressModeType, juce::String>> pressModeBridge;
    std::unique_ptr<OSCPropertyBridge<bool, bool>> replayBridge;
    std::unique_ptr<OSCPropertyBridge<MediaPlayMode, MediaPlayMode>> nextSceneTypeBridge;
    int index;
};

class MediaMetaDataBridge
{
public:
    MediaMetaDataBridge(Property_Base<CambrelInfo::MediaMetaData>& property, const Domain<CambrelInfo::MediaMetaData>& domain,
                        Osc::Connection& connection);
    ~MediaMetaDataBridge();
    MediaMetaDataBridge(const MediaMetaDataBridge&) = delete;
    MediaMetaDataBridge& operator=(const MediaMetaDataBridge&) = delete;

    void OnMetaDataChanged(const CambrelInfo::MediaMetaData& map);
    // "/mediameta": key, JSON text, key, JSON text, ... replaces the whole map, without echo.
    void OnOscMessage(const juce::OSCMessage& message);

    Property_Base<CambrelInfo::MediaMetaData>& property;
    const Domain<CambrelInfo::MediaMetaData>& domain;
    Osc::Connection& connection;

private:
    sigslot::scoped_connection own;
};

// Move a media button's start or end point and keep its envelope's four points in order.
void setMediaStartKeepingFade(CambrelInfo::MediaScene& scene, bool keepFades, float start);
void setMediaEndKeepingFade(CambrelInfo::MediaScene& scene, bool keepFades, float end);

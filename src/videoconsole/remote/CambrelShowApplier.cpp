// A whole show, as the console sends it in "/show", written into the record.
#include "videoconsole/remote/CambrelOscRemoteControl.h"

#include "videoconsole/show/ZblShow.h"

using namespace CambrelText;

namespace {

const juce::String* find(const ZblShow::Record& record, const juce::String& key)
{
    for (const auto& [k, v] : record)
        if (k == key)
            return &v;
    return nullptr;
}

juce::String valueOf(const ZblShow::Record& record, const juce::String& key, const juce::String& absent = {})
{
    const auto* v = find(record, key);
    return v != nullptr ? *v : absent;
}

template <typename E>
E lastMatch(const std::map<E, juce::String>& table, const juce::String& text, E fallback)
{
    auto result = fallback;
    for (const auto& [code, name] : table)
        if (name == text)
            result = code;
    return result;
}

} // namespace

void CambrelOscRemoteControl::ApplyShowXml(const ZblShow& show)
{
    const auto& attributes = show.attributes;

    showNameBridge->SetFromRemote(valueOf(attributes, "name", "Default"));

    for (int n = 0; n < numVideoSources; ++n)
        for (const auto& key : videoInputKeys)
        {
            const auto value = n < (int) show.videoSources.size() ? valueOf(show.videoSources[(size_t) n], key) : juce::String();
            if (value.isNotEmpty())
                SetVideoSourceField(n, key, value);
        }

    // A layer without a transform keeps the full frame, as a show file means it.
    const auto fullFrameText = transformInfoToText(TransformInfo {});
    const int sceneCount = std::min(numShowScenes, (int) show.scenes.size());
    for (int n = 0; n < numShowScenes; ++n)
    {
        const auto* scene = n < sceneCount ? &show.scenes[(size_t) n] : nullptr;
        for (const auto& key : sceneKeys)
            SetSceneField(n, key, scene != nullptr ? valueOf(scene->attributes, key) : juce::String());
        auto& layers = scenes[(size_t) n].layers;
        if (scene == nullptr)
        {
            for (auto& l : layers)
                l.layerIndex.set(-1);
            continue;
        }
        const int layerCount = (int) scene->layers.size();
        for (int L = 0; L < Scene::numLayers; ++L)
        {
            const auto* layer = L < layerCount ? &scene->layers[(size_t) L] : nullptr;
            for (const auto& key : layerKeys)
            {
                juce::String value;
                if (layer != nullptr)
                    value = valueOf(*layer, key, key == "transform" ? fullFrameText : juce::String());
                SetSceneLayerField(n, L, key, value);
            }
            layers[(size_t) L].layerIndex.set(L < layerCount ? L : -1);
        }
    }

    // The state holds seven media buttons and seven overlays; further records are not applied.
    const auto& media = show.files[ZblShow::mediaFiles];
    for (int i = 0; i < std::min(numMediaScenes, (int) media.size()); ++i)
        for (const auto& key : mediaKeys)
            SetMediaSceneField(i, key, valueOf(media[(size_t) i], key));
    const auto& overlays = show.files[ZblShow::overlayFiles];
    for (int i = 0; i < std::min(numOverlayScenes, (int) overlays.size()); ++i)
        for (const auto& key : overlayKeys)
            overlaySceneBridges[(size_t) i]->ApplyRemoteValue(key, valueOf(overlays[(size_t) i], key));

    const auto overlay = [&attributes](const char* key) {
        const int v = atoiOf(valueOf(attributes, key));
        return inRange(v, numOverlayScenes) ? v : -1;
    };
    reports->pgmOverlay.take(overlay("PgmOverlay"));
    reports->pvwOverlay.take(overlay("PvwOverlay"));
    reports->pvwScene.take((int) atollOf(valueOf(attributes, "PvwScene")));

    auto transitionText = valueOf(attributes, "transition");
    if (transitionText.isEmpty() || transitionText == "none")
        transitionText = defaultTransitionName;
    transitionBridge->SetFromRemote(transitionText);
    const auto subType = valueOf(attributes, "transition_data");
    transitionDataBridge->SetFromRemote(subType.isEmpty() ? juce::String("none") : subType);
    invertWipeBridge->SetFromRemote(valueOf(attributes, "invert_wipe") == "true");
    transitionTimeBridge->SetFromRemote(atoiOf(valueOf(attributes, "transition_time", "500")));
    if (const auto mode = valueOf(attributes, "switching_mode"); mode.isNotEmpty())
        switchingModeBridge->SetFromRemote(mode);
    frameRateBridge->SetFromRemote(atoiOf(valueOf(attributes, "frameRate", "60")));
    const auto* ftb = find(attributes, "FtbEnable");
    ftbEnableBridge->SetFromRemote(ftb == nullptr || *ftb == "true");
    const std::pair<const char*, OSCPropertyBridge<HdmiOutputType, juce::String>*> outputs[] {
        { "hdmi1_out", hdmiOut1Bridge.get() }, { "hdmi2_out", hdmiOut2Bridge.get() }, { "usb1_uvc_out", usbOutBridge.get() }
    };
    for (const auto& [key, bridge] : outputs)
        if (const auto v = valueOf(attributes, key); v.isNotEmpty())
            bridge->SetFromRemote(v);
    if (const auto level = valueOf(attributes, "monitor_level"); level.isNotEmpty())
        audioSettingsControl->fixedLevelBridge->SetFromRemote(level == "fixed");

    streamsClearing.set(true);
    const int streamCount = (int) show.streams.size();
    juce::String first;
    for (int b = 0; b < numStreams; ++b)
    {
        const auto* record = b < streamCount ? &show.streams[(size_t) b] : nullptr;
        const auto read = [record](const char* key) { return record != nullptr ? valueOf(*record, key) : juce::String(); };
        const auto bitRate = read("bit_rate");
        if (b == 0)
            first = bitRate;
        auto& set = *streamBridges[(size_t) b];
        set.enabled->SetFromRemote(read("enabled") == "true");
        set.name->SetFromRemote(read("name"));
        set.server->SetFromRemote(read("server"));
        set.streamKey->SetFromRemote(read("stream_key"));
        if (bitRate.isNotEmpty())
            set.quality->SetFromRemote(bitRate);
        reports->streamIndex[(size_t) b].take(record != nullptr ? b : -1);
    }
    const auto quality = lastMatch(streamQualityNames, first, StreamQuality::medium);
    streamsClearing.set(false);
    streamBitRate.set(quality);

    logoBridge->fileBridge->SetFromRemote(valueOf(attributes, "logoFile"));
    logoBridge->enableBridge->SetFromRemote(valueOf(attributes, "logoEnable") == "true");
    logoBridge->positionBridge->SetFromRemote(lastMatch(logoPositionNames, valueOf(attributes, "logoPosition"), LogoJustification::topLeft));
}

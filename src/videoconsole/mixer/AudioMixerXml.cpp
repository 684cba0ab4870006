#include "videoconsole/mixer/AudioMixerXml.h"

#include "core/DeviceText.h"
#include "core/TextOfBytes.h"
#include "videoconsole/model/CambrelDomains.h"
#include "videoconsole/model/CambrelInfo.h"

#include <cereal/archives/xml.hpp>

#include <cstdint>
#include <exception>
#include <stdexcept>
#include <string>

namespace {

// Enters the named child of the current node; throws when there is none.
class Node
{
public:
    Node(cereal::XMLInputArchive& a, const char* name) : archive(a)
    {
        archive.setNextName(name);
        archive.startNode();
    }
    // An unnamed child: the next one in document order. Only call it for children that exist.
    explicit Node(cereal::XMLInputArchive& a) : archive(a) { archive.startNode(); }
    ~Node() noexcept(false)
    {
        if (std::uncaught_exceptions() == 0)
            archive.finishNode();
    }

    size_t size()
    {
        size_t n = 0;
        archive.loadSize(n);
        return n;
    }

private:
    cereal::XMLInputArchive& archive;
};

template <typename T>
T read(cereal::XMLInputArchive& a, const char* name)
{
    T v {};
    a(cereal::make_nvp(name, v));
    return v;
}

template <typename E>
E readEnum(cereal::XMLInputArchive& a, const char* name)
{
    return static_cast<E>(read<int>(a, name));
}

// An integer that must lie in [lo, hi].
int readInRange(cereal::XMLInputArchive& a, const char* name, int lo, int hi)
{
    const int v = read<int>(a, name);
    if (v < lo || v > hi)
        throw cereal::Exception(std::string("mixer settings: ") + name + " " + std::to_string(v) + " is out of range");
    return v;
}

void readMasks(cereal::XMLInputArchive& a, const char* name,
               std::vector<std::unique_ptr<Property_Base<std::uint64_t>>>& masks)
{
    Node list(a, name);
    const size_t n = list.size();
    for (size_t k = 0; k < n; ++k)
    {
        std::uint64_t v = 0;
        a(v);
        if (k < masks.size()) // entries beyond the record's are read and dropped
            masks[k]->set(v);
    }
}

template <typename P>
void readInto(cereal::XMLInputArchive& a, const char* name, P& property)
{
    property.set(read<typename P::value_type>(a, name));
}

void readSource(cereal::XMLInputArchive& a, AudioInputSource<12>& s)
{
    readInto(a, "enable", s.enable);
    readInto(a, "position", s.position);
    const auto name = read<std::string>(a, "name");
    s.name.set(oneLineText(textOfBytes(name.data(), name.size())).toStdString());
    readInto(a, "level", s.level);
    readInto(a, "listen", s.listen);
    s.inputType.set(static_cast<InputComboType>(readInRange(a, "input_type", 0, (int) InputComboType::wireless)));
    readInto(a, "phantom_power", s.phantomPower);
    readInto(a, "scene_mute", s.sceneMute);
    readInto(a, "scene_mute_time", s.sceneMuteTime);
    {
        Node sends(a, "mix_sends");
        const size_t n = sends.size();
        for (size_t k = 0; k < n; ++k)
        {
            Node send(a);
            AudioMixSend dropped;
            auto& m = k < s.mixSends.size() ? s.mixSends[k] : dropped;
            // A fader position: a level outside the fader's range is kept out.
            if (const auto level = read<float>(a, "level"); CambrelDomains::mixSendLevel.holds(level))
                m.level.set(level);
            readInto(a, "mute", m.mute);
            readInto(a, "disabled", m.disabled);
            readInto(a, "link", m.link);
        }
    }
    {
        Node dsp(a, "dsp");
        s.dsp.depth.set((unsigned char) readInRange(a, "depth", 0, 255));
        s.dsp.sparkle.set((unsigned char) readInRange(a, "sparkle", 0, 255));
        s.dsp.punch.set((unsigned char) readInRange(a, "punch", 0, 255));
        readInto(a, "advanced", s.dsp.advanced);
        readInto(a, "enabled", s.dsp.processing);
    }
    {
        Node c(a, "compressor");
        readInto(a, "on", s.compressor.on);
        readInto(a, "threshold", s.compressor.threshold);
        readInto(a, "ratio", s.compressor.ratio);
        readInto(a, "attack", s.compressor.attack);
        readInto(a, "release", s.compressor.release);
        readInto(a, "gain", s.compressor.gain);
    }
    {
        Node d(a, "deesser");
        readInto(a, "on", s.deesser.on);
        readInto(a, "threshold", s.deesser.threshold);
        readInto(a, "ratio", s.deesser.ratio);
        readInto(a, "attack", s.deesser.attack);
        readInto(a, "release", s.deesser.release);
        readInto(a, "gain", s.deesser.gain);
        readInto(a, "frequency", s.deesser.frequency);
    }
    {
        Node g(a, "noise_gate");
        readInto(a, "on", s.noiseGate.on);
        readInto(a, "threshold", s.noiseGate.threshold);
        readInto(a, "attack", s.noiseGate.attack);
        readInto(a, "hold", s.noiseGate.hold);
        readInto(a, "release", s.noiseGate.release);
        readInto(a, "range", s.noiseGate.range);
        readInto(a, "hysteresis", s.noiseGate.hysteresis);
    }
    {
        Node h(a, "hpf");
        readInto(a, "on", s.hpf.on);
        readInto(a, "frequency", s.hpf.frequency);
        readInto(a, "slope", s.hpf.slope);
    }
    {
        Node e(a, "eq");
        readInto(a, "on", s.eq.on);
        readInto(a, "low_on", s.eq.lowOn);
        readInto(a, "low_shelf", s.eq.lowShelf);
        readInto(a, "low_gain", s.eq.lowGain);
        readInto(a, "low_q", s.eq.lowQ);
        readInto(a, "mid_on", s.eq.midOn);
        readInto(a, "mid_bell", s.eq.midBell);
        readInto(a, "mid_gain", s.eq.midGain);
        readInto(a, "mid_q", s.eq.midQ);
        readInto(a, "high_on", s.eq.highOn);
        readInto(a, "high_bell", s.eq.highBell);
        readInto(a, "high_gain", s.eq.highGain);
        readInto(a, "high_q", s.eq.highQ);
    }
    {
        Node x(a, "exciter");
        readInto(a, "on", s.exciter.on);
        readInto(a, "lx_tune", s.exciter.lXTune);
        readInto(a, "lx_mix", s.exciter.lXMix);
        readInto(a, "dx_drive", s.exciter.dXDrive);
        readInto(a, "dx_tune", s.exciter.dXTune);
    }
    {
        Node p(a, "panning");
        readInto(a, "on", s.panning.on);
        readInto(a, "pan", s.panning.pan);
        readInto(a, "pan_l", s.panning.panL);
        readInto(a, "pan_r", s.panning.panR);
    }
}

void readSources(cereal::XMLInputArchive& a, std::array<CambrelInfo::AudioSource, CambrelInfo::numAudioSources>& sources)
{
    for (size_t k = 0; k < sources.size(); ++k)
        sources[k].index.set((int) k);
    Node list(a, "audiosources");
    const size_t n = list.size();
    for (size_t k = 0; k < n; ++k)
    {
        Node entry(a);
        if (k < sources.size())
        {
            readSource(a, sources[k]);
        }
        else
        {
            CambrelInfo::AudioSource dropped;
            readSource(a, dropped);
        }
    }
}

void readAudioSettings(cereal::XMLInputArchive& a, CambrelInfo::MixerSettingsInfo& m)
{
    Node settings(a, "audiosettings");
    read<int>(a, "version");
    m.phones1Type.set(readEnum<CambrelInfo::HeadphoneType>(a, "phones1type"));
    m.phones2Type.set(readEnum<CambrelInfo::HeadphoneType>(a, "phones2type"));
    m.recMulti.set(readEnum<CambrelInfo::MultitrackType>(a, "rec_multi"));
    m.usbMulti.set(readEnum<CambrelInfo::MultitrackType>(a, "usb_multi"));
    m.recBypassProc.set(read<bool>(a, "rec_bypass_proc"));
    m.usbBypassProc.set(read<bool>(a, "usb_bypass_proc"));
    m.hdmiOutEnabled.set(read<bool>(a, "hdmi_out_enabled"));
    m.fixedLevel.set(read<bool>(a, "fixed_level"));
    m.pgmRecordMode.set(readEnum<CambrelInfo::PgmRecordQuality>(a, "pgm_record_mode"));
    {
        Node list(a, "outputmixselections");
        const size_t n = list.size();
        for (size_t k = 0; k < n; ++k)
        {
            int v = 0;
            a(v);
            if (k < m.outputMixSelections.size())
                m.outputMixSelections[k].set(static_cast<CambrelInfo::OutputMixSelection>(v));
        }
    }
    readMasks(a, "scenes_audio_masks", m.sceneAudioMasks);
    readMasks(a, "media_audio_masks", m.mediaAudioMasks);
    readMasks(a, "inputs_audio_masks", m.inputAudioMasks);
}

void readAutoSwitching(cereal::XMLInputArchive& a, CambrelInfo::AutoSwitchingInfo& s)
{
    Node section(a, "autoswitching");
    s.version = read<int>(a, "version");
    if (s.version > 0)
        s.minHold.set(readEnum<CambrelInfo::AutoSwitchingMinHold>(a, "min_hold"));
    Node items(a, "autoswitch_items");
    const size_t n = items.size();
    for (size_t k = 0; k < n && k < s.links.size(); ++k)
    {
        Node item(a);
        auto& link = s.links[k];
        link.enabled.set(read<bool>(a, "enabled"));
        link.priority.set(readEnum<CambrelInfo::AutoSwitchingPriority>(a, "priority"));
        link.linksMask.set(read<std::uint64_t>(a, "links_mask"));
    }
}

// ---- Writing ----------------------------------------------------------------------------------

class OutNode
{
public:
    OutNode(cereal::XMLOutputArchive& a, const char* name) : archive(a)
    {
        archive.setNextName(name);
        archive.startNode();
    }
    ~OutNode() { archive.finishNode(); }

private:
    cereal::XMLOutputArchive& archive;
};

template <typename T>
void write(cereal::XMLOutputArchive& a, const char* name, const T& v)
{
    a(cereal::make_nvp(name, v));
}

template <typename E>
void writeEnum(cereal::XMLOutputArchive& a, const char* name, E v)
{
    write(a, name, static_cast<int>(v));
}

// A list of unnamed entries (value0, value1, ...), each written by `entry`.
template <typename F>
void writeList(cereal::XMLOutputArchive& a, const char* name, size_t n, F&& entry)
{
    OutNode list(a, name);
    a(cereal::make_size_tag(static_cast<cereal::size_type>(n)));
    for (size_t k = 0; k < n; ++k)
        entry(k);
}

void writeSource(cereal::XMLOutputArchive& a, const AudioInputSource<12>& s)
{
    write(a, "enable", s.enable.get());
    write(a, "position", s.position.get());
    write(a, "name", s.name.get());
    write(a, "level", s.level.get());
    write(a, "listen", s.listen.get());
    writeEnum(a, "input_type", s.inputType.get());
    write(a, "phantom_power", s.phantomPower.get());
    write(a, "scene_mute", s.sceneMute.get());
    write(a, "scene_mute_time", s.sceneMuteTime.get());
    writeList(a, "mix_sends", s.mixSends.size(),
              [&](size_t k)
              {
                  const auto& m = s.mixSends[k];
                  a.setNextName(nullptr);
                  a.startNode();
                  write(a, "level", m.level.get());
                  write(a, "mute", m.mute.get());
                  write(a, "disabled", m.disabled.get());
                  write(a, "link", m.link.get());
                  a.finishNode();
              });
    {
        OutNode dsp(a, "dsp");
        write(a, "depth", (int) s.dsp.depth.get());
        write(a, "sparkle", (int) s.dsp.sparkle.get());
        write(a, "punch", (int) s.dsp.punch.get());
        write(a, "advanced", s.dsp.advanced.get());
        write(a, "enabled", s.dsp.processing.get());
    }
    {
        OutNode c(a, "compressor");
        write(a, "on", s.compressor.on.get());
        write(a, "threshold", s.compressor.threshold.get());
        write(a, "ratio", s.compressor.ratio.get());
        write(a, "attack", s.compressor.attack.get());
        write(a, "release", s.compressor.release.get());
        write(a, "gain", s.compressor.gain.get());
    }
    {
        OutNode d(a, "deesser");
        write(a, "on", s.deesser.on.get());
        write(a, "threshold", s.deesser.threshold.get());
        write(a, "ratio", s.deesser.ratio.get());
        write(a, "attack", s.deesser.attack.get());
        write(a, "release", s.deesser.release.get());
        write(a, "gain", s.deesser.gain.get());
        write(a, "frequency", s.deesser.frequency.get());
    }
    {
        OutNode g(a, "noise_gate");
        write(a, "on", s.noiseGate.on.get());
        write(a, "threshold", s.noiseGate.threshold.get());
        write(a, "attack", s.noiseGate.attack.get());
        write(a, "hold", s.noiseGate.hold.get());
        write(a, "release", s.noiseGate.release.get());
        write(a, "range", s.noiseGate.range.get());
        write(a, "hysteresis", s.noiseGate.hysteresis.get());
    }
    {
        OutNode h(a, "hpf");
        write(a, "on", s.hpf.on.get());
        write(a, "frequency", s.hpf.frequency.get());
        write(a, "slope", s.hpf.slope.get());
    }
    {
        OutNode e(a, "eq");
        write(a, "on", s.eq.on.get());
        write(a, "low_on", s.eq.lowOn.get());
        write(a, "low_shelf", s.eq.lowShelf.get());
        write(a, "low_gain", s.eq.lowGain.get());
        write(a, "low_q", s.eq.lowQ.get());
        write(a, "mid_on", s.eq.midOn.get());
        write(a, "mid_bell", s.eq.midBell.get());
        write(a, "mid_gain", s.eq.midGain.get());
        write(a, "mid_q", s.eq.midQ.get());
        write(a, "high_on", s.eq.highOn.get());
        write(a, "high_bell", s.eq.highBell.get());
        write(a, "high_gain", s.eq.highGain.get());
        write(a, "high_q", s.eq.highQ.get());
    }
    {
        OutNode x(a, "exciter");
        write(a, "on", s.exciter.on.get());
        write(a, "lx_tune", s.exciter.lXTune.get());
        write(a, "lx_mix", s.exciter.lXMix.get());
        write(a, "dx_drive", s.exciter.dXDrive.get());
        write(a, "dx_tune", s.exciter.dXTune.get());
    }
    {
        OutNode p(a, "panning");
        write(a, "on", s.panning.on.get());
        write(a, "pan", s.panning.pan.get());
        write(a, "pan_l", s.panning.panL.get());
        write(a, "pan_r", s.panning.panR.get());
    }
}

void writeMasks(cereal::XMLOutputArchive& a, const char* name,
                const std::vector<std::unique_ptr<Property_Base<std::uint64_t>>>& masks)
{
    writeList(a, name, masks.size(), [&](size_t k) { a(masks[k]->get()); });
}

} // namespace

void loadAudioMixerXml(cereal::XMLInputArchive& archive, CambrelInfo& info)
{
    try
    {
        const int version = read<int>(archive, "version");
        if (version > audioMixerXmlVersion)
            throw cereal::Exception("The mixer settings are of version " + std::to_string(version)
                                    + ", newer than this version of Tessiv reads (up to "
                                    + std::to_string(audioMixerXmlVersion) + ").");
        // The audio settings carry a version of their own, looked up ahead of the sources (by
        // name) so that a newer one too is refused before anything is applied.
        const int settingsVersion = [&archive] {
            Node settings(archive, "audiosettings");
            return read<int>(archive, "version");
        }();
        if (settingsVersion > audioSettingsXmlVersion)
            throw cereal::Exception("The mixer's audio settings are of version " + std::to_string(settingsVersion)
                                    + ", newer than this version of Tessiv reads (up to "
                                    + std::to_string(audioSettingsXmlVersion) + ").");
        info.version = version;
        readSources(archive, info.audioSources);
        readAudioSettings(archive, info.mixerSettings);
        readAutoSwitching(archive, info.autoSwitching);
    }
    catch (const std::logic_error& e) // a number that does not read as one
    {
        throw cereal::Exception(std::string("mixer settings: bad number: ") + e.what());
    }
}

void saveAudioMixerXml(cereal::XMLOutputArchive& a, const CambrelInfo& info)
{
    write(a, "version", audioMixerXmlVersion);
    writeList(a, "audiosources", info.audioSources.size(),
              [&](size_t k)
              {
                  a.setNextName(nullptr);
                  a.startNode();
                  writeSource(a, info.audioSources[k]);
                  a.finishNode();
              });
    {
        const auto& m = info.mixerSettings;
        OutNode settings(a, "audiosettings");
        write(a, "version", m.version);
        writeEnum(a, "phones1type", m.phones1Type.get());
        writeEnum(a, "phones2type", m.phones2Type.get());
        writeEnum(a, "rec_multi", m.recMulti.get());
        writeEnum(a, "usb_multi", m.usbMulti.get());
        write(a, "rec_bypass_proc", m.recBypassProc.get());
        write(a, "usb_bypass_proc", m.usbBypassProc.get());
        write(a, "hdmi_out_enabled", m.hdmiOutEnabled.get());
        write(a, "fixed_level", m.fixedLevel.get());
        writeEnum(a, "pgm_record_mode", m.pgmRecordMode.get());
        writeList(a, "outputmixselections", m.outputMixSelections.size(),
                  [&](size_t k) { a(static_cast<int>(m.outputMixSelections[k].get())); });
        writeMasks(a, "scenes_audio_masks", m.sceneAudioMasks);
        writeMasks(a, "media_audio_masks", m.mediaAudioMasks);
        writeMasks(a, "inputs_audio_masks", m.inputAudioMasks);
    }
    {
        const auto& s = info.autoSwitching;
        OutNode section(a, "autoswitching");
        write(a, "version", s.version);
        write(a, "min_hold", static_cast<int>(s.minHold.get()));
        writeList(a, "autoswitch_items", s.links.size(),
                  [&](size_t k)
                  {
                      const auto& link = s.links[k];
                      a.setNextName(nullptr);
                      a.startNode();
                      write(a, "enabled", link.enabled.get());
                      writeEnum(a, "priority", link.priority.get());
                      write(a, "links_mask", link.linksMask.get());
                      a.finishNode();
                  });
    }
}

// The console's audio mixer: its 27 sources, every field bound under
// "/audioSource/<source number 0-26>/<leaf>". Leaves are the field names, nested blocks joined
// with "/" ("compressor/threshold", "mixSends/3/level"); the input fields use the console's
// names ("type", "p48"), the wireless and hosted USB fields sit under "wireless/" and "usb/",
// and the link, unlink and reset requests are "link", "unlink" and "reset" without arguments.
// The master compressor-limiter and the output delay sit under "/audioMixer/levorix/<leaf>" and
// "/audioMixer/audioDelay/<leaf>", their leaves the record's names ("threshold", "valueMs"); the
// delay always travels in milliseconds, whatever unit it is shown in.
// A bool, an int or an enumeration travels as int32, a float as float32, a name as a string.
#pragma once

#include "videoconsole/remote/OscBridges.h"

#include <array>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Osc {
class Connection;
}

class AudioMixerOscRemoteControl
{
public:
    AudioMixerOscRemoteControl(std::array<CambrelInfo::AudioSource, CambrelInfo::numAudioSources>& sources,
                               LevorixInfo& levorix, CambrelInfo::AudioDelay& delay, Osc::Connection& connection);
    ~AudioMixerOscRemoteControl();
    AudioMixerOscRemoteControl(const AudioMixerOscRemoteControl&) = delete;
    AudioMixerOscRemoteControl& operator=(const AudioMixerOscRemoteControl&) = delete;

    // True when the address is one of the mixer's; the value is applied without echo. A
    // number that is not finite is dropped.
    bool OnOscMessage(const juce::String& address, const juce::OSCMessage& message);
    // What OnOscMessage does for `address`, for a caller that keeps it; null for an address that
    // is not the mixer's. Valid while this binding lives.
    const std::function<void(const juce::OSCMessage&)>* receiverOf(const juce::String& address) const;

    // Every address this binding sends and takes, in binding order.
    std::vector<juce::String> addresses() const;

    struct Holder
    {
        virtual ~Holder() = default;
    };

private:
    friend struct AudioMixerBinder;
    std::vector<std::unique_ptr<Holder>> bridges;
    std::unordered_map<juce::String, std::function<void(const juce::OSCMessage&)>> receivers;
    std::vector<juce::String> order;
};

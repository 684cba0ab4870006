#include "videoconsole/remote/AudioMixerOscRemoteControl.h"

#include "core/DeviceText.h"
#include "transport/OscConnection.h"
#include "videoconsole/model/CambrelInfoMembers.h"

#include <cmath>
#include <cstring>
#include <string>
#include <type_traits>

namespace {

template <typename T>
juce::var varOf(const T& v)
{
    if constexpr (std::is_same_v<T, bool>)
        return v;
    else if constexpr (std::is_same_v<T, std::string>)
        return juce::String::fromUTF8(v.c_str());
    else if constexpr (std::is_floating_point_v<T>)
        return (double) v;
    else
        return (int) v;
}

// The value of argument 0 in T's wire type; false when it is missing, of another type or, for a
// number, not finite.
template <typename T>
bool valueOf(const juce::OSCMessage& m, T& out)
{
    if (m.isEmpty())
        return false;
    const auto& a = m[0];
    if constexpr (std::is_same_v<T, std::string>)
    {
        if (! a.isString())
            return false;
        out = a.getString().toStdString();
    }
    else if constexpr (std::is_floating_point_v<T>)
    {
        if (! a.isFloat32() || ! std::isfinite(a.getFloat32()))
            return false;
        out = (T) a.getFloat32();
    }
    else
    {
        if (! a.isInt32())
            return false;
        if constexpr (std::is_same_v<T, bool>)
            out = a.getInt32() != 0;
        else
            out = static_cast<T>(a.getInt32());
    }
    return true;
}

template <typename T>
struct HeldBridge final : AudioMixerOscRemoteControl::Holder
{
    HeldBridge(Property_Base<T>& p, const Domain<T>& d, typename OSCPropertyBridge<T, T>::Sender s) : bridge(p, d, std::move(s)) {}
    OSCPropertyBridge<T, T> bridge;
};

struct HeldSignal final : AudioMixerOscRemoteControl::Holder
{
    HeldSignal(sigslot::signal_st<>& s, std::function<void()> send) : bridge(s, std::move(send)) {}
    OSCSignalBridge bridge;
};

const std::pair<const char*, const char*> leafNames[] {
    { "inputType", "type" },
    { "phantomPower", "p48" },
    { "linkRequest", "link" },
    { "unlinkRequest", "unlink" },
    { "resetRequest", "reset" },
    { "wirelessState", "wireless/state" },
    { "wirelessType", "wireless/type" },
    { "wirelessConnected", "wireless/connected" },
    { "wirelessSignalQuality", "wireless/signal_quality" },
    { "wirelessBatteryLevel", "wireless/battery_level" },
    { "wirelessCharging", "wireless/charging" },
    { "wirelessRecord", "wireless/record" },
    { "wirelessRemoteMute", "wireless/remote_mute" },
    { "wirelessTrimora", "wireless/trimora" },
    { "wirelessPad", "wireless/pad" },
    { "wirelessPid", "usb/pid" },
    { "wirelessUpdateRequired", "usb/update_required" },
    { "usbHpf", "usb/hpf" },
    { "usbPad", "usb/pad" },
    { "usbHfBoost", "usb/hfboost" },
};

const juce::String sourcePrefix { "/audioSource/" };
const juce::String masterPrefix { "/audioMixer/" };

bool isMixerAddress(const juce::String& address)
{
    return address.startsWith(sourcePrefix) || address.startsWith(masterPrefix);
}

// A source's name as the console reports it, on one line.
std::string nameOnOneLine(const std::string& text)
{
    return oneLineText(juce::String::fromUTF8(text.c_str())).toStdString();
}

juce::String leafOf(const char* name)
{
    for (const auto& [field, leaf] : leafNames)
        if (std::strcmp(field, name) == 0)
            return leaf;
    return name;
}

} // namespace

// Walks one source record with the shared member list and binds each member.
struct AudioMixerBinder
{
    AudioMixerOscRemoteControl& owner;
    Osc::Connection& connection;
    juce::String prefix;
    juce::StringArray path;

    juce::String addressOf(const char* name) const
    {
        auto address = prefix;
        for (const auto& p : path)
            address << p << "/";
        return address + leafOf(name);
    }

    // Binds one member to its address, with the domain the member list names for it.
    template <typename P>
    void property(P& a, P&, const char* name, const Domain<typename P::value_type>& domain)
    {
        using T = typename P::value_type;
        Property_Base<T>& p = a;
        const auto address = addressOf(name);
        auto& c = connection;
        auto held = std::make_unique<HeldBridge<T>>(p, domain, [address, &c](T v) {
            juce::OSCMessage m { juce::OSCAddressPattern(address) };
            appendVarToOscMessage(m, varOf(v));
            c.SendMessage(m);
        });
        OscBindingListing::noteAddress(&p, address);
        auto* bridge = &held->bridge;
        if constexpr (std::is_same_v<T, std::string>)
        {
            if (std::strcmp(name, "name") == 0)
                bridge->fromRemote = [](std::string text) { return nameOnOneLine(text); };
        }
        owner.receivers[address] = [bridge](const juce::OSCMessage& m) {
            T v {};
            if (valueOf(m, v))
                bridge->SetFromRemote(v);
        };
        owner.order.push_back(address);
        owner.bridges.push_back(std::move(held));
    }

    template <typename L, typename... Args>
    void request(sigslot::signal_base<L, Args...>& a, sigslot::signal_base<L, Args...>&, const char* name)
    {
        if constexpr (sizeof...(Args) == 0 && std::is_same_v<L, sigslot::detail::null_mutex>)
        {
            const auto address = addressOf(name);
            auto& c = connection;
            auto held = std::make_unique<HeldSignal>(a, [address, &c] { c.SendMessage(juce::OSCMessage(juce::OSCAddressPattern(address))); });
            auto* bridge = &held->bridge;
            owner.receivers[address] = [bridge](const juce::OSCMessage&) { bridge->EmitFromRemote(); };
            owner.order.push_back(address);
            owner.bridges.push_back(std::move(held));
        }
    }

    template <typename L, typename... Args>
    void notification(sigslot::signal_base<L, Args...>&, sigslot::signal_base<L, Args...>&, const char*)
    {
    }

    void resetPanelButton(CambrelInfo::PanelButton&) {}

    void enter(const char* group, int index)
    {
        path.add(leafOf(group));
        if (index >= 0)
            path.add(juce::String(index));
    }

    void leave()
    {
        // enter() added the group and, for arrays, the index; an index is all digits.
        if (path.size() > 0 && path[path.size() - 1].containsOnly("0123456789"))
            path.remove(path.size() - 1);
        if (path.size() > 0)
            path.remove(path.size() - 1);
    }
};

AudioMixerOscRemoteControl::AudioMixerOscRemoteControl(std::array<CambrelInfo::AudioSource, CambrelInfo::numAudioSources>& sources,
                                                       LevorixInfo& levorix, CambrelInfo::AudioDelay& delay, Osc::Connection& connection)
{
    for (int n = 0; n < CambrelInfo::numAudioSources; ++n)
    {
        AudioMixerBinder binder { *this, connection, sourcePrefix + juce::String(n) + "/", {} };
        auto& s = sources[(size_t) n];
        CambrelInfoMembers::visit(s, s, binder);
    }
    {
        AudioMixerBinder binder { *this, connection, masterPrefix + "levorix/", {} };
        CambrelInfoMembers::visit(levorix, levorix, binder);
    }
    AudioMixerBinder binder { *this, connection, masterPrefix + "audioDelay/", {} };
    binder.property(delay.on, delay.on, "on", CambrelDomains::flag);
    binder.property(delay.displayUnit, delay.displayUnit, "displayUnit", CambrelDomains::delayUnit);
    binder.property(delay.valueMs, delay.valueMs, "valueMs", CambrelDomains::delayValueMs);
}

AudioMixerOscRemoteControl::~AudioMixerOscRemoteControl()
{
    receivers.clear();
    while (! bridges.empty())
        bridges.pop_back();
}

bool AudioMixerOscRemoteControl::OnOscMessage(const juce::String& address, const juce::OSCMessage& message)
{
    if (! isMixerAddress(address))
        return false;
    const auto it = receivers.find(address);
    if (it == receivers.end())
        return false;
    it->second(message);
    return true;
}

const std::function<void(const juce::OSCMessage&)>* AudioMixerOscRemoteControl::receiverOf(const juce::String& address) const
{
    if (! isMixerAddress(address))
        return nullptr;
    const auto it = receivers.find(address);
    return it == receivers.end() ? nullptr : &it->second;
}

std::vector<juce::String> AudioMixerOscRemoteControl::addresses() const
{
    return order;
}

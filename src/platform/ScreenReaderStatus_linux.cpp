#include "platform/ScreenReaderStatus.h"

#include <systemd/sd-bus.h>

#include <atomic>
#include <cstring>
#include <thread>

namespace platform {

namespace {

constexpr const char* a11yBusName = "org.a11y.Bus";
constexpr const char* a11yBusPath = "/org/a11y/bus";
constexpr const char* statusInterface = "org.a11y.Status";
constexpr const char* enabledProperty = "ScreenReaderEnabled";

} // namespace

struct ScreenReaderStatus::Follower
{
    explicit Follower(const juce::String& address) { following = open(address); }

    ~Follower()
    {
        if (thread.joinable())
        {
            quit = true;
            thread.join();
        }
        if (propertiesSlot != nullptr)
            sd_bus_slot_unref(propertiesSlot);
        if (ownerSlot != nullptr)
            sd_bus_slot_unref(ownerSlot);
        if (bus != nullptr)
            sd_bus_flush_close_unref(bus);
    }

    bool open(const juce::String& address)
    {
        if (address.isEmpty())
        {
            if (sd_bus_open_user(&bus) < 0)
                return false;
        }
        else if (sd_bus_new(&bus) < 0 || sd_bus_set_address(bus, address.toRawUTF8()) < 0
                 || sd_bus_set_bus_client(bus, 1) < 0 || sd_bus_start(bus) < 0)
        {
            return false;
        }
        // The signals first, then the question: a change made after the answer was sent still
        // arrives after it.
        if (sd_bus_match_signal(bus, &propertiesSlot, a11yBusName, a11yBusPath, "org.freedesktop.DBus.Properties",
                                "PropertiesChanged", &Follower::onPropertiesChanged, this)
                < 0
            || sd_bus_add_match(bus, &ownerSlot,
                                "type='signal',sender='org.freedesktop.DBus',path='/org/freedesktop/DBus',"
                                "interface='org.freedesktop.DBus',member='NameOwnerChanged',arg0='org.a11y.Bus'",
                                &Follower::onOwnerChanged, this)
                   < 0
            || ! ask())
            return false;
        thread = std::thread([this] { run(); });
        return true;
    }

    // Asks the accessibility bus for the property; the answer comes to onAnswer.
    bool ask()
    {
        sd_bus_message* call = nullptr;
        int r = sd_bus_message_new_method_call(bus, &call, a11yBusName, a11yBusPath, "org.freedesktop.DBus.Properties", "Get");
        if (r >= 0)
            r = sd_bus_message_append(call, "ss", statusInterface, enabledProperty);
        if (r >= 0)
            r = sd_bus_message_set_auto_start(call, 0);
        if (r >= 0)
            r = sd_bus_call_async(bus, nullptr, call, &Follower::onAnswer, this, 0);
        sd_bus_message_unref(call);
        return r >= 0;
    }

    void run()
    {
        while (! quit.load())
        {
            const int r = sd_bus_process(bus, nullptr);
            if (r < 0)
            {
                active = false; // the session bus went away: no screen reader can be told of
                break;
            }
            if (r > 0)
                continue;
            sd_bus_wait(bus, 100 * 1000); // wakes at least every 100 ms to notice the end
        }
    }

    // Reads a variant that must hold a boolean; false for anything else.
    static bool readBooleanVariant(sd_bus_message* m)
    {
        int value = 0;
        if (sd_bus_message_enter_container(m, SD_BUS_TYPE_VARIANT, "b") <= 0)
            return false;
        const bool ok = sd_bus_message_read(m, "b", &value) > 0;
        sd_bus_message_exit_container(m);
        return ok && value != 0;
    }

    static int onAnswer(sd_bus_message* m, void* userdata, sd_bus_error*)
    {
        auto* self = static_cast<Follower*>(userdata);
        self->active = ! sd_bus_message_is_method_error(m, nullptr) && readBooleanVariant(m);
        return 0;
    }

    // PropertiesChanged(s interface, a{sv} changed, as invalidated).
    static int onPropertiesChanged(sd_bus_message* m, void* userdata, sd_bus_error*)
    {
        auto* self = static_cast<Follower*>(userdata);
        const char* interface = nullptr;
        if (sd_bus_message_read(m, "s", &interface) <= 0 || std::strcmp(interface, statusInterface) != 0)
            return 0;
        if (sd_bus_message_enter_container(m, SD_BUS_TYPE_ARRAY, "{sv}") <= 0)
            return 0;
        while (sd_bus_message_enter_container(m, SD_BUS_TYPE_DICT_ENTRY, "sv") > 0)
        {
            const char* name = nullptr;
            if (sd_bus_message_read(m, "s", &name) <= 0)
                return 0;
            if (std::strcmp(name, enabledProperty) == 0)
                self->active = readBooleanVariant(m);
            else if (sd_bus_message_skip(m, "v") < 0)
                return 0;
            sd_bus_message_exit_container(m);
        }
        sd_bus_message_exit_container(m);
        // A property said to have changed without its value: ask for it.
        const char* invalidated = nullptr;
        if (sd_bus_message_enter_container(m, SD_BUS_TYPE_ARRAY, "s") > 0)
            while (sd_bus_message_read(m, "s", &invalidated) > 0)
                if (std::strcmp(invalidated, enabledProperty) == 0)
                    self->ask();
        return 0;
    }

    // NameOwnerChanged(s name, s old owner, s new owner) for the accessibility bus's name.
    static int onOwnerChanged(sd_bus_message* m, void* userdata, sd_bus_error*)
    {
        auto* self = static_cast<Follower*>(userdata);
        const char *name = nullptr, *oldOwner = nullptr, *newOwner = nullptr;
        if (sd_bus_message_read(m, "sss", &name, &oldOwner, &newOwner) <= 0 || std::strcmp(name, a11yBusName) != 0)
            return 0;
        if (newOwner[0] == '\0')
            self->active = false;
        else
            self->ask();
        return 0;
    }

    sd_bus* bus = nullptr;
    sd_bus_slot* propertiesSlot = nullptr;
    sd_bus_slot* ownerSlot = nullptr;
    std::thread thread;
    std::atomic<bool> quit { false };
    std::atomic<bool> active { false };
    bool following = false;
};

ScreenReaderStatus::ScreenReaderStatus(const juce::String& busAddress)
    : follower(std::make_unique<Follower>(busAddress))
{
}

ScreenReaderStatus::~ScreenReaderStatus() = default;

bool ScreenReaderStatus::isActive() const
{
    return follower->active.load();
}

bool ScreenReaderStatus::isFollowing() const
{
    return follower->following;
}

} // namespace platform

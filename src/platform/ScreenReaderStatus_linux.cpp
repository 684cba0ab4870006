#include "platform/ScreenReaderStatus.h"

#include <systemd/sd-bus.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <utility>

namespace platform {

namespace {

constexpr const char* a11yBusName = "org.a11y.Bus";
constexpr const char* a11yBusPath = "/org/a11y/bus";
constexpr const char* statusInterface = "org.a11y.Status";
constexpr const char* screenReaderProperty = "ScreenReaderEnabled";
constexpr const char* enabledProperty = "IsEnabled";

} // namespace

struct ScreenReaderStatus::Follower
{
    Follower(const juce::String& address, std::function<void()> onChange) : changed(std::move(onChange))
    {
        following = open(address);
    }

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

    // Asks the accessibility bus for both properties; the answer comes to onAnswer.
    bool ask()
    {
        sd_bus_message* call = nullptr;
        int r = sd_bus_message_new_method_call(bus, &call, a11yBusName, a11yBusPath, "org.freedesktop.DBus.Properties", "GetAll");
        if (r >= 0)
            r = sd_bus_message_append(call, "s", statusInterface);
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
                // The session bus went away: no screen reader can be told of.
                set(active, false);
                set(enabled, false);
                tell();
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

    // Stores what a PropertiesChanged or GetAll dictionary (a{sv}, the reader at its start) says
    // of the two properties: false for one that is not a boolean. True when it could be read.
    bool readProperties(sd_bus_message* m)
    {
        if (sd_bus_message_enter_container(m, SD_BUS_TYPE_ARRAY, "{sv}") <= 0)
            return false;
        while (sd_bus_message_enter_container(m, SD_BUS_TYPE_DICT_ENTRY, "sv") > 0)
        {
            const char* name = nullptr;
            if (sd_bus_message_read(m, "s", &name) <= 0)
                return false;
            if (std::strcmp(name, screenReaderProperty) == 0)
                set(active, readBooleanVariant(m));
            else if (std::strcmp(name, enabledProperty) == 0)
                set(enabled, readBooleanVariant(m));
            else if (sd_bus_message_skip(m, "v") < 0)
                return false;
            sd_bus_message_exit_container(m);
        }
        sd_bus_message_exit_container(m);
        return true;
    }

    static int onAnswer(sd_bus_message* m, void* userdata, sd_bus_error*)
    {
        auto* self = static_cast<Follower*>(userdata);
        // An error, or an answer without a property: both are off.
        const bool wasActive = self->active.load(), wasEnabled = self->enabled.load();
        self->active = false;
        self->enabled = false;
        if (! sd_bus_message_is_method_error(m, nullptr))
            self->readProperties(m);
        self->changes = wasActive != self->active.load() || wasEnabled != self->enabled.load();
        self->tell();
        return 0;
    }

    // PropertiesChanged(s interface, a{sv} changed, as invalidated).
    static int onPropertiesChanged(sd_bus_message* m, void* userdata, sd_bus_error*)
    {
        auto* self = static_cast<Follower*>(userdata);
        const char* interface = nullptr;
        if (sd_bus_message_read(m, "s", &interface) <= 0 || std::strcmp(interface, statusInterface) != 0)
            return 0;
        if (! self->readProperties(m))
            return 0;
        // A property said to have changed without its value: ask for them.
        const char* invalidated = nullptr;
        bool askAgain = false;
        if (sd_bus_message_enter_container(m, SD_BUS_TYPE_ARRAY, "s") > 0)
            while (sd_bus_message_read(m, "s", &invalidated) > 0)
                askAgain |= std::strcmp(invalidated, screenReaderProperty) == 0 || std::strcmp(invalidated, enabledProperty) == 0;
        if (askAgain)
            self->ask();
        self->tell();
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
        {
            self->set(self->active, false);
            self->set(self->enabled, false);
            self->tell();
        }
        else
        {
            self->ask();
        }
        return 0;
    }

    void set(std::atomic<bool>& property, bool value) { changes |= property.exchange(value) != value; }

    // Calls the owner's callback once after a change.
    void tell()
    {
        if (std::exchange(changes, false) && changed)
            changed();
    }

    sd_bus* bus = nullptr;
    sd_bus_slot* propertiesSlot = nullptr;
    sd_bus_slot* ownerSlot = nullptr;
    std::thread thread;
    std::atomic<bool> quit { false };
    std::atomic<bool> active { false };
    std::atomic<bool> enabled { false };
    bool changes = false; // (the thread's own)
    std::function<void()> changed;
    bool following = false;
};

ScreenReaderStatus::ScreenReaderStatus(const juce::String& busAddress)
    : follower(std::make_unique<Follower>(busAddress, nullptr))
{
}

ScreenReaderStatus::ScreenReaderStatus(const juce::String& busAddress, std::function<void()> changed)
    : follower(std::make_unique<Follower>(busAddress, std::move(changed)))
{
}

ScreenReaderStatus::~ScreenReaderStatus() = default;

bool ScreenReaderStatus::isActive() const
{
    return follower->active.load();
}

bool ScreenReaderStatus::isAccessibilityEnabled() const
{
    return follower->enabled.load();
}

bool ScreenReaderStatus::isFollowing() const
{
    return follower->following;
}

} // namespace platform

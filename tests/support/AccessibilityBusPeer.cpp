/*
 * Starts a private dbus-daemon, connects to it and serves one boolean under two property names,
 * with a background thread dispatching what clients send. Construction goes from address to
 * connection to object to bus name, and the thread starts only when each step has succeeded, so
 * isReady() must hold before the other calls are used. The test's calls and the thread share one
 * connection, the flag and the set of askers under one mutex.
 */
#include "support/AccessibilityBusPeer.h"

#include <systemd/sd-bus.h>

#include <poll.h>

namespace tessiv::test {

namespace {

constexpr const char* path = "/org/a11y/bus";
constexpr const char* interface = "org.a11y.Status";

// The caller owns a non-null result. On failure sd_bus_flush_close_unref() releases the half-made
// connection and returns null.
sd_bus* connect(const juce::String& address)
{
    sd_bus* b = nullptr;
    if (sd_bus_new(&b) < 0)
        return nullptr;
    // Being a bus client makes the connection say Hello, which gets it the unique name the daemon
    // routes by.
    if (sd_bus_set_address(b, address.toRawUTF8()) < 0 || sd_bus_set_bus_client(b, 1) < 0 || sd_bus_start(b) < 0)
        return sd_bus_flush_close_unref(b);
    return b;
}

// PropertiesChanged("org.a11y.Status", { ScreenReaderEnabled: <type> value }, []) from `b`.
template <class T>
void sendChange(sd_bus* b, const char* type, T value)
{
    sd_bus_message* m = nullptr;
    if (sd_bus_message_new_signal(b, &m, path, "org.freedesktop.DBus.Properties", "PropertiesChanged") < 0)
        return;
    sd_bus_message_append(m, "s", interface);
    sd_bus_message_open_container(m, SD_BUS_TYPE_ARRAY, "{sv}");
    sd_bus_message_open_container(m, SD_BUS_TYPE_DICT_ENTRY, "sv");
    sd_bus_message_append(m, "s", "ScreenReaderEnabled");
    // A variant takes its content's type, then the value, as in "b", 1. T must match what that
    // type reads from variable arguments: int for "b", a C string for "s".
    sd_bus_message_append(m, "v", type, value);
    sd_bus_message_close_container(m);
    sd_bus_message_close_container(m);
    // The signal's signature ends in an array of invalidated names, sent here with 0 entries.
    sd_bus_message_append(m, "as", 0);
    sd_bus_send(b, m, nullptr);
    sd_bus_message_unref(m);
    sd_bus_flush(b);
}

} // namespace

AccessibilityBusPeer::AccessibilityBusPeer(bool screenReaderEnabled) : enabled(screenReaderEnabled)
{
    daemon = std::make_unique<PeerProcess>(
        juce::StringArray { "/usr/bin/dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address=1" }, true);
    busAddress = daemon->getFirstLine().trim();
    if (busAddress.isEmpty() || (bus = connect(busAddress)) == nullptr)
        return;
    // Static because sd-bus keeps pointing at the table for as long as the object is registered.
    static const sd_bus_vtable statusTable[] = {
        SD_BUS_VTABLE_START(0),
        SD_BUS_PROPERTY("IsEnabled", "b", &AccessibilityBusPeer::getEnabled, 0, SD_BUS_VTABLE_PROPERTY_EMITS_CHANGE),
        SD_BUS_PROPERTY("ScreenReaderEnabled", "b", &AccessibilityBusPeer::getEnabled, 0, SD_BUS_VTABLE_PROPERTY_EMITS_CHANGE),
        SD_BUS_VTABLE_END,
    };
    // The object is added before the name is requested, so a client that sees the name appear can
    // already query it.
    if (sd_bus_add_object_vtable(bus, &object, path, interface, statusTable, this) < 0
        || sd_bus_request_name(bus, "org.a11y.Bus", 0) < 0)
        return;
    ready = true;
    thread = std::thread([this] { run(); });
}

AccessibilityBusPeer::~AccessibilityBusPeer()
{
    // The thread notices quit after at most one 50 ms wait, and must have ended before the bus it
    // uses is released.
    if (thread.joinable())
    {
        quit = true;
        thread.join();
    }
    if (object != nullptr)
        sd_bus_slot_unref(object);
    if (bus != nullptr)
        sd_bus_flush_close_unref(bus);
}

// Answers the clients' questions; the bus is only touched under the lock, and only the wait for
// its socket happens outside it.
void AccessibilityBusPeer::run()
{
    while (! quit.load())
    {
        pollfd p {};
        {
            std::lock_guard<std::mutex> l(lock);
            // One call handles at most one message, so this repeats until nothing is left (0) or
            // an error comes back.
            while (sd_bus_process(bus, nullptr) > 0)
            {
            }
            p.fd = sd_bus_get_fd(bus);
            p.events = (short) sd_bus_get_events(bus);
        }
        ::poll(&p, 1, 50);
    }
}

void AccessibilityBusPeer::setScreenReaderEnabled(bool e)
{
    std::lock_guard<std::mutex> l(lock);
    // Set before the signal, because sd-bus fills in the new values by calling getEnabled() from
    // within the emit.
    enabled = e;
    sd_bus_emit_properties_changed(bus, path, interface, "ScreenReaderEnabled", "IsEnabled", nullptr);
    sd_bus_flush(bus);
}

void AccessibilityBusPeer::leave()
{
    std::lock_guard<std::mutex> l(lock);
    sd_bus_release_name(bus, "org.a11y.Bus");
    sd_bus_flush(bus);
}

void AccessibilityBusPeer::comeBack()
{
    std::lock_guard<std::mutex> l(lock);
    sd_bus_request_name(bus, "org.a11y.Bus", 0);
    sd_bus_flush(bus);
}

void AccessibilityBusPeer::sendTextForTheProperty()
{
    std::lock_guard<std::mutex> l(lock);
    sendChange(bus, "s", "true");
}

void AccessibilityBusPeer::impostorSaysEnabled()
{
    if (auto* other = connect(busAddress))
    {
        sendChange(other, "b", 1);
        // The bus has passed the signal on once it answers a question asked after it.
        sd_bus_message* answer = nullptr;
        sd_bus_call_method(other, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "GetId",
                           nullptr, &answer, "");
        sd_bus_message_unref(answer);
        sd_bus_flush_close_unref(other);
    }
}

} // namespace tessiv::test

namespace tessiv::test {

bool AccessibilityBusPeer::reachedEveryReader()
{
    std::lock_guard<std::mutex> l(lock);
    bool all = ! readers.empty();
    for (const auto& reader : readers)
    {
        sd_bus_message* answer = nullptr;
        // The call stands left of && so that the remaining readers are still pinged after one has
        // failed.
        all = sd_bus_call_method(bus, reader.c_str(), "/", "org.freedesktop.DBus.Peer", "Ping", nullptr, &answer, "") >= 0
              && all;
        sd_bus_message_unref(answer);
    }
    return all;
}

} // namespace tessiv::test

namespace tessiv::test {

// Called while the thread or the test processes the bus, under the lock.
int AccessibilityBusPeer::getEnabled(sd_bus* b, const char*, const char*, const char*, sd_bus_message* reply,
                                     void* userdata, sd_bus_error*)
{
    auto* self = static_cast<AccessibilityBusPeer*>(userdata);
    // There is no current message when setScreenReaderEnabled() causes the call, so only clients'
    // own queries add a reader.
    if (auto* question = sd_bus_get_current_message(b))
        if (const char* sender = sd_bus_message_get_sender(question))
            self->readers.insert(sender);
    return sd_bus_message_append(reply, "b", (int) self->enabled);
}

} // namespace tessiv::test

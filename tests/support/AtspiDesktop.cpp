/*
 * Runs a private accessibility desktop for a test and a scripted client that looks at it. A
 * session bus comes up first and prints its address; the bus launcher is started against that
 * address, and is polled on it until it names the accessibility bus it runs. Both addresses then
 * go to a Python process, which takes one JSON command per line on its input and answers with one
 * JSON line on its output. The desktop has to be ready before a client is made, and has to outlive
 * it for the client's questions to find their buses.
 */
#include "support/AtspiDesktop.h"

#include "support/MessageLoop.h"
#include "support/TiedSpawn.h"

#include <systemd/sd-bus.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

extern char** environ;

namespace tessiv::test {

namespace {

// Absolute paths, checked with access() before use, so PATH has no say in which program runs.
constexpr const char* launcherProgram = "/usr/libexec/at-spi-bus-launcher";
constexpr const char* daemonProgram = "/usr/bin/dbus-daemon";
constexpr const char* pythonProgram = "/usr/bin/python3";

// The caller's environment without the names in `drop`, with `add` (NAME=value) after it.
struct ChildEnvironment
{
    std::vector<std::string> entries;
    std::vector<char*> pointers;

    // Names given again in `add` should also be in `drop`: getenv takes the first match, so an
    // inherited value would win over the one appended after it.
    ChildEnvironment(std::initializer_list<const char*> drop, std::vector<std::string> add)
    {
        for (char** e = environ; *e != nullptr; ++e)
        {
            bool dropped = false;
            // The '=' test keeps longer names that begin alike: "DISPLAY" drops "DISPLAY=:1" but
            // not "DISPLAY_MODE=x", whose character 7 is '_'. The index stays within the entry
            // because it is looked at after the first strlen(d) characters have matched.
            for (const char* d : drop)
                dropped |= std::strncmp(*e, d, std::strlen(d)) == 0 && (*e)[std::strlen(d)] == '=';
            if (! dropped)
                entries.emplace_back(*e);
        }
        for (auto& a : add)
            entries.push_back(std::move(a));
        // Taken in a second pass, once `entries` has stopped growing: a reallocation moves the
        // strings, and a short string's characters move with it. The pointers hold as long as this
        // object does, so it must live until the spawn has returned.
        for (auto& e : entries)
            pointers.push_back(e.data());
        // execve and its relatives find the end of the environment by this null.
        pointers.push_back(nullptr);
    }
};

// The first line the descriptor brings within `ms`.
std::string firstLineOf(int fd, int ms)
{
    // Reads a byte at a time so that nothing after the newline is taken from the descriptor. At
    // end of file or at the deadline it returns what has come so far, possibly an empty string, so
    // a caller can't tell a cut line from a whole one.
    std::string line;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end)
    {
        // Waits in slices of 100 ms so that the deadline is looked at even when the writer stays
        // silent.
        pollfd p { fd, POLLIN, 0 };
        if (::poll(&p, 1, 100) <= 0)
            continue;
        char c = 0;
        const auto n = ::read(fd, &c, 1);
        if (n <= 0)
            break;
        if (c == '\n')
            return line;
        line.push_back(c);
    }
    return line;
}

// Opens a connection of its own to the bus at `address`, which the caller closes with
// sd_bus_flush_close_unref; null when it can't be set up. Being a bus client makes sd-bus send the
// Hello call that a message bus demands before any other.
sd_bus* busAt(const juce::String& address)
{
    sd_bus* b = nullptr;
    if (sd_bus_new(&b) < 0)
        return nullptr;
    // sd_bus_flush_close_unref returns null, so this both frees the half-made connection and
    // reports the failure.
    if (sd_bus_set_address(b, address.toRawUTF8()) < 0 || sd_bus_set_bus_client(b, 1) < 0 || sd_bus_start(b) < 0)
        return sd_bus_flush_close_unref(b);
    return b;
}

// Ends a child and reaps it, waiting as long as it takes to exit. The guard matters: kill() with 0
// signals the caller's whole process group and with -1 every process it may signal. Setting the id
// to -1 makes a second call do nothing.
void endChild(pid_t& pid)
{
    if (pid <= 0)
        return;
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
    pid = -1;
}

} // namespace

// Each step needs the one before it, and a failed step returns early with `ready` not set;
// processes already started are left to the destructor.
AtspiDesktop::AtspiDesktop(Switches switches)
{
    if (::access(launcherProgram, X_OK) != 0 || ::access(daemonProgram, X_OK) != 0)
    {
        why = "at-spi2-core and dbus (scripts/packages.txt)";
        return;
    }
    // Becomes the launcher's XDG_RUNTIME_DIR, which has to belong to its user alone, hence mode
    // 0700.
    const auto run = folder / "run";
    run.createDirectory();
    ::chmod(run.getFullPathName().toRawUTF8(), 0700);

    // A session bus that starts no service by itself: the desktop's own service files would
    // start another bus launcher (with the user's settings and sockets) for a question asked
    // before ours took its name.
    const auto config = folder / "session.conf";
    const auto sockets = folder / "session";
    sockets.createDirectory();
    config.replaceWithText("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                           " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                           "<busconfig>\n  <type>session</type>\n  <listen>unix:dir=" + sockets.getFullPathName() + "</listen>\n"
                           "  <auth>EXTERNAL</auth>\n"
                           "  <policy context=\"default\">\n    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                           "    <allow eavesdrop=\"true\"/>\n    <allow own=\"*\"/>\n  </policy>\n</busconfig>\n");
    // The daemon prints its address on descriptor 1, which is this pipe. The parent closes its own
    // copy of the writing end before reading: with it open, a daemon that died would never show as
    // end of file and the read would last the full 30 s.
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0)
        return;
    {
        std::string a0 = daemonProgram, a1 = "--config-file=" + config.getFullPathName().toStdString(), a2 = "--nofork",
                    a3 = "--nopidfile", a4 = "--print-address=1";
        char* argv[] = { a0.data(), a1.data(), a2.data(), a3.data(), a4.data(), nullptr };
        SpawnFiles files;
        files.output = out[1];
        sessionProcess = spawnTied(argv, nullptr, files);
    }
    ::close(out[1]);
    session = juce::String(firstLineOf(out[0], 30000)).trim();
    ::close(out[0]);
    if (sessionProcess <= 0 || session.isEmpty())
    {
        why = "the session bus did not start";
        return;
    }

    {
        // Cuts the launcher off from the user's display, buses and runtime folder. The memory
        // backend keeps its settings within the process, so the switches passed below don't reach
        // the user's stored settings.
        ChildEnvironment env({ "DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS", "XDG_RUNTIME_DIR",
                          "GSETTINGS_BACKEND" },
                        { "DBUS_SESSION_BUS_ADDRESS=" + session.toStdString(),
                          "XDG_RUNTIME_DIR=" + run.getFullPathName().toStdString(), "GSETTINGS_BACKEND=memory" });
        std::string a0 = launcherProgram, a1 = "--launch-immediately",
                    a2 = std::string("--a11y=") + (switches.accessibility ? "1" : "0"),
                    a3 = std::string("--screen-reader=") + (switches.screenReader ? "1" : "0");
        char* argv[] = { a0.data(), a1.data(), a2.data(), a3.data(), nullptr };
        SpawnFiles files;
        files.folder = folder.get().getFullPathName().toRawUTF8();
        launcherProcess = spawnTied(argv, env.pointers.data(), files);
    }
    if (launcherProcess <= 0)
    {
        why = "the bus launcher did not start";
        return;
    }
    // The launcher takes its name once its accessibility bus runs.
    auto* bus = busAt(session);
    // Early calls fail while nobody owns the name yet, so the question is repeated every 20 ms.
    // Auto-start is turned off for it, so asking doesn't make the bus try to start the service.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (bus != nullptr && accessibility.isEmpty() && std::chrono::steady_clock::now() < end)
    {
        sd_bus_message *call = nullptr, *reply = nullptr;
        const char* address = nullptr;
        // `address` points into `reply`, so it is copied into `accessibility` before the reply is
        // released. Both messages may still be null here, which sd_bus_message_unref accepts.
        if (sd_bus_message_new_method_call(bus, &call, "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress") >= 0
            && sd_bus_message_set_auto_start(call, 0) >= 0 && sd_bus_call(bus, call, 0, nullptr, &reply) >= 0
            && sd_bus_message_read(reply, "s", &address) > 0 && address != nullptr)
            accessibility = address;
        sd_bus_message_unref(call);
        sd_bus_message_unref(reply);
        if (accessibility.isEmpty())
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (bus != nullptr)
        sd_bus_flush_close_unref(bus);
    ready = accessibility.isNotEmpty();
    if (! ready)
        why = "the bus launcher gave no accessibility bus";
}

AtspiDesktop::~AtspiDesktop()
{
    // The registry goes first, since its process id is asked for over the accessibility bus, which
    // the launcher runs. It is not a child of this process, so it is signalled but not waited for.
    // The session bus goes last, as the launcher is its client.
    if (const auto registry = ready ? registryProcess() : 0; registry > 0)
        ::kill(registry, SIGTERM);
    endChild(launcherProcess);
    endChild(sessionProcess);
}

// Changes the switches of the running launcher through its D-Bus properties. The second is not
// written when the first fails, so false can mean that neither changed or that just the
// accessibility switch did.
bool AtspiDesktop::setSwitches(Switches switches)
{
    auto* bus = busAt(session);
    if (bus == nullptr)
        return false;
    const bool set = sd_bus_set_property(bus, "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Status", "IsEnabled", nullptr, "b",
                                         (int) switches.accessibility)
                         >= 0
                     && sd_bus_set_property(bus, "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Status", "ScreenReaderEnabled",
                                            nullptr, "b", (int) switches.screenReader)
                            >= 0;
    sd_bus_flush_close_unref(bus);
    return set;
}

// Asks the bus driver which process owns the registry's name, which doesn't start the registry.
// Gives 0 when nobody owns the name, and also when the bus can't be reached or the call fails.
pid_t AtspiDesktop::registryProcess()
{
    auto* bus = busAt(accessibility);
    if (bus == nullptr)
        return 0;
    sd_bus_message* reply = nullptr;
    std::uint32_t pid = 0;
    // The condition does the work: a successful read fills `pid`, and a failure leaves it at 0.
    if (sd_bus_call_method(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                           "GetConnectionUnixProcessID", nullptr, &reply, "s", "org.a11y.atspi.Registry")
            >= 0
        && sd_bus_message_read(reply, "u", &pid) > 0)
    {
    }
    sd_bus_message_unref(reply);
    sd_bus_flush_close_unref(bus);
    return (pid_t) pid;
}

// False when no registry runs or when it still holds its name after 30 s. Waits for the name to be
// given up, not just for the signal to be sent, so that a startRegistry() after it doesn't meet
// the old owner.
bool AtspiDesktop::endRegistry()
{
    const auto pid = registryProcess();
    if (pid <= 0)
        return false;
    ::kill(pid, SIGTERM);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < end)
    {
        if (registryProcess() == 0)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// The bus answers StartServiceByName once the service has its name, so no polling follows. A
// registry that is already running is a successful answer too.
bool AtspiDesktop::startRegistry()
{
    auto* bus = busAt(accessibility);
    if (bus == nullptr)
        return false;
    sd_bus_message* reply = nullptr;
    const bool started = sd_bus_call_method(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                            "StartServiceByName", nullptr, &reply, "su", "org.a11y.atspi.Registry", 0)
                         >= 0;
    sd_bus_message_unref(reply);
    sd_bus_flush_close_unref(bus);
    return started;
}

// ---------------------------------------------------------------------------------------------

AtspiClient::AtspiClient(const AtspiDesktop& desktop)
{
    // With no desktop or no Python there is no process, and send() then refuses each command.
    if (! desktop.isReady() || ::access(pythonProgram, X_OK) != 0)
        return;
    int in[2], out[2];
    // Close-on-exec keeps these ends out of other programs spawned meanwhile: a stray copy of
    // in[1] would hold the client's input open after the destructor has closed it.
    if (::pipe2(in, O_CLOEXEC) != 0)
        return;
    if (::pipe2(out, O_CLOEXEC) != 0)
    {
        ::close(in[0]);
        ::close(in[1]);
        return;
    }
    // The caller's Python variables are dropped so that they can't change which modules the script
    // loads, and bytecode is turned off so that imports leave no cache files in the source tree.
    ChildEnvironment env({ "AT_SPI_BUS_ADDRESS", "DBUS_SESSION_BUS_ADDRESS", "PYTHONPATH", "PYTHONHOME" },
                    { "AT_SPI_BUS_ADDRESS=" + desktop.accessibilityBus().toStdString(),
                      "DBUS_SESSION_BUS_ADDRESS=" + desktop.sessionBus().toStdString(), "PYTHONDONTWRITEBYTECODE=1" });
    // "-u" leaves Python's output unbuffered: into a pipe it would otherwise hold answers back
    // until its buffer filled.
    std::string a0 = pythonProgram, a1 = "-u",
                a2 = juce::File(TESSIV_TEST_SOURCE_DIR).getChildFile("support/peers/atspi_client.py").getFullPathName().toStdString();
    char* argv[] = { a0.data(), a1.data(), a2.data(), nullptr };
    SpawnFiles files;
    files.input = in[0];
    files.output = out[1];
    files.error = SpawnFiles::inherited;
    pid = spawnTied(argv, env.pointers.data(), files);
    ::close(in[0]);
    ::close(out[1]);
    // The parent keeps one end of each pipe. The reading end is made non-blocking because
    // takeLine() reads until nothing is left, which would otherwise stall there.
    input = in[1];
    output = out[0];
    ::fcntl(output, F_SETFL, ::fcntl(output, F_GETFL) | O_NONBLOCK);
}

AtspiClient::~AtspiClient()
{
    if (input >= 0)
        ::close(input); // the client ends when its input closes
    if (pid > 0)
    {
        // Gives the client 5 s to end by itself, with the message loop running meanwhile, then
        // kills it. waitpid returns 0 while the child runs; any other result ends the wait.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (::waitpid(pid, nullptr, WNOHANG) == 0)
        {
            if (std::chrono::steady_clock::now() > end)
            {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, nullptr, 0);
                break;
            }
            pumpMessages(10);
        }
    }
    if (output >= 0)
        ::close(output);
}

// Written on a single line because the newline is what ends a command. False when there is no
// client or a write fails.
bool AtspiClient::send(const juce::var& command)
{
    if (pid <= 0)
        return false;
    const auto line = juce::JSON::toString(command, true).toStdString() + "\n";
    // A pipe may take part of a long line, so the rest is written from where the last write
    // stopped.
    for (size_t written = 0; written < line.size();)
    {
        const auto n = ::write(input, line.data() + written, line.size() - written);
        if (n <= 0)
            return false;
        written += (size_t) n;
    }
    return true;
}

// Collects all that has arrived, then hands out the first whole line and keeps the rest for the
// next call. With {"h":3}, a newline and {"h" buffered, the newline is at 7, `line` becomes
// {"h":3}, 8 bytes go and {"h" stays. Decoding a whole line at once keeps a UTF-8 character split
// between two reads intact.
bool AtspiClient::takeLine(juce::String& line)
{
    char chunk[4096];
    ssize_t n = 0;
    while ((n = ::read(output, chunk, sizeof chunk)) > 0)
        buffered.append(chunk, (size_t) n);
    const auto newline = buffered.find('\n');
    if (newline == std::string::npos)
        return false;
    line = juce::String::fromUTF8(buffered.data(), (int) newline);
    buffered.erase(0, newline + 1);
    return true;
}

// Runs the message loop while waiting, so the application in this process can answer what the
// client asks of it. A void var means that the command was not sent or that no answer came in
// time.
juce::var AtspiClient::ask(const juce::var& command, int maxMs)
{
    if (! send(command))
        return {};
    juce::String answer;
    pumpUntil([&] { return takeLine(answer); }, maxMs);
    return answer.isEmpty() ? juce::var() : juce::JSON::parse(answer);
}

// The same exchange without running the message loop: the calling thread sleeps in poll, in slices
// of up to 100 ms, so work that waits for this thread's loop is not done meanwhile.
juce::var AtspiClient::askAside(const juce::var& command, int maxMs)
{
    if (! send(command))
        return {};
    juce::String answer;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMs);
    while (! takeLine(answer) && std::chrono::steady_clock::now() < end)
    {
        pollfd p { output, POLLIN, 0 };
        ::poll(&p, 1, 100);
    }
    return answer.isEmpty() ? juce::var() : juce::JSON::parse(answer);
}

juce::var AtspiClient::ask(const char* op, std::initializer_list<std::pair<const char*, juce::var>> arguments, int maxMs)
{
    // The var made from it below takes a counted reference and frees the object, so there is no
    // delete.
    auto* object = new juce::DynamicObject();
    object->setProperty("op", op);
    for (const auto& [name, value] : arguments)
        object->setProperty(name, value);
    return ask(juce::var(object), maxMs);
}

// Gives the client's handle for the match, or 0 for none. An empty role or name is sent as JSON
// null, not as an empty string. A timed-out question gives 0 as well, since a void var has no "h"
// either.
int AtspiClient::find(int h, const juce::String& role, const juce::String& name, bool showing)
{
    const auto found = ask("find", { { "h", h },
                                     { "role", role.isEmpty() ? juce::var() : juce::var(role) },
                                     { "name", name.isEmpty() ? juce::var() : juce::var(name) },
                                     { "showing", showing } });
    return found["h"].isVoid() ? 0 : (int) found["h"];
}

// Gives a handle that find() can take as its `h`, or 0 when the answer has none.
int AtspiClient::application(const juce::String& name)
{
    const auto found = ask("app", { { "name", name } });
    return found["h"].isVoid() ? 0 : (int) found["h"];
}

} // namespace tessiv::test

// The desktop's accessibility services as a screen reader finds them, on a session bus of a
// test's own: at-spi2-core's bus launcher (org.a11y.Bus with its org.a11y.Status switches, and
// the accessibility bus it starts) and the registry that the accessibility bus starts when it is
// first asked for. Its sockets lie in a folder of its own; nothing reaches the user's session or
// the X display. And the client: pyatspi (support/peers/atspi_client.py, Debian's python3), the
// library Orca is built on, driven one command at a time while the test pumps the message loop.
#pragma once

#include "support/AudioFixtures.h"

#include <juce_core/juce_core.h>

#include <sys/types.h>

#include <string>

namespace tessiv::test {

class AtspiDesktop
{
public:
    struct Switches
    {
        bool accessibility = false; // org.a11y.Status IsEnabled
        bool screenReader = true;   // org.a11y.Status ScreenReaderEnabled
    };

    explicit AtspiDesktop(Switches switches);
    ~AtspiDesktop();
    AtspiDesktop(const AtspiDesktop&) = delete;
    AtspiDesktop& operator=(const AtspiDesktop&) = delete;

    // False, with why in problem(), when a part did not start (at-spi2-core missing).
    bool isReady() const { return ready; }
    const juce::String& problem() const { return why; }
    const juce::String& sessionBus() const { return session; }
    const juce::String& accessibilityBus() const { return accessibility; }

    // Sets both switches, as a desktop's settings (or Orca) do; the launcher signals the change.
    bool setSwitches(Switches switches);

    // The registry's process; 0 while none owns its name.
    pid_t registryProcess();
    // Ends the registry and waits until its name is free; the next question to it starts another.
    bool endRegistry();
    // Asks for the registry, which starts it when none runs; true once it answers.
    bool startRegistry();

private:
    TemporaryFolder folder;
    pid_t sessionProcess = -1, launcherProcess = -1;
    juce::String session, accessibility, why;
    bool ready = false;
};

// pyatspi in a process of its own. Every question waits for its answer while the message loop
// runs (the application answers the client from it).
class AtspiClient
{
public:
    explicit AtspiClient(const AtspiDesktop& desktop);
    ~AtspiClient();
    AtspiClient(const AtspiClient&) = delete;
    AtspiClient& operator=(const AtspiClient&) = delete;

    bool isReady() const { return pid > 0; }
    // Sends a command (atspi_client.py) and pumps the message loop until its answer comes, for at
    // most `maxMs`; a void var when none came.
    juce::var ask(const juce::var& command, int maxMs = 60000);
    // The same, from a thread other than the message thread, which must turn meanwhile: waits for
    // the answer without pumping.
    juce::var askAside(const juce::var& command, int maxMs = 60000);
    // Builds the command from "op" and pairs of name and value.
    juce::var ask(const char* op, std::initializer_list<std::pair<const char*, juce::var>> arguments = {}, int maxMs = 60000);

    // The first object below `h` with that role and name (either may be empty: any); 0 for none.
    int find(int h, const juce::String& role, const juce::String& name, bool showing = false);
    // The application's root object on the desktop; 0 when it is not there.
    int application(const juce::String& name);

private:
    bool send(const juce::var& command);
    // A whole line of the answer, if one has come.
    bool takeLine(juce::String& line);

    pid_t pid = -1;
    int input = -1, output = -1;
    std::string buffered;
};

} // namespace tessiv::test

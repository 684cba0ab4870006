// The audio consoles' hostile walk as its test files share it: a page as a step of the walk (how a
// user reaches it from the step before, whether it shows, the read-outs it registers and its one
// gesture), the ways to the pages the steps share, and the walk itself, which starts the
// application with one console in its hostile first state and sends the kit's cases on every page
// (HostileConsoleWalkTest.cpp has the walk and the first pages; other files add pages of their
// own, each in application starts of their own).
#pragma once

#include "support/AppOnScreen.h"
#include "support/HostileConsoles.h"
#include "ui/console/config/ConfigTypes.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class BravixHomePanel;
class BravixSettings;
class ChanConfigBravixTamloShared;
class CustomizePadsPage;
class DeviceConfigPanel;
class SrcProcessingBravixTamloShared;

namespace hostileConsoleWalk {

using namespace tessiv::test;

struct ConsoleWalk;

// A value a page shows, with the range it must lie within whatever the console sent; nothing
// shown when the page shows it nowhere now.
struct ReadOut
{
    std::string name;
    std::optional<double> shown;
    double low = 0.0, high = 0.0;
};

// The one gesture a walk makes on a page. `make` makes it in the window (false: it could not).
// A write of a property `steps` names is a step the gesture's `direction` way: a +1 never
// writes below the value the console held, a -1 never above it.
struct Gesture
{
    std::string what;
    std::function<bool(ConsoleWalk&)> make;
    std::function<bool(const juce::Identifier&)> steps = {};
    int direction = 0;
    // Whether what the gesture works on still shows after it, where that is not the whole page
    // (a move to another bank may leave the pad editor of the bank before).
    std::function<bool(ConsoleWalk&)> stillShown = {};
    // Whether the page's own rule lets the gesture be made under the values sent (a list that
    // opens on one preset only); where it does not, the gesture is not made.
    std::function<bool(ConsoleWalk&)> possible = {};
};

// One page of the walk: how a user reaches it from the previous step, whether it shows, what it
// shows and its gesture. `leavesPage` names the edits that take this page away by its own rule
// (another mode of the pad the page is of): they are sent on the other pages, not on this one.
// A step that is only on the way (`walked` false) is reached and left without cases: another
// start walks it.
struct Step
{
    std::string page;
    std::function<bool(ConsoleWalk&)> open;
    std::function<bool(ConsoleWalk&)> shown;
    std::function<std::vector<ReadOut>(ConsoleWalk&)> readOuts = {};
    std::optional<Gesture> gesture = {};
    std::function<bool(const hostile::TreeEdit&)> leavesPage = {};
    bool walked = true;
};

// What a step reaches its page with.
AppOnScreen& appOf(ConsoleWalk& w);
const hostile::ConsoleModel& modelOf(ConsoleWalk& w);
// The gesture's writes have reached the console: from here on, any write is one without.
void settle(ConsoleWalk& w);

BravixSettings& hostOf(ConsoleWalk& w);
// Clicks `target` once it shows and waits until `until` holds.
bool clickAndWait(ConsoleWalk& w, juce::Component* target, const std::function<bool()>& until);
// The title bar's back button, to the console's home page.
bool back(ConsoleWalk& w);
BravixHomePanel& home(ConsoleWalk& w);
bool reachHome(ConsoleWalk& w);
juce::Component* configPageButton(ConsoleWalk& w, ConfigButtonType type);
// The device configuration's page `type`, on its tab `tab`, from the configuration screen.
Step configPage(const std::string& name, int tab, ConfigButtonType type, std::function<juce::Component*(DeviceConfigPanel&)> page);
// The channel configuration dialog's content and its processing tab, of the model shown.
SrcProcessingBravixTamloShared* processingTab(ConsoleWalk& w);
ChanConfigBravixTamloShared& shownContent(ConsoleWalk& w);
CustomizePadsPage& pads(ConsoleWalk& w);
// The pads' bank row's read-outs, on every pads page while it shows.
std::vector<ReadOut> padBankReadOuts(ConsoleWalk& w);

// Starts the application with one console of `model` plugged in, in its hostile first state,
// and walks `steps` from its tile.
void walkConsole(const hostile::ConsoleModel& model, const std::string& serial, const juce::ValueTree& atRest,
                 const std::vector<Step>& steps);

} // namespace hostileConsoleWalk

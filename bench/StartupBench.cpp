// Start-up to the first painted window: Tessiv against a local HTTPS update service that
// completes the TLS handshake and never answers, beside a bare JUCE program that opens a
// 1200 × 649 window. Each start is a process of its own (this program again, with --child):
// it paints a marker pixel over its window's content, reads that pixel back from the X server
// and reports the steady-clock time of the paint; the parent measures from just before it
// started the process (the steady clock is the same for both). Tessiv uses the machine's own
// services and the default download limits, with settings that name the silent service.
//
// Not shipped; run by hand:  bench_startup [runs]   (default 5; with folders of its own and a
// display, a private Xvfb when DISPLAY is unset, as every benchmark: PrivateRun.h). Each run is a round of one start of each, the one going first turning
// about from round to round. Target: Tessiv's start at most 1.5 × the bare program's plus 2 s
// (the manifests' budget, waited out before the window is built), judged as the median of the
// rounds' ratios of Tessiv's start less those 2 s to the bare start, at most 1.5; exit code 1
// when a start fails or its check does, 2 when the target is missed.
// bench_startup --hyperfine [runs] times the same two starts with hyperfine, against an update
// service that answers at once; target: Tessiv's mean at most 1.5 × the bare program's.
// bench_startup --steps [runs] prints where such a start spends its time, step by step.
#include "BenchTiming.h"
#include "PrivateRun.h"
#include "app/MainWindow.h"
#include "app/TessivApplication.h"
#include "app/TessivEngine.h"
#include "library/ApplicationSettings.h"
#include "support/HttpsTestServer.h"
#include "update/FirmwareDataOTA.h"
#include "update/TessivAppUpdater.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

namespace {

std::int64_t nowNs()
{
    using namespace std::chrono;
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

// ---- the child: one start, one window, one report ------------------------------------------

constexpr juce::uint32 markerColour = 0xff12ab34;

// A small square over the window's content. Its first paint whose pixel the X server shows
// is the moment reported.
class PaintMarker final : public juce::Component
{
public:
    PaintMarker()
    {
        setInterceptsMouseClicks(false, false);
        setAlwaysOnTop(true);
    }

    // Called after the paint that put the marker on the screen, with the time of that paint.
    std::function<void(std::int64_t paintedNs)> onShown;

    void paint(juce::Graphics& g) override
    {
        g.fillAll(juce::Colour(markerColour));
        const auto paintedNs = nowNs();
        // After this paint pass the image goes to the X server; look at it then.
        juce::MessageManager::callAsync([safe = juce::Component::SafePointer<PaintMarker>(this), paintedNs] {
            if (safe != nullptr)
                safe->check(paintedNs);
        });
    }

private:
    void check(std::int64_t paintedNs)
    {
        if (done)
            return;
        auto* top = getTopLevelComponent();
        auto* peer = getPeer();
        if (peer == nullptr)
            return;
        Display* display = XOpenDisplay(nullptr);
        if (display == nullptr)
            return;
        const auto window = (Window) (juce::pointer_sized_uint) peer->getNativeHandle();
        const auto at = top->getLocalPoint(this, juce::Point<int>(1, 1));
        XWindowAttributes attributes {};
        bool shown = false;
        if (XGetWindowAttributes(display, window, &attributes) != 0 && attributes.map_state == IsViewable)
        {
            if (XImage* image = XGetImage(display, window, at.x, at.y, 1, 1, AllPlanes, ZPixmap))
            {
                shown = (XGetPixel(image, 0, 0) & 0xffffff) == (markerColour & 0xffffff);
                XDestroyImage(image);
            }
        }
        XCloseDisplay(display);
        if (shown)
        {
            done = true;
            onShown(paintedNs);
        }
        else
        {
            repaint(); // not on the screen yet: the next paint counts
        }
    }

    bool done = false;
};

// The bare program's whole window: a title bar and a 1200 × 649 content that fills itself.
class BareContent final : public juce::Component
{
public:
    BareContent() { setSize(1200, 649); }
    void paint(juce::Graphics& g) override { g.fillAll(juce::Colour(0xff202428)); }
};

int report(const juce::String& line)
{
    std::printf("%s\n", line.toRawUTF8());
    std::fflush(stdout);
    return line.startsWith("PAINTED") ? 0 : 1;
}

// Attaches the marker to `content` and runs the message loop until the marker is on the
// screen; prints "PAINTED <ns> <width>x<height>".
void runUntilShown(juce::Component& content, PaintMarker& marker)
{
    marker.setBounds(0, 0, 4, 4);
    marker.onShown = [&content](std::int64_t paintedNs) {
        report("PAINTED " + juce::String(paintedNs) + " " + juce::String(content.getWidth()) + "x"
               + juce::String(content.getHeight()));
        juce::MessageManager::getInstance()->stopDispatchLoop();
    };
    content.addAndMakeVisible(marker);
    juce::MessageManager::getInstance()->runDispatchLoop();
}

int runBare()
{
    juce::ScopedJuceInitialiser_GUI gui;
    BareContent content;
    juce::DocumentWindow window("Bare", juce::Colours::black, juce::DocumentWindow::allButtons);
    window.setUsingNativeTitleBar(false);
    window.setContentNonOwned(&content, true);
    window.centreWithSize(window.getWidth(), window.getHeight());
    window.setVisible(true);
    PaintMarker marker;
    runUntilShown(content, marker);
    window.clearContentComponent();
    return 0;
}

// Where one start spends its time: the moments marked, in ms from this process's main().
struct StepTrace
{
    bool on = false;
    std::int64_t originNs = 0;
    std::vector<std::pair<std::string, std::int64_t>> marks;

    void mark(std::string name)
    {
        if (on)
            marks.emplace_back(std::move(name), nowNs());
    }

    // Printed to stderr, after the run, so that printing costs the start nothing.
    void print() const
    {
        auto previous = originNs;
        for (const auto& [name, ns] : marks)
        {
            std::fprintf(stderr, "%9.1f ms  %+8.1f ms  %s\n", (double) (ns - originNs) / 1e6,
                         (double) (ns - previous) / 1e6, name.c_str());
            previous = ns;
        }
    }
};

StepTrace trace;

// `silent`: the service never answers (the default runs); otherwise it answers every manifest.
int runTessiv(const juce::File& settingsFolder, const juce::File& locksFolder, bool silent = true)
{
    juce::ScopedJuceInitialiser_GUI gui;
    trace.mark("JUCE initialised");
    auto p = AppPlatform::forThisMachine();
    p.locks = platform::makeUserLocks(locksFolder);
    p.settingsFolder = settingsFolder;
    p.quit = [] {};
    if (trace.on)
        p.adjustEngine = [](TessivEngineOptions& options) {
            trace.mark("engine: options (locks, settings, manifests, updaters)");
            options.onStep = [](TessivEngine&, const char* step) { trace.mark(std::string("engine: ") + step); };
        };
    TessivApplication app(std::move(p));
    trace.mark("application object");
    app.initialise({});
    trace.mark("initialised (window built)");

    int result = 0;
    if (app.startupError)
        result = report("FAILED start-up stopped: " + app.startupError->message);
    else if (app.getMainWindow() == nullptr || app.getMainWindow()->getContentComponent() == nullptr)
        result = report("FAILED no window");
    else if (silent && (app.getFirmwareData()->devicesManifest.isNotEmpty() || app.getAppUpdater()->updateWanted))
        result = report("FAILED the silent service answered");
    else if (! silent && app.getFirmwareData()->devicesManifest.isEmpty())
        result = report("FAILED the service did not answer");
    else if (! app.getSettings()->updateServer.get().startsWith("https://127.0.0.1:"))
        result = report("FAILED the settings do not name the silent service: " + app.getSettings()->updateServer.get());
    else
    {
        PaintMarker marker;
        runUntilShown(*app.getMainWindow()->getContentComponent(), marker);
        trace.mark("first paint seen");
    }
    app.shutdown();
    trace.mark("shut down");
    trace.print();
    return result;
}

// ---- the parent: servers, display, runs, figures -------------------------------------------

struct Child
{
    pid_t pid = -1;
    int out = -1;
};

Child spawnChild(const std::vector<std::string>& arguments)
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::vector<char*> argv;
    for (const auto& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    Child child;
    if (posix_spawn(&child.pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        child.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    child.out = pipeFds[0];
    return child;
}

// Reads the child's lines until its report, for at most `limitMs`; then waits for it to end.
juce::String readReport(Child child, int limitMs)
{
    std::string text;
    juce::String reportLine;
    const auto end = nowNs() + (std::int64_t) limitMs * 1000000;
    while (reportLine.isEmpty() && nowNs() < end)
    {
        pollfd p { child.out, POLLIN, 0 };
        if (::poll(&p, 1, 100) <= 0)
            continue;
        char buffer[512];
        const auto n = ::read(child.out, buffer, sizeof buffer);
        if (n <= 0)
            break;
        text.append(buffer, (size_t) n);
        juce::StringArray lines;
        lines.addLines(juce::String(text));
        for (const auto& line : lines)
            if (line.startsWith("PAINTED ") || line.startsWith("FAILED "))
                reportLine = line;
    }
    ::close(child.out);
    int status = 0;
    for (int i = 0; i < 500 && ::waitpid(child.pid, &status, WNOHANG) == 0; ++i)
        ::usleep(10000);
    if (::waitpid(child.pid, &status, WNOHANG) == 0)
    {
        ::kill(child.pid, SIGKILL);
        ::waitpid(child.pid, &status, 0);
        if (reportLine.isEmpty())
            reportLine = "FAILED no report in time";
    }
    return reportLine.isEmpty() ? juce::String("FAILED no report") : reportLine;
}

int runParent(int runs)
{
    juce::TemporaryFile work;
    const auto folder = work.getFile();
    folder.createDirectory();
    const auto settingsFolder = folder.getChildFile("settings");
    const auto locksFolder = folder.getChildFile("locks");
    settingsFolder.createDirectory();
    locksFolder.createDirectory();
    ::chmod(locksFolder.getFullPathName().toRawUTF8(), 0700);

    tessiv::test::SilentTlsServer silent(folder.getChildFile("service"));
    if (! silent.isReady())
    {
        std::printf("the silent HTTPS service did not start\n");
        return 1;
    }
    juce::XmlElement settings("PROPERTIES");
    auto add = [&settings](const char* key, const juce::String& value) {
        auto* e = settings.createNewChildElement("VALUE");
        e->setAttribute("name", key);
        e->setAttribute("val", value);
    };
    add("UpdateServer", silent.baseAddress());
    add("UpdateServerCertificates", silent.authorityFile().getFullPathName());
    settings.writeTo(settingsFolder.getChildFile(ApplicationSettings::fileName));

    const auto self = juce::File::getSpecialLocation(juce::File::currentExecutableFile).getFullPathName().toStdString();
    // One start: the seconds to its first painted window, or -1 when its report or check failed.
    const auto start = [&](bool isTessiv) -> double
    {
        const int handshakesBefore = silent.handshakes();
        std::vector<std::string> args { self, "--child", isTessiv ? "tessiv" : "bare" };
        if (isTessiv)
        {
            args.push_back(settingsFolder.getFullPathName().toStdString());
            args.push_back(locksFolder.getFullPathName().toStdString());
        }
        const auto startNs = nowNs();
        const auto child = spawnChild(args);
        const auto line = child.pid > 0 ? readReport(child, 60000) : juce::String("FAILED cannot start");

        // The report: a paint after the start, and a window of the size asked for.
        juce::StringArray parts;
        parts.addTokens(line, " ", {});
        const auto paintedNs = parts[1].getLargeIntValue();
        if (! line.startsWith("PAINTED ") || paintedNs <= startNs || parts[2] != "1200x649")
        {
            std::printf("%s: %s\n", isTessiv ? "Tessiv" : "bare", line.toRawUTF8());
            return -1;
        }
        // Tessiv really reached the service and waited for its answer.
        if (isTessiv)
        {
            for (int i = 0; i < 500 && silent.handshakes() < handshakesBefore + 3; ++i)
                ::usleep(10000);
            if (silent.handshakes() < handshakesBefore + 3)
            {
                std::printf("Tessiv did not reach the silent service (%d handshakes)\n",
                            silent.handshakes() - handshakesBefore);
                return -1;
            }
        }
        const double seconds = (double) (paintedNs - startNs) / 1e9;
        std::printf("  %-6s %8.3f s\n", isTessiv ? "Tessiv" : "bare", seconds);
        return seconds;
    };
    // Rounds of one start of each, the one going first turning about from round to round.
    const auto r = bench::interleave(runs, [&] { return start(true); }, [&] { return start(false); });
    work.getFile().deleteRecursively();
    bench::Outcome outcome;
    if (! r.ok || r.ours.empty())
    {
        outcome.fail("every start painted its window (and Tessiv reached the silent service)");
        return outcome.exitCode();
    }
    std::printf("median: bare JUCE window %.3f s, Tessiv with a silent update service %.3f s\n", bench::median(r.peer),
                bench::median(r.ours));
    // The target is Tessiv's start at most 1.5 x the bare one's plus 2 s, the 2 s being the
    // manifests' budget that start-up waits out, blocking, before it builds the window. Judged as
    // what is left of each round's Tessiv start after those 2 s beside the same round's bare
    // start, at most 1.5: the same verdict as the start beside 1.5 x bare + 2 s, but a ratio that
    // moves with what the code does (beside the allowance, 2 of its 2.2 s are the wait, and a
    // start a tenth slower moved that ratio by a hundredth).
    bench::Rounds allowance = r;
    for (auto& bare : allowance.peer)
        bare = 1.5 * bare + 2.0;
    std::vector<double> toAllowance;
    for (std::size_t i = 0; i < allowance.ours.size(); ++i)
        toAllowance.push_back(allowance.ours[i] / allowance.peer[i]);
    std::printf("Tessiv beside 1.5 x bare + 2 s: median %.3f (not judged; the same target as below)\n",
                bench::median(toAllowance));
    bench::Rounds beyondWait = r;
    for (auto& tessiv : beyondWait.ours)
        tessiv -= 2.0;
    outcome.judge("Tessiv less the 2 s wait, beside bare", beyondWait, 1.5);
    return outcome.exitCode();
}

// Settings and locks folders for Tessiv, with an update service on 127.0.0.1 that answers
// every manifest at once.
struct AnsweringService
{
    juce::TemporaryFile work;
    juce::File folder, settingsFolder, locksFolder;
    std::unique_ptr<tessiv::test::HttpsTestServer> server;

    bool start()
    {
        folder = work.getFile();
        const auto served = folder.getChildFile("served");
        settingsFolder = folder.getChildFile("settings");
        locksFolder = folder.getChildFile("locks");
        served.createDirectory();
        settingsFolder.createDirectory();
        locksFolder.createDirectory();
        ::chmod(locksFolder.getFullPathName().toRawUTF8(), 0700);
        for (const auto* name : { "quor-devices-manifest.json", "manifest.json", "bravix-mini-manifest.json" })
            served.getChildFile(name).replaceWithText("{}");
        server = std::make_unique<tessiv::test::HttpsTestServer>(served);
        if (! server->isReady())
        {
            std::printf("the HTTPS test server did not start\n");
            return false;
        }
        juce::XmlElement settings("PROPERTIES");
        auto add = [&settings](const char* key, const juce::String& value) {
            auto* e = settings.createNewChildElement("VALUE");
            e->setAttribute("name", key);
            e->setAttribute("val", value);
        };
        add("UpdateServer", server->baseAddress());
        add("UpdateServerCertificates", server->authorityFile().getFullPathName());
        settings.writeTo(settingsFolder.getChildFile(ApplicationSettings::fileName));
        return true;
    }

    ~AnsweringService()
    {
        server.reset();
        folder.deleteRecursively();
    }
};

// Where one start of Tessiv spends its time, step by step (its window shown, an update
// service that answers at once), `runs` times.
int runSteps(int runs)
{
    AnsweringService service;
    if (! service.start())
        return 1;
    const auto self = juce::File::getSpecialLocation(juce::File::currentExecutableFile).getFullPathName().toStdString();
    for (int run = 1; run <= runs; ++run)
    {
        std::printf("run %d: from main(), step and time since the previous step\n", run);
        std::fflush(stdout);
        const auto child = spawnChild({ self, "--child", "tessiv-traced", service.settingsFolder.getFullPathName().toStdString(),
                                        service.locksFolder.getFullPathName().toStdString() });
        const auto line = child.pid > 0 ? readReport(child, 60000) : juce::String("FAILED cannot start");
        if (! line.startsWith("PAINTED "))
        {
            std::printf("Tessiv: %s\n", line.toRawUTF8());
            return 1;
        }
    }
    return 0;
}

// The same two starts timed by hyperfine (each run until the child's first painted window,
// after which it quits), with an update service on 127.0.0.1 that answers every manifest at
// once: the cost of Tessiv's own start-up, its window and content beside the bare window.
int runHyperfine(int runs)
{
    juce::StringArray found;
    for (const auto* folder : { "/usr/bin/", "/usr/local/bin/" })
        if (juce::File(juce::String(folder) + "hyperfine").existsAsFile())
            found.add(juce::String(folder) + "hyperfine");
    if (found.isEmpty())
    {
        std::printf("hyperfine is not installed (scripts/packages.txt)\n");
        return 1;
    }

    AnsweringService service;
    if (! service.start())
        return 1;
    const auto& folder = service.folder;
    const auto& settingsFolder = service.settingsFolder;
    const auto& locksFolder = service.locksFolder;

    const auto self = juce::File::getSpecialLocation(juce::File::currentExecutableFile).getFullPathName();
    const auto json = folder.getChildFile("hyperfine.json");
    juce::ChildProcess hyperfine;
    const juce::StringArray command { found[0], "--warmup", "1", "--runs", juce::String(runs), "--export-json",
                                      json.getFullPathName(), "-n", "bare JUCE window", self.quoted() + " --child bare",
                                      "-n", "Tessiv", self.quoted() + " --child tessiv-answered " + settingsFolder.getFullPathName().quoted()
                                                          + " " + locksFolder.getFullPathName().quoted() };
    if (! hyperfine.start(command, juce::ChildProcess::wantStdOut))
    {
        std::printf("hyperfine did not start\n");
        return 1;
    }
    std::printf("%s", hyperfine.readAllProcessOutput().toRawUTF8());
    const auto results = juce::JSON::parse(json)["results"];
    if (! results.isArray() || results.size() != 2)
    {
        std::printf("no figures from hyperfine\n");
        return 1;
    }
    const double bareMean = results[0]["mean"], tessivMean = results[1]["mean"];
    std::printf("mean: bare JUCE window %.3f s, Tessiv %.3f s\n", bareMean, tessivMean);
    bench::Outcome outcome;
    outcome.atMost("Tessiv's start beside the bare window's", "hyperfine's means' ratio", tessivMean / bareMean, 1.5, "", 3);
    return outcome.exitCode();
}

} // namespace

int main(int argc, char** argv)
{
    trace.originNs = nowNs();
    // As every benchmark, it runs with folders and a display of its own (PrivateRun.h); the
    // starts it times are children of that run.
    if (! bench::runsInChild())
    {
        std::vector<std::string> command;
        for (int i = 0; i < argc; ++i)
            command.emplace_back(argv[i]);
        command[0] = juce::File::getSpecialLocation(juce::File::currentExecutableFile).getFullPathName().toStdString();
        return bench::runPrivately("startup", command);
    }
    if (argc >= 3 && std::string(argv[1]) == "--child")
    {
        const std::string mode = argv[2];
        if (mode == "bare")
            return runBare();
        trace.on = mode == "tessiv-traced";
        if ((mode == "tessiv" || mode == "tessiv-answered" || mode == "tessiv-traced") && argc >= 5)
            return runTessiv(juce::File(argv[3]), juce::File(argv[4]), mode == "tessiv");
        return report("FAILED unknown child");
    }
    if (argc >= 2 && std::string(argv[1]) == "--steps")
        return runSteps(argc >= 3 ? std::max(1, std::atoi(argv[2])) : 3);
    if (argc >= 2 && std::string(argv[1]) == "--hyperfine")
        return runHyperfine(argc >= 3 ? std::max(2, std::atoi(argv[2])) : 10);
    const int runs = argc >= 2 ? std::max(1, std::atoi(argv[1])) : 5;
    return runParent(runs);
}

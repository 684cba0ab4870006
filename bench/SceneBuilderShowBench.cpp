// The scene builder window's first showing, as a click on its tile makes it: the window bound to a
// present video console and put on the desktop, its content laid out and painted for the first
// time and its OpenGL context made and drawing; beside the floor of that, a bare
// juce::OpenGLContext (a renderer that clears) attached to a component in a window of the same
// size on the same display, shown the same way. The figure is the longest wait of the message
// thread (a 5 ms timer's longest gap, bench/MessageThreadGaps.h) from the show until 1.5 s after
// it, when both have drawn.
//
//   bench_scene_builder_show [rounds]   (default 7)
//
// A first showing is once a process: each side of each round is a process of its own (this
// program again, with --side), the sides taking turns at going first. Each side checks that its
// window is on the desktop and its context drew; the median of the rounds' differences, ours less
// the floor's, is our share. Target: at most 100 ms; exit code 2 when missed, 1 when a side fails.
#include "Benches.h"
#include "BenchTiming.h"
#include "MessageThreadGaps.h"

#include "ui/kit/TessivLookAndFeel.h"
#include "ui/videoconsole/CambrelSceneBuilderWindow.h"

#include "support/PageRig.h"
#include "support/XWindows.h"

#include <juce_opengl/juce_opengl.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

namespace bench_scene_builder_show {

namespace {

constexpr int settleMs = 500;
constexpr int measuredMs = 1500;
constexpr double targetMs = 100.0;

// Runs the message loop for `ms`.
void pump(int ms)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) ms;
    while (juce::Time::getMillisecondCounter() < end)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
}

// The window of ours: the scene builder, built as the video console's entry page builds it (not
// timed), then bound and shown as its tile's click does.
double ours(bool& ok)
{
    tessiv::test::PageRig page;
    const BaseSessionInfo::UID uid { BaseSessionInfo::Cambrel, 0x7F000090u };
    // A console with a show: named scenes, media, overlays, sources and streams, as the pads, the
    // library and the panels draw them.
    auto& info = page.Hold(0, uid).cambrelInfo.cambrel;
    info.showName.set("Morning Show");
    for (std::size_t i = 0; i < info.scenes.size(); ++i)
        info.scenes[i].name.set("Scene " + juce::String((int) i + 1));
    for (std::size_t i = 0; i < info.mediaScenes.size(); ++i)
        info.mediaScenes[i].name.set("Clip " + juce::String((int) i + 1) + ".mp4");
    for (std::size_t i = 0; i < info.overlayScenes.size(); ++i)
        info.overlayScenes[i].name.set("Overlay " + juce::String((int) i + 1) + ".png");
    for (std::size_t i = 0; i < info.videoSources.size(); ++i)
        info.videoSources[i].name.set("Camera " + juce::String((int) i + 1));
    for (std::size_t i = 0; i < info.streams.size(); ++i)
        info.streams[i].name.set("Profile " + juce::String((int) i + 1));
    Property_Base<bool> showWindowOpen { false };
    tessiv::test::StandInMainWindow main({ 0, 0 }, 1200, 649);
    CambrelSceneBuilderWindow window(*page.session, page.settings, showWindowOpen);
    pump(settleMs);

    double longest = 0;
    {
        bench::GapMeter meter;
        window.windowDevice.set(uid);
        window.ShowCentredOn(main.content);
        pump(measuredMs);
        longest = meter.longestMs();
    }
    ok = window.isOnDesktop() && window.content->framesDrawn.load() > 0 && window.content->glReady.load();
    window.closeButtonPressed();
    pump(100);
    return longest;
}

// The floor: a component of the scene builder's size whose OpenGL context only clears, in a window
// with a title bar of the same height, shown over the same stand-in main window.
struct Cleared final : juce::Component, juce::OpenGLRenderer
{
    Cleared()
    {
        setSize(CambrelSceneBuilderComponent::width, CambrelSceneBuilderComponent::height);
        context.setRenderer(this);
        context.setOpenGLVersionRequired(juce::OpenGLContext::openGL3_2);
        context.attachTo(*this);
        context.setContinuousRepainting(true);
    }
    ~Cleared() override { context.detach(); }
    void paint(juce::Graphics& g) override { g.fillAll(juce::Colour(0xff383838)); }
    void newOpenGLContextCreated() override {}
    void renderOpenGL() override
    {
        juce::OpenGLHelpers::clear(juce::Colours::black);
        ++frames;
    }
    void openGLContextClosing() override {}

    juce::OpenGLContext context;
    std::atomic<int> frames { 0 };
};

double floorOf(bool& ok)
{
    tessiv::test::StandInMainWindow main({ 0, 0 }, 1200, 649);
    juce::DocumentWindow window("floor", juce::Colours::black, juce::DocumentWindow::allButtons, false);
    window.setUsingNativeTitleBar(false);
    window.setTitleBarHeight(CambrelWindow::titleBarHeight);
    Cleared content;
    window.setContentNonOwned(&content, true);
    pump(settleMs);

    double longest = 0;
    {
        bench::GapMeter meter;
        window.centreAroundComponent(&main.content, window.getWidth(), window.getHeight());
        window.addToDesktop();
        window.setVisible(true);
        window.toFront(true);
        pump(measuredMs);
        longest = meter.longestMs();
    }
    ok = window.isOnDesktop() && content.context.isAttached() && content.frames.load() > 0;
    content.context.detach();
    window.removeFromDesktop();
    pump(100);
    return longest;
}

int side(const char* which)
{
    juce::ScopedJuceInitialiser_GUI gui;
    double gap = -1;
    bool ok = false;
    {
        TessivLookAndFeel look;
        juce::LookAndFeel::setDefaultLookAndFeel(&look);
        gap = std::strcmp(which, "ours") == 0 ? ours(ok) : floorOf(ok);
        juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
    }
    std::printf("gap %.1f %s\n", gap, ok ? "ok" : "failed");
    std::fflush(stdout);
    return ok ? 0 : 1;
}

// One side in a process of its own; its longest gap, or a negative value when it failed.
double runSide(const char* which)
{
    char self[4096] = {};
    const auto length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0)
        return -1;
    const std::string command = std::string("'") + std::string(self, (size_t) length) + "' scene_builder_show --side " + which;
    FILE* out = ::popen(command.c_str(), "r");
    if (out == nullptr)
        return -1;
    char line[256] = {};
    double gap = -1;
    char verdict[32] = {};
    while (std::fgets(line, sizeof line, out) != nullptr)
        if (std::sscanf(line, "gap %lf %31s", &gap, verdict) == 2 && std::strcmp(verdict, "ok") != 0)
            gap = -1;
    const int status = ::pclose(out);
    return status == 0 ? gap : -1;
}

int run(int argc, char** argv)
{
    if (argc > 2 && std::strcmp(argv[1], "--side") == 0)
        return side(argv[2]);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    std::vector<double> shares, floors;
    for (int round = 0; round < rounds; ++round)
    {
        double mine = -1, floor = -1;
        if (round % 2 == 0)
        {
            mine = runSide("ours");
            floor = runSide("floor");
        }
        else
        {
            floor = runSide("floor");
            mine = runSide("ours");
        }
        if (mine < 0 || floor < 0)
        {
            std::printf("round %d: a side failed (ours %.1f, floor %.1f)\n", round + 1, mine, floor);
            return 1;
        }
        std::printf("round %d: longest wait ours %.1f ms, bare OpenGL window %.1f ms, ours above it %.1f ms\n", round + 1,
                    mine, floor, mine - floor);
        shares.push_back(mine - floor);
        floors.push_back(floor);
    }
    bench::Outcome outcome;
    outcome.medianAtMost("first showing, ours above the floor", shares, floors, targetMs, "ms");
    return outcome.exitCode();
}

const bench::Registration registration("scene_builder_show", run);

} // namespace

} // namespace bench_scene_builder_show

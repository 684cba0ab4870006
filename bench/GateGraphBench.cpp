// The noise gate's animated graph at 300 px (100 samples, a steady level above the gate): each
// frame is one tick (the oldest sample out, the new one in, the gate decided) and one paint
// into an image with the software renderer. Beside it, a floor that fills the same picture from
// points computed beforehand: the stored samples stroked as one path, and the two dashed lines.
// Both pictures are compared pixel for pixel before any time counts.
//
// Not shipped; run by hand:  bench_gate_graph [frames] [rounds]   (default 2000 frames of each
// side, 5 rounds). Target: the graph at most 1.5 x the floor; exit code 2 when it is missed, 1
// when the pictures differ.
#include "Benches.h"
#include "BenchTiming.h"
#include "ui/processing/GraphMath.h"
#include "ui/processing/NoiseGateGraph.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace bench_gate_graph {

namespace {

constexpr int width = 300, height = 205;
const juce::Colour lime(0xffbdff00);

double threadSeconds()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec + (double) t.tv_nsec * 1e-9;
}

// The floor: the picture of an open gate drawn from stored points.
struct Floor
{
    std::vector<juce::Point<float>> points;
    graph::GateLines lines;

    void paint(juce::Graphics& g) const
    {
        juce::Path path;
        path.startNewSubPath(points.front());
        for (std::size_t i = 1; i < points.size(); ++i)
            path.lineTo(points[i]);
        g.setColour(lime);
        g.strokePath(path, juce::PathStrokeType(4.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
        const float openDashes[] = { 8.0f, 8.0f }, closeDashes[] = { 2.0f, 2.0f };
        g.setColour(juce::Colour(0xffeaeaeau));
        g.drawDashedLine({ 0.0f, lines.open, (float) width, lines.open }, openDashes, 2, 4.0f);
        g.drawDashedLine({ 0.0f, lines.close, (float) width, lines.close }, closeDashes, 2, 4.0f);
    }
};

bool samePicture(const juce::Image& a, const juce::Image& b)
{
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (a.getPixelAt(x, y) != b.getPixelAt(x, y))
                return false;
    return true;
}

} // namespace

int run(int argc, char** argv)
{
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2000;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    juce::ScopedJuceInitialiser_GUI juce;

    NoiseGateGraph gate(lime);
    gate.setSize(width, height);
    gate.threshold.set(-45.0f);
    gate.hysteresis.set(0.2f);
    gate.level.set(std::pow(10.0f, -20.0f / 20.0f));
    gate.shown.set(true);
    gate.stopTimer();
    // A whole trace of the steady level: every sample open.
    for (int i = 0; i < width / 3; ++i)
        gate.timerCallback();

    Floor floor;
    floor.lines = gate.lineHeights();
    for (std::size_t i = 0; i < gate.samples().size(); ++i)
        floor.points.push_back({ 3.0f * (float) i, gate.samples()[i].y });

    bench::Outcome outcome;
    juce::Image ours(juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    juce::Image theirs(juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    const auto oursFrames = [&] {
        const double before = threadSeconds();
        for (int f = 0; f < frames; ++f)
        {
            gate.timerCallback();
            ours.clear(ours.getBounds());
            juce::Graphics g(ours);
            gate.paint(g);
        }
        return threadSeconds() - before;
    };
    const auto floorFrames = [&] {
        const double before = threadSeconds();
        for (int f = 0; f < frames; ++f)
        {
            theirs.clear(theirs.getBounds());
            juce::Graphics g(theirs);
            floor.paint(g);
        }
        return threadSeconds() - before;
    };
    const auto checked = [&](auto side) {
        return [&, side] {
            const double cpu = side();
            return samePicture(ours, theirs) ? cpu : -1.0;
        };
    };
    // One frame of each first, untimed, so that the pictures can be compared from the start.
    oursFrames();
    floorFrames();
    if (! samePicture(ours, theirs))
    {
        outcome.fail("the graph and the floor draw the same picture");
        return outcome.exitCode();
    }
    const auto r = bench::interleave(rounds, checked(oursFrames), checked(floorFrames));
    if (! r.ok || ! samePicture(ours, theirs))
        outcome.fail("the graph and the floor draw the same picture");
    outcome.judge("noise-gate graph at 300 px / floor", r, 1.5, 1e3, "ms");
    return outcome.exitCode();
}

const bench::Registration registration("gate_graph", run);

} // namespace bench_gate_graph

/*
 * Turns changes of its input properties into a redrawn curve. The constructor connects the inputs
 * to handlers that end in rebuildTrace, which gathers the current values, has graph::exciterTrace
 * work out the points from `bars` and the random source, and stores them as a rounded path. paint
 * strokes the stored path and computes nothing, so a new input or size shows after a rebuild.
 */
#include "ui/processing/SorvikExciterGraph.h"

#include "ui/processing/GraphMath.h"

#include <cmath>

SorvikExciterGraph::SorvikExciterGraph(juce::Colour c) : random(graph::libraryRandom), colour(c)
{
    setInterceptsMouseClicks(false, false);
    // The flags name the zone to leave alone: a change in the low zone passes keepHigh, one in the
    // high zone keepLow.
    const auto rollLow = [this] { rebuildTrace(false, true, false); };
    const auto rollHigh = [this] { rebuildTrace(false, false, true); };
    const auto rescale = [this] { rebuildTrace(true, false, false); };
    links.push_back(dunvexEnabled.changed.connect([rollLow](bool) { rollLow(); }));
    links.push_back(dunvexTune.changed.connect([rollLow](float) { rollLow(); }));
    links.push_back(dunvexDrive.changed.connect([rescale](float) { rescale(); }));
    links.push_back(lumexaEnabled.changed.connect([rollHigh](bool) { rollHigh(); }));
    links.push_back(lumexaTune.changed.connect([rollHigh](float) { rollHigh(); }));
    links.push_back(lumexaHarmonics.changed.connect([rescale](float) { rescale(); }));
    links.push_back(level.changed.connect([this](float v) {
        const float db = graph::levelToDb(v);
        const bool moved = std::abs(db - storedLevelDb) >= 0.1f;
        // Stored for smaller moves too, so a later rebuild from a knob or a resize uses the latest
        // level.
        storedLevelDb = db;
        if (moved)
            rebuildTrace(false, false, false);
    }));
}

SorvikExciterGraph::~SorvikExciterGraph() = default;

void SorvikExciterGraph::rebuildTrace(bool frozen, bool keepHigh, bool keepLow)
{
    graph::ExciterInputs in;
    in.dunvexEnabled = dunvexEnabled.get();
    in.dunvexDrive = dunvexDrive.get();
    in.dunvexTune = dunvexTune.get();
    in.lumexaEnabled = lumexaEnabled.get();
    in.lumexaHarmonics = lumexaHarmonics.get();
    in.lumexaTune = lumexaTune.get();
    in.levelDb = storedLevelDb;
    const auto points = graph::exciterTrace(in, { frozen, keepHigh, keepLow }, bars, getWidth(), getHeight(), random);

    juce::Path trace;
    trace.startNewSubPath(0.0f, 0.5f * (float) getHeight());
    for (auto p : points)
        trace.lineTo(p);
    path = trace.createPathWithRoundedCorners(6.0f);
    repaint();
}

void SorvikExciterGraph::paint(juce::Graphics& g)
{
    g.setColour(colour);
    g.strokePath(path, juce::PathStrokeType(4.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

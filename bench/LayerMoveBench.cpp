// Moving a layer of a ten-layer custom scene on the scene builder's composition preview: the
// message-thread time of one pointer event of the move (the body dragged, kept in the picture,
// snapped to the nine other layers and the picture centre, the guides rebuilt, the layer's
// transform written and its frame moved), beside drawing the same preview once, frames, rulers,
// safe area and guides included.
//
//   bench_layer_move [events] [rounds]   (default 1000 pointer events a gesture, 5 rounds)
//
// The sides take turns; the median of the rounds' ratios counts. Each round checks that the layer
// ends where the pointer left it and that the drawn preview shows the gesture's safe area.
// Target: one event at most 0.5x one drawing; exit code 2 when missed, 1 when a check fails.
#include "Benches.h"
#include "BenchTiming.h"
#include "ui/videoconsole/sceneeditor/CompositionDisplay.h"

#include "support/SessionRig.h"

#include <time.h>

#include <cstdio>
#include <cstdlib>

namespace bench_layer_move {

namespace {

double threadSeconds()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec + (double) t.tv_nsec * 1e-9;
}

struct Preview
{
    Preview()
    {
        auto& layers = scene.scene.layers;
        for (int k = 0; k < CambrelInfo::Scene::numLayers; ++k)
        {
            CambrelInfo::TransformInfo t;
            t.rect3 = { 40 + 180 * k, 60 + 90 * (k % 5), 320, 180 };
            layers[(size_t) k].transform.set(t);
            layers[(size_t) k].layerIndex.set(k);
        }
        scene.scene.layout.set(-1);
        display.setVisible(true);
        display.shown.set(true);
        scene.currentLayer.set(0);
    }

    juce::MouseEvent at(juce::Point<float> p, juce::Point<float> down)
    {
        auto& positioner = *display.transformEditor.positioner;
        auto& space = display.transformEditor;
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), positioner.getLocalPoint(&space, p),
                                juce::ModifierKeys::leftButtonModifier, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &positioner, &positioner,
                                now, positioner.getLocalPoint(&space, down), now, 1, true);
    }

    // One gesture of `events` drag steps on layer 0, left where it started plus (dx, dy); the
    // release is left for `finish`, so that a drawing can show the gesture.
    double move(int events)
    {
        auto& positioner = *display.transformEditor.positioner;
        const auto start = scene.scene.layers[0].transform.get().rect3;
        down = start.getCentre().toFloat();
        positioner.mouseDown(at(down, down));
        const double t0 = threadSeconds();
        for (int i = 1; i <= events; ++i)
        {
            const float f = float(i) / float(events);
            positioner.mouseDrag(at(down + juce::Point<float>(2003.0f * f, 1207.0f * f), down));
        }
        return (threadSeconds() - t0) / events;
    }
    void finish()
    {
        auto& positioner = *display.transformEditor.positioner;
        positioner.mouseUp(at(down, down));
        CambrelInfo::TransformInfo t = scene.scene.layers[0].transform.get();
        t.rect3.setPosition(40, 60);
        scene.scene.layers[0].transform.set(t);
    }
    double draw()
    {
        const double t0 = threadSeconds();
        image = display.createComponentSnapshot(display.getLocalBounds());
        return threadSeconds() - t0;
    }

    tessiv::test::SessionRig rig;
    platform::FakeHidBackend backend;
    HidDevices hid { backend, false };
    std::unique_ptr<TessivSession> session = rig.make(hid);
    SceneWithLayer scene;
    CompositionDisplay display { *session, scene };
    juce::Point<float> down;
    juce::Image image;
};

bool endedRight(Preview& p)
{
    // 40 + 2003 and 60 + 1207, kept inside the picture: at (1920 - 320, 1080 - 180).
    const auto r = p.scene.scene.layers[0].transform.get().rect3;
    const bool placed = r.getRight() == 1920 && r.getBottom() == 1080;
    const auto safe = p.image.isValid() ? p.image.getPixelAt(98, 540) : juce::Colour();
    if (! placed || safe.getRed() != 0xFF || safe.getGreen() != 0xDF)
        std::printf("layer 0 at %s, safe area pixel %s\n", r.toString().toRawUTF8(), safe.toString().toRawUTF8());
    return placed && safe.getRed() == 0xFF && safe.getGreen() == 0xDF;
}

} // namespace

int run(int argc, char** argv)
{
    const int events = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    juce::ScopedJuceInitialiser_GUI gui;
    bench::Outcome outcome;

    Preview preview;
    // One untimed turn of each first.
    preview.move(events);
    preview.draw();
    preview.finish();
    bool agreed = true;
    const auto r = bench::interleave(
        rounds,
        [&] {
            const double perEvent = preview.move(events);
            preview.draw();
            agreed = agreed && endedRight(preview);
            preview.finish();
            return agreed ? perEvent : -1.0;
        },
        [&] {
            preview.move(events);
            const double once = preview.draw();
            agreed = agreed && endedRight(preview);
            preview.finish();
            return agreed ? once : -1.0;
        });
    if (! agreed)
        outcome.fail("the layer ends where the pointer left it and the preview shows the gesture");
    std::printf("one pointer event of a %d-event move over a ten-layer scene, beside drawing the 1920 x 1080 preview once\n",
                events);
    outcome.judge("move event vs one preview drawing", r, 0.5, 1e3, "ms");
    return outcome.exitCode();
}

const bench::Registration registration("layer_move", run);

} // namespace bench_layer_move

// Moving a layer of a ten-layer custom scene on the scene builder's composition preview: the
// message-thread time of one pointer event of the move (the body dragged, kept in the picture,
// snapped to the nine other layers and the picture centre, the guides rebuilt, the layer's
// transform written and its frame moved), beside the floor of that work: the same pointer events
// handled by a bare component of the layer's size in a parent of the preview's size, moved by
// JUCE's ComponentDragger and kept inside its parent by a ComponentBoundsConstrainer.
//
//   bench_layer_move [events] [rounds]   (default 1000 pointer events a gesture, 9 rounds)
//
// The sides take turns; the median of the rounds' ratios counts. Each round checks that both
// end where the pointer left them (the layer and the bare component in the bottom right-hand
// corner) and that the preview, drawn after the gesture (untimed), shows the gesture's safe area.
// Target: one event at most 2x the bare component's; exit code 2 when missed, 1 when a check
// fails.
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

// The floor: a bare component dragged by JUCE's ComponentDragger inside a parent of the
// preview's editing space, from the layer's place at the press.
struct Bare
{
    struct Dragged : juce::Component
    {
        void mouseDown(const juce::MouseEvent& e) override { dragger.startDraggingComponent(this, e); }
        void mouseDrag(const juce::MouseEvent& e) override { dragger.dragComponent(this, e, &constrainer); }

        juce::ComponentDragger dragger;
        juce::ComponentBoundsConstrainer constrainer;
    };

    explicit Bare(juce::Rectangle<int> space, juce::Rectangle<int> layer) : start(layer)
    {
        parent.setBounds(space);
        parent.addAndMakeVisible(dragged);
        dragged.setBounds(layer);
        dragged.constrainer.setMinimumOnscreenAmounts(space.getHeight(), space.getWidth(), space.getHeight(),
                                                      space.getWidth());
    }

    juce::MouseEvent at(juce::Point<float> p, juce::Point<float> down)
    {
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), dragged.getLocalPoint(&parent, p),
                                juce::ModifierKeys::leftButtonModifier, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &dragged, &dragged,
                                now, dragged.getLocalPoint(&parent, down), now, 1, true);
    }

    // The same gesture as Preview::move, in the parent's coordinates: from the layer's centre,
    // scaled as the preview's editing space scales the picture.
    double move(int events, juce::Point<float> travel)
    {
        dragged.setBounds(start);
        const auto down = start.getCentre().toFloat();
        dragged.mouseDown(at(down, down));
        const double t0 = threadSeconds();
        for (int i = 1; i <= events; ++i)
        {
            const float f = float(i) / float(events);
            dragged.mouseDrag(at(down + travel * f, down));
        }
        return (threadSeconds() - t0) / events;
    }

    bool endedRight() const
    {
        return dragged.getRight() == parent.getWidth() && dragged.getBottom() == parent.getHeight();
    }

    juce::Component parent;
    Dragged dragged;
    const juce::Rectangle<int> start;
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
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 9;
    juce::ScopedJuceInitialiser_GUI gui;
    bench::Outcome outcome;

    Preview preview;
    // The layer's frame at the press, in the editing space, and the pointer's travel in it.
    auto& positioner = *preview.display.transformEditor.positioner;
    auto& space = preview.display.transformEditor;
    const auto frame = positioner.getBoundsInParent();
    const auto picture = space.getLocalBounds();
    const float scale = (float) picture.getWidth() / 1920.0f;
    Bare bare(picture, frame);

    // One untimed turn of each first.
    preview.move(events);
    preview.draw();
    preview.finish();
    bare.move(events, { 2003.0f * scale, 1207.0f * scale });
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
            const double perEvent = bare.move(events, { 2003.0f * scale, 1207.0f * scale });
            agreed = agreed && bare.endedRight();
            return agreed ? perEvent : -1.0;
        });
    if (! agreed)
        outcome.fail("the layer and the bare component end where the pointer left them, the preview shows the gesture");
    std::printf("one pointer event of a %d-event move over a ten-layer scene (a %d x %d frame in a %d x %d space), "
                "beside a bare component moved by ComponentDragger\n",
                events, frame.getWidth(), frame.getHeight(), picture.getWidth(), picture.getHeight());
    outcome.judge("move event vs ComponentDragger's", r, 2.0, 1e6, "us");
    return outcome.exitCode();
}

const bench::Registration registration("layer_move", run);

} // namespace bench_layer_move

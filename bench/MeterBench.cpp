// 32 level meters updated 30 times a second with random levels, as the video console's mixer
// page drives them: the message thread's processor time per frame (the setters, then painting
// what they asked to repaint through the window's peer), for MeterComponent and beside it for a
// plain meter that repaints itself whole and fills its gradient on every paint. Both draw the
// same picture, which is checked first.
//
// The peer paints only once the X server has taken its previous picture: with shared-memory
// images it holds back every paint until the server's completion event has been read by the
// message loop. So between frames the message loop runs (untimed) for a frame's time. On a busy
// machine the server may not have taken the last picture by then, and the peer then paints
// nothing inside the frame: such a frame is not counted (its setters alone would be timed), the
// message loop runs untimed until the peer has painted what the frame asked for, and another
// frame is played, until the asked number of frames has painted inside its timing. Every counted
// frame so holds the setters and the painting of all that they asked to repaint, and nothing
// else. The frames set aside are reported.
//
// Both boards are on screen at once and their frames are taken in turns, so that a change in
// the machine's load weighs on both alike; each run's ratio is MeterComponent's time per frame
// over the plain meter's, and the median ratio of the runs decides. After each run both boards
// are set to the same final levels from silence and must draw the same picture, or the run fails.
//
// Not shipped; run by hand (a display is given, bench/README.md):  bench_meters [frames] [runs]   (default
// 900 frames of each meter, 30 s of meters, and 5 runs). Target: MeterComponent at most 0.5 x
// the plain meter's time per frame; exit code 2 when it is missed, 1 when the pictures differ or
// the server takes none.
#include "Benches.h"
#include "BenchTiming.h"
#include "ui/kit/MeterComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

namespace bench_meters {

namespace {

double threadSeconds()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec + (double) t.tv_nsec * 1e-9;
}

// A meter as one would first write it: the same look, the gradient filled on every paint and
// the whole meter repainted on every new value.
class PlainMeter final : public juce::Component
{
public:
    PlainMeter() { setOpaque(false); }

    void SetLevels(std::pair<float, float> l)
    {
        levels = { position(l.first), position(l.second) };
        repaint();
    }
    void SetPeakLevels(std::pair<float, float> p)
    {
        peaks = { position(p.first), position(p.second) };
        repaint();
    }

    void paint(juce::Graphics& g) override
    {
        const MeterComponent::ColoursInfo c;
        juce::ColourGradient gradient(c.high, 0.0f, 0.0f, c.low, 0.0f, (float) getHeight(), false);
        for (const auto& [p, colour] : c.stops)
            gradient.addColour(1.0 - p, colour);
        const int s = std::min(getWidth(), (getWidth() - 5) / 2);
        const juce::Rectangle<int> bars[] = { { 0, 0, s, getHeight() }, { getWidth() - s, 0, s, getHeight() } };
        for (int i = 0; i < 2; ++i)
        {
            const auto& r = bars[i];
            g.setColour(c.trough);
            g.fillRect(r);
            g.setGradientFill(gradient);
            const int n = std::min(r.getHeight(), (int) (levels[(std::size_t) i] * (float) r.getHeight()));
            g.fillRect(r.getX(), r.getBottom() - n, r.getWidth(), n);
            if (peaks[(std::size_t) i] > 0.0f)
                g.fillRect(r.getX(), r.getBottom() - (int) (peaks[(std::size_t) i] * (float) r.getHeight()), r.getWidth(), 2);
        }
    }

private:
    static float position(float x)
    {
        const float db = x < 0.00001f ? -100.0f : 20.0f * std::log10(x);
        return (juce::jlimit(-60.0f, 0.0f, db) + 60.0f) / 60.0f;
    }
    std::array<float, 2> levels {}, peaks {};
};

template <typename Meter>
class Board final : public juce::Component
{
public:
    static constexpr int count = 32;
    Board()
    {
        for (int i = 0; i < count; ++i)
        {
            if constexpr (std::is_same_v<Meter, MeterComponent>)
            {
                meters[(std::size_t) i] = std::make_unique<Meter>(MeterComponent::Vertical);
                meters[(std::size_t) i]->stereo.set(true);
            }
            else
            {
                meters[(std::size_t) i] = std::make_unique<Meter>();
            }
            addAndMakeVisible(*meters[(std::size_t) i]);
        }
        setSize(count * 36, 240);
    }
    void paint(juce::Graphics& g) override
    {
        ++paints;
        g.fillAll(juce::Colour(0xff1e1e1eu));
    }
    void resized() override
    {
        for (int i = 0; i < count; ++i)
            meters[(std::size_t) i]->setBounds(8 + i * 36, 20, 21, 200);
    }
    std::array<std::unique_ptr<Meter>, count> meters;
    // The meters are not opaque, so the board paints under every area the peer paints.
    int paints = 0;
};

// Levels that wander like programme material: each channel a random walk in decibels.
struct Levels
{
    explicit Levels(unsigned seed) : rng(seed) { db.fill(-30.0f); }
    std::pair<float, float> next(int meter, float spread)
    {
        std::normal_distribution<float> step(0.0f, spread);
        auto& a = db[(std::size_t) meter * 2];
        auto& b = db[(std::size_t) meter * 2 + 1];
        a = juce::jlimit(-70.0f, 0.0f, a + step(rng));
        b = juce::jlimit(-70.0f, 0.0f, b + step(rng));
        return { std::pow(10.0f, a / 20.0f), std::pow(10.0f, b / 20.0f) };
    }
    std::mt19937 rng;
    std::array<float, 64> db {};
};

// One board in its own window, and the levels that drive it.
template <typename Meter>
struct Rig
{
    explicit Rig(int top)
    {
        board.addToDesktop(juce::ComponentPeer::windowIsTemporary);
        board.setTopLeftPosition(10, top);
        board.setVisible(true);
        peer = board.getPeer();
    }
    ~Rig() { board.removeFromDesktop(); }

    // One frame: the setters, then the peer's painting of what they asked to repaint. Returns
    // its processor time, or a negative number when the peer painted nothing inside it; the
    // peer has painted what the frame asked for once this returns.
    double frame()
    {
        const double start = threadSeconds();
        const int before = board.paints;
        for (int i = 0; i < Board<Meter>::count; ++i)
        {
            board.meters[(std::size_t) i]->SetLevels(levels.next(i, 1.5f));
            board.meters[(std::size_t) i]->SetPeakLevels(peaks.next(i, 0.4f));
        }
        peer->performAnyPendingRepaintsNow();
        const double spent = threadSeconds() - start;
        if (board.paints != before)
            return spent;
        // The server still holds the last picture: the peer paints what this frame asked for
        // once it has taken it (untimed), so that the next frame starts from nothing pending.
        for (int waited = 0; board.paints == before && waited < 5000; waited += 10)
            juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
        return -1.0;
    }

    Board<Meter> board;
    juce::ComponentPeer* peer = nullptr;
    Levels levels { 7 }, peaks { 11 };
};

void betweenFrames(int milliseconds)
{
    // The message loop reads the server's completion of the last pictures.
    juce::MessageManager::getInstance()->runDispatchLoopUntil(milliseconds);
}

// The board's picture after the same final levels on every meter, reached from silence so that
// each is a whole pixel away from what was drawn before.
template <typename Meter>
juce::Image finalPicture(Rig<Meter>& rig)
{
    for (int i = 0; i < Board<Meter>::count; ++i)
    {
        auto& m = *rig.board.meters[(std::size_t) i];
        m.SetLevels({ 0.0f, 0.0f });
        m.SetPeakLevels({ 0.0f, 0.0f });
        const float a = std::pow(10.0f, (-55.0f + (float) i * 1.7f) / 20.0f);
        const float b = std::pow(10.0f, (-3.0f - (float) i * 1.5f) / 20.0f);
        m.SetLevels({ a, b });
        m.SetPeakLevels({ std::min(1.0f, a * 1.5f), std::min(1.0f, b * 1.2f) });
    }
    betweenFrames(30);
    rig.peer->performAnyPendingRepaintsNow();
    return rig.board.createComponentSnapshot(rig.board.getLocalBounds());
}

// The pixels that differ by more than rounding between two pictures of the boards.
int differingPixels(const juce::Image& cached, const juce::Image& plain)
{
    int differing = 0;
    for (int y = 0; y < cached.getHeight(); ++y)
        for (int x = 0; x < cached.getWidth(); ++x)
        {
            const auto a = cached.getPixelAt(x, y), b = plain.getPixelAt(x, y);
            if (std::abs(a.getRed() - b.getRed()) > 2 || std::abs(a.getGreen() - b.getGreen()) > 2
                || std::abs(a.getBlue() - b.getBlue()) > 2)
                ++differing;
        }
    return differing;
}

struct Timing
{
    // Processor time per counted frame, for MeterComponent and the plain meter.
    double ours = 0.0, plain = 0.0;
    // Frames set aside because the peer painted nothing inside them.
    int setAside = 0;
    bool complete = true;
    // Pixels that differ between the two boards after the run, set to the same final levels.
    int differing = 0;
};

// Both boards on screen, their frames taken in turns (which one goes first alternates), so that
// the machine's load weighs on both alike; each until `frames` of its frames have painted.
Timing secondsPerFrame(int frames)
{
    Rig<MeterComponent> ours(10);
    Rig<PlainMeter> plain(300);
    betweenFrames(200);
    ours.peer->performAnyPendingRepaintsNow();
    plain.peer->performAnyPendingRepaintsNow();
    for (int f = 0; f < 30; ++f)
    {
        betweenFrames(30);
        ours.frame();
        plain.frame();
    }

    Timing timing;
    int oursCounted = 0, plainCounted = 0;
    const auto play = [&](auto& rig, double& seconds, int& counted) {
        if (counted >= frames)
            return;
        const double spent = rig.frame();
        if (spent >= 0.0)
        {
            seconds += spent;
            ++counted;
        }
        else if (++timing.setAside > 2 * frames)
        {
            timing.complete = false;
        }
    };
    for (int f = 0; timing.complete && (oursCounted < frames || plainCounted < frames); ++f)
    {
        // A frame lasts 33 ms at 30 Hz.
        betweenFrames(30);
        if (f % 2 == 0)
        {
            play(ours, timing.ours, oursCounted);
            play(plain, timing.plain, plainCounted);
        }
        else
        {
            play(plain, timing.plain, plainCounted);
            play(ours, timing.ours, oursCounted);
        }
    }
    timing.ours /= frames;
    timing.plain /= frames;
    // The run counts only when both boards still draw the same picture.
    timing.differing = differingPixels(finalPicture(ours), finalPicture(plain));
    return timing;
}

} // namespace

int run(int argc, char** argv)
{
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 900;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    juce::ScopedJuceInitialiser_GUI juce;
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
    {
        std::printf("the display has no screen: run it without DISPLAY, and it starts its own Xvfb\n");
        return 1;
    }

    bench::Rounds rounds;
    int setAside = 0;
    for (int r = 0; r < runs; ++r)
    {
        const auto t = secondsPerFrame(frames);
        if (! t.complete)
        {
            std::printf("the peer painted nothing inside more frames than were asked for (%d): the X server "
                        "does not take the pictures\n",
                        t.setAside);
            return bench::runFailed;
        }
        // Both meters must show the same thing for their times to mean anything.
        if (t.differing > 0)
        {
            std::printf("the two meters draw different pictures (%d pixels differ)\n", t.differing);
            return bench::runFailed;
        }
        setAside += t.setAside;
        rounds.ours.push_back(t.ours);
        rounds.peer.push_back(t.plain);
    }
    std::printf("32 stereo meters, %d painted frames, %d runs (message thread processor time per frame)\n", frames,
                runs);
    std::printf("  frames set aside while the server held a picture: %d\n", setAside);
    bench::Outcome outcome;
    outcome.judge("MeterComponent beside the plain meter, per frame", rounds, 0.5, 1e6, "us");
    return outcome.exitCode();
}

const bench::Registration registration("meters", run);

} // namespace bench_meters

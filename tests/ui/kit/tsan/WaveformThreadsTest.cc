// The waveform thumbnail's worker and the message thread under ThreadSanitizer: the thumbnail
// is compiled again with it (JUCE stays as it is) and driven through everything that touches
// the pages while the worker fills them: scrolling, jumps, zoom, painting, symmetric points,
// new files and destruction. Any data race makes the program fail.
#include "ui/kit/WaveformThumbnail.h"

#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <random>

namespace {

juce::File writeNoise(const juce::File& folder, const juce::String& name, int seconds)
{
    const auto file = folder.getChildFile(name);
    file.deleteFile();
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::OutputStream> out(file.createOutputStream().release());
    std::unique_ptr<juce::AudioFormatWriter> writer(wav.createWriterFor(out.get(), 48000, 2, 16, {}, 0));
    if (writer == nullptr)
        return {};
    out.release();
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> noise(-0.9f, 0.9f);
    juce::AudioBuffer<float> block(2, 4800);
    for (int b = 0; b < seconds * 10; ++b)
    {
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 4800; ++i)
                block.setSample(c, i, noise(rng));
        writer->writeFromAudioSampleBuffer(block, 0, 4800);
    }
    return file;
}

} // namespace

TEST(WaveformThreads, TheWorkerAndTheMessageThreadShareThePagesWithoutARace)
{
    const auto folder = juce::File::createTempFile("waveform-tsan");
    folder.createDirectory();
    const auto a = writeNoise(folder, "a.wav", 20);
    const auto b = writeNoise(folder, "b.wav", 5);
    ASSERT_TRUE(a.existsAsFile() && b.existsAsFile());

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    {
        WaveformThumbnail t(formats, std::make_unique<DBCurve>(defaultDBCurve()));
        t.barWidth.set(4);
        t.zoom.set(0.5);
        t.setSize(400, 60);
        t.sampleRate.set(48000.0);
        t.files.set({ a.getFullPathName(), b.getFullPathName() });
        ASSERT_TRUE(t.isThreadRunning());

        juce::Image canvas(juce::Image::ARGB, 400, 60, true);
        std::mt19937 rng(9);
        for (int step = 0; step < 400; ++step)
        {
            const int what = (int) (rng() % 10);
            if (what < 5)
                t.position.set(t.position.get() + 4000); // walking forward through the pages
            else if (what == 5)
                t.position.set((juce::uint64) (rng() % 1200000)); // a jump
            else if (what == 6)
                t.zoom.set(what == 6 && rng() % 2 ? 0.25 : 0.5);
            else if (what == 7)
                t.symmetric.set(! t.symmetric.get());
            juce::Graphics g(canvas);
            t.paintEntireComponent(g, false);
            tessiv::test::pumpMessages(2);
        }
        t.files.set({ b.getFullPathName() });
        tessiv::test::pumpUntil([&] { return t.allPagesDone(); }, 10000);
        juce::Graphics g(canvas);
        t.paintEntireComponent(g, false);
    }
    folder.deleteRecursively();
}

// The codebook decoder driven by a greedy analysis-by-synthesis encoder: the decoded signal
// must follow the input, and the real decoder must reproduce the encoder's copy exactly.
#include "audio/codecs/CodebookDecoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using namespace quor;

// The shadow holds the encoder's own decoded output, one sample per 4-bit code in the stream, for
// an exact comparison with a separate decoding run.
struct CodebookEncoded
{
    std::vector<uint8_t> stream;
    std::vector<int32_t> shadow;
};

// The input length must be a multiple of 204: each pass of the outer loop reads 2 + 101 * 2
// samples with no end check and emits 4 + 101 bytes.
CodebookEncoded encodeCodebook(const std::vector<int32_t>& input)
{
    CodebookEncoded e;
    CodebookDecoderContext state {};
    codebookDecoderInit(1, 48000, 8, &state);
    resetCodebookDitherForTesting();
    // Tries all 16 codes on copies of the decoder state. The dither state lives outside the
    // context, so it is rewound before each trial and again at the end; otherwise the search
    // itself would advance the sequence. On a tie the lowest code wins.
    auto best = [&](const CodebookBlockHeader* header, int32_t target)
    {
        const uint32_t dither = codebookDitherStateForTesting();
        int bestCode = 0;
        int64_t bestError = INT64_MAX;
        for (int code = 0; code < 16; ++code)
        {
            CodebookDecoderContext trial = state;
            setCodebookDitherStateForTesting(dither);
            const int64_t error = std::llabs(int64_t(codebookDecodeCode(code, header, &trial)) - target);
            if (error < bestError)
            {
                bestError = error;
                bestCode = code;
            }
        }
        setCodebookDitherStateForTesting(dither);
        return std::pair<int, int64_t>(bestCode, bestError);
    };
    size_t n = 0;
    while (n < input.size())
    {
        // Header: no refresh cycle (0x80); the step value that suits the first sample best.
        const int32_t first = input[n];
        CodebookBlockHeader header { 0, 0x80, 0 };
        int64_t bestError = INT64_MAX;
        // The step is judged on the first sample alone, at a cost of 256 * 16 trial decodes per
        // block. The header reaches only trial copies here; the running state takes it with c0
        // below.
        for (int h2 = 0; h2 < 256; h2 += 1)
        {
            CodebookBlockHeader h { 0, 0x80, uint8_t(h2) };
            const auto [code, error] = best(&h, first);
            if (error < bestError)
            {
                bestError = error;
                header = h;
            }
        }
        const int c0 = best(&header, first).first;
        e.shadow.push_back(codebookDecodeCode(c0, &header, &state));
        const int c1 = best(nullptr, input[n + 1]).first;
        e.shadow.push_back(codebookDecodeCode(c1, nullptr, &state));
        // The earlier sample goes in the low nibble: codes 3 and 10 pack to 0xA3.
        e.stream.insert(e.stream.end(), { header.flags, header.reflection, header.step, uint8_t(c0 | c1 << 4) });
        n += 2;
        for (int b = 0; b < 101; ++b, n += 2)
        {
            const int lo = best(nullptr, input[n]).first;
            e.shadow.push_back(codebookDecodeCode(lo, nullptr, &state));
            const int hi = best(nullptr, input[n + 1]).first;
            e.shadow.push_back(codebookDecodeCode(hi, nullptr, &state));
            e.stream.push_back(uint8_t(lo | hi << 4));
        }
    }
    return e;
}

TEST(CodebookClosedLoop, DecodedSignalFollowsTheEncodedOne)
{
    std::vector<int32_t> input(204 * 60);
    for (size_t i = 0; i < input.size(); ++i)
    {
        const double t = double(i) / 48000.0;
        input[i] = int32_t((0.3 * std::sin(2 * M_PI * 440 * t) + 0.1 * std::sin(2 * M_PI * 2500 * t)) * 2147483647.0);
    }
    const CodebookEncoded e = encodeCodebook(input);
    ASSERT_EQ(e.stream.size(), size_t(105 * 60));

    // Encoding has advanced the shared dither, so it must go back to its start for the decoder to
    // match the shadow bit for bit.
    resetCodebookDitherForTesting();
    CodebookDecoderContext decoder {};
    ASSERT_EQ(codebookDecoderInit(1, 48000, 8, &decoder), 0);
    std::vector<int32_t> decoded(input.size());
    ASSERT_EQ(codebookDecoderDecode(decoded.data(), e.stream.data(), int(e.stream.size()), &decoder), int(input.size()));
    EXPECT_EQ(decoded, e.shadow);

    double signal = 0, noise = 0;
    // Leaves the first 2040 samples, ten blocks, out of the measurement so that start-up
    // adaptation does not count.
    for (size_t i = 2040; i < input.size(); ++i)
    {
        signal += double(input[i]) * input[i];
        noise += (double(input[i]) - decoded[i]) * (double(input[i]) - decoded[i]);
    }
    const double snr = 10 * std::log10(signal / std::max(noise, 1.0));
    RecordProperty("snr", std::to_string(snr));
    // 40 dB means signal energy 10,000 times the noise energy.
    EXPECT_GT(snr, 40.0);
}

} // namespace

// libFuzzer target of the processing answers: the 26 data bytes of a block get or a parameter
// get, decoded into the records as a device of any form would have them read, and the records
// written again. The first byte chooses the block, the form and the parameter index (the index
// runs past each block's last on purpose); the next 26 bytes are the answer data (zero past the
// input's end).
//
// Nothing may crash or read out of bounds, no float may reach an integer conversion it does not
// fit (UBSan), and a decoded record never holds a NaN: every number a device can send decodes to
// a number.
#include "devices/usb/ProcessingEncoding.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>

using namespace usbfx;

namespace {

void expectNumber(float x)
{
    if (std::isnan(x))
        std::abort();
}

template <typename Record, typename Encode>
void writeAgain(const Record& r, Encode encode)
{
    std::array<std::uint8_t, dataLength> out {};
    encode(r, out.data());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::uint8_t choice = data[0];
    std::array<std::uint8_t, dataLength> answer {};
    std::memcpy(answer.data(), data + 1, std::min(size - 1, answer.size()));

    const int block = choice & 3;
    const bool parameter = (choice & 4) != 0;
    const bool form = (choice & 8) != 0; // Q1.31 words or the exciter's byte form
    const int index = choice >> 4;
    const int kind = form ? 1 : 2;

    switch (block)
    {
        case 0:
        {
            CompressorParams p;
            if (parameter)
            {
                p.kind = kind;
                decodeCompressorParameter(p, index, answer.data());
            }
            else
                p = decodeCompressorBlock(kind, answer.data());
            for (float v : p.kind1Values)
                expectNumber(v);
            for (float v : { p.threshold, p.ratio, p.attack, p.release, p.gain })
                expectNumber(v);
            for (int i = 0; i < 8; ++i)
                writeAgain(p, [i](const CompressorParams& r, std::uint8_t* o) { encodeCompressorParameter(r, i, o); });
            writeAgain(p, [](const CompressorParams& r, std::uint8_t* o) { encodeCompressorBlock(r, o); });
            break;
        }
        case 1:
        {
            NoiseGateParams p;
            if (parameter)
                decodeNoiseGateParameter(p, index, form, answer.data());
            else
                p = decodeNoiseGateBlock(answer.data());
            for (float v : { p.threshold, p.attack, p.hold, p.release, p.range, p.hysteresis })
                expectNumber(v);
            for (int i = 0; i < 8; ++i)
                writeAgain(p, [i, form](const NoiseGateParams& r, std::uint8_t* o) { encodeNoiseGateParameter(r, i, form, o); });
            writeAgain(p, [](const NoiseGateParams& r, std::uint8_t* o) { encodeNoiseGateBlock(r, o); });
            break;
        }
        case 2:
        {
            LumexaParams p;
            if (parameter)
                decodeExciterParameter(p, index, form, answer.data());
            else
                p = decodeExciterBlock(answer.data());
            for (float v : { p.harmonics, p.tune, p.auxValue })
                expectNumber(v);
            for (int i = 0; i < 4; ++i)
                writeAgain(p, [i, form](const LumexaParams& r, std::uint8_t* o) { encodeExciterParameter(r, i, form, o); });
            writeAgain(p, [](const LumexaParams& r, std::uint8_t* o) { encodeExciterBlock(r, o); });
            break;
        }
        default:
        {
            DunvexParams p;
            if (parameter)
                decodeBassParameter(p, index, form, answer.data());
            else
                p = decodeBassBlock(answer.data());
            for (float v : { p.drive, p.tune, p.auxValue })
                expectNumber(v);
            for (int i = 0; i < 4; ++i)
                writeAgain(p, [i, form](const DunvexParams& r, std::uint8_t* o) { encodeBassParameter(r, i, form, o); });
            writeAgain(p, [](const DunvexParams& r, std::uint8_t* o) { encodeBassBlock(r, o); });
            break;
        }
    }
    return 0;
}

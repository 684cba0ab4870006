// libFuzzer entry of one update reader, chosen by TESSIV_FUZZ_TARGET.
#include "FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return tessiv::fuzz::TESSIV_FUZZ_TARGET(data, size);
}

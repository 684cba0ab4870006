// libFuzzer target: the meter values reader takes any blob, never reads past its end (the
// address sanitizer watches a buffer of exactly the blob's size) and stores only into its table.
#include "videoconsole/remote/CambrelOscMetersClient.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Kept for the program's life: only the store is under test here.
    static auto* client = new CambrelOscMetersClient;
    const std::vector<std::uint8_t> blob(data, data + size);
    client->ReadValues(blob.data(), blob.size());
    return 0;
}

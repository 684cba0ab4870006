// libFuzzer target: the meter values reader takes any blob, and the packet reader any packet;
// neither reads past its end (the address sanitizer watches a buffer of exactly the input's
// size) and both store only into the table.
#include "videoconsole/remote/CambrelOscMetersClient.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Kept for the program's life: only the store is under test here.
    static auto* client = new CambrelOscMetersClient;
    const std::vector<std::uint8_t> blob(data, data + size);
    client->ReadValues(blob.data(), blob.size());
    client->ReadPacket(blob.data(), blob.size());
    return 0;
}

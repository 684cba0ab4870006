// libFuzzer target: the show reader takes any file and either reads it or refuses it with a
// text, leaving the show empty; what it reads, it writes as a document that reads back the same.
#include "videoconsole/show/ZblShow.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ZblShow show;
    const auto error = show.ReadBytes(data, size);
    if (error.isNotEmpty())
    {
        if (! show.IsEmpty())
            std::abort();
        return 0;
    }
    show.GetItemProperty(0, "name", "-");
    show.GetFileProperty(ZblShow::mediaFiles, 0, "name");
    ZblShow again;
    if (again.ReadText(show.ToText()).isNotEmpty() || ! again.SameRecords(show))
        std::abort();
    return 0;
}

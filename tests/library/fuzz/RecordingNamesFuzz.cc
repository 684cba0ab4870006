// libFuzzer target of the names file ("Tessiv Recording Names.settings"), which anyone with the
// settings folder (or a crash halfway through an older program's write) can leave in any state:
// the input is the file's text, read as the library reads it at start-up.
//
// Nothing may crash, hang or trip a sanitizer. Tables that are read are written again as the
// library saves them, and that text reads back to the same tables: what the next start-up finds
// is what this one kept.
#include "library/RecordingNamesFile.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto tables = parseRecordingNames(std::string(reinterpret_cast<const char*>(data), size));
    if (!tables)
        return 0;
    const std::string text = recordingNamesText(tables->names, tables->colours, tables->exported);
    if (text.empty())
        std::abort();
    const auto again = parseRecordingNames(text);
    if (!again || !(*again == *tables))
        std::abort();
    return 0;
}

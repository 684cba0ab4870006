// libFuzzer target: the names a video console lists over SFTP, one per line of the input, as the
// client makes them local file names and gives uploads names of their own.
//
// A name made local is one file name directly inside the folder it is downloaded to (no
// separator, control character or leading dot, never "." or ".."), and making it local again
// changes nothing: a download checks its destination's name that way and would otherwise refuse
// a name the client itself gave. A unique name is taken by no listed item.
#include "core/TextOfBytes.h"
#include "videoconsole/transfer/CambrelSFTPClient.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The listing keeps only names that are UTF-8, as the session reads them.
    juce::StringArray names;
    const auto* bytes = reinterpret_cast<const char*>(data);
    for (std::size_t from = 0; from <= size;)
    {
        const auto* end = static_cast<const char*>(std::memchr(bytes + from, '\n', size - from));
        const auto to = end != nullptr ? (std::size_t) (end - bytes) : size;
        if (to > from && isValidUtf8(bytes + from, (int) (to - from)))
            names.add(juce::String::fromUTF8(bytes + from, (int) (to - from)));
        from = to + 1;
    }
    static const juce::File folder("/tmp/tessiv-downloads");
    std::vector<CambrelSFTPClient::Item> items;
    for (const auto& name : names)
    {
        const auto local = CambrelSFTPClient::LegalFileName(name);
        if (local.isNotEmpty())
        {
            if (local.containsChar('/') || local.startsWithChar('.') || local == ".." || local.trim() != local
                || CambrelSFTPClient::LegalFileName(local) != local)
                std::abort();
            for (auto c = local.getCharPointer(); ! c.isEmpty(); ++c)
                if (*c < 0x20 || *c == 0x7F)
                    std::abort();
            const auto target = folder.getChildFile(local);
            if (! CambrelSFTPClient::IsInside(folder, target) || target.getParentDirectory() != folder)
                std::abort();
        }
        CambrelSFTPClient::Item item;
        item.name = name.upToLastOccurrenceOf(".", false, false);
        item.extension = name.fromLastOccurrenceOf(".", true, false);
        items.push_back(item);
        if (items.size() > 64)
            break;
    }
    if (! items.empty())
    {
        const auto& last = items.back();
        const auto unique = CambrelSFTPClient::MakeUniqueName(items, last.name, last.extension);
        for (const auto& item : items)
            if (item.name + item.extension == unique && item.extension.equalsIgnoreCase(last.extension))
                std::abort();
    }
    return 0;
}

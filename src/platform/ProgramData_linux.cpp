#include "platform/ProgramData.h"

#include <unistd.h>

#include <array>

namespace platform {

juce::File programDataFolderOf(const juce::File& program)
{
    const auto folder = program.getParentDirectory();
    for (const auto& share : { folder.getChildFile("share"), folder.getParentDirectory().getChildFile("share") })
        if (share.getChildFile("fonts/tessiv").isDirectory())
            return share;
    return {};
}

juce::File programDataFolder()
{
    // The program's own file, links resolved: the name it was started by may be a bare name
    // found on the PATH, or a link from a folder of programs to where it is installed.
    std::array<char, 4096> path {};
    const auto length = ::readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (length <= 0)
        return {};
    return programDataFolderOf(juce::File(juce::String::fromUTF8(path.data(), (int) length)));
}

} // namespace platform

#include "ui/console/pads/PadDrops.h"

#include "platform/RegularFiles.h"

bool acceptsPadSound(const juce::StringArray& files, bool dropsEnabled, Session& session,
                     BaseSessionInfo::UID device, juce::AudioFormatManager& formats)
{
    if (! dropsEnabled)
        return false;
    auto& info = session.FindDevice(device).info;
    if (info.consoleCommon.transferMode.get() != TransferModeType::padStorage
        || info.consoleCommon.storageVolume.get().isEmpty())
        return false;
    if (files.size() != 1 || files[0].isEmpty() || ! juce::File::isAbsolutePath(files[0]))
        return false;
    // A regular file only, looked at without opening it (a FIFO would wait for a writer).
    const juce::File file(files[0]);
    if (! platform::isRegularFile(files[0]) || file.getSize() < 1)
        return false;
    return formats.findFormatForFileExtension(file.getFileExtension()) != nullptr;
}

juce::String draggedName(const juce::StringArray& files)
{
    return files.isEmpty() ? juce::String() : juce::File(files[0]).getFileNameWithoutExtension();
}

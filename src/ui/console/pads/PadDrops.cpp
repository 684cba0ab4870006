#include "ui/console/pads/PadDrops.h"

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
    // The name first: a file of no sound format is not looked at.
    const juce::File file(files[0]);
    if (formats.findFormatForFileExtension(file.getFileExtension()) == nullptr)
        return false;
    // A regular file only, looked at without opening it (a FIFO would wait for a writer), and
    // off this thread (a network mount that went away would hold it).
    const auto facts = padSoundLooks().lookAt(files[0]);
    return facts.has_value() && facts->regular && facts->size >= 1;
}

bool isChosenSound(const juce::File& file)
{
    if (! juce::File::isAbsolutePath(file.getFullPathName()))
        return false;
    const auto facts = padSoundLooks().lookAt(file.getFullPathName());
    return facts.has_value() && facts->exists && ! facts->folder;
}

platform::FileLooks& padSoundLooks()
{
    static platform::FileLooks looks;
    return looks;
}

juce::String draggedName(const juce::StringArray& files)
{
    return files.isEmpty() ? juce::String() : juce::File(files[0]).getFileNameWithoutExtension();
}

#include "update/FirmwareVersion.h"

std::vector<FirmwareVersionRecord> firmwareVersionList;
juce::String appUpdateDownloadUrl;

juce::String formatVersion(int major, int minor, int patch)
{
    return juce::String(major) + "." + juce::String(minor) + "." + juce::String(patch);
}

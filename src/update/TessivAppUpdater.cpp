#include "update/TessivAppUpdater.h"

#include "update/UpdateTables.h"

TessivAppUpdater::TessivAppUpdater(const juce::String& devicesManifestText, const juce::String& skipped)
    : QuorAppUpdater(devicesManifestText,
                     { UpdateTables::appManifestKey, platformKey, UpdateTables::appMainChannelKey, UpdateTables::appVersionKey,
                       UpdateTables::appDownloadKey },
                     "App Update Thread", skipped, ownVersion)
{
}

// Constant tables the update subsystem shares: the application's own entry in the devices
// manifest, and the channels of the video console's update manifest.
//
// The product table (which products exist, under which product and update-loader ids, and
// their names) is `knownHidDevices` in transport/HidDevices.h, since the HID scan below this
// layer matches devices against it; the vendor id of every row is `QuorVendorId`.
#pragma once

#include <juce_core/juce_core.h>

#include <unordered_map>

namespace UpdateTables {

// Manifests name addresses without their scheme; this goes in front of them.
inline constexpr const char* scheme = "https://";
// Paths of the manifests below the update service's address.
inline constexpr const char* devicesManifestPath = "quor-devices-manifest.json";
inline constexpr const char* consoleManifestPath = "manifest.json";
inline constexpr const char* compactConsoleManifestPath = "bravix-mini-manifest.json";
inline constexpr const char* videoConsoleManifestPath = "zbl/zbl-update-manifest.json";

// The application's entry in the devices manifest, in the order the keys nest: the
// application's object, the platform's object, a channel's object, and in it the newest version
// and the address of its archive.
inline constexpr const char* appManifestKey = "tessiv-manifest";
inline constexpr const char* appMainChannelKey = "main-version";
inline constexpr const char* appBetaChannelKey = "beta-version";
inline constexpr const char* appVersionKey = "update-version";
inline constexpr const char* appDownloadKey = "download-URL";

// The video console manifest's member that holds the oldest console version the application
// works with fully.
inline constexpr const char* minimumVersionKey = "minimum-version-tessiv";
// The floor start-up sets before the video console manifest has been read.
inline constexpr const char* defaultMinimumCambrelVersion = "1.1.00.836";

} // namespace UpdateTables

// The video console's update channels, by number.
extern const std::unordered_map<int, juce::String> updateChannelKeys;

// The oldest video console version the application works with fully: set by start-up, then
// replaced with the video console manifest's value when that is read. Message thread.
extern juce::String minimumCambrelVersion;

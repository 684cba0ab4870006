// The mass-storage volume of one of the maker's devices: which mounted file system belongs to
// which device, and ejecting it.
#pragma once

#include "platform/ProcessRunner.h"
#include "platform/Volumes.h"

#include <juce_core/juce_core.h>

// Where the functions below look, and what a page asks of a volume found; the defaults are the
// machine's own.
struct MassStorageEnvironment
{
    std::string sysfsRoot = "/sys";
    std::string devRoot = "/dev";
    std::string mountInfoPath = "/proc/self/mountinfo";
    std::string udevDataRoot = "/run/udev/data";
    std::string udisksctl = "/usr/bin/udisksctl";
    std::string umount = "/usr/bin/umount";
    platform::ProcessRunner* runner = nullptr; // the system's when null
    // How large a mounted volume is and how much of it is free; the system's when null.
    platform::VolumeSpaces* spaces = nullptr;
    // Times how long a page waits for a volume to say so (its device may not answer); the
    // steady clock when null.
    platform::Clock* spacesClock = nullptr;

    static const MassStorageEnvironment& system();
};

// True when the file system mounted from `mountedFrom` (a block device such as /dev/sdb1) sits
// on a USB device that is one of the maker's known products reporting exactly `serialNumber`,
// or on the card-reader bridge (vendor 0x05E3, product 0x0764). The match is by device
// identity through sysfs, never by text: a device without a readable serial number, or an
// empty serial number, never matches one of the maker's products.
bool findMassStorageVolume(const juce::String& serialNumber, const juce::String& mountedFrom,
                           const MassStorageEnvironment& env = MassStorageEnvironment::system());

// Unmounts the volume mounted at `mountPoint`, through udisks when it is installed.
// The tools run with an argument vector, never through a shell. True only when the volume was
// a current mount point and the unmount succeeded.
bool ejectVolume(const juce::String& mountPoint,
                 const MassStorageEnvironment& env = MassStorageEnvironment::system());

// USB mass-storage devices a test mounts and unmounts: a fixture tree with sysfs, /dev and a
// mount table, and a folder of removable-media mounts (media/user) that the volumes appear in.
// A volume holds the top-level folders it is given ("Sonvex", "pads") and sits on a USB block
// device of the given vendor, product and serial number, or on no USB device at all. Their size
// and free space are what a test sets (`spaces`).
#pragma once

#include "support/FixtureTree.h"
#include "transport/MassStorageVolume.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tessiv::test {

class ScriptedMassStorage
{
public:
    struct Volume
    {
        std::string name = "CONSOLE";
        std::vector<std::string> folders { "Sonvex" };
        std::string serial = "SIM-CONSOLE-1";
        std::uint16_t vendorId = 0; // the maker's when 0
        std::uint16_t productId = 48;
        bool usb = true;
    };

    ScriptedMassStorage();

    // Mounts the volume under the media folder; returns its mount point. `fatUuid`: the FAT volume
    // serial that udev's record of the partition gives ("C0FF-EE01"; a transmitter's volume is
    // known by it), none when empty.
    std::string mount(const Volume& volume, const std::string& fatUuid = {});
    // Mounts the empty volume a wireless transmitter mounts in its storage mode: a FAT partition
    // "NO NAME" whose serial is the transmitter's key (`transmitterIdFromSerial`), on the
    // transmitter's own USB device.
    std::string mountTransmitter(const std::string& serial, std::uint16_t productId, std::uint32_t key);
    void unmount(const std::string& name);
    // A mount line that is not below the media folder, or is the folder itself.
    void mountElsewhere(const std::string& mountPoint, const std::vector<std::string>& folders);
    // Adds `count` unrelated lines to the mount table (system file systems).
    void addSystemMounts(int count);

    std::string mediaRoot() const { return tree.path("media/user"); }
    std::string mountPoint(const std::string& name) const { return mediaRoot() + "/" + name; }
    const MassStorageEnvironment& environment() const { return env; }
    // The space of the volumes mounted, as a page asks it (`environment().spaces`): the file
    // system the fixture lies on unless a test sets a volume's own.
    platform::FakeVolumeSpaces spaces;
    const FixtureTree& fixture() const { return tree; }

private:
    void writeTable();

    FixtureTree tree;
    MassStorageEnvironment env;
    struct Line
    {
        std::string mountPoint, source, fsType;
    };
    std::vector<Line> system;
    std::map<std::string, Line> mounted;
    int devices = 0;
};

} // namespace tessiv::test

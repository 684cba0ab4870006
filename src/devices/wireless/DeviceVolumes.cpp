/*
 * Matches mounted file systems to devices and builds paths inside them. findTransmitterVolume
 * reads the mount table, keeps the mount points with a known name, finds the block device behind
 * each, and compares a UUID made from its FAT serial and size with one made from the transmitter's
 * serial. isVolumeOfDevice leaves the match to findMassStorageVolume, and volumePath works on text
 * without looking at the disk.
 */
#include "devices/wireless/DeviceVolumes.h"

#include "core/TextOfBytes.h"
#include "platform/Volumes.h"

#include <juce_cryptography/juce_cryptography.h>

#include <cstring>

VolumeUuid transmitterVolumeUuid(std::uint32_t id, std::uint32_t sectors)
{
    std::uint8_t input[24];
    std::memcpy(input, transmitterVolumeNamespace.data(), 16);
    for (int i = 0; i < 4; ++i)
    {
        // Low byte first whatever the machine's byte order: id 0x12345678 fills bytes 16 to 19
        // with 78 56 34 12.
        input[16 + i] = (std::uint8_t) (id >> (8 * i));
        input[20 + i] = (std::uint8_t) (sectors >> (8 * i));
    }
    const juce::MD5 md5(input, sizeof input);
    VolumeUuid uuid {};
    std::memcpy(uuid.data(), md5.getRawChecksumData().getData(), uuid.size());
    // The upper four bits become 3 and the lower four stay: 0xAB gives 0x3B.
    uuid[6] = (std::uint8_t) ((uuid[6] & 0x0F) | 0x30);
    // The top two bits become 10: 0xFF gives 0xBF.
    uuid[8] = (std::uint8_t) ((uuid[8] & 0x3F) | 0x80);
    return uuid;
}

std::uint32_t transmitterIdFromSerial(const juce::String& serial)
{
    // "12-AB" gives 0x12AB. With nine digits the first is shifted out, so "123456789" gives
    // 0x23456789; a text with no digit gives 0.
    std::uint32_t v = 0;
    for (auto c : serial)
    {
        const int d = juce::CharacterFunctions::getHexDigitValue(c);
        if (d >= 0)
            v = (v << 4) + (std::uint32_t) d;
    }
    return v;
}

namespace {

bool isTransmitterVolumeName(const juce::String& mountPoint)
{
    return mountPoint.containsIgnoreCase("Wireless") || mountPoint.containsIgnoreCase("Talvo")
           || mountPoint.containsIgnoreCase("NO NAME");
}

// The block device of a mount source: /dev/<name>, or the user-space FAT driver's
// "msdos://<name>/<label>".
std::optional<std::string> blockNameOf(const std::string& source, const MassStorageEnvironment& env)
{
    if (juce::String(source).containsIgnoreCase("msdos"))
    {
        if (source.size() <= 8)
            return std::nullopt;
        const auto rest = source.substr(8);
        const auto slash = rest.find('/');
        if (slash == std::string::npos || slash == 0)
            return std::nullopt;
        return platform::blockDeviceOfSource(env.devRoot + "/" + rest.substr(0, slash), env.devRoot);
    }
    return platform::blockDeviceOfSource(source, env.devRoot);
}

} // namespace

juce::String findTransmitterVolume(const juce::String& serial, const MassStorageEnvironment& env)
{
    const auto expectedId = transmitterIdFromSerial(serial);
    for (const auto& m : platform::readMountInfo(env.mountInfoPath))
    {
        // A mount point that is not UTF-8 names no folder the application could open.
        const auto point = pathOfBytes(m.mountPoint);
        if (! point || ! isTransmitterVolumeName(*point))
            continue;
        const auto& mountPoint = *point;
        const auto block = blockNameOf(m.source, env);
        if (! block)
            continue;
        const auto sectors = platform::blockDeviceSectors(*block, env.sysfsRoot);
        const auto fatSerial = platform::fatVolumeSerial(*block, env.sysfsRoot, env.devRoot, env.udevDataRoot);
        // Without both numbers no UUID can be made, so the mount is passed over and the search
        // goes on.
        if (! sectors || ! fatSerial)
            continue;
        if (transmitterVolumeUuid(*fatSerial, (std::uint32_t) *sectors)
            == transmitterVolumeUuid(expectedId, (std::uint32_t) *sectors))
            return mountPoint;
    }
    return {};
}

void isVolumeOfDevice(const juce::String& volume, const juce::String& serial, bool& result,
                      const MassStorageEnvironment& env)
{
    result = false;
    for (const auto& m : platform::readMountInfo(env.mountInfoPath))
    {
        const auto mountPoint = pathOfBytes(m.mountPoint);
        // The text test comes first, so the device is looked up only for mount points that hold
        // the name.
        if (mountPoint && mountPoint->contains(volume) && findMassStorageVolume(serial, juce::String(m.source), env))
        {
            result = true;
            return;
        }
    }
}

void volumePath(juce::File& out, const juce::String& volumeName, const juce::String& leaf, const juce::File& volumesRoot)
{
    // Cleared first, so each refusal below returns a null file. Only a whole part ".." is refused:
    // "a/../b" fails, "a..b" passes.
    out = juce::File();
    if (volumeName.isEmpty() || volumeName == "." || volumeName == ".." || volumeName.containsChar('/')
        || volumesRoot == juce::File() || leaf.startsWithChar('/'))
        return;
    for (const auto& part : juce::StringArray::fromTokens(leaf, "/", ""))
        if (part == "..")
            return;
    // Joined as text, not with getChildFile(), which takes a name that starts with '~' for a home
    // folder ("~" for ours, "~user" for that user's): a volume or a leaf so named stays here.
    out = juce::File(volumesRoot.getFullPathName() + "/" + volumeName + (leaf.isEmpty() ? "" : "/" + leaf));
}

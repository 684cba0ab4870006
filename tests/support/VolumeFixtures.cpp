/*
 * Makes FAT images with the system's own tools and lays out the files under which Linux would show
 * such a volume: sysfs, /dev, udev's record and mountinfo. An image has to exist before
 * addBlockDevice copies it into the tree. addMount is separate and ties a mount to a device only
 * through the source text it is given.
 */
#include "support/VolumeFixtures.h"

#include <juce_core/juce_core.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace tessiv::test {

namespace {

// When the program cannot be started, the result is empty and `*exitCode` keeps its value, so
// callers preset it to -1 to see that as a failure.
std::string run(const juce::StringArray& command, int* exitCode = nullptr)
{
    juce::ChildProcess p;
    if (! p.start(command, juce::ChildProcess::wantStdOut))
        return {};
    // Read before waiting: a child blocked on a full pipe would not finish.
    const auto out = p.readAllProcessOutput();
    p.waitForProcessToFinish(30000);
    if (exitCode != nullptr)
        *exitCode = (int) p.getExitCode();
    return out.toStdString();
}

std::string escapeMountPath(const std::string& path)
{
    std::string out;
    for (char c : path)
    {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\\')
        {
            // Backslash, three octal digits and the terminating zero: a space becomes \040.
            char buffer[5];
            std::snprintf(buffer, sizeof buffer, "\\%03o", (unsigned) (unsigned char) c);
            out += buffer;
        }
        else
            out += c;
    }
    return out;
}

} // namespace

bool makeFatImage(const std::string& path, std::uint32_t volumeId, int kilobytes, int fatBits, const std::string& label)
{
    std::error_code ec;
    // mkfs.vfat -C refuses a file that exists. The error is ignored because there may be nothing
    // to remove.
    fs::remove(path, ec);
    // The id is padded to eight hex digits: 0xAB is passed as 000000ab.
    juce::StringArray command { "/usr/sbin/mkfs.vfat", "-C", "-i", juce::String::toHexString((int) volumeId).paddedLeft('0', 8),
                                "-n", juce::String(label) };
    if (fatBits != 0)
        command.addArray(juce::StringArray { "-F", juce::String(fatBits) });
    command.addArray(juce::StringArray { juce::String(path), juce::String(kilobytes) });
    int exitCode = -1;
    run(command, &exitCode);
    return exitCode == 0 && fs::exists(path);
}

std::string blkidUuid(const std::string& path)
{
    int exitCode = -1;
    const auto out = run({ "/usr/sbin/blkid", "-p", "-o", "value", "-s", "UUID", juce::String(path) }, &exitCode);
    return exitCode == 0 ? juce::String(out).trim().toStdString() : std::string();
}

void addBlockDevice(const FixtureTree& t, const FixtureBlockDevice& d, const std::string& port)
{
    const std::string usb = "sys/devices/pci0000:00/usb2/" + port;
    if (d.usb)
    {
        t.write(usb + "/idVendor", juce::String::toHexString((int) d.vendorId).paddedLeft('0', 4).toStdString() + "\n");
        t.write(usb + "/idProduct", juce::String::toHexString((int) d.productId).paddedLeft('0', 4).toStdString() + "\n");
        if (! d.serial.empty())
            t.write(usb + "/serial", d.serial + "\n");
    }
    // The disk lies below the USB device's folder, so walking up from the partition reaches
    // idVendor and idProduct. Without USB there are no such files above it.
    const std::string disk = (d.usb ? usb + "/" + port + ":1.0/host/block/" : std::string("sys/devices/virtual/block/")) + d.disk;
    const std::string part = disk + "/" + d.name;
    t.write(part + "/partition", "1\n");
    t.write(part + "/size", std::to_string(d.sectors) + "\n");
    t.write(part + "/dev", d.deviceNumber + "\n");
    // `substr(4)` drops "sys/", and the two steps up lead from sys/class/block back to sys, so the
    // relative link resolves inside the tree.
    t.link("sys/class/block/" + d.name, "../../" + part.substr(4));
    // Made even without an image, and before the copy, which creates no folders.
    t.mkdir("dev");
    if (! d.image.empty())
        fs::copy_file(d.image, t.path("dev/" + d.name), fs::copy_options::overwrite_existing);
    if (! d.udevUuid.empty())
        t.write("run/udev/data/b" + d.deviceNumber, "S:disk/by-uuid/" + d.udevUuid + "\nE:ID_FS_UUID=" + d.udevUuid
                                                        + "\nE:ID_FS_TYPE=vfat\nE:ID_FS_LABEL=NO_NAME\n");
}

void addMount(const FixtureTree& t, const std::string& mountPoint, const std::string& source, const std::string& fsType)
{
    std::string text;
    {
        // A missing file reads as empty text, so the first mount creates it. The block closes the
        // file before it is written again.
        std::ifstream in(t.path("mountinfo"));
        std::stringstream s;
        s << in.rdbuf();
        text = s.str();
    }
    // Mount ids go on counting across all trees of the process, so no two lines share one.
    static int next = 100;
    text += std::to_string(next++) + " 22 8:17 / " + escapeMountPath(mountPoint) + " rw,nosuid - " + fsType + " "
            + source + " rw,uid=1000\n";
    t.write("mountinfo", text);
}

} // namespace tessiv::test

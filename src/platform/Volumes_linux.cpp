/*
 * Finds out what is mounted, which block and USB devices lie behind it, and how large it is, from
 * the mount table, sysfs, udev's records and statvfs. A mount source is first resolved to a node
 * directly under the device folder; that node's file name is then the key for the lookups in
 * sysfs's class/block folder. The folders and the mount table's path are parameters, so the same
 * code can read another tree. What cannot be read or parsed gives an empty result or an owner with
 * `found` false.
 */
#include "platform/Volumes.h"

#include "platform/FatBootSector.h"
#include "platform/SysfsAttributes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace platform {

namespace {

// mountinfo writes space, tab, newline and backslash as \ooo.
std::string unescape(const std::string& s)
{
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i)
    {
        // Three characters must follow the backslash; a cut-off escape is copied as it stands.
        if (s[i] == '\\' && i + 3 < s.size())
        {
            const auto a = s[i + 1], b = s[i + 2], c = s[i + 3];
            // A first digit of at most 3 keeps the value within a byte: \377 is 255.
            if (a >= '0' && a <= '3' && b >= '0' && b <= '7' && c >= '0' && c <= '7')
            {
                // For \040 this is 0 | (4 << 3) | 0 = 32, a space.
                out.push_back((char) (((a - '0') << 6) | ((b - '0') << 3) | (c - '0')));
                i += 3;
                continue;
            }
        }
        out.push_back(s[i]);
    }
    return out;
}

std::string readAttribute(const fs::path& p, bool& ok)
{
    return sysfs::readAttribute(p, &ok);
}

std::int32_t hexAttribute(const fs::path& p)
{
    return sysfs::readHexAttribute(p);
}

} // namespace

std::vector<MountEntry> parseMountInfo(const std::string& text)
{
    // id parent major:minor root mount-point options [optional fields...] - fstype source super-options
    // The kernel parts the fields with one space and writes a space, tab, line break or backslash
    // in a field as an escape: any other byte, a carriage return or a form feed included, is the
    // field's own (a volume's label can hold one).
    std::vector<MountEntry> out;
    std::stringstream lines(text);
    for (std::string line; std::getline(lines, line);)
    {
        std::vector<std::string> f;
        for (std::size_t from = 0; from < line.size();)
        {
            const auto space = line.find(' ', from);
            const auto to = space == std::string::npos ? line.size() : space;
            if (to > from)
                f.push_back(line.substr(from, to - from));
            from = to + 1;
        }
        std::size_t dash = 0;
        // The number of optional fields varies, so the separator is searched for. Starting after
        // the six fixed fields keeps a "-" in one of those from being taken for it.
        for (std::size_t i = 6; i < f.size(); ++i)
            if (f[i] == "-")
            {
                dash = i;
                break;
            }
        // Ten fields are the six fixed ones, the separator and the three after it; `dash` still 0
        // means no separator was found.
        if (f.size() < 10 || dash == 0 || dash + 2 >= f.size())
            continue;
        // The line has the type before the source, while MountEntry takes the source first.
        out.push_back({ unescape(f[4]), unescape(f[dash + 2]), unescape(f[dash + 1]) });
    }
    return out;
}

std::vector<MountEntry> readMountInfo(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    // A file that could not be opened inserts nothing, so the caller gets an empty list.
    s << in.rdbuf();
    return parseMountInfo(s.str());
}

bool isMountPoint(const std::string& path, const MountTable& table)
{
    // Turns away "/" and the empty path by length. A trailing slash would make the parent computed
    // below the folder itself.
    if (path.size() < 2 || path.front() != '/' || path.back() == '/')
        return false;
    for (const auto& part : fs::path(path))
        if (part == "." || part == "..")
            return false;

    const auto deviceOf = [&table](const std::string& p) -> std::optional<std::uint64_t>
    {
        if (table.deviceOf)
            return table.deviceOf(p);
        struct stat st {};
        if (::lstat(p.c_str(), &st) != 0)
            return std::nullopt;
        return (std::uint64_t) st.st_dev;
    };
    const auto slash = path.find_last_of('/');
    // "/media/usb" gives "/media"; "/media" has its only slash at 0 and gives "/".
    const auto parent = slash == 0 ? std::string("/") : path.substr(0, slash);
    const auto own = deviceOf(path), above = deviceOf(parent);
    // The devices are compared first, so an ordinary folder is answered without reading the mount
    // table.
    if (! own || ! above || *own == *above)
        return false;

    for (const auto& m : readMountInfo(table.mountInfoPath))
        if (m.mountPoint == path)
            return true;
    return false;
}

BlockDeviceOwner findUsbOwnerOfBlockDevice(const std::string& source, const std::string& sysfsRoot,
                                           const std::string& devRoot)
{
    BlockDeviceOwner owner;
    std::error_code ec;
    const fs::path dev = fs::weakly_canonical(devRoot, ec);
    if (ec || source.empty())
        return owner;
    // The source must be a node under the device folder, after following links such as
    // /dev/disk/by-uuid/....
    const auto node = fs::weakly_canonical(source, ec);
    if (ec || node.parent_path() != dev)
        return owner;
    owner.blockName = node.filename().string();
    if (owner.blockName.empty())
        return owner;

    // The entries of class/block are links into the device tree. Resolving them makes the parent
    // folders those of the real hardware, which the walk below relies on; it also fails for a name
    // that has no block device, which weakly_canonical above lets through.
    const auto block = fs::canonical(fs::path(sysfsRoot) / "class" / "block" / owner.blockName, ec);
    if (ec)
        return owner;
    // A partition's folder has a "partition" file and lies inside its disk's folder:
    // .../block/sdb/sdb1 gives "sdb".
    owner.diskName = fs::exists(block / "partition", ec) ? block.parent_path().filename().string() : owner.blockName;
    if (owner.diskName.empty())
        return owner;

    const auto root = fs::weakly_canonical(sysfsRoot, ec);
    // Each step shortens the path, so the walk ends at the sysfs root at the latest.
    for (auto p = block.parent_path(); p.string().size() > root.string().size(); p = p.parent_path())
    {
        // The nearest folder with an idVendor is the device itself. Stopping there matters, as the
        // hubs further up have one too.
        if (! fs::exists(p / "idVendor", ec))
            continue;
        owner.found = true;
        owner.vendorId = hexAttribute(p / "idVendor");
        owner.productId = hexAttribute(p / "idProduct");
        owner.serialNumber = readAttribute(p / "serial", owner.serialReadable);
        break;
    }
    return owner;
}

// Resolves the source as findUsbOwnerOfBlockDevice does but does not look into sysfs, so a name
// returned here need not belong to an existing block device.
std::optional<std::string> blockDeviceOfSource(const std::string& source, const std::string& devRoot)
{
    std::error_code ec;
    const fs::path dev = fs::weakly_canonical(devRoot, ec);
    if (ec || source.empty())
        return std::nullopt;
    const auto node = fs::weakly_canonical(source, ec);
    if (ec || node.parent_path() != dev || node.filename().empty())
        return std::nullopt;
    return node.filename().string();
}

namespace {

// Keeps a name to one path component, because callers append it to the sysfs and device folders.
bool isSingleName(const std::string& name)
{
    return ! name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

std::optional<std::uint32_t> serialFromBootSector(const std::string& node)
{
    // O_NONBLOCK keeps the open from waiting on a FIFO without a writer, and O_NOCTTY keeps a
    // terminal from becoming the process's own. The type is checked after the open, on the
    // descriptor, so the check and the reads concern the same file.
    const int fd = ::open(node.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || ! (S_ISBLK(st.st_mode) || S_ISREG(st.st_mode)))
    {
        ::close(fd);
        return std::nullopt;
    }
    std::uint8_t sector[fatBootSectorSize];
    std::size_t got = 0;
    // A read may return fewer bytes than asked for; the loop goes on until the sector is full, the
    // file ends or a read fails. The parser is told how many bytes arrived.
    while (got < sizeof sector)
    {
        const auto n = ::read(fd, sector + got, sizeof sector - got);
        if (n <= 0)
            break;
        got += (std::size_t) n;
    }
    ::close(fd);
    return parseFatVolumeSerial(sector, got);
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// udev writes a vfat serial as "ABCD-1234".
std::optional<std::uint32_t> serialFromUdevText(const std::string& uuid)
{
    if (uuid.size() != 9 || uuid[4] != '-')
        return std::nullopt;
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < uuid.size(); ++i)
    {
        if (i == 4)
            continue;
        const int d = hexDigit(uuid[i]);
        if (d < 0)
            return std::nullopt;
        // Eight digits of four bits fill the 32 bits exactly: "ABCD-1234" becomes 0xABCD1234.
        v = (v << 4) | (std::uint32_t) d;
    }
    return v;
}

std::optional<std::uint32_t> serialFromUdev(const std::string& name, const std::string& sysfsRoot,
                                            const std::string& udevDataRoot)
{
    bool ok = false;
    const auto number = sysfs::readAttribute(fs::path(sysfsRoot) / "class" / "block" / name / "dev", &ok);
    const auto colon = number.find(':');
    // The number becomes part of a file name below, so just digits and colons pass, with something
    // on both sides of the first colon. A device 8:17 has its record in "b8:17".
    if (! ok || colon == std::string::npos || colon == 0 || colon + 1 == number.size()
        || number.find_first_not_of("0123456789:") != std::string::npos)
        return std::nullopt;

    std::ifstream in(fs::path(udevDataRoot) / ("b" + number));
    std::string line, type, uuid;
    // The cap bounds the work on an overlong record. If a key is repeated, its last line counts.
    for (int lines = 0; lines < 1000 && std::getline(in, line); ++lines)
    {
        // Both prefixes are 13 characters long, so substr(13) is the value in either case.
        if (line.rfind("E:ID_FS_TYPE=", 0) == 0)
            type = line.substr(13);
        else if (line.rfind("E:ID_FS_UUID=", 0) == 0)
            uuid = line.substr(13);
    }
    // Other file systems have an ID_FS_UUID too, which is no FAT serial.
    if (type != "vfat")
        return std::nullopt;
    return serialFromUdevText(uuid);
}

} // namespace

std::optional<std::uint64_t> blockDeviceSectors(const std::string& name, const std::string& sysfsRoot)
{
    if (! isSingleName(name))
        return std::nullopt;
    bool ok = false;
    const auto text = sysfs::readAttribute(fs::path(sysfsRoot) / "class" / "block" / name / "size", &ok);
    if (! ok || text.empty() || text.size() > 20 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return std::stoull(text);
}

std::optional<std::uint32_t> fatVolumeSerial(const std::string& name, const std::string& sysfsRoot,
                                             const std::string& devRoot, const std::string& udevDataRoot)
{
    if (! isSingleName(name))
        return std::nullopt;
    // udev's record is also consulted when the sector was read but gave no serial.
    if (auto serial = serialFromBootSector((fs::path(devRoot) / name).string()))
        return serial;
    return serialFromUdev(name, sysfsRoot, udevDataRoot);
}

std::optional<VolumeSpace> volumeSpaceOf(std::uint64_t fragmentSize, std::uint64_t blockSize, std::uint64_t blocks,
                                         std::uint64_t available)
{
    const std::uint64_t unit = fragmentSize != 0 ? fragmentSize : blockSize;
    VolumeSpace space;
    // The builtin returns true when the product does not fit: 4096 × 1000 gives 4096000 bytes,
    // while 4096 × 2^52 is 2^64 and gives nothing.
    if (__builtin_mul_overflow(unit, blocks, &space.total) || __builtin_mul_overflow(unit, available, &space.free))
        return std::nullopt;
    return space;
}

namespace {

class SystemVolumeSpaces final : public VolumeSpaces
{
public:
    std::optional<VolumeSpace> spaceOf(const std::string& path) override
    {
        struct statvfs info {};
        if (path.empty() || ::statvfs(path.c_str(), &info) != 0)
            return std::nullopt;
        // f_bavail leaves out the blocks reserved for privileged users, which f_bfree would count.
        return volumeSpaceOf(info.f_frsize, info.f_bsize, info.f_blocks, info.f_bavail);
    }
};

} // namespace

VolumeSpaces& systemVolumeSpaces()
{
    // Made once, on the first call, even if several threads make it together. It has no members,
    // so concurrent asks share no state of ours.
    static SystemVolumeSpaces spaces;
    return spaces;
}

} // namespace platform

#include "platform/Volumes.h"

#include "platform/SysfsAttributes.h"

#include <sys/stat.h>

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
        if (s[i] == '\\' && i + 3 < s.size())
        {
            const auto a = s[i + 1], b = s[i + 2], c = s[i + 3];
            if (a >= '0' && a <= '3' && b >= '0' && b <= '7' && c >= '0' && c <= '7')
            {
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
    std::vector<MountEntry> out;
    std::stringstream lines(text);
    for (std::string line; std::getline(lines, line);)
    {
        std::stringstream fields(line);
        std::vector<std::string> f;
        for (std::string w; fields >> w;)
            f.push_back(w);
        std::size_t dash = 0;
        for (std::size_t i = 6; i < f.size(); ++i)
            if (f[i] == "-")
            {
                dash = i;
                break;
            }
        if (f.size() < 10 || dash == 0 || dash + 2 >= f.size())
            continue;
        out.push_back({ unescape(f[4]), unescape(f[dash + 2]), unescape(f[dash + 1]) });
    }
    return out;
}

std::vector<MountEntry> readMountInfo(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return parseMountInfo(s.str());
}

bool isMountPoint(const std::string& path, const MountTable& table)
{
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
    const auto parent = slash == 0 ? std::string("/") : path.substr(0, slash);
    const auto own = deviceOf(path), above = deviceOf(parent);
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

    const auto block = fs::canonical(fs::path(sysfsRoot) / "class" / "block" / owner.blockName, ec);
    if (ec)
        return owner;
    owner.diskName = fs::exists(block / "partition", ec) ? block.parent_path().filename().string() : owner.blockName;
    if (owner.diskName.empty())
        return owner;

    const auto root = fs::weakly_canonical(sysfsRoot, ec);
    for (auto p = block.parent_path(); p.string().size() > root.string().size(); p = p.parent_path())
    {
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

} // namespace platform

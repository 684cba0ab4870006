// A simulated audio production console of the maker on the in-memory HID backend, with the
// mass-storage volume it shows for a firmware update:
//
// - report 1, 63 bytes: 'V' is answered [A, 0, 0, version...], 'R' and 'U' [A], 'M' [A] and then
//   the volume appears: a folder "NO NAME" under the fixture tree, mounted (in the tree's
//   mountinfo) from a block device whose USB parent carries the console's ids and serial number.
// - on 'U' the console keeps the files the volume holds (what it was sent).
// - `restart` unplugs it and takes the volume away; `comeBack` plugs it in again without it.
//
// Each command can be made to go unanswered, be refused (answer 'N'), or (for 'V') be answered
// with an empty version. Every command is logged.
#pragma once

#include "platform/FakeHidBackend.h"
#include "support/FixtureTree.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace tessiv::test {

class SimulatedBravixConsole
{
public:
    struct Identity
    {
        std::uint16_t vendorId;
        std::uint16_t productId = 48;
        std::string serialNumber = "SIM-BRAVIX-1";
        std::string uniqueId = "sim-bravix-1";
    };

    enum class Answer
    {
        accept,
        refuse,       // 'N' in byte 0
        silent,       // no answer at all
        emptyVersion  // 'V' only: 'A' with zero version bytes
    };

    // The volume's block device is written into `tree` at once; the mount appears on 'M'.
    SimulatedBravixConsole(platform::FakeHidBackend& backend, const FixtureTree& tree, Identity identity);
    ~SimulatedBravixConsole();

    SimulatedBravixConsole(const SimulatedBravixConsole&) = delete;
    SimulatedBravixConsole& operator=(const SimulatedBravixConsole&) = delete;

    const Identity identity;

    void setAnswer(char command, Answer answer);
    // Whether 'M' makes the volume appear (default true).
    void setVolumeOnStorageMode(bool appears);

    void showVolume();
    void hideVolume();
    bool volumeShown() const;
    // A stick of the same name on another device, mounted beside the console's.
    void addForeignVolume(const std::string& folderName);

    // Back to a console that answers everything, shows no volume, has an empty volume folder and
    // an empty log.
    void reset();

    void restart();
    void comeBack();

    // The console's volume folder (it exists from construction).
    std::string volumeFolder() const;
    std::vector<char> commands() const;
    // The files the volume held when 'U' arrived, by name.
    std::map<std::string, std::string> received() const;

private:
    void receive(std::uint8_t reportId, const std::uint8_t* data, std::size_t size);
    void answer(std::uint8_t first, bool withVersion);
    void writeMountInfo();
    void attach();

    platform::FakeHidBackend& backend;
    const FixtureTree& tree;
    std::shared_ptr<platform::FakeHidDevice> device;
    mutable std::mutex lock;
    std::map<char, Answer> answers;
    bool volumeOnStorageMode = true;
    bool shown = false;
    std::vector<std::string> foreign;
    std::vector<char> log;
    std::map<std::string, std::string> kept;
};

} // namespace tessiv::test

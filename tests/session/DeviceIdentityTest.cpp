#include "session/BaseSessionInfo.h"
#include "transport/HidDevices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using BSI = BaseSessionInfo;
using UID = BaseSessionInfo::UID;

// The product ids of each type as the maker lists them; every other product id is type 0.
std::map<int, int> listedProductTypes()
{
    const char* const listing = "48 55 114 120 : 1 | 79 80 115 121 : 2 | 56 85 : 3 | 31 42 46 : 5 | 30 41 45 : 6 | "
                                "70 : 7 | 68 : 8 | 90 91 122 123 : 9 | 88 : 10 | 86 : 11 | 95 : 12 | 97 : 13 | "
                                "99 : 14 | 106 : 15 | 105 : 16 | 112 : 17 | 110 : 18 | 35 : 21 | 28 29 : 22 | "
                                "51 52 : 23 | 53 54 : 24 | 58 59 : 25 | 62 63 : 26 | 74 75 : 27 | 76 77 84 : 28 | "
                                "101 103 : 30";
    std::map<int, int> types;
    std::istringstream groups(listing);
    std::string group;
    while (std::getline(groups, group, '|'))
    {
        const auto colon = group.find(':');
        const int type = std::stoi(group.substr(colon + 1));
        std::istringstream ids(group.substr(0, colon));
        for (int id; ids >> id;)
            types[id] = type;
    }
    return types;
}

TEST(DeviceIdentity, ProductIdsZeroTo130MapToTheListedTypesAndEveryOtherIdToNone)
{
    const auto listed = listedProductTypes();
    for (int productId = 0; productId <= 130; ++productId)
    {
        const auto it = listed.find(productId);
        const int expected = it == listed.end() ? 0 : it->second;
        EXPECT_EQ((int) BSI::typeOfProductId((std::uint16_t) productId), expected) << "product id " << productId;
    }
    // The lookup wraps below 28: nothing far away aliases into the table.
    for (int productId : { 124, 200, 65508, 65535 })
        EXPECT_EQ(BSI::typeOfProductId((std::uint16_t) productId), BSI::None) << productId;
}

TEST(DeviceIdentity, TheTableHoldsPackedKeysWithTheTypeInTheHighHalfAndNothingInTheLowHalf)
{
    const auto listed = listedProductTypes();
    for (std::size_t i = 0; i < BSI::productIdTypeTable.size(); ++i)
    {
        const auto it = listed.find((int) i + 28);
        const std::uint64_t expected = it == listed.end() ? 0 : (std::uint64_t) it->second << 32;
        EXPECT_EQ(BSI::productIdTypeTable[i], expected) << "product id " << i + 28;
    }
}

TEST(DeviceIdentity, ABootloaderIdKeepsItsProductsFamilyType)
{
    // A device that re-enumerates in its bootloader (77 for both 76 and 84, for example) is still
    // shown as its family; the firmware checks, not the type, hold it back for its update.
    int checked = 0;
    for (const auto& product : knownHidDevices())
    {
        const auto boot = product.bootloaderProductId;
        if (boot == 0xFFFF || boot < 28 || boot > 123 || BSI::typeOfProductId(product.productId) == BSI::None)
            continue;
        EXPECT_EQ(BSI::typeOfProductId(boot), BSI::typeOfProductId(product.productId))
            << "bootloader " << boot << " of " << product.productId;
        ++checked;
    }
    EXPECT_GT(checked, 0);
    EXPECT_EQ(BSI::typeOfProductId(77), BSI::FeldoFifthGen);
}

TEST(DeviceIdentity, KeysPackTypeHighAndIdLowAndCompareOnBothHalves)
{
    const UID lumo = UID::of(BSI::LumoRx, 0x12345678);
    EXPECT_EQ(lumo.value(), 0x0000000512345678ull);
    EXPECT_EQ(UID::fromValue(lumo.value()), lumo);
    EXPECT_EQ(lumo.deviceIndex(), 0x12345678);

    // A negative HID id keeps all its bits in the low half and comes back as the same int.
    const UID negative = UID::of(BSI::SkarnTx, -2);
    EXPECT_EQ(negative.value(), 0x0000000BFFFFFFFEull);
    EXPECT_EQ(negative.deviceIndex(), -2);

    EXPECT_NE(UID(BSI::LumoRx, 7), UID(BSI::LumoTx, 7));
    EXPECT_NE(UID(BSI::LumoRx, 7), UID(BSI::LumoRx, 8));
    // The type half is signed: a packed value with the top bit set does not become a large type.
    EXPECT_EQ(UID::fromValue(0xFFFFFFFF00000001ull).type, -1);
}

TEST(DeviceIdentity, ReservedKeys)
{
    EXPECT_EQ(UID().value(), 0x00000000FFFFFFFFull);
    EXPECT_EQ(BSI::noDevice, UID());
    // Type 0 with any other id is a registered device of an unlisted product, not a free entry.
    EXPECT_NE(UID(BSI::None, 0), BSI::noDevice);
    EXPECT_NE(UID(BSI::None, 0xFFFFFFFEu), BSI::noDevice);

    EXPECT_EQ(BSI::usbVideoConsole.value(), 0x0000001DFFFFFFFFull);
    EXPECT_EQ(BSI::txThruOf(0xABCD, 0), UID(19, 0xABCD));
    EXPECT_EQ(BSI::txThruOf(0xABCD, 1), UID(20, 0xABCD));
    EXPECT_EQ(BSI::consoleStorageOf(31).value(), 0x000000040000001Full);
}

TEST(DeviceIdentity, TypeSetsHoldExactlyTheirCodes)
{
    struct Set
    {
        const char* name;
        bool (*test)(std::int32_t);
        std::vector<int> codes;
    };
    const Set sets[] = {
        { "consoles", &BSI::isConsole, { 1, 2, 3 } },
        { "receivers", &BSI::isReceiver, { 5, 7, 10, 13, 15, 17 } },
        { "transmitters", &BSI::isTransmitter, { 6, 8, 11, 12, 14, 16, 18 } },
        { "wireless", &BSI::isWireless, { 5, 6, 7, 8, 10, 11, 12, 13, 14, 15, 16, 17, 18 } },
        { "relayed transmitters", &BSI::isTxThru, { 19, 20 } },
    };
    for (const auto& set : sets)
        for (int code = -40; code <= 70; ++code)
        {
            const bool member = std::find(set.codes.begin(), set.codes.end(), code) != set.codes.end();
            EXPECT_EQ(set.test(code), member) << set.name << " code " << code;
        }
}

} // namespace

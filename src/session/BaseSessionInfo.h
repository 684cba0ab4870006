// Device identity shared by the session, the device models and the pages.
#pragma once

#include <cstdint>

namespace BaseSessionInfo {

// Device type codes.
enum Type : std::uint32_t
{
    NoType = 0,
    BravixLarge = 1,
    BravixCompact = 2,
    Vocalo = 3,
    StorageDevice = 4,
    LumoRx = 5,
    LumoTx = 6,
    DovraRx = 7,
    DovraTx = 8,
    SkarnCase = 9,
    SkarnRx = 10,
    SkarnTx = 11,
    PirraTx = 12,
    PirraRx = 13,
    Talvo = 14,
    FennikRx = 15,
    FennikTx = 16,
    CinvarRx = 17,
    CinvarTx = 18,
    RemoteTxA = 19,
    RemoteTxB = 20,
    Quillo = 21,
    Optrel = 22,
    Jinto = 23,
    Orvin = 24,
    Kovra = 25,
    Hobra = 26,
    Casko = 27,
    Feldo = 28,
    Cambrel = 29,
    Unmodelled = 30
};

// The device type of one of the maker's HID product ids (28 to 123); NoType for any other.
// Rows are added here as the models of their products arrive.
constexpr Type typeOfProductId(std::uint16_t productId) noexcept
{
    switch (productId)
    {
        case 48: case 55: case 114: case 120: return BravixLarge;
        case 79: case 80: case 115: case 121: return BravixCompact;
        case 56: case 85: return Vocalo;
        case 90: case 91: case 122: case 123: return SkarnCase;
        case 35: return Quillo;
        case 28: case 29: return Optrel;
        case 51: case 52: return Jinto;
        case 53: case 54: return Orvin;
        case 58: case 59: return Kovra;
        case 62: case 63: return Hobra;
        case 74: case 75: return Casko;
        case 76: case 77: case 84: return Feldo;
        case 101: case 103: return Unmodelled;
        case 31: case 42: case 46: return LumoRx;
        case 30: case 41: case 45: return LumoTx;
        case 70: return DovraRx;
        case 68: return DovraTx;
        case 88: return SkarnRx;
        case 86: return SkarnTx;
        case 95: return PirraTx;
        case 97: return PirraRx;
        case 99: return Talvo;
        case 106: return FennikRx;
        case 105: return FennikTx;
        case 112: return CinvarRx;
        case 110: return CinvarTx;
        default: return NoType;
    }
}

// A 64-bit device key: the device id in the low 32 bits, the type code in the high 32 bits.
struct UID
{
    std::uint32_t id = 0xFFFFFFFFu;
    std::uint32_t type = NoType;

    constexpr UID() noexcept = default;
    constexpr UID(std::uint32_t type_, std::uint32_t id_) noexcept : id(id_), type(type_) {}

    static constexpr UID fromValue(std::uint64_t v) noexcept
    {
        return UID((std::uint32_t) (v >> 32), (std::uint32_t) v);
    }
    constexpr std::uint64_t value() const noexcept { return ((std::uint64_t) type << 32) | id; }

    friend constexpr bool operator==(const UID& a, const UID& b) noexcept
    {
        return a.id == b.id && a.type == b.type;
    }
    friend constexpr bool operator!=(const UID& a, const UID& b) noexcept { return ! (a == b); }
};

// The no-device UID.
inline constexpr UID noDevice {};
// The local-recordings entry of the device list.
inline constexpr UID localRecordings { NoType, 0x7FFFFFFFu };
// A video console attached over USB and not seen on the network.
inline constexpr UID usbVideoConsole { Cambrel, 0xFFFFFFFFu };

} // namespace BaseSessionInfo

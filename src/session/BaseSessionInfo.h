// Device identity shared by the session, the device models and the pages.
//
// A device is known everywhere by one 64-bit key, a UID: the low 32 bits say which device it is
// (its HID id; for the kinds without a HID device of their own, another key: see the reserved
// keys below), the high 32 bits what kind of device it is (a Type code). The codes are fixed:
// they are compared, kept in UIDs and tested as sets throughout the program.
//
// BaseSessionInfo is also the first part of every registry entry's record (SessionInfo): the
// device's identity, and the input levels and microphone processing that every USB microphone
// and some wireless devices share. Message thread only.
#pragma once

#include "core/Property_Base.h"
#include "devices/DepthSparklePunchInfo.h"
#include "devices/HighPassFiltrable.h"
#include "devices/usb/AllAudioFxParams.h"
#include "transport/HidDevices.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>

// The input level of one microphone channel as the computer's audio system reports it.
struct MicLevelInfo
{
    Property_Base<float> gainDb { 0.0f };
    Property_Base<float> minGainDb { 0.0f };
    Property_Base<float> maxGainDb { 0.0f };
    // 1 dB whenever the input has a volume control in dB.
    Property_Base<float> gainStepDb { 1.0f };
    Property_Base<bool> hasGainControl { false };
};

// The switch and one-byte value of one input of a USB microphone model.
struct MicInputInfo
{
    Property_Base<bool> flag { false };
    Property_Base<unsigned char> level { 0 };
};

struct BaseSessionInfo
{
    // Device type codes.
    enum Type : std::int32_t
    {
        None = 0,             // a free entry, or a device of the maker whose product id is not listed
        Bravix = 1,           // large audio console (built with the Bravix model)
        Tamlo = 2,            // compact audio console (built with the Bravix model)
        Vocalo = 3,           // streaming console
        ConsoleStorage = 4,   // storage volume of an audio console found without its console
        LumoRx = 5,           // second-generation wireless system
        LumoTx = 6,
        DovraRx = 7,          // entry wireless system
        DovraTx = 8,
        SkarnChargeCase = 9,  // charge case of the professional wireless system (no model)
        SkarnRx = 10,         // professional wireless system
        SkarnTx = 11,
        KestoTx = 12,         // third-generation wireless system (built with the Skarn models)
        KestoRx = 13,
        Talvo = 14,           // interview microphone with its own transmitter
        FennikRx = 15,        // small wireless system
        FennikTx = 16,
        CinvarRx = 17,        // filmmaker wireless kit
        CinvarTx = 18,
        TxThru1 = 19,         // first transmitter reached through a receiver
        TxThru2 = 20,         // second transmitter reached through a receiver
        Quillo = 21,          // small USB audio interface, two microphone channels
        Optrel = 22,          // compact camera microphone
        Jinto = 23,           // gaming dynamic microphone
        Orvin = 24,           // USB condenser microphone
        Kovra = 25,           // gaming studio microphone
        Hobra = 26,           // gaming condenser microphone
        Casko = 27,           // USB broadcast dynamic microphone (built with the CaskoUsb model)
        FeldoFifthGen = 28,   // studio condenser microphone, fifth generation
        Cambrel = 29,         // video production console, found on the local network
        Unmodelled = 30       // a listed device without a model: offered for firmware updates only
    };

    // A device key: `id` in the low half, the `type` code in the high half. Two keys are equal
    // when both halves are. The default key is the free-entry marker.
    struct UID
    {
        std::uint32_t id = 0xFFFFFFFFu;
        std::int32_t type = None;

        constexpr UID() noexcept = default;
        constexpr UID(std::int32_t type_, std::uint32_t id_) noexcept : id(id_), type(type_) {}

        // The key of a HID device (or any other 32-bit key) of a type.
        static constexpr UID of(Type t, int hidId) noexcept { return UID(t, (std::uint32_t) hidId); }
        static constexpr UID fromValue(std::uint64_t v) noexcept
        {
            return UID((std::int32_t) (std::uint32_t) (v >> 32), (std::uint32_t) v);
        }
        // The packed form: type shifted into the high half, OR-ed with id.
        constexpr std::uint64_t value() const noexcept { return ((std::uint64_t) (std::uint32_t) type << 32) | id; }
        // The low half as a device model's `deviceIndex` holds it.
        constexpr int deviceIndex() const noexcept { return (int) id; }

        friend constexpr bool operator==(const UID& a, const UID& b) noexcept
        {
            return a.id == b.id && a.type == b.type;
        }
        friend constexpr bool operator!=(const UID& a, const UID& b) noexcept { return ! (a == b); }
    };

    // The type of a USB product id of the maker: the element (product id - 28) of
    // productIdTypeTable, None past its end (the subtraction wraps for ids below 28).
    static constexpr Type typeOfProductId(std::uint16_t productId) noexcept;

    // Product ids 28 to 123: each element a packed UID with the type in its high half and 0 in
    // its low half; 0 for ids that no type lists. A product's bootloader id keeps the product's
    // type here (77 is the fifth-generation studio microphone's, shared by 76 and 84), so a device
    // in its bootloader still shows as its family; the firmware checks run before the type
    // decides anything else and hold such a device back for its update.
    static const std::array<std::uint64_t, 96> productIdTypeTable;

    // The sets of types that are tested together, one bit per code.
    static constexpr std::uint32_t consoleTypes = (1u << Bravix) | (1u << Tamlo) | (1u << Vocalo);
    static constexpr std::uint32_t receiverTypes = (1u << LumoRx) | (1u << DovraRx) | (1u << SkarnRx)
                                                   | (1u << KestoRx) | (1u << FennikRx) | (1u << CinvarRx);
    static constexpr std::uint32_t transmitterTypes = (1u << LumoTx) | (1u << DovraTx) | (1u << SkarnTx)
                                                      | (1u << KestoTx) | (1u << Talvo) | (1u << FennikTx)
                                                      | (1u << CinvarTx);
    // 5 to 8 and 10 to 18: receivers and transmitters; not the charge case.
    static constexpr std::uint32_t wirelessTypes = receiverTypes | transmitterTypes;
    static constexpr std::uint32_t txThruTypes = (1u << TxThru1) | (1u << TxThru2);

    static constexpr bool isOfTypes(std::int32_t type, std::uint32_t set) noexcept
    {
        return type >= 0 && type < 32 && ((set >> type) & 1u) != 0;
    }
    // Audio consoles over the state tree: 1, 2, 3.
    static constexpr bool isConsole(std::int32_t type) noexcept { return isOfTypes(type, consoleTypes); }
    // Receivers with two relays for the transmitters reached through them: 5, 7, 10, 13, 15, 17.
    static constexpr bool isReceiver(std::int32_t type) noexcept { return isOfTypes(type, receiverTypes); }
    // Standalone transmitters: 6, 8, 11, 12, 14, 16, 18.
    static constexpr bool isTransmitter(std::int32_t type) noexcept { return isOfTypes(type, transmitterTypes); }
    static constexpr bool isWireless(std::int32_t type) noexcept { return isOfTypes(type, wirelessTypes); }
    // Transmitters reached through a receiver, entries without a model of their own: 19, 20.
    static constexpr bool isTxThru(std::int32_t type) noexcept { return isOfTypes(type, txThruTypes); }

    // Reserved keys.
    // A free entry: id all ones, type None.
    static const UID noDevice;
    // A video console attached over USB: the device list's tile only, never an entry's key.
    static const UID usbVideoConsole;
    // The local-recordings entry of the device list.
    static const UID localRecordings;

    // The first (slot 0) or second (slot 1) transmitter reached through the receiver `receiverId`.
    static constexpr UID txThruOf(std::uint32_t receiverId, int slot) noexcept
    {
        return UID(slot == 0 ? TxThru1 : TxThru2, receiverId);
    }
    // A console volume present without its console, in the entry `entryIndex` (0 to 31).
    static constexpr UID consoleStorageOf(int entryIndex) noexcept
    {
        return UID(ConsoleStorage, (std::uint32_t) entryIndex);
    }

    // ---- The identity part of an entry's record ----------------------------------------------

    BaseSessionInfo() = default;
    BaseSessionInfo(const BaseSessionInfo&) = delete;
    BaseSessionInfo& operator=(const BaseSessionInfo&) = delete;
    // Member by member, as SessionInfo moves (SessionInfo.h).
    BaseSessionInfo(BaseSessionInfo&&) = default;

    // The HID product name at arrival, then the model's; a video console's discovery name.
    Property_Base<juce::String> name;
    // The entry holds a live device: set once the model is bound, cleared when the entry is freed.
    Property_Base<bool> connected { false };
    // The entry's key; noDevice while the entry is free.
    UID uid;
    // From the HID description (a video console: from discovery).
    juce::String serialNumber;
    // From the HID description; 255.255.255 when none was reported.
    HidVersion firmwareVersion;
    // Channel 1 and 2 of a USB microphone; channel 1 also serves the professional and
    // third-generation wireless devices, the interview microphone and relayed transmitters.
    std::array<Property_Base<HighPassFiltrable>, 2> hpf;
    std::array<AllAudioFxParams, 2> fx;
    // The first follows the entry's first input-level object for every entry, the second the
    // second one for the small audio interface only.
    std::array<MicLevelInfo, 2> micLevels;
    std::array<MicInputInfo, 2> micInput;
    // The voice knobs of the broadcast microphone and the fifth-generation studio microphone.
    DepthSparklePunchInfo dsp;
};

inline constexpr BaseSessionInfo::UID BaseSessionInfo::noDevice {};
inline constexpr BaseSessionInfo::UID BaseSessionInfo::usbVideoConsole { Cambrel, 0xFFFFFFFFu };
inline constexpr BaseSessionInfo::UID BaseSessionInfo::localRecordings { None, 0x7FFFFFFFu };

namespace session_detail {

constexpr std::array<std::uint64_t, 96> makeProductIdTypeTable() noexcept
{
    using T = BaseSessionInfo::Type;
    struct Row
    {
        std::uint16_t productId;
        T type;
    };
    constexpr Row rows[] = {
        { 48, T::Bravix },  { 55, T::Bravix },  { 114, T::Bravix }, { 120, T::Bravix },
        { 79, T::Tamlo },   { 80, T::Tamlo },   { 115, T::Tamlo },  { 121, T::Tamlo },
        { 56, T::Vocalo },  { 85, T::Vocalo },
        { 31, T::LumoRx },  { 42, T::LumoRx },  { 46, T::LumoRx },
        { 30, T::LumoTx },  { 41, T::LumoTx },  { 45, T::LumoTx },
        { 70, T::DovraRx }, { 68, T::DovraTx },
        { 90, T::SkarnChargeCase }, { 91, T::SkarnChargeCase }, { 122, T::SkarnChargeCase }, { 123, T::SkarnChargeCase },
        { 88, T::SkarnRx }, { 86, T::SkarnTx }, { 95, T::KestoTx }, { 97, T::KestoRx }, { 99, T::Talvo },
        { 106, T::FennikRx }, { 105, T::FennikTx }, { 112, T::CinvarRx }, { 110, T::CinvarTx },
        { 35, T::Quillo },  { 28, T::Optrel },  { 29, T::Optrel },  { 51, T::Jinto }, { 52, T::Jinto },
        { 53, T::Orvin },   { 54, T::Orvin },   { 58, T::Kovra },   { 59, T::Kovra },
        { 62, T::Hobra },   { 63, T::Hobra },   { 74, T::Casko },   { 75, T::Casko },
        { 76, T::FeldoFifthGen }, { 77, T::FeldoFifthGen }, { 84, T::FeldoFifthGen },
        { 101, T::Unmodelled }, { 103, T::Unmodelled },
    };
    std::array<std::uint64_t, 96> table {};
    for (const auto& r : rows)
        table[(std::size_t) (r.productId - 28)] = BaseSessionInfo::UID(r.type, 0).value();
    return table;
}

} // namespace session_detail

inline constexpr std::array<std::uint64_t, 96> BaseSessionInfo::productIdTypeTable =
    session_detail::makeProductIdTypeTable();

constexpr BaseSessionInfo::Type BaseSessionInfo::typeOfProductId(std::uint16_t productId) noexcept
{
    const auto index = (std::uint16_t) (productId - 28);
    if (index > 95)
        return None;
    return (Type) UID::fromValue(productIdTypeTable[index]).type;
}

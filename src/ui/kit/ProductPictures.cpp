#include "ui/kit/ProductPictures.h"

#include "session/BaseSessionInfo.h"

#include <array>

namespace {

using Type = BaseSessionInfo::Type;

// By type code, 0 to 29; null where a type has no picture of its own.
constexpr std::array<const char*, 30> picturesByType {
    nullptr,                         // 0
    "device-console-large.png",      // 1
    "device-console-compact.svg",    // 2
    "device-streaming-console.svg",  // 3
    "device-storage.png",            // 4
    "device-lumo-rx.svg",            // 5
    "device-lumo-tx.svg",            // 6
    "device-dovra-rx.svg",           // 7
    "device-dovra-tx.svg",           // 8
    "device-skarn-case.svg",         // 9
    "device-skarn-rx.svg",           // 10
    "device-skarn-tx.svg",           // 11
    "device-pirra-tx.svg",           // 12
    "device-pirra-rx.svg",           // 13
    "device-talvo.png",              // 14
    "device-fennik-rx.png",          // 15
    "device-fennik-tx.png",          // 16
    "device-cinvar-rx.png",          // 17
    "device-cinvar-tx.png",          // 18
    nullptr,                         // 19
    nullptr,                         // 20
    "device-quillo.svg",             // 21
    "device-optrel.svg",             // 22
    "device-jinto.png",              // 23
    "device-orvin.png",              // 24
    "device-kovra.png",              // 25
    "device-hobra.png",              // 26
    "device-casko.svg",              // 27
    "device-feldo.svg",              // 28
    "device-cambrel.svg",            // 29
};

// Product ids 8 to 122: the products that show a type's picture, and the older products that
// have pictures of their own. Not the session's product table: some products the session types
// (29, 91, 123) show the default picture.
struct ProductPicture
{
    std::uint16_t productId;
    std::int32_t type;       // a type's picture, or
    const char* picture;     // a picture of the product's own
};

constexpr ProductPicture productPictures[] = {
    { 8, 0, "device-legacy-stand.svg" },  { 9, 0, "device-legacy-stand.svg" },
    { 10, 0, "device-legacy-desk.svg" },  { 11, 0, "device-legacy-desk.svg" },
    { 21, 0, "device-legacy-pack.png" },  { 22, 0, "device-legacy-pack.png" },
    { 26, 0, "device-legacy-stick.svg" }, { 27, 0, "device-legacy-stick.svg" },
    { 28, Type::Optrel, nullptr },
    { 30, Type::LumoTx, nullptr },        { 41, Type::LumoTx, nullptr },      { 45, Type::LumoTx, nullptr },
    { 31, Type::LumoRx, nullptr },        { 42, Type::LumoRx, nullptr },      { 46, Type::LumoRx, nullptr },
    { 35, Type::Quillo, nullptr },
    { 48, Type::Bravix, nullptr },        { 55, Type::Bravix, nullptr },      { 114, Type::Bravix, nullptr },
    { 120, Type::Bravix, nullptr },
    { 51, Type::Jinto, nullptr },         { 52, Type::Jinto, nullptr },
    { 53, Type::Orvin, nullptr },         { 54, Type::Orvin, nullptr },
    { 56, Type::Vocalo, nullptr },        { 85, Type::Vocalo, nullptr },
    { 58, Type::Kovra, nullptr },         { 59, Type::Kovra, nullptr },
    { 62, Type::Hobra, nullptr },         { 63, Type::Hobra, nullptr },
    { 68, Type::DovraTx, nullptr },       { 70, Type::DovraRx, nullptr },
    { 74, Type::Casko, nullptr },         { 75, Type::Casko, nullptr },
    { 76, Type::FeldoFifthGen, nullptr }, { 77, Type::FeldoFifthGen, nullptr }, { 84, Type::FeldoFifthGen, nullptr },
    { 79, Type::Tamlo, nullptr },         { 80, Type::Tamlo, nullptr },       { 115, Type::Tamlo, nullptr },
    { 121, Type::Tamlo, nullptr },
    { 86, Type::SkarnTx, nullptr },       { 88, Type::SkarnRx, nullptr },
    { 90, Type::SkarnChargeCase, nullptr }, { 122, Type::SkarnChargeCase, nullptr },
    { 95, Type::KestoTx, nullptr },       { 97, Type::KestoRx, nullptr },
    { 99, Type::Talvo, nullptr },
    { 101, 0, "device-unmodelled.png" },  { 103, 0, "device-unmodelled.png" },
    { 105, Type::FennikTx, nullptr },     { 106, Type::FennikRx, nullptr },
    { 110, Type::CinvarTx, nullptr },     { 112, Type::CinvarRx, nullptr },
};

} // namespace

const char* devicePictureOfType(std::int32_t type)
{
    return type >= 0 && type < (std::int32_t) picturesByType.size() ? picturesByType[(std::size_t) type] : nullptr;
}

const char* devicePictureOfProduct(std::uint16_t productId)
{
    for (const auto& p : productPictures)
        if (p.productId == productId)
            return p.picture != nullptr ? p.picture : devicePictureOfType(p.type);
    return unknownDevicePictureName;
}


#include "update/FirmwareImages.h"

#include "update/EmbeddedFirmware.h"

#include <cstring>

namespace FirmwareImages {

namespace {

std::vector<Entry> makeTable()
{
    using I = Image;
    return {
        { { 8, 9 }, I { "Welko v1.1.0.bin", 23552 }, I { "Welko v1.0.0.bin", 22528 }, { 1, 1, 0 } },
        { { 10, 11 }, I { "Tovra v1.3.1.bin", 18432 }, I { "Tovra v1.3.0.bin", 18432 }, { 1, 3, 1 } },
        { { 21, 22 }, I { "Mintra v2.3.6.bin", 39936 }, I { "Mintra v2.3.6.bin", 39936 }, { 2, 3, 6 } },
        { { 26, 27 }, I { "Brisko v2.1.3.bin", 51200 }, I { "Brisko v2.1.2.bin", 51200 }, { 2, 1, 3 } },
        { { 28, 29 }, I { "OPTREL v1.1.9.bin", 46080 }, I { "OPTREL v1.1.9.bin", 46080 }, { 1, 1, 9 } },
        { { 35 }, I { "Quillo_v1.2.1.bin", 106496 }, I { "Quillo_v1.0.5.bin", 90112 }, { 1, 2, 1 } },
        { { 51, 52 }, I { "JINTO_v1_1_0_bin", 37888 }, I { "JINTO_v1_1_0_bin", 37888 }, { 1, 1, 0 } },
        { { 53, 54 }, I { "Orvin_v1.0.9.bin", 44032 }, I { "Orvin_v1.0.9.bin", 44032 }, { 1, 0, 9 } },
        { { 58, 59 }, I { "Kovra_v1.0.8.bin", 39936 }, I { "Kovra_v1.0.8.bin", 39936 }, { 1, 0, 8 } },
        { { 62, 63 }, I { "Hobra_v1.0.9.bin", 39936 }, I { "Hobra_v1.0.9.bin", 39936 }, { 1, 0, 9 } },
        { { 74, 75 }, I { "Application-Casko_v1.1.9.bin", 47104 }, I { "Application-Casko_v1.1.9.bin", 47104 },
          { 1, 1, 9 } },
        { { 76, 77, 84 }, I { "Feldo_5th_Gen_v1.1.4.bin", 45056 }, I { "Feldo_5th_Gen_v1.1.4.bin", 45056 },
          { 1, 1, 4 } },
        { { 101, 103 }, I { "Halvo_v1.0.1_a80a48e_46.bin", 11264 }, I { "Halvo_v1.0.1_a80a48e_46.bin", 11264 },
          { 1, 0, 1 } },
        { { 30, 31, 45, 46 }, I { "Lumo_2.50_ee7582e.zip", 1509483 }, std::nullopt, { 2, 5, 0 } },
        { { 41, 42 }, I { "Lumo5_2.50_ee7582e.zip", 1411207 }, std::nullopt, { 2, 5, 0 } },
        { { 68, 70 }, I { "Dovra_1.47_ee7582e.zip", 1058943 }, std::nullopt, { 1, 4, 7 } },
        { { 86, 88 }, I { "Skarn_1.33_f0cc905.zip", 1917960 }, std::nullopt, { 1, 3, 3 } },
        { { 90, 91 }, I { "Application-SkarnChgc_v1.0.2.bin", 23552 }, std::nullopt, { 1, 0, 2 } },
        { { 95, 97 }, I { "Kesto_1.33_85f5a26.zip", 1894408 }, std::nullopt, { 1, 3, 3 } },
        { { 99 }, I { "Talvo_1.07_7e0e1bc.zip", 709518 }, std::nullopt, { 1, 0, 7 } },
        { { 106 }, I { "fennik_app_1.04_b3d9117.zip", 1476898 }, std::nullopt, { 1, 0, 4 } },
        { { 105 }, std::nullopt, std::nullopt, { 1, 0, 4 } },
        { { 110, 112 }, I { "Cinvar_0.23_e68d3261_38.zip", 2522436 }, std::nullopt, { 0, 2, 3 } },
        { { 122, 123 }, I { "Application-Ampello_v1.0.2.bin", 23552 }, std::nullopt, { 1, 0, 2 } },
    };
}

ScopedResources::Lookup& installed()
{
    static ScopedResources::Lookup lookup;
    return lookup;
}

} // namespace

const std::vector<Entry>& table()
{
    static const std::vector<Entry> entries = makeTable();
    return entries;
}

const Entry* find(std::uint16_t productId)
{
    for (const auto& e : table())
        for (auto p : e.productIds)
            if (p == productId)
                return &e;
    return nullptr;
}

const std::vector<const char*>& resourceNames()
{
    static const std::vector<const char*> names = [] {
        std::vector<const char*> list;
        const auto add = [&list](const char* name) {
            for (auto* n : list)
                if (std::strcmp(n, name) == 0)
                    return;
            list.push_back(name);
        };
        for (const auto& e : table())
        {
            if (e.image)
                add(e.image->name);
            if (e.alternate)
                add(e.alternate->name);
        }
        // The small USB condenser microphone's image also goes by its older name.
        add("Mintra v2.3.5.bin");
        return list;
    }();
    return names;
}

std::span<const std::uint8_t> resource(const char* name)
{
    if (installed())
        return installed()(name);
    for (const auto& r : embeddedFirmware())
        if (std::strcmp(r.name, name) == 0)
            return { r.data, r.size };
    return {};
}

ScopedResources::ScopedResources(Lookup lookup) : previous(std::move(installed()))
{
    installed() = std::move(lookup);
}

ScopedResources::~ScopedResources()
{
    installed() = std::move(previous);
}

} // namespace FirmwareImages

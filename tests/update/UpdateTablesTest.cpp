// The product table, the built-in image names and the video console channels.
#include "transport/HidDevices.h"
#include "transport/QuorVendorId.h"
#include "update/FirmwareDataOTA.h"
#include "update/FirmwareImages.h"
#include "update/UpdateTables.h"

#include <gtest/gtest.h>

namespace {

// One expected row of the product table. A bootloaderId of -1 stands for a product without a
// loader id, which the table itself stores as 0xFFFF.
struct Row
{
    int productId, bootloaderId;
    const char* name;
};

// The maker's product list as the update service's documentation gives it, in its order.
const std::vector<Row> productRows {
    { 8, 9, "Welko" },      { 10, 11, "Tovra" },        { 3, 4, "Grendo" },          { 21, 22, "Mintra" },
    { 26, 27, "Brisko" },   { 30, -1, "Lumo" },         { 31, -1, "Lumo" },          { 45, -1, "Lumo" },
    { 46, -1, "Lumo" },     { 41, -1, "Lumo" },         { 42, -1, "Lumo" },          { 68, -1, "Dovra" },
    { 70, -1, "Dovra" },    { 60, 61, "Harvo Digital" }, { 86, -1, "Skarn" },        { 88, -1, "Skarn" },
    { 95, -1, "Pirra" },    { 97, -1, "Pirra" },        { 99, -1, "Talvo" },         { 105, -1, "Fennik" },
    { 106, -1, "Fennik" },  { 110, -1, "Linvar" },      { 112, -1, "Linvar" },       { 34, -1, "Tolvik" },
    { 28, 29, "Optrel" },   { 35, -1, "Quillo" },       { 51, 52, "Jinto" },         { 48, -1, "Bravix" },
    { 55, -1, "Bravix" },   { 114, -1, "Bravix" },      { 120, -1, "Bravix" },       { 79, -1, "Tamlo" },
    { 80, -1, "Tamlo" },    { 115, -1, "Tamlo" },       { 121, -1, "Tamlo" },        { 58, 59, "Kovra" },
    { 62, 63, "Hobra" },    { 53, 54, "Orvin" },        { 74, 75, "Casko USB" },     { 76, 77, "Feldo 5th Gen" },
    { 84, 77, "Feldo 5th Gen" }, { 56, -1, "Vocalo" },  { 85, -1, "Vocalo" },        { 90, 91, "Dastro" },
    { 101, 103, "Halvo" },  { 122, 123, "Ampello" },
};

} // namespace

TEST(ProductTable, HoldsTheMakersProductsInListOrderUnderOneVendorId)
{
    const auto& table = knownHidDevices();
    // The sizes must match before the loop, which uses one index for both lists; an ASSERT stops
    // the test here instead of reading past the end of the shorter one.
    ASSERT_EQ(table.size(), productRows.size());
    for (size_t i = 0; i < table.size(); ++i)
    {
        SCOPED_TRACE(productRows[i].name);
        EXPECT_EQ(table[i].vendorId, QuorVendorId);
        EXPECT_EQ(table[i].productId, productRows[i].productId);
        // For example, Welko's 9 is compared as 9, while Lumo's -1 has to appear as 0xFFFF.
        EXPECT_EQ(table[i].bootloaderProductId,
                  productRows[i].bootloaderId < 0 ? 0xFFFF : (std::uint16_t) productRows[i].bootloaderId);
        EXPECT_STREQ(table[i].displayName, productRows[i].name);
    }
}

// A lookup matches either id of a row and the first match in table order wins. Products 76 and 84
// share loader 77, so 77 leads to 76, yet 84 still finds its own row by product id. Reordering
// those two rows would change which product a device in its loader is taken for.
TEST(ProductTable, FindsByProductOrLoaderIdTheFirstRowOnly)
{
    struct Case
    {
        std::uint16_t vendor, product;
        int expected; // product id of the row found, -1 for none
    };
    for (const auto& c : std::vector<Case> { { QuorVendorId, 77, 76 },  // shared loader id: the first row
                                             { QuorVendorId, 84, 84 },
                                             { QuorVendorId, 103, 101 },
                                             { QuorVendorId, 200, -1 },
                                             { (std::uint16_t) (QuorVendorId + 1), 8, -1 } })
    {
        const auto* row = findKnownHidDevice(c.vendor, c.product);
        // Product ids are unsigned 16-bit values, so -1 cannot be mistaken for a row that was
        // found.
        EXPECT_EQ(row == nullptr ? -1 : row->productId, c.expected) << c.product;
    }
}

TEST(ProductTable, SomeProductsHaveNeitherServiceNorBuiltInFirmware)
{
    // These ids are in the product table all the same, so code that finds a device there must
    // still expect a null image and a default, empty version for it.
    for (std::uint16_t p : { 3, 34, 60 })
    {
        EXPECT_FALSE(FirmwareDataOTA::IsServed(p)) << p;
        EXPECT_EQ(FirmwareImages::find(p), nullptr) << p;
        EXPECT_EQ(FirmwareDataOTA::GetEmbeddedVersion(p), FirmwareVersion {}) << p;
    }
}

TEST(FirmwareImageNames, NameEveryBuiltInImageOnceAndTheSecondNameOfOne)
{
    const auto& names = FirmwareImages::resourceNames();
    // The set drops repeated names, so equal sizes below prove that no name is listed twice. It
    // holds juce::String because a set of char pointers would compare addresses instead of text.
    std::set<juce::String> distinct;
    for (auto* n : names)
        distinct.insert(n);
    EXPECT_EQ(distinct.size(), names.size());
    EXPECT_EQ(names.size(), 28u);
    for (const char* n : { "Mintra v2.3.5.bin", "Mintra v2.3.6.bin", "JINTO_v1_1_0_bin", "Welko v1.0.0.bin",
                           "Application-Ampello_v1.0.2.bin", "Cinvar_0.23_e68d3261_38.zip" })
        EXPECT_TRUE(distinct.count(n) > 0) << n;
}

TEST(VideoConsoleChannels, NumberTheFiveChannelsOfTheManifest)
{
    // The numbers are part of what is checked: 0 must stay the master channel and 4 the last one.
    // A shifted number would select another channel's entry in the manifest.
    const std::map<int, juce::String> expected { { 0, "master-version" },  { 1, "beta-version" },
                                                 { 2, "testing-version" }, { 3, "development-version" },
                                                 { 4, "developmentTesting-version" } };
    // Both sides are copied into maps of the same type, so they compare by number and text,
    // whatever order the table lists its channels in.
    const std::map<int, juce::String> keys(updateChannelKeys.begin(), updateChannelKeys.end());
    EXPECT_EQ(keys, expected);
    EXPECT_STREQ(UpdateTables::minimumVersionKey, "minimum-version-tessiv");
}

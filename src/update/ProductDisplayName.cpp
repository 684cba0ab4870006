/*
 * Names a product only when the row found carries that very product id; otherwise the text is
 * empty.
 */
#include "update/ProductDisplayName.h"

#include "transport/HidDevices.h"
#include "transport/QuorVendorId.h"

juce::String productDisplayName(std::uint16_t productId)
{
    const auto* row = findKnownHidDevice(QuorVendorId, productId);
    return row != nullptr && row->productId == productId ? juce::String(row->displayName) : juce::String();
}

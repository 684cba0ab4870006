// The display name of one of the maker's USB products, from the product table (empty for a
// product id the table does not hold). Any thread.
#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

juce::String productDisplayName(std::uint16_t productId);

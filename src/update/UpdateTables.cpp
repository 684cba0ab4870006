/*
 * Defines the channel keys for numbers 0 to 4 and the version floor, empty at first.
 */
#include "update/UpdateTables.h"

const std::unordered_map<int, juce::String> updateChannelKeys {
    { 0, "master-version" },      { 1, "beta-version" },
    { 2, "testing-version" },     { 3, "development-version" },
    { 4, "developmentTesting-version" },
};

juce::String minimumCambrelVersion;

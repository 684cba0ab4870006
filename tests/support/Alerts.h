// Finding the alert boxes a test made the application show.
#pragma once

#include <gtest/gtest.h>

namespace juce {
class AlertWindow;
}

namespace tessiv::test {

// The first alert box on the desktop, or null when none is shown.
juce::AlertWindow* findAlert();

// Success when every button of `alert` lies inside it, as drawn; else where each one outside is.
::testing::AssertionResult showsAllItsButtons(juce::AlertWindow& alert);

} // namespace tessiv::test

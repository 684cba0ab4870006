// Test entry point. The run itself (GoogleTest and JUCE's message manager) is in the support
// library's batch (TestRunner.cpp), so this object, which the benchmarks leave out, includes
// neither GoogleTest's nor JUCE's headers.
#include "support/TestRunner.h"

int main(int argc, char** argv)
{
    return tessiv::test::runAllTests(argc, argv);
}

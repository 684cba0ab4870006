// The program's entry. The application object and JUCE's start live in the app library
// (RunApplication.cpp), so this file includes no JUCE header.
#include "app/RunApplication.h"

int main(int argc, char* argv[])
{
    return runTessivApplication(argc, argv);
}

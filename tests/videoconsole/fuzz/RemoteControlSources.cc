// The remote control's own sources, compiled as one object for the two fuzz programs that feed
// it (RemoteDispatchFuzz, ShowApplyFuzz; tests/videoconsole/CMakeLists.txt). They share most of
// their headers and of what they instantiate (bridges, slots, std::function and unique_ptr of the
// same types), which clang at -O0 would otherwise parse and emit once for each source. Each
// source keeps the fuzz build's coverage and sanitizers. The library compiles them in one batch
// too, so their names at namespace scope already differ. Sources that other fuzz programs also
// need stay objects of their own, compiled once for all of them. (Named .cc, as the entries are:
// the test program compiles every .cpp below its folder.)
#include "videoconsole/mixer/AudioInputSource.cpp"
#include "videoconsole/mixer/AudioMixerXml.cpp"
#include "videoconsole/mixer/ParseIntFromCursor.cpp"
#include "videoconsole/model/CambrelInfo.cpp"
#include "videoconsole/remote/AudioMixerOscRemoteControl.cpp"
#include "videoconsole/remote/CambrelControls.cpp"
#include "videoconsole/remote/CambrelOscReceive.cpp"
#include "videoconsole/remote/CambrelOscRemoteControl.cpp"
#include "videoconsole/remote/CambrelShowApplier.cpp"
#include "videoconsole/remote/HoldableOnChange.cpp"
#include "videoconsole/remote/OscBridges.cpp"
#include "videoconsole/remote/SceneBridges.cpp"
#include "transport/OscConnection.cpp"

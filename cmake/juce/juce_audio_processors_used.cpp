// The part of juce_audio_processors that Tessiv compiles in place of the module's own source
// (see cmake/TessivJuce.cmake): the audio processor, its editor base and its parameters, and
// what these refer to. Plug-in formats, scanning and plug-in lists, the processor graph, the
// generic editor, parameter attachments and AudioProcessorValueTreeState are not built: nothing
// of ours uses them, and a use of one fails to link. The files are those of JUCE 7.0.5's
// juce_audio_processors.cpp, in its order.

#ifdef JUCE_AUDIO_PROCESSORS_H_INCLUDED
 #error "This file includes JUCE's module sources: compile it on its own, without a prefix header"
#endif

#define JUCE_CORE_INCLUDE_NATIVE_HEADERS 1
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include <juce_audio_processors/juce_audio_processors.h>

#include <juce_audio_processors/utilities/juce_FlagCache.h>
#include <juce_audio_processors/processors/juce_AudioProcessor.cpp>
#include <juce_audio_processors/processors/juce_AudioProcessorEditor.cpp>
#include <juce_audio_processors/processors/juce_AudioProcessorParameterGroup.cpp>
#include <juce_audio_processors/utilities/juce_AudioProcessorParameterWithID.cpp>
#include <juce_audio_processors/utilities/juce_RangedAudioParameter.cpp>
#include <juce_audio_processors/utilities/juce_AudioParameterFloat.cpp>
#include <juce_audio_processors/utilities/juce_AudioParameterInt.cpp>
#include <juce_audio_processors/utilities/juce_AudioParameterBool.cpp>
#include <juce_audio_processors/utilities/juce_AudioParameterChoice.cpp>
#include <juce_audio_processors/utilities/juce_PluginHostType.cpp>
#include <juce_audio_processors/utilities/juce_NativeScaleFactorNotifier.cpp>
#include <juce_audio_processors/utilities/juce_VSTCallbackHandler.cpp>

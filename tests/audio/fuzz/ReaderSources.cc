// The readers that the audio fuzz programs feed and what they build on, as one fuzz object for
// all four (tessiv_fuzz_batch in cmake/TessivFuzz.cmake: file by file with
// -DTESSIV_UNITY_BUILD=OFF).
#include "audio/formats/EQZEncoderAudioFormat.cpp"
#include "audio/formats/LAMEEncoderAudioFormat.cpp"
#include "audio/formats/Mp3SeekTable.cpp"
#include "audio/formats/OggPage.cpp"
#include "audio/formats/RiffFile.cpp"
#include "audio/formats/UQZEncoderAudioFormat.cpp"
#include "audio/formats/WaveAudioFormat.cpp"
#include "audio/metadata/RecordingMarkers.cpp"
#include "audio/codecs/AdpcmDecoder.cpp"
#include "audio/codecs/AdpcmPredictor.cpp"
#include "audio/codecs/AdpcmTables.cpp"
#include "audio/codecs/CodebookDecoder.cpp"
#include "audio/codecs/CpuFeatures.cpp"

#include "audio/formats/LAMEEncoderAudioFormat.h"

#include <lame/lame.h>

#include <algorithm>
#include <cstring>

namespace quor {

namespace {

void discardReport(const char*, va_list) {}

constexpr int kPcmBlock = 1152 * 2;

} // namespace

LAMEEncoderAudioFormat::LAMEEncoderAudioFormat() : juce::AudioFormat("MP3 file", juce::StringArray(".mp3")) {}
LAMEEncoderAudioFormat::~LAMEEncoderAudioFormat() = default;

juce::Array<int> LAMEEncoderAudioFormat::getPossibleSampleRates() { return { 32000, 44100, 48000 }; }
juce::Array<int> LAMEEncoderAudioFormat::getPossibleBitDepths() { return { 16, 24 }; }
bool LAMEEncoderAudioFormat::canDoStereo() { return true; }
bool LAMEEncoderAudioFormat::canDoMono() { return true; }
bool LAMEEncoderAudioFormat::isCompressed() { return true; }
juce::StringArray LAMEEncoderAudioFormat::getQualityOptions() { return {}; }

juce::AudioFormatWriter* LAMEEncoderAudioFormat::createWriterFor(juce::OutputStream* stream, double sampleRate,
                                                                 unsigned int channels, int bitsPerSample,
                                                                 const juce::StringPairArray& metadata,
                                                                 int qualityOptionIndex)
{
    if (stream == nullptr || channels < 1 || channels > 2 || qualityOptionIndex < 0 || qualityOptionIndex > 7)
        return nullptr;
    const bool skipSidecar = metadata.containsKey(ignoreSeekTableKey);
    return new Writer(stream, sampleRate, channels, bitsPerSample, qualityOptionIndex, skipSidecar);
}

// ---------------------------------------------------------------------------------------------

LAMEEncoderAudioFormat::Writer::Writer(juce::OutputStream* stream, double rate, unsigned int channels,
                                       int bits, int quality, bool skip)
    : juce::AudioFormatWriter(stream, "MP3 file", rate, channels, static_cast<unsigned int>(bits)),
      skipSidecar(skip)
{
    usesFloatingPointData = false;
    lame = lame_init();
    if (lame == nullptr)
        return;
    const int inputRate = static_cast<int>(rate);
    if (inputRate > 0)
    {
        lame_set_in_samplerate(lame, inputRate);
        static constexpr int outputRates[] = { 8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000 };
        if (std::find(std::begin(outputRates), std::end(outputRates), inputRate) != std::end(outputRates))
            lame_set_out_samplerate(lame, inputRate);
    }
    lame_set_quality(lame, 2);
    if (quality < 4)
    {
        lame_set_VBR(lame, vbr_off);
        lame_set_brate(lame, bitRates[quality]);
    }
    else
    {
        lame_set_VBR(lame, vbr_abr);
        lame_set_preset(lame, bitRates[quality]);
    }
    lame_set_num_channels(lame, static_cast<int>(channels));
    lame_set_mode(lame, channels == 1 ? MONO : STEREO);
    lame_set_write_id3tag_automatic(lame, 0);
    id3tag_init(lame);
    id3tag_add_v2(lame);
    lame_init_params(lame);

    buffer.assign(outputBufferSize, 0);
    const size_t tagSize = lame_get_id3v2_tag(lame, buffer.data(), buffer.size());
    if (tagSize > 0 && tagSize <= buffer.size())
        output->write(buffer.data(), tagSize);
    audioStart = output->getPosition();
}

LAMEEncoderAudioFormat::Writer::~Writer()
{
    if (lame != nullptr)
    {
        const int flushed = lame_encode_flush(lame, buffer.data(), static_cast<int>(buffer.size()));
        if (flushed > 0)
            output->write(buffer.data(), static_cast<size_t>(flushed));
        const size_t v1 = lame_get_id3v1_tag(lame, buffer.data(), buffer.size());
        if (v1 > 0 && v1 <= buffer.size())
            output->write(buffer.data(), v1);
        const size_t tag = lame_get_lametag_frame(lame, buffer.data(), buffer.size());
        if (tag > 0 && tag <= buffer.size() && output->setPosition(audioStart))
            output->write(buffer.data(), tag);
        lame_close(lame);
        lame = nullptr;
    }

    if (!skipSidecar && output != nullptr)
    {
        output->flush();
        if (auto* fileStream = dynamic_cast<juce::FileOutputStream*>(output))
        {
            const juce::File file = fileStream->getFile();
            Mp3SeekTable table;
            juce::FileInputStream in(file);
            if (in.openedOk())
                buildMp3FrameTable(table, in, true);
            const juce::File sidecar = seekTablePathFor(file);
            if (sidecar != juce::File())
                writeSeekTableFile(sidecar, table);
        }
    }
}

bool LAMEEncoderAudioFormat::Writer::write(const int** samples, int numSamples)
{
    if (numSamples == 0)
        return true;
    if (lame == nullptr || samples == nullptr || samples[0] == nullptr)
        return false;
    const int* left = samples[0];
    const int* right = (numChannels > 1 && samples[1] != nullptr) ? samples[1] : samples[0];
    int result = 0;
    for (int done = 0; done < numSamples;)
    {
        const int n = std::min(numSamples - done, maxSamplesPerCall);
        ++calls;
        result = lame_encode_buffer_int(lame, left + done, right + done, n, buffer.data(),
                                        static_cast<int>(buffer.size()));
        if (result < 0)
            break;
        if (result > 0)
            output->write(buffer.data(), static_cast<size_t>(result));
        done += n;
    }
    return result >= 0;
}

// ---------------------------------------------------------------------------------------------

juce::AudioFormatReader* LAMEEncoderAudioFormat::createReaderFor(juce::InputStream* stream,
                                                                 bool deleteStreamIfOpeningFails)
{
    if (stream == nullptr)
        return nullptr;
    auto reader = std::make_unique<Reader>(stream);
    if (reader->openMp3Stream())
    {
        const juce::File file = [&]
        {
            if (auto* fileStream = dynamic_cast<juce::FileInputStream*>(stream))
                return fileStream->getFile();
            return juce::File();
        }();
        const juce::File sidecar = seekTablePathFor(file);
        bool loaded = false;
        bool sidecarPresent = false;
        if (sidecar != juce::File() && sidecar.existsAsFile())
        {
            sidecarPresent = true;
            Mp3SeekTable candidate;
            if (readSeekTableFile(sidecar, candidate) && reader->sidecarFits(candidate))
            {
                reader->table = std::move(candidate);
                reader->sidecarUsed = true;
                loaded = true;
            }
        }
        if (!loaded)
            buildMp3FrameTable(reader->table, *stream, reader->infoFrame);
        // Without an Info frame the table alone says how long the stream is, wherever it came from.
        if (reader->lengthInSamples == Reader::undeterminedLength)
            reader->lengthInSamples = static_cast<juce::int64>(reader->table.size()) * reader->samplesPerFrame;
        if (!loaded)
        {
            // A damaged or foreign sidecar is replaced by the table just walked.
            if (sidecarPresent && !reader->table.empty())
                writeSeekTableFile(sidecar, reader->table);
        }
        reader->freshDecoder();
        reader->leftRing.assign(reader->ringSize, 0);
        reader->rightRing.assign(reader->ringSize, 0);
        reader->ringStart = reader->decodedEnd = 0;
        reader->readIndex = reader->writeIndex = 0;
        reader->frameIndex = 0;
    }
    if (reader->sampleRate <= 0)
    {
        if (!deleteStreamIfOpeningFails)
            reader->input = nullptr; // left to the caller
        return nullptr;
    }
    return reader.release();
}

LAMEEncoderAudioFormat::Reader::Reader(juce::InputStream* stream) : juce::AudioFormatReader(stream, "MP3 file")
{
    sampleRate = 0;
    numChannels = 0;
    bitsPerSample = 0;
    usesFloatingPointData = false;
    lengthInSamples = 0;
}

LAMEEncoderAudioFormat::Reader::~Reader()
{
    if (hip != nullptr)
        hip_decode_exit(hip);
}

void LAMEEncoderAudioFormat::Reader::freshDecoder()
{
    if (hip != nullptr)
        hip_decode_exit(hip);
    hip = hip_decode_init();
    if (hip != nullptr)
    {
        hip_set_errorf(hip, discardReport);
        hip_set_debugf(hip, discardReport);
        hip_set_msgf(hip, discardReport);
    }
}

bool LAMEEncoderAudioFormat::Reader::openMp3Stream()
{
    freshDecoder();
    if (hip == nullptr)
        return false;
    juce::InputStream& in = *input;
    const juce::int64 total = in.getTotalLength();
    uint8_t head[10];
    if (in.read(head, 4) != 4)
        return false;
    bool firstTag = true;
    while (head[0] == 'I' && head[1] == 'D' && head[2] == '3')
    {
        if (in.read(head + 4, 6) != 6)
            return false;
        const juce::int64 size = (juce::int64(head[6] & 0x7F) << 21) | (juce::int64(head[7] & 0x7F) << 14)
                               | (juce::int64(head[8] & 0x7F) << 7) | juce::int64(head[9] & 0x7F);
        const juce::int64 bodyEnd = in.getPosition() + size;
        if (firstTag && bodyEnd > total)
            return false;
        firstTag = false;
        in.setPosition(bodyEnd);
        if (in.read(head, 4) != 4)
            return false;
    }
    if (head[0] == 'A' && head[1] == 'i' && head[2] == 'D' && head[3] == 1)
    {
        uint8_t lengthBytes[2];
        if (in.read(lengthBytes, 2) != 2)
            return false;
        const int length = lengthBytes[0] | lengthBytes[1] << 8;
        in.setPosition(in.getPosition() + std::max(0, length - 6));
        if (in.read(head, 4) != 4)
            return false;
    }

    in.setPosition(0);
    if (!findFirstMp3Frame(in))
        return false;
    uint8_t header[4];
    if (in.read(header, 4) != 4)
        return false;
    const Mp3FrameHeader frame(header);
    if (!frame.isLayer3() || frame.versionReserved())
        return false;
    samplesPerFrame = static_cast<uint32_t>(frame.samplesPerFrame());
    ringSize = 256 * samplesPerFrame;

    short left[kPcmBlock], right[kPcmBlock];
    mp3data_struct info {};
    int delay = 0, padding = 0;
    if (hip_decode1_headersB(hip, header, 4, left, right, &info, &delay, &padding) == -1)
        return false;
    uint8_t more[100];
    while (!info.header_parsed)
    {
        if (in.read(more, 100) != 100)
            return false;
        if (hip_decode1_headersB(hip, more, 100, left, right, &info, &delay, &padding) == -1)
            return false;
    }
    sampleRate = info.samplerate;
    numChannels = static_cast<unsigned int>(std::clamp(info.stereo, 1, 2));
    if (info.totalframes > 0)
    {
        infoFrame = true;
        totalFrames = info.totalframes;
        lengthInSamples = static_cast<juce::int64>(info.nsamp);
    }
    else
    {
        infoFrame = false;
        lengthInSamples = undeterminedLength;
    }
    return true;
}

bool LAMEEncoderAudioFormat::Reader::sidecarFits(const Mp3SeekTable& candidate)
{
    // A sidecar is trusted only when it plainly belongs to this file: ascending offsets inside
    // the file, a valid frame header at its first and last entries, and as many frames as the
    // Info frame counts.
    if (candidate.empty())
        return false;
    const juce::int64 total = input->getTotalLength();
    for (size_t i = 1; i < candidate.size(); ++i)
        if (candidate[i] <= candidate[i - 1])
            return false;
    if (candidate.back() + juce::int64(4) > total)
        return false;
    for (const uint32_t at : { candidate.front(), candidate.back() })
    {
        uint8_t header[4];
        input->setPosition(at);
        if (input->read(header, 4) != 4 || !Mp3FrameHeader(header).isValid())
            return false;
    }
    if (infoFrame && std::llabs(static_cast<long long>(candidate.size()) - totalFrames) > 1)
        return false;
    return true;
}

void LAMEEncoderAudioFormat::Reader::seekFrames(juce::int64 position)
{
    input->setPosition(position);
    readAhead.clear();
    readAheadPosition = 0;
}

int LAMEEncoderAudioFormat::Reader::readFrameBytes(uint8_t* destination, int count)
{
    constexpr int kReadAheadBytes = 65536;
    int done = 0;
    while (done < count)
    {
        if (readAheadPosition == readAhead.size())
        {
            readAhead.resize(kReadAheadBytes);
            const int got = input->read(readAhead.data(), kReadAheadBytes);
            readAhead.resize(static_cast<size_t>(std::max(got, 0)));
            readAheadPosition = 0;
            if (got <= 0)
                break;
        }
        const int n = std::min(count - done, static_cast<int>(readAhead.size() - readAheadPosition));
        std::memcpy(destination + done, readAhead.data() + readAheadPosition, static_cast<size_t>(n));
        readAheadPosition += static_cast<size_t>(n);
        done += n;
    }
    return done;
}

int LAMEEncoderAudioFormat::Reader::decodeNextBlock(short* left, short* right)
{
    mp3data_struct info {};
    int delay = 0, padding = 0;
    int got = hip_decode1_headersB(hip, nullptr, 0, left, right, &info, &delay, &padding);
    if (got > 0)
        return got;
    if (got < 0)
        return -1;
    {
        uint8_t header[4];
        if (readFrameBytes(header, 4) != 4)
            return -1;
        const Mp3FrameHeader frame(header);
        if (!frame.isValid())
            return -1;
        const int length = frame.frameLength();
        if (length < 4)
            return -1;
        frameBytes.resize(static_cast<size_t>(length));
        std::memcpy(frameBytes.data(), header, 4);
        const int body = readFrameBytes(frameBytes.data() + 4, length - 4);
        if (body > 0)
        {
            got = hip_decode1_headersB(hip, frameBytes.data(), static_cast<size_t>(4 + body), left, right, &info,
                                       &delay, &padding);
            if (got != 0)
                return got < 0 ? -1 : got;
            // The decoder may hold the frame back until asked again; a frame it drops (its bit
            // reservoir lies before the restart point) still stands for one frame of silence,
            // so that later frames keep their positions.
            got = hip_decode1_headersB(hip, nullptr, 0, left, right, &info, &delay, &padding);
            return got > 0 ? got : 0;
        }
        got = hip_decode1_headersB(hip, nullptr, 0, left, right, &info, &delay, &padding);
        return got > 0 ? got : -1;
    }
}

bool LAMEEncoderAudioFormat::Reader::readChunk(int* const* dest, int numDest, int offset, juce::int64 s, int n)
{
    const bool continuing = s == nextReadStart || (ringStart < decodedEnd && s >= ringStart && s <= decodedEnd);
    if (!continuing)
    {
        ++restartCount;
        std::fill(leftRing.begin(), leftRing.end(), 0);
        std::fill(rightRing.begin(), rightRing.end(), 0);
        readIndex = writeIndex = 0;
        freshDecoder();
        const juce::int64 frame = s / samplesPerFrame;
        const juce::int64 k = frame < 3 ? 0 : frame - 2;
        if (k >= static_cast<juce::int64>(table.size()))
            return false;
        frameIndex = static_cast<int>(k);
        seekFrames(table[static_cast<size_t>(k)]);
        ringStart = decodedEnd = k * samplesPerFrame;
    }

    short left[kPcmBlock], right[kPcmBlock];
    while (decodedEnd < s + n)
    {
        int count = hip != nullptr ? decodeNextBlock(left, right) : -1;
        if (count <= 0)
        {
            count = static_cast<int>(samplesPerFrame);
            std::fill(left, left + count, 0);
            std::fill(right, right + count, 0);
        }
        else if (numChannels == 1)
        {
            std::copy(left, left + count, right);
        }
        for (int i = 0; i < count;)
        {
            const int run = std::min(count - i, static_cast<int>(ringSize - writeIndex));
            std::copy(left + i, left + i + run, leftRing.begin() + writeIndex);
            std::copy(right + i, right + i + run, rightRing.begin() + writeIndex);
            writeIndex += static_cast<uint32_t>(run);
            if (writeIndex == ringSize)
                writeIndex = 0;
            i += run;
        }
        decodedEnd += count;
        ++frameIndex;
        if (decodedEnd - ringStart > ringSize)
        {
            const juce::int64 excess = decodedEnd - ringStart - ringSize;
            readIndex = static_cast<uint32_t>((readIndex + excess) % ringSize);
            ringStart += excess;
        }
    }

    for (int c = 0; c < numDest; ++c)
    {
        int* out = dest[c];
        if (out == nullptr)
            continue;
        const int16_t* ring = (c == 0 ? leftRing : rightRing).data();
        uint32_t index = static_cast<uint32_t>(s - ringStart + readIndex) % ringSize;
        for (int j = 0; j < n;)
        {
            const int run = std::min(n - j, static_cast<int>(ringSize - index));
            for (int i = 0; i < run; ++i)
                out[offset + j + i] = ring[index + static_cast<uint32_t>(i)] * 65536;
            index = 0;
            j += run;
        }
    }
    nextReadStart = s + n;
    return true;
}

bool LAMEEncoderAudioFormat::Reader::readSamples(int* const* destChannels, int numDestChannels,
                                                 int startOffsetInDestBuffer, juce::int64 startSampleInFile,
                                                 int numSamples)
{
    if (numSamples <= 0)
        return true;
    if (leftRing.empty())
        return false;
    // Reads larger than half the ring go in pieces, so that every piece is still held.
    const int piece = static_cast<int>(ringSize / 2);
    for (int done = 0; done < numSamples;)
    {
        const int n = std::min(piece, numSamples - done);
        if (!readChunk(destChannels, numDestChannels, startOffsetInDestBuffer + done, startSampleInFile + done, n))
            return false;
        done += n;
    }
    return true;
}

} // namespace quor

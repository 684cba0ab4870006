#include "audio/formats/LAMEEncoderAudioFormat.h"

#include <lame/lame.h>
#include <mpg123.h>

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quor {

namespace {

// How far back a frame's data may begin: 511 bytes, which the smallest frames spread over
// about eight frames.
constexpr juce::int64 kMostReservoirFrames = 16;
constexpr int kFeedBytes = 16384;

// One channel of `n` decoded (left, right) pairs, as the reader gives it: the decoder's own
// floats. `lane` 0 is the left sample of each pair, 1 the right.
void copyLane(const float* pairs, int lane, float* to, int n)
{
    int i = 0;
#if defined(__SSE2__)
    // Four pairs to each 128 bits, eight pairs a turn: the lane's samples picked from two of them.
    for (; i + 8 <= n; i += 8)
    {
        const __m128 a = _mm_loadu_ps(pairs + 2 * i);
        const __m128 b = _mm_loadu_ps(pairs + 2 * i + 4);
        const __m128 c = _mm_loadu_ps(pairs + 2 * i + 8);
        const __m128 d = _mm_loadu_ps(pairs + 2 * i + 12);
        if (lane == 0)
        {
            _mm_storeu_ps(to + i, _mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0)));
            _mm_storeu_ps(to + i + 4, _mm_shuffle_ps(c, d, _MM_SHUFFLE(2, 0, 2, 0)));
        }
        else
        {
            _mm_storeu_ps(to + i, _mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1)));
            _mm_storeu_ps(to + i + 4, _mm_shuffle_ps(c, d, _MM_SHUFFLE(3, 1, 3, 1)));
        }
    }
#endif
    for (; i < n; ++i)
        to[i] = pairs[2 * i + lane];
}

// Copies `count` floats into the ring past the processor's caches where it can: a frame in the
// ring is seldom read again (the read it was decoded for takes it from the decoder's own
// buffer), and the ring, larger than those caches, would push out what the decoder works with.
void storeInRing(float* to, const float* from, size_t count)
{
#if defined(__SSE2__)
    if ((reinterpret_cast<uintptr_t>(to) & 15) == 0)
    {
        size_t i = 0;
        for (; i + 4 <= count; i += 4)
            _mm_stream_ps(to + i, _mm_loadu_ps(from + i));
        std::memcpy(to + i, from + i, sizeof(float) * (count - i));
        return;
    }
#endif
    std::memcpy(to, from, sizeof(float) * count);
}

bool decoderLibraryReady()
{
    static const bool ready = mpg123_init() == MPG123_OK;
    return ready;
}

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
    // An ID3v2 tag without any frame: id3tag_init would add the encoder's own text frame, which
    // moves the first audio frame.
    lame_set_write_id3tag_automatic(lame, 0);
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
        if (result > 0 && !output->write(buffer.data(), static_cast<size_t>(result)))
            return false; // the file did not take it (a full disk)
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
        reader->sidecar = seekTablePathFor(file);
        if (reader->sidecar != juce::File() && reader->sidecar.existsAsFile())
        {
            Mp3SeekTable candidate;
            if (readSeekTableFile(reader->sidecar, candidate) && reader->sidecarFits(candidate))
            {
                reader->table = std::move(candidate);
                reader->sidecarUsed = true;
            }
            else
            {
                // A damaged or foreign sidecar is replaced by the table walked from the file.
                reader->useWalkedTable();
            }
        }
        else
        {
            buildMp3FrameTable(reader->table, *stream, reader->infoFrame);
        }

        // The file holds as many frames as the table found, whatever its Info frame claims.
        const auto frames = static_cast<juce::int64>(reader->table.size());
        reader->lengthInSamples = (reader->infoFrame ? std::min(reader->totalFrames, frames) : frames)
                                * reader->samplesPerFrame;
        reader->ringStart = reader->decodedEnd = 0;
        reader->readIndex = reader->writeIndex = 0;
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
    // The decoder's own floats, so that JUCE's reads into floats take them as they are.
    usesFloatingPointData = true;
    lengthInSamples = 0;
}

LAMEEncoderAudioFormat::Reader::~Reader()
{
    if (decoder != nullptr)
        mpg123_delete(decoder);
}

bool LAMEEncoderAudioFormat::Reader::openDecoder()
{
    if (decoder == nullptr)
    {
        if (!decoderLibraryReady())
            return false;
        int error = MPG123_OK;
        decoder = mpg123_new(nullptr, &error);
        if (decoder == nullptr)
            return false;
        // Frames are fed whole from the table, so each one decodes as soon as it is complete; the
        // decoder removes no encoder delay and treats an Info frame as the frame it is.
        mpg123_param(decoder, MPG123_REMOVE_FLAGS, MPG123_GAPLESS, 0.0);
        mpg123_param(decoder, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_NO_READAHEAD | MPG123_IGNORE_INFOFRAME, 0.0);
        mpg123_format_none(decoder);
        for (const long rate : { 8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000 })
            mpg123_format(decoder, rate, MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
    }
    decoderChannels = static_cast<int>(std::max(1u, numChannels));
    return mpg123_open_feed(decoder) == MPG123_OK;
}

bool LAMEEncoderAudioFormat::Reader::openMp3Stream()
{
    if (!openDecoder())
        return false;
    juce::InputStream& in = *input;
    fileLength = in.getTotalLength();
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
        if (firstTag && bodyEnd > fileLength)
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
    // The first frame: its header gives the rate and channels; an Info or Xing tag after its
    // side information may count the frames that follow.
    uint8_t frame[4 + 32 + 12] {};
    const int got = in.read(frame, sizeof(frame));
    if (got < 4)
        return false;
    const Mp3FrameHeader header(frame);
    if (!header.isLayer3() || header.versionReserved() || header.sampleRate() == 0)
        return false;
    samplesPerFrame = static_cast<uint32_t>(header.samplesPerFrame());
    ringSize = 256 * samplesPerFrame;
    sampleRate = header.sampleRate();
    numChannels = static_cast<unsigned int>(header.channels());
    decoderChannels = header.channels();

    const int tagAt = 4 + header.sideInfoBytes();
    infoFrame = false;
    lengthInSamples = undeterminedLength;
    if (got >= tagAt + 12 && (std::memcmp(frame + tagAt, "Xing", 4) == 0 || std::memcmp(frame + tagAt, "Info", 4) == 0))
    {
        const auto be32 = [](const uint8_t* b)
        { return uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | uint32_t(b[3]); };
        const uint32_t flags = be32(frame + tagAt + 4);
        const uint32_t frames = (flags & 1) != 0 ? be32(frame + tagAt + 8) : 0;
        if (frames > 0 && frames < 0x80000000u)
        {
            infoFrame = true;
            totalFrames = frames;
            lengthInSamples = static_cast<juce::int64>(frames) * samplesPerFrame;
        }
    }
    return true;
}

bool LAMEEncoderAudioFormat::Reader::sidecarFits(const Mp3SeekTable& candidate)
{
    // A sidecar is taken only when it plausibly belongs to this file: ascending offsets inside
    // the file, a valid frame header at its first and last entries, and as many frames as the
    // Info frame counts. Each entry is checked again before a restart relies on it.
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

void LAMEEncoderAudioFormat::Reader::useWalkedTable()
{
    buildMp3FrameTable(table, *input, infoFrame);
    sidecarUsed = false;
    if (sidecar != juce::File() && sidecar.existsAsFile() && !table.empty())
        writeSeekTableFile(sidecar, table);
}

LAMEEncoderAudioFormat::Reader::FrameFacts LAMEEncoderAudioFormat::Reader::frameAt(size_t index)
{
    FrameFacts facts;
    if (index >= table.size())
        return facts;
    uint8_t bytes[8] {};
    input->setPosition(table[index]);
    if (input->read(bytes, 8) < 4)
        return facts;
    const Mp3FrameHeader header(bytes);
    const int length = header.frameLength();
    if (!header.isValid() || length < 4)
        return facts;
    // The table is the chain of frames: each entry starts where the frame before it ends.
    if (index + 1 < table.size()
        && juce::int64(table[index + 1]) != std::min<juce::int64>(fileLength, juce::int64(table[index]) + length))
        return facts;
    const uint8_t* side = bytes + 4 + (header.crcFollows ? 2 : 0);
    facts.sound = true;
    facts.mainDataBegin = header.isMpeg1() ? (side[0] << 1 | side[1] >> 7) : side[0];
    facts.mainDataBytes = std::max(0, length - 4 - (header.crcFollows ? 2 : 0) - header.sideInfoBytes());
    return facts;
}

bool LAMEEncoderAudioFormat::Reader::restart(juce::int64 frame)
{
    ++restartCount;
    const auto frames = static_cast<juce::int64>(table.size());
    if (frames == 0 || frame >= frames + 2)
        return false;

    ringStart = decodedEnd = frame * samplesPerFrame;
    readIndex = writeIndex = 0;
    firstKeptFrame = frame;
    if (!openDecoder())
    {
        feedPosition = fileLength;
        return true; // every frame reads as silence
    }
    if (frame >= frames)
    {
        feedPosition = fileLength; // past the last frame: silence
        return true;
    }

    // A frame's output depends on its own data and on the granules before it (the transform's
    // overlap and the synthesis filter's memory): those of the frame before in MPEG-1, which
    // carries two granules a frame, those of the two before in MPEG-2 and 2.5. Each of these
    // frames needs its data whole, and that data can begin in earlier frames (the bit
    // reservoir); decoding starts at the earliest frame that holds some of it. The synthesis
    // filter's ring turns by a fixed step each frame: starting where its phase is the same as
    // when decoding from the start gives the same rounding, and so the same samples.
    const juce::int64 phase = samplesPerFrame == 1152 ? 4 : 8;
    juce::int64 start = 0;
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        const juce::int64 firstNeeded = std::max<juce::int64>(0, frame - (samplesPerFrame == 1152 ? 1 : 2));
        bool sound = true;
        start = firstNeeded;
        for (juce::int64 t = firstNeeded; t <= frame && sound; ++t)
        {
            const FrameFacts needed = frameAt(static_cast<size_t>(t));
            sound = needed.sound;
            juce::int64 k = t;
            for (int held = 0; sound && held < needed.mainDataBegin && k > 0 && t - k < kMostReservoirFrames;)
            {
                const FrameFacts before = frameAt(static_cast<size_t>(--k));
                sound = before.sound;
                held += before.mainDataBytes;
            }
            start = std::min(start, k);
        }
        start -= start % phase;
        for (juce::int64 k = start; k < firstNeeded && sound; ++k)
            sound = frameAt(static_cast<size_t>(k)).sound;
        if (sound || !sidecarUsed)
            break;
        // An entry of the sidecar is not where a frame starts: walk the file instead.
        useWalkedTable();
        if (frame >= static_cast<juce::int64>(table.size()))
        {
            feedPosition = fileLength; // the file ends before the frame: silence
            return true;
        }
    }
    firstFedFrame = start;
    feedPosition = table[static_cast<size_t>(start)];
    return true;
}

bool LAMEEncoderAudioFormat::Reader::feedDecoder()
{
    if (decoder == nullptr || feedPosition >= fileLength)
        return false;
    feedBlock.resize(kFeedBytes);
    input->setPosition(feedPosition);
    const int got = input->read(feedBlock.data(), static_cast<int>(std::min<juce::int64>(kFeedBytes, fileLength - feedPosition)));
    if (got <= 0)
    {
        feedPosition = fileLength;
        return false;
    }
    feedPosition += got;
    return mpg123_feed(decoder, feedBlock.data(), static_cast<size_t>(got)) == MPG123_OK;
}

void LAMEEncoderAudioFormat::Reader::appendFrame(const float* interleaved, int frames, int channels, bool keep)
{
    // The frame's samples go into the ring as (left, right) pairs in at most two runs (where it
    // wraps), a stereo frame copied whole, and the rest of the frame silenced.
    const int count = static_cast<int>(samplesPerFrame);
    const int sound = interleaved != nullptr ? std::clamp(frames, 0, count) : 0;
    // A whole stereo frame is already the ring's (left, right) pairs: a read can take it from
    // the decoder's buffer.
    lastFramePairs = channels == 2 && sound == count ? interleaved : nullptr;
    if (!keep && lastFramePairs != nullptr)
    {
        // A frame the read takes whole, well before its end, goes straight from the decoder's
        // buffer: the ring starts over after it, empty and from its first pairs, rather than
        // storing what no read that follows on asks for again.
        decodedEnd += count;
        ringStart = decodedEnd;
        readIndex = writeIndex = 0;
        return;
    }
    for (int done = 0; done < count;)
    {
        const int run = std::min(count - done, static_cast<int>(ringSize - writeIndex));
        float* to = ring.get() + 2 * static_cast<size_t>(writeIndex);
        const int heard = std::clamp(sound - done, 0, run);
        if (heard > 0)
        {
            const float* from = interleaved + static_cast<ptrdiff_t>(done) * channels;
            if (channels == 2)
                storeInRing(to, from, 2 * static_cast<size_t>(heard));
            else if (channels == 1)
            {
                for (int i = 0; i < heard; ++i)
                    to[2 * i] = to[2 * i + 1] = from[i];
            }
            else if (channels > 2)
            {
                for (int i = 0; i < heard; ++i)
                {
                    to[2 * i] = from[i * channels];
                    to[2 * i + 1] = from[i * channels + 1];
                }
            }
            else
            {
                // (No channels: the frame's first value throughout, as a loop over it would read.)
                std::fill(to, to + 2 * heard, from[0]);
            }
        }
        std::fill(to + 2 * heard, to + 2 * run, 0.0f);
        writeIndex += static_cast<uint32_t>(run);
        if (writeIndex == ringSize)
            writeIndex = 0;
        done += run;
    }
    decodedEnd += count;
    if (decodedEnd - ringStart > ringSize)
    {
        const juce::int64 excess = decodedEnd - ringStart - ringSize;
        readIndex = static_cast<uint32_t>((readIndex + excess) % ringSize);
        ringStart += excess;
    }
}

void LAMEEncoderAudioFormat::Reader::decodeNextFrame(bool keep)
{
    while (decoder != nullptr)
    {
        off_t number = 0;
        unsigned char* audio = nullptr;
        size_t bytes = 0;
        const int result = mpg123_decode_frame(decoder, &number, &audio, &bytes);
        if (result == MPG123_NEED_MORE)
        {
            if (feedDecoder())
                continue;
            break; // the end of the stream: what follows is silence
        }
        if (result == MPG123_NEW_FORMAT)
        {
            long rate = 0;
            int channels = 0, encoding = 0;
            if (mpg123_getformat(decoder, &rate, &channels, &encoding) == MPG123_OK && channels > 0)
                decoderChannels = channels;
            continue;
        }
        if (result != MPG123_OK)
            break; // a frame that does not decode is a frame of silence
        const juce::int64 frame = firstFedFrame + static_cast<juce::int64>(number);
        if (frame < firstKeptFrame)
            continue; // only there to fill the bit reservoir
        const juce::int64 position = frame * samplesPerFrame;
        if (position < decodedEnd)
            continue;
        // A frame the decoder passed over keeps its place, as silence, held in the ring with the
        // frame after it until the read has taken both.
        const bool gap = decodedEnd < position;
        while (decodedEnd < position)
            appendFrame(nullptr, 0, 1);
        appendFrame(reinterpret_cast<const float*>(audio), static_cast<int>(bytes / (sizeof(float) * size_t(decoderChannels))),
                    decoderChannels, keep || gap);
        return;
    }
    appendFrame(nullptr, 0, 1);
}

bool LAMEEncoderAudioFormat::Reader::readChunk(float* const* dest, int numDest, int offset, juce::int64 s, int n)
{
    const bool continuing = s == nextReadStart || (ringStart < decodedEnd && s >= ringStart && s <= decodedEnd);
    if (!continuing && !restart(s / samplesPerFrame))
        return false;

    // What the ring held already is copied out first; each frame decoded for this read is copied
    // out as soon as it is decoded, while it is still in the processor's cache. Only the read's
    // last frames, and a frame it takes only part of, are kept in the ring for the reads after it:
    // a read that follows on starts in them, and one that starts further back restarts.
    const juce::int64 heldEnd = std::clamp(decodedEnd, s, s + n);
    copyOut(dest, numDest, offset, s, s, heldEnd);
    const juce::int64 keptFrom = s + n - static_cast<juce::int64>(keptFrames + 1) * samplesPerFrame;
    while (decodedEnd < s + n)
    {
        const juce::int64 before = std::max(decodedEnd, heldEnd);
        decodeNextFrame(decodedEnd < s || decodedEnd >= keptFrom);
        const juce::int64 end = std::min(decodedEnd, s + n);
        const juce::int64 frameStart = lastFramePairs != nullptr ? decodedEnd - samplesPerFrame : end;
        copyOut(dest, numDest, offset, s, before, std::min(frameStart, end));
        const juce::int64 from = std::max(before, frameStart);
        for (int c = 0; c < numDest && from < end; ++c)
            if (dest[c] != nullptr)
                copyLane(lastFramePairs + 2 * (from - frameStart), c == 0 ? 0 : 1, dest[c] + offset + (from - s),
                      static_cast<int>(end - from));
    }
#if defined(__SSE2__)
    _mm_sfence(); // the ring's streamed stores in order before whatever this thread does next
#endif
    nextReadStart = s + n;
    return true;
}

void LAMEEncoderAudioFormat::Reader::copyOut(float* const* dest, int numDest, int offset, juce::int64 s,
                                             juce::int64 from, juce::int64 to)
{
    // Samples [from, to) of the file, all held in the ring, to `dest` where sample `s` goes at `offset`.
    const int n = static_cast<int>(to - from);
    if (n <= 0)
        return;
    for (int c = 0; c < numDest; ++c)
    {
        float* out = dest[c];
        if (out == nullptr)
            continue;
        out += offset + (from - s);
        const int lane = c == 0 ? 0 : 1;
        uint32_t index = static_cast<uint32_t>(from - ringStart + readIndex) % ringSize;
        for (int j = 0; j < n;)
        {
            const int run = std::min(n - j, static_cast<int>(ringSize - index));
            copyLane(ring.get() + 2 * static_cast<size_t>(index), lane, out + j, run);
            index = 0;
            j += run;
        }
    }
}

bool LAMEEncoderAudioFormat::Reader::readPieces(float* const* dest, int numDest, int offset, juce::int64 start,
                                                int numSamples)
{
    if (numSamples <= 0)
        return true;
    if (sampleRate <= 0 || start < 0)
        return false;
    if (ring == nullptr)
    {
        // At most 256 frames, and no more than the file's frames and two past its end: a ring
        // longer than the file would hold nothing more.
        const auto frames = std::clamp<size_t>(table.size() + 2, 4, 256);
        ringSize = static_cast<uint32_t>(frames) * samplesPerFrame;
        ring.reset(new float[2 * static_cast<size_t>(ringSize)]);
    }
    // Reads larger than half the ring go in pieces, so that every piece is still held.
    const int piece = static_cast<int>(ringSize / 2);
    for (int done = 0; done < numSamples;)
    {
        const int n = std::min(piece, numSamples - done);
        if (!readChunk(dest, numDest, offset + done, start + done, n))
            return false;
        done += n;
    }
    return true;
}

bool LAMEEncoderAudioFormat::Reader::readSamples(int* const* destChannels, int numDestChannels,
                                                 int startOffsetInDestBuffer, juce::int64 startSampleInFile,
                                                 int numSamples)
{
    // A reader of floats gives them in the integers' place (usesFloatingPointData), as JUCE reads them.
    return readPieces(reinterpret_cast<float* const*>(destChannels), numDestChannels, startOffsetInDestBuffer,
                      startSampleInFile, numSamples);
}

bool LAMEEncoderAudioFormat::Reader::ReadFloats(float* const* dest, int numDest, juce::int64 start, int numSamples)
{
    // As JUCE's read into floats: silence before the file's start, the file's channels, and
    // silence in the channels it does not have.
    const int asked = std::max(0, numSamples);
    int offset = 0;
    if (start < 0)
    {
        const int silence = static_cast<int>(std::min<juce::int64>(-start, asked));
        for (int c = 0; c < numDest; ++c)
            if (dest[c] != nullptr)
                std::fill_n(dest[c], silence, 0.0f);
        offset = silence;
        numSamples -= silence;
        start = 0;
    }
    if (numSamples <= 0)
        return true;
    if (!readPieces(dest, std::min(static_cast<int>(numChannels), numDest), offset, start, numSamples))
        return false;
    for (int c = static_cast<int>(numChannels); c < numDest; ++c)
        if (dest[c] != nullptr)
            std::fill_n(dest[c], asked, 0.0f);
    return true;
}

} // namespace quor

/*
 * Reads page-structured audio files in a codebook, an ADPCM or an uncompressed coding and serves
 * them as samples on the first channel. Opening checks the identification packet, then finds the
 * first audio page and a believable last page, which fix the length and the size of the page
 * table. A read estimates a byte position, walks back and then forward over page headers to fill
 * that table, decodes the pages it needs into a ring of recent pages and copies from there. The
 * page search, the table and the decoding share one stream position, so their order matters, and a
 * mutex serialises reads.
 */
#include "audio/formats/UQZEncoderAudioFormat.h"

#include "audio/codecs/AdpcmDecoder.h"
#include "audio/codecs/CodebookDecoder.h"
#include "audio/formats/OggPage.h"

#include <algorithm>
#include <cstring>

namespace quor {

namespace {

// Samples that one lacing value stands for. A granule marks the end of a page, so these turn it
// into a start: a codebook page with granule 4080 and 10 lacing values starts at 4080 - 10 * 204 =
// 2040.
constexpr int kCodebookSamplesPerLacing = 204;
constexpr int kAdpcmSamplesPerLacing = 480;
// At three bytes a sample this is 4080 bytes, which Ogg laces as sixteen values of 255 and a
// closing 0: the 17 values tryPageAt() looks for.
constexpr int kPcmPageSamples = 1360;
// Bytes searched per step. The scan buffers are 3 or 4 bytes longer so that a four-byte capture
// pattern across a step's edge is still seen whole.
constexpr int kScanChunk = 8192;
// The rates a recording may declare. The ADPCM decoder narrows them to its own parameter sets.
constexpr uint32_t kLowestRate = 8000;
constexpr uint32_t kHighestRate = 192000;

// Compares exactly n bytes and no terminator, so the caller must have made sure that data holds
// that many.
bool matches(const uint8_t* data, const char* text, int n) noexcept
{
    return std::memcmp(data, text, static_cast<size_t>(n)) == 0;
}

// Page positions come from the file; arithmetic on them wraps rather than overflows.
juce::int64 wrappingSub(juce::int64 a, juce::int64 b) noexcept
{
    return static_cast<juce::int64>(static_cast<uint64_t>(a) - static_cast<uint64_t>(b));
}

} // namespace

UQZEncoderAudioFormat::UQZEncoderAudioFormat() : juce::AudioFormat("UQZ file", juce::StringArray(".UQZ")) {}
UQZEncoderAudioFormat::~UQZEncoderAudioFormat() = default;

// This list does not limit reading: open() takes the rate from the file and accepts 8000 to
// 192000, narrowed further for ADPCM.
juce::Array<int> UQZEncoderAudioFormat::getPossibleSampleRates() { return { 48000 }; }
juce::Array<int> UQZEncoderAudioFormat::getPossibleBitDepths() { return { 24 }; }
bool UQZEncoderAudioFormat::canDoStereo() { return true; }
bool UQZEncoderAudioFormat::canDoMono() { return true; }
bool UQZEncoderAudioFormat::isCompressed() { return true; }

juce::AudioFormatReader* UQZEncoderAudioFormat::createReaderFor(juce::InputStream* sourceStream,
                                                                bool deleteStreamIfOpeningFails)
{
    // The JUCE reader base class deletes its input when destroyed, so on a refusal the stream
    // would go with this pointer unless input is cleared first.
    std::unique_ptr<Reader> reader(new Reader(sourceStream));
    // (The ring of decoded samples grows with the first reads: a reader only opened, as a scan
    // opens one for its length, holds none.)
    if (dynamic_cast<juce::FileInputStream*>(sourceStream) != nullptr && reader->open())
        return reader.release();
    // A refused file gives no reader, as in every JUCE format: the format manager can then try
    // the next format, and no caller meets a reader without a sample rate. The stream stays the
    // caller's unless it was handed over for good.
    if (! deleteStreamIfOpeningFails)
        reader->input = nullptr;
    return nullptr;
}

// The format is read-only: no writer is made, and the output stream is left untouched with the
// caller.
juce::AudioFormatWriter* UQZEncoderAudioFormat::createWriterFor(juce::OutputStream*, double, unsigned int, int,
                                                                const juce::StringPairArray&, int)
{
    return nullptr;
}

UQZEncoderAudioFormat::Reader::Reader(juce::InputStream* stream) : juce::AudioFormatReader(stream, "UQZ file")
{
    // These stay zero until open() has accepted the identification packet, so a refused file never
    // shows half-read properties.
    sampleRate = 0;
    numChannels = 0;
    bitsPerSample = 0;
    usesFloatingPointData = false;
    lengthInSamples = 0;
}

UQZEncoderAudioFormat::Reader::~Reader() = default;

// Returns false for a file that cannot be identified. A file that is identified but has no audio
// page, or no acceptable last page, still opens, with a length of 0.
bool UQZEncoderAudioFormat::Reader::open()
{
    uint8_t header[ogg::kHeaderSize];
    input->setPosition(0);
    if (input->read(header, ogg::kHeaderSize) != ogg::kHeaderSize)
        return false;

    int idSize = 0;
    const bool oggFile = ogg::hasCapturePattern(header);
    uint8_t lacing[255];
    int lacingCount = 0;
    if (oggFile)
    {
        lacingCount = header[26];
        // The identification packet's size is the sum of the lacing values, so a page without any
        // has nothing to identify.
        if (lacingCount == 0 || input->read(lacing, lacingCount) != lacingCount)
            return false;
        for (int i = 0; i < lacingCount; ++i)
            idSize += lacing[i];
    }
    else
    {
        // Raw file: the identification packet lies somewhere in the first 55 bytes.
        uint8_t window[55] {};
        std::memcpy(window, header, ogg::kHeaderSize);
        const int extra = std::max(0, input->read(window + ogg::kHeaderSize, 28));
        const int available = ogg::kHeaderSize + extra;
        int found = -1;
        // The last offset tried is 46, whose eight characters end at byte 54 of the 55. The first
        // match wins, and the second search runs only if this one found nothing.
        for (int offset = 0; offset <= 46 && offset + 8 <= available && found < 0; ++offset)
            if (matches(window + offset, "Vandrelo", 8))
            {
                found = offset;
                idSize = 15;
            }
        for (int offset = 0; offset <= 46 && offset + 8 <= available && found < 0; ++offset)
            if (matches(window + offset, "PCM     ", 8))
            {
                found = offset;
                idSize = 28;
            }
        if (found < 0)
            return false;
        // The window was only for searching. Going back to the match lets the packet be read below
        // in the same way as from an Ogg page.
        input->setPosition(found);
    }

    // The comparisons below read up to eight characters before they look at the size, so a shorter
    // packet must be turned away here.
    if (idSize < 8)
        return false;
    std::vector<uint8_t> id(static_cast<size_t>(idSize));
    if (input->read(id.data(), idSize) != idSize)
        return false;

    if (oggFile)
    {
        // The identification page carries the Ogg page checksum like every other page; one
        // that fails it (a flipped bit in the rate, say) says nothing we can rely on.
        std::vector<uint8_t> page(header, header + ogg::kHeaderSize);
        page.insert(page.end(), lacing, lacing + lacingCount);
        page.insert(page.end(), id.begin(), id.end());
        if (ogg::pageCrc(page.data(), page.size()) != ogg::readLE32(header + 22))
            return false;
    }

    uint32_t rate = 0;
    int channels = 0;
    bool isAdpcm = false;
    bool isPcm = false;
    if (matches(id.data(), "Vandrelo", 8) && idSize >= 14)
    {
        rate = ogg::readLE32(id.data() + 10);
        channels = id[9];
    }
    else if (matches(id.data(), "VEXLO   ", 8) && idSize >= 21)
    {
        isAdpcm = true;
        rate = ogg::readLE32(id.data() + 16);
        channels = id[20];
    }
    else if (matches(id.data(), "PCM     ", 8) && idSize >= 22)
    {
        isPcm = true;
        rate = ogg::readLE32(id.data() + 16);
        // Decides how page positions are read later: as plain sample counts, or as counts
        // multiplied by the sample rate.
        granuleCountsSamples = id[20] != 0;
        channels = id[21];
    }
    else if (matches(id.data(), "PCM ", 4) && idSize >= 18)
    {
        // The longer layout has to be tested first, because its tag also begins with these four
        // characters and its rate lies at byte 16, not 12. A packet with the longer tag but only
        // 18 to 21 bytes ends up here.
        isPcm = true;
        rate = ogg::readLE32(id.data() + 12);
        channels = id[17];
    }
    else
    {
        return false;
    }

    // A rate the recorders cannot record at is damage, not a recording: it would size every
    // buffer downstream and the decoders' set-up.
    if (rate < kLowestRate || rate > kHighestRate
        || (isAdpcm && !adpcmDecoderSupportsRate(static_cast<int32_t>(rate))))
        return false;
    adpcm = isAdpcm;
    uncompressed = isPcm;

    // Members from here on are set only after the rate check. pageStartSample() relies on
    // sampleRate and the coding flags, so they must be in place before the search for the last
    // page.
    valid = true;
    sampleRate = rate;
    numChannels = static_cast<unsigned int>(channels);
    lengthInSamples = 0;
    fileLength = input->getTotalLength();

    FoundPage first;
    // The search starts at the current stream position, which is just behind the identification
    // packet, so nothing may move the stream between that read and this call.
    if (!findNextPage(first))
        return true;
    firstAudioPagePosition = first.pageStart;
    const ogg::PageHeader fh = ogg::parseHeader(first.header);
    const auto g = static_cast<juce::int64>(fh.granule);
    // When the first audio page of a codebook file has granule 0, the granules are taken as page
    // starts instead of page ends, here and in pageStartSample().
    zeroGranule = g == 0 && !uncompressed;
    if (uncompressed)
    {
        // Without the sample-count flag the granule is samples times rate: at 48000, a granule of
        // 65280000 gives 1360. With a payload of 4080 bytes, or 1360 samples, the page then starts
        // at 0.
        const juce::int64 gp = granuleCountsSamples ? g : static_cast<juce::int64>(fh.granule / rate);
        firstPageStart = wrappingSub(gp, first.payloadSize / 3);
    }
    else if (adpcm)
        firstPageStart = wrappingSub(g, kAdpcmSamplesPerLacing * (juce::int64(fh.lacingCount) - 1));
    else
        firstPageStart = g == 0 ? 0 : wrappingSub(g, kCodebookSamplesPerLacing * juce::int64(fh.lacingCount));

    // Length: the last page that ends the stream or carries a good CRC.
    const juce::int64 maxSequence = fileLength / ogg::kHeaderSize + 1;
    // The last place where a whole page header still fits.
    juce::int64 position = fileLength - ogg::kHeaderSize;
    std::vector<uint8_t> whole;
    while (position > 0)
    {
        input->setPosition(position);
        FoundPage page;
        if (!findPreviousPage(page))
            break;
        const ogg::PageHeader h = ogg::parseHeader(page.header);
        bool last = false;
        if (h.sequence <= maxSequence)
        {
            if (h.flags & ogg::kFlagEndOfStream)
                last = true;
            else
            {
                const int total = ogg::kHeaderSize + h.lacingCount + page.payloadSize;
                whole.resize(static_cast<size_t>(total));
                input->setPosition(page.pageStart);
                if (input->read(whole.data(), total) == total
                    && ogg::pageCrc(whole.data(), whole.size()) == h.crc)
                    last = true;
            }
        }
        if (last)
        {
            // Sequence 0 leaves no audio pages to index, so the length stays 0 and the page table
            // empty.
            if (h.sequence == 0)
                break;
            // The length ends where the last page starts, so that page's own samples are not
            // counted. With a first start of 0, a last codebook page with granule 48960 and 10
            // lacing values gives 48960 - 2040 = 46920 samples.
            const juce::int64 length = wrappingSub(pageStartSample(page.header, page.payloadSize), firstPageStart);
            lengthInSamples = std::max<juce::int64>(0, length);
            // One record per sequence number from 1 up to the last page, stored at sequence - 1.
            // The records are filled as reads come across the pages.
            pages.assign(h.sequence, PageRecord {});
            break;
        }
        // A page that was not accepted is passed over by searching on from the byte before it.
        position = page.pageStart - 1;
    }
    return true;
}

// Gives the page's first sample on the file's own granule scale. Callers subtract firstPageStart
// to get positions that begin at 0.
juce::int64 UQZEncoderAudioFormat::Reader::pageStartSample(const uint8_t* header, int payloadSize) const noexcept
{
    const ogg::PageHeader h = ogg::parseHeader(header);
    const auto g = static_cast<juce::int64>(h.granule);
    const juce::int64 n = h.lacingCount;
    if (uncompressed)
    {
        const auto rate = static_cast<uint64_t>(sampleRate);
        const juce::int64 gp = granuleCountsSamples ? g : (rate == 0 ? 0 : static_cast<juce::int64>(h.granule / rate));
        if (h.flags != 0 || payloadSize != 0)
            return wrappingSub(gp, payloadSize / 3);
        // A page without flags or payload is one that tryPageAt() accepted without reading its
        // lacing, so its length is taken to be that of a full page.
        return wrappingSub(gp, kPcmPageSamples);
    }
    // An ADPCM page counts one lacing value fewer than it has: granule 2400 with 5 values starts
    // at 2400 - 4 * 480 = 480. open() uses the same formula for the first page, so the two must
    // change together.
    if (adpcm)
        return payloadSize != 0 ? wrappingSub(g, kAdpcmSamplesPerLacing * (n - 1)) : g;
    if (zeroGranule)
        return g;
    return payloadSize != 0 ? wrappingSub(g, kCodebookSamplesPerLacing * n) : g;
}

// On success the stream stands at the payload, which recordPage() stores as the payload position.
// On failure the position is undefined and the caller must set it again.
bool UQZEncoderAudioFormat::Reader::tryPageAt(juce::int64 candidate, FoundPage& page)
{
    if (!input->setPosition(candidate))
        return false;
    if (input->read(page.header, ogg::kHeaderSize) != ogg::kHeaderSize || !ogg::hasCapturePattern(page.header))
        return false;
    page.pageStart = candidate;
    page.payloadSize = 0;
    const int lacingCount = page.header[26];
    // An unflagged uncompressed page with another lacing count keeps its place in the timeline but
    // has no payload, so it decodes to silence. The stream is left just behind the capture
    // pattern, where a forward search can go on.
    if (uncompressed && page.header[5] == 0 && lacingCount != 17)
    {
        input->setPosition(candidate + 4);
        return true;
    }
    if (lacingCount == 0)
        return true;
    uint8_t lacing[255];
    if (input->read(lacing, lacingCount) != lacingCount)
        return false;
    for (int i = 0; i < lacingCount; ++i)
        page.payloadSize += lacing[i];
    return true;
}

// Searches forward from the current stream position, that position included. Callers skip a known
// payload first, since audio bytes could happen to look like a capture pattern.
bool UQZEncoderAudioFormat::Reader::findNextPage(FoundPage& page)
{
    auto* file = dynamic_cast<juce::FileInputStream*>(input);
    if (file == nullptr || file->failedToOpen())
        return false;
    juce::int64 candidate = input->getPosition();
    uint8_t chunk[kScanChunk + 3];
    while (candidate <= fileLength - ogg::kHeaderSize)
    {
        input->setPosition(candidate);
        const int got = input->read(chunk, sizeof(chunk));
        if (got < 4)
            return false;
        int found = -1;
        for (int i = 0; i + 4 <= got; ++i)
            if (ogg::hasCapturePattern(chunk + i))
            {
                found = i;
                break;
            }
        if (found < 0)
        {
            // The last three bytes are searched again, because a pattern may begin in them and end
            // in the next chunk. At least four bytes were read, so the search always advances.
            candidate += got - 3;
            continue;
        }
        candidate += found;
        if (candidate > fileLength - ogg::kHeaderSize)
            return false;
        if (tryPageAt(candidate, page))
            return true;
        // The pattern was there but no complete header and lacing table followed, so the search
        // resumes one byte on.
        ++candidate;
    }
    return false;
}

// Searches backward for the nearest page that starts at or before the current stream position.
bool UQZEncoderAudioFormat::Reader::findPreviousPage(FoundPage& page)
{
    auto* file = dynamic_cast<juce::FileInputStream*>(input);
    if (file == nullptr || file->failedToOpen())
        return false;
    juce::int64 candidate = input->getPosition();
    if (candidate < 0)
        return false;
    uint8_t chunk[kScanChunk + 4];
    while (true)
    {
        // Look at [from, candidate + 3] for the last capture pattern that starts at or before candidate.
        const juce::int64 from = std::max<juce::int64>(0, candidate - kScanChunk);
        input->setPosition(from);
        const int got = input->read(chunk, static_cast<int>(candidate - from) + 4);
        int found = -1;
        // Near the end of the file fewer bytes arrive than were asked for, and got - 4 keeps the
        // four-byte comparison inside them. With fewer than four bytes the loop does not run.
        for (int i = static_cast<int>(std::min<juce::int64>(candidate - from, got - 4)); i >= 0; --i)
            if (ogg::hasCapturePattern(chunk + i))
            {
                found = i;
                break;
            }
        if (found < 0)
        {
            if (from <= 0)
                return false;
            // The next window also reads three bytes past its candidate, so a pattern lying across
            // the border between two windows is found.
            candidate = from - 1;
            continue;
        }
        candidate = from + found;
        if (tryPageAt(candidate, page))
            return true;
        --candidate;
        if (candidate <= 0)
            return false;
    }
}

// Must directly follow a successful page search, because the payload position is taken from the
// stream. It refuses sequence 0 and numbers beyond the table, which would index outside it.
bool UQZEncoderAudioFormat::Reader::recordPage(const FoundPage& page)
{
    const ogg::PageHeader h = ogg::parseHeader(page.header);
    if (h.sequence == 0 || h.sequence > pages.size())
        return false;
    PageRecord& record = pages[h.sequence - 1];
    record.startSample = wrappingSub(pageStartSample(page.header, page.payloadSize), firstPageStart);
    record.payloadPosition = input->getPosition();
    record.lacingCount = h.lacingCount;
    record.payloadSize = page.payloadSize;
    return true;
}

bool UQZEncoderAudioFormat::Reader::setUpDecoder()
{
    if (adpcm)
    {
        // A new context replaces the old one, so calling this again also drops everything the
        // decoder remembers. readSamples() uses that after a jump.
        adpcmContext = std::make_unique<AdpcmDecoderContext>();
        AdpcmDecoderConfig config;
        config.majorVersion = 1;
        config.minorVersion = 0;
        config.sampleRate = static_cast<int32_t>(sampleRate);
        config.mode = 4;
        decoderReady = adpcmDecoderInit(&config, adpcmContext.get()) == 0;
    }
    else
    {
        codebook = std::make_unique<CodebookDecoderContext>();
        decoderReady = codebookDecoderInit(1, static_cast<int32_t>(sampleRate), 8, codebook.get()) == 0;
    }
    return decoderReady;
}

// Copies only from pages already decoded and returns false at the first sample no cached page
// covers. The destination may be partly filled by then, so the caller has to write the range
// again.
bool UQZEncoderAudioFormat::Reader::copyFromCache(int* dest, juce::int64 position, int count)
{
    while (count > 0)
    {
        const DecodedPage* page = nullptr;
        for (const auto& p : cache)
            if (p.startSample <= position && position < p.startSample + p.sampleCount)
            {
                page = &p;
                break;
            }
        if (page == nullptr)
            return false;
        const int k = static_cast<int>(std::min<juce::int64>(count, page->startSample + page->sampleCount - position));
        const juce::int64 first = position - page->startSample;
        const juce::int64 storedEnd = juce::int64(page->storedFrom) + page->storedCount;
        for (int done = 0; done < k;)
        {
            const juce::int64 at = first + done;
            int run = k - done;
            // A page's length can exceed its stored samples, and the rest reads as zeros. For 2400
            // samples with 1920 stored from 480, a copy from sample 0 writes 480 zeros and then
            // reads the ring.
            if (at < page->storedFrom || at >= storedEnd)
            {
                if (at < page->storedFrom)
                    run = static_cast<int>(std::min<juce::int64>(run, page->storedFrom - at));
                std::fill(dest + done, dest + done + run, 0);
            }
            else
            {
                run = static_cast<int>(std::min<juce::int64>(run, storedEnd - at));
                const juce::int64 from = page->ringOffset + (at - page->storedFrom);
                if (from + run > static_cast<juce::int64>(ring.size()))
                    return false;
                std::memcpy(dest + done, ring.data() + from, sizeof(int) * static_cast<size_t>(run));
            }
            done += run;
        }
        dest += k;
        position += k;
        count -= k;
    }
    return true;
}

bool UQZEncoderAudioFormat::Reader::decodePage(const PageRecord& record, juce::int64 count)
{
    // The page must be strictly shorter than the ring, so that it fits once the ring has been
    // started afresh.
    if (count <= 0 || count >= ringSize)
        return false;
    const auto n = static_cast<int>(count);

    // What the payload decodes to, as far as the page's positions give it room: the page's
    // count comes from granules in the file and may claim far more samples than its payload
    // holds, and those are silence.
    const int32_t* samples = nullptr;
    int stored = 0;
    int storedFrom = 0;
    if (record.payloadSize > 0)
    {
        const auto size = static_cast<size_t>(record.payloadSize);
        packet.assign(size, 0);
        input->setPosition(record.payloadPosition);
        // A short read leaves zeros: a page whose lacing claims more than the file holds.
        const int held = std::max(0, input->read(packet.data(), record.payloadSize));
        if (uncompressed)
        {
            // Both limits matter: the payload may hold fewer samples than the positions allow, or
            // more. The three little-endian bytes go into the top of the 32-bit sample, so 00 00
            // 40 becomes 0x40000000, half of full scale.
            stored = std::min(n, record.payloadSize / 3);
            decodeScratch.resize(static_cast<size_t>(stored));
            const uint8_t* b = packet.data();
            for (int i = 0; i < stored; ++i, b += 3)
                decodeScratch[size_t(i)]
                    = static_cast<int32_t>(uint32_t(b[0]) << 8 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 24);
            samples = decodeScratch.data();
        }
        else if (adpcm)
        {
            // As for the codebook below, the frames wholly past the end of the file are not
            // decoded and read as silence; they are counted, since the samples the whole payload
            // yields are placed at the end of the page.
            const int whole = adpcmDecoderSamples(packet.data(), record.payloadSize, adpcmContext.get());
            const int framesHeld = (held + kAdpcmFrameBytes - 1) / kAdpcmFrameBytes;
            const int decoded = whole < 0 ? record.payloadSize
                                          : static_cast<int>(std::min<juce::int64>(
                                              record.payloadSize, juce::int64(framesHeld) * kAdpcmFrameBytes));
            decodeScratch.resize(static_cast<size_t>(decoded) / kAdpcmFrameBytes * kAdpcmFrameSamples + 1);
            const int produced = decoded > 0 ? adpcmDecoderDecode(decodeScratch.data(), packet.data(), decoded,
                                                                  adpcmContext.get())
                                             : 0;
            const int yielded = whole < 0 ? produced : whole;
            if (yielded > 0)
            {
                // Before its first synchronisation point the decoder yields nothing: what it
                // did produce belongs to the end of the page.
                const int kept = std::min(yielded, n);
                // With room for 2400 samples and a payload yielding 1920, storedFrom is 480. With
                // room for 960 and a yield of 1440, storedFrom is 0 and the first 480 decoded
                // samples are dropped.
                storedFrom = n - kept;
                stored = std::clamp(produced - (yielded - kept), 0, kept);
                if (stored > 0)
                    samples = decodeScratch.data() + (yielded - kept);
            }
        }
        else
        {
            // The codes past the end of the file are not decoded, and those samples are silence:
            // a damaged lacing value can claim 64 KB of payload at the end of a file of a few
            // hundred bytes. Decoding stops at the end of the first block wholly past the end,
            // so that what is decoded is what the whole payload decodes to up to there, and the
            // rest of the payload takes its share of the dither as its decode would.
            const int blocksHeld = (held + kCodebookBlockBytes - 1) / kCodebookBlockBytes;
            const int decoded = static_cast<int>(
                std::min<juce::int64>(record.payloadSize, juce::int64(blocksHeld + 1) * kCodebookBlockBytes));
            decodeScratch.resize(2 * static_cast<size_t>(decoded) + 2);
            const int produced = codebookDecoderDecode(decodeScratch.data(), packet.data(), decoded,
                                                       codebook.get());
            if (decoded < record.payloadSize)
                codebookSkipPayload(packet.data() + decoded, record.payloadSize - decoded);
            if (produced > 0)
            {
                stored = std::min(produced, n);
                samples = decodeScratch.data();
            }
        }
    }

    // At most four pages are kept, and the oldest goes first.
    if (cache.size() == 4)
        cache.pop_front();
    if (stored >= ringSize - writeOffset)
    {
        // The page does not fit behind the others: start the ring afresh.
        cache.clear();
        slotCounter = 0;
        writeOffset = 0;
    }
    // Pages whose ring samples are about to be overwritten must leave the cache, or later copies
    // would return the new page's audio for them.
    cache.erase(std::remove_if(cache.begin(), cache.end(),
                               [&](const DecodedPage& p)
                               { return p.ringOffset < writeOffset + stored && writeOffset < p.ringOffset + p.storedCount; }),
                cache.end());
    const auto needed = static_cast<size_t>(writeOffset + stored);
    // The ring grows by doubling but never beyond ringSize. Cached pages hold offsets, not
    // pointers, so they survive a reallocation.
    if (ring.size() < needed)
    {
        if (ring.capacity() < needed)
            ring.reserve(std::min<size_t>(ringSize, std::max(needed, 2 * ring.capacity())));
        ring.resize(needed);
    }
    if (stored > 0)
        std::memcpy(ring.data() + writeOffset, samples, sizeof(int32_t) * size_t(stored));
    cache.push_back({ writeOffset, record.startSample, count, storedFrom, stored });

    // Writing returns to the start of the ring after every fourth page, whatever their lengths.
    // Pages are therefore not at fixed places, which is why the overlap test above compares
    // ranges.
    slotCounter = (slotCounter + 1) % 4;
    writeOffset = slotCounter == 0 ? 0 : writeOffset + stored;
    return true;
}

bool UQZEncoderAudioFormat::Reader::readSamples(int* const* destChannels, int numDestChannels,
                                                int startOffsetInDestBuffer, juce::int64 startSampleInFile,
                                                int numSamples)
{
    // Reads share the stream position, the page table, the decoder state and the cache, so only
    // one may run at a time.
    std::lock_guard<std::mutex> lock(mutex);
    for (int c = 1; c < numDestChannels; ++c)
        if (destChannels[c] != nullptr)
            std::fill(destChannels[c] + startOffsetInDestBuffer,
                      destChannels[c] + startOffsetInDestBuffer + numSamples, 0);
    if (numSamples <= 0)
        return true;
    if (numDestChannels < 1 || destChannels[0] == nullptr || !valid)
        return false;

    if (!decoderReady)
        setUpDecoder();

    int* dest = destChannels[0] + startOffsetInDestBuffer;
    juce::int64 start = startSampleInFile;

    // A request that lies wholly within the cache needs no file access. If the copy fails partway,
    // dest and start are unchanged and the full path below rewrites the range.
    if (!cache.empty() && cache.front().startSample <= start
        && start + numSamples <= cache.back().startSample + cache.back().sampleCount
        && copyFromCache(dest, start, numSamples))
        return true;

    // Estimate the byte position, then walk back to the page that holds the start.
    if (lengthInSamples > 0)
    {
        // The estimate assumes samples are spread evenly over the bytes. Landing too late is
        // corrected by the walk back, and landing too early only lengthens the walk forward.
        const double fraction
            = std::clamp(static_cast<double>(start) / static_cast<double>(lengthInSamples), 0.0, 1.0);
        input->setPosition(firstAudioPagePosition
                           + static_cast<juce::int64>(static_cast<double>(fileLength - firstAudioPagePosition)
                                                      * fraction));
    }
    FoundPage page;
    int startRecord = -1;
    while (findPreviousPage(page))
    {
        if (!recordPage(page))
            return false;
        const PageRecord& record = pages[ogg::parseHeader(page.header).sequence - 1];
        if (record.startSample <= start)
        {
            startRecord = static_cast<int>(ogg::parseHeader(page.header).sequence) - 1;
            break;
        }
        // Steps to one 27-byte header before this page's start, the nearest place where an earlier
        // page can begin. A page at 1000 with 10 lacing values has its payload at 1037, and 1037 -
        // 10 - 54 = 973.
        input->setPosition(std::max<juce::int64>(0, record.payloadPosition - record.lacingCount - 54));
    }
    if (startRecord < 0)
    {
        // No page at or before the start was found going backward, so the walk begins at the first
        // audio page.
        input->setPosition(firstAudioPagePosition);
        if (!findNextPage(page) || !recordPage(page))
            return false;
        startRecord = static_cast<int>(ogg::parseHeader(page.header).sequence) - 1;
    }

    // Walk forward past the end of the request.
    const juce::int64 end = start + numSamples;
    while (true)
    {
        // The stream stands at the payload of the page just recorded, so adding its size leads to
        // where the next page should begin.
        input->setPosition(input->getPosition() + page.payloadSize);
        if (!findNextPage(page))
            break;
        if (!recordPage(page))
            return false;
        // A page's length is known only from the start of the next one, so the walk must also
        // record the first page at or past the end.
        if (pages[ogg::parseHeader(page.header).sequence - 1].startSample >= end)
            break;
    }

    juce::int64 remaining = numSamples;
    // The last record only marks where the page before it ends and is not decoded itself.
    for (size_t r = static_cast<size_t>(startRecord); r + 1 < pages.size() && remaining > 0; ++r)
    {
        const PageRecord record = pages[r];
        const PageRecord& next = pages[r + 1];
        // A record without lacing values, such as one whose sequence number the walk did not meet,
        // cannot be decoded or mark the end of its neighbour, so the read fails.
        if (record.lacingCount == 0 || next.lacingCount == 0)
            return false;
        if (record.startSample > start || next.startSample <= start)
            continue;
        const juce::int64 count = wrappingSub(next.startSample, record.startSample);
        if (count > ringSize)
            return false;

        bool covered = false;
        for (const auto& p : cache)
            if (p.startSample <= record.startSample && record.startSample + count <= p.startSample + p.sampleCount)
                covered = true;
        if (!covered)
        {
            // The new page does not continue the last decoded one, so the cache starts over and
            // cached pages stay in one unbroken run. ADPCM decoding depends on the frames before
            // it and gets a new decoder as well.
            if (!cache.empty() && cache.back().startSample + cache.back().sampleCount != record.startSample)
            {
                cache.clear();
                slotCounter = 0;
                writeOffset = 0;
                if (adpcm && !setUpDecoder())
                    return false;
            }
            if (!decodePage(record, count))
                return false;
        }

        // What the page still holds from start onward: a page at 2040 with 2040 samples, read from
        // 3000, has 2040 - 960 = 1080 left.
        const juce::int64 available = count - (start - record.startSample);
        const int k = static_cast<int>(std::min(remaining, available));
        if (!copyFromCache(dest, start, k))
            return false;
        dest += k;
        start += k;
        remaining -= k;
    }
    // Running out of records before the request is filled, as when it reaches past the start of
    // the last page, answers false. The samples copied up to that point remain in the destination.
    return remaining == 0;
}

} // namespace quor

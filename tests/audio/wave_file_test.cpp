/*
 * Builds small RIFF files in memory from the shared fixtures, hands them to the wave reader and
 * compares the format, the sizes and the sample bytes that come back. One table holds layouts that
 * must open, the other holds damaged files that must give an empty result; each table row becomes
 * its own test. The single tests that follow cover what tables can't: successive reads from one
 * open wave, a size field larger than the file, and opening by path, where a refusal also fills in
 * a message.
 */
#include "audio/wave_file.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "audio_fixtures.h"

namespace {

using namespace audio_fixtures;

// Eight different values, so a read that starts at the wrong byte or stops early can't compare
// equal.
const Bytes kSamples = {1, 2, 3, 4, 5, 6, 7, 8};
// The plain 16-byte format: tag 1 and no extra-byte count after the fields.
const Bytes kPcm16 = FmtFields(1, 2, 22050, 16);
// MS ADPCM: a count of 32 and that many coefficient bytes.
const Bytes kAdpcmExtra = [] {
    Bytes extra;
    // Gives 0xA0 to 0xBF, all different, so lost or shifted extra bytes show up in the comparison.
    for (uint8_t i = 0; i < 32; ++i) extra.push_back(static_cast<uint8_t>(0xA0 + i));
    return extra;
}();
// 16 bytes of fields, 2 of count and 32 of extra make 50 bytes. Cutting 5 off, as one refused case
// does, leaves 27 extra bytes under a count that still says 32.
const Bytes kAdpcm = FmtWithExtra(FmtFields(2, 1, 22050, 4, 256), kAdpcmExtra);

// A file that must open, with the tag and extra bytes expected from it. The name becomes the
// test's suffix, so it must be unique in the table and hold only letters, digits or underscores.
// PCM cases expect no extra bytes, even when their chunk carries a count.
struct GoodCase {
    const char* name;
    Bytes file;
    uint16_t tag;
    Bytes extra;
};

class WaveFileLoads : public testing::TestWithParam<GoodCase> {};

// Rate and samples are the same in each case, so they are checked against constants; only tag and
// extra bytes come from the table. The size is asserted before the read, because the buffer is
// sized from kSamples and not from what the file claims.
TEST_P(WaveFileLoads, WithItsFormatAndSamples) {
    const GoodCase& c = GetParam();
    std::optional<audio::WaveFile> wave = audio::OpenWaveBytes(c.file.data(), c.file.size());
    // Must be an assertion: going on would dereference an empty optional.
    ASSERT_TRUE(wave);
    EXPECT_EQ(wave->format.formatTag, c.tag);
    EXPECT_EQ(wave->format.samplesPerSec, 22050u);
    EXPECT_EQ(wave->format.extra, c.extra);
    ASSERT_EQ(wave->dataSize, kSamples.size());
    Bytes read(kSamples.size());
    EXPECT_EQ(audio::ReadWaveData(*wave, read.size(), read.data()), kSamples.size());
    EXPECT_EQ(read, kSamples);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, WaveFileLoads,
    testing::Values(
        GoodCase{"Plain", Riff({Chunk("fmt ", kPcm16), Chunk("data", kSamples)}), 1, {}},
        GoodCase{"DataBeforeFmt", Riff({Chunk("data", kSamples), Chunk("fmt ", kPcm16)}), 1, {}},
        GoodCase{"ListBetween",
                 Riff({Chunk("fmt ", kPcm16), Chunk("LIST", {'I', 'N', 'F', 'O', 'x'}), Chunk("data", kSamples)}),
                 1,
                 {}},
        // An 18-byte PCM format: its count (here a bogus 7) is ignored.
        GoodCase{"Pcm18ByteFmt", Riff({Chunk("fmt ", FmtWithExtra(kPcm16, {})), Chunk("data", kSamples)}), 1, {}},
        GoodCase{"Pcm18ByteFmtBogusCount",
                 Riff({Chunk("fmt ", [] {
                           // Works on a copy and appends the count: 16 + 2 = 18 bytes, with none
                           // of the 7 promised bytes behind them. A reader that believed the count
                           // for PCM would refuse this file.
                           Bytes f = kPcm16;
                           Le16(f, 7);
                           return f;
                       }()),
                       Chunk("data", kSamples)}),
                 1,
                 {}},
        GoodCase{"NonPcmExtraBytes", Riff({Chunk("fmt ", kAdpcm), Chunk("data", kSamples)}), 2, kAdpcmExtra},
        // The odd-sized chunk before "fmt " is padded to an even length.
        GoodCase{"OddChunkPadded",
                 Riff({Chunk("junk", {1, 2, 3}), Chunk("fmt ", kAdpcm), Chunk("data", kSamples)}),
                 2,
                 kAdpcmExtra}),
    [](const testing::TestParamInfo<GoodCase>& info) { return std::string(info.param.name); });

struct BadCase {
    const char* name;
    Bytes file;
};

class WaveFileRefused : public testing::TestWithParam<BadCase> {};

// For the empty case the size is 0 and the pointer may be null, so the reader has to judge the
// size before it looks at a byte.
TEST_P(WaveFileRefused, AsNone) {
    const Bytes& file = GetParam().file;
    EXPECT_FALSE(audio::OpenWaveBytes(file.data(), file.size()));
}

// Takes its argument by value, so the shared constants stay whole. A size above the current one
// would pad with zeros instead of cutting. The 30-byte case keeps the 12-byte RIFF header, the
// 8-byte chunk header and 10 of the 16 format bytes, while the stated sizes stay as they were.
Bytes Truncated(Bytes file, size_t size) {
    file.resize(size);
    return file;
}

INSTANTIATE_TEST_SUITE_P(
    Damage, WaveFileRefused,
    testing::Values(BadCase{"Empty", {}},
                    BadCase{"NotRiff", [] {
                                // One changed byte in an otherwise good file, so the signature
                                // alone can be the reason for the refusal.
                                Bytes f = Riff({Chunk("fmt ", kPcm16), Chunk("data", kSamples)});
                                f[0] = 'X';
                                return f;
                            }()},
                    BadCase{"NotWave", Riff({Chunk("fmt ", kPcm16), Chunk("data", kSamples)}, "AVI ")},
                    BadCase{"NoFmt", Riff({Chunk("data", kSamples)})},
                    BadCase{"FmtShorterThan16", Riff({Chunk("fmt ", Truncated(kPcm16, 14)), Chunk("data", kSamples)})},
                    BadCase{"NonPcmWithoutCount",
                            Riff({Chunk("fmt ", FmtFields(2, 1, 22050, 4, 256)), Chunk("data", kSamples)})},
                    BadCase{"ExtraBytesCutShort",
                            Riff({Chunk("fmt ", Truncated(kAdpcm, kAdpcm.size() - 5)), Chunk("data", kSamples)})},
                    BadCase{"FileEndsInFmt", Truncated(Riff({Chunk("fmt ", kPcm16), Chunk("data", kSamples)}), 30)},
                    BadCase{"NoData", Riff({Chunk("fmt ", kPcm16), Chunk("LIST", {1, 2})})},
                    // "data" beyond the end the RIFF chunk states is outside it.
                    BadCase{"DataOutsideRiff", [] {
                                // The RIFF size is settled here, for the format chunk alone; the
                                // bytes appended next don't change it.
                                Bytes f = Riff({Chunk("fmt ", kPcm16)});
                                Append(f, Chunk("data", kSamples));
                                return f;
                            }()}),
    [](const testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

// The open wave keeps its read position between calls. Of 8 bytes the first call takes 5, the
// second gets the 3 that are left although it asks for 100, and the third gets 0. The LIST chunk
// behind the samples holds nines, which would turn up in the buffer if a read ran on.
TEST(WaveFile, ReadsNoFurtherThanTheDataChunk) {
    const Bytes file = Riff({Chunk("fmt ", kPcm16), Chunk("data", kSamples), Chunk("LIST", {9, 9, 9, 9})});
    std::optional<audio::WaveFile> wave = audio::OpenWaveBytes(file.data(), file.size());
    ASSERT_TRUE(wave);
    // The filler differs from the samples and from the LIST bytes, so byte 8 still holding it
    // proves that nothing was written past the samples.
    Bytes read(100, 0xEE);
    EXPECT_EQ(audio::ReadWaveData(*wave, 5, read.data()), 5u);
    EXPECT_EQ(audio::ReadWaveData(*wave, 100, read.data() + 5), 3u);
    EXPECT_EQ(audio::ReadWaveData(*wave, 100, read.data() + 8), 0u);
    EXPECT_EQ(Bytes(read.begin(), read.begin() + 8), kSamples);
    EXPECT_EQ(read[8], 0xEE);
}

// Such a file still opens, unlike one whose "data" chunk begins outside the RIFF chunk. dataSize
// keeps the claim, BytesInFile gives what is really there, and a read is bounded by the latter.
TEST(WaveFile, DataLongerThanTheFileReadsShort) {
    Bytes file = Riff({Chunk("fmt ", kPcm16), Chunk("data", kSamples)});
    // The file ends with the 4 size bytes and 8 samples, so the size starts 12 from the end. An
    // odd number of samples would add a pad byte and move it.
    file[file.size() - 12] = 0xFF;  // the "data" size's low byte: 255 bytes claimed, 8 present
    std::optional<audio::WaveFile> wave = audio::OpenWaveBytes(file.data(), file.size());
    ASSERT_TRUE(wave);
    EXPECT_EQ(wave->dataSize, 255u);
    EXPECT_EQ(wave->BytesInFile(), kSamples.size());
    Bytes read(255);
    EXPECT_EQ(audio::ReadWaveData(*wave, read.size(), read.data()), kSamples.size());
}

// The same checks as for a file in memory, on the route through a path.
TEST(WaveFile, OpensFilesOnDisk) {
    TempDir dir;
    const std::string path = dir.Write("clip.wav", Riff({Chunk("fmt ", kAdpcm), Chunk("data", kSamples)}));
    std::string why;
    std::optional<audio::WaveFile> wave = audio::OpenWaveFile(path, why);
    ASSERT_TRUE(wave) << why;
    EXPECT_EQ(wave->format.extra, kAdpcmExtra);
    Bytes read(kSamples.size());
    EXPECT_EQ(audio::ReadWaveData(*wave, read.size(), read.data()), kSamples.size());
    EXPECT_EQ(read, kSamples);
}

// Each refusal says which file and why: a clip that will not sound is
// otherwise a silent mystery.
TEST(WaveFile, RefusalsNameTheFileAndTheFault) {
    // The FIFO has no writer. A plain open for reading would wait for one, so a reader that
    // doesn't refuse it in time hangs this test instead of failing it.
    TempDir dir;
    ::mkfifo(dir.File("pipe.wav").c_str(), 0600);
    // Filling the table also writes the files: File only makes a path, Write creates the file too.
    // That is why missing.wav stays missing. The fault is a piece of text expected somewhere in
    // the message.
    struct Case {
        std::string path;
        const char* fault;
    } const cases[] = {
        {dir.File("missing.wav"), "ENOENT"},
        {dir.File("pipe.wav"), "FIFO"},
        {dir.Write("empty.wav", {}), "empty"},
        {dir.Write("text.wav", Bytes(20, 'x')), "not a RIFF WAVE"},
        {dir.Write("nofmt.wav", Riff({Chunk("data", kSamples)})), "fmt "},
        {dir.Write("nodata.wav", Riff({Chunk("fmt ", kPcm16)})), "data"},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so a message left from the case before can't satisfy the search.
        std::string why;
        EXPECT_FALSE(audio::OpenWaveFile(c.path, why)) << c.path;
        EXPECT_NE(why.find(c.fault), std::string::npos) << c.path << ": " << why;
    }
}

}  // namespace

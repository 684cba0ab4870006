// FFmpeg's log as the application lets it through: warnings and errors only, at most ten lines a
// second on standard error, however fast FFmpeg complains.
#include "videoconsole/preview/CambrelPreviewAddress.h"

extern "C" {
#include <libavutil/log.h>
}

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <vector>
#include <unistd.h>

// Feeds made-up times to the budget, so the counts do not depend on how fast the test runs. Times
// are in milliseconds.
TEST(FfmpegLogBudget, LetsTenLinesASecondThroughAndCountsTheRest)
{
    struct Case
    {
        const char* what;
        std::vector<std::int64_t> times;
        int admitted;
        std::uint64_t dropped;
    };
    // All 25 lines fall in one second: 10 pass and 15 are dropped.
    std::vector<std::int64_t> burst(25, 5000);
    // Times run from 5000 to 6950. The 20 lines before 6000 give 10 passed, and the 20 from 6000
    // on give another 10, which makes 20 passed and 20 dropped.
    std::vector<std::int64_t> twoSeconds;
    for (int i = 0; i < 40; ++i)
        twoSeconds.push_back(5000 + i * 50); // 20 a second for two seconds
    // At 150 ms apart, at most 7 lines fall in one second, so the limit of 10 is never reached.
    std::vector<std::int64_t> slow;
    for (int i = 0; i < 30; ++i)
        slow.push_back(5000 + i * 150);
    const Case cases[] = {
        { "a burst in one moment", burst, 10, 15 },
        { "twenty a second", twoSeconds, 20, 20 },
        { "fewer than ten a second", slow, 30, 0 },
    };
    for (const auto& c : cases)
    {
        CambrelPreview::LogLineBudget budget;
        int admitted = 0;
        for (auto t : c.times)
            admitted += budget.admit(t) ? 1 : 0;
        EXPECT_EQ(admitted, c.admitted) << c.what;
        EXPECT_EQ(budget.dropped(), c.dropped) << c.what;
        EXPECT_EQ(budget.takeDroppedReport(), c.dropped) << c.what;
        EXPECT_EQ(budget.takeDroppedReport(), 0u) << c.what << ": a report is given once";
    }
}

TEST(FfmpegLogBudget, AClockThatGoesBackStartsANewSecond)
{
    CambrelPreview::LogLineBudget budget;
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(budget.admit(10'000));
    EXPECT_FALSE(budget.admit(10'000));
    // Time has gone back by a second. If the budget waited for a full second after 10,000, it
    // would stay shut until the clock caught up.
    EXPECT_TRUE(budget.admit(9'000));
}

// Standard error, while it lives, goes to a file that the test reads back.
class CapturedStandardError
{
public:
    CapturedStandardError()
    {
        // Anything still buffered belongs to the old standard error and has to leave before the
        // descriptor is switched.
        std::fflush(stderr);
        // mkstemp writes the chosen name over the X's, so this must be a writable array.
        char name[] = "/tmp/tessiv-stderr-XXXXXX";
        fd = mkstemp(name);
        path = name;
        saved = dup(STDERR_FILENO);
        dup2(fd, STDERR_FILENO);
    }
    ~CapturedStandardError()
    {
        restore();
        close(fd);
        unlink(path.c_str());
    }
    std::string text()
    {
        restore();
        std::string out;
        char buffer[4096];
        // Descriptor 2 was a duplicate of `fd` and shares its file position, which stands at the
        // end after the writing.
        lseek(fd, 0, SEEK_SET);
        for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
            out.append(buffer, (size_t) n);
        return out;
    }

private:
    // Called by both text() and the destructor; `saved` set to -1 makes the second call do
    // nothing. The flush comes before the switch so that buffered lines still reach the file.
    void restore()
    {
        if (saved < 0)
            return;
        std::fflush(stderr);
        dup2(saved, STDERR_FILENO);
        close(saved);
        saved = -1;
    }
    int fd = -1;
    int saved = -1;
    std::string path;
};

TEST(FfmpegLog, AFloodOfComplaintsReachesStandardErrorAtTenLinesASecondAndNothingBelowAWarning)
{
    CambrelPreview::installLogFilter();
    const int previousLevel = av_log_get_level();
    // The level is opened wide so that FFmpeg's own setting does not hold back the debug lines,
    // and their absence is due to the installed filter.
    av_log_set_level(AV_LOG_TRACE);
    CapturedStandardError captured;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 5000; ++i)
    {
        av_log(nullptr, AV_LOG_ERROR, "damaged packet %d\n", i);
        av_log(nullptr, AV_LOG_DEBUG, "debug detail %d\n", i);
    }
    // Whole seconds, rounded up past the end: 2300 ms gives 3, and the bound below is then 40
    // lines.
    const auto seconds = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count() / 1000 + 1;
    const auto text = captured.text();
    av_log_set_level(previousLevel);

    int errors = 0, debug = 0;
    for (size_t at = 0; (at = text.find("damaged packet", at)) != std::string::npos; ++at)
        ++errors;
    for (size_t at = 0; (at = text.find("debug detail", at)) != std::string::npos; ++at)
        ++debug;
    EXPECT_GE(errors, 1);
    // Ten a second in every second the flood took, counted from its first line.
    EXPECT_LE(errors, 10 * (seconds + 1));
    EXPECT_EQ(debug, 0) << "below a warning, nothing reaches standard error";
}

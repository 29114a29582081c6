// Checks what the window's sound was asked to play in the world run (world.scn, played by
// haulroad-play with --sound-log under a virtual display): the lines of world-sounds.log.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Line {
    double time = 0;
    std::string output, what, call;  // "world" or "game"; the clip (or "-"); start, pitch, once, stop
    std::vector<std::string> rest;
};

std::vector<Line> readLog(const std::string& file) {
    std::vector<Line> lines;
    std::ifstream in(file);
    for (std::string text; std::getline(in, text);) {
        std::istringstream words(text);
        Line l;
        words >> l.time >> l.output >> l.what >> l.call;
        for (std::string w; words >> w;) l.rest.push_back(w);
        lines.push_back(std::move(l));
    }
    return lines;
}

// The number after `key` in the line's words (0 when it has none).
double valueOf(const Line& l, const std::string& key) {
    for (std::size_t i = 0; i + 1 < l.rest.size(); ++i)
        if (l.rest[i] == key) return std::stod(l.rest[i + 1]);
    return 0;
}

class WorldSoundLog : public ::testing::Test {
  protected:
    void SetUp() override {
        log = readLog("world-sounds.log");
        ASSERT_FALSE(log.empty()) << "world-sounds.log was not written by the window's world run";
    }
    int count(const std::string& what, const std::string& call) const {
        int n = 0;
        for (const Line& l : log) n += l.output == "world" && l.what == what && l.call == call ? 1 : 0;
        return n;
    }
    std::vector<Line> log;
};

TEST_F(WorldSoundLog, TheEnginesPitchRisesAsTheTruckSpeedsUp) {
    // From its start in the first level to the pick-up stand, where the truck stands still again.
    std::size_t start = log.size();
    for (std::size_t i = 0; i < log.size() && start == log.size(); ++i)
        if (log[i].what == "engine" && log[i].call == "start") start = i;
    ASSERT_LT(start, log.size()) << "the engine's drone never started";
    const double first = valueOf(log[start], "pitch");
    std::vector<double> pitches;
    for (std::size_t i = start + 1; i < log.size() && log[i].time < log[start].time + 3; ++i)
        if (log[i].output == "world" && log[i].call == "pitch" && !log[i].rest.empty())
            pitches.push_back(std::stod(log[i].rest[0]));  // "T world - pitch P"
    ASSERT_GE(pitches.size(), 5u) << "the pitch did not follow the speed while the truck sped up";
    for (std::size_t i = 1; i < 5; ++i)
        EXPECT_GT(pitches[i], pitches[i - 1]) << "pitch change " << i << " while speeding up went down";
    double highest = first;
    for (double p : pitches) highest = std::max(highest, p);
    EXPECT_GT(highest, first + 0.3) << "standing " << first << ", at most " << highest;
}

TEST_F(WorldSoundLog, OneSplashWhenTheTruckGoesIntoThePond) {
    EXPECT_EQ(count("splash", "once"), 1);
    // The truck was loaded at the stand on its way there.
    EXPECT_GE(count("load", "once"), 1);
}

TEST_F(WorldSoundLog, TheCountdownWarnsOnceFromElevenSecondsToTen) {
    // The run sets the countdown to 0:11 and stops as it shows 0:10: the warning is due at 0:10
    // alone (none at 0:11, and 0:09 is not reached).
    EXPECT_EQ(count("warning", "once"), 1);
}

}  // namespace

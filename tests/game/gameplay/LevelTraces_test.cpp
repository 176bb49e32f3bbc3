// Plays every shipped level in every edition over a few seeds with a fixed,
// seeded policy and compares a digest of each whole run (every step's state)
// and whether it was won against a committed table. A change that should not
// change the rules must leave every row as it is.
//
//   QOR_TRACE_DIR=<folder>    also writes each run's steps and a win table there
//   QOR_TRACE_WRITE=<file>    writes the table anew instead of comparing
//   QOR_TRACE_SEEDS=<n>       seeds per level (the table holds 2)
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game/gameplay/gcBoard.h"
#include "game/gameplay/gcGameplay.h"
#include "game/gameplay/gcLevelDriver.h"
#include "game/gameplay/gcScoreText.h"
#include "game/shell/gPlayer_Solitaire.h"
#include "game/testing/gcTestWorld.h"

namespace {

using QOR::gcMove;

constexpr int kPacks = 6;
constexpr int kLevels = 10;
// Fewer seeds than a full recording (QOR_TRACE_SEEDS=8) so that the test stays quick.
uint32_t Seeds() {
  const char* seeds = std::getenv("QOR_TRACE_SEEDS");
  return seeds ? static_cast<uint32_t>(std::atoi(seeds)) : 2u;
}
constexpr float kFrameSeconds = 0.125f;
constexpr int kMaxSteps = 120;
const char* const kEditions[] = {"pair", "chain", "bowling"};

std::string TablePath() { return std::string(QOR_TEST_SOURCE_DIR) + "/tests/game/gameplay/fixtures/level_traces.txt"; }

uint64_t Fnv(uint64_t hash, const std::string& text) {
  for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
  return (hash ^ '\n') * 1099511628211ull;
}

// A small generator of the test's own, so that the policy's choices do not
// depend on a library's distributions.
struct Policy {
  uint64_t state;
  explicit Policy(uint64_t seed) : state(seed * 6364136223846793005ull + 1442695040888963407ull) {}
  uint32_t Next(uint32_t bound) {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<uint32_t>((state >> 33) % bound);
  }
  // Mostly a removal when there is one; else any move but undo; now and then an undo.
  gcMove Choose(const std::vector<gcMove>& moves) {
    std::vector<gcMove> removals, others;
    const gcMove* undo = nullptr;
    for (const gcMove& m : moves) {
      if (m.kind == gcMove::kPair || m.kind == gcMove::kChain)
        removals.push_back(m);
      else if (m.kind == gcMove::kUndo)
        undo = &m;
      else
        others.push_back(m);
    }
    const uint32_t roll = Next(100);
    if (undo && roll >= 96) return *undo;
    if (!removals.empty() && roll < 75) return removals[Next(static_cast<uint32_t>(removals.size()))];
    if (others.empty()) return removals.empty() ? *undo : removals.front();
    return others[Next(static_cast<uint32_t>(others.size()))];
  }
};

std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

struct Row {
  std::string edition;
  int pack = 0;
  int level = 0;
  uint32_t seed = 0;
  std::string digest;
  int won = 0;
  std::string Key() const {
    return edition + " " + std::to_string(pack) + " " + std::to_string(level) + " " + std::to_string(seed);
  }
};

// One run: the lines of every step (the driver's step record and the score
// text of the throws so far) and whether every special card went.
struct LevelRun {
  std::vector<std::string> lines;
  bool won = false;
};

LevelRun PlayOne(QOR::gcTestWorld& world, QOR::gcLevelDriver& driver, const QOR::gPlist& startCounters, int pack, int level,
            uint32_t seed) {
  LevelRun run;
  world.Player().GetPlist() = startCounters;
  char key[64];
  std::snprintf(key, sizeof key, "Pack%02d level%02d.xml", pack + 1, level + 1);
  driver.SetLogging(true);
  auto scoreText = [&driver] {
    QOR::gcBoard* board = driver.Gameplay().GetBoard();
    std::vector<uint32_t> throws;
    for (int32_t pins : board->GetThrows()) throws.push_back(static_cast<uint32_t>(std::max(0, pins)));
    return Narrow(QOR::FormatBowlingScore(throws, static_cast<uint32_t>(std::max(0, board->GetSpecialCount())), L" "));
  };
  if (!driver.Load(key, seed, pack, level)) {
    run.lines.push_back("no level");
    return run;
  }
  std::vector<std::string> texts = {scoreText()};
  Policy policy(seed * 977u + static_cast<uint32_t>(pack * 10 + level));
  for (int step = 0; step < kMaxSteps && !driver.IsEnded(); ++step) {
    const std::vector<gcMove> moves = driver.ListMoves();
    if (moves.empty()) break;
    driver.Play(policy.Choose(moves));
    texts.push_back(scoreText());
  }
  const std::vector<std::string>& log = driver.GetLog();
  for (size_t i = 0; i < log.size(); ++i) run.lines.push_back(log[i] + (i < texts.size() ? "\t" + texts[i] : ""));
  QOR::gcBoard* board = driver.Gameplay().GetBoard();
  run.won = driver.IsEnded() && board->GetRemovedSpecialCount() == board->GetSpecialCount();
  return run;
}

std::vector<Row> ReadTable() {
  std::vector<Row> rows;
  std::ifstream in(TablePath());
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    Row row;
    fields >> row.edition >> row.pack >> row.level >> row.seed >> row.digest >> row.won;
    rows.push_back(row);
  }
  return rows;
}

TEST(LevelTraces, EveryShippedLevelPlaysAsRecorded) {
  const char* dumpDir = std::getenv("QOR_TRACE_DIR");
  const char* writeTable = std::getenv("QOR_TRACE_WRITE");
  std::vector<Row> rows;
  std::map<std::string, std::pair<int, int>> wins;  // "edition pack level": won, runs
  for (const char* edition : kEditions) {
    auto world = std::make_unique<QOR::gcTestWorld>([&](QOR::gcTestWorldOptions& o) {
      o.edition = edition;
      o.fixturePacks = false;
    });
    ASSERT_TRUE(world->Ok()) << world->Error();
    auto gameplay = std::make_unique<QOR::gcGameplay>(&world->Sheet());
    gameplay->Prepare();
    auto driver = std::make_unique<QOR::gcLevelDriver>(*gameplay);
    driver->SetFrameSeconds(kFrameSeconds);
    QOR::gPlayer_Solitaire& player = world->Player();
    player.SetCounter("player_joker_amount", 3);
    player.SetCounter("player_shuffle_amount", 3);
    player.SetCounter("player_undo_amount", 5);
    const QOR::gPlist startCounters = player.GetPlist();
    for (int pack = 0; pack < kPacks; ++pack)
      for (int level = 0; level < kLevels; ++level)
        for (uint32_t seed = 1; seed <= Seeds(); ++seed) {
          const LevelRun run = PlayOne(*world, *driver, startCounters, pack, level, seed);
          uint64_t hash = 1469598103934665603ull;
          for (const std::string& line : run.lines) hash = Fnv(hash, line);
          char digest[17];
          std::snprintf(digest, sizeof digest, "%016llx", static_cast<unsigned long long>(hash));
          Row row{edition, pack + 1, level + 1, seed, digest, run.won ? 1 : 0};
          rows.push_back(row);
          auto& [won, runs] = wins[std::string(edition) + " " + std::to_string(pack + 1) + " " +
                                   std::to_string(level + 1)];
          won += row.won;
          ++runs;
          if (dumpDir) {
            std::filesystem::create_directories(dumpDir);
            std::ofstream out(std::string(dumpDir) + "/" + edition + "-" + std::to_string(pack + 1) + "-" +
                              std::to_string(level + 1) + "-" + std::to_string(seed) + ".jsonl");
            for (const std::string& line : run.lines) out << line << '\n';
          }
        }
    driver.reset();
    gameplay.reset();
    world.reset();
  }
  if (dumpDir) {
    std::ofstream out(std::string(dumpDir) + "/win_rates.txt");
    out << "# edition pack level won/seeds\n";
    for (const auto& [key, count] : wins) out << key << ' ' << count.first << '/' << count.second << '\n';
  }
  if (writeTable) {
    std::ofstream out(writeTable);
    out << "# Each shipped level played by a seeded policy (tests/game/gameplay/LevelTraces_test.cpp):\n"
        << "# edition pack level seed digest-of-every-step won\n";
    for (const Row& row : rows) out << row.Key() << ' ' << row.digest << ' ' << row.won << '\n';
    return;
  }
  const std::vector<Row> expected = ReadTable();
  ASSERT_EQ(expected.size(), rows.size()) << "the table " << TablePath() << " has another set of runs";
  int differing = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(expected[i].Key(), rows[i].Key());
    if (expected[i].digest != rows[i].digest || expected[i].won != rows[i].won) {
      if (++differing <= 10)
        ADD_FAILURE() << rows[i].Key() << ": recorded " << expected[i].digest << " won " << expected[i].won
                      << ", now " << rows[i].digest << " won " << rows[i].won;
    }
  }
  EXPECT_EQ(differing, 0) << "runs that play otherwise than recorded (QOR_TRACE_DIR dumps every step)";
}

}  // namespace

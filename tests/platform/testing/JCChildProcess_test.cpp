// A started program's memory as the benchmarks read it from outside: its peak
// resident memory and its resident memory now, apart once it has given back a
// large block.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/platform/testing/JCChildProcess.h"

namespace QOR {
namespace {

TEST(JCChildProcess, ReadsThePeakAndTheResidentMemoryApart) {
  // 96 MB touched and freed (a block that large is mapped apart and given
  // back), then the program waits to be ended.
  JCChildProcess child;
  std::string error;
  ASSERT_TRUE(child.Start({"python3", "-c", "b = bytearray(96 << 20)\nb = None\nimport time\ntime.sleep(120)\n"},
                          error))
      << error;
  double peak = 0;
  double resident = 0;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  do {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // the rate the memory is read at
    peak = child.PeakMemoryMB();
    resident = child.ResidentMemoryMB();
  } while (!(peak >= 96.0 && resident > 0.0 && resident < peak - 64.0) && std::chrono::steady_clock::now() < end);
  EXPECT_GE(peak, 96.0);
  EXPECT_GT(resident, 0.0);
  EXPECT_LT(resident, peak - 64.0) << "the block was given back: the resident memory is not the peak";
  child.Kill();
}

}  // namespace
}  // namespace QOR

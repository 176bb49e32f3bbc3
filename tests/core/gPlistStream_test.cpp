// gPlist saved to and loaded from the engine's binary stream.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "engine/core/JCBinaryStream.h"
#include "engine/core/gPlist.h"

using namespace QOR;

namespace {

std::string TempFile(const char* name) {
  // Each test uses a fixed name, so a rerun overwrites the file left by an earlier one.
  return (std::filesystem::temp_directory_path() / (std::string("qor_plist_stream_") + name)).string();
}

TEST(gPlistStream, SaveThenLoadKeepsEveryValue) {
  gPlist plist;
  plist.SetInt("int", -3);
  plist.SetBool("bool", true);
  plist.SetString("text", "ünïcödé");
  plist.Entries()["real"] = gAny(2.5);
  // A nested dictionary, an array and raw data cover the container kinds as well as the scalars.
  plist.Entries()["dict"] = gAny(gDict{{"inner", gAny(int32_t{4})}});
  plist.Entries()["array"] = gAny(gArray{gAny("a"), gAny(false)});
  plist.Entries()["data"] = gAny(gData{0, 1, 2});
  const std::string path = TempFile("roundtrip");
  JCBinaryStream out;
  ASSERT_TRUE(out.OpenWrite(path));
  ASSERT_TRUE(plist.SaveToStream(out));
  // The trailing value shows that LoadFromStream reads exactly its own block and leaves the stream
  // at the next item.
  out.WriteInt32(77);  // something after the block
  out.Close();

  JCBinaryStream in;
  ASSERT_TRUE(in.OpenRead(path));
  gPlist back;
  ASSERT_TRUE(back.LoadFromStream(in));
  EXPECT_EQ(in.ReadInt32(), 77);
  in.Close();
  std::filesystem::remove(path);
  EXPECT_EQ(back.GetInt("int"), -3);
  EXPECT_TRUE(back.GetBool("bool"));
  EXPECT_EQ(back.GetString("text"), "ünïcödé");
  // A double placed straight into Entries comes back as a double.
  EXPECT_EQ(*back.Find("real")->As<double>(), 2.5);
  EXPECT_EQ(back.GetDict("dict").GetInt("inner"), 4);
  EXPECT_EQ(back.Find("array")->As<gArray>()->size(), 2u);
  EXPECT_EQ(*back.Find("data")->As<gData>(), (gData{0, 1, 2}));
}

TEST(gPlistStream, ByteCountFirstLittleEndian) {
  gPlist plist;
  const std::string path = TempFile("count");
  JCBinaryStream out;
  ASSERT_TRUE(out.OpenWrite(path));
  plist.SaveToStream(out);
  out.Close();
  std::ifstream file(path, std::ios::binary);
  // The block starts with a 32-bit little-endian byte count, followed by the binary plist, whose
  // header is bplist00.
  unsigned char head[12] = {};
  file.read(reinterpret_cast<char*>(head), 12);
  EXPECT_EQ(head[0], 42);  // an empty dictionary's document is 42 bytes
  EXPECT_EQ(head[1] | head[2] | head[3], 0);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(head + 4), 8), "bplist00");
  std::filesystem::remove(path);
}

TEST(gPlistStream, ZeroOrOversizedCountIsRefused) {
  const std::string path = TempFile("bad");
  // A count of 0 and a count of 2^30, far past the 4 bytes that follow, must both be refused.
  for (int32_t count : {0, 1 << 30}) {
    {
      JCBinaryStream out;
      ASSERT_TRUE(out.OpenWrite(path));
      out.WriteInt32(count);
      out.WriteInt32(0);
      out.Close();
    }
    JCBinaryStream in;
    ASSERT_TRUE(in.OpenRead(path));
    gPlist plist;
    plist.SetInt("kept", 1);
    try {
      // Each refusal throws runtime_error with the reader's message, and the entries set before
      // must survive it.
      plist.LoadFromStream(in);
      ADD_FAILURE() << "loaded";
    } catch (const std::runtime_error& error) {
      EXPECT_STREQ(error.what(), count == 0 ? "Plist: Empty plist data" : "Out of bounds getRange");
    }
    EXPECT_EQ(plist.GetInt("kept"), 1);
  }
  std::filesystem::remove(path);
}

}  // namespace

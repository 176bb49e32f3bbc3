// gAny and gPlist: typed access, to-text functions, getters' defaults, the
// observer rules and the loads and saves over buffers and XML nodes.
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Plist.h"
#include "engine/core/gPlist.h"

using namespace QOR;

namespace {

TEST(gAny, ReadsBackOnlyAsTheStoredType) {
  // The second argument is the to-text function kept with the value.
  const gAny value(int32_t{5}, TextOfInt);
  ASSERT_NE(value.As<int32_t>(), nullptr);
  EXPECT_EQ(*value.As<int32_t>(), 5);
  // As matches only the exact stored type, so a 32-bit int is unreadable as 64-bit or unsigned.
  EXPECT_EQ(value.As<int64_t>(), nullptr);
  EXPECT_EQ(value.As<uint32_t>(), nullptr);
  EXPECT_EQ(value.As<std::string>(), nullptr);
  EXPECT_TRUE(gAny().Empty());
  EXPECT_EQ(gAny("text").GetStringCopy(), "text");
  // GetStringCopy gives an empty string for a value that is not a string.
  EXPECT_EQ(value.GetStringCopy(), "");
}

TEST(gAny, ToTextFunctions) {
  EXPECT_EQ(gAny(int32_t{-12}, TextOfInt).ToText(), "-12");
  EXPECT_EQ(gAny(uint32_t{4294967295u}, TextOfUInt).ToText(), "4294967295");
  EXPECT_EQ(gAny("abc", TextOfString).ToText(), "abc");
  gAny real(1234567.0);
  EXPECT_EQ(real.ToText(), "");  // made without a function
  // Assign replaces both the value and its to-text function.
  real.Assign(boost::any(1234567.0), TextOfDouble);
  // The double is written with six significant digits, as default stream output does.
  EXPECT_EQ(real.ToText(), "1.23457e+06");
  gAny flag;
  flag.Assign(boost::any(true), TextOfBool);
  EXPECT_EQ(flag.ToText(), "1");
  flag.Assign(boost::any(0.25f), TextOfFloat);
  EXPECT_EQ(flag.ToText(), "0.25");
  // A text function given the wrong type returns an empty string instead of throwing.
  EXPECT_EQ(TextOfInt(gAny("not an int")), "");
  const gAny copy = gAny(int32_t{9}, TextOfInt);
  gAny other = copy;
  EXPECT_EQ(other.ToText(), "9");
  // The copy keeps the same to-text function pointer.
  EXPECT_EQ(other.GetToText(), &TextOfInt);
}

TEST(gPlist, MissingKeysGiveDefaults) {
  const gPlist plist;
  EXPECT_FALSE(plist.GetBool("x"));
  EXPECT_EQ(plist.GetFloat("x"), 0.0f);
  EXPECT_EQ(plist.GetInt("x"), 0);
  EXPECT_EQ(plist.GetString("x"), "");
  EXPECT_EQ(plist.Find("x"), nullptr);
  EXPECT_FALSE(plist.Has("x"));
  // A missing dictionary comes back empty rather than as an error.
  EXPECT_TRUE(plist.GetDict("x").Entries().empty());
}

TEST(gPlist, SetterReplacesTypeAndOtherGettersGiveTheirDefault) {
  gPlist plist;
  plist.SetString("k", "text");
  EXPECT_EQ(plist.GetString("k"), "text");
  plist.SetInt("k", 7);
  EXPECT_EQ(plist.GetInt("k"), 7);
  EXPECT_EQ(plist.GetString("k"), "");  // type mismatch: the getter's default
  EXPECT_FALSE(plist.GetBool("k"));
  plist.SetBool("b", true);
  plist.SetFloat("f", 1.5f);
  EXPECT_TRUE(plist.GetBool("b"));
  EXPECT_EQ(plist.GetFloat("f"), 1.5f);
  // SetInt attaches a to-text function, so the found value prints as "7".
  EXPECT_EQ(plist.Find("k")->ToText(), "7");
}

struct ObserverLog {
  std::vector<std::string> keys;
  // data is the log passed to SetObserver, and key is the entry that was set.
  static void Record(void* data, const char* key) { static_cast<ObserverLog*>(data)->keys.push_back(key); }
};

TEST(gPlist, EverySetterNotifiesOnceAndLoadingNever) {
  ObserverLog log;
  gPlist plist;
  plist.SetObserver(&ObserverLog::Record, &log);
  plist.SetInt("a", 1);
  plist.SetInt("a", 1);  // same value: still notified
  plist.SetBool("b", false);
  plist.SetFloat("c", 2.0f);
  plist.SetString("d", "x");
  EXPECT_EQ(log.keys, (std::vector<std::string>{"a", "a", "b", "c", "d"}));
  const std::string xml = "<plist><dict><key>z</key><integer>1</integer></dict></plist>";
  plist.LoadFromBuffer(xml.data(), xml.size());
  // Still five: the load brought in "z" without a notification.
  EXPECT_EQ(log.keys.size(), 5u);
  EXPECT_EQ(plist.GetInt("z"), 1);
  EXPECT_FALSE(plist.Has("a"));  // loading replaces the content
}

TEST(gPlist, GetDictCopiesWithoutObserver) {
  ObserverLog log;
  const std::string xml =
      "<plist><dict><key>inner</key><dict><key>n</key><integer>4</integer></dict></dict></plist>";
  gPlist plist;
  plist.LoadFromBuffer(xml.data(), xml.size());
  plist.SetObserver(&ObserverLog::Record, &log);
  // GetDict returns a copy with no observer, so changing it neither notifies anyone nor alters the
  // parent.
  gPlist inner = plist.GetDict("inner");
  EXPECT_EQ(inner.GetInt("n"), 4);
  inner.SetInt("n", 5);
  EXPECT_TRUE(log.keys.empty());
  EXPECT_EQ(plist.GetDict("inner").GetInt("n"), 4);
}

// Regression: a plain copy kept the original's observer, so a change to the copy
// told the original's owner that its dictionary had changed.
TEST(gPlist, CopiesAndMovesCarryNoObserver) {
  struct Way {
    const char* name;
    // Each way turns the observed original into a new gPlist.
    gPlist (*copy)(gPlist& original);
  };
  const Way ways[] = {
      {"copy construction", [](gPlist& original) { return gPlist(original); }},
      {"copy assignment",
       [](gPlist& original) {
         gPlist copy;
         copy = original;
         return copy;
       }},
      {"move construction", [](gPlist& original) { return gPlist(std::move(original)); }},
      {"move assignment",
       [](gPlist& original) {
         gPlist copy;
         copy = std::move(original);
         return copy;
       }},
      {"copy in a vector", [](gPlist& original) { return std::vector<gPlist>{original}.front(); }},
  };
  for (const Way& way : ways) {
    ObserverLog log;
    gPlist original;
    original.SetInt("n", 1);
    original.SetObserver(&ObserverLog::Record, &log);
    // However the copy is made, sets on it must reach no observer.
    gPlist copy = way.copy(original);
    EXPECT_EQ(copy.GetInt("n"), 1) << way.name;
    copy.SetInt("n", 2);
    copy.SetString("t", "x");
    EXPECT_TRUE(log.keys.empty()) << way.name;
  }
}

TEST(gPlist, AssignedEntriesKeepTheTargetsOwnObserver) {
  ObserverLog sourceLog;
  ObserverLog targetLog;
  gPlist source;
  source.SetInt("n", 1);
  source.SetObserver(&ObserverLog::Record, &sourceLog);
  gPlist target;
  target.SetObserver(&ObserverLog::Record, &targetLog);
  // Assignment takes the source's entries, but the target keeps its own observer.
  target = source;
  EXPECT_EQ(target.GetInt("n"), 1);
  target.SetInt("n", 3);
  EXPECT_EQ(targetLog.keys, std::vector<std::string>{"n"});
  EXPECT_TRUE(sourceLog.keys.empty());
  EXPECT_EQ(source.GetInt("n"), 1);
  // Even after a fresh gPlist is assigned, the target's observer stays in place, so the next set
  // is logged.
  target = gPlist();
  target.SetBool("b", true);
  EXPECT_EQ(targetLog.keys, (std::vector<std::string>{"n", "b"}));
}

TEST(gPlist, FloatComesBackAsDoubleFromEitherForm) {
  gPlist plist;
  plist.SetFloat("f", 0.5f);
  pugi::xml_document document;
  plist.SaveToXml(document.append_child("plist"));
  gPlist fromXml;
  ASSERT_TRUE(fromXml.LoadFromXml(document.child("plist")));
  // The value saved as a float loads back from XML as a double, and GetFloat gives its default for
  // a double.
  EXPECT_EQ(fromXml.GetFloat("f"), 0.0f);  // held as double now
  EXPECT_EQ(*fromXml.Find("f")->As<double>(), 0.5);

  // Entries written straight to a binary plist and read back also come out as a double.
  const std::vector<uint8_t> bytes = Plist::WriteBinaryDocument(gAny(plist.Entries()));
  gPlist fromBinary;
  fromBinary.LoadFromBuffer(bytes.data(), bytes.size());
  EXPECT_EQ(*fromBinary.Find("f")->As<double>(), 0.5);
}

TEST(gPlist, SaveToXmlWritesVersionAndKeyOrder) {
  gPlist plist;
  plist.SetInt("b", 2);
  plist.SetString("a", "x");
  plist.SetBool("c", true);
  pugi::xml_document document;
  pugi::xml_node root = document.append_child("root");
  // SaveToXml adds version="1.0" to the given node and writes the keys sorted, not in the order
  // they were set.
  ASSERT_TRUE(plist.SaveToXml(root));
  std::ostringstream out;
  root.print(out, "", pugi::format_raw);
  EXPECT_EQ(out.str(),
            "<root version=\"1.0\"><dict><key>a</key><string>x</string><key>b</key><integer>2</integer>"
            "<key>c</key><true/></dict></root>");
  gPlist back;
  ASSERT_TRUE(back.LoadFromXml(root));
  EXPECT_EQ(back.GetString("a"), "x");
  EXPECT_EQ(back.GetInt("b"), 2);
  EXPECT_TRUE(back.GetBool("c"));
  // A null node is refused with false, not with an exception.
  EXPECT_FALSE(back.LoadFromXml(pugi::xml_node()));
}

TEST(gPlist, FailedLoadKeepsTheEntriesAndRaises) {
  gPlist plist;
  plist.SetInt("kept", 1);
  const std::string broken = "<plist><dict><key>x</key></dict></plist>";
  // A key with no value and a null buffer both throw, and the entries set before them stay.
  EXPECT_THROW(plist.LoadFromBuffer(broken.data(), broken.size()), std::runtime_error);
  EXPECT_THROW(plist.LoadFromBuffer(nullptr, 0), std::runtime_error);
  EXPECT_EQ(plist.GetInt("kept"), 1);
}

}  // namespace

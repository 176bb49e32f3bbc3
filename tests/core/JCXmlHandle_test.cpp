#include "engine/core/JCXmlHandle.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <memory>
#include <string>
#include <utility>

#include "engine/core/JCStatus.h"
#include "tests/core/ResourceFixture.h"

namespace {

using namespace QOR;

constexpr const char* kFonts = "data/share/font fonts.xml";

class JCXmlHandleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    repository_ = std::make_unique<JCResourceRepository>();
    ASSERT_EQ(repository_->AddRepository(""), kStatusOk);
    ASSERT_EQ(repository_->AddRepository("data/share/font"), kStatusOk);
  }
  void TearDown() override { repository_.reset(); }

  // Users of the entry behind the key; -1 when the key names no entry.
  int Users(const std::string& key) {
    const JCResourceEntry* entry = repository_->FindEntry(key);
    return entry ? entry->useCount : -1;
  }

  qor_test::ResourceFolder folder_;
  std::unique_ptr<JCResourceRepository> repository_;
};

// A handle holds one use while it lives, whichever way its scope is left.
TEST_F(JCXmlHandleTest, HoldsOneUseUntilItGoes) {
  auto read = [&](bool leaveEarly) -> std::string {
    const JCXmlHandle document(repository_.get(), kFonts);
    EXPECT_EQ(Users(kFonts), 1);
    if (leaveEarly) return "early";
    return document->child("fonts").child("font").attribute("name").value();
  };
  EXPECT_EQ(read(false), "big");
  EXPECT_EQ(Users(kFonts), 0);
  EXPECT_EQ(read(true), "early");
  EXPECT_EQ(Users(kFonts), 0);
  EXPECT_EQ(repository_->ReleaseUnused(), 1);
}

// Moving hands the one use over; Reset gives it back at once.
TEST_F(JCXmlHandleTest, MoveAndReset) {
  JCXmlHandle first(repository_.get(), kFonts);
  ASSERT_TRUE(first);
  pugi::xml_document* document = first.get();
  JCXmlHandle second(std::move(first));
  EXPECT_FALSE(first);  // NOLINT(bugprone-use-after-move): a moved-from handle is empty
  EXPECT_EQ(second.get(), document);
  EXPECT_EQ(Users(kFonts), 1);

  JCXmlHandle third;
  third = std::move(second);
  EXPECT_EQ(third.get(), document);
  EXPECT_EQ(Users(kFonts), 1);
  third = JCXmlHandle(repository_.get(), kFonts);  // the old use goes, the new one stays
  EXPECT_EQ(Users(kFonts), 1);
  third.Reset();
  EXPECT_FALSE(third);
  EXPECT_EQ(Users(kFonts), 0);
  third.Reset();  // nothing more to give back
  EXPECT_EQ(Users(kFonts), 0);
}

// An empty handle gives back nothing, so it never takes another reader's use.
TEST_F(JCXmlHandleTest, EmptyHandlesReleaseNothing) {
  const JCXmlHandle kept(repository_.get(), kFonts);
  ASSERT_EQ(Users(kFonts), 1);
  {
    const JCXmlHandle noRepository(nullptr, kFonts);
    const JCXmlHandle missing(repository_.get(), "data/share/font none.xml");
    const JCXmlHandle broken(repository_.get(), "data/share/font broken.xml");
    EXPECT_FALSE(noRepository);
    EXPECT_FALSE(missing);
    EXPECT_FALSE(broken);
  }
  EXPECT_EQ(Users(kFonts), 1);
  EXPECT_TRUE(kept);
}

}  // namespace

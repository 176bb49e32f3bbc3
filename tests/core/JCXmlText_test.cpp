#include "engine/core/JCXmlText.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string>

#include "engine/core/JCResourceRepository.h"
#include "engine/core/JCStatus.h"
#include "engine/core/gPlist.h"
#include "tests/core/ResourceFixture.h"

namespace {

using namespace QOR;
using qor_test::ResourceFolder;

// The bytes of an ASCII text in UTF-16, little-endian, after its byte-order mark.
std::string Utf16(const std::string& ascii) {
  std::string out = "\xFF\xFE";
  for (const char c : ascii) out += std::string{c, '\0'};
  return out;
}

// A file of the data tree is read through the repository as every reader of
// configuration and window files reads it: a document in any encoding the
// reader decodes is taken, with the characters the file means; a file with a
// character no XML text may hold, however it is spelled, is refused whole.
TEST(JCXmlText, ReadsEveryEncodingAndRefusesEveryForbiddenCharacterAfterDecoding) {
  struct Case {
    const char* name;
    std::string bytes;
    bool taken;
    const char* attribute;  // the attribute "a" of the document element, as UTF-8, when taken
    const char* text;       // its text, when taken
  };
  const Case cases[] = {
      {"latin1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<r a=\"caf\xE9\">\xC5sa \xFF</r>", true,
       "caf\xC3\xA9", "\xC3\x85sa \xC3\xBF"},
      {"utf16", Utf16("<r a=\"x\">&#233;</r>"), true, "x", "\xC3\xA9"},
      {"references", "<r a=\"&#x41;&#233;&#x1F0A1;\">&lt;&#9;&#xD7FF;&#xE000;&#x10FFFF;</r>", true,
       "A\xC3\xA9\xF0\x9F\x82\xA1", "<\t\xED\x9F\xBF\xEE\x80\x80\xF4\x8F\xBF\xBF"},
      {"not references", "<r a=\"&#;&#65\">&#x;&#X41;&#xZZ;</r>", true, "&#;&#65", "&#x;&#X41;&#xZZ;"},
      {"cdata", "<r a=\"b\"><![CDATA[&#1;]]></r>", true, "b", "&#1;"},
      {"utf8", "\xEF\xBB\xBF<r a=\"\xC3\xA9\">\xF0\x9F\x82\xA1</r>", true, "\xC3\xA9", "\xF0\x9F\x82\xA1"},
      // Spelled as references.
      {"reference to a control character", "<r a=\"&#1;\"/>", false, "", ""},
      {"reference to nothing", "<r>a&#0;b</r>", false, "", ""},
      {"hex reference to nothing", "<r a=\"a&#x0000;b\"/>", false, "", ""},
      {"reference past the last character", "<r>&#x7FFFFFFF;</r>", false, "", ""},
      {"reference that would wrap round", "<r>&#4294967361;</r>", false, "", ""},
      {"reference to a surrogate", "<r>&#xD800;</r>", false, "", ""},
      {"reference to a non-character", "<r a=\"&#xFFFE;\"/>", false, "", ""},
      {"reference just past the last character", "<r>&#x110000;</r>", false, "", ""},
      // Spelled as bytes.
      {"not UTF-8", "<r a=\"a\xFF\"/>", false, "", ""},
      {"overlong", "<r>\xC0\xAF</r>", false, "", ""},
      {"control character", "<r>a\x01</r>", false, "", ""},
      {"encoded surrogate", "<r>\xED\xA0\x80</r>", false, "", ""},
      {"in a comment", "<!-- \xFF --><r/>", false, "", ""},
      {"latin1 control character", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r a=\"\x02\"/>", false, "", ""},
      {"utf16 control character", Utf16("<r a=\"&#x41;\x01\"/>"), false, "", ""},
      {"utf16 lone surrogate", Utf16("<r a=\"x\"/>").insert(14, "\x00\xD8", 2), false, "", ""},
      {"not XML", "<r>", false, "", ""},
  };
  ResourceFolder folder;
  std::filesystem::create_directories(folder.Path("xml"));
  for (size_t i = 0; i < std::size(cases); ++i) folder.Write("xml/case" + std::to_string(i) + ".xml", cases[i].bytes);
  JCResourceRepository repository;
  ASSERT_EQ(repository.AddGroup("xml"), kStatusOk);
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    pugi::xml_document* document = repository.AcquireXml("xml case" + std::to_string(i) + ".xml");
    ASSERT_EQ(document != nullptr, c.taken);
    pugi::xml_document direct;
    std::string why;
    EXPECT_EQ(ParseXmlDocument(direct, c.bytes.data(), c.bytes.size(), &why), c.taken) << why;
    if (!c.taken) {
      EXPECT_NE(why, "");
      EXPECT_FALSE(direct.first_child());
      continue;
    }
    EXPECT_STREQ(document->document_element().attribute("a").value(), c.attribute);
    EXPECT_STREQ(document->document_element().text().get(), c.text);
  }
}

// The refusal says what and where.
TEST(JCXmlText, TheRefusalNamesThePlace) {
  pugi::xml_document document;
  std::string why;
  const std::string reference = "<Players><player name=\"a&#1;\"/></Players>";
  EXPECT_FALSE(ParseXmlDocument(document, reference.data(), reference.size(), &why));
  EXPECT_EQ(why, "a reference to no XML character (&#1;) in the attribute \"name\" of <player>");
  const std::string latin = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r><k>\x1F</k></r>";
  EXPECT_FALSE(ParseXmlDocument(document, latin.data(), latin.size(), &why));
  EXPECT_EQ(why, "a character that is no XML character in the text of <k>");
  const std::string bytes = "<r>\x01</r>";
  EXPECT_FALSE(ParseXmlDocument(document, bytes.data(), bytes.size(), &why));
  EXPECT_NE(why.find("at byte 3"), std::string::npos) << why;
}

// The property lists of the data tree (the shipped settings, the editions) are
// read the same way: the file's own encoding is taken, a forbidden character
// is a read error.
TEST(JCXmlText, PropertyListsTakeTheirEncodingAndRefuseForbiddenCharacters) {
  const std::string latin =
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><plist><dict><key>k</key><string>\xE9</string></dict></plist>";
  gPlist plist;
  ASSERT_TRUE(plist.LoadFromBuffer(latin.data(), latin.size()));
  EXPECT_EQ(plist.GetString("k"), "\xC3\xA9");
  for (const std::string bad : {"<plist><dict><key>k</key><string>&#1;</string></dict></plist>",
                                "<plist><dict><key>k\xFF</key><string/></dict></plist>"}) {
    SCOPED_TRACE(bad);
    try {
      plist.LoadFromBuffer(bad.data(), bad.size());
      ADD_FAILURE() << "read";
    } catch (const std::runtime_error& error) {
      EXPECT_EQ(std::string(error.what()).rfind("Plist: XML parsed with error a ", 0), 0u) << error.what();
    }
    EXPECT_EQ(plist.GetString("k"), "\xC3\xA9");  // the earlier content stays
  }
}

// What a writer is handed to write loses its forbidden characters, and only those.
TEST(JCXmlText, RemovingLeavesOnlyXmlCharacters) {
  pugi::xml_document document;
  pugi::xml_node root = document.append_child("r");
  root.append_attribute("a").set_value("a\x01" "b\xFF" "c\xC0\xAF" "d\xED\xA0\x80" "e\xEF\xBF\xBE" "f\xC3\xA9\t");
  root.text().set("\x02x\xF0\x9F\x82\xA1");
  EXPECT_EQ(RemoveNonXmlCharacters(document), 7u);
  EXPECT_STREQ(root.attribute("a").value(), "abcdef\xC3\xA9\t");
  EXPECT_STREQ(root.text().get(), "x\xF0\x9F\x82\xA1");
  EXPECT_EQ(RemoveNonXmlCharacters(document), 0u);
  // A text left with blanks alone is no text, as the reader takes blanks.
  pugi::xml_node key = root.append_child("key");
  key.text().set("\n\t\x0F\t");
  EXPECT_EQ(RemoveNonXmlCharacters(document), 1u);
  EXPECT_FALSE(key.first_child());
  // A name that would begin with what no name begins with is still one.
  pugi::xml_node named = root.append_child("\xFF" "1x");
  named.append_attribute("\xFF" "-y").set_value("z");
  EXPECT_EQ(RemoveNonXmlCharacters(document), 2u);
  EXPECT_STREQ(named.name(), "_1x");
  EXPECT_STREQ(named.first_attribute().name(), "_-y");
  std::ostringstream out;
  document.save(out);
  const std::string written = out.str();
  pugi::xml_document again;
  std::string why;
  EXPECT_TRUE(ParseXmlDocument(again, written.data(), written.size(), &why)) << why << written;
}

}  // namespace

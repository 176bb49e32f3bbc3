#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

namespace QOR {

// One row of the string table.
struct JCStringEntry {
  int32_t row = 0;                      // counted from 1 over the rows read
  std::string key = "Value not loaded";   // UTF-8
  std::string text = "Value not loaded";  // UTF-8
};

// The localised texts, read from an Excel-2003 XML workbook ("strings.xml"):
// "Workbook", its "Worksheet", its "Table", and the elements from the first
// "Row" on. A missing key shows the key itself; a missing cell shows
// "Value not loaded".
class JCStringTable {
 public:
  JCStringTable() = default;
  JCStringTable(const JCStringTable&) = delete;
  JCStringTable& operator=(const JCStringTable&) = delete;
  ~JCStringTable() = default;

  // Columns are 1-based cell positions; 0 means the default (1 for the key, 2 for
  // the text). Appends the rows to the entries already there. False when the
  // workbook has no Workbook/Worksheet/Table/Row.
  bool LoadWorkbook(const pugi::xml_node& document, int32_t keyColumn, int32_t valueColumn);
  // Reads the given row element and every element after it.
  void ReadRows(const pugi::xml_node& firstRow);

  // The text of the first entry whose key equals the given one; otherwise the
  // very pointer that was passed.
  const char* Lookup(const char* key) const;
  std::wstring GetWide(const std::string& key) const;
  std::wstring GetWideC(const char* key) const;

  void DeleteEntries();

  int32_t GetEntryCount() const { return entryCount_; }
  int32_t GetKeyColumn() const { return keyColumn_; }
  int32_t GetValueColumn() const { return valueColumn_; }
  const std::vector<std::unique_ptr<JCStringEntry>>& Entries() const { return entries_; }

 private:
  std::vector<std::unique_ptr<JCStringEntry>> entries_;
  int32_t keyColumn_ = 0;
  int32_t valueColumn_ = 0;
  int32_t entryCount_ = 0;
};

}  // namespace QOR

#include "engine/core/JCStringTable.h"

#include <cstring>

namespace QOR {

namespace {

// The first child element with that local name: a spreadsheet program may write
// the workbook's elements with a prefix of their namespace ("ss:Worksheet").
pugi::xml_node ChildByLocalName(const pugi::xml_node& node, const char* name) {
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element) continue;
    const char* full = child.name();
    const char* colon = std::strchr(full, ':');
    if (std::strcmp(colon ? colon + 1 : full, name) == 0) return child;
  }
  return pugi::xml_node();
}

}  // namespace

bool JCStringTable::LoadWorkbook(const pugi::xml_node& document, int32_t keyColumn, int32_t valueColumn) {
  keyColumn_ = keyColumn != 0 ? keyColumn : 1;
  valueColumn_ = valueColumn != 0 ? valueColumn : 2;
  const pugi::xml_node workbook = ChildByLocalName(document, "Workbook");
  const pugi::xml_node table = ChildByLocalName(ChildByLocalName(workbook, "Worksheet"), "Table");
  const pugi::xml_node firstRow = ChildByLocalName(table, "Row");
  if (!firstRow) return false;
  ReadRows(firstRow);
  return true;
}

void JCStringTable::ReadRows(const pugi::xml_node& firstRow) {
  int32_t row = 1;
  for (pugi::xml_node element = firstRow; element; element = element.next_sibling()) {
    if (element.type() != pugi::node_element) continue;
    auto entry = std::make_unique<JCStringEntry>();
    entry->row = row++;
    // Cells count by position; an index attribute that skips positions is not
    // honoured. A cell's text is that of its first child element ("Data").
    int32_t position = 1;
    for (pugi::xml_node cell = element.first_child(); cell; cell = cell.next_sibling()) {
      if (cell.type() != pugi::node_element) continue;
      if (position == keyColumn_ || position == valueColumn_) {
        pugi::xml_node data = cell.first_child();
        while (data && data.type() != pugi::node_element) data = data.next_sibling();
        // A cell that is there but empty (no "Data") is an empty text; only a
        // cell missing from the row keeps "Value not loaded".
        const char* text = data ? data.child_value() : "";
        if (position == keyColumn_) entry->key = text;
        if (position == valueColumn_) entry->text = text;
      }
      ++position;
    }
    entries_.push_back(std::move(entry));
  }
  entryCount_ = static_cast<int32_t>(entries_.size());
}

const char* JCStringTable::Lookup(const char* key) const {
  if (!key) return key;
  const std::size_t length = std::strlen(key);
  for (const auto& entry : entries_) {
    if (entry->key.size() == length && std::memcmp(entry->key.data(), key, length) == 0) return entry->text.c_str();
  }
  return key;
}

std::wstring JCStringTable::GetWide(const std::string& key) const { return GetWideC(key.c_str()); }

std::wstring JCStringTable::GetWideC(const char* key) const {
  const char* text = Lookup(key);
  return text ? pugi::as_wide(text) : std::wstring();
}

void JCStringTable::DeleteEntries() {
  entries_.clear();
  entryCount_ = 0;
}

}  // namespace QOR

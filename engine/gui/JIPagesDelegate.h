#pragma once

#include <cstdint>
#include <memory>

namespace pugi {
class xml_node;
}

namespace QOR {

class JCPagesItem;

// What the window that owns a paged container supplies: its items, made from
// their nodes, and what it hears of clicks, drags and page changes.
class JIPagesDelegate {
 public:
  virtual ~JIPagesDelegate() = default;
  // The item of a layout child (index counts the items made), or null to skip it.
  virtual std::unique_ptr<JCPagesItem> CreateItem(const pugi::xml_node& node, int32_t index) = 0;
  virtual void OnItemClicked(JCPagesItem* /*item*/) {}
  virtual void OnDragStarted() {}
  virtual void OnPageChanged(int32_t /*page*/) {}
};

}  // namespace QOR

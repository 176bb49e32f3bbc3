#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/JCPropertyMap.h"
#include "engine/core/JC_BASE.h"
#include "engine/core/JS_POINT.h"
#include "engine/core/JS_TRANSFORM3.h"
#include "engine/gui/JC_GUI_OBJECT.h"

namespace pugi {
class xml_node;
}

namespace QOR {

class JCStringTable;

// One cell of a paged container: a size, properties and a widget tree whose
// root hangs from the item's transform.
class JCPagesItem : public JC_BASE {
 public:
  JCPagesItem() = default;
  ~JCPagesItem() override;
  JCPagesItem(const JCPagesItem&) = delete;
  JCPagesItem& operator=(const JCPagesItem&) = delete;

  // "size", the "GUI" child (labels localised when a table is given) and the
  // "property" child.
  virtual void Load(const pugi::xml_node& node, const JCStringTable* strings);

  int32_t OnMessage(int32_t message, float a, float b, float c, void* d) override;
  virtual const JCPropertyValue& GetProperty(const std::string& key) const { return properties_.Get(key); }
  virtual void LoadResources();
  virtual void ReleaseResources();
  virtual void Draw();
  virtual void Update() {}
  // -109 when the release took the item (a widget answered, or the pointer
  // lies on the item), else 0.
  virtual int32_t OnPointerUp();
  virtual int32_t OnPointerDown();
  virtual int32_t OnPointerMove();
  virtual void Refresh() {}

  JCGuiTree* GetTree() const { return tree_.get(); }
  const JS_POINT& GetSize() const { return size_; }
  JS_TRANSFORM3& GetTransform() { return transform_; }
  const JCPropertyMap& GetProperties() const { return properties_; }

 protected:
  JS_POINT size_;
  JCPropertyMap properties_;
  std::unique_ptr<JCGuiTree> tree_;
  JS_TRANSFORM3 transform_;
};

}  // namespace QOR

#pragma once

#include <string>

#include "engine/gui/JCWindow_Confirm.h"

namespace QOR {

// A confirm window whose question is filled with a text, e.g. the name of the
// player about to be deleted ("player_confirm_delete").
class SG_WINDOW_CONFIRM_EX : public JCWindow_Confirm {
 public:
  static constexpr const char* kTypeName = "SG_WINDOW_CONFIRM_EX";
  static constexpr size_t kMessageCapacity = 512;
  // Label 2 gets the text it first held, used as a format, filled with `text`.
  void SetMessage(const std::wstring& text);

 private:
  bool hasFormat_ = false;
};

}  // namespace QOR

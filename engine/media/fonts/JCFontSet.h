#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/media/fonts/JCFontText.h"

namespace QOR {

// The game's fonts by name, read from "fonts.xml".
class JCFontSet {
 public:
  static constexpr int kCapacity = 600;

  JCFontSet() = default;
  ~JCFontSet();
  JCFontSet(const JCFontSet&) = delete;
  JCFontSet& operator=(const JCFontSet&) = delete;

  // Reads the entries ("name", "texture", "xml") of the document named by the
  // repository key `path`; an entry lacking one of them, or whose name is in the
  // set already, is skipped. A missing or malformed BMFont file ends the program
  // through the configuration guard. False when "fonts.xml" itself cannot be had.
  bool Load(const std::string& path);
  JCFontText* Find(const std::string& name) const;
  // Gives every font's texture back to the repository; the fonts then draw the
  // renderer's default texture.
  void ReleaseTextures();
  size_t Size() const { return fonts_.size(); }

 private:
  std::map<std::string, std::unique_ptr<JCFontText>> fonts_;
};

}  // namespace QOR

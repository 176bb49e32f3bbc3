#pragma once

#include <stdexcept>
#include <string>

namespace QOR {

// A failure while reading one data file, raised again with the file's resource
// key by code that knows it (the property-list codec's errors do not name the
// file). The text is the original error's, unchanged. When one leaves an engine
// thread, the player is told which file it was (JCThread, JCApplication).
class JCFileError : public std::runtime_error {
 public:
  JCFileError(std::string path, const std::string& text) : std::runtime_error(text), path_(std::move(path)) {}

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace QOR

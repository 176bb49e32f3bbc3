#pragma once

#include <string>
#include <utility>

#include "engine/core/EnsureXmlLoaded.h"
#include "engine/core/JCResourceRepository.h"

namespace pugi {
class xml_document;
}

namespace QOR {

// One use of an XML document of the resource repository, given back when the
// handle goes (or at Reset): every way out of a reader, an early return or a
// failure included, releases what it acquired, and only that. A handle made
// without a repository, or for a key that holds no readable document, is
// empty and releases nothing.
class JCXmlHandle {
 public:
  JCXmlHandle() = default;
  JCXmlHandle(JCResourceRepository* repository, std::string key) : key_(std::move(key)) {
    if (!repository) return;
    document_ = repository->AcquireXml(key_);
    if (document_) repository_ = repository;
  }
  ~JCXmlHandle() { Reset(); }

  JCXmlHandle(const JCXmlHandle&) = delete;
  JCXmlHandle& operator=(const JCXmlHandle&) = delete;
  JCXmlHandle(JCXmlHandle&& other) noexcept
      : repository_(std::exchange(other.repository_, nullptr)),
        document_(std::exchange(other.document_, nullptr)),
        key_(std::move(other.key_)) {}
  JCXmlHandle& operator=(JCXmlHandle&& other) noexcept {
    if (this != &other) {
      Reset();
      repository_ = std::exchange(other.repository_, nullptr);
      document_ = std::exchange(other.document_, nullptr);
      key_ = std::move(other.key_);
    }
    return *this;
  }

  // Gives the document back now; the handle is empty afterwards.
  void Reset() {
    // By key: the document's entry is found at once, where a search by its
    // data walks every entry of the repository.
    if (repository_ && document_) repository_->ReleaseByKey(key_);
    repository_ = nullptr;
    document_ = nullptr;
  }

  pugi::xml_document* get() const { return document_; }
  pugi::xml_document* operator->() const { return document_; }
  pugi::xml_document& operator*() const { return *document_; }
  explicit operator bool() const { return document_ != nullptr; }
  const std::string& key() const { return key_; }

 private:
  JCResourceRepository* repository_ = nullptr;
  pugi::xml_document* document_ = nullptr;
  std::string key_;
};

// The document of a configuration key, which the program cannot run without:
// a missing or malformed one ends the process through the XML guard.
inline JCXmlHandle AcquireConfigXml(JCResourceRepository* repository, const std::string& key) {
  JCXmlHandle document(repository, key);
  EnsureXmlLoaded(document.get(), key);
  return document;
}

}  // namespace QOR

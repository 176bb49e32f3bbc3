#pragma once

#include <string>

namespace pugi {
class xml_document;
}

namespace QOR {

// The guard every reader of a configuration XML file calls after asking the
// repository for the document. A present document: returns at once. A missing
// or malformed one (null): a message box with the path as caption names the
// file, then the process ends with exit status -1 at once, without running
// destructors or exit handlers (the guard may run on the loader thread while
// the main thread still uses the engine's objects).
void EnsureXmlLoaded(const pugi::xml_document* document, const std::string& path);

// The text of that message box.
std::string XmlLoadErrorText(const std::string& path);

}  // namespace QOR

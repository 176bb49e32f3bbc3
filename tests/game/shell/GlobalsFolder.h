#pragma once

// The game's test tree for the globals' tests, with editions that name no
// usable save folder added, a save folder under XDG_DATA_HOME (the caller's,
// when given), and a repository over its main folder and two groups,
// published as the engine's.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/JCEngineGlobals.h"
#include "engine/core/JCFileSystem.h"
#include "engine/core/JCResourceRepository.h"
#include "game/testing/gcTestTree.h"
#include "tests/game/shell/ShellTestFolder.h"

namespace qor_test {

namespace fs = std::filesystem;

class GlobalsFolder {
 public:
  // `home` is the application-data folder (one of its own when empty).
  explicit GlobalsFolder(const std::string& edition, const std::string& home = "") : tree_(edition) {
    EXPECT_EQ(tree_.Error(), "");
    // Editions that name no usable save folder.
    const std::string editionsFile = "data/share/main/other/editions.plist";
    std::string editions = tree_.Read(editionsFile);
    const std::string extra =
        "\t<key>nameless</key>\n\t<dict>\n\t\t<key>product</key>\n\t\t<string>P</string>\n\t</dict>\n"
        "\t<key>climbing</key>\n\t<dict>\n\t\t<key>company</key>\n\t\t<string>..</string>\n"
        "\t\t<key>product</key>\n\t\t<string>P</string>\n\t</dict>\n"
        "\t<key>sells</key>\n\t<dict>\n\t\t<key>company</key>\n\t\t<string>C</string>\n"
        "\t\t<key>product</key>\n\t\t<string>S</string>\n\t\t<key>inapp</key>\n\t\t<string>x.xml</string>\n"
        "\t\t<key>chain</key>\n\t\t<true/>\n\t</dict>\n";
    editions.insert(editions.find("<dict>") + 7, extra);
    tree_.Write(editionsFile, editions);

    home_ = home.empty() ? tree_.Home().string() : home;
    setenv("XDG_DATA_HOME", home_.c_str(), 1);
    QOR::JCFileSystem::Instance().Init(tree_.Root().string());
    repository_.AddMainRepository();
    repository_.AddGroup("data/share/main/other");
    repository_.AddGroup("data/share/image/gui");
    QOR::Repository = &repository_;
  }
  ~GlobalsFolder() { QOR::Repository = nullptr; }
  std::string Home(const std::string& rel = "") const { return home_ + "/" + rel; }
  std::string Resources() const { return tree_.Resources().string(); }
  // Writes a file of the tree's own (the shipped one stays as it is).
  void Write(const std::string& rel, const std::string& bytes) { tree_.Write(rel, bytes); }

 private:
  QOR::gcTestTree tree_;
  QOR::JCResourceRepository repository_;
  std::string home_;
};

}  // namespace qor_test

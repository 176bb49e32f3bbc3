#pragma once

// A working folder with the shipped configuration files, a save folder under
// XDG_DATA_HOME, and a repository published as the engine's.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/JCEngineGlobals.h"
#include "engine/core/JCFileSystem.h"
#include "engine/core/JCResourceRepository.h"
#include "tests/game/shell/ShellTestFolder.h"

namespace qor_test {

namespace fs = std::filesystem;

inline const char* kShippedSettings = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
	<key>archive_password</key>
	<string>secret</string>
	<key>edition</key>
	<string>EDITION</string>
	<key>fullscreen</key>
	<false/>
	<key>lang</key>
	<string>en</string>
	<key>player_hash</key>
	<string></string>
</dict>
</plist>
)";

class GlobalsFolder {
 public:
  // `home` is the application-data folder (one of its own when empty).
  explicit GlobalsFolder(const std::string& edition, const std::string& home = "") {
    const fs::path shipped = fs::path(QOR_TEST_SOURCE_DIR) / "Resources";
    const fs::path res = folder_.Path("Resources");
    for (const char* rel : {"data/share/main/other/editions.plist", "data/share/main/other/ears.xml",
                            "data/share/main/other/cards_faces.xml", "data/share/main/other/resource_list.xml",
                            "data/share/image/gui/ear_tile.png", "data/share/image/gui/ear_line.png",
                            "data/en/strings.xml"}) {
      fs::create_directories((res / rel).parent_path());
      fs::copy_file(shipped / rel, res / rel);
    }
    // Editions that name no usable save folder.
    std::string editions = TempFolder::Read((res / "data/share/main/other/editions.plist").string());
    const std::string extra =
        "\t<key>nameless</key>\n\t<dict>\n\t\t<key>product</key>\n\t\t<string>P</string>\n\t</dict>\n"
        "\t<key>climbing</key>\n\t<dict>\n\t\t<key>company</key>\n\t\t<string>..</string>\n"
        "\t\t<key>product</key>\n\t\t<string>P</string>\n\t</dict>\n"
        "\t<key>sells</key>\n\t<dict>\n\t\t<key>company</key>\n\t\t<string>C</string>\n"
        "\t\t<key>product</key>\n\t\t<string>S</string>\n\t\t<key>inapp</key>\n\t\t<string>x.xml</string>\n"
        "\t\t<key>chain</key>\n\t\t<true/>\n\t</dict>\n";
    editions.insert(editions.find("<dict>") + 7, extra);
    TempFolder::Write((res / "data/share/main/other/editions.plist").string(), editions);
    std::string settings = kShippedSettings;
    settings.replace(settings.find("EDITION"), 7, edition);
    TempFolder::Write((res / "game.plist").string(), settings);

    home_ = home.empty() ? folder_.Path("home") : home;
    setenv("XDG_DATA_HOME", home_.c_str(), 1);
    QOR::JCFileSystem::Instance().Init(folder_.Path());
    repository_.AddMainRepository();
    repository_.AddGroup("data/share/main/other");
    repository_.AddGroup("data/share/image/gui");
    QOR::Repository = &repository_;
  }
  ~GlobalsFolder() {
    QOR::Repository = nullptr;
    unsetenv("XDG_DATA_HOME");
    std::error_code ignored;
    fs::current_path(fs::temp_directory_path(), ignored);
  }
  std::string Home(const std::string& rel = "") const { return home_ + "/" + rel; }
  std::string Resources() const { return folder_.Path("Resources"); }

 private:
  TempFolder folder_;
  QOR::JCResourceRepository repository_;
  std::string home_;
};

}  // namespace qor_test

// A pack's " Description.xml" from bytes, read as the game reads its packs at
// start: the pack list finds Pack01 in the data root, adds its extra
// repositories, reads the descriptor's attributes and GUI, counts the special
// cards of each level file it names (small level files written beside it),
// and builds the pack's level pages, which are then loaded, updated and drawn
// a few frames and given back.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <pugixml.hpp>
#include <set>
#include <string>

#include "engine/core/JCCallback.h"
#include "engine/core/JCEngineGlobals.h"
#include "engine/core/JCFileSystem.h"
#include "engine/core/JCStringTable.h"
#include "engine/core/JCXmlText.h"
#include "engine/gui/JCGuiLoader.h"
#include "engine/gui/JCPages.h"
#include "fuzz/FuzzSupport.h"
#include "game/screens/gPages_Level.h"
#include "game/screens/gcGameWindows.h"
#include "game/shell/gPackList.h"

namespace {

// A level file name the harness can provide: a plain name in the pack's folder.
// Any other name is a file that is not there, which ends the game through the
// XML guard: nothing to fuzz.
bool PlainName(const std::string& name) {
  if (name.empty() || name.size() > 64 || name[0] == '.') return false;
  for (const char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                    c == '.' || c == '-';
    if (!ok) return false;
  }
  return true;
}

constexpr char kLevel[] =
    "<?xml version=\"1.0\"?>\n<level levelNumber=\"1\" deck=\"1 2 3\">\n"
    "<card id=\"1\" x=\"100\" y=\"100\" isSpecial=\"true\"><over>2</over></card>\n"
    "<card id=\"2\" x=\"120\" y=\"110\" isSpecial=\"false\"><under>1</under></card>\n"
    "<card id=\"3\" x=\"300\" y=\"100\" isSpecial=\"1\"/>\n</level>\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool registered = (QOR::RegisterGuiTypes(), QOR::RegisterGameWindowTypes(), true);
  (void)registered;
  qorfuzz::Recording();
  const std::string text = qorfuzz::AsText(data, size);
  pugi::xml_document check;
  // A descriptor that is not XML (or holds bytes no XML text may) ends the game
  // through the XML guard.
  if (!QOR::ParseXmlDocument(check, text.data(), text.size())) return 0;
  const pugi::xml_node root = check.document_element();
  std::set<std::string> levels;
  for (const pugi::xml_node level : root.child("levels").children()) {
    if (level.type() != pugi::node_element) continue;
    const std::string file = level.attribute("file").as_string();
    if (!PlainName(file) || file == "Description.xml") return 0;
    levels.insert(file);
  }
  // Extra repositories: only names that stay inside the data root.
  for (const pugi::xml_node extra : root.child("resource_list").child("pack").children()) {
    const std::string value = extra.attribute("value").as_string();
    if (!value.empty() && !PlainName(value)) return 0;
  }
  if (levels.size() > 64) return 0;

  qorfuzz::DataRoot& dataRoot = qorfuzz::DataRoot::Get();
  std::error_code ignored;
  std::filesystem::remove_all(dataRoot.Resources() / "Pack01", ignored);
  dataRoot.Write("Pack01/Description.xml", data, size);
  for (const std::string& file : levels) {
    dataRoot.Write("Pack01/" + file, reinterpret_cast<const uint8_t*>(kLevel), sizeof(kLevel) - 1);
  }

  qorfuzz::ScopedRepository repository({}, true);
  // The repository reads more than XML (a packed file's header, say): what it
  // cannot read ends the game through the XML guard too.
  repository->AddRepository("Pack01");
  pugi::xml_document* readable = repository->AcquireXml("Pack01 Description.xml");
  if (readable) repository->ReleaseByData(readable);
  repository->RemoveRepository("Pack01");
  repository->ReleaseUnused();
  if (!readable) return 0;
  QOR::JCStringTable strings;
  {
    QOR::gPackList packs(repository.Get(), &strings);
    packs.SetLevelPagesFactory(&QOR::gPages_Level::Make);
    packs.Load(QOR::JCFileSystem::Instance().GetResourcesFolder());
    for (int i = 0; i < packs.GetPackCount(); ++i) {
      QOR::gPackInfo* pack = packs.GetPack(i);
      packs.SetCurrentPackByIndex(i);
      packs.SetCurrentLevelIndex(pack->GetLevelCount() - 1);
      packs.GetCurrentLevel();
      pack->GetSpecialCardTotal();
      pack->GetScoreToWin();
      pack->GetInAppKey();
      packs.FindPacksByInAppKey(pack->GetInAppKey());
      packs.GetScoreMissing(pack->GetName(), 0);
      packs.AllPacksWon(0);
      if (auto* pages = dynamic_cast<QOR::JCPages*>(pack->GetLevelPages())) {
        pages->OnMessage(QOR::kMsgLoadResources, 0, 0, 0, nullptr);
        QOR::FrameTime = 0.05f;
        pages->NextPage();
        for (int frame = 0; frame < 4; ++frame) {
          pages->OnMessage(QOR::kMsgUpdate, 0, 0, 0, nullptr);
          qorfuzz::Recording().Frame([&] { pages->OnMessage(QOR::kMsgDraw, 0, 0, 0, nullptr); });
        }
        pages->GoToPage(pages->GetPageCount() - 1);
        pages->OnMessage(QOR::kMsgReleaseResources, 0, 0, 0, nullptr);
      }
    }
  }
  QOR::FrameTime = 0.0f;
  return 0;
}

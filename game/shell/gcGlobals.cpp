#include "game/shell/gcGlobals.h"

#include <cstdio>
#include <exception>

#include <pugixml.hpp>

#include "engine/core/JCAppWindow.h"
#include "engine/core/JCApplication.h"
#include "engine/core/JCEngineGlobals.h"
#include "engine/core/JCEventBus.h"
#include "engine/core/JCFileSystem.h"
#include "engine/core/JIResourceMedia.h"
#include "engine/core/JCResourceRepository.h"
#include "engine/core/JCXmlHandle.h"
#include "engine/core/JCXmlText.h"
#include "engine/core/JCStringTable.h"
#include "engine/core/JCSystem.h"
#include "engine/media/drawing/G_SPRITE.h"
#include "engine/media/fonts/JCFontSet.h"
#include "engine/media/particles/JCFxLibrary.h"
#include "engine/media/drawing/JCHotSpot.h"
#include "engine/media/sound/JCSoundBankSet.h"
#include "engine/media/drawing/JS_TRANSFORM3_AUTO.h"
#include "engine/platform/JIPlatform.h"
#include "engine/services/JCGameCenter.h"
#include "engine/services/JCLeaderboards.h"
#include "engine/services/JCTrophyList.h"
#include "game/shell/JCPlayerManager.h"
#include "game/shell/JCTutorial.h"
#include "game/shell/gCounterNames.h"
#include "game/shell/gPackList.h"
#include "game/shell/gPlayer_Solitaire.h"
#include "game/shell/gcGameEvents.h"

namespace QOR {

namespace {

constexpr const char* kEditionsKey = "data/share/main/other editions.plist";
constexpr const char* kEarsKey = "data/share/main/other ears.xml";
constexpr const char* kCardFacesKey = "data/share/main/other cards_faces.xml";
constexpr const char* kUserSettingsFile = "game.plist";
// Keys of the shipped settings that never go to the user's copy.
constexpr const char* kShippedOnlyKeys[] = {"archive_password"};
// Texture address modes in bits 15 and 16 of the render flags.
constexpr uint32_t kAddressShift = 15;
constexpr int kHotSpotUpperLeft = 0;
constexpr int kHotSpotUpperRight = 2;
constexpr int kHotSpotLowerLeft = 6;

void ShowBox(const std::string& caption, const std::string& text) {
  if (Window) {
    Window->ShowMessage(caption, text);
  } else {
    PlatformBackend().ShowMessageBox(nullptr, caption, text);
  }
}

// A company or product name is one folder name: nothing that climbs or splits.
bool IsPlainFolderName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

}  // namespace

gcGlobals& gcGlobals::Instance() {
  static gcGlobals instance;
  return instance;
}

gcGlobals::gcGlobals() = default;

gcGlobals::~gcGlobals() { Shutdown(); }

gPlayer_Solitaire* gcGlobals::GetPlayer() const {
  return playerManager_ ? dynamic_cast<gPlayer_Solitaire*>(playerManager_->GetCurrentPlayer()) : nullptr;
}

void gcGlobals::SetPlayer(gPlayer_Solitaire* player) {
  if (playerManager_) playerManager_->SetCurrentProfile(player);
}

gPlayer_Solitaire* gcGlobals::Switch(gPlayer_Solitaire* player, bool anyProfile) {
  gPlayer_Solitaire* old = GetPlayer();
  if (old && old != player) {
    old->ReleaseCardFaces();
    old->SetCounterListener(nullptr, nullptr);
  }
  if (!anyProfile && player && playerManager_ && !playerManager_->SetCurrentPlayer(player)) player = nullptr;
  // A change reaches the tutorial through the manager's listener alone.
  SetPlayer(player);
  if (player) {
    player->LoadCardFaces();
    player->SetCounterListener(this, &gcGlobals::AnnounceCounter);
  }
  if (eventBus_) {
    for (int32_t id : {kEventSoundsChanged, kEventMusicChanged, kEventCardBackChanged, kEventCardFacesChanged,
                       kEventFullscreenChanged, kEventCursorChanged}) {
      eventBus_->Send(id, false);
    }
  }
  return GetPlayer();
}

void gcGlobals::AnnounceCounter(void* globals, const char* name) {
  const gcGlobals& self = globals ? *static_cast<const gcGlobals*>(globals) : Instance();
  gPlayer_Solitaire* player = self.GetPlayer();
  if (!player || !name) return;
  if (JCEventBus* bus = self.GetEventBus()) bus->SendWithTwoArgs(kEventValueChanged, name, &player->GetPlist());
}

void gcGlobals::CreateManagers() {
  leaderboards_ = std::make_unique<JCLeaderboards>();
  if (Repository) {
    packList_ = std::make_unique<gPackList>(*Repository, nullptr);
    packList_->SetPlayerSource([this] { return GetPlayer(); });
  }
  soundBanks_ = std::make_unique<JCSoundBankSet>();
  eventBus_ = std::make_unique<JCEventBus>();
  trophies_ = std::make_unique<JCTrophyList>();
  strings_ = std::make_unique<JCStringTable>();
  if (packList_) packList_->SetStringTable(strings_.get());
  playerManager_ = std::make_unique<JCPlayerManager>();
  // The manager alone records the current player, and every change of it
  // comes here: the old player's counter observer lets it go, and this is the
  // one place that tells the tutorial who plays now (its steps start anew).
  // When the manager changed it by itself (a removed player is about to be
  // deleted), the game's player switch then tells the rest (title bar, option
  // listeners, trophies) that nobody is current.
  playerManager_->SetCurrentListener([this](JCPlayer* current, JCPlayer* previous, bool removed) {
    if (auto* old = dynamic_cast<gPlayer_Solitaire*>(previous)) old->SetCounterListener(nullptr, nullptr);
    if (tutorial_) tutorial_->SetPlayer(current);
    if (game_ && removed) game_->SetCurrentPlayer(nullptr);
  });
  windowManager_ = std::make_unique<JCWindowManager>(windowCreator_, strings_.get());
  fontSet_ = std::make_unique<JCFontSet>();
  tutorial_ = tutorialFactory_ ? tutorialFactory_() : std::make_unique<JCTutorial>();
  if (gameFactory_) game_ = gameFactory_();
  fxLibrary_ = std::make_unique<JCFxLibrary>();
}

bool gcGlobals::Init(const std::string& settingsFile) {
  CreateManagers();
  windowManager_->SetClickCallback(this, &PlayWindowSound);
  // The application scales the design frame into a desktop-sized back buffer;
  // a test that records the screen mode leaves the application alone.
  if (!screenModeSetter_) JCApplication::Instance().settings.letterbox = 1;

  if (!Repository) return false;
  uint32_t size = 0;
  const uint8_t* bytes = Repository->AcquireRaw(settingsFile, &size);
  if (!bytes) {
    // Whoever sees the start fail must learn which file is missing.
    ShowBox("Error", settingsFile + ": not found");
    return false;
  }
  bool read = false;
  try {
    read = settings_.LoadFromBuffer(bytes, size);
    if (!read) ShowBox("Error", settingsFile + ": not a property list");
  } catch (const std::exception& error) {
    ShowBox("Error", settingsFile + ": " + error.what());
  }
  Repository->ReleaseByData(bytes);
  if (!read) return false;
  defaultLanguage_ = settings_.GetString("lang");
  if (GetPlatform() != 0) settings_.SetString("lang", GetDeviceLanguage());

  const std::string editionName = settings_.GetString("edition");
  bool selected = false;
  // The edition's own message names only the edition: a file that gave none
  // is named too, in the same box.
  std::string fileFault;
  try {
    selected = editions_.Load(*Repository, kEditionsKey, editionName);
    if (!selected && editions_.GetEditions().Entries().empty()) {
      fileFault = std::string(kEditionsKey) + ": not found or holds no editions\n";
    }
  } catch (const std::exception& error) {
    fileFault = std::string(kEditionsKey) + ": " + error.what() + "\n";
  }
  if (!selected) {
    ShowBox("Error", fileFault + "EDITION with name \"" + editionName + "\" not found");
    return false;
  }
  edition_ = editions_.GetSelected();
  rules_ = gcEditionRules::ForEdition(edition_);
  gPackInfo::SetInAppEdition(HasInApp());

  designWidth_ = kDesignWidth;
  designHeight_ = kDesignHeight;
  LoadLetterbox();
  LoadSettingsFile(kUserSettingsFile);
  ApplyScreenMode();
  if (!LoadCardFaces()) return false;
  if (JCGameCenter::Instance().SignIn()) JCGameCenter::Instance().SetAvailable(false);
  FileFault fault = PlatformFiles::kFaultNone;
  if (SaveSettings(&fault)) {
    saveNotice_.Saved();
  } else if (const std::string folder = GetSaveFolder(); !folder.empty()) {
    saveNotice_.Failed(folder, kUserSettingsFile, fault);
  }
  return true;
}

int gcGlobals::GetPlatform() const { return QOR::GetPlatform(); }

bool gcGlobals::IsMobilePlatform() const {
  const int platform = GetPlatform();
  return platform != 0 && platform != 1;
}

std::string gcGlobals::GetCardFacesFile(int id) const {
  const auto found = cardFaces_.find(id);
  return found == cardFaces_.end() ? std::string() : found->second;
}

int gcGlobals::GetUsableCardFaces(int id) const {
  if (cardFaces_.count(id) || !cardFaces_.count(kClassicCardFaces)) return id;
  return kClassicCardFaces;
}

std::string gcGlobals::FindUnusableCardFaces() const {
  JITextureStore* store = GetTextureStore();
  if (!Repository || !store) return {};
  for (const auto& [id, file] : cardFaces_) {
    JCTexture* texture = Repository->AcquireTexture(file);
    if (!texture || texture == store->GetDefaultTexture()) {
      return std::string(kCardFacesKey) + ": the card faces of id " + std::to_string(id) + ", \"" + file +
             "\", cannot be loaded (not found, or not a picture)";
    }
    // Kept by the repository until its unused entries go: the player's set
    // is taken from there.
    Repository->ReleaseTexture(texture);
  }
  return {};
}

std::string gcGlobals::GetSaveFolder() const {
  const std::string base = GetAppDataFolder();
  if (base.empty()) {
    std::fprintf(stderr, "save folder: no application-data folder (neither XDG_DATA_HOME nor a home folder)\n");
    return {};
  }
  const std::string company = edition_.GetString("company");
  const std::string product = edition_.GetString("product");
  if (!IsPlainFolderName(company) || !IsPlainFolderName(product)) {
    std::fprintf(stderr, "save folder: the edition names no usable \"company\" and \"product\" (\"%s\", \"%s\")\n",
                 company.c_str(), product.c_str());
    return {};
  }
  std::string folder = base;
  if (folder.back() != '/') folder += '/';
  return folder + company + "/" + product + "/";
}

void gcGlobals::LoadSettingsFile(const std::string& fileName) {
  const std::string folder = GetSaveFolder();
  if (folder.empty()) return;
  const std::string path = folder + fileName;
  if (GetPathKind(path) == kPathMissing) return;
  // Read by the game itself: a folder in the file's place reports a size that
  // is no length, and the XML reader would try to allocate it.
  std::string bytes;
  FileFault fault = PlatformFiles::kFaultNone;
  std::string why;
  gPlist user;
  if (!ReadRegularFile(path, bytes, &fault)) {
    // Whatever keeps the file from being read (a folder in its place, a mode
    // that forbids reading, a loop of links), the settings it holds would be
    // written over by the first save: it is kept aside like a damaged one.
    why = fault == PlatformFiles::kFaultIsAFolder ? "it is a folder or something else that is not a file"
                                                  : "it could not be opened";
  } else {
    // A file that does not parse, holds characters no XML text may hold, or
    // holds no settings is damaged: it is kept, never written over unseen.
    pugi::xml_document document;
    try {
      if (!ParseXmlDocument(document, bytes.data(), bytes.size(), &why)) {
        if (why.empty()) why = "it is not XML";
      } else if (!user.LoadFromXml(document.document_element())) {
        why = "it holds no settings";
      }
    } catch (const std::exception& error) {
      why = error.what();
    }
  }
  if (!why.empty()) {
    const std::string aside = MoveAsideUnreadable(path);
    std::string text = "The settings file \"" + path + "\"\ncould not be read (" + why + ").";
    text += aside.empty() ? std::string("\nIt could not be moved aside, so the settings cannot be saved.")
                          : "\nIt was kept as \"" + aside + "\";\nthe settings start anew.";
    std::fprintf(stderr, "%s\n", text.c_str());
    ShowBox("Warning", text);
    return;
  }
  // Only these two are the user's; language and edition come from the shipped file.
  settings_.SetBool("fullscreen", user.GetBool("fullscreen"));
  settings_.SetString("player_hash", user.GetString("player_hash"));
}

bool gcGlobals::SaveSettings(FileFault* fault) {
  FileFault ignored = PlatformFiles::kFaultNone;
  if (!fault) fault = &ignored;
  *fault = PlatformFiles::kFaultNone;
  const std::string folder = GetSaveFolder();
  if (folder.empty()) {
    *fault = PlatformFiles::kFaultNoFolder;
    return false;
  }
  if (!JCFileSystem::CreateFolderPath(folder, fault)) {
    std::fprintf(stderr, "settings: the save folder \"%s\" could not be made; nothing was saved\n", folder.c_str());
    return false;
  }
  gPlist saved = settings_;
  for (const char* key : kShippedOnlyKeys) saved.Entries().erase(key);
  pugi::xml_document document;
  saved.SaveToXml(document.append_child("root"));
  if (const std::size_t removed = RemoveNonXmlCharacters(document)) {
    std::fprintf(stderr, "settings: %zu characters no XML text may hold were left out of the save\n", removed);
  }
  if (!WriteFileReplacing(folder + kUserSettingsFile, XmlDocumentText(document), fault)) {
    std::fprintf(stderr, "settings: \"%s%s\" could not be written; the old file is kept\n", folder.c_str(),
                 kUserSettingsFile);
    return false;
  }
  return true;
}

gcLetterbox gcGlobals::ComputeLetterbox(int32_t width, int32_t height, const gcLetterbox& current) {
  gcLetterbox result = current;
  if (width <= 0 || height <= 0) return result;
  const int64_t w = width;
  const int64_t h = height;
  if (h * 4 != w * 3) {
    result.side = false;
    result.top = false;
    // H / 768 > W / 1024, without division.
    if (h * kDesignWidth > w * kDesignHeight) {
      result.top = true;
    } else {
      result.side = true;
    }
  }
  if (result.side) {
    // The design height scaled to the desktop's shape: W * 768 / H, not
    // W / H in integers (which gives 1 for 1920 by 1080).
    result.barSize = static_cast<int>((w * kDesignHeight / h - kDesignWidth) / 2);
  } else if (result.top) {
    result.barSize = static_cast<int>((h - kDesignHeight) / 2);
  } else {
    result.barSize = 0;
  }
  return result;
}

void gcGlobals::ApplyScreenMode() {
  int32_t width = 0;
  int32_t height = 0;
  if (desktopSize_) {
    desktopSize_(width, height);
  } else {
    GetScreenSize(width, height);
  }
  if (width < kDesignWidth || height < kDesignHeight) settings_.SetBool("fullscreen", true);
  if (screenModeSetter_) {
    screenModeSetter_(kDesignWidth, kDesignHeight, IsFullscreen(), true);
  } else {
    JCApplication::Instance().SetScreenMode(kDesignWidth, kDesignHeight, IsFullscreen(), true);
  }
  letterbox_ = ComputeLetterbox(width, height, letterbox_);
  JS_TRANSFORM3_AUTO::SetScreenSize(static_cast<float>(kDesignWidth), static_cast<float>(kDesignHeight));
}

void gcGlobals::LoadLetterbox() {
  if (!Repository) return;
  const JCXmlHandle document = AcquireConfigXml(Repository, kEarsKey);
  const pugi::xml_node root = document->document_element();
  barTile_ = std::make_unique<G_SPRITE>(root.child("ear_tile"));
  barLine_ = std::make_unique<G_SPRITE>(root.child("ear_line"));
  barTile_->mesh.renderFlags = (barTile_->mesh.renderFlags & ~(3u << kAddressShift)) | (3u << kAddressShift);
  barLine_->mesh.renderFlags = (barLine_->mesh.renderFlags & ~(3u << kAddressShift)) | (2u << kAddressShift);
  barTile_->LoadResources();
  barLine_->LoadResources();
}

void gcGlobals::DrawLetterbox() {
  if (!IsFullscreen() && !IsMobilePlatform()) return;
  if (!barTile_ || !barLine_) return;
  int32_t width = 0;
  int32_t height = 0;
  if (desktopSize_) {
    desktopSize_(width, height);
  } else {
    GetScreenSize(width, height);
  }
  const gcLetterbox bars = ComputeLetterbox(width, height, letterbox_);
  if (bars.barSize <= 0) return;
  const float b = static_cast<float>(bars.barSize);
  if (letterbox_.side) {
    barTile_->SetSizeWH(3.0f * b, static_cast<float>(kDesignHeight));
    barLine_->SetSizeWH(barLine_->GetWidth(), static_cast<float>(kDesignHeight));
    for (G_SPRITE* sprite : {barTile_.get(), barLine_.get()}) {
      sprite->FitTexelsToTexture();
      sprite->SetHotSpot(kHotSpotUpperLeft, 0.0f, 0.0f);
      sprite->mesh.DrawAt(static_cast<float>(kDesignWidth), 0.0f, 0.0f, 1.0f);
      sprite->SetHotSpot(kHotSpotUpperRight, 0.0f, 0.0f);
      sprite->mesh.DrawAt(0.0f, 0.0f, 0.0f, 1.0f);
    }
  } else if (letterbox_.top) {
    barTile_->SetSizeWH(static_cast<float>(kDesignWidth), b);
    barLine_->SetSizeWH(static_cast<float>(width), barLine_->GetHeight());
    for (G_SPRITE* sprite : {barTile_.get(), barLine_.get()}) {
      sprite->FitTexelsToTexture();
      sprite->SetHotSpot(kHotSpotUpperLeft, 0.0f, 0.0f);
      sprite->mesh.DrawAt(0.0f, static_cast<float>(kDesignHeight), 0.0f, 1.0f);
      sprite->SetHotSpot(kHotSpotLowerLeft, 0.0f, 0.0f);
      sprite->mesh.DrawAt(0.0f, 0.0f, 0.0f, 1.0f);
    }
  }
}

bool gcGlobals::LoadCardFaces() {
  cardFaces_.clear();
  if (!Repository) return true;
  // Without this list no level has card faces to draw: a missing or damaged
  // file ends the start with its name, as the other configuration files do.
  const JCXmlHandle document = AcquireConfigXml(Repository, kCardFacesKey);
  for (const pugi::xml_node faces : document->document_element().children()) {
    if (faces.type() != pugi::node_element) continue;
    cardFaces_[faces.attribute("id").as_int(0)] = faces.attribute("file").as_string();
  }
  if (cardFaces_.count(kClassicCardFaces)) return true;
  // A player whose set is not listed is shown the classic faces: without
  // them no level of that player could show a card.
  ShowBox("Error", std::string(kCardFacesKey) + ": lists no classic card faces (a \"faces\" element with id=\"" +
                       std::to_string(kClassicCardFaces) + "\")");
  cardFaces_.clear();
  return false;
}

bool gcGlobals::LoadResourceList(const std::string& key) {
  if (!Repository) return false;
  JCXmlHandle document(Repository, key);
  if (!document) {
    // The start fails here; whoever sees it must learn which file is to blame.
    ShowBox("Error", key + ": not found or not XML");
    return false;
  }
  if (!extraRepositories_.empty()) RemoveResourceList();
  for (const pugi::xml_node entry : document->document_element().children()) {
    if (entry.type() != pugi::node_element) continue;
    const std::string value = entry.attribute("value").as_string();
    if (Repository->AddRepository(value.c_str()) != -1) extraRepositories_.push_back(value);
  }
  document.Reset();

  const std::string resources = JCFileSystem::Instance().GetResourcesFolder();
  languageFolder_ = "data/" + settings_.GetString("lang");
  if (GetPathKind(resources + languageFolder_) != kPathFolder) {
    if (GetPlatform() == 0) {
      languageFolder_.clear();
      return true;
    }
    languageFolder_ = "data/" + defaultLanguage_;
    if (GetPathKind(resources + languageFolder_) != kPathFolder) {
      languageFolder_.clear();
      return false;
    }
  }
  Repository->AddRepository(languageFolder_.c_str());
  return true;
}

void gcGlobals::RemoveResourceList() {
  if (!Repository) return;
  for (const std::string& path : extraRepositories_) Repository->RemoveRepository(path.c_str());
  if (!languageFolder_.empty()) Repository->RemoveRepository(languageFolder_.c_str());
  extraRepositories_.clear();
  languageFolder_.clear();
}

void gcGlobals::FadeSwitchWindow(const std::string& windowName, void* object, JCWindow::Callback function) {
  if (!windowManager_) return;
  JCWindow* black = windowManager_->OpenWindow("window_black_screen", false);
  if (black) black->SetCallback(kCallbackShown, object, function);
  windowManager_->CloseWindow(windowName, false);
  // Without the black screen nothing would ever call the switch: it happens
  // now, without the fade, rather than leaving the player on an empty screen.
  if (!black && function) function(object);
}

void gcGlobals::PlaySound(const std::string& name) {
  if (soundBanks_) soundBanks_->Play("sounds", name);
}

bool gcGlobals::ReportTrophyProgress(const std::string& trophyName, const JS_TROPHY_STAT& stat) {
  if (!trophies_) return false;
  G_TROPHY* trophy = trophies_->Find(trophyName);
  // A trophy the player holds is shown and paid once only, even when its
  // statistic fell below the mark and reached it again.
  gPlayer_Solitaire* player = GetPlayer();
  if (trophy && player && player->HasTrophy(trophyName)) {
    trophy->SetEarned(true);
    return false;
  }
  if (!trophies_->Update(trophyName, stat)) return false;
  if (game_) game_->ShowTrophyGot(trophy);
  // The reward is paid even when no trophy window could show it.
  player = GetPlayer();  // asked again: showing the trophy ran window code
  if (player && trophy) {
    player->RecordTrophy(trophyName);
    player->AddCounter(counter::kMoney, trophy->GetBonus());
    SaveAll();
  }
  return true;
}

void gcGlobals::SaveAll() {
  if (saver_) {
    saver_();
    return;
  }
  const std::string folder = GetSaveFolder();
  if (folder.empty()) return;
  std::string hash;
  FileFault playersFault = PlatformFiles::kFaultNone;
  bool playersSaved = true;
  if (playerManager_) {
    playersSaved = playerManager_->Save(folder, &hash, &playersFault);
    if (playersSaved) SetPlayerHash(hash);
  }
  FileFault settingsFault = PlatformFiles::kFaultNone;
  const bool settingsSaved = SaveSettings(&settingsFault);
  // A player who starts the game from the desktop never reads its log: a
  // save that fails is told to them (once while it keeps failing).
  if (!playersSaved) {
    saveNotice_.Failed(folder, JCPlayerManager::kFileName, playersFault);
  } else if (!settingsSaved) {
    saveNotice_.Failed(folder, kUserSettingsFile, settingsFault);
  } else {
    saveNotice_.Saved();
  }
}

void PlayWindowSound(void* owner, const std::string& soundName) {
  // The owner is the globals that installed the callback.
  const gcGlobals& globals = owner ? *static_cast<const gcGlobals*>(owner) : gcGlobals::Instance();
  if (JCSoundBankSet* banks = globals.GetSoundBanks()) banks->Play("sounds", soundName);
}

void gcGlobals::Shutdown() {
  if (barTile_) barTile_->ReleaseResources();
  if (barLine_) barLine_->ReleaseResources();
  barTile_.reset();
  barLine_.reset();
  if (soundBanks_) {
    soundBanks_->ReleaseBank("music");
    soundBanks_->ReleaseBank("sounds");
  }
  if (gPlayer_Solitaire* player = GetPlayer()) player->SetCounterListener(nullptr, nullptr);
  // The game controller goes first: its gameplay and tutorial adapter hold
  // the window manager, the strings, the packs and the sound banks, and
  // take their leave of them as they go.
  game_.reset();
  soundBanks_.reset();
  trophies_.reset();
  strings_.reset();
  // The tutorial keeps a player the manager owns: it goes first.
  tutorial_.reset();
  playerManager_.reset();
  windowManager_.reset();
  packList_.reset();
  fontSet_.reset();
  eventBus_.reset();
  fxLibrary_.reset();
  leaderboards_.reset();
  saver_ = nullptr;
}

}  // namespace QOR

#include "engine/gui/JCWindowManager.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <pugixml.hpp>
#include <utility>

#include "engine/core/JCEngineGlobals.h"
#include "engine/core/JCResourceRepository.h"
#include "engine/core/JCXmlHandle.h"
#include "engine/core/JCStringTable.h"
#include "engine/gui/JCGuiLoader.h"
#include "engine/gui/JCWindow_Confirm.h"
#include "engine/gui/JC_GUI_OBJECT.h"

namespace QOR {

namespace {

constexpr const char* kType = "_type";
constexpr const char* kFile = "file";

std::mutex& RegistryMutex() {
  static std::mutex mutex;
  return mutex;
}

// Made on first use, so registrations in any order find it.
std::map<std::string, JCWindowTypeCreator>& Registry() {
  static std::map<std::string, JCWindowTypeCreator> registry;
  return registry;
}

}  // namespace

JCWindowTypeCreator RegisterWindowType(const std::string& typeName, JCWindowTypeCreator creator) {
  std::lock_guard<std::mutex> lock(RegistryMutex());
  Registry()[typeName] = creator;
  return creator;
}

std::unique_ptr<JCWindow> FindWindowCreator(const std::string& typeName) {
  JCWindowTypeCreator creator = nullptr;
  {
    std::lock_guard<std::mutex> lock(RegistryMutex());
    auto found = Registry().find(typeName);
    if (found != Registry().end()) creator = found->second;
  }
  return creator ? creator() : nullptr;
}

void RegisterWindowTypes() {
  RegisterWindowType(JCWindow_Confirm::kTypeName, &JCWindow_Confirm::Create);
}

JCWindowManager::JCWindowManager(DefaultCreator creator, const JCStringTable* strings)
    : strings_(strings), creator_(creator) {}

JCWindowManager::~JCWindowManager() {
  DeleteAll();
  retired_.clear();
}

JCWindowManager::WindowCall::WindowCall(JCWindowManager& manager, bool destroysRetired)
    : manager_(manager), destroysRetired_(destroysRetired) {
  ++manager_.callDepth_;
}

JCWindowManager::WindowCall::~WindowCall() {
  --manager_.callDepth_;
  if (manager_.callDepth_ == 0 && destroysRetired_) manager_.retired_.clear();
}

bool JCWindowManager::LoadWindows(const std::string& listKey) {
  if (!creator_) return false;
  const JCXmlHandle list = AcquireConfigXml(Repository, listKey);
  for (pugi::xml_node child : list->document_element().children()) {
    pugi::xml_attribute file = child.attribute(kFile);
    if (file) CreateWindowFromFile(file.as_string());
  }
  return true;
}

JCWindow* JCWindowManager::CreateWindowFromFile(const std::string& key) {
  const JCXmlHandle description = AcquireConfigXml(Repository, key);
  std::unique_ptr<JCWindow> window = CreateWindowByType(*description);
  if (!window && creator_) window = creator_(*description);
  return AddWindow(std::move(window));
}

std::unique_ptr<JCWindow> JCWindowManager::CreateWindowByType(const pugi::xml_document& description) {
  pugi::xml_node root = description.document_element();
  std::unique_ptr<JCWindow> window = FindWindowCreator(root.attribute(kType).as_string());
  if (window) window->LoadDescription(root);
  return window;
}

JCWindow* JCWindowManager::AddWindow(std::unique_ptr<JCWindow> window) {
  if (!window) return nullptr;
  window->SetManager(this);
  window->SetClickCallback(clickContext_, clickFunction_);
  LocaliseGui(window->GetGuiTree().GetRoot());
  all_.push_back(std::move(window));
  return all_.back().get();
}

void JCWindowManager::LocaliseGui(JC_GUI_OBJECT* widget) const {
  if (widget && strings_) LocaliseGuiTexts(widget, *strings_);
}

bool JCWindowManager::Holds(const std::vector<JCWindow*>& list, const JCWindow* window) const {
  return std::find(list.begin(), list.end(), window) != list.end();
}

JCWindow* JCWindowManager::OpenWindow(const std::string& name, bool immediate) {
  WindowCall call(*this, false);
  return OpenWindowNow(name, immediate);
}

JCWindow* JCWindowManager::OpenWindowNow(const std::string& name, bool immediate) {
  JCWindow* window = FindWindow(name);
  if (!window || window->IsOpen()) return window;
  if (!window->IsLoaded()) window->Prepare();
  window->Open(immediate);
  // Its own hooks may have emptied the manager (DeleteAll): nothing to insert.
  if (FindWindow(name) != window) return nullptr;
  // A window that hid in this very walk (its hide-finished step opened it
  // again) is still in the open list: it shows again where it stands.
  if (Holds(open_, window) || Holds(pending_, window)) return window;
  if (busy_) {
    pending_.push_back(window);
  } else {
    Insert(window);
  }
  return window;
}

JCWindow_Confirm* JCWindowManager::OpenConfirm(const std::string& name, void* context, ConfirmResult function,
                                               bool immediate) {
  auto* confirm = dynamic_cast<JCWindow_Confirm*>(OpenWindow(name, immediate));
  if (!confirm) return nullptr;
  confirm->SetResultCallback(context, function);
  return confirm;
}

JCWindow_Confirm* JCWindowManager::OpenConfirmYesNo(const std::string& name, void* context, ConfirmAnswer function,
                                                    bool immediate) {
  auto* confirm = dynamic_cast<JCWindow_Confirm*>(OpenWindow(name, immediate));
  if (!confirm) return nullptr;
  confirm->SetAnswerCallback(context, function);
  return confirm;
}

JCWindow* JCWindowManager::QueueWindow(const std::string& name, bool immediate) {
  WindowCall call(*this, false);
  JCWindow* window = FindWindow(name);
  if (!window) return nullptr;
  if (queue_.empty() && !OpenWindowNow(name, immediate)) return nullptr;
  queue_.push_back(window);
  return window;
}

JCWindow* JCWindowManager::CloseWindow(const std::string& name, bool immediate) {
  WindowCall call(*this, false);
  JCWindow* window = FindOpenWindow(name);
  // An open still waiting for the walk to end is closed as well: the window
  // joins the open list, hides there and leaves it like any other.
  if (!window) {
    for (JCWindow* pending : pending_) {
      if (pending->GetName() == name) window = pending;
    }
  }
  if (window) window->Close(immediate);
  return window;
}

void JCWindowManager::CloseAll(bool immediate) {
  WindowCall call(*this, true);
  const bool wasBusy = busy_;
  busy_ = true;
  const std::vector<JCWindow*> walk = open_;
  for (JCWindow* window : walk) window->Close(immediate);
  for (JCWindow* window : pending_) window->Close(immediate);
  busy_ = wasBusy;
  if (!busy_) InsertPending();
}

void JCWindowManager::PrepareWindow(const std::string& name) {
  WindowCall call(*this, true);
  if (JCWindow* window = FindWindow(name)) window->Prepare();
}

void JCWindowManager::FinishHide(const std::string& name) {
  WindowCall call(*this, true);
  if (JCWindow* window = FindWindow(name)) window->FinishHide(false);
}

void JCWindowManager::FinishHideAll(bool force) {
  WindowCall call(*this, true);
  // By index: a window's release hook may empty the manager.
  for (size_t i = 0; i < all_.size(); ++i) {
    if (all_[i]->IsLoaded()) all_[i]->FinishHide(force);
  }
  if (Repository) Repository->ReleaseUnused();
}

void JCWindowManager::RefreshWindow(const std::string& name) {
  WindowCall call(*this, true);
  if (JCWindow* window = FindWindow(name)) window->CallRefresh();
}

void JCWindowManager::RefreshAll() {
  WindowCall call(*this, true);
  for (size_t i = 0; i < all_.size(); ++i) all_[i]->CallRefresh();
}

JCWindow* JCWindowManager::FindWindow(const std::string& name) const {
  for (const auto& window : all_) {
    if (window->GetName() == name) return window.get();
  }
  return nullptr;
}

JCWindow* JCWindowManager::FindOpenWindow(const std::string& name) const {
  for (JCWindow* window : open_) {
    if (window->GetName() == name) return window;
  }
  return nullptr;
}

void JCWindowManager::DeleteAll() {
  open_.clear();
  pending_.clear();
  queue_.clear();
  if (callDepth_ > 0) {
    // A window's code is running: the windows leave the lists now and are
    // destroyed when the call into them has returned.
    for (auto& window : all_) retired_.push_back(std::move(window));
  }
  all_.clear();
}

void JCWindowManager::Insert(JCWindow* window) {
  open_.insert(open_.begin(), window);
  if (window->IsModal()) RecomputeFocus();
  std::stable_sort(open_.begin(), open_.end(),
                   [](const JCWindow* a, const JCWindow* b) { return a->GetLayer() > b->GetLayer(); });
  Tell("open." + window->GetName());
}

void JCWindowManager::InsertPending() {
  // An insertion may tell the listener, which may open more: take the list first.
  while (!pending_.empty()) {
    JCWindow* window = pending_.front();
    pending_.erase(pending_.begin());
    if (!Holds(open_, window)) Insert(window);
  }
}

void JCWindowManager::RecomputeFocus() {
  bool behindModal = false;
  const std::vector<JCWindow*> walk = open_;
  for (JCWindow* window : walk) {
    if (behindModal) {
      window->Deactivate();
    } else {
      window->Activate();
      if (window->IsModal()) behindModal = true;
    }
  }
}

void JCWindowManager::Tell(const std::string& text) const {
  if (listener_) listener_(listenerContext_, text);
}

bool JCWindowManager::PointerWalk(bool down, int32_t code) {
  WindowCall call(*this, true);
  busy_ = true;
  bool taken = false;
  JCWindow* clicked = nullptr;
  JS_GUI_EVENT* event = nullptr;
  // By index: a handler may empty the manager (DeleteAll); opens wait.
  for (size_t i = 0; i < open_.size(); ++i) {
    JCWindow* window = open_[i];
    event = down ? window->OnPointerDown(code) : window->OnPointerUp(code);
    // A window coming in or going away answers a press as taken: what it
    // covers or uncovers gets nothing until its effect has ended.
    if (event) {
      taken = true;
      clicked = window;
      break;
    }
    if (window->IsModal()) {
      taken = true;
      break;
    }
  }
  if (!down && clicked && listener_) Tell("click." + clicked->GetName() + "." + std::to_string(event->id));
  busy_ = false;
  InsertPending();
  return taken;
}

bool JCWindowManager::OnPointerDown(int32_t code) { return PointerWalk(true, code); }

bool JCWindowManager::OnPointerUp(int32_t code) { return PointerWalk(false, code); }

bool JCWindowManager::OnPointerMove() {
  WindowCall call(*this, true);
  // A move handler may open a window at once (no busy flag here): walk a copy;
  // windows a DeleteAll took out live until the walk has ended.
  const std::vector<JCWindow*> walk = open_;
  for (JCWindow* window : walk) {
    if (window->OnPointerMove() || window->IsModal()) return true;
  }
  return false;
}

void JCWindowManager::Update() {
  WindowCall call(*this, true);
  busy_ = true;
  for (size_t i = 0; i < open_.size(); ++i) {
    JCWindow* window = open_[i];
    const int32_t result = window->Update();
    // The window's update may have emptied the manager (DeleteAll).
    if (i >= open_.size() || open_[i] != window) break;
    if (result == JCWindow::kUpdateHidden) {
      open_.erase(open_.begin() + static_cast<std::ptrdiff_t>(i));
      Tell("close." + window->GetName());
      if (window->IsModal()) RecomputeFocus();
      if (!queue_.empty() && queue_.front() == window) {
        queue_.pop_front();
        if (!queue_.empty()) OpenWindow(queue_.front()->GetName(), false);
      }
      break;
    }
    if (result == JCWindow::kUpdateStop) break;
  }
  busy_ = false;
  InsertPending();
}

void JCWindowManager::Draw() {
  WindowCall call(*this, true);
  // A draw hook may open a window (it joins after the walk, drawn from the
  // next frame on) or empty the manager: busy, and by index.
  const bool wasBusy = busy_;
  busy_ = true;
  for (size_t i = open_.size(); i > 0; --i) {
    if (i <= open_.size()) open_[i - 1]->Draw();
  }
  busy_ = wasBusy;
  if (!busy_) InsertPending();
}

}  // namespace QOR

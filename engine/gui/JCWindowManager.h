#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/gui/JCWindow.h"

namespace pugi {
class xml_document;
}

namespace QOR {

class JCStringTable;
class JC_GUI_OBJECT;
class JCWindow_Confirm;

// Makes a new window of one registered type, not yet described.
using JCWindowTypeCreator = std::unique_ptr<JCWindow> (*)();

// The process-wide window-type registry: type name ("_type") to creator.
// Registering a name again replaces its creator; answers the creator.
JCWindowTypeCreator RegisterWindowType(const std::string& typeName, JCWindowTypeCreator creator);
// A new window of the type (exact, case-sensitive), or null for a name nobody registered.
std::unique_ptr<JCWindow> FindWindowCreator(const std::string& typeName);
// Registers the window types of this layer ("G_WINDOW_CONFIRM"). Called once at
// start-up, before any window list is loaded; calling it again changes nothing.
void RegisterWindowTypes();

// Owns a set of windows made from the descriptions of a window list, opens and
// closes them by name, keeps the open ones sorted by layer (highest first,
// newest first within a layer), offers them the pointer from the top down (a
// modal window ends the walk), updates and draws them, and reports "open.",
// "close." and "click." texts to one listener.
class JCWindowManager {
 public:
  // Makes a described window from its description for a type the registry
  // does not know, or null.
  using DefaultCreator = std::unique_ptr<JCWindow> (*)(const pugi::xml_document& description);
  using Listener = void (*)(void* context, const std::string& text);
  using ConfirmAnswer = void (*)(void* context, bool yes);
  using ConfirmResult = void (*)(void* context, int32_t result);

  // Either may be null: without a creator no window list loads; without a
  // table labels keep their texts.
  JCWindowManager(DefaultCreator creator, const JCStringTable* strings);
  ~JCWindowManager();
  JCWindowManager(const JCWindowManager&) = delete;
  JCWindowManager& operator=(const JCWindowManager&) = delete;

  // Creates a window from each child with a "file" of the list. A missing or
  // broken list or description ends the process through the XML guard.
  // False, with nothing loaded, for a manager without a creator.
  bool LoadWindows(const std::string& listKey);
  JCWindow* CreateWindowFromFile(const std::string& key);
  // Of a registered "_type", described; null otherwise.
  std::unique_ptr<JCWindow> CreateWindowByType(const pugi::xml_document& description);
  void LocaliseGui(JC_GUI_OBJECT* widget) const;
  // Takes a window made elsewhere (described), as CreateWindowFromFile does.
  JCWindow* AddWindow(std::unique_ptr<JCWindow> window);

  JCWindow* OpenWindow(const std::string& name, bool immediate);
  // Null, with nothing set, when the window is missing or not a confirm window.
  JCWindow_Confirm* OpenConfirm(const std::string& name, void* context, ConfirmResult function, bool immediate);
  JCWindow_Confirm* OpenConfirmYesNo(const std::string& name, void* context, ConfirmAnswer function,
                                     bool immediate);
  // Opens the window when nothing is queued; queued windows open one after
  // another, each when the one before it has hidden.
  JCWindow* QueueWindow(const std::string& name, bool immediate);
  JCWindow* CloseWindow(const std::string& name, bool immediate);
  void CloseAll(bool immediate);
  void PrepareWindow(const std::string& name);
  void FinishHide(const std::string& name);
  void FinishHideAll(bool force);
  void RefreshWindow(const std::string& name);
  void RefreshAll();
  JCWindow* FindWindow(const std::string& name) const;
  JCWindow* FindOpenWindow(const std::string& name) const;
  void SetListener(void* context, Listener function) {
    listenerContext_ = context;
    listener_ = function;
  }
  // For the windows created afterwards: plays a clicked widget's sound.
  void SetClickCallback(void* context, JCWindow::ClickCallback function) {
    clickContext_ = context;
    clickFunction_ = function;
  }
  // Deletes every window and empties the lists and the queue. Asked for from
  // inside a call into a window (its own handler, a hook, a listener), the
  // manager is emptied at once but the windows are destroyed only when the
  // manager's outermost walk (pointer, update or draw) or call has returned,
  // so no window is freed while its own code runs.
  void DeleteAll();

  // Per frame, in this order: the pointer, Update, Draw. The pointer answers
  // whether a window took it.
  bool OnPointerDown(int32_t code);
  bool OnPointerUp(int32_t code);
  bool OnPointerMove();
  void Update();
  // From the bottom window to the top one.
  void Draw();

  const std::vector<JCWindow*>& GetOpenWindows() const { return open_; }
  const std::vector<JCWindow*>& GetPendingOpens() const { return pending_; }
  const std::deque<JCWindow*>& GetQueue() const { return queue_; }
  size_t GetWindowCount() const { return all_.size(); }
  // The window of that creation index; null past the end.
  JCWindow* GetWindow(size_t index) const { return index < all_.size() ? all_[index].get() : nullptr; }
  bool IsBusy() const { return busy_; }
  // Windows taken out by a DeleteAll inside a call, not yet destroyed.
  size_t GetRetiredCount() const { return retired_.size(); }

 private:
  // Marks a call into windows; the outermost one that may end with a
  // destruction destroys the windows a DeleteAll retired meanwhile. Calls that
  // answer a window keep them until a later walk, so the answer stays valid.
  class WindowCall {
   public:
    WindowCall(JCWindowManager& manager, bool destroysRetired);
    ~WindowCall();
    WindowCall(const WindowCall&) = delete;
    WindowCall& operator=(const WindowCall&) = delete;

   private:
    JCWindowManager& manager_;
    bool destroysRetired_ = false;
  };

  JCWindow* OpenWindowNow(const std::string& name, bool immediate);
  void Insert(JCWindow* window);
  void InsertPending();
  void RecomputeFocus();
  void Tell(const std::string& text) const;
  bool PointerWalk(bool down, int32_t code);
  bool Holds(const std::vector<JCWindow*>& list, const JCWindow* window) const;

  const JCStringTable* strings_ = nullptr;
  std::vector<JCWindow*> open_;  // not owning; index 0 is the top
  std::vector<std::unique_ptr<JCWindow>> all_;
  std::deque<JCWindow*> queue_;
  DefaultCreator creator_ = nullptr;
  void* listenerContext_ = nullptr;
  Listener listener_ = nullptr;
  bool busy_ = false;
  std::vector<JCWindow*> pending_;
  void* clickContext_ = nullptr;
  JCWindow::ClickCallback clickFunction_ = nullptr;
  int callDepth_ = 0;
  std::vector<std::unique_ptr<JCWindow>> retired_;
};

}  // namespace QOR

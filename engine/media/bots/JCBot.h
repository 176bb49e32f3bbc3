#pragma once

#include "engine/core/JC_BASE.h"
#include "engine/media/bots/JCBotList.h"

namespace QOR {

// Base of the tween bots: waits out a delay (a JCTimer among its child bots),
// starts (OnStart), then each tick updates its child bots and takes one Step.
// Message 45 finishes it at once; the owner's next tick then ends it (-113).
class JCBot : public JC_BASE {
 public:
  using FinishFunction = void (*)(void* context);

  explicit JCBot(float delaySeconds);
  ~JCBot() override;

  // 1 runs the tick handler, 45 finishes now (answers 0), anything else 0.
  int32_t OnMessage(int32_t message, float a, float b, float c, void* d) override;
  void SetFinishCallback(void* context, FinishFunction function) {
    finishContext_ = context;
    finishFunction_ = function;
  }
  bool IsRunning() const { return running_; }
  JCBotList& Children() { return children_; }

 protected:
  virtual void OnStart() {}
  // One step of a running bot with the frame time (seconds); 0 or -113.
  virtual int32_t Step(float dt) = 0;
  virtual void Finish() = 0;
  void RunFinishCallback() {
    if (finishFunction_) finishFunction_(finishContext_);
  }

 private:
  static void Start(void* bot);

  void* finishContext_ = nullptr;
  FinishFunction finishFunction_ = nullptr;
  JCBotList children_;
  bool running_ = false;  // the tick handler: waiting step, then running step
  float delay_ = 0.0f;    // seconds
};

}  // namespace QOR

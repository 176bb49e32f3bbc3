/*
 * Runs the loader's procedure on the one thread that Start makes, and stops and joins that thread
 * when the loader is destroyed.
 */
#include "engine/core/JC_LOADER.h"

namespace QOR {

JC_LOADER::JC_LOADER(JCThread::Function procedure) : procedure_(procedure) {}

JC_LOADER::~JC_LOADER() { StopThread(); }

void JC_LOADER::Start() {
  if (thread_) return;
  thread_ = JCThread::Start(procedure_, this);
}

bool JC_LOADER::IsFinished() { return GetProgress() >= 100; }

int32_t JC_LOADER::GetThreadExitCode() const { return thread_ ? thread_->GetExitCode() : 0; }

void JC_LOADER::StopThread() {
  if (!thread_) return;
  JCThread* thread = thread_;
  // Cleared before the join, so a repeated StopThread returns at once.
  thread_ = nullptr;
  JCThread::StopAndJoin(thread);
}

}  // namespace QOR

/*
 * Queues bonus and throw texts and shows each in turn as a brief banner. SetBonusText and
 * ShowThrowWord build a Result whose text and sound come from the settings pairs; Give attaches
 * any follow-up set by SetFollowUp, queues the result, and writes the first waiting text into the
 * label at once when the window is closed. OnOpen blocks level input and moves the front of the
 * queue into shown_; OnShowStarted plays the pending sound and starts the particles; OnShown
 * closes at once; OnHidden unblocks input and runs that result's follow-up.
 */
#include "game/screens/SG_WINDOW_LEVEL_SCORE.h"

#include <pugixml.hpp>
#include <utility>

#include "engine/gui/JCWindowManager.h"
#include "engine/gui/JC_GUI_WLABEL.h"
#include "engine/media/particles/JCFxLibrary.h"
#include "engine/media/particles/JCParticles.h"
#include "game/screens/gcScreenSupport.h"
#include "game/shell/gcGlobals.h"

namespace QOR {

namespace {

constexpr const char* kParticles = "particles";
constexpr const char* kSoundBonus = "sound_bonus";
// kWords and kSounds are indexed by ThrowKind, so their order must stay strike, spare, other.
constexpr const char* kWords[] = {"word_strike", "word_spare", "word_other"};
constexpr const char* kSounds[] = {"sound_strike", "sound_spare", "sound_other"};

}  // namespace

SG_WINDOW_LEVEL_SCORE::~SG_WINDOW_LEVEL_SCORE() {
  const std::string particles = screens::PairValue(settings_, kParticles);
  // With no particles setting there is no effect to unparent.
  if (particles.empty()) return;
  if (JCFxLibrary* library = gcGlobals::Instance().GetFxLibrary()) {
    if (JCParticles* effect = library->Find(particles)) effect->SetParentTransform(nullptr);
  }
}

void SG_WINDOW_LEVEL_SCORE::LoadSettings(const pugi::xml_node& settings) {
  screens::ReadPairs(settings, settings_);
  const std::string particles = screens::PairValue(settings_, kParticles);
  if (particles.empty()) return;
  if (JCFxLibrary* library = gcGlobals::Instance().GetFxLibrary()) {
    // The effect follows the window's transform from here until the destructor clears it.
    if (JCParticles* effect = library->Find(particles)) effect->SetParentTransform(&GetRootTransform());
  }
}

void SG_WINDOW_LEVEL_SCORE::OnOpen() {
  screens::Command("level_block_input");
  // Cleared first, so an opening with an empty queue has no follow-up to run when it hides.
  shown_ = Result();
  if (waiting_.empty()) return;
  shown_ = std::move(waiting_.front());
  waiting_.pop_front();
  // The label may already hold this text from Give; showing it again also sets this result's sound
  // as pending.
  Show(shown_);
}

void SG_WINDOW_LEVEL_SCORE::OnShowStarted() {
  // pendingSound_ is the sound of the last shown result that did not keep the previous one.
  screens::PlaySound(pendingSound_);
  const std::string particles = screens::PairValue(settings_, kParticles);
  if (particles.empty()) return;
  if (JCFxLibrary* library = gcGlobals::Instance().GetFxLibrary()) library->Start(particles);
}

void SG_WINDOW_LEVEL_SCORE::OnShown() {
  // Up for its show effect only: it leaves at once through its hide effect.
  if (JCWindowManager* manager = GetManager()) {
    manager->CloseWindow(GetName(), false);
  } else {
    Close(false);
  }
}

void SG_WINDOW_LEVEL_SCORE::OnHidden() {
  screens::Command("level_unblock_input");
  // Taken first: the follow-up may give this window its next result.
  const Result done = std::exchange(shown_, Result());
  if (done.follow) done.follow(done.followContext);
}

void SG_WINDOW_LEVEL_SCORE::SetBonusText(const std::wstring& text) {
  Result result;
  result.text = text;
  result.sound = screens::PairValue(settings_, kSoundBonus);
  Give(std::move(result));
}

void SG_WINDOW_LEVEL_SCORE::ShowThrowWord(int32_t kind, int32_t value) {
  Result result;
  // Kinds outside 0 to 2 give an empty text and leave the earlier pending sound in place.
  if (kind < kStrike || kind > kOther) {
    result.keepsSound = true;
  } else {
    const std::wstring word = screens::Text(screens::PairValue(settings_, kWords[kind]));
    // Only the plain throw carries a number; the strike and spare words are shown as written.
    result.text = kind == kOther ? screens::FormatInt(word, value, word.size() + 5) : word;
    result.sound = screens::PairValue(settings_, kSounds[kind]);
  }
  Give(std::move(result));
}

void SG_WINDOW_LEVEL_SCORE::SetFollowUp(void* context, Callback function) {
  nextFollowContext_ = context;
  nextFollow_ = function;
}

void SG_WINDOW_LEVEL_SCORE::Give(Result result) {
  // The follow-up is consumed here: it attaches to exactly the next result given, and later
  // results get none until SetFollowUp is called again.
  result.followContext = std::exchange(nextFollowContext_, nullptr);
  result.follow = std::exchange(nextFollow_, nullptr);
  waiting_.push_back(std::move(result));
  // A banner that is not up shows the first waiting text already.
  if (!IsOpen()) Show(waiting_.front());
}

void SG_WINDOW_LEVEL_SCORE::Show(const Result& result) {
  if (auto* label = dynamic_cast<JC_GUI_WLABEL*>(GetGuiTree().FindById(kLabelId))) label->SetTextW(result.text);
  // A result that keeps the sound leaves pendingSound_ as the earlier result set it.
  if (!result.keepsSound) pendingSound_ = result.sound;
}

}  // namespace QOR

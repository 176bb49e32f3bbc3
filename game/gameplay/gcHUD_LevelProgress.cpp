/*
 * Two level HUDs driven by card events bound on the base window's listener. gcHUD_LevelProgress
 * counts special cards in removed chain cards and pairs, subtracts them on restores, resets to 0
 * at each level load, shows the count on its label and replays its animation from frame 0 on a
 * removal that held a special card. gcHUD_LevelProgress_Bowling keeps pins per throw: pair
 * removals add their special cards to the last throw, dealing from an empty stock opens a new
 * throw and taking a throw back drops the last one. Its gauge shows the clamped total, and OnDraw
 * stamps the score box once per slot with that throw's count.
 */
#include "game/gameplay/gcHUD_LevelProgress.h"

#include <string>

#include <pugixml.hpp>

#include "engine/gui/JC_GUI_IMAGE.h"
#include "engine/gui/JC_GUI_WLABEL.h"
#include "engine/media/drawing/G_ANIMATION.h"
#include "engine/media/fonts/JCFontSet.h"
#include "engine/media/fonts/JCFontText.h"
#include "game/gameplay/gcCard.h"
#include "game/gameplay/gcCardEvents.h"
#include "game/shell/gcGameEvents.h"
#include "game/shell/gcGlobals.h"

namespace QOR {

namespace {

constexpr const char* kFontScore = "font_score";
constexpr const char* kScoreShift = "score_shift";

// Counts 0 to 2; a null card counts 0.
int32_t Specials(const gcCard* first, const gcCard* second) {
  return (first && first->IsSpecial() ? 1 : 0) + (second && second->IsSpecial() ? 1 : 0);
}

// Null when the id finds no widget or the widget is not an image.
G_ANIMATION* AnimationOf(const JCGuiTree& tree, int32_t id) {
  auto* image = dynamic_cast<JC_GUI_IMAGE*>(tree.FindById(id));
  return image ? image->GetAnimation() : nullptr;
}

}  // namespace

// Level progress.

gcHUD_LevelProgress::gcHUD_LevelProgress() {
  gListener& listener = GetListener();
  // The listener is the base window's, already on the bus, so these handlers are live from
  // construction.
  listener.SetHandler(kEventLevelLoaded, Closure<void()>::Bind<&gcHUD_LevelProgress::OnLevelLoaded>(this));
  listener.SetHandler(kEventChainCardRemoved, gcCardHandler::Bind<&gcHUD_LevelProgress::OnChainCardRemoved>(this));
  listener.SetHandler(kEventChainCardRestored, gcCardHandler::Bind<&gcHUD_LevelProgress::OnChainCardRestored>(this));
  listener.SetHandler(kEventPairRemoved, gcPairHandler::Bind<&gcHUD_LevelProgress::OnPairRemoved>(this));
  listener.SetHandler(kEventPairRestored, gcPairHandler::Bind<&gcHUD_LevelProgress::OnPairRestored>(this));
}

// Looked up at resource load; when it is null, the count still updates without the animation.
void gcHUD_LevelProgress::OnLoadResources() { animation_ = AnimationOf(GetGuiTree(), kImageId); }

void gcHUD_LevelProgress::OnLevelLoaded() {
  count_ = 0;
  ShowCount();
}

void gcHUD_LevelProgress::OnChainCardRemoved(gcCard* card) {
  // Chain cards without a special card leave the count and the animation untouched.
  if (Specials(card, nullptr) == 0) return;
  ++count_;
  if (animation_) {
    animation_->SetFrame(0);
    animation_->Play();
  }
  ShowCount();
}

void gcHUD_LevelProgress::OnChainCardRestored(gcCard* card) {
  if (Specials(card, nullptr) == 0) return;
  --count_;
  ShowCount();
}

void gcHUD_LevelProgress::OnPairRemoved(gcCard* first, gcCard* second) {
  const int32_t specials = Specials(first, second);
  // E.g. two special cards add 2; the animation replays only when at least one was special.
  count_ += specials;
  if (specials > 0 && animation_) {
    animation_->SetFrame(0);
    animation_->Play();
  }
  ShowCount();
}

void gcHUD_LevelProgress::OnPairRestored(gcCard* first, gcCard* second) {
  count_ -= Specials(first, second);
  ShowCount();
}

void gcHUD_LevelProgress::ShowCount() {
  if (auto* label = dynamic_cast<JC_GUI_WLABEL*>(GetGuiTree().FindById(kLabelId))) {
    // The label shows the count as a plain decimal.
    label->SetText(std::to_string(count_));
  }
}

// Bowling frame display.

gcHUD_LevelProgress_Bowling::gcHUD_LevelProgress_Bowling() {
  gListener& listener = GetListener();
  listener.SetHandler(kEventLevelLoaded, Closure<void()>::Bind<&gcHUD_LevelProgress_Bowling::OnLevelLoaded>(this));
  listener.SetHandler(kEventPairRemoved, gcPairHandler::Bind<&gcHUD_LevelProgress_Bowling::OnPairRemoved>(this));
  listener.SetHandler(kEventPairRestored, gcPairHandler::Bind<&gcHUD_LevelProgress_Bowling::OnPairRestored>(this));
  listener.SetHandler(kEventDealFromEmptyStock,
                      Closure<void()>::Bind<&gcHUD_LevelProgress_Bowling::OnAddDeckEmpty>(this));
  listener.SetHandler(kEventThrowTakenBack, Closure<void()>::Bind<&gcHUD_LevelProgress_Bowling::OnThrowTakenBack>(this));
}

void gcHUD_LevelProgress_Bowling::OnGuiLoaded(const pugi::xml_node& /*guiNode*/) {
  scoreBox_ = dynamic_cast<JC_GUI_WLABEL*>(GetGuiTree().FindById(kScoreBoxId));
  // Hidden here; OnDraw shows it only while stamping the slots and hides it again.
  if (scoreBox_) scoreBox_->SetVisible(false);
}

void gcHUD_LevelProgress_Bowling::LoadSettings(const pugi::xml_node& settings) {
  gcHUD_Base::LoadSettings(settings);
  // Without a font set the reference is not loaded here; OnLoadResources may resolve it later by
  // name.
  if (const JCFontSet* fonts = gcGlobals::Instance().GetFontSet()) scoreFont_.Load(settings.child(kFontScore), *fonts);
  if (const pugi::xml_node shift = settings.child(kScoreShift)) {
    // The shift text comes from a "value" attribute when present, else from the node's text.
    scoreShift_ = JS_VECTOR2(std::string(shift.attribute("value") ? shift.attribute("value").as_string()
                                                                   : shift.text().as_string()));
  }
}

void gcHUD_LevelProgress_Bowling::OnLoadResources() {
  gauge_ = AnimationOf(GetGuiTree(), kGaugeId);
  // The fonts may have been read after this window's description.
  if (!scoreFont_.IsValid() && !scoreFont_.fontName.empty()) {
    if (const JCFontSet* fonts = gcGlobals::Instance().GetFontSet()) scoreFont_.font = fonts->Find(scoreFont_.fontName);
  }
  // Sets the gauge to the current total as soon as it is found.
  ShowPins();
}

void gcHUD_LevelProgress_Bowling::OnLevelLoaded() {
  // A level starts with one empty throw and two slots shown.
  throws_.assign(1, 0u);
  slotsShown_ = 2;
  ShowPins();
}

void gcHUD_LevelProgress_Bowling::OnPairRemoved(gcCard* first, gcCard* second) {
  // A removal before any level load still has a throw to add to.
  if (throws_.empty()) throws_.push_back(0);
  throws_.back() += static_cast<uint32_t>(Specials(first, second));
  ShowPins();
}

void gcHUD_LevelProgress_Bowling::OnPairRestored(gcCard* first, gcCard* second) {
  if (throws_.empty()) return;
  // E.g. last throw 1 and 2 special cards restored: only 1 is taken off, leaving 0.
  const uint32_t specials = static_cast<uint32_t>(Specials(first, second));
  // Never below 0: a restore the display did not see removed stays at 0.
  throws_.back() -= specials < throws_.back() ? specials : throws_.back();
  ShowPins();
}

// A new throw holds 0 pins, so the total and the gauge stay as they are.
void gcHUD_LevelProgress_Bowling::OnAddDeckEmpty() { throws_.push_back(0); }

void gcHUD_LevelProgress_Bowling::OnThrowTakenBack() {
  // The first throw is never dropped.
  if (throws_.size() > 1) throws_.pop_back();
  ShowPins();
}

void gcHUD_LevelProgress_Bowling::ShowPins() {
  if (!gauge_) return;
  uint64_t pins = 0;
  // Summed in 64 bits so many large throws cannot wrap.
  for (const uint32_t value : throws_) pins += value;
  const int last = gauge_->GetFrameCount() - 1;
  // E.g. 11 frames: 4 pins shows frame 4, 15 pins stops on the last frame, 10.
  gauge_->SetFrame(pins > static_cast<uint64_t>(last) ? last : static_cast<int>(pins));
}

void gcHUD_LevelProgress_Bowling::OnDraw() {
  if (!scoreBox_) return;
  JS_TRANSFORM3* transform = scoreBox_->GetTransform();
  // The box's own position is kept and restored after the slots are stamped.
  const JS_VECTOR3 home = transform->GetPosition();
  scoreBox_->SetVisible(true);
  for (int32_t i = 0; i < slotsShown_; ++i) {
    // Slot i is offset by i times the shift; with shift (40, 0), slot 1 draws 40 to the right of
    // home.
    const float dx = scoreShift_.x * static_cast<float>(i);
    const float dy = scoreShift_.y * static_cast<float>(i);
    scoreBox_->SetPosition(home.x + dx, home.y + dy, home.z);
    scoreBox_->DrawTree();
    // Only slots that have a throw get a number; the others show the empty box.
    if (scoreFont_.IsValid() && static_cast<size_t>(i) < throws_.size()) {
      JCFontText& font = *scoreFont_.font;
      // The font is shared: its state goes back as it was.
      const JS_TRANSFORM3 savedTransform = font.GetTransform();
      const uint32_t savedColor = font.GetColor();
      const int savedAlignment = font.GetAlignment();
      // The number is placed at the box's world position for this slot.
      const JS_TRANSFORM3 world = transform->GetWorld();
      // The font's own transform is cleared so the world position is used as given.
      font.GetTransform() = JS_TRANSFORM3();
      font.SetColor(scoreFont_.color);
      font.SetAlignment(scoreFont_.anchor);
      font.DrawFormat(world.position.x, world.position.y, L"%i", static_cast<int>(throws_[i]));
      font.GetTransform() = savedTransform;
      font.SetColor(savedColor);
      font.SetAlignment(savedAlignment);
    }
  }
  scoreBox_->SetPosition(home.x, home.y, home.z);
  // Hidden again so the ordinary tree drawing does not show the box at home.
  scoreBox_->SetVisible(false);
}

}  // namespace QOR

/*
 * Draws a greeting with the current player's name above the title screen and turns it to the
 * highlight colour while the pointer is over a box below the anchor widget. LoadSettings reads the
 * colours, font names and offsets, and OnGuiLoaded finds the anchor. OnLoadResources resolves the
 * fonts, measures the box from the change-player text and builds the greeting through Refresh.
 * Draw and OnPointerMove use only what those steps prepared. The exit button asks the same exit
 * question as the title.
 */
#include "game/screens/SG_WINDOW_TITLE_TOP.h"

#include <pugixml.hpp>

#include "engine/core/JCInput.h"
#include "engine/core/JCMath.h"
#include "engine/core/JCStringTable.h"
#include "engine/core/JS_COLOR.h"
#include "engine/gui/JC_GUI_OBJECT.h"
#include "engine/media/fonts/JCFontSet.h"
#include "engine/media/fonts/JCFontText.h"
#include "game/screens/SG_WINDOW_TITLE.h"
#include "game/screens/gcScreenSupport.h"
#include "game/shell/JCPlayer.h"
#include "game/shell/gPlayer_Solitaire.h"
#include "game/shell/gcGlobals.h"

namespace QOR {

namespace {

// A missing attribute keeps the colour's current value, and parsing starts from that value.
void ReadColor(const pugi::xml_node& settings, const char* key, uint32_t& color) {
  const pugi::xml_attribute attribute = settings.attribute(key);
  if (!attribute) return;
  JS_COLOR parsed(color);
  ParseHexColor(parsed, attribute.as_string());
  color = parsed.argb;
}

std::wstring Localised(const char* key) {
  const JCStringTable* strings = gcGlobals::Instance().GetStringTable();
  // Without a string table the text is empty. An empty greeting means Draw shows nothing.
  return strings ? strings->GetWideC(key) : std::wstring();
}

}  // namespace

void SG_WINDOW_TITLE_TOP::LoadSettings(const pugi::xml_node& settings) {
  ReadColor(settings, kKeyTextColor, textColor_);
  ReadColor(settings, kKeyHighlightColor, highlightColor_);
  if (const pugi::xml_attribute a = settings.attribute(kKeyFontBig)) bigFontName_ = a.as_string();
  if (const pugi::xml_attribute a = settings.attribute(kKeyFontMed)) medFontName_ = a.as_string();
  if (const pugi::xml_attribute a = settings.attribute(kKeyShiftX)) shiftX_ = a.as_int();
  if (const pugi::xml_attribute a = settings.attribute(kKeyShiftY)) shiftY_ = a.as_int();
  // The greeting starts in the plain colour.
  currentColor_ = textColor_;
}

void SG_WINDOW_TITLE_TOP::OnGuiLoaded(const pugi::xml_node& /*guiNode*/) {
  JC_GUI_OBJECT* widget = GetGuiTree().FindById(kAnchorId);
  // Without the anchor there is no highlight box, so the colour never changes.
  anchor_ = widget ? widget->GetTransform() : nullptr;
}

void SG_WINDOW_TITLE_TOP::OnLoadResources() {
  const JCFontSet* fonts = gcGlobals::Instance().GetFontSet();
  bigFont_ = fonts ? fonts->Find(bigFontName_) : nullptr;
  medFont_ = fonts ? fonts->Find(medFontName_) : nullptr;
  changePlayer_ = Localised(kTextChangePlayer);
  // The box measures the change-player line of the medium font; without that
  // font there is no box and no greeting.
  if (bigFont_ && medFont_) {
    halfWidth_ = static_cast<float>(medFont_->TextWidth(changePlayer_.c_str())) / 2.0f;
    halfHeight_ = static_cast<float>(medFont_->GetLineHeight()) / 2.0f;
  }
  Refresh();
}

void SG_WINDOW_TITLE_TOP::Refresh() {
  greeting_ = Localised(kTextHello);
  const gPlayer_Solitaire* player = gcGlobals::Instance().GetPlayer();
  // Without a current player, the localised default name is shown instead.
  playerName_ = player ? player->GetName() : Localised(kTextDefaultName);
  // The name is the value, never part of the format.
  greetingText_ = screens::FormatText(greeting_, playerName_);
}

void SG_WINDOW_TITLE_TOP::Draw() {
  JCWindow::Draw();
  if (!bigFont_ || !medFont_ || greeting_.empty()) return;
  const JS_VECTOR3& at = GetRootTransform().GetPosition();
  bigFont_->SetAlignment(4);
  bigFont_->SetColor(currentColor_);
  // A character the font cannot draw shows as "?", as in the players list,
  // rather than vanishing.
  bigFont_->DrawText(at.x + static_cast<float>(shiftX_), at.y + static_cast<float>(shiftY_),
                     bigFont_->ShownAs(greetingText_));
}

bool SG_WINDOW_TITLE_TOP::GetHighlightBox(float box[4]) const {
  if (!bigFont_ || !medFont_ || !anchor_) return false;
  const JS_TRANSFORM3 world = anchor_->GetWorld();
  const float x = world.GetPosition().x;
  // Worked example: anchor (400,100), half width 100, half height 10, big line height 30 gives y =
  // 107 and the box (300,127)-(500,147), one big-font line below the anchor.
  const float y = world.GetPosition().y + 0.7f * halfHeight_;
  const float lineHeight = static_cast<float>(bigFont_->GetLineHeight());
  box[0] = x - halfWidth_;
  box[1] = y - halfHeight_ + lineHeight;
  box[2] = x + halfWidth_;
  box[3] = y + halfHeight_ + lineHeight;
  return true;
}

JS_GUI_EVENT* SG_WINDOW_TITLE_TOP::OnPointerMove() {
  JS_GUI_EVENT* event = JCWindow::OnPointerMove();
  float box[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  // Without a pointer position or a box, the colour stays as it was.
  if (!PointerPosition || !GetHighlightBox(box)) return event;
  const float px = static_cast<float>(PointerPosition[0]);
  const float py = static_cast<float>(PointerPosition[1]);
  // The comparisons are strict, so a pointer exactly on an edge counts as outside.
  const bool inside = px > box[0] && px < box[2] && py > box[1] && py < box[3];
  currentColor_ = inside ? highlightColor_ : textColor_;
  return event;
}

// Resetting the colour here keeps the highlight from sticking once the window loses focus.
void SG_WINDOW_TITLE_TOP::OnDeactivate() { currentColor_ = textColor_; }

void SG_WINDOW_TITLE_TOP::OnButton(int32_t widgetId) {
  if (widgetId == kExitId) SG_WINDOW_TITLE::AskExit(GetManager());
}

}  // namespace QOR

// The gameplay settings document: the bytes configure a board (its flights and
// offset, the deck panel's piles, slot row and widgets), which then plays a
// shipped level: it flies the cards in, deals, opens and takes back passes and
// deals, gathers, answers the pointer, updates and draws, and gives its
// resources back.
#include <cstddef>
#include <cstdint>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "engine/core/JCCallback.h"
#include "engine/core/JCInput.h"
#include "engine/gui/JCGuiLoader.h"
#include "fuzz/FuzzSupport.h"
#include "game/gameplay/gcBoard.h"
#include "game/gameplay/gcCard.h"
#include "game/gameplay/gcDeckPanel.h"
#include "game/shell/gcEditionRules.h"

namespace {

// A small level: two cards covering a third, a stock of three, two passes.
const char* kLevel =
    "<level levelNumber=\"1\" numberOfBonusCards=\"1\" numberOfCardsInStockPile=\"3\" numberOfReservePiles=\"2\""
    " deck=\"3 16\">"
    "<card id=\"0\" zLayer=\"0\" x=\"462\" y=\"400\" angle=\"0\" assignedValue=\"-1\" isSpecial=\"true\"><over>2</over></card>"
    "<card id=\"1\" zLayer=\"0\" x=\"562\" y=\"400\" angle=\"30\" assignedValue=\"-1\" isSpecial=\"false\"><over>2</over></card>"
    "<card id=\"2\" zLayer=\"1\" x=\"512\" y=\"340\" angle=\"0\" assignedValue=\"5\" isSpecial=\"false\">"
    "<under>0</under><under>1</under></card>"
    "</level>";

void Frames(QOR::gcBoard& board, int count) {
  QOR::FrameTime = 0.1f;
  for (int i = 0; i < count; ++i) board.Update();
  QOR::FrameTime = 0.0f;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qorfuzz::Recording();
  static const bool registered = (QOR::RegisterGuiTypes(), true);
  (void)registered;
  static QOR::JCInput input;
  qorfuzz::ScopedRepository repository({}, true);
  pugi::xml_document settings;
  if (!settings.load_buffer(data, size)) return 0;
  pugi::xml_document level;
  level.load_string(kLevel);
  {
    QOR::gcBoard board(nullptr, QOR::gcEditionRules::Pair());
    board.LoadSettingsFrom(settings.document_element());
    board.LoadResources();
    board.LoadLevel(level.child("level"), nullptr);
    Frames(board, 20);
    QOR::gcDeckPanel& panel = board.GetDeckPanel();
    const std::vector<QOR::gcCard*> moved = panel.TakeFromAddDeck();
    Frames(board, 20);
    QOR::JS_PLATFORM_EVENT move;
    move.kind = QOR::JS_PLATFORM_EVENT::Kind::PointerMove;
    for (const auto& [x, y] : {std::pair{512, 340}, std::pair{300, 640}, std::pair{900, 600}}) {
      move.x = x;
      move.y = y;
      input.HandleEvent(move, nullptr);
      board.OnPointerMove();
      board.OnPointerDown(1);
    }
    panel.UndoTake(moved);
    Frames(board, 20);
    panel.TakeFromAddDeck();
    panel.TakeFromAddDeck();
    Frames(board, 20);
    if (panel.NextReservePile()) {
      Frames(board, 40);
      panel.UndoNextReservePile();
    }
    Frames(board, 20);
    board.Restart();
    Frames(board, 40);
    qorfuzz::Recording().Frame([&] { board.Draw(); });
    board.ReleaseResources();
  }
  QOR::FrameTime = 0.0f;
  return 0;
}

#pragma once

// Where the game's controls stand in its 1024 by 768 frame, read from a data
// tree as the game lays them out: a window's widgets from its window file (the
// window's place, then each widget's POSITION inside the widgets it lies in),
// the items of a window's pages from their layout, the steps of a tutorial,
// and the board's stock, slots and cards from the gameplay settings and the
// level files. For the tests and benchmarks that drive the real binary with X
// input: a control moved in its file moves their click with it.

#include <pugixml.hpp>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace QOR {

// A place in the frame, and what stands there (for a failure's message);
// not Valid() when the data did not say.
struct gcControlPlace {
  int x = -1;
  int y = -1;
  std::string what;
  bool Valid() const { return x >= 0 && y >= 0; }
};

class gcGameControls {
 public:
  static constexpr int kWidth = 1024;
  static constexpr int kHeight = 768;

  // Told what the data did not say (the control, then why); the reader then
  // answers a place that is not Valid().
  using Failure = std::function<void(const std::string& message)>;

  // The controls of the shipped data tree.
  explicit gcGameControls(Failure failure);
  // The controls of a data tree's Resources folder.
  gcGameControls(std::filesystem::path resources, Failure failure);

  // The widget with the ID in a window file below data/share/main/other
  // ("title" for title.xml); where the same ID stands in several places,
  // `inside` names the ID of a widget it lies in.
  gcControlPlace Widget(const std::string& window, int id, int inside = -1) const;
  // The minus (plus false) or plus button of a slider: circles of the
  // slider's RADIUS just inside the two ends of its track.
  gcControlPlace SliderButton(const std::string& window, int id, bool plus) const;
  // A row (from 0) of a list box: the box's height shared by its visible rows.
  gcControlPlace ListRow(const std::string& window, int id, int row) const;
  // A widget of an item (from 0, on the first page) of a window's pages,
  // whose layout is the window's `pages` node ("gPages").
  gcControlPlace PageWidget(const std::string& window, const std::string& pages, int item, int id) const;
  // The item of the packs screen for the pack (from 0, on the first page);
  // the items take the size the first pack's description gives them.
  gcControlPlace Pack(int index) const;
  // The button of a level (from 0, on the first page) on the levels screen of
  // the pack folder ("Pack01"), laid out as the pack's description lays it.
  gcControlPlace Level(const std::string& pack, int index) const;
  // A widget of the step of a tutorial file ("tutorial_pair") that the event
  // `open` opens (the first step opens with no event: "").
  gcControlPlace TutorialWidget(const std::string& tutorial, const std::string& open, int id) const;
  // The board's stock, and its slots (from 0) when the player has `slots`
  // of them: a row centred on the deck row's "pos", the stock
  // "offset_slots" before the first slot, the slots "offset_between_slots"
  // apart.
  gcControlPlace Stock(int slots = 2) const { return DeckRow(-1, slots); }
  gcControlPlace Slot(int index, int slots = 2) const { return DeckRow(index, slots); }
  // A card of a level file ("Pack01/level01.xml") by its id.
  gcControlPlace Card(const std::string& level, int id) const;
  // Every button and check box of every window file, where its window puts it.
  std::vector<gcControlPlace> EveryButton() const;
  // Every place a card stands in a level of the tree, in one order.
  std::vector<gcControlPlace> EveryCardPlace() const;

 private:
  struct Point {
    double x = 0;
    double y = 0;
  };
  struct Found {
    pugi::xml_node node;
    double x = 0;
    double y = 0;
    double parentX = 0;
    double parentY = 0;
  };

  // Where a window stands: the middle of the screen unless it says
  // "POS_IN_PIX" (its "_position" in pixels) or another mode (screen fractions).
  static Point Origin(const pugi::xml_node& window);
  // The widgets with the ID (any widget for -1) below a node of widgets,
  // each at its parent's place plus its own POSITION (or its TRANSFORM's
  // first two numbers); only inside the widget `inside` unless `within`.
  static void Find(const pugi::xml_node& widgets, Point at, int id, int inside, bool within,
                   std::vector<Found>& found);
  std::filesystem::path WindowFile(const std::string& window) const;
  bool Load(const std::filesystem::path& path, pugi::xml_document& document, const std::string& what) const;
  gcControlPlace Place(double x, double y, const std::string& what) const;
  bool FindOne(const std::string& window, int id, const std::string& what, pugi::xml_document& document,
               Found& widget, int inside = -1) const;
  gcControlPlace One(const std::vector<Found>& found, const std::string& what) const;
  bool Cell(const pugi::xml_node& layout, const double* cell, int index, double x, double y, double* centre,
            const std::string& what) const;
  gcControlPlace DeckRow(int slot, int slots) const;
  void Fail(const std::string& message) const;

  std::filesystem::path resources_;
  Failure failure_;
};

}  // namespace QOR

/*
 * Works out where the game's controls stand in the frame by reading its window, pack, level and
 * gameplay-settings XML files with pugixml. Each public reader loads its file and walks to the
 * node, adding offsets from the window's origin down through nested widgets, and then Place rounds
 * the result and checks it against the frame. Find is the shared recursive walker, Cell lays items
 * on a grid, and FindOne and One insist on exactly one match. Every problem goes through Fail, and
 * the reader then answers a default gcControlPlace whose x and y are -1.
 */
#include "game/testing/gcGameControls.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <utility>

namespace QOR {

namespace {

// Two numbers of a text ("x y").
bool Pair(const char* text, double* pair) {
  // A null text reads as empty, so the pair fails instead of crashing. The result is false when
  // either number is missing, though the slots may already have been written.
  std::istringstream in(text ? text : "");
  return static_cast<bool>(in >> pair[0] >> pair[1]);
}

}  // namespace

// Delegates to the second constructor with the Resources folder below the compiled-in source
// directory.
gcGameControls::gcGameControls(Failure failure)
    : gcGameControls(std::filesystem::path(QOR_GAME_TESTING_SOURCE_DIR) / "Resources", std::move(failure)) {}

gcGameControls::gcGameControls(std::filesystem::path resources, Failure failure)
    : resources_(std::move(resources)), failure_(std::move(failure)) {}

gcControlPlace gcGameControls::Widget(const std::string& window, int id, int inside) const {
  // The what text labels every failure message and the answered place.
  const std::string what = window + ".xml widget " + std::to_string(id);
  pugi::xml_document document;
  Found widget;
  // The document lives in this scope because Found holds an xml_node that points into it, so it
  // must outlive the walk.
  if (!FindOne(window, id, what, document, widget, inside)) return {};
  return Place(widget.x, widget.y, what);
}

gcControlPlace gcGameControls::SliderButton(const std::string& window, int id, bool plus) const {
  const std::string what = window + ".xml slider " + std::to_string(id) + (plus ? " plus" : " minus");
  pugi::xml_document document;
  Found slider;
  if (!FindOne(window, id, what, document, slider)) return {};
  const double radius = slider.node.attribute("RADIUS").as_double();
  double start[2] = {0, 0};
  double end[2] = {0, 0};
  if (!Pair(slider.node.attribute("START").as_string(), start) ||
      !Pair(slider.node.attribute("END").as_string(), end)) {
    Fail(what + ": no START and END");
    return {};
  }
  // The slider's own place is its parent's; its points are relative to it.
  const double length = std::hypot(end[0] - start[0], end[1] - start[1]);
  const double* from = plus ? end : start;
  const double* to = plus ? start : end;
  const double x = slider.parentX + from[0] + (to[0] - from[0]) / length * radius;
  const double y = slider.parentY + from[1] + (to[1] - from[1]) / length * radius;
  return Place(x, y, what);
}

gcControlPlace gcGameControls::ListRow(const std::string& window, int id, int row) const {
  const std::string what = window + ".xml list " + std::to_string(id) + " row " + std::to_string(row);
  pugi::xml_document document;
  Found list;
  if (!FindOne(window, id, what, document, list)) return {};
  double size[2] = {0, 0};
  const int rows = list.node.attribute("VISIBLE_COUNT").as_int();
  // The rows check keeps the division below from dividing by zero.
  if (!Pair(list.node.child_value("SIZE"), size) || rows <= 0) {
    Fail(what + ": no SIZE or VISIBLE_COUNT");
    return {};
  }
  // Integer division truncates, so SIZE "200 300" with 4 rows gives 75, and row 0 sits at
  // y-150+37.5. A height of 100 over 3 rows gives 33, which leaves the last row short of the
  // bottom edge.
  const int rowHeight = static_cast<int>(size[1]) / rows;
  return Place(list.x, list.y - size[1] / 2.0 + rowHeight * (row + 0.5), what);
}

gcControlPlace gcGameControls::PageWidget(const std::string& window, const std::string& pages, int item, int id) const {
  const std::string what =
      window + ".xml " + pages + " item " + std::to_string(item) + " widget " + std::to_string(id);
  pugi::xml_document document;
  if (!Load(WindowFile(window), document, what)) return {};
  const pugi::xml_node root = document.document_element();
  const pugi::xml_node layout = root.child(pages.c_str());
  const pugi::xml_node first = layout.child("item");
  double cell[2] = {0, 0};
  // The first item's size is used for every item's cell.
  if (!first || !Pair(first.attribute("size").as_string(), cell)) {
    Fail(what + ": no pages with sized items");
    return {};
  }
  pugi::xml_node chosen = first;
  // Stops early when there are fewer than item+1 items, which leaves chosen null.
  for (int i = 0; i < item && chosen; ++i) chosen = chosen.next_sibling("item");
  if (!chosen) {
    Fail(what + ": no such item");
    return {};
  }
  const Point origin = Origin(root);
  double centre[2] = {0, 0};
  if (!Cell(layout, cell, item, origin.x + layout.attribute("pos_x").as_double(),
            origin.y + layout.attribute("pos_y").as_double(), centre, what)) {
    return {};
  }
  std::vector<Found> found;
  // The item's widgets are placed relative to its cell centre, and within is true so any nested
  // widget with the ID counts.
  Find(chosen.child("GUI"), {centre[0], centre[1]}, id, -1, true, found);
  return One(found, what);
}

gcControlPlace gcGameControls::Pack(int index) const {
  const std::string what = "pack item " + std::to_string(index);
  pugi::xml_document window;
  pugi::xml_document pack;
  // The packs window supplies only the origin and the gPages layout, while the cell size always
  // comes from Pack01's description whatever pack is at the index.
  if (!Load(WindowFile("packs"), window, what) || !Load(resources_ / "Pack01/Description.xml", pack, what)) return {};
  double cell[2] = {0, 0};
  if (!Pair(pack.document_element().attribute("size").as_string(), cell)) {
    Fail(what + ": the first pack gives its item no size");
    return {};
  }
  const pugi::xml_node root = window.document_element();
  const pugi::xml_node layout = root.child("gPages");
  const Point origin = Origin(root);
  double centre[2] = {0, 0};
  if (!Cell(layout, cell, index, origin.x + layout.attribute("pos_x").as_double(),
            origin.y + layout.attribute("pos_y").as_double(), centre, what)) {
    return {};
  }
  return Place(centre[0], centre[1], what);
}

gcControlPlace gcGameControls::Level(const std::string& pack, int index) const {
  const std::string what = pack + " level button " + std::to_string(index);
  pugi::xml_document window;
  pugi::xml_document description;
  if (!Load(WindowFile("levels"), window, what) || !Load(resources_ / pack / "Description.xml", description, what)) {
    return {};
  }
  const pugi::xml_node layout = description.document_element().child("levels");
  double cell[2] = {0, 0};
  double pos[2] = {0, 0};
  if (!Pair(layout.child("level").attribute("size").as_string(), cell)) {
    Fail(what + ": its levels have no size");
    return {};
  }
  // The result is ignored: a missing pos leaves {0,0}, so the grid centres on the levels window's
  // origin.
  Pair(layout.attribute("pos").as_string(), pos);
  const Point origin = Origin(window.document_element());
  double centre[2] = {0, 0};
  if (!Cell(layout, cell, index, origin.x + pos[0], origin.y + pos[1], centre, what)) return {};
  return Place(centre[0], centre[1], what);
}

gcControlPlace gcGameControls::TutorialWidget(const std::string& tutorial, const std::string& open, int id) const {
  const std::string what = tutorial + ".xml step \"" + open + "\" widget " + std::to_string(id);
  pugi::xml_document document;
  if (!Load(WindowFile(tutorial), document, what)) return {};
  // The first step whose open attribute equals `open` wins. A step with no open attribute reads as
  // "" and so matches the empty event.
  for (const pugi::xml_node step : document.document_element().children("step")) {
    if (open != step.attribute("open").as_string()) continue;
    std::vector<Found> found;
    // Tutorial widgets start from (0,0), so their POSITIONs are taken as frame coordinates with no
    // window origin.
    Find(step.child("GUI"), {0.0, 0.0}, id, -1, true, found);
    return One(found, what);
  }
  Fail(what + ": no such step");
  return {};
}

gcControlPlace gcGameControls::Card(const std::string& level, int id) const {
  const std::string what = level + " card " + std::to_string(id);
  pugi::xml_document document;
  if (!Load(resources_ / level, document, what)) return {};
  // Takes the first card element whose id attribute matches. The level path is relative to
  // resources_.
  const pugi::xml_node card =
      document.document_element().find_child_by_attribute("card", "id", std::to_string(id).c_str());
  if (!card) {
    Fail(what + ": no such card");
    return {};
  }
  return Place(card.attribute("x").as_double(), card.attribute("y").as_double(), what);
}

std::vector<gcControlPlace> gcGameControls::EveryButton() const {
  std::vector<gcControlPlace> places;
  std::vector<std::filesystem::path> files;
  // std::filesystem::directory_iterator throws if this folder does not exist, so a missing folder
  // raises an exception instead of calling Fail.
  for (const auto& entry : std::filesystem::directory_iterator(resources_ / "data/share/main/other")) {
    if (entry.path().extension() == ".xml") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());  // one order, so a seed replays the same choices
  for (const std::filesystem::path& file : files) {
    pugi::xml_document document;
    // Unparsable files and files whose root is not window are skipped without a failure message.
    if (!document.load_file(file.c_str())) continue;
    const pugi::xml_node root = document.document_element();
    if (std::string(root.name()) != "window") continue;
    std::vector<Found> found;
    // An id of -1 collects every widget that has an ID attribute. Buttons without an ID are never
    // listed.
    Find(root.child("GUI"), Origin(root), -1, -1, true, found);
    for (const Found& control : found) {
      const std::string type = control.node.name();
      // A prefix match on the element name, so any type starting with BUTTON or CHECKBOX counts.
      if (type.rfind("BUTTON", 0) == 0 || type.rfind("CHECKBOX", 0) == 0) {
        places.push_back(Place(control.x, control.y, file.filename().string() + " " + type));
      }
    }
  }
  return places;
}

std::vector<gcControlPlace> gcGameControls::EveryCardPlace() const {
  std::vector<std::filesystem::path> files;
  // Searches the whole tree for files named level*.xml at any depth.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(resources_)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("level", 0) == 0 && entry.path().extension() == ".xml") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  std::vector<gcControlPlace> places;
  for (const std::filesystem::path& file : files) {
    pugi::xml_document document;
    if (!document.load_file(file.c_str())) continue;
    for (const pugi::xml_node card : document.document_element().children("card")) {
      const gcControlPlace place =
          Place(card.attribute("x").as_double(), card.attribute("y").as_double(), file.filename().string());
      bool known = false;
      // A place whose rounded coordinates are already listed is dropped, so the earliest file in
      // sorted order keeps the label. Out-of-frame cards also fail through Place and collapse into
      // one (-1,-1) entry.
      for (const gcControlPlace& other : places) known = known || (other.x == place.x && other.y == place.y);
      if (!known) places.push_back(place);
    }
  }
  return places;
}

gcGameControls::Point gcGameControls::Origin(const pugi::xml_node& window) {
  // A window with no _typePos counts as centred.
  const std::string mode = window.attribute("_typePos").as_string("POS_MIDDLE_SCREEN");
  double position[2] = {0.5, 0.5};
  // An unreadable _position also falls back to the centre (512,384).
  if (mode == "POS_MIDDLE_SCREEN" || !Pair(window.attribute("_position").as_string(), position)) {
    return {kWidth / 2.0, kHeight / 2.0};
  }
  if (mode == "POS_IN_PIX") return {position[0], position[1]};
  // Any mode other than these two reads fractions: "0.25 0.5" gives (256,384).
  return {position[0] * kWidth, position[1] * kHeight};
}

void gcGameControls::Find(const pugi::xml_node& widgets, Point at, int id, int inside, bool within,
                          std::vector<Found>& found) {
  for (const pugi::xml_node widget : widgets.children()) {
    if (widget.type() != pugi::node_element) continue;
    double offset[2] = {0, 0};
    // POSITION is preferred, and TRANSFORM's first two numbers are the fallback. When neither
    // parses, the widget sits at its parent's place.
    if (!Pair(widget.child_value("POSITION"), offset)) Pair(widget.child_value("TRANSFORM"), offset);
    const Point place{at.x + offset[0], at.y + offset[1]};
    const bool has = widget.attribute("ID") != nullptr;
    // Only widgets carrying an ID are collected, and only once the walk is within.
    if (within && has && (id < 0 || widget.attribute("ID").as_int() == id)) {
      found.push_back({widget, place.x, place.y, at.x, at.y});
    }
    // Passing the widget whose ID equals `inside` turns on within for everything below it, but not
    // for the widget itself or its siblings.
    const bool nowWithin = within || (has && widget.attribute("ID").as_int() == inside);
    // Only the CONTEXT and BUTTONS children are descended into, so widgets nested under any other
    // element are not seen.
    for (const char* children : {"CONTEXT", "BUTTONS"}) {
      if (const pugi::xml_node nested = widget.child(children)) Find(nested, place, id, inside, nowWithin, found);
    }
  }
}

std::filesystem::path gcGameControls::WindowFile(const std::string& window) const {
  return resources_ / "data/share/main/other" / (window + ".xml");
}

bool gcGameControls::Load(const std::filesystem::path& path, pugi::xml_document& document,
                          const std::string& what) const {
  const pugi::xml_parse_result parsed = document.load_file(path.c_str());
  // The failure message carries pugixml's own parse description.
  if (!parsed) Fail(what + ": \"" + path.string() + "\" does not parse (" + parsed.description() + ")");
  return static_cast<bool>(parsed);
}

gcControlPlace gcGameControls::Place(double x, double y, const std::string& what) const {
  gcControlPlace place;
  // std::lround rounds halves away from zero, so 419.5 becomes 420.
  place.x = static_cast<int>(std::lround(x));
  place.y = static_cast<int>(std::lround(y));
  place.what = what;
  // The upper bounds are exclusive, so x=1024 or y=768 already lies outside.
  if (!place.Valid() || place.x >= kWidth || place.y >= kHeight) {
    Fail(what + " lies outside the frame at " + std::to_string(place.x) + "," + std::to_string(place.y));
    return {};
  }
  return place;
}

bool gcGameControls::FindOne(const std::string& window, int id, const std::string& what, pugi::xml_document& document,
                             Found& widget, int inside) const {
  if (!Load(WindowFile(window), document, what)) return false;
  const pugi::xml_node root = document.document_element();
  std::vector<Found> found;
  // When `inside` is given, the walk starts outside and counts only widgets below that widget;
  // otherwise every matching widget counts.
  Find(root.child("GUI"), Origin(root), id, inside, inside < 0, found);
  if (found.size() == 1) {
    widget = found[0];
    return true;
  }
  // One is called here only to report whether there were no matches or several.
  One(found, what);
  return false;
}

gcControlPlace gcGameControls::One(const std::vector<Found>& found, const std::string& what) const {
  if (found.size() != 1) {
    Fail(what + (found.empty() ? ": no such widget" : ": the ID stands in more than one place"));
    return {};
  }
  return Place(found[0].x, found[0].y, what);
}

// The centre of an item (from 0, on the first page) of a pages layout
// ("cols", "rows", "interval_x", "interval_y") of cells of the size, whose
// block of cells is centred on (x, y).
bool gcGameControls::Cell(const pugi::xml_node& layout, const double* cell, int index, double x, double y,
                          double* centre, const std::string& what) const {
  // For example, cols 3, rows 2, cells "100 80", intervals 10 and 20, index 4, centred on
  // (512,384): the block is 320 by 180, index 4 is column 1, row 1, and the centre comes out at
  // (512,434).
  const int cols = layout.attribute("cols").as_int();
  const int rows = layout.attribute("rows").as_int();
  if (cols <= 0 || rows <= 0 || index < 0 || index >= cols * rows) {
    Fail(what + ": not on the first page of its layout");
    return false;
  }
  const double intervalX = layout.attribute("interval_x").as_double();
  const double intervalY = layout.attribute("interval_y").as_double();
  const double blockWidth = cols * cell[0] + (cols - 1) * intervalX;
  const double blockHeight = rows * cell[1] + (rows - 1) * intervalY;
  centre[0] = x - blockWidth / 2.0 + cell[0] / 2.0 + (cell[0] + intervalX) * (index % cols);
  centre[1] = y - blockHeight / 2.0 + cell[1] / 2.0 + (cell[1] + intervalY) * (index / cols);
  return true;
}

gcControlPlace gcGameControls::DeckRow(int slot, int slots) const {
  // A negative slot means the stock.
  const std::string what = slot < 0 ? std::string("the stock") : "slot " + std::to_string(slot);
  pugi::xml_document document;
  if (!Load(WindowFile("gameplay_settings"), document, what)) return {};
  const pugi::xml_node property = document.document_element().child("cards_deck").child("property");
  double pos[2] = {0, 0};
  double gap[2] = {0, 0};
  double step[2] = {0, 0};
  if (!Pair(property.attribute("pos").as_string(), pos) || !Pair(property.attribute("offset_slots").as_string(), gap) ||
      !Pair(property.attribute("offset_between_slots").as_string(), step)) {
    Fail(what + ": the deck row has no pos, offset_slots and offset_between_slots");
    return {};
  }
  // The row is centred because the last slot lies gap+slots*step past the stock. With pos
  // (512,600), gap (150,0), step (120,0) and 2 slots, the stock is at 317, slot 0 at 587 and slot
  // 1 at 707.
  const double stockX = pos[0] - (slots * step[0] + gap[0]) / 2.0;
  const double stockY = pos[1] - (slots * step[1] + gap[1]) / 2.0;
  if (slot < 0) return Place(stockX, stockY, what);
  return Place(stockX + gap[0] + (slot + 1) * step[0], stockY + gap[1] + (slot + 1) * step[1], what);
}

void gcGameControls::Fail(const std::string& message) const {
  // Without a callback, failures pass silently, yet the readers still answer invalid places.
  if (failure_) failure_(message);
}

}  // namespace QOR

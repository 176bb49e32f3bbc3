// A trophy file read into a trophy list; every trophy's pictures take their
// textures from the shipped tree, play and draw; each trophy is tested with
// statistics of every kind, reset and tested again.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <pugixml.hpp>
#include <string>

#include "engine/core/JCCallback.h"
#include "engine/services/JCTrophyList.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qorfuzz::Recording();
  const std::string text = qorfuzz::AsText(data, size);
  pugi::xml_document document;
  if (!document.load_buffer(text.data(), text.size())) return 0;
  // Opened before the list, which lives in the inner scope and so is destroyed first: its pictures
  // are given back before ReleaseUnused runs.
  qorfuzz::ScopedRepository repository({}, true);
  {
    QOR::JCTrophyList list;
    // A document that parses yet does not load as a trophy list ends the run here.
    if (!list.Load(document.document_element())) return 0;
    // One statistic of each kind, some at their limits, so every condition meets each type.
    const QOR::JS_TROPHY_STAT stats[] = {
        QOR::JS_TROPHY_STAT::FromInt(0),  QOR::JS_TROPHY_STAT::FromInt(std::numeric_limits<int32_t>::min()),
        QOR::JS_TROPHY_STAT::FromInt(7),  QOR::JS_TROPHY_STAT::FromUInt(std::numeric_limits<uint32_t>::max()),
        QOR::JS_TROPHY_STAT::FromFloat(-2.5f), QOR::JS_TROPHY_STAT::FromFloat(std::numeric_limits<float>::infinity()),
        QOR::JS_TROPHY_STAT::FromBool(true)};
    int visited = 0;
    qorfuzz::Recording().Frame([&] {
      for (const auto& trophy : list.GetTrophies()) {
        if (++visited > 32) break;
        for (QOR::G_ANIMATION* picture : {&trophy->GetImageOpen(), &trophy->GetImageClose()}) {
          picture->LoadResources();
          picture->Play(0.0f);
          // With a quarter second per frame, the four updates move each picture one second on.
          QOR::FrameTime = 0.25f;
          for (int i = 0; i < 4; ++i) picture->Update();
          picture->Draw();
          picture->ReleaseResources();
        }
        for (const QOR::JS_TROPHY_STAT& stat : stats) {
          // Each condition is tested alone, then the list updates the trophy by name with the same
          // statistic.
          for (const auto& condition : trophy->GetConditions()) QOR::G_TROPHY::EvaluateCondition(condition, stat);
          list.Update(trophy->GetName(), stat);
        }
      }
    });
    list.ResetEarned();
  }
  // FrameTime is global, so it is put back to zero for the next input.
  QOR::FrameTime = 0.0f;
  repository->ReleaseUnused();
  return 0;
}

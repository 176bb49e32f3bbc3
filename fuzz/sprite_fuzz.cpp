// Sprite and animation XML (the elements of screen and card descriptions): every
// element of the input is read as a G_SPRITE and as a G_ANIMATION, which then
// take their textures from the shipped tree, play, draw, copy and give them back.
#include <cstddef>
#include <cstdint>
#include <pugixml.hpp>
#include <string>

#include "engine/core/JCCallback.h"
#include "engine/media/drawing/G_ANIMATION.h"
#include "engine/media/drawing/G_SPRITE.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qorfuzz::Recording();
  const std::string text = qorfuzz::AsText(data, size);
  pugi::xml_document document;
  if (!document.load_buffer(text.data(), text.size())) return 0;
  qorfuzz::ScopedRepository repository({}, true);

  int visited = 0;
  qorfuzz::Recording().Frame([&] {
    for (pugi::xml_node node = document.document_element(); node && visited < 32;
         node = node.first_child() ? node.first_child() : node.next_sibling(), ++visited) {
      if (node.type() != pugi::node_element) continue;
      QOR::G_SPRITE sprite(node);
      sprite.LoadResources();
      sprite.Draw();
      QOR::G_SPRITE copy(sprite);
      copy.Draw();
      sprite.ReleaseResources();

      QOR::G_ANIMATION animation(node);
      animation.LoadResources();
      animation.Play(0.0f);
      QOR::FrameTime = 0.25f;
      for (int i = 0; i < 8; ++i) animation.Update();
      animation.SetFrame(animation.GetFrameCount());
      animation.Draw();
      animation.ReleaseResources();
    }
  });
  QOR::FrameTime = 0.0f;
  repository->ReleaseUnused();
  return 0;
}

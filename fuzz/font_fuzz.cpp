// BMFont descriptions: the main font (JCFontText) and the list-box font
// (JCBitmapFont) read the same XML, then lay out and draw sample texts.
#include <cstddef>
#include <cstdint>
#include <pugixml.hpp>
#include <string>

#include "engine/media/fonts/JCBitmapFont.h"
#include "engine/media/fonts/JCFontText.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QOR::JCRenderer& renderer = qorfuzz::Recording().Renderer();
  const std::string text = qorfuzz::AsText(data, size);
  pugi::xml_document document;
  if (!document.load_buffer(text.data(), text.size())) return 0;

  QOR::JCTexture* texture = renderer.GetDefaultTexture();
  qorfuzz::Recording().Frame([&] {
    {
      QOR::JCFontText font;
      if (font.Load(&document, texture, 64)) {
        // Every anchor of the 3 by 3 grid: the offsets differ by row and column.
        for (int anchor = 0; anchor < 9; ++anchor) {
          font.SetAlignment(anchor);
          for (const std::wstring& sample : qorfuzz::SampleTexts()) {
            font.Layout(sample.c_str());
            font.TextWidth(sample.c_str());
            font.AlignOffsetX(sample.c_str());
            font.AlignOffsetY(sample.c_str());
            font.DrawText(10.0f, 20.0f, sample);
          }
        }
        font.DrawFormat(0.0f, 0.0f, L"%d%%", 42);
      }
    }
    {
      QOR::JCBitmapFont font(&document, texture, 64);
      // The spacings come from the line box's and list box's users; the
      // extremes are tried as well as none.
      const int spacings[] = {0, -2147483647 - 1, 2147483647};
      const int spacing = spacings[size % 3];
      font.SetLetterSpacing(spacing);
      font.SetLineSpacing(spacing);
      for (int anchor = 0; anchor < 9; ++anchor) {
        font.SetAlignment(anchor);
        for (const std::wstring& sample : qorfuzz::SampleTexts()) {
          font.TextWidth(sample.c_str());
          font.AlignOffsetX(sample.c_str());
          font.AlignOffsetY(sample.c_str());
          font.DrawText(5, 5, sample.c_str());
        }
      }
      font.DrawFormat(0, 0, L"%ls", L"x");
    }
  });
  return 0;
}

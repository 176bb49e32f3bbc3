#pragma once

namespace QOR {

// What the show and hide bots need of a widget. The widgets live in a layer
// above the bots, so they reach them through this: showing or hiding the widget
// with its subtree, and setting the alpha of the widget and its subtree.
class JIGuiBotTarget {
 public:
  virtual ~JIGuiBotTarget() = default;
  virtual void BotSetVisible(bool visible) = 0;
  virtual void BotSetAlpha(float alpha) = 0;

  // The setter the show and hide fades hand to their alpha lerp, `target` being
  // a JIGuiBotTarget.
  static void SetAlphaOf(void* target, const float& alpha) {
    if (target) static_cast<JIGuiBotTarget*>(target)->BotSetAlpha(alpha);
  }
};

}  // namespace QOR

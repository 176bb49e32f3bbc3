/*
 * Builds bots behind unique pointers. Direct bots are built straight from their arguments. Tween
 * bots are built for a window's "bots" entries from a property map, reading each setting by key as
 * a 2D point or a float. Target pointers pass through unchanged, and the caller owns each bot
 * made.
 */
#include "engine/media/bots/JCBotFactories.h"

#include "engine/core/JCPropertyMap.h"

namespace QOR {

namespace {
// Begin and end positions are read as 2D points.
JS_VECTOR2 Point(const JCPropertyMap& props, const char* key) {
  const JCPropertyValue& value = props.Get(key);
  return value.GetVector();
}
// Time settings are read as plain floats, which the bot constructors take as seconds.
float Seconds(const JCPropertyMap& props, const char* key) { return props.Get(key).GetFloat(); }
}  // namespace

// The four direct-bot factories forward every argument in the same order to the constructor.
std::unique_ptr<JC_BOT_TRANSFORM> CreateBotTransform(JS_TRANSFORM3* target, const JS_TRANSFORM3& end,
                                                     float durationSeconds, float delaySeconds) {
  return std::make_unique<JC_BOT_TRANSFORM>(target, end, durationSeconds, delaySeconds);
}

std::unique_ptr<JC_BOT_MOVE> CreateBotMove(JS_TRANSFORM3* target, float durationSeconds, float speed, float endX,
                                           float endY, float endZ, float delaySeconds) {
  return std::make_unique<JC_BOT_MOVE>(target, durationSeconds, speed, endX, endY, endZ, delaySeconds);
}

std::unique_ptr<JC_BOT_COLOR> CreateBotColor(JC_MESH* target, float timeSeconds, uint32_t endColor,
                                             float delaySeconds) {
  return std::make_unique<JC_BOT_COLOR>(target, timeSeconds, endColor, delaySeconds);
}

std::unique_ptr<JC_BOT_SLEEP> CreateBotSleep(uint32_t* target, const JCCallback* callback, float timeSeconds,
                                             uint32_t value) {
  return std::make_unique<JC_BOT_SLEEP>(target, callback, timeSeconds, value);
}

std::unique_ptr<JCBot_Move> CreateBotMoveFromProps(const JCPropertyMap& props, JS_TRANSFORM3* target) {
  // The keys fill the constructor in order: begin point, end point, time, then delay.
  return std::make_unique<JCBot_Move>(target, Point(props, "position_begin"), Point(props, "position_end"),
                                      Seconds(props, "time"), Seconds(props, "delay"));
}

std::unique_ptr<JCBot_MoveLoop> CreateBotMoveLoop(const JCPropertyMap& props, JS_TRANSFORM3* target) {
  return std::make_unique<JCBot_MoveLoop>(target, Point(props, "position_begin"), Point(props, "position_end"),
                                          Seconds(props, "time"), Seconds(props, "delay"),
                                          Seconds(props, "delay_step"));
}

std::unique_ptr<JCBot_Animation> CreateBotAnimation(const JCPropertyMap& props, G_ANIMATION* animation) {
  // Only the delay is read; the animation pointer passes through as given.
  return std::make_unique<JCBot_Animation>(animation, Seconds(props, "delay"));
}

std::unique_ptr<JCBot_GuiShow> CreateBotGuiShow(const JCPropertyMap& props, JIGuiBotTarget* target) {
  // Show and hide read the same keys, "time" then "delay", in that order.
  return std::make_unique<JCBot_GuiShow>(target, Seconds(props, "time"), Seconds(props, "delay"));
}

std::unique_ptr<JCBot_GuiHide> CreateBotGuiHide(const JCPropertyMap& props, JIGuiBotTarget* target) {
  return std::make_unique<JCBot_GuiHide>(target, Seconds(props, "time"), Seconds(props, "delay"));
}

}  // namespace QOR

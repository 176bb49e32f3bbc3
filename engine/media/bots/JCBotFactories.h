/*
 * Declares factories for two families of bots. Direct bots (transform, move, color, sleep) are
 * made from plain arguments, and tween bots from a window entry's property map using the keys
 * noted beside each. Every factory returns a unique pointer, so the caller owns the bot and
 * decides which list or queue ticks it.
 */
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/JCCallback.h"
#include "engine/core/JS_TRANSFORM3.h"
#include "engine/media/bots/JCBot_Animation.h"
#include "engine/media/bots/JCBot_GuiHide.h"
#include "engine/media/bots/JCBot_GuiShow.h"
#include "engine/media/bots/JCBot_Move.h"
#include "engine/media/bots/JCBot_MoveLoop.h"
#include "engine/media/bots/JC_BOT_COLOR.h"
#include "engine/media/bots/JC_BOT_MOVE.h"
#include "engine/media/bots/JC_BOT_SLEEP.h"
#include "engine/media/bots/JC_BOT_TRANSFORM.h"

namespace QOR {

// Declaring these is enough here, since they appear only as pointers and references.
class JCPropertyMap;
class G_ANIMATION;
struct JC_MESH;

// Factories of the direct bots; the caller owns what they make.
std::unique_ptr<JC_BOT_TRANSFORM> CreateBotTransform(JS_TRANSFORM3* target, const JS_TRANSFORM3& end,
                                                     float durationSeconds, float delaySeconds);
// A duration of 0 with a nonzero speed takes the duration from distance divided by the speed's
// magnitude; a duration and speed both 0 give one second.
std::unique_ptr<JC_BOT_MOVE> CreateBotMove(JS_TRANSFORM3* target, float durationSeconds, float speed, float endX,
                                           float endY, float endZ, float delaySeconds);
// The color starts from the mesh's first vertex color, taken when the delay ends; endColor holds
// four bytes at bit offsets 24, 16, 8 and 0.
std::unique_ptr<JC_BOT_COLOR> CreateBotColor(JC_MESH* target, float timeSeconds, uint32_t endColor,
                                             float delaySeconds);
// The callback is copied during construction, so the pointer only has to stay valid for the call.
std::unique_ptr<JC_BOT_SLEEP> CreateBotSleep(uint32_t* target, const JCCallback* callback, float timeSeconds,
                                             uint32_t value);

// Creators of a window's "bots" entries, each from the entry's properties.
// "position_begin", "position_end", "time", "delay".
std::unique_ptr<JCBot_Move> CreateBotMoveFromProps(const JCPropertyMap& props, JS_TRANSFORM3* target);
// As above, and "delay_step".
std::unique_ptr<JCBot_MoveLoop> CreateBotMoveLoop(const JCPropertyMap& props, JS_TRANSFORM3* target);
// "delay".
std::unique_ptr<JCBot_Animation> CreateBotAnimation(const JCPropertyMap& props, G_ANIMATION* animation);
// "time", "delay".
std::unique_ptr<JCBot_GuiShow> CreateBotGuiShow(const JCPropertyMap& props, JIGuiBotTarget* target);
// The same keys are used as for GuiShow.
std::unique_ptr<JCBot_GuiHide> CreateBotGuiHide(const JCPropertyMap& props, JIGuiBotTarget* target);

}  // namespace QOR

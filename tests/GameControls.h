#pragma once

// Where the game's screens put their controls in its 1024 by 768 frame, for the
// tests that drive the real binary with X input.

namespace QOR::test {

// The title.
inline constexpr int kTitlePlay[] = {512, 403};
inline constexpr int kTitleShop[] = {512, 473};
inline constexpr int kTitleTrophies[] = {512, 543};
inline constexpr int kTitlePlayers[] = {512, 614};
inline constexpr int kTitleOptions[] = {512, 684};
inline constexpr int kTitleExit[] = {140, 707};
inline constexpr int kExitYes[] = {392, 444};
// Difficulty, packs and levels, and their way back.
inline constexpr int kModeEasy[] = {512, 293};
inline constexpr int kFirstPack[] = {392, 290};
inline constexpr int kFirstLevel[] = {126, 320};
inline constexpr int kScreenBack[] = {112, 714};
// Options.
inline constexpr int kSoundPlus[] = {812, 234};
inline constexpr int kSoundMinus[] = {550, 234};
inline constexpr int kMusicPlus[] = {812, 286};
inline constexpr int kMusicMinus[] = {550, 286};
inline constexpr int kOptionsSave[] = {257, 598};
inline constexpr int kOptionsCancel[] = {427, 598};
inline constexpr int kOptionsFullscreen[] = {572, 338};
// Players, and the name entry.
inline constexpr int kPlayersAdd[] = {732, 294};
inline constexpr int kPlayersDelete[] = {732, 364};
inline constexpr int kPlayersOk[] = {732, 584};
inline constexpr int kFirstRow[] = {400, 274};
inline constexpr int kEntryOk[] = {392, 494};
// A window's question, the tutorial's close button.
inline constexpr int kQuestionYes[] = {392, 424};
inline constexpr int kTutorialClose[] = {842, 446};  // the level's first step, below the board
// In a level: the pause button and its window, the finish panel, the stock,
// the slots, the joker button.
inline constexpr int kPause[] = {964, 36};
inline constexpr int kPauseResume[] = {512, 274};
inline constexpr int kPauseRestart[] = {512, 344};
inline constexpr int kPauseLevels[] = {512, 484};
inline constexpr int kPauseMenu[] = {512, 554};
inline constexpr int kFinishNext[] = {747, 564};
inline constexpr int kStock[] = {215, 640};
inline constexpr int kFirstSlot[] = {340, 640};
inline constexpr int kSecondSlot[] = {447, 640};
inline constexpr int kJoker[] = {48, 180};
// The shop.
inline constexpr int kShopSecondItemBuy[] = {682, 354};

}  // namespace QOR::test

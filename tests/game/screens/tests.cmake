# The screens in the game's real binary, once the game's start is built here.
if(EXISTS ${PROJECT_SOURCE_DIR}/game/app/GameMain.cpp AND TARGET game_screens_ScreensInGame_display_test)
  target_compile_definitions(game_screens_ScreensInGame_display_test PRIVATE QOR_GAME_BINARY="$<TARGET_FILE:solitaire>")
  add_dependencies(game_screens_ScreensInGame_display_test solitaire)
endif()

# The tests of the game's binary run the real program.
target_compile_definitions(game_main_display_test PRIVATE QOR_GAME_BINARY="$<TARGET_FILE:solitaire>")
add_dependencies(game_main_display_test solitaire)

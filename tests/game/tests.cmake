# The tests of the game's binary run the real program.
foreach(binary_test game_main_display_test game_game_start_display_test game_game_bad_data_test)
  target_compile_definitions(${binary_test} PRIVATE QOR_GAME_BINARY="$<TARGET_FILE:solitaire>")
  add_dependencies(${binary_test} solitaire)
endforeach()

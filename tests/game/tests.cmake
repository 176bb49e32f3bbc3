# The soak plays the game's real binary with random input, and asks its window
# to close as a window manager would, which takes a client message of X itself.
target_compile_definitions(game_soak_display_test PRIVATE QOR_GAME_BINARY="$<TARGET_FILE:solitaire>")
add_dependencies(game_soak_display_test solitaire)
find_package(X11 REQUIRED)
target_link_libraries(game_soak_display_test PRIVATE X11::X11)

# The tests of the game's binary run the real program.
foreach(binary_test game_main_display_test game_game_start_display_test game_game_bad_data_test
                    game_first_click_display_test
                    game_saves_under_kill_display_test game_saves_told_display_test)
  target_compile_definitions(${binary_test} PRIVATE QOR_GAME_BINARY="$<TARGET_FILE:solitaire>")
  add_dependencies(${binary_test} solitaire)
endforeach()
# The first-click test reads the title's pixels from the X server.
target_link_libraries(game_first_click_display_test PRIVATE X11::X11)
# The kill test reads the players file with the XML reader the game writes it with.
target_link_libraries(game_saves_under_kill_display_test PRIVATE PkgConfig::PUGIXML)
# A new player's first game in each edition, on the real binary.
target_compile_definitions(game_app_PlayThrough_display_test PRIVATE QOR_GAME_BINARY="$<TARGET_FILE:solitaire>")
add_dependencies(game_app_PlayThrough_display_test solitaire)

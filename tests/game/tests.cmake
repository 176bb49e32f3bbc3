# The tests of the game's binary run the real program.
foreach(binary_test game_main_display_test game_game_start_display_test game_game_bad_data_test
                    game_first_click_display_test game_soak_display_test
                    game_saves_under_kill_display_test game_saves_told_display_test
                    game_card_faces_display_test game_name_entry_display_test)
  target_compile_definitions(${binary_test} PRIVATE QOR_GAME_BINARY="$<TARGET_FILE:solitaire>")
  add_dependencies(${binary_test} solitaire)
endforeach()
# They find the controls in the shipped files and read the saves with the XML
# reader the game writes them with.
foreach(binary_test game_main_display_test game_game_start_display_test game_game_bad_data_test
                    game_first_click_display_test game_soak_display_test
                    game_saves_under_kill_display_test game_saves_told_display_test game_controls_test
                    game_card_faces_display_test game_name_entry_display_test)
  target_link_libraries(${binary_test} PRIVATE PkgConfig::PUGIXML)
endforeach()
# A new player's first game in each edition, on the real binary.
target_compile_definitions(game_app_PlayThrough_display_test PRIVATE QOR_GAME_BINARY="$<TARGET_FILE:solitaire>")
add_dependencies(game_app_PlayThrough_display_test solitaire)# Presses right after the cards of a move rest, on the real binary.
target_compile_definitions(game_app_PressAfterLanding_display_test PRIVATE QOR_GAME_BINARY="$<TARGET_FILE:solitaire>")
add_dependencies(game_app_PressAfterLanding_display_test solitaire)

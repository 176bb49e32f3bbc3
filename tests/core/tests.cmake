# What the engine's property-list codec writes is read back by Python's plistlib.
add_executable(plist_roundtrip_writer ${CMAKE_CURRENT_LIST_DIR}/plist_roundtrip_writer.cpp)
target_link_libraries(plist_roundtrip_writer PRIVATE qor_core)
add_test(NAME core_plist_roundtrip_plistlib
         COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/plist_roundtrip_check.py $<TARGET_FILE:plist_roundtrip_writer>)
set_tests_properties(core_plist_roundtrip_plistlib PROPERTIES ENVIRONMENT "${QOR_TEST_ENV}" TIMEOUT 120)

# This test drives the application through SDL's own event queue, so it alone
# sees SDL's headers.
target_link_libraries(core_JCSdlPlatform_display_test PRIVATE PkgConfig::SDL2)
# The real-keyboard test types into a program started after the keyboard layout
# was set, as a player's game starts after the session's layout.
add_executable(keyboard_probe ${CMAKE_CURRENT_LIST_DIR}/keyboard_probe.cpp)
target_link_libraries(keyboard_probe PRIVATE qor_core)
target_compile_definitions(core_JCSdlPlatform_display_test PRIVATE QOR_KEYBOARD_PROBE="$<TARGET_FILE:keyboard_probe>")
add_dependencies(core_JCSdlPlatform_display_test keyboard_probe)

# This test writes archives of its own with zlib, which the core keeps private.
target_link_libraries(core_JCFileSystemArchiveSize_test PRIVATE ZLIB::ZLIB)

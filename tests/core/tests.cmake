# What the engine's property-list codec writes is read back by Python's plistlib.
add_executable(plist_roundtrip_writer ${CMAKE_CURRENT_LIST_DIR}/plist_roundtrip_writer.cpp)
qor_link_all_layers(plist_roundtrip_writer)
add_test(NAME core_plist_roundtrip_plistlib
         COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/plist_roundtrip_check.py $<TARGET_FILE:plist_roundtrip_writer>)
set_tests_properties(core_plist_roundtrip_plistlib PROPERTIES ENVIRONMENT "${QOR_TEST_ENV}" TIMEOUT 120)

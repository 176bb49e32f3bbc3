# Every source file includes only its own and lower layers' headers, shipped
# code never includes test support, and only the platform layer includes SDL,
# OpenGL or POSIX headers. The second test makes sure the checker refuses trees
# that break those rules.
add_test(NAME structure_layers_include_downward
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/check_layers.py ${PROJECT_SOURCE_DIR})
add_test(NAME structure_layer_checker_refuses_upward_includes
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/check_layers_fixtures.py)
set_tests_properties(structure_layers_include_downward structure_layer_checker_refuses_upward_includes
  PROPERTIES TIMEOUT 60 LABELS structure)

# Every program the tests and benchmarks start is installed by
# scripts/install-deps.sh (a table maps each to its Debian package).
add_test(NAME structure_test_programs_are_installed
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/check_test_programs.py ${PROJECT_SOURCE_DIR})
set_tests_properties(structure_test_programs_are_installed PROPERTIES TIMEOUT 60 LABELS structure)

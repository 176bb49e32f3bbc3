# The shipped data tree is checked by tools/data/check_data.py (keys resolve, no blanks in file
# names, strips divide into their cells, one page per font, text keys exist); a second test makes
# sure the checker rejects broken trees. Both run with Debian's python.
add_test(NAME data_tree_check
  COMMAND /usr/bin/python3 ${PROJECT_SOURCE_DIR}/tools/data/check_data.py ${PROJECT_SOURCE_DIR}/Resources)
add_test(NAME data_checker_rejects_broken_trees
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/check_fixtures.py)
set_tests_properties(data_tree_check data_checker_rejects_broken_trees PROPERTIES TIMEOUT 60 LABELS data)

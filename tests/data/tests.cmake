# The shipped data tree is checked by tools/data/check_data.py (keys resolve, no blanks in file
# names, strips divide into their cells, one page per font, text keys exist); a second test makes
# sure the checker rejects broken trees. Both run with Debian's python.
add_test(NAME data_tree_check
  COMMAND /usr/bin/python3 ${PROJECT_SOURCE_DIR}/tools/data/check_data.py ${PROJECT_SOURCE_DIR}/Resources)
add_test(NAME data_checker_rejects_broken_trees
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/check_fixtures.py)
set_tests_properties(data_tree_check data_checker_rejects_broken_trees PROPERTIES TIMEOUT 60 LABELS data)

# The shipped levels' table of win rates (Resources/level_rates.txt) is recomputed by the level
# solver with the deal count and seed the table records; the test fails when a figure differs, a
# level cannot be won in the pair or the chain variant, or the rates of a pack do not fall.
add_test(NAME data_level_rates
  COMMAND /usr/bin/python3 ${PROJECT_SOURCE_DIR}/tools/data/solve_levels.py
          --res ${PROJECT_SOURCE_DIR}/Resources --check)
add_test(NAME data_level_solver_rules
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/check_solver.py)
set_tests_properties(data_level_rates data_level_solver_rules PROPERTIES TIMEOUT 60 LABELS data)

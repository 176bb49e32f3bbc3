#!/usr/bin/python3
"""Runs the data checker on the fixture trees: the good tree must pass, each broken tree must fail
with the message that names its fault."""
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
CHECKER = os.path.join(HERE, '..', '..', 'tools', 'data', 'check_data.py')

CASES = [
    # fixture, expected exit status, text that the output must contain
    ('good', 0, 'ok'),
    ('missing_file', 1, 'key "data/share/font font_gone.png": missing file'),
    ('key_with_blank', 1, 'key "data/share/image/gui my cursor.png" has more than one blank'),
    ('strip_wrong_width', 1, 'image of 103x12 does not divide into 5 by 1 cells'),
    ('trophy_two_conditions', 1, 'has 2 conditions; a trophy is earned by exactly one'),
    ('window_without_name', 1, 'window description without "_type" or "_name"'),
    ('level_value_out_of_range', 1, 'card 1 has "assignedValue" 52; the sheet draws -1 (dealt) or 0..51'),
    ('level_covers_disagree', 1, 'card 0 lists 1 in "over", but card 1 does not list it in "under"'),
    ('window_without_name', 1, 'window description without "_type" or "_name"'),
    ('level_not_a_frame', 1, 'Pack01/level01.xml: 9 special cards; every level is also a bowling frame of 10'),
    ('level_not_a_frame', 1, 'Pack01/level02.xml: "numberOfReservePiles" is 1; every level is also a bowling frame'),
    ('font_short_of_typed_characters', 1,
     'font_tiny.xml: cannot draw 1 character(s) that a line box of data/share/font/font_wide.xml takes (U+0042)'),
    ('bonus_table_without_player_type', 1, 'the bonus table has no "player_" type'),
    ('trophy_out_of_reach', 1, 'trophies.xml trophy "trophy_packs_normalmode_01" (edition "pair"): out of reach '
                               'with the shipped packs: its condition asks >= 1, but its statistic (packs whose total '
                               'can reach 300 (their most: 10)) reaches 0 at most'),
    ('trophy_never_reported', 1, 'trophy "trophy" (edition "pair"): the game reports no statistic to a trophy of '
                                 'this name: it can never be earned'),
    ('shop_price_below_zero', 1, 'shop_items.xml item "cheap": price -5 is below zero'),
]


def main():
    failed = 0
    for name, status, text in CASES:
        res = os.path.join(HERE, 'fixtures', name, 'Resources')
        run = subprocess.run([sys.executable, CHECKER, res], capture_output=True, text=True)
        if run.returncode != status or text not in run.stdout:
            failed += 1
            print('FAIL %s: status %d (expected %d), output:\n%s' % (name, run.returncode, status, run.stdout))
        else:
            print('ok   %s' % name)
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())

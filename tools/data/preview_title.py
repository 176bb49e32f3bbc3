#!/usr/bin/python3
"""A representative title screen, composed from the shipped images alone, for looking the art
over until the game can show its title itself (not shipped): the title background, the logo, the
menu buttons with their labels and the small corner buttons.
Usage: preview_title.py [output.png]   (default build/preview_title.png)"""
import os
import sys
import common as C
import preview_common as P


def frame():
    base = P.image('data/share/image/title bg_title.png')
    P.paste_mid(base, P.image('data/share/image/title logo.png'), 512, 250)
    med = P.BMFont('font_medium')
    labels = [('button_orange', 'Play'), ('button_teal', 'Options'), ('button_teal', 'Players'), ('button_teal', 'Trophies')]
    for i, (strip, text) in enumerate(labels):
        P.button(base, 'data/share/image/gui %s.png' % strip, 512, 440 + i * 74, text, med)
    P.button(base, 'data/share/image/gui button_help.png', 60, 708)
    P.button(base, 'data/share/image/gui button_close.png', 964, 708)
    small = P.BMFont('font_small')
    P.paste_mid(base, P.image('data/share/image/gui icon_coin.png'), 860, 40)
    small.draw(base, '1 250', 920, 40, (255, 255, 255, 255))
    small.draw(base, 'Hello, Player 1', 120, 40, (255, 255, 255, 255))
    return base.convert('RGB')


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(C.ROOT, 'build', 'preview_title.png')
    os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
    frame().save(out)
    print(out)


if __name__ == '__main__':
    main()

#!/usr/bin/python3
"""Draws the layouts of every level of the packs, one small frame per level, into one sheet per pack,
for looking the layouts over (not shipped). Special cards are gold, free cards white, covered cards
grey; the lines mark the HUD band at the top, the HUD's places in the card area and the stock row
at the bottom.
Usage: preview_packs.py [output folder]   (default build/), writes layouts_PackNN.png"""
import math
import os
import sys
import xml.etree.ElementTree as ET
from PIL import Image, ImageDraw

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from level_geometry import HUD_ZONES  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
RES = os.path.normpath(os.path.join(HERE, '..', '..', 'Resources'))
SCALE = 0.3


def frame(path):
    img = Image.new('RGB', (1024, 768), (30, 90, 50))
    d = ImageDraw.Draw(img)
    d.line([(0, 80), (1024, 80)], fill=(200, 60, 60), width=3)
    d.rectangle([28, 582, 632, 698], outline=(200, 200, 60), width=3)
    for zone in HUD_ZONES:
        d.rectangle(zone, outline=(200, 60, 60), width=3)
    root = ET.parse(path).getroot()
    cards = sorted(root.findall('card'), key=lambda c: int(c.get('zLayer', '0')))
    for c in cards:
        x, y, a = float(c.get('x')), float(c.get('y')), math.radians(float(c.get('angle', '0')))
        cs, sn = math.cos(a), math.sin(a)
        pts = [(x + dx * cs - dy * sn, y + dx * sn + dy * cs) for dx, dy in ((-42, -58), (42, -58), (42, 58), (-42, 58))]
        special = c.get('isSpecial') == 'true'
        free = not c.findall('over')
        fill = (230, 190, 40) if special else ((245, 245, 245) if free else (150, 150, 160))
        if special and not free:
            fill = (160, 120, 20)
        d.polygon(pts, fill=fill, outline=(0, 0, 0))
        if c.get('assignedValue', '-1') != '-1':
            d.text((x - 6, y - 6), c.get('assignedValue'), fill=(200, 0, 0))
    return img.resize((int(1024 * SCALE), int(768 * SCALE)))


def main(argv):
    out = argv[1] if len(argv) > 1 else os.path.join(HERE, '..', '..', 'build')
    os.makedirs(out, exist_ok=True)
    n = 1
    while os.path.isdir(os.path.join(RES, 'Pack%02d' % n)):
        folder = 'Pack%02d' % n
        n += 1
        files = [e.get('file') for e in ET.parse(os.path.join(RES, folder, 'Description.xml')).getroot().find('levels')]
        w, h = int(1024 * SCALE), int(768 * SCALE)
        sheet = Image.new('RGB', (w * 5 + 20, h * ((len(files) + 4) // 5) + 10), (0, 0, 0))
        for i, f in enumerate(files):
            sheet.paste(frame(os.path.join(RES, folder, f)), ((i % 5) * (w + 4), (i // 5) * (h + 4)))
        sheet.save(os.path.join(out, 'layouts_%s.png' % folder))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))

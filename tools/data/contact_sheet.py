#!/usr/bin/python3
"""Contact sheet of every image of the data tree, for looking the art over (not shipped).

Images are shown at their real size on the felt colour of the game, with their key underneath;
only the full-screen backgrounds are halved. Usage: contact_sheet.py [output.png]"""
import os
import sys
from PIL import Image, ImageDraw
import xml.etree.ElementTree as ET
import common as C

SAMPLE = 'Tarnisk Solitaire \u2014 AVATAR Wo To Yo \u00c4\u00d6\u00dc \u00df \u00e9\u00e8 \u00bd 1234567890 \u2660\u2665\u2666\u2663 \u20ac'


def font_sample(xml_path, color=(255, 255, 255, 255)):
    """Draws SAMPLE with a BMFont file the way the game does: pen, offsets, kerning."""
    root = ET.parse(xml_path).getroot()
    page = Image.open(os.path.join(os.path.dirname(xml_path), root.find('pages')[0].get('file'))).convert('RGBA')
    line = int(root.find('common').get('lineHeight'))
    chars = {int(c.get('id')): {k: int(v) for k, v in c.attrib.items() if k != 'id'} for c in root.find('chars')}
    kern = {}
    for k in root.find('kernings'):
        kern[(int(k.get('first')), int(k.get('second')))] = int(k.get('amount'))
    width = sum(chars[ord(ch)]['xadvance'] for ch in SAMPLE if ord(ch) in chars) + 20
    out = Image.new('RGBA', (width, line + 8), (0, 0, 0, 0))
    tint = Image.new('RGBA', page.size, color)
    tint.putalpha(page.getchannel('A'))
    page = Image.composite(page, tint, page.getchannel('A')) if color == (255, 255, 255, 255) else tint
    x, prev = 4, 0
    for ch in SAMPLE:
        g = chars.get(ord(ch))
        if not g:
            continue
        gx = x + kern.get((prev, ord(ch)), 0)
        if g['width'] and g['height']:
            glyph = page.crop((g['x'], g['y'], g['x'] + g['width'], g['y'] + g['height']))
            out.alpha_composite(glyph, (gx + g['xoffset'], 4 + g['yoffset']))
        x += g['xadvance']
        prev = ord(ch)
    return out

WIDTH = 2200
PAD = 14


def dealt_cards(path, cols=13, rows=6):
    """Cards composed the way the game draws them: highlight, face base, value face, marks."""
    sheet = Image.open(path).convert('RGBA')
    cw, ch = sheet.width // cols, sheet.height // rows

    def cell(i):
        return sheet.crop(((i % cols) * cw, (i // cols) * ch, (i % cols + 1) * cw, (i // cols + 1) * ch))
    layers = [[65, v] for v in (0, 14, 28, 42, 9, 22, 36, 50)] + [[68, 65, 11], [66, 25], [65, 38, 71], [65, 70], [52, 67], [53]]
    out = Image.new('RGBA', (cw * len(layers), ch), (0, 0, 0, 0))
    for k, stack in enumerate(layers):
        for i in stack:
            out.alpha_composite(cell(i), (k * cw, 0))
    return out


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(C.ROOT, 'build', 'contact_sheet.png')
    files = []
    for folder, _, names in sorted(os.walk(C.RES)):
        for n in sorted(names):
            if n.endswith('.png'):
                files.append(os.path.join(folder, n))
    label_font = C.font(C.SANS, 12)
    tiles = []
    for path in files:
        img = Image.open(path).convert('RGBA')
        if img.height >= 700:  # only the full-screen backgrounds; card sheets stay at their drawn size
            img = img.resize((img.width // 2, img.height // 2), Image.LANCZOS)
        if img.width < 40 and img.height < 40:
            img = img.resize((img.width * 4, img.height * 4), Image.NEAREST)
        rel = os.path.relpath(path, C.RES)
        key = os.path.dirname(rel) + ' ' + os.path.basename(rel)
        tiles.append((img, key))
    for folder, _, names in sorted(os.walk(C.RES)):
        for n in sorted(names):
            if n.startswith('cards_') and n.endswith('.png'):
                path = os.path.join(folder, n)
                tiles.append((dealt_cards(path), 'cards as drawn: ' + n))
            if n.endswith('.xml') and n.startswith('font_'):
                path = os.path.join(folder, n)
                rel = os.path.relpath(path, C.RES)
                tiles.append((font_sample(path), 'sample of ' + os.path.dirname(rel) + ' ' + n))
    # shelf layout
    x, y, row_h, placed = PAD, PAD, 0, []
    for img, key in tiles:
        w = max(img.width, int(label_font.getlength(key)) + 4)
        h = img.height + 18
        if x + w > WIDTH - PAD:
            x, y, row_h = PAD, y + row_h + PAD, 0
        placed.append((img, key, x, y))
        x += w + PAD
        row_h = max(row_h, h)
    sheet = Image.new('RGBA', (WIDTH, y + row_h + PAD), C.FELT_LIGHT + (255,))
    d = ImageDraw.Draw(sheet)
    for img, key, x, y in placed:
        d.rectangle((x - 1, y - 1, x + img.width, y + img.height), outline=(255, 255, 255, 60))
        sheet.alpha_composite(img, (x, y))
        d.text((x, y + img.height + 3), key, font=label_font, fill=(255, 255, 255, 255))
    os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
    sheet.convert('RGB').save(out)
    print('%s: %d images' % (out, len(tiles)))


if __name__ == '__main__':
    main()

#!/usr/bin/python3
"""Bitmap fonts in the BMFont XML form, one PNG page each, rendered from the DejaVu fonts.

Glyphs are white (the text colour tints them); the title font has a dark outline. Kerning pairs
come from the font's own layout: the advance of a pair minus the advances of its two letters.
The game's text layout moves only the kerned glyph, not the pen, so a large kerning between two
letters would leave a gap after the second one: between letters the amount is kept to one pixel,
before punctuation (usually followed by a blank or the end) the full amount is used."""
import os
from xml.sax.saxutils import quoteattr
from PIL import Image, ImageDraw, ImageFont
import common as C

CHARS = ([chr(c) for c in range(32, 127)] + [chr(c) for c in range(160, 256)] +
         ['\u20ac', '\u2026', '\u2018', '\u2019', '\u201c', '\u201d', '\u2013', '\u2014', '\u2022',
          '\u2660', '\u2665', '\u2666', '\u2663', '\u2605'])
KERN_FIRST = [chr(c) for c in range(65, 91)] + [chr(c) for c in range(97, 123)] + ['"', "'", '1', '7', '\u201c', '\u2018']
KERN_SECOND = [chr(c) for c in range(65, 91)] + [chr(c) for c in range(97, 123)] + ['.', ',', '-', ':', ';', '"', "'"]

FONTS = [
    # file stem, face file, face name, pixel size, outline width
    ('font_small', C.SANS, 'DejaVu Sans', 16, 0),
    ('font_medium', C.SANS_BOLD, 'DejaVu Sans Bold', 22, 0),
    ('font_large', C.SANS_BOLD, 'DejaVu Sans Bold', 40, 2),
]
PAD = 1  # empty pixels around each glyph on the page


def render(path, size, outline):
    f = ImageFont.truetype(path, size)
    ascent, descent = f.getmetrics()
    glyphs = []
    for ch in CHARS:
        adv = int(round(f.getlength(ch))) + outline
        x0, y0, x1, y1 = f.getbbox(ch, anchor='ls', stroke_width=outline)
        if x1 <= x0 or y1 <= y0 or ch in (' ', '\xa0'):
            glyphs.append(dict(ch=ch, img=None, w=0, h=0, xo=0, yo=0, adv=adv))
            continue
        img = Image.new('RGBA', (x1 - x0, y1 - y0), (255, 255, 255, 0))
        ImageDraw.Draw(img).text((-x0, -y0), ch, font=f, anchor='ls', fill=(255, 255, 255, 255),
                                 stroke_width=outline, stroke_fill=(24, 30, 46, 255))
        glyphs.append(dict(ch=ch, img=img, w=img.width, h=img.height, xo=x0 + outline, yo=ascent + y0 + outline, adv=adv))
    kern = []
    for a in KERN_FIRST:
        la = f.getlength(a)
        for b in KERN_SECOND:
            amount = int(round(f.getlength(a + b) - la - f.getlength(b)))
            if b.isalnum():
                amount = max(-1, min(1, amount))
            if amount:
                kern.append((ord(a), ord(b), amount))
    line = ascent + descent + 2 * outline
    return glyphs, kern, line, ascent + outline


def pack(glyphs):
    """Shelf packing, tallest first, into the smallest power-of-two page that takes every glyph."""
    order = sorted((g for g in glyphs if g['img']), key=lambda g: (-g['h'], -g['w'], ord(g['ch'])))
    for width in (128, 256, 512, 1024):
        x, y, shelf = PAD, PAD, 0
        ok = True
        for g in order:
            if x + g['w'] + PAD > width:
                x, y, shelf = PAD, y + shelf + PAD, 0
            if g['w'] + 2 * PAD > width:
                ok = False
                break
            g['x'], g['y'] = x, y
            x += g['w'] + PAD
            shelf = max(shelf, g['h'])
        height = y + shelf + PAD
        if ok and height <= width:
            h = 16
            while h < height:
                h *= 2
            return width, h
    raise RuntimeError('glyphs do not fit one page')


def write(stem, face, size, outline, glyphs, kern, line, base, pw, ph):
    page = Image.new('RGBA', (pw, ph), (255, 255, 255, 0))
    for g in glyphs:
        if g['img']:
            page.paste(g['img'], (g['x'], g['y']))
    C.save_png(page, C.DIR_FONT, stem + '.png')
    rows = ['<?xml version="1.0" encoding="UTF-8"?>', '<font>',
            '  <info face=%s size="%d" bold="0" italic="0" charset="" unicode="1" stretchH="100" smooth="1" aa="1" padding="0,0,0,0" spacing="%d,%d" outline="%d"/>'
            % (quoteattr(face), size, PAD, PAD, outline),
            '  <common lineHeight="%d" base="%d" scaleW="%d" scaleH="%d" pages="1" packed="0"/>' % (line, base, pw, ph),
            '  <pages>', '    <page id="0" file="%s.png"/>' % stem, '  </pages>',
            '  <chars count="%d">' % len(glyphs)]
    for g in glyphs:
        rows.append('    <char id="%d" x="%d" y="%d" width="%d" height="%d" xoffset="%d" yoffset="%d" xadvance="%d" page="0" chnl="15"/>'
                    % (ord(g['ch']), g.get('x', 0), g.get('y', 0), g['w'], g['h'], g['xo'], g['yo'], g['adv']))
    rows.append('  </chars>')
    rows.append('  <kernings count="%d">' % len(kern))
    for a, b, amount in kern:
        rows.append('    <kerning first="%d" second="%d" amount="%d"/>' % (a, b, amount))
    rows += ['  </kernings>', '</font>', '']
    path = C.out_path(C.DIR_FONT, stem + '.xml')
    with open(path, 'w', encoding='utf-8', newline='\n') as fh:
        fh.write('\n'.join(rows))


def main():
    for stem, path, face, size, outline in FONTS:
        glyphs, kern, line, base = render(path, size, outline)
        pw, ph = pack(glyphs)
        write(stem, face, size, outline, glyphs, kern, line, base, pw, ph)


if __name__ == '__main__':
    main()

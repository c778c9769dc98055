"""Makes the site's install icons from the game's icon (data/icons/zabel2-48.png), by
whole-number scaling so the pixel art stays sharp:
  zabel2-192.png           the icon at 4 times its size
  zabel2-512.png           the icon at 10 times its size, centred on a see-through 512 x 512
  zabel2-maskable-512.png  the icon at 6 times its size on the theme colour, inside the
                           circle of 80 % that every mask keeps

Usage: icons.py SOURCE.png OUT_DIR  (the standard library only: PNG is read and written
here, for the 8-bit palette and true-colour images the content generator writes).
"""
import pathlib
import struct
import sys
import zlib

THEME = (0x00, 0x00, 0xA0, 0xFF)


def read_png(path):
    data = pathlib.Path(path).read_bytes()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat, palette, alpha = 8, b"", None, None
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        pos += 12 + n
        if kind == b"IHDR":
            w, h, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert depth == 8 and interlace == 0 and colour in (2, 3, 6), "unsupported PNG"
        elif kind == b"PLTE":
            palette = [tuple(body[i:i + 3]) for i in range(0, len(body), 3)]
        elif kind == b"tRNS":
            alpha = list(body)
        elif kind == b"IDAT":
            idat += body
    channels = {2: 3, 3: 1, 6: 4}[colour]
    raw = zlib.decompress(idat)
    stride = w * channels
    rows, prev = [], bytearray(stride)
    for y in range(h):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            a = line[x - channels] if x >= channels else 0
            b = prev[x]
            c = prev[x - channels] if x >= channels else 0
            if f == 1:
                line[x] = (line[x] + a) & 255
            elif f == 2:
                line[x] = (line[x] + b) & 255
            elif f == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    pixels = []
    for line in rows:
        out = []
        for x in range(w):
            if colour == 3:
                k = line[x]
                out.append(palette[k] + ((alpha[k] if alpha and k < len(alpha) else 255),))
            elif colour == 2:
                out.append(tuple(line[x * 3:x * 3 + 3]) + (255,))
            else:
                out.append(tuple(line[x * 4:x * 4 + 4]))
        pixels.append(out)
    return pixels


def write_png(path, pixels):
    h, w = len(pixels), len(pixels[0])
    raw = b"".join(b"\x00" + bytes(v for p in row for v in p) for row in pixels)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    pathlib.Path(path).write_bytes(png)


def placed(icon, scale, size, background):
    """The icon scaled by `scale`, centred on a `size` square of `background`."""
    n = len(icon) * scale
    at = (size - n) // 2
    out = [[background] * size for _ in range(size)]
    for y in range(n):
        row = icon[y // scale]
        for x in range(n):
            p = row[x // scale]
            if p[3] == 255:
                out[at + y][at + x] = p
            elif p[3] > 0:
                a = p[3] / 255
                bg = out[at + y][at + x]
                out[at + y][at + x] = tuple(round(p[i] * a + bg[i] * (1 - a)) for i in range(3)) + (
                    max(p[3], bg[3]),)
    return out


def main():
    icon = read_png(sys.argv[1])
    assert len(icon) == 48 and len(icon[0]) == 48, "expects the 48 x 48 icon"
    out = pathlib.Path(sys.argv[2])
    out.mkdir(parents=True, exist_ok=True)
    clear = (0, 0, 0, 0)
    write_png(out / "zabel2-192.png", placed(icon, 4, 192, clear))
    write_png(out / "zabel2-512.png", placed(icon, 10, 512, clear))
    # 6 x 48 = 288: the square's corners lie 204 px from the centre, inside the
    # 204.8 px radius of the safe circle.
    write_png(out / "zabel2-maskable-512.png", placed(icon, 6, 512, THEME))


if __name__ == "__main__":
    main()

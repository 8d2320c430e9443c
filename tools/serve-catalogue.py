#!/usr/bin/env python3
"""A map catalogue to try Zarnpick's "Download Maps" with.

Packs each sample set under maps/ into a zip archive (the set's folder as
its stored folder), writes a catalogue page linking to the archives with
absolute http addresses, and serves that folder on 127.0.0.1:

    tools/serve-catalogue.py [--port 8000] [--out DIR] [--no-serve]

The page is served at http://127.0.0.1:PORT/maps and the archives at
http://127.0.0.1:PORT/mapsets/SET.zip (the download dialog lists only links
whose address contains "map"). Point Zarnpick at it with
ZARNPICK_CATALOGUE=http://127.0.0.1:PORT/maps. Stop with Ctrl+C.
"""

import argparse
import functools
import html
import http.server
import pathlib
import sys
import zipfile

TOP = pathlib.Path(__file__).resolve().parent.parent


def pack_sets(maps: pathlib.Path, out: pathlib.Path) -> list[str]:
    sets_dir = out / "mapsets"
    sets_dir.mkdir(parents=True, exist_ok=True)
    names = []
    for folder in sorted(p for p in maps.iterdir() if p.is_dir()):
        files = sorted(p for p in folder.rglob("*") if p.is_file())
        if not files:
            continue
        archive = sets_dir / f"{folder.name}.zip"
        with zipfile.ZipFile(archive, "w", zipfile.ZIP_DEFLATED) as z:
            z.write(folder, f"{folder.name}/")
            for path in files:
                z.write(path, path.relative_to(maps).as_posix())
        names.append(folder.name)
        print(f"packed {archive} ({archive.stat().st_size // 1024} KB)")
    return names


def write_page(out: pathlib.Path, names: list[str], port: int) -> None:
    rows = "\n".join(
        f'<li><a href="http://127.0.0.1:{port}/mapsets/{html.escape(n)}.zip">{html.escape(n)}</a></li>'
        for n in names)
    (out / "maps").write_text(
        "<!DOCTYPE html>\n<html><head><title>Zarnpick map sets</title></head>\n"
        f"<body><h1>Zarnpick map sets</h1>\n<ul>\n{rows}\n</ul></body></html>\n",
        encoding="utf-8")


class Handler(http.server.SimpleHTTPRequestHandler):
    def guess_type(self, path):
        # The page is a file without extension; browsers should show it.
        if pathlib.PurePosixPath(str(path)).name == "maps":
            return "text/html; charset=utf-8"
        return super().guess_type(path)


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--port", type=int, default=8000)
    parser.add_argument("--out", type=pathlib.Path, default=TOP / "build-catalogue")
    parser.add_argument("--maps", type=pathlib.Path, default=TOP / "maps")
    parser.add_argument("--no-serve", action="store_true", help="only pack the sets and write the page")
    args = parser.parse_args()

    out = args.out.resolve()
    out.mkdir(parents=True, exist_ok=True)
    names = pack_sets(args.maps.resolve(), out)
    write_page(out, names, args.port)
    print(f"catalogue: {out / 'maps'} ({len(names)} sets)")
    if args.no_serve:
        return 0

    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), functools.partial(Handler, directory=str(out)))
    print(f"serving {out} on http://127.0.0.1:{args.port}/maps")
    print(f"  export ZARNPICK_CATALOGUE=http://127.0.0.1:{args.port}/maps")
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())

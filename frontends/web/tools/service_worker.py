"""Writes the service worker into the site: the template with the list of every file
of the site and a version made from their contents, so a new build replaces the cache.

Usage: service_worker.py TEMPLATE SITE
"""
import hashlib
import json
import pathlib
import sys

template = pathlib.Path(sys.argv[1]).read_text(encoding="utf-8")
site = pathlib.Path(sys.argv[2])
files = sorted(p.relative_to(site).as_posix() for p in site.rglob("*") if p.is_file() and p.name != "sw.js")
digest = hashlib.sha256()
for f in files:
    digest.update(f.encode())
    digest.update((site / f).read_bytes())
text = template.replace("__VERSION__", digest.hexdigest()[:16]).replace(
    "__FILES__", json.dumps(["./"] + files, ensure_ascii=False))
(site / "sw.js").write_text(text, encoding="utf-8")

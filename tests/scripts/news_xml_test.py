#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Quillmark developers
# SPDX-License-Identifier: MIT

"""cmake/News.cmake on a NEWS page holding the characters XML escapes: its
<release> elements must parse, and give back the text as written; what
stands under «Unreleased» is in no release.

    news_xml_test.py CMAKE SOURCE_DIR
"""

import pathlib
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

NEWS = """## Unreleased

Not yet.

- Still to come.

## 1.0.0 (2026-05-01)

Faster & safer: a < b > c.

- Fonts & icons <drawn> anew,
  on every "screen".
- A plain item.
"""


def main() -> int:
    cmake, source = sys.argv[1], pathlib.Path(sys.argv[2])
    with tempfile.TemporaryDirectory() as work:
        work = pathlib.Path(work)
        (work / "NEWS.md").write_text(NEWS, encoding="utf-8")
        (work / "read.cmake").write_text(
            f"""list(APPEND CMAKE_MODULE_PATH "{source / 'cmake'}")
include(News)
set(PROJECT_VERSION 1.0.0)
read_news(NEWS "{work / 'NEWS.md'}" "Someone <someone@example.org>")
file(WRITE "{work / 'releases.xml'}" "<releases>\\n${{NEWS_RELEASES}}</releases>\\n")
""",
            encoding="utf-8",
        )
        subprocess.run([cmake, "-P", str(work / "read.cmake")], check=True)
        try:
            releases = ElementTree.parse(work / "releases.xml").getroot()
        except ElementTree.ParseError as error:
            print(f"FAIL: the <release> elements are not XML: {error}", file=sys.stderr)
            print((work / "releases.xml").read_text(encoding="utf-8"), file=sys.stderr)
            return 1
    if [release.get("version") for release in releases] != ["1.0.0"]:
        print(f"FAIL: the releases are not 1.0.0 alone: {ElementTree.tostring(releases)!r}", file=sys.stderr)
        return 1
    paragraph = releases.findtext("release/description/p")
    items = [item.text for item in releases.iter("li")]
    expected = ["Fonts & icons <drawn> anew, on every \"screen\".", "A plain item."]
    if paragraph != "Faster & safer: a < b > c." or items != expected:
        print(f"FAIL: the text read back differs: {paragraph!r}, {items!r}", file=sys.stderr)
        return 1
    print("ok: the releases parse and keep the text as written")
    return 0


if __name__ == "__main__":
    sys.exit(main())

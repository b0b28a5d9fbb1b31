#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Quillmark developers
# SPDX-License-Identifier: MIT

"""Packs the files named in LIST (paths under FOLDER, one a line) into ZIP,
in that order, every entry dated EPOCH (seconds, UTC) and with no owner,
mode, or access and change times, which a general archiver takes from the
disk: the same files give the same bytes.

    makezip.py ZIP FOLDER LIST EPOCH
"""

import os
import sys
import time
import zipfile


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__.strip())
    archive, folder, listing, epoch = sys.argv[1:]
    with open(listing, encoding="utf-8") as names:
        names = [name for name in names.read().splitlines() if name]
    if not names:
        sys.exit(f"{listing} names no file")
    # Zip stores local wall-clock time without a zone; this is UTC's.
    date = time.gmtime(int(epoch))[:6]
    part = archive + ".part"
    with zipfile.ZipFile(part, "w") as out:
        for name in names:
            entry = zipfile.ZipInfo(name, date)
            entry.create_system = 0  # MS-DOS attributes: none
            entry.external_attr = 0
            entry.compress_type = zipfile.ZIP_DEFLATED
            with open(os.path.join(folder, name), "rb") as source:
                out.writestr(entry, source.read(), compresslevel=9)
    os.replace(part, archive)


if __name__ == "__main__":
    main()

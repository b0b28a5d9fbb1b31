#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Quillmark developers
# SPDX-License-Identifier: MIT

"""What Windows reads of quillmark.exe before it runs a line of it.

A windowed program (no console), loaded at a random 64-bit address with
data pages not executable; its manifest asks for the user's own rights and
per-monitor DPI awareness; its icon is the window's, and its version the
project's.

Usage: check_executable.py QUILLMARK_EXE ICON_FILE VERSION
"""

import struct
import sys

import pefile

GUI_SUBSYSTEM = 2
RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 3, 14, 16, 24
FLAGS = {"HIGH_ENTROPY_VA": 0x20, "DYNAMIC_BASE": 0x40, "NX_COMPAT": 0x100}

failures = []


def check(condition, what):
    print(("ok      " if condition else "FAILED  ") + what)
    if not condition:
        failures.append(what)


def resources(pe, kind):
    for entry in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        if entry.id == kind:
            for name in entry.directory.entries:
                for language in name.directory.entries:
                    data = language.data.struct
                    yield name.id, pe.get_data(data.OffsetToData, data.Size)


def ico_pictures(ico):
    """The pictures of an ICO file, as their stored bytes."""
    _, _, count = struct.unpack_from("<HHH", ico)
    pictures = []
    for i in range(count):
        size, offset = struct.unpack_from("<II", ico, 6 + 16 * i + 8)
        pictures.append(ico[offset:offset + size])
    return pictures


def main():
    exe, icon_file, version = sys.argv[1:4]
    pe = pefile.PE(exe)

    check(pe.OPTIONAL_HEADER.Subsystem == GUI_SUBSYSTEM, "a windowed program, with no console")
    for name, bit in FLAGS.items():
        check(pe.OPTIONAL_HEADER.DllCharacteristics & bit, f"{name} is set")

    manifests = [data.decode("utf-8") for _, data in resources(pe, RT_MANIFEST)]
    check(len(manifests) == 1, "one manifest")
    manifest = manifests[0] if manifests else ""
    check('level="asInvoker"' in manifest and 'uiAccess="false"' in manifest,
          "the manifest asks for the starting user's rights, without user-interface access")
    check(">PerMonitorV2, PerMonitor</dpiAwareness>" in manifest, "the manifest declares per-monitor DPI awareness")
    check("Microsoft.Windows.Common-Controls" in manifest, "the manifest asks for visual styles")

    with open(icon_file, "rb") as f:
        window_icon = ico_pictures(f.read())
    exe_icon = [data for _, data in resources(pe, RT_ICON)]
    check(exe_icon == window_icon and len(list(resources(pe, RT_GROUP_ICON))) == 1,
          "the executable's icon is the window's, picture for picture")

    pe.parse_data_directories()
    strings = {}
    for info in getattr(pe, "FileInfo", []):
        for entry in info:
            for table in getattr(entry, "StringTable", []):
                strings.update({k.decode(): v.decode() for k, v in table.entries.items()})
    check(strings.get("ProductVersion") == version and strings.get("FileVersion") == version,
          f"the version resource says {version}: {strings.get('ProductVersion')}")
    fixed = pe.VS_FIXEDFILEINFO[0] if getattr(pe, "VS_FIXEDFILEINFO", None) else None
    numbers = [int(part) for part in version.split(".")] + [0]
    check(fixed is not None and (fixed.FileVersionMS, fixed.FileVersionLS) ==
          (numbers[0] << 16 | numbers[1], numbers[2] << 16 | numbers[3]), "the version's numbers match it")
    check(strings.get("FileDescription") == "Генератор паролей", "its description is the window's title")

    if failures:
        print(f"{len(failures)} checks failed")
        sys.exit(1)
    print("all checks passed")


main()

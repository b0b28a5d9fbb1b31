#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Quillmark developers
# SPDX-License-Identifier: MIT

"""Checks the portable zip: everything under one folder Quillmark-VERSION/
holding the staged files, the same bytes; every DLL that a shipped program
or library imports is shipped beside the program or is Windows' own (in
the Wine prefix's system32, or an API set); every DLL beside the program is imported by
something shipped, and every one under plugins/ is a Qt plugin. So nothing
is missing and nothing is extra, Qt6Test.dll of the tests included.

    windows_zip_contents.py ZIP VERSION STAGE OBJDUMP
Needs WINEPREFIX, as tools/windows/test.sh sets it.
"""

import os
import subprocess
import sys
import tempfile
import zipfile

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def pe_info(objdump, path):
    """The DLLs PATH imports (lower case) and whether it exports a Qt plugin."""
    dump = subprocess.run([objdump, "-p", path], check=True, capture_output=True, text=True).stdout
    imports = {line.split("DLL Name:", 1)[1].strip().lower() for line in dump.splitlines() if "DLL Name:" in line}
    return imports, "qt_plugin_instance" in dump


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__.strip())
    archive, version, stage, objdump = sys.argv[1:]
    top = f"Quillmark-{version}/"
    system32 = os.path.join(os.environ["WINEPREFIX"], "drive_c", "windows", "system32")
    system_dlls = {name.lower() for name in os.listdir(system32)}

    def windows_own(dll):
        # API sets (api-ms-win-..., ext-ms-win-...) are names, not files:
        # Windows' loader, and Wine's by its apisetschema.dll, maps them to
        # system libraries.
        return dll in system_dlls or dll.startswith(("api-ms-win-", "ext-ms-win-"))

    with tempfile.TemporaryDirectory() as scratch:
        with zipfile.ZipFile(archive) as packed:
            names = packed.namelist()
            check(names == sorted(names), "the entries are not sorted")
            outside = [name for name in names if not name.startswith(top)]
            check(not outside, f"entries outside {top}: {outside}")
            packed.extractall(scratch)
        root = os.path.join(scratch, top)
        files = sorted(os.path.relpath(os.path.join(folder, name), root)
                       for folder, _, found in os.walk(root) for name in found)
        staged = sorted(os.path.relpath(os.path.join(folder, name), stage)
                        for folder, _, found in os.walk(stage) for name in found)
        check(files == staged, f"the zip holds {files}, the staged folder {staged}")
        for name in set(files) & set(staged):
            with open(os.path.join(root, name), "rb") as a, open(os.path.join(stage, name), "rb") as b:
                check(a.read() == b.read(), f"{name} differs from the staged file")

        check("quillmark.exe" in files, "no quillmark.exe at the top")
        beside = {name.lower() for name in files if "/" not in name and name.lower().endswith(".dll")}
        imported = set()
        for name in files:
            if not name.lower().endswith((".exe", ".dll")):
                continue
            imports, plugin = pe_info(objdump, os.path.join(root, name))
            imported |= imports
            for dll in sorted(imports):
                check(dll in beside or windows_own(dll),
                      f"{name} imports {dll}, which is neither shipped beside the program nor Windows' own")
            if "/" in name:
                check(name.startswith("plugins/") and plugin, f"{name} is in a folder but is not a Qt plugin")
        for dll in sorted(beside - imported):
            failures.append(f"{dll} is shipped but nothing shipped imports it")
        print(f"{len(files)} files; {len(beside)} DLLs beside the program, imports: {', '.join(sorted(imported))}")

    for failure in failures:
        print(f"FAIL: {failure}", file=sys.stderr)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()

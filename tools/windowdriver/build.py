# SPDX-FileCopyrightText: 2026 Quillmark developers
# SPDX-License-Identifier: MIT

"""A Release tree for the window benchmarks, with what a session needs."""

import os
import subprocess
from pathlib import Path


def built(root, build):
    """Configures the source tree root into build and builds the program,
    the X helper and the layout table there; returns the program (or the
    one QUILLMARK names), the helper and the table, as Session takes them."""
    subprocess.run(["cmake", "-S", root, "-B", build, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release"],
                   check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", build, "--target", "quillmark", "quillmark_xwindow", "quillmark_layout"],
                   check=True, stdout=subprocess.DEVNULL)
    build = Path(build)
    program = os.environ.get("QUILLMARK", build / "app/quillmark")
    return program, build / "tests/window/quillmark_xwindow", build / "ui/layout.json"

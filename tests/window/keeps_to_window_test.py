#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Quillmark developers
# SPDX-License-Identifier: MIT

"""Uses the built program as a person would, under strace, with every folder
where a program keeps files (home, XDG folders, TMPDIR, working directory)
pointed at a fresh empty one. A password generator has nothing to save or
send: afterwards those folders must still be empty, nothing else may have
appeared in the test's own folder, and no Internet socket may have been
opened at any time.
"""

import os
import re
import string

from windowdriver import Session, check_password, fail, main, say, step, wait_for

SYMBOLS = "/*+-_"
ALL_CHARACTERS = string.digits + string.ascii_letters + SYMBOLS
# Where the program is told to keep its files, by variable.
FOLDERS = {"HOME": "home", "XDG_CONFIG_HOME": "config", "XDG_DATA_HOME": "data", "XDG_CACHE_HOME": "cache",
           "XDG_STATE_HOME": "state", "TMPDIR": "tmp"}


def generate(session, length, excluded):
    """Presses «Сгенерировать» and copies the password: letters, symbols and
    digits, never the excluded one."""
    password = session.press_and_copy()
    check_password(password, length, ALL_CHARACTERS)
    if excluded in password:
        fail(f"the password '{password}' has the excluded digit {excluded}")
    return password


def test(program, helper, layout):
    step("start Xvfb")
    with Session(program, helper, layout) as session:
        step("make the empty folders")
        folders = {name: session.dir / name for name in [*FOLDERS.values(), "cwd"]}
        for folder in folders.values():
            folder.mkdir()
        folders["runtime"] = session.runtime
        strace_log = session.dir / "strace.log"

        step("start the program under strace and wait for its window")
        # LeakSanitizer cannot run under ptrace; the other window tests check leaks.
        asan = ":".join(filter(None, [os.environ.get("ASAN_OPTIONS"), "detect_leaks=0"]))
        session.start(env={**{variable: str(folders[name]) for variable, name in FOLDERS.items()},
                           "ASAN_OPTIONS": asan},
                      cwd=folders["cwd"], prefix=["strace", "-f", "-e", "trace=network", "-o", str(strace_log)])

        digits = ""
        for length in (4, 6, 8, 10, 16):
            # Letters are off: digits only.
            digits += session.preset_password(length)
        # 44 digits that are all the same one mean the draws are stuck, not chance.
        if len(set(digits)) == 1:
            fail(f"the five presets gave only the digit {digits[0]}: {digits}")

        step("click 'Использовать буквы', 'Использовать символы' and 'Исключение'")
        for check_box in ("checkBox2", "checkBox3", "checkBox1"):
            session.choose(check_box)

        step("step the digit up three times with the spin box's arrow")
        session.click("numericUpDown1", "up_arrow", times=3)
        excluded = session.copy("numericUpDown1", "text")
        if excluded != "3":
            fail(f"the spin box shows '{excluded}' after three steps up from 0, not 3")

        seen, previous = "", None
        for press in (1, 2, 3):
            step(f"press 'Сгенерировать' ({press} of 3 with letters, symbols, no {excluded})")
            password = generate(session, 16, excluded)
            if password == previous:
                fail(f"press {press} gave the same password '{password}' again")
            say(f"16 with letters and symbols: {password}")
            previous, seen = password, seen + password
        # In 48 characters a category is missing by chance with odds (2/3)^48, 4e-9.
        for name, category in (("letter", string.ascii_letters), ("symbol", SYMBOLS)):
            if not set(seen) & set(category):
                fail(f"three passwords with {name}s on have no {name}: {seen}")

        step("click 'свое число' and type 'abc' into the length box")
        session.choose("radioButton6")
        session.replace_text("textBox1", "abc")
        if (typed := session.copy("textBox1")) != "abc":
            fail(f"the length box holds '{typed}', not 'abc' (not enabled?)")

        for answer in (1, 2):
            step(f"press 'Сгенерировать' with the length 'abc' (time {answer}) and wait for the failure dialog")
            session.click("button1")
            dialog = session.await_dialog()
            if (title := session.window_title(dialog)) != session.title:
                fail(f"the dialog's title is '{title}', not '{session.title}'")
            step(f"answer the dialog with Enter ('Продолжить', time {answer})")
            session.key("Return")
            wait_for(lambda: session.find_other_window() is None, 10, "the dialog is still shown 10 s after Enter")
            if not session.running():
                fail("the program ended on 'Продолжить'")

        step("type the length 300 and press 'Сгенерировать'")
        session.replace_text("textBox1", "300")
        password = generate(session, 300, excluded)
        # Odds that 300 characters miss a category by chance: (2/3)^300.
        if not all(set(password) & set(category) for category in (string.digits, string.ascii_letters, SYMBOLS)):
            fail(f"the 300-character password lacks digits, letters or symbols: {password}")
        say(f"300 characters: {password[:40]}...")

        step("close the window and wait for the program to exit with status 0")
        session.close()

        step("check that the folders given to the program are still empty")
        for name, folder in folders.items():
            if left := sorted(str(path.relative_to(folder)) for path in folder.rglob("*")):
                fail(f"the program left files in its {name} folder ({folder}): {left}")

        step("check that nothing else appeared in the test's folder")
        expected = {*(folder.name for folder in folders.values()), *Session.OWN_FILES, strace_log.name}
        if unexpected := sorted(entry.name for entry in session.dir.iterdir() if entry.name not in expected):
            fail(f"files appeared in {session.dir} beside the test's own: {unexpected}")

        step("check the strace log for Internet sockets")
        log = strace_log.read_text(errors="replace") if strace_log.is_file() else ""
        if not log:
            fail("strace wrote no log")
        # The X connection proves the log covers the program's network calls.
        if not re.search(r"connect\(.*AF_UNIX.*X11-unix", log):
            fail("the strace log has no connection to the X server, so it traced nothing useful")
        if internet := [line for line in log.splitlines() if re.search(r"AF_INET6?(\W|$)", line)]:
            fail("the program used Internet sockets:\n" + "\n".join(internet[:20]))
        say(f"strace saw {log.count('socket(')} socket() calls, none AF_INET or AF_INET6")
    say("passed")


main(test)

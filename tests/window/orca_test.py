#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Quillmark developers
# SPDX-License-Identifier: MIT

"""Works the built program's window by keys alone with the Orca screen
reader running, and checks what Orca says at each key from its debug log
(tools/orcareader.py): at start Enter makes the empty password, which is
told, and Tab finds the box empty; the check boxes with Space and the
spinner with Up twice and a typed digit; Tab into the length buttons, Right,
where-am-I (KP_Enter) there, Right ×4 → Tab, where-am-I on the button,
Enter → Tab makes and hears a password, say-all (KP_Add) reads it through, Ctrl+A → Ctrl+C copies it;
then «свое число», 24 typed and Ctrl+Left in the length box, after which
the window must still answer (Qt's text interface once searched forever
for the word there); then «abc» as the length, the failure dialog, Ctrl+C
in it (which leaves the copied password: Qt's message box copies its text
only on Windows) and back to the window.

Orca runs in a namespace of its own, where it cannot see, nor end, another
Orca: a process named orca started before it must still be there after.

Every step's words are checked and the walk goes on past a wrong one; the
test fails with all that went wrong and prints what Orca said, key by key.
"""

import os
import re
import shutil
import subprocess

from orcareader import Orca
from windowdriver import Failure, Session, fail, main, say, step

LENGTH = "Количество символов"
STRENGTH = r"Стойкость к подбору: \d+,\d бита\. Энтропия: \d+,\d бита\."
# A quoted text keeps its isolate marks (U+2068, U+2069) in what Orca says.
ABC = "«\u2068?abc\u2069?»"
EMPTY = (r"Пароль пуст: количество символов меньше одного\. Выберите длину или введите количество символов, "
         r"например 12\.")


def walk(orca_major, announced):
    """(what is done, the keys or text, the words Orca must say)."""
    # Orca 48 takes role names from AT-SPI, whose translations need a
    # Russian locale on the machine; Orca 43 has its own.
    notification = "уведомление" if orca_major < 48 else "уведомление|notification"
    # A press's message is an announcement from Qt 6.8, which Orca says as it
    # is, and before it a notification, whose role Orca says first.
    pressed = [] if announced else [notification]
    return [
        ("start", None, [r"Генератор паролей", r"Сгенерировать"]),
        ("Enter", "Return", [*pressed, EMPTY]),
        ("Tab", "Tab", [r"Пароль", r"Пусто\."]),
        ("Tab", "Tab", [r"Исключение", r"не отмечен"]),
        ("Space", "space", [r"(?<!не )отмечен"]),
        ("Tab", "Tab", [r"Исключаемая цифра", r"\b0\b"]),
        # Orca 48 now and then says the value before an Up, from text it kept
        # of the spinner, though its log shows it reading the new value
        # (docs/accessibility.md): there either is taken, and the spinner
        # itself must hold the new one (checked in test()).
        ("Up", "Up", [r"\b1\b" if orca_major != 48 else r"\b[01]\b"]),
        ("Up", "Up", [r"\b2\b" if orca_major != 48 else r"\b[12]\b"]),
        ("Ctrl+A", "ctrl+a", []),
        ("type 7", "=7", [r"\b7\b"]),
        ("Tab", "Tab", [r"Использовать буквы", r"не отмечен"]),
        ("Space", "space", [r"(?<!не )отмечен"]),
        ("Space", "space", [r"не отмечен"]),
        ("Tab", "Tab", [LENGTH, r"свое число", r"не выбрано"]),
        ("Right", "Right", [LENGTH, r"\b4\b", r"(?<!не )выбрано"]),
        ("where am I", "KP_Enter", [LENGTH, r"\b4\b", r"(?<!не )выбрано"]),
        ("Right", "Right", [LENGTH, r"\b6\b", r"выбрано"]),
        ("Right", "Right", [r"\b8\b"]),
        ("Right", "Right", [r"\b10\b"]),
        ("Right", "Right", [r"\b16\b", r"выбрано"]),
        ("Tab", "Tab", [r"Сгенерировать"]),
        ("where am I", "KP_Enter", [r"Сгенерировать"]),
        ("Enter", "Return", [*pressed, r"Пароль создан, длина: 16\. " + STRENGTH]),
        ("Tab", "Tab", [r"Пароль", r"\b\d{16}\b", STRENGTH]),
        ("say all", "KP_Add", [r"\b\d{16}\b"]),
        ("Ctrl+A", "ctrl+a", [r"выделен весь документ"]),
        ("Ctrl+C", "ctrl+c", [r"скопирован"]),
        ("Shift+Tab", "shift+Tab", [r"Сгенерировать"]),
        ("Shift+Tab", "shift+Tab", [LENGTH, r"\b16\b"]),
        ("Right", "Right", [LENGTH, r"свое число"]),
        ("Tab", "Tab", [LENGTH, r"\b0\b"]),
        ("type 24", "=24", [r"\b2\b", r"\b4\b"]),
        ("Ctrl+Left", "ctrl+Left", [r"\b24\b"]),
        ("Tab", "Tab", [r"Сгенерировать"]),
        ("Shift+Tab", "shift+Tab", [LENGTH, r"\b24\b"]),
        ("Ctrl+A", "ctrl+a", []),
        ("type abc", "=abc", [r"\bc\b"]),
        ("Tab", "Tab", [r"Сгенерировать"]),
        ("Enter", "Return", [r"Генератор паролей", f"{LENGTH} {ABC} — не число\\.",
                             r"целым числом не больше одного миллиона, например 12\.", r"Продолжить"]),
        ("Ctrl+C", "ctrl+c", []),
        ("Enter", "Return", [r"Сгенерировать"]),
    ]


def stand_in(session):
    """A process that Orca's search for other Orcas takes for one: named
    orca, of the same user, as a person's own screen reader would be."""
    link = session.dir / "stand-in" / "orca"
    link.parent.mkdir()
    link.symlink_to(shutil.which("sleep"))
    return subprocess.Popen([str(link), "infinity"], start_new_session=True)


def test(program, helper, layout):
    problems, heard = [], []
    with Session(program, helper, layout) as session:
        session.start_buses()
        orca = Orca(session)
        other = stand_in(session)
        try:
            step("start Orca")
            orca.start()
            version = orca.version()
            major = int(version.split(".")[0])
            say(f"Orca {version}")
            orca.skip()
            step("start the program")
            session.start(env=Orca.PROGRAM_ENV)
            password = None
            ups, spinner = 0, None
            qt = tuple(int(part) for part in os.environ["QUILLMARK_QT_VERSION"].split(".")[:2])
            for name, keys, expected in walk(major, announced=qt >= (6, 8)):
                step(f"{name}: expect {expected}")
                if name == "Ctrl+C" and password is None:
                    marker = session.mark()
                if keys is None:
                    pass
                elif keys.startswith("="):
                    session.type(keys[1:])
                else:
                    orca.chord(keys)
                try:
                    words = orca.heard(expected) if expected else orca.quiet()
                except Failure as failure:
                    problems.append(f"{name}: {failure}")
                    words = orca.quiet()
                heard.append((name, words))
                said = " | ".join(words)
                missing = [pattern for pattern in expected if not re.search(pattern, said)]
                if missing:
                    problems.append(f"{name}: Orca said {words}, without {missing}")
                if "·" in said:
                    problems.append(f"{name}: Orca was handed «·»: {words}")
                if name == "Up":
                    ups += 1
                    spinner = spinner or session.accessible_control("numericUpDown1")
                    if (value := session.accessible_value(spinner)) != ups:
                        problems.append(f"after Up {ups} times the spinner holds {value}, not {ups}")
                if name == "say all" and (read := re.search(r"\d{16}", said_before(heard, "Tab"))) \
                        and read.group() not in said:
                    problems.append(f"say-all read {words}, not the password '{read.group()}' read in the box")
                if name == "Ctrl+C" and password is None:
                    password = session.await_copy(marker)
                    if not re.fullmatch(r"\d{16}", password):
                        problems.append(f"the copy holds '{password}', not a password of 16 digits")
                    elif password not in said_before(heard, "Tab"):
                        problems.append(f"the copy '{password}' is not what Orca read in the box")
                elif name == "Ctrl+C":
                    # Qt's message box copies its text only on Windows: the
                    # password stays.
                    if (copied := session.clipboard_read()) != password:
                        problems.append(f"after Ctrl+C in the dialog the clipboard holds '{copied}', not the password")
            if other.poll() is not None:
                problems.append(f"the other process named orca ended ({other.returncode}) while Orca ran")
        finally:
            orca.stop()
            other.kill()
            other.wait()
            say("what Orca said, key by key:")
            for name, words in heard:
                say(f"  {name}: {' | '.join(words)}")
    if problems:
        fail("\n  ".join(["Orca did not say what was expected:", *problems]))


def said_before(heard, name):
    """What Orca said at the last step called name."""
    return next((" | ".join(words) for step_name, words in reversed(heard) if step_name == name), "")


if __name__ == "__main__":
    main(test)

#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Quillmark developers
# SPDX-License-Identifier: MIT

"""Gives the program a desktop whose accessibility bus listens on TCP alone:
the session bus's org.a11y.Bus answers with a tcp: address, as a desktop's
may (so may AT_SPI_BUS_ADDRESS and the root window's AT_SPI_BUS). The
program connects where it is told, and a client of that bus reads the
output box's password through it, over TCP, as docs/security.md says. The
bus listens on the loopback and lets any client in (ANONYMOUS), as no
credentials pass over TCP; the AT-SPI registry runs on it, as on a
desktop's bus. The stand-in for org.a11y.Bus runs under /usr/bin/python3,
Debian's own, for its GObject bindings (python3-gi, which pyatspi brings).
"""

import re
import subprocess

from windowdriver import Session, fail, main, need, say, step, wait_for
from windowdriver.atspi import ACCESSIBLE_ROOT
from windowdriver.xclients import X_TIMEOUT

REGISTRY = "/usr/libexec/at-spi2-registryd"
# org.a11y.Bus on the session bus: GetAddress answers with the address given.
A11Y_NAME = """
import sys
from gi.repository import Gio, GLib

NODE = Gio.DBusNodeInfo.new_for_xml(
    '<node><interface name="org.a11y.Bus"><method name="GetAddress"><arg type="s" direction="out"/></method>'
    '</interface></node>')


def answer(connection, sender, path, interface, method, arguments, invocation):
    invocation.return_value(GLib.Variant("(s)", (sys.argv[1],)))


def acquired(connection, name):
    connection.register_object("/org/a11y/bus", NODE.interfaces[0], answer, None, None)
    print("owned", flush=True)


Gio.bus_own_name(Gio.BusType.SESSION, "org.a11y.Bus", Gio.BusNameOwnerFlags.NONE, None, acquired, None)
GLib.MainLoop().run()
"""
BUS_CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>accessibility</type>
  <listen>tcp:host=127.0.0.1,bind=127.0.0.1,port=0</listen>
  <auth>ANONYMOUS</auth>
  <allow_anonymous/>
  <policy context="default">
    <allow user="*"/>
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""


def bus_call(session, destination, path, method, *arguments):
    """gdbus's printed reply to a call on the TCP bus, None when it failed."""
    done = subprocess.run(["gdbus", "call", "--address", session.a11y_bus, "--dest", destination,
                           "--object-path", path, "--method", method, *arguments],
                          env=session.env, capture_output=True, text=True, timeout=X_TIMEOUT)
    return done.stdout.strip() if done.returncode == 0 else None


def applications(session):
    """The bus names on the TCP bus that serve an accessible root, the
    registry's aside. (The bus knows no process of a client over TCP, so
    the program cannot be told by its process id.)"""
    names = bus_call(session, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus.ListNames")
    registry = bus_call(session, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus.GetNameOwner",
                        "org.a11y.atspi.Registry")
    return [name for name in re.findall(r"'(:[0-9.]+)'", names or "")
            if name not in (registry or "") and bus_call(session, name, ACCESSIBLE_ROOT,
                                                         "org.a11y.atspi.Accessible.GetChildren")]


def test(program, helper, layout):
    need("dbus-daemon", "gdbus", "/usr/bin/python3", REGISTRY)
    step("start Xvfb")
    with Session(program, helper, layout) as session:
        step("start an accessibility bus on TCP and the AT-SPI registry on it")
        config = session.dir / "tcp-bus.conf"
        config.write_text(BUS_CONFIG)
        session.service("bus", "dbus-daemon", f"--config-file={config}", "--nofork", "--nosyslog", "--print-address=1")
        address = wait_for(lambda: re.search(r"^tcp:\S+", session.log("bus"), re.M), 10,
                           lambda: "the TCP bus did not start: " + session.log("bus")[-500:]).group(0)
        say(f"the accessibility bus listens at {address}")
        session.a11y_bus = address
        session.service("registry", "env", f"AT_SPI_BUS_ADDRESS={address}", REGISTRY)

        step("start the session bus, with org.a11y.Bus answering the TCP address")
        socket = session.runtime / "bus"
        session.service("session", "dbus-daemon", "--session", "--address=" + session.env["DBUS_SESSION_BUS_ADDRESS"],
                        "--nofork", "--nosyslog")
        wait_for(socket.is_socket, 10, lambda: "the session bus did not start: " + session.log("session")[-500:])
        session.service("a11yname", "/usr/bin/python3", "-c", A11Y_NAME, address)
        wait_for(lambda: "owned" in session.log("a11yname"), 10,
                 lambda: "org.a11y.Bus was not owned: " + session.log("a11yname")[-500:])
        # The program's bridge then registers though no screen reader asks for it.
        session.env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"

        step("start the program and wait for its window")
        session.start()
        password = session.preset_password(16)

        step("read the output box's text through the TCP bus")
        served = wait_for(lambda: applications(session), 10, "the program served nothing on the TCP bus within 10 s")
        if len(served) != 1:
            fail(f"the TCP bus holds the applications {served}, not the program's alone")
        session.application = served[0]
        if (text := session.accessible_text(session.accessible_control("textBox2"))) != password:
            fail(f"the output box's text on the TCP bus is '{text}', not the password '{password}'")
        say(f"a client of the TCP bus read the password {text}")

        step("close the window and wait for the program to exit with status 0")
        session.close()
    say("passed")


main(test)

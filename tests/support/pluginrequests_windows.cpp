// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#include "tests/support/pluginrequests.h"

#include <QStringList>
#include <QTest>

namespace quillmark::testing {

// The desktop's own platform alone: Linux's, offscreen and Qt's other
// Windows platform (direct2d) are not shipped, and none is loaded if put
// beside the program.
// clang-format off
void addPlatformRequestRows()
{
    QTest::newRow("nothing asked") << "" << QStringList();
    QTest::newRow("the desktop") << "windows" << QStringList();
    QTest::newRow("the desktop with arguments") << "windows:fontengine=gdi" << QStringList();
    QTest::newRow("empty entries") << ";;windows;:;" << QStringList();
    QTest::newRow("upper case, as Qt lowers it") << "Windows" << QStringList();
    QTest::newRow("network") << "vnc" << QStringList{"vnc"};
    QTest::newRow("network, its port and upper case") << "VNC:port=5901" << QStringList{"vnc"};
    QTest::newRow("network after an allowed one") << "windows;vnc" << QStringList{"vnc"};
    QTest::newRow("Linux's and the tests'") << "xcb;wayland;offscreen" << QStringList{"xcb", "wayland", "offscreen"};
    QTest::newRow("not shipped") << "direct2d" << QStringList{"direct2d"};
    QTest::newRow("shows nothing") << "minimal" << QStringList{"minimal"};
    QTest::newRow("name not known today") << "nonexistent;windows" << QStringList{"nonexistent"};
    QTest::newRow("space is part of the name") << " windows" << QStringList{" windows"};
    QTest::newRow("an allowed name extended") << "windowsx" << QStringList{"windowsx"};
}

// Windows' input reaches Qt without a generic plugin: every one is refused.
void addInputPluginRequestRows()
{
    QTest::newRow("nothing asked") << "" << QStringList();
    QTest::newRow("empty entries and names") << ",,:udp=3333," << QStringList();
    QTest::newRow("network") << "tuiotouch" << QStringList{"tuiotouch"};
    QTest::newRow("network, its port and Qt's spelling") << "TuioTouch:udp=40000" << QStringList{"tuiotouch"};
    QTest::newRow("Linux's readers") << "evdevmouse,libinput:x" << QStringList{"evdevmouse", "libinput"};
    QTest::newRow("name not known today") << "nonexistent,other:x" << QStringList{"nonexistent", "other"};
}
// clang-format on

} // namespace quillmark::testing

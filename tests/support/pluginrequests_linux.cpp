// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#include "tests/support/pluginrequests.h"

#include <QStringList>
#include <QTest>

namespace quillmark::testing {

// clang-format off
void addPlatformRequestRows()
{
    // The caller must have added the two columns first, a QString and then a QStringList, since
    // each row streams its values in that order.
    QTest::newRow("nothing asked") << "" << QStringList();
    QTest::newRow("X11") << "xcb" << QStringList();
    QTest::newRow("Wayland, both plugins") << "wayland;wayland-egl" << QStringList();
    QTest::newRow("offscreen with arguments") << "offscreen:fontengine=freetype" << QStringList();
    // The lone colon is an entry with an empty name, which is expected to count as no name at all,
    // so xcb is the only one left to judge.
    QTest::newRow("empty entries") << ";;xcb;:;" << QStringList();
    QTest::newRow("upper case, as Qt lowers it") << "XCB;Wayland" << QStringList();
    QTest::newRow("network") << "vnc" << QStringList{"vnc"};
    // A refused name is expected in lower case and cut at its colon: VNC:port=5901 is listed as
    // vnc.
    QTest::newRow("network, its port and upper case") << "VNC:port=5901" << QStringList{"vnc"};
    QTest::newRow("network after an allowed one") << "xcb;vnc" << QStringList{"vnc"};
    QTest::newRow("frame buffers") << "linuxfb:fb=/dev/fb0;eglfs" << QStringList{"linuxfb", "eglfs"};
    QTest::newRow("shows nothing") << "minimal;minimalegl" << QStringList{"minimal", "minimalegl"};
    QTest::newRow("name not known today") << "nonexistent;offscreen" << QStringList{"nonexistent"};
    QTest::newRow("space is part of the name") << " xcb" << QStringList{" xcb"};
    // Each name starts with an allowed one, so a check by prefix would wrongly let all three pass.
    QTest::newRow("an allowed name extended") << "xcbx;waylandx;offscreen2" << QStringList{"xcbx", "waylandx", "offscreen2"};
}

// Entries are parted by commas here, not semicolons, and a name ends at its first colon; later
// colons belong to the arguments.
void addInputPluginRequestRows()
{
    QTest::newRow("nothing asked") << "" << QStringList();
    QTest::newRow("every local reader") << "evdevkeyboard,evdevmouse,evdevtouch,evdevtablet,libinput,tslib,tslibraw"
                                        << QStringList();
    QTest::newRow("device after the colon") << "evdevtouch:/dev/input/event3:rotate=90" << QStringList();
    QTest::newRow("keys as Qt spells them") << "EvdevMouse,TslibRaw" << QStringList();
    // The third entry has an argument but no name, so there is nothing to list as refused.
    QTest::newRow("empty entries and names") << ",,:udp=3333," << QStringList();
    QTest::newRow("network") << "tuiotouch" << QStringList{"tuiotouch"};
    QTest::newRow("network, its port and Qt's spelling") << "TuioTouch:udp=40000" << QStringList{"tuiotouch"};
    QTest::newRow("network between local readers") << "evdevmouse,tuiotouch:udp=1:rotate=90,libinput"
                                                   << QStringList{"tuiotouch"};
    // Refused names keep the order of the request, without the allowed evdevmouse between them.
    QTest::newRow("name not known today") << "nonexistent,evdevmouse,other:x" << QStringList{"nonexistent", "other"};
    QTest::newRow("space is part of the name") << " libinput" << QStringList{" libinput"};
    QTest::newRow("an allowed name extended") << "evdevmousex,libinputx" << QStringList{"evdevmousex", "libinputx"};
}
// clang-format on

} // namespace quillmark::testing

# SPDX-FileCopyrightText: 2026 Quillmark developers
# SPDX-License-Identifier: MIT

# Windows x86-64 from Debian: MinGW-w64's compilers with POSIX threads, which
# C++'s <thread> and <mutex> need, and Wine to run what the build makes for
# itself and the tests. Used for Qt and for the program alike
# (tools/windows.sh).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(CMAKE_CROSSCOMPILING_EMULATOR wine)

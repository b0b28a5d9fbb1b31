# SPDX-FileCopyrightText: 2026 Quillmark developers
# SPDX-License-Identifier: MIT

# Code that only one platform has lives in files named for it
# (systementropy_linux.cpp, systementropy_windows.cpp), chosen by
# QUILLMARK_PLATFORM.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    set(QUILLMARK_PLATFORM linux)
elseif(WIN32)
    set(QUILLMARK_PLATFORM windows)
else()
    message(FATAL_ERROR "Quillmark builds for Linux and Windows, not ${CMAKE_SYSTEM_NAME}")
endif()

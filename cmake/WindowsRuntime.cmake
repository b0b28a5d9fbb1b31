# SPDX-FileCopyrightText: 2026 Quillmark developers
# SPDX-License-Identifier: MIT

# What the Windows program loads beyond Windows' own libraries, laid out as
# it is installed: beside the executable MinGW's runtime, Qt's libraries and
# a qt.conf that makes that folder Qt's prefix; under it the plugins and
# Qt's Russian translations. The build's bin/ holds the same, so the tests
# run under Wine as the installed program does; the install rules put the
# same files, without the tests' Qt6Test.dll, into the installer's and the
# zip's folder (packaging/windows/).

set(QUILLMARK_QT_PREFIX ${QT6_INSTALL_PREFIX})

# MinGW's C++ runtime, where the compiler finds it.
set(QUILLMARK_RUNTIME_DLLS "")
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
        OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    if(NOT IS_ABSOLUTE "${found}" OR NOT EXISTS "${found}")
        message(FATAL_ERROR "${CMAKE_CXX_COMPILER} does not find ${dll}")
    endif()
    file(REAL_PATH "${found}" found)
    list(APPEND QUILLMARK_RUNTIME_DLLS "${found}")
endforeach()

set(QUILLMARK_QT_DLLS Core Gui Widgets)
list(TRANSFORM QUILLMARK_QT_DLLS REPLACE "(.+)" "${QUILLMARK_QT_PREFIX}/bin/Qt6\\1.dll")
# The platform, and the native style: windows11 and windowsvista.
set(QUILLMARK_QT_PLUGINS platforms/qwindows.dll styles/qmodernwindowsstyle.dll)

find_file(QUILLMARK_QT_TRANSLATION qtbase_ru.qm PATHS /usr/share/qt6/translations NO_DEFAULT_PATH REQUIRED)

set(QUILLMARK_BIN ${PROJECT_BINARY_DIR}/bin)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${QUILLMARK_BIN})
file(WRITE ${QUILLMARK_BIN}/qt.conf "[Paths]\nPrefix = .\nPlugins = plugins\nTranslations = translations\n")
file(COPY ${QUILLMARK_RUNTIME_DLLS} ${QUILLMARK_QT_DLLS} ${QUILLMARK_QT_PREFIX}/bin/Qt6Test.dll
    DESTINATION ${QUILLMARK_BIN})
foreach(plugin IN LISTS QUILLMARK_QT_PLUGINS)
    get_filename_component(folder ${plugin} DIRECTORY)
    file(COPY ${QUILLMARK_QT_PREFIX}/plugins/${plugin} DESTINATION ${QUILLMARK_BIN}/plugins/${folder})
endforeach()
file(COPY ${QUILLMARK_QT_TRANSLATION} DESTINATION ${QUILLMARK_BIN}/translations)

# Staged afresh for every installer: a line a file says nothing.
set(CMAKE_INSTALL_MESSAGE NEVER)
install(FILES ${QUILLMARK_RUNTIME_DLLS} ${QUILLMARK_QT_DLLS} ${QUILLMARK_BIN}/qt.conf DESTINATION .)
foreach(plugin IN LISTS QUILLMARK_QT_PLUGINS)
    get_filename_component(folder ${plugin} DIRECTORY)
    install(FILES ${QUILLMARK_QT_PREFIX}/plugins/${plugin} DESTINATION plugins/${folder})
endforeach()
install(FILES ${QUILLMARK_QT_TRANSLATION} DESTINATION translations)

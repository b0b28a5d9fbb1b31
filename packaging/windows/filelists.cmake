# SPDX-FileCopyrightText: 2026 Quillmark developers
# SPDX-License-Identifier: MIT

# Lists the staged folder STAGE, sorted, for the installer and the zip:
#   FILES_NSH   NSIS lines that pack each file into its folder under $INSTDIR;
#   REMOVE_NSH  lines that delete those files, then their folders, deepest
#               first, so that the uninstaller removes what it installed and
#               nothing the user put beside it;
#   SIZE_NSH    the files' total in KiB, for Windows' list of programs;
#   ZIP_LIST    the files as TOP/path, one a line.

file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${STAGE} ${STAGE}/*)
list(SORT files)
if(NOT files)
    message(FATAL_ERROR "nothing is staged in ${STAGE}")
endif()

set(pack "")
set(remove "")
set(zip "")
set(folders "")
set(bytes 0)
set(current_folder "-")
foreach(file IN LISTS files)
    get_filename_component(folder "${file}" DIRECTORY)
    string(REPLACE "/" "\\" windows_file "${file}")
    string(REPLACE "/" "\\" windows_folder "${folder}")
    if(NOT folder STREQUAL current_folder)
        if(folder STREQUAL "")
            string(APPEND pack "SetOutPath \"$INSTDIR\"\n")
        else()
            string(APPEND pack "SetOutPath \"$INSTDIR\\${windows_folder}\"\n")
            # Each folder and the ones it is in, for the removal.
            set(parent "${folder}")
            while(NOT parent STREQUAL "")
                list(APPEND folders "${parent}")
                get_filename_component(parent "${parent}" DIRECTORY)
            endwhile()
        endif()
        set(current_folder "${folder}")
    endif()
    string(APPEND pack "File \"${STAGE}/${file}\"\n")
    string(APPEND remove "Delete \"$INSTDIR\\${windows_file}\"\n")
    string(APPEND zip "${TOP}/${file}\n")
    file(SIZE "${STAGE}/${file}" size)
    math(EXPR bytes "${bytes} + ${size}")
endforeach()

# Deepest first: a longer path sorts after its parent, so reversed it comes
# before it.
list(REMOVE_DUPLICATES folders)
list(SORT folders)
list(REVERSE folders)
foreach(folder IN LISTS folders)
    string(REPLACE "/" "\\" windows_folder "${folder}")
    string(APPEND remove "RMDir \"$INSTDIR\\${windows_folder}\"\n")
endforeach()

math(EXPR kib "(${bytes} + 1023) / 1024")
file(WRITE ${FILES_NSH} "${pack}")
file(WRITE ${REMOVE_NSH} "${remove}")
file(WRITE ${SIZE_NSH} "!define QUILLMARK_SIZE_KIB ${kib}\n")
file(WRITE ${ZIP_LIST} "${zip}")

# SPDX-FileCopyrightText: 2026 Quillmark developers
# SPDX-License-Identifier: MIT

# Read by cpack before it packs. Without SOURCE_DATE_EPOCH from the caller,
# every time stamp in the package is the last commit's, or in a tree without
# its history (an unpacked source archive) midnight of the release date.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    return()
endif()
execute_process(COMMAND git -C "${CPACK_QUILLMARK_SOURCE_DIR}" log -1 --format=%ct
    OUTPUT_VARIABLE commit_time OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE status ERROR_QUIET)
if(status EQUAL 0 AND commit_time MATCHES "^[0-9]+$")
    set(ENV{SOURCE_DATE_EPOCH} ${commit_time})
else()
    set(ENV{SOURCE_DATE_EPOCH} ${CPACK_QUILLMARK_RELEASE_EPOCH})
endif()

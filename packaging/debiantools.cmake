# SPDX-FileCopyrightText: 2026 Quillmark developers
# SPDX-License-Identifier: MIT

# Run by cpack before it packs. Without dpkg-shlibdeps CPack writes only the
# dependencies given by hand, and the package would install without Qt;
# without file it cannot tell which files to look at. Either missing from
# the PATH, no package is made.
foreach(tool dpkg-shlibdeps file)
    find_program(found_${tool} ${tool} NO_DEFAULT_PATH PATHS ENV PATH)
    if(NOT found_${tool})
        message(FATAL_ERROR "No package made: ${tool} is missing, and without it the package would not depend "
            "on the Qt libraries the program needs; install dpkg-dev and file (tools/setup.sh does), then pack again.")
    endif()
endforeach()

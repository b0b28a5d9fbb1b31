# SPDX-FileCopyrightText: 2026 Quillmark developers
# SPDX-License-Identifier: MIT

# NEWS.md, the users' page of versions, read into the two forms the package
# needs: AppStream's <release> elements and the Debian changelog.
#
# A version is "## VERSION (YYYY-MM-DD)", then one paragraph, then items
# "- ..." whose further lines start with two spaces; newest first.

include(ReleaseDate)

function(_news_xml out text)
    string(REPLACE "&" "&amp;" text "${text}")
    string(REPLACE "<" "&lt;" text "${text}")
    string(REPLACE ">" "&gt;" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Appends one version's AppStream element and changelog entry, from the
# paragraph and the items gathered for it.
macro(_news_close_version)
    if(DEFINED version)
        if(paragraph STREQUAL "" OR items STREQUAL "")
            message(FATAL_ERROR "NEWS.md: version ${version} needs a paragraph and at least one item")
        endif()
        string(STRIP "${paragraph}" paragraph)
        _news_xml(paragraph_xml "${paragraph}")
        string(REPLACE "\n" " " paragraph_xml "${paragraph_xml}")
        string(APPEND releases "    <release version=\"${version}\" date=\"${date}\">\n"
            "      <description>\n        <p>${paragraph_xml}</p>\n        <ul>\n")
        string(REPLACE "\n" "\n    " paragraph_lines "${paragraph}")
        release_date_epoch(epoch ${date})
        format_epoch(stamp ${epoch} "%a, %d %b %Y %H:%M:%S +0000")
        string(APPEND changelog "quillmark (${version}) unstable; urgency=medium\n\n"
            "  * ${paragraph_lines}\n")
        foreach(item IN LISTS items)
            string(STRIP "${item}" item)
            _news_xml(item_xml "${item}")
            string(REPLACE "\n" " " item_xml "${item_xml}")
            string(APPEND releases "          <li>${item_xml}</li>\n")
            string(REPLACE "\n" "\n      " item_lines "${item}")
            string(APPEND changelog "    - ${item_lines}\n")
        endforeach()
        string(APPEND releases "        </ul>\n      </description>\n    </release>\n")
        string(APPEND changelog "\n -- ${maintainer}  ${stamp}\n\n")
        if(NOT DEFINED newest_version)
            set(newest_version ${version})
            set(newest_date ${date})
        endif()
    endif()
endmacro()

# Sets <prefix>_VERSION and <prefix>_DATE (the newest version and its date),
# <prefix>_RELEASES (the <release> elements, indented for <releases>) and
# <prefix>_CHANGELOG (the whole Debian changelog, its entries signed by
# MAINTAINER at midnight UTC of their dates). The newest version must be the
# project's own.
function(read_news prefix file maintainer)
    # CMake lists split at semicolons and keep brackets together, so those
    # stand in as words until the text is written out.
    file(READ ${file} text)
    string(REPLACE ";" "@semicolon@" text "${text}")
    string(REPLACE "[" "@open@" text "${text}")
    string(REPLACE "]" "@close@" text "${text}")
    string(REPLACE "\n" ";" lines "${text}")
    set(releases "")
    set(changelog "")
    foreach(line IN LISTS lines)
        if(line MATCHES "^## ([0-9][0-9.]*) \\(([0-9-]+)\\)$")
            _news_close_version()
            set(version ${CMAKE_MATCH_1})
            set(date ${CMAKE_MATCH_2})
            set(paragraph "")
            set(items "")
            set(in_items FALSE)
        elseif(NOT DEFINED version OR line STREQUAL "")
        elseif(line MATCHES "^- (.*)$")
            list(APPEND items "${CMAKE_MATCH_1}")
            set(in_items TRUE)
        elseif(in_items AND line MATCHES "^  ([^ ].*)$")
            list(POP_BACK items item)
            list(APPEND items "${item}\n${CMAKE_MATCH_1}")
        elseif(NOT in_items AND NOT line MATCHES "^[ #]")
            string(APPEND paragraph "${line}\n")
        else()
            message(FATAL_ERROR "NEWS.md: a line neither paragraph nor item under ${version}: ${line}")
        endif()
    endforeach()
    _news_close_version()
    if(NOT DEFINED newest_version)
        message(FATAL_ERROR "NEWS.md names no version")
    endif()
    if(NOT newest_version STREQUAL PROJECT_VERSION)
        message(FATAL_ERROR "NEWS.md's newest version is ${newest_version}, the project's ${PROJECT_VERSION}")
    endif()
    set(${prefix}_VERSION ${newest_version} PARENT_SCOPE)
    set(${prefix}_DATE ${newest_date} PARENT_SCOPE)
    foreach(form releases changelog)
        string(REPLACE "@semicolon@" ";" ${form} "${${form}}")
        string(REPLACE "@open@" "[" ${form} "${${form}}")
        string(REPLACE "@close@" "]" ${form} "${${form}}")
    endforeach()
    set(${prefix}_RELEASES "${releases}" PARENT_SCOPE)
    string(STRIP "${changelog}" changelog)
    set(${prefix}_CHANGELOG "${changelog}\n" PARENT_SCOPE)
endfunction()

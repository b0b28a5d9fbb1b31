# SPDX-FileCopyrightText: 2026 Quillmark developers
# SPDX-License-Identifier: MIT

# The protections Debian's dpkg-buildflags gives every package, in every build
# of the program and not only the packaged one: it holds passwords in memory.
# Each is added only where the compiler and linker in use accept it, so a
# toolchain without one still builds, without it.
include(CheckCXXCompilerFlag)
include(CheckLinkerFlag)

if(NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    return()
endif()

# On Windows: loaded at a random address anywhere in the 64-bit space
# (ASLR, high entropy) and no code run from data pages (DEP), which
# MinGW's linker marks with these flags. -pie would give the program no
# entry point there.
if(WIN32)
    foreach(flag --dynamicbase --high-entropy-va --nxcompat)
        string(MAKE_C_IDENTIFIER "QUILLMARK_LINKER_TAKES${flag}" accepted)
        check_linker_flag(CXX "LINKER:${flag}" ${accepted})
        if(${accepted})
            add_link_options("LINKER:${flag}")
        endif()
    endforeach()
endif()

# Position-independent programs, loaded at a random address. Qt's targets
# already compile everything that uses them with -fPIC, which Qt's headers
# ask for over -fPIE, so only the link is asked for here.
if(NOT WIN32)
    check_linker_flag(CXX -pie QUILLMARK_LINKER_TAKES_PIE)
endif()
if(QUILLMARK_LINKER_TAKES_PIE)
    add_link_options("$<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-pie>")
endif()

# -fcf-protection exists for x86 only; elsewhere the compiler refuses it.
foreach(flag -fstack-protector-strong -fstack-clash-protection -fcf-protection)
    string(MAKE_C_IDENTIFIER "QUILLMARK_COMPILER_TAKES${flag}" accepted)
    check_cxx_compiler_flag(${flag} ${accepted})
    if(${accepted})
        add_compile_options(${flag})
    endif()
endforeach()

# glibc checks buffer sizes only in optimised code, and warns (an error here)
# without optimisation; the sanitizers replace the checked functions with
# their own. A compiler that fortifies by default is undefined first, or the
# second definition would be a warning too.
if(NOT QUILLMARK_SANITIZER_RUNTIME)
    set(optimised "$<NOT:$<CONFIG:Debug>>")
    add_compile_options("$<${optimised}:-U_FORTIFY_SOURCE>" "$<${optimised}:-D_FORTIFY_SOURCE=2>")
endif()

# Relocations read-only after loading, and every symbol bound at start-up so
# that the table holding them can be read-only too.
check_linker_flag(CXX "LINKER:-z,relro,-z,now" QUILLMARK_LINKER_TAKES_RELRO_NOW)
if(QUILLMARK_LINKER_TAKES_RELRO_NOW)
    add_link_options("LINKER:-z,relro,-z,now")
endif()

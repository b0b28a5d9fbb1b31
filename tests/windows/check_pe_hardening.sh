#!/bin/sh
# SPDX-FileCopyrightText: 2026 Quillmark developers
# SPDX-License-Identifier: MIT

# The Windows program's header asks for address space layout randomisation
# with 64-bit entropy and for no execution of its data: the linker sets
# these only when asked, and Windows applies them only if they are set.
#
#   check_pe_hardening.sh OBJDUMP PROGRAM.exe
set -eu
objdump=$1
program=$2

header=$("$objdump" -p "$program")
status=0
for flag in DYNAMIC_BASE HIGH_ENTROPY_VA NX_COMPAT; do
    if ! printf '%s\n' "$header" | grep -qw "$flag"; then
        echo "$program: DllCharacteristics lack $flag" >&2
        status=1
    fi
done
printf '%s\n' "$header" | grep -m 1 DllCharacteristics
exit "$status"

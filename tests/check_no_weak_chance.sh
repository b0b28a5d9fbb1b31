#!/bin/sh
# SPDX-FileCopyrightText: 2026 Quillmark developers
# SPDX-License-Identifier: MIT

# The generator must draw only from the injected source: no C library or
# clock-seeded generator may creep into gen/.
if grep -nE '\b(s?rand|rand_r|random_r|[dlm]rand48|time|clock)[[:space:]]*\(|std::random_device|mt19937|minstd_rand|default_random_engine|QRandomGenerator|<random>|<ctime>|<time\.h>' "$1"/*; then
    echo "gen/ uses a weak or clock-seeded source of chance (lines above)"
    exit 1
fi
echo "gen/ draws chance only from its RandomSource"

// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

// A library planted in the current folder, which a hardened process must
// not load by its bare name.

extern "C" __declspec(dllexport) int quillmarkPlanted()
{
    return 1;
}

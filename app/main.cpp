// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#include "app/application.h"
#include "app/processhardening.h"
#include "app/usernotice.h"
#include "ui/messages.h"

#include <QString>

#include <cstdlib>
#include <new>

int main()
{
    // The window is gone by the time the sentence is written: the stack has
    // unwound through its destructor.
    try {
        // Before Qt reads the environment, opens a file or makes a
        // connection: until then only the dynamic loader and the libraries'
        // own initialisers have run.
        if (!quillmark::hardenProcess())
            return EXIT_FAILURE;
        return quillmark::runApplication();
    } catch (const std::bad_alloc &) {
        quillmark::tellUser(quillmark::outOfMemoryMessage());
        return EXIT_FAILURE;
    }
}

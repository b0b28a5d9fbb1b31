// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#include "app/displayloss.h"

namespace quillmark {

// The Windows desktop does not go away under a running program: there is
// no message of Qt's to put into words.
DisplayLossReporter::DisplayLossReporter() = default;
DisplayLossReporter::~DisplayLossReporter() = default;

} // namespace quillmark

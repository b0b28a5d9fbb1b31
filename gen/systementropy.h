#pragma once

#include <cstddef>
#include <span>

namespace quillmark {

// Fills bytes from the operating system's cryptographic generator.
// Throws GenerationError when the system cannot deliver them.
void fillFromSystemEntropy(std::span<std::byte> bytes);

// Overwrites bytes with zeros in a way the optimiser may not drop.
void wipe(std::span<std::byte> bytes) noexcept;

} // namespace quillmark

#pragma once

class QString;

namespace quillmark {

class GenerationError;
struct PasswordStrength;
enum class IconDefect;

// Every sentence the program shows its user, in one place.

// Why the press made no password, and for a rejected length what to type.
QString failureMessage(const GenerationError &failure);
// A failure that carries no text of its own.
QString unknownFailureMessage();

// How hard the passwords of a press are to guess, for the output box.
QString strengthDescription(const PasswordStrength &strength);

// The failure dialog's two buttons.
QString continueCaption();
QString quitCaption();

// The window icon is missing from the program's resources, or broken.
QString iconMissingMessage();
QString iconDamagedMessage(IconDefect defect);

} // namespace quillmark

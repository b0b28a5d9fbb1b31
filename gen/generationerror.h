#pragma once

#include <stdexcept>

namespace quillmark {

// A press that cannot produce a password. what() is the UTF-8 text that the
// user is shown, in Russian.
class GenerationError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

} // namespace quillmark

#pragma once

#include <optional>
#include <string>

// Shell commands run by the tests, for the tools that read what the app wrote (python3,
// poppler, LibreOffice).
namespace CommandOutput {

// `word` as one shell word, whatever it holds.
std::string quoted(const std::string& word);
// The standard output of `command` run by the shell; nothing when it could not run or did not
// end with status 0.
std::optional<std::string> of(const std::string& command);

}  // namespace CommandOutput

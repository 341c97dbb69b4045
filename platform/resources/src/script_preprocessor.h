// Turns the bytes of a script and the files it includes into tokens: comments, #include, #define (object-like
// macros, expanded where used), #undef, #if/#ifdef/#ifndef/#elif/#else/#endif; #pragma lines are ignored. Files
// included with a C extension (".h", ".c", ...) contribute only their directives, as the resource compiler reads
// them, so a header of identifiers shared with the code can be included.
#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "resources/resource_script.h"
#include "script_token.h"

namespace qor::res::script {

[[noreturn]] void FailAt(const Token& at, const std::string& message);

class Preprocessor {
 public:
  explicit Preprocessor(const FileReader& readFile);

  // Starts reading a script. `path` is how the reader names it relative to the main script ("" for the main one).
  void PushFile(const std::string& displayName, const std::string& path, std::string text);

  const Token& Peek();
  Token Next();

  // Reads the bytes of a file the script names, relative to the folder of the file `nameToken` came from.
  // Nullopt when there is no such file.
  std::optional<std::string> ReadBeside(const Token& nameToken, const std::string& name);

 private:
  struct Cond {
    bool active;       // lines of this branch are read
    bool taken;        // a branch of this group was taken already
    bool seenElse;
    int line;
  };
  struct Source {
    std::string text;
    std::size_t pos = 0;
    int line = 1;
    bool atLineStart = true;
    bool definesOnly = false;
    const std::string* name = nullptr;
    std::string folder;           // relative to the main script's folder, with a trailing '\' ("" for the main one)
    std::vector<Cond> conds;
  };
  struct Macro {
    std::vector<Token> body;
    std::string unusable;  // why the macro cannot stand in a script (function-like, not readable); "" when usable
  };

  bool Active(const Source& s) const;
  void Fill();                                    // makes pending_ non-empty (End at the end of all input)
  bool LexRaw(Token& out);                        // one token of the current file, directives handled
  void SkipBlank(Source& s, bool stopAtNewline);  // spaces, comments, line continuations
  Token LexToken(Source& s);
  Token LexString(Source& s, bool wide, int line);
  void SkipLine(Source& s);                       // the rest of a line (inactive text, C code of a header)
  void Directive(Source& s);
  std::vector<Token> RestOfLine(Source& s);
  bool EvaluateCondition(const std::vector<Token>& tokens, const Token& at);
  void Include(Source& s, const Token& at);
  // Appends the macro's expansion; `steps` counts the body tokens visited by the whole expansion, macro names
  // included (start it at 0). Every expansion of the script counts its steps towards one allowance for the script,
  // which grows with the bytes of each file read.
  void Expand(const Token& ident, std::vector<Token>& out, std::vector<std::string>& active, int depth,
              std::size_t& steps);
  [[noreturn]] void FailAtSource(const Source& s, const std::string& message) const;

  const FileReader& readFile_;
  std::vector<Source> sources_;
  std::deque<Token> pending_;
  std::map<std::string, Macro> macros_;
  std::deque<std::string> names_;                 // file names the tokens point at
  std::map<const std::string*, std::string> folders_;  // the folder of each of those files
  std::string mainFolder_;                        // the folder of the main script as its display name has it
  Token end_;
  std::vector<Token> expansion_;                  // the tokens of the use being expanded (capacity kept)
  std::size_t expansionSteps_ = 0;                // the steps of every expansion so far
  std::size_t expansionAllowance_;                // what they may come to: grows with each file read
};

}  // namespace qor::res::script

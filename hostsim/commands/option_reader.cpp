/*
 * Feeds a command's table of option rows to CLI11, which writes the values straight into the
 * command's variables, and rewords CLI11's errors as one-line usage messages. declare() has to
 * come before read(), since its rows supply the parser, the name suggestions and the help alike.
 * read() answers a request for help before parsing anything, then parses, then checks leftover
 * words and empty values. given() asks the same parser afterwards.
 */
#include "option_reader.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "closest_name.h"

namespace tqhost {
namespace {

// A word of dashes alone gives "", as substr(npos) would throw.
std::string WithoutDashes(const std::string& s) {
  const std::size_t at = s.find_first_not_of('-');
  return at == std::string::npos ? "" : s.substr(at);
}

bool IsPositional(const char* name) {
  return name[0] != '-';
}

// "  NAME VALUE" up to the column (a blank at least), then the text, its further lines
// indented to the column.
void AppendHelpLines(const OptionRow& row, std::size_t column, std::string& out) {
  std::string label = std::string("  ") + (IsPositional(row.name) ? row.value : row.name);
  if (!IsPositional(row.name) && *row.value) label += std::string(" ") + row.value;
  out += label;
  // A label that reaches the column still gets one blank: with column 20, a 14-character label is
  // padded by 6 and a 23-character one by 1.
  out.append(label.size() < column ? column - label.size() : 1, ' ');
  const std::string_view text = row.help;
  for (std::size_t at = 0;;) {
    // On the last line end is npos, and substr cuts the oversized count down to what is left.
    const std::size_t end = text.find('\n', at);
    out += text.substr(at, end - at);
    out += '\n';
    if (end == std::string_view::npos) return;
    out.append(column, ' ');
    at = end + 1;
  }
}

std::string FormatHelp(const CommandHelp& help, const std::vector<OptionRow>& rows) {
  std::vector<const OptionRow*> listed;
  for (const OptionRow& row : rows)
    if (row.help) listed.push_back(&row);
  if (!help.order.empty()) {
    std::vector<const OptionRow*> ordered;
    for (std::string_view name : help.order)
      for (const OptionRow* row : listed)
        if (name == row->name) ordered.push_back(row);
    // The size test catches a name in the order that no listed row has. The permutation test
    // catches a repeated name hiding a forgotten one: order A, A for rows A, B has the right size
    // but is refused.
    if (ordered.size() != help.order.size() ||
        !std::is_permutation(ordered.begin(), ordered.end(), listed.begin(), listed.end()))
      throw std::logic_error("the help's order does not give each of its options once");
    listed = std::move(ordered);
  }
  std::string out = help.head;
  for (const OptionRow* row : listed) AppendHelpLines(*row, help.column, out);
  return out + help.tail;
}

}  // namespace

const char kExitStatuses[] =
    "\n"
    "Exit status, the same for every command:\n"
    "  0  done\n"
    "  1  failed while working: a file or folder could not be read or written (the message\n"
    "     names it and the system's reason), or the module could not be run\n"
    "  2  bad usage, or bad input: an unknown or missing option, a value out of range, a file\n"
    "     that is not what the command reads or is damaged (named with its line or field)\n"
    "  3  bolt only: the module's command showed one of its messages\n"
    "  130, 143  interrupted by Ctrl-C (SIGINT) or SIGTERM (129: SIGHUP): render stops before\n"
    "     its next frame, lets go of its folders and writes the frames done, with their\n"
    "     pictures and report; edit and dialogs save nothing; bolt, load and preview finish\n"
    "     the file they write first (design ends so with status 0)\n"
    "A failed write to standard output is status 1. Missing folders on the way to a file or\n"
    "folder a command writes are created.\n";

OptionReader::OptionReader(std::string command, const CommandHelp& help)
    : command_(std::move(command)), help_(help), app_(std::make_unique<CLI::App>()) {
  // Without arguments this removes CLI11's own help flag, leaving --help and -h to read().
  app_->set_help_flag();
  // Words CLI11 cannot place are kept for remaining() instead of making parse() throw, so read()
  // can word those errors itself.
  app_->allow_extras();
  // CLI11 takes "/word" for an option on Windows; there it is a path from the drive's root.
  app_->allow_windows_style_options(false);
  // CLI11 never hears of --help, but a misspelling of it should still find it among the
  // suggestions.
  names_.push_back("--help");
}

OptionReader::~OptionReader() = default;

void OptionReader::declare(std::span<const OptionRow> rows) {
  for (const OptionRow& row : rows) {
    rows_.push_back(row);
    // The target's pointer type picks the add() overload. Each overload keeps a reference to the
    // target, so the command's variables must live until read() has returned.
    std::visit([this, &row](auto* into) { add(row.name, *into); }, row.into);
  }
}

void OptionReader::add(const char* name, std::string& into) {
  // A positional stays out of names_, so it is not suggested for a misspelt option.
  if (IsPositional(name)) {
    app_->add_option(name, into);
    return;
  }
  app_->add_option(name, into)->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  names_.push_back(name);
}

void OptionReader::add(const char* name, std::optional<std::string>& into) {
  // The callback runs only when the option was given, which leaves the optional empty otherwise.
  app_->add_option_function<std::string>(name, [&into](const std::string& v) { into = v; })
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  names_.push_back(name);
}

void OptionReader::add(const char* name, std::vector<std::string>& into) {
  // Each occurrence takes one value; otherwise the vector would also swallow the words after it
  // that belong to positionals.
  app_->add_option(name, into)
      ->allow_extra_args(false)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  names_.push_back(name);
}

void OptionReader::add(const char* name, bool& into) {
  // Makes "--name=x" a parse error, which read() turns into "takes no value".
  app_->add_flag(name, into)->disable_flag_override();
  names_.push_back(name);
}

int OptionReader::usage(const std::string& message) const {
  std::fprintf(stderr, "thunderquill %s: %s (see 'thunderquill %s --help')\n", command_.c_str(),
               message.c_str(), command_.c_str());
  return 2;
}

std::string OptionReader::unknown(const std::string& word) const {
  // Cut at '=' so that the value does not spoil the comparison: "--ouy=DIR" is looked up as
  // "--ouy". Without '=' the whole word is kept.
  const std::string name = word.substr(0, word.find('='));
  return "unknown option '" + name + "'" + DidYouMean(name, names_);
}

int OptionReader::read(int argc, char** argv) {
  // Scanned ahead of parsing, so help wins over any usage error, even where the word stands as an
  // option's value ("--out -h").
  for (int i = 1; i < argc; ++i)
    if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
      std::fputs(FormatHelp(help_, rows_).c_str(), stdout);
      std::fputs(kExitStatuses, stdout);
      return -1;
    }
  try {
    app_->parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // CLI11 names an option before a colon ("--out: 1 required TEXT missing") and a flag by
    // its bare name ("cancel was given a disallowed flag override").
    const std::string what = e.what();
    for (const std::string& name : names_) {
      // The colon ends the name, so "--out" does not match a message about "--output".
      if (what.rfind(name + ":", 0) == 0) return usage(name + " needs a value");
      if (what.rfind(WithoutDashes(name) + " ", 0) == 0) return usage(name + " takes no value");
    }
    return usage(what);
  }
  const std::vector<std::string> extras = app_->remaining();
  // Unknown options are reported before stray words, wherever they stand. A lone "-" is no option
  // and falls to the next loop.
  for (const std::string& word : extras)
    if (word.size() > 1 && word[0] == '-' && word != "--") return usage(unknown(word));
  for (const std::string& word : extras)
    if (word != "--") return usage("unexpected argument '" + word + "'");
  // Flags expect no value and are passed over, as are positionals: an empty one is left for the
  // command to judge.
  for (const CLI::Option* o : app_->get_options())
    if (o->nonpositional() && o->get_expected_min() > 0)
      for (const std::string& value : o->results())
        if (value.empty()) return usage(o->get_name() + " needs a value");
  return 0;
}

bool OptionReader::given(const char* name) const {
  // A name that was not declared gives null, hence false.
  const CLI::Option* o = app_->get_option_no_throw(name);
  return o && o->count() > 0;
}

}  // namespace tqhost

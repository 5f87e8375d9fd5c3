#include "option_reader.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstring>

#include "closest_name.h"

namespace tqhost {
namespace {

std::string WithoutDashes(const std::string& s) {
  const std::size_t at = s.find_first_not_of('-');
  return at == std::string::npos ? "" : s.substr(at);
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
    "A failed write to standard output is status 1. Missing folders on the way to a file or\n"
    "folder a command writes are created.\n";

OptionReader::OptionReader(std::string command, const char* help)
    : command_(std::move(command)), help_(help), app_(std::make_unique<CLI::App>()) {
  app_->set_help_flag();
  app_->allow_extras();
  // CLI11 takes "/word" for an option on Windows; there it is a path from the drive's root.
  app_->allow_windows_style_options(false);
  names_.push_back("--help");
}

OptionReader::~OptionReader() = default;

void OptionReader::positional(const char* name, std::string& into) {
  app_->add_option(name, into);
}

void OptionReader::option(const char* name, std::string& into) {
  app_->add_option(name, into)->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  names_.push_back(name);
}

void OptionReader::option(const char* name, std::optional<std::string>& into) {
  app_->add_option_function<std::string>(name, [&into](const std::string& v) { into = v; })
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  names_.push_back(name);
}

void OptionReader::repeated(const char* name, std::vector<std::string>& into) {
  app_->add_option(name, into)
      ->allow_extra_args(false)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  names_.push_back(name);
}

void OptionReader::flag(const char* name, bool& into) {
  app_->add_flag(name, into)->disable_flag_override();
  names_.push_back(name);
}

int OptionReader::usage(const std::string& message) const {
  std::fprintf(stderr, "thunderquill %s: %s (see 'thunderquill %s --help')\n", command_.c_str(),
               message.c_str(), command_.c_str());
  return 2;
}

std::string OptionReader::unknown(const std::string& word) const {
  const std::string name = word.substr(0, word.find('='));
  std::string message = "unknown option '" + name + "'";
  const std::string closest = ClosestName(name, names_);
  if (!closest.empty()) message += ", did you mean '" + closest + "'?";
  return message;
}

int OptionReader::read(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
      std::fputs(help_, stdout);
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
      if (what.rfind(name + ":", 0) == 0) return usage(name + " needs a value");
      if (what.rfind(WithoutDashes(name) + " ", 0) == 0) return usage(name + " takes no value");
    }
    return usage(what);
  }
  const std::vector<std::string> extras = app_->remaining();
  for (const std::string& word : extras)
    if (word.size() > 1 && word[0] == '-' && word != "--") return usage(unknown(word));
  for (const std::string& word : extras)
    if (word != "--") return usage("unexpected argument '" + word + "'");
  for (const CLI::Option* o : app_->get_options())
    if (o->nonpositional() && o->get_expected_min() > 0)
      for (const std::string& value : o->results())
        if (value.empty()) return usage(o->get_name() + " needs a value");
  return 0;
}

bool OptionReader::given(const char* name) const {
  const CLI::Option* o = app_->get_option_no_throw(name);
  return o && o->count() > 0;
}

}  // namespace tqhost

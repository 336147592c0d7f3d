// The command line of zavtool: one place for help, version and every usage error, so that a
// command added later gets the same behaviour by registering itself.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "tool/commands.hpp"

namespace zavtool {
namespace {

constexpr int kUsageStatus = 2;

std::string first_line(const std::string& s) {
  return s.substr(0, s.find('\n'));
}

// The innermost subcommand the parser got to, or the application itself.
const CLI::App* chosen(const CLI::App& app) {
  const CLI::App* at = &app;
  for (;;) {
    const auto subs = at->get_subcommands();
    if (subs.empty()) return at;
    at = subs.front();
  }
}

std::string command_names(const CLI::App& app) {
  std::string names;
  for (const CLI::App* sub : app.get_subcommands([](const CLI::App*) { return true; }))
    names += (names.empty() ? "" : ", ") + sub->get_name();
  return names;
}

// The parser's complaints about a value, in this program's words: "Could not convert: --distance =
// abc" becomes "--distance: 'abc' is not a whole number", a range check's "--east: Value 40000 not
// in range 0 to 32767" becomes "--east: 40000 is not from 0 to 32767", a value outside a list
// names the list, "--wind: 1 required TEXT missing" becomes "--wind needs a value". Anything else
// is passed on as the parser put it.
// What a value of option `name` must be, as the option's type says.
std::string value_kind(const CLI::App& at, const std::string& name) {
  if (const CLI::Option* o = at.get_option_no_throw(name)) {
    std::string type = o->get_type_name();
    if (!type.empty() && type.front() == '[') type.erase(0, 1);
    if (type.rfind("INT", 0) == 0 || type.rfind("UINT", 0) == 0) return "a whole number";
    if (type.rfind("FLOAT", 0) == 0) return "a number";
  }
  return "a valid value";
}

std::string parse_error_words(const CLI::App& at, const std::string& what) {
  const std::string convert = "Could not convert: ";
  if (what.rfind(convert, 0) == 0) {
    const std::size_t eq = what.find(" = ", convert.size());
    if (eq != std::string::npos) {
      const std::string name = what.substr(convert.size(), eq - convert.size());
      return name + ": '" + what.substr(eq + 3) + "' is not " + value_kind(at, name);
    }
  }
  const std::string range = ": Value ";
  if (const std::size_t at_value = what.find(range); at_value != std::string::npos) {
    const std::size_t not_in = what.find(" not in range ", at_value);
    if (not_in != std::string::npos) {
      const std::string name = what.substr(0, at_value);
      const std::size_t from = at_value + range.size();
      const std::string value = what.substr(from, not_in - from);
      // The range check also sees a value that is no number at all.
      if (value.empty() || value.find_first_not_of("+-0123456789.eE") != std::string::npos)
        return name + ": '" + value + "' is not " + value_kind(at, name);
      return name + ": " + value + " is not from " + what.substr(not_in + 14);
    }
  }
  // A value outside a list: "--format: xml not in {gpx,csv}".
  const std::size_t list = what.find(" not in {");
  if (list != std::string::npos && what.back() == '}') {
    const std::size_t colon = what.find(": ");
    if (colon != std::string::npos && colon < list) {
      std::string choices = what.substr(list + 9, what.size() - list - 10);
      for (std::size_t c = 0; (c = choices.find(',', c)) != std::string::npos; c += 2)
        choices.replace(c, 1, ", ");
      return what.substr(0, colon) + ": '" + what.substr(colon + 2, list - colon - 2) +
             "' is not one of " + choices;
    }
  }
  const std::string missing = ": 1 required ";
  const std::size_t m = what.find(missing);
  if (m != std::string::npos && what.size() > 8 &&
      what.compare(what.size() - 8, 8, " missing") == 0)
    return what.substr(0, m) + " needs a value";
  return what;
}

int usage(const std::string& prefix, const std::string& what) {
  std::fprintf(stderr, "%s: %s\n", prefix.c_str(), what.c_str());
  return kUsageStatus;
}

// What the parser refused, named as a user reads it. Arguments nobody took come first: with
// them the parser's own complaint (a required option, say) is only a consequence.
int report_parse_error(const CLI::App& app, const CLI::ParseError& e) {
  const CLI::App* at = chosen(app);
  const bool in_command = at != &app;
  const std::string prefix = in_command ? "zavtool " + at->get_name() : "zavtool";
  const std::vector<std::string> left = app.remaining(true);
  if (!left.empty()) {
    const std::string& a = left.front();
    if (a.size() > 1 && a[0] == '-') return usage(prefix, "unknown option '" + a + "'");
    if (!in_command)
      return usage(prefix, "unknown command '" + a + "' (commands: " + command_names(app) + ")");
    return usage(prefix, "unexpected argument '" + a + "'");
  }
  if (!in_command && app.get_subcommands().empty())
    return usage(prefix,
                 "a command is required (commands: " + command_names(app) + "; zavtool --help)");
  return usage(prefix, parse_error_words(*at, first_line(e.what())));
}

}  // namespace

void register_commands(CLI::App& app) {
  register_plan(app);
  register_route(app);
  register_export_route(app);
  register_navlog(app);
  register_briefing(app);
  register_map(app);
  register_profile(app);
  register_convert(app);
  register_variation(app);
  register_tables(app);
  register_airports(app);
  register_demo(app);
  register_check(app);
  register_restore(app);
  register_diff(app);
  register_export_career(app);
  register_import_career(app);
}

namespace {

// A command whose output could not be written all (a full disk, a closed pipe) has failed,
// whatever it returned.
int with_output_checked(const CLI::App& app, int status) {
  std::cout.flush();
  const bool written = std::cout.good() && std::fflush(stdout) == 0 && !std::ferror(stdout);
  if (written || status != 0) return status;
  const auto subs = app.get_subcommands();
  std::cerr << "zavtool" << (subs.empty() ? "" : " " + subs.front()->get_name())
            << ": cannot write to standard output\n";
  return 1;
}

}  // namespace

int run_zavtool(CLI::App& app, int argc, const char* const* argv) {
  try {
    app.parse(argc, argv);
  } catch (const CLI::Success& e) {  // --help, --version
    return app.exit(e);
  } catch (const CLI::RuntimeError& e) {  // a command's own status after its own message
    return with_output_checked(app, e.get_exit_code());
  } catch (const CLI::ParseError& e) {
    return report_parse_error(app, e);
  } catch (const UsageError& e) {
    return usage("zavtool " + e.command, e.what);
  }
  return with_output_checked(app, 0);
}

}  // namespace zavtool

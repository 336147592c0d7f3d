// printf-style formatting of message texts with checked arguments: a conversion that does not
// fit its argument prints "?" rather than reading memory it was never given.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "kit/kit.hpp"

namespace zav::kit {

namespace {

const char* Kind(const MsgArg& a) {
  switch (a.value().index()) {
    case 0:
      return "a whole number";
    case 1:
      return "a number";
    default:
      return "a text";
  }
}

// printf into a string as long as the conversion makes it: a width or precision of up to three
// digits may ask for close to a thousand characters, and none of them is cut.
template <typename T>
void Print(std::string& out, const char* directive, T value) {
  const int n = std::snprintf(nullptr, 0, directive, value);
  if (n <= 0) return;
  out.resize(std::size_t(n) + 1);
  std::snprintf(out.data(), out.size(), directive, value);
  out.resize(std::strlen(out.c_str()));  // a %c of byte 0 ends the text there, as in C
}

// Formats and, when problem is given, tells the first conversion without a fitting argument or
// an argument left over.
std::string Format(std::string_view format, std::span<const MsgArg> args, std::string* problem) {
  auto note = [&](std::string why) {
    if (problem && problem->empty()) *problem = std::move(why);
  };
  std::string out;
  std::size_t next = 0;
  for (std::size_t i = 0; i < format.size(); ++i) {
    char c = format[i];
    if (c != '%') {
      out += c;
      continue;
    }
    if (i + 1 < format.size() && format[i + 1] == '%') {
      out += '%';
      ++i;
      continue;
    }
    // %[flags][width][.precision][length]conv ; '*' is not supported (taken as bad).
    std::string directive = "%";
    std::size_t j = i + 1;
    while (j < format.size() && std::string_view("-+ #0").find(format[j]) != std::string_view::npos)
      directive += format[j++];
    int digits = 0;
    while (j < format.size() && std::isdigit((unsigned char)format[j]) && digits < 3) {
      directive += format[j++];
      ++digits;
    }
    if (j < format.size() && format[j] == '.') {
      directive += format[j++];
      digits = 0;
      while (j < format.size() && std::isdigit((unsigned char)format[j]) && digits < 3) {
        directive += format[j++];
        ++digits;
      }
    }
    while (j < format.size() &&
           std::string_view("hlLqjzt").find(format[j]) != std::string_view::npos)
      ++j;
    if (j >= format.size()) {
      out += '?';
      note("a conversion is not finished at the end of the text");
      break;
    }
    char conv = format[j];
    i = j;
    const MsgArg* a = next < args.size() ? &args[next] : nullptr;
    ++next;
    std::string buf;
    bool ok = a != nullptr;
    if (ok) {
      const auto& v = a->value();
      switch (conv) {
        case 'd':
        case 'i':
        case 'u':
        case 'x':
        case 'X':
        case 'o':
        case 'c': {
          long long n;
          if (auto p = std::get_if<long long>(&v))
            n = *p;
          else if (auto d = std::get_if<double>(&v))
            n = static_cast<long long>(*d);
          else {
            ok = false;
            break;
          }
          if (conv == 'c') {
            Print(buf, (directive + "c").c_str(), int(static_cast<unsigned char>(n)));
          } else {
            std::string s = directive + "ll" + conv;
            if (conv == 'd' || conv == 'i')
              Print(buf, s.c_str(), n);
            else
              Print(buf, s.c_str(), static_cast<unsigned long long>(n));
          }
          break;
        }
        case 'f':
        case 'F':
        case 'e':
        case 'E':
        case 'g':
        case 'G': {
          double d;
          if (auto p = std::get_if<double>(&v))
            d = *p;
          else if (auto n = std::get_if<long long>(&v))
            d = double(*n);
          else {
            ok = false;
            break;
          }
          Print(buf, (directive + conv).c_str(), d);
          break;
        }
        case 's': {
          if (auto p = std::get_if<std::string>(&v))
            Print(buf, (directive + 's').c_str(), p->c_str());
          else if (auto n = std::get_if<long long>(&v))
            Print(buf, "%lld", *n);
          else
            Print(buf, "%g", std::get<double>(v));
          break;
        }
        default:
          ok = false;
      }
    }
    if (!ok) {
      std::string d = directive + conv;
      note(a ? "\"" + d + "\" is given " + Kind(*a) : "\"" + d + "\" has no argument");
    }
    out += ok ? buf : std::string("?");
  }
  if (next < args.size()) note(std::to_string(args.size() - next) + " argument(s) left over");
  return out;
}

}  // namespace

std::string FormatText(std::string_view format, std::span<const MsgArg> args) {
  return Format(format, args, nullptr);
}

std::string FormatProblem(std::string_view format, std::span<const MsgArg> args) {
  std::string problem;
  Format(format, args, &problem);
  return problem;
}

std::string FormatText(std::string_view format, MsgArgs args) {
  return FormatText(format, std::span<const MsgArg>(args.begin(), args.size()));
}

}  // namespace zav::kit

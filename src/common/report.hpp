// The report writer: printed reports go to a file (appended) or to the printer.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace zav {

// True for the names that mean the printer: "LPT1" and "PRN", any case.
bool is_printer_device(std::string_view destination);
// Whether the system's print spooler (`lp`) is installed, so the printer can be used.
bool print_spooler_available();

class ReportWriter {
 public:
  // Opens `destination` for appending. The printer goes to the system spooler (`lp`) when one
  // is installed; without one it counts as a device that cannot be opened (nullopt).
  static std::optional<ReportWriter> open(std::string_view destination);

  // Appends text as it stands / one line ended by CR LF.
  void text(std::string_view s) { buffer_ += s; }
  void line(std::string_view s = {}) {
    buffer_ += s;
    buffer_ += "\r\n";
  }
  // printf-style line, ended by CR LF.
  void linef(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
  // Ends the report (a form feed first when asked) and delivers it. False when it could not be
  // written.
  bool finish(bool form_feed);

  const std::string& pending() const { return buffer_; }

 private:
  std::string destination_;
  bool printer_ = false;
  std::string buffer_;
};

}  // namespace zav

// Printing a page to PDF through headless Chromium. The browser is run without a shell, from an
// argument vector, with a fresh empty profile that is removed afterwards; what it writes is
// taken into place by the safe save, never written straight over the target.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zav {

// The environment variable that names the browser when it is not on PATH.
inline constexpr const char* kChromiumVariable = "ZAVTOOL_CHROMIUM";

// The browser to run: the value of ZAVTOOL_CHROMIUM when it is set and not empty (it must name
// an executable file; a name without a slash is looked up on PATH), otherwise "chromium" or
// "chromium-browser" on PATH. nullopt, with `error` saying why, when there is none.
std::optional<std::filesystem::path> find_chromium(const char* variable, const char* path,
                                                   std::string& error);

// A file: URL of an absolute path, every byte outside the unreserved set and "/" escaped.
std::string file_url(const std::filesystem::path& absolute);

// The command line that prints `page_url` to `pdf`: headless, without the GPU, QUIC, first-run
// pages, background networking, component updates or sync, in the profile `profile_dir`, with
// no header or footer, and every request of the browser's own sent to a closed local port
// instead of the network. The sandbox is turned off only for root, which Chromium refuses it to.
std::vector<std::string> chromium_pdf_arguments(const std::filesystem::path& browser,
                                                const std::string& page_url,
                                                const std::filesystem::path& pdf,
                                                const std::filesystem::path& profile_dir,
                                                bool as_root);

struct PdfPrintResult {
  bool ok = false;
  std::string error;  // one line for the user when not ok
  int signal = 0;     // the signal that interrupted the printing (the browser is ended), or 0
};

// Prints the page at `html` (an existing file) into `pdf` through `browser`, waiting at most
// `timeout_seconds` for it. On failure `pdf` is left as it was.
PdfPrintResult print_page_to_pdf(const std::filesystem::path& browser,
                                 const std::filesystem::path& html,
                                 const std::filesystem::path& pdf, int timeout_seconds = 120);

}  // namespace zav

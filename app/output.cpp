// Checked standard output.
#include "app/output.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <clocale>
#include <cstring>

#include <langinfo.h>


namespace yako {

namespace {
std::string trouble;  // why the first failed write failed
}  // namespace

bool PrintOut(const std::string& text) {
  // After one failure nothing more is written, so no later text follows a gap and the first reason
  // is kept.
  if (!trouble.empty()) return false;
  // Cleared so that an older error is not reported as this one's.
  errno = 0;
  const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
  // The flush comes first in the test, so it runs even after a short write; buffered text may fail
  // only here.
  if (std::fflush(stdout) == 0 && written) return true;
  trouble = errno != 0 ? std::strerror(errno) : "the write failed";
  std::clearerr(stdout);
  return false;
}

std::string OutputTrouble() { return trouble; }

void KeepRunningOnClosedPipe() { std::signal(SIGPIPE, SIG_IGN); }

bool LocaleTakesUtf8() {
  const char* const was = std::setlocale(LC_CTYPE, nullptr);
  // Copied, since the next setlocale call may overwrite the returned string.
  const std::string kept = was ? was : "C";
  if (!std::setlocale(LC_CTYPE, "")) return false;
  const std::string codeset = nl_langinfo(CODESET);
  std::setlocale(LC_CTYPE, kept.c_str());
  return codeset == "UTF-8";
}

}  // namespace yako

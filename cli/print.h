#pragma once
// mintor-cli's output: a line of results on standard output, a line of messages or errors on
// standard error, both in UTF-8.
#include <QString>
#include <cstdio>

namespace mintor_cli {

inline void out(const QString& s) { std::printf("%s\n", qUtf8Printable(s)); }
inline void err(const QString& s) { std::fprintf(stderr, "%s\n", qUtf8Printable(s)); }

}  // namespace mintor_cli

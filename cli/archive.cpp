// mintor-cli archive: placeholder until the archive lands.
#include <cstdio>

#include "cli/commands.h"

namespace mintor_cli {

int cmd_archive(const Options&) {
    std::fputs("archive: not yet\n", stderr);
    return 2;
}

}  // namespace mintor_cli

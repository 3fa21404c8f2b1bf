#pragma once

#include "base/Result.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace tamril {

// Where the commands' output goes. Output that was lost (a full disk, a closed pipe, /dev/full)
// is a failure said on stderr, never an exit 0.
class ProgramOutput {
public:
    // A regular file is written to a temporary one in its folder that is renamed over it once
    // all of it is on the disk: a full disk or a kill leaves the old file or none, never a cut
    // or empty one (a kill may leave the hidden temporary beside it). A device or a pipe is
    // written as it is.
    static Result<void> writeFile(const std::filesystem::path& file, std::string_view content);
    // Writes to the standard output, keeping the cause of the first failure for closeStandardOutput.
    static void print(std::string_view text);
    // Flushes and closes the standard output; `status`, or 1 when what was written to it was lost.
    static int closeStandardOutput(int status);
};

}

#include "FuzzInput.h"
#include "app/CommandLine.h"

using tamril::CommandLine;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto arguments = fuzzPieces(data, size, '\0', 12);
    auto line = CommandLine::parse(arguments);
    if (!line) {
        // A refused command line always says why.
        FUZZ_EXPECT(!line.error().message.empty());
    } else {
        FUZZ_EXPECT(line->scale >= CommandLine::minimumScale && line->scale <= CommandLine::maximumScale);
        FUZZ_EXPECT(line->page >= 1);
        // The agent opens the window on the same folders with the arguments it is given.
        auto window = CommandLine::parse(line->windowArguments());
        FUZZ_EXPECT(window && window->command == CommandLine::Command::Window);
        FUZZ_EXPECT(window->dataDirectory == line->dataDirectory);
        FUZZ_EXPECT(window->resourcesDirectory == line->resourcesDirectory);
    }
    (void)CommandLine::parseInstant(arguments[0]);
    return 0;
}

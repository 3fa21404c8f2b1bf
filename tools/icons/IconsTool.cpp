#include "icons/IconsTool.h"

#include "times/CentreList.h"
#include "icons/IconsWriter.h"

#include <cstdio>
#include <string>

namespace tamril {

int IconsTool::main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <centres.tsv> <output file>\n", argc > 0 ? argv[0] : "icons");
        return 2;
    }
    auto centres = CentreList::read(argv[1]);
    std::string error = centres ? "" : centres.error().message;
    if (!centres || !IconsWriter::write(*centres, argv[2], error)) {
        std::fprintf(stderr, "icons: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

}

#pragma once

namespace tamril {

// The build step: icons <centres.tsv> <output file>.
class IconsTool {
public:
    static int main(int argc, char** argv);
};

}

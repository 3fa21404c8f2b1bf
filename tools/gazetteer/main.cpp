#include "gazetteer/GazetteerTool.h"

int main(int argc, char** argv)
{
    return tamril::GazetteerTool::main(argc, argv);
}

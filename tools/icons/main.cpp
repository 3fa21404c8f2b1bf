#include "icons/IconsTool.h"

int main(int argc, char** argv)
{
    return tamril::IconsTool::main(argc, argv);
}

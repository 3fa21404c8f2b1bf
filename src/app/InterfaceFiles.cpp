#include "app/InterfaceFiles.h"

namespace tamril {

void registerInterfaceFiles()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    registerMainInterfaceFiles();
    registerOptionsInterfaceFiles();
}

}

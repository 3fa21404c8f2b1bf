#include "app/InterfaceFiles.h"

namespace tamril {

void registerOptionsInterfaceFiles() { }

}

#pragma once

#include "TempDirectory.h"
#include "store/MyDB.h"

#include <filesystem>
#include <memory>
#include <string>

namespace tamril {

// A working copy of the database the build generated, in a Documents folder of its own, so a
// test may change it freely.
class ShippedIcons {
public:
    ShippedIcons();

    static std::filesystem::path resourcesDirectory() { return TAMRIL_TEST_RESOURCES_DIR; }
    static std::filesystem::path shippedFile() { return resourcesDirectory() / "Icons"; }

    MyDB& db() { return *m_db; }

private:
    TempDirectory m_documents;
    std::unique_ptr<MyDB> m_db;
};

}

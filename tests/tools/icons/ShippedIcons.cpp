#include "ShippedIcons.h"

namespace tamril {

ShippedIcons::ShippedIcons()
    : m_db(std::make_unique<MyDB>(m_documents.path(), resourcesDirectory()))
{
}

}

#include "app/CustomUITabBarController.h"

namespace tamril {

}

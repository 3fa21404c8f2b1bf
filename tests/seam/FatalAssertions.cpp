// Linked into every test and into the program the tests run: a failed check stops them.
#include "base/Assert.h"

namespace {

const bool fatal = [] {
    tamril::assertion::setHandler(tamril::assertion::abortWith);
    return true;
}();

}

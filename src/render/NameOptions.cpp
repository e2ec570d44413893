#include "render/NameOptions.h"

namespace wzk {

TNameOptions NameOptions;

}  // namespace wzk

#include "cloud/cloud_sync.h"

namespace tijorix {

}  // namespace tijorix

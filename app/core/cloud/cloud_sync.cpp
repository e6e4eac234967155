#include "cloud/cloud_sync.h"

namespace tijorix {

namespace {
std::shared_ptr<CloudSync>& slot() {
    static std::shared_ptr<CloudSync> s;
    return s;
}
}  // namespace

CloudSync& CloudSync::instance() {
    if (!slot()) slot() = std::make_shared<OfflineCloudSync>();
    return *slot();
}

void CloudSync::setInstance(std::shared_ptr<CloudSync> cloud) { slot() = std::move(cloud); }

}  // namespace tijorix

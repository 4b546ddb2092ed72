/*
 * Holds the one current backend, creating a headless one on demand when none is installed.
 */
#include <memory>

#include "platform/backend/backend.h"

namespace platform::backend {
namespace {

std::unique_ptr<Backend>& Installed() {
    static std::unique_ptr<Backend> installed;
    return installed;
}

}  // namespace

Backend& Current() {
    if (!Installed()) Installed().reset(CreateHeadless());
    return *Installed();
}

void Install(Backend* backend) {
    // Takes ownership and deletes the previous backend, ending references Current() gave out.
    Installed().reset(backend);
}

}  // namespace platform::backend

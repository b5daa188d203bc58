/*
 * Creates the GTK front end and passes it the paint log before any window exists.
 */
#include "platform/desktop.h"

#include "platform/gtk/gtk_frontend.h"

namespace platform {

std::unique_ptr<FrontEnd> CreateDesktopFrontEnd(std::vector<uint64_t>* paintLog) {
    auto frontEnd = std::make_unique<GtkFrontEnd>();
    frontEnd->LogPaints(paintLog);
    return frontEnd;
}

}  // namespace platform

#include "ui/tools/ftp_window.h"

#include "ui/app/main_window.h"

namespace velvane {

void showFtpClient(MainWindow&) {}

} // namespace velvane

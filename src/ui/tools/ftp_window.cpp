/*
 * Runs the FTP dialog modally; it lives only until exec returns.
 */
#include "ui/tools/ftp_window.h"

#include "ui/app/main_window.h"
#include "ui/tools/ftp_dialog.h"

namespace velvane {

void showFtpClient(MainWindow& main)
{
    FtpDialog dialog(main.context(), &main);
    dialog.exec();
}

} // namespace velvane

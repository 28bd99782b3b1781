#pragma once

namespace velvane {

class MainWindow;

// Shows the FTP client, modal, owned by the main window.
void showFtpClient(MainWindow& main);

} // namespace velvane

#pragma once

#include <QDialog>

namespace velvane {

// Path, size, dates, owner and permissions of a file.
class FilePropertiesDialog : public QDialog {
    Q_OBJECT
public:
    FilePropertiesDialog(const QString& path, QWidget* parent = nullptr);
};

} // namespace velvane

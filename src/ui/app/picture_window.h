#pragma once

#include <QWidget>

namespace velvane {

class DesignView;

// A picture opened from the Open dialog: shown, never edited.
class PictureWindow : public QWidget {
    Q_OBJECT
public:
    explicit PictureWindow(QWidget* parent = nullptr);

    void pZvolitCestuKObrazku(const QString& path);
    DesignView* view() const { return m_view; }
    QString Caption() const { return windowTitle(); }

    // The page that shows a picture.
    static QString pictureHtml(const QString& path);

private:
    DesignView* m_view = nullptr;
};

} // namespace velvane

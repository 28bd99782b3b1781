/*
 * Qt-backed Prompts. m_parent is a QPointer, so if the parent widget is destroyed it reads as
 * null, and later dialogs open without a parent instead of on a deleted widget. setParent can be
 * called again at any time to change where dialogs are centred.
 */
#pragma once

#include "core/app/prompts.h"

#include <QPointer>
#include <QWidget>

namespace velvane {

// Prompts shown with Qt's own dialogs, centred over the given parent.
class QtPrompts : public Prompts {
public:
    void setParent(QWidget* parent) { m_parent = parent; }

    Answer message(const Message& m) override;
    std::optional<QString> input(const QString& prompt, const QString& title,
                                 const QString& initial) override;
    std::optional<FileAnswer> openFile(const FileDialog& d) override;
    std::optional<FileAnswer> saveFile(const FileDialog& d) override;
    std::optional<QColor> color(const QColor& initial) override;

protected:
    bool launchUrl(const QUrl& url) override;

private:
    std::optional<FileAnswer> runFileDialog(const FileDialog& d, bool save);
    QPointer<QWidget> m_parent;
};

} // namespace velvane

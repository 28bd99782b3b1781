/*
 * Builds a read-only dialog about one file: a form of selectable labels giving its name and
 * folder, then either a single row saying the file does not exist or its size, creation,
 * modification and last-read dates, owner with group, and permission letters. Sizes and dates are
 * formatted with the Czech locale. Two helpers in the anonymous namespace turn the byte count and
 * the permission bits into text, and the constructor lays out the rows in a fixed order.
 */
#include "ui/app/file_properties_dialog.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace velvane {

namespace {

// Nine letters in owner, group, other order, each set bit shown as its letter and each clear bit
// as "-"; for example, owner read and write plus group and other read gives "rw-r--r--".
QString permissionText(QFileDevice::Permissions p)
{
    const struct {
        QFileDevice::Permission bit;
        char letter;
    } bits[] = {{QFileDevice::ReadOwner, 'r'}, {QFileDevice::WriteOwner, 'w'}, {QFileDevice::ExeOwner, 'x'},
                {QFileDevice::ReadGroup, 'r'}, {QFileDevice::WriteGroup, 'w'}, {QFileDevice::ExeGroup, 'x'},
                {QFileDevice::ReadOther, 'r'}, {QFileDevice::WriteOther, 'w'}, {QFileDevice::ExeOther, 'x'}};
    QString text;
    for (const auto& b : bits)
        text += (p & b.bit) ? QLatin1Char(b.letter) : QLatin1Char('-');
    return text;
}

QString sizeText(qint64 bytes)
{
    const QLocale czech(QLocale::Czech, QLocale::CzechRepublic);
    // The exact count always appears, with digit grouping from the Czech locale.
    const QString exact = QStringLiteral("%1 bajtů").arg(czech.toString(bytes));
    // Under 1024 bytes the exact count is the whole text; from 1024 up, the locale's rounded data
    // size comes first and the exact count follows in parentheses.
    if (bytes < 1024)
        return exact;
    return QStringLiteral("%1 (%2)").arg(czech.formattedDataSize(bytes), exact);
}

} // namespace

FilePropertiesDialog::FilePropertiesDialog(const QString& path, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmProperties"));
    const QFileInfo info(path);
    setWindowTitle(QStringLiteral("Vlastnosti – %1").arg(info.fileName()));
    const QLocale czech(QLocale::Czech, QLocale::CzechRepublic);
    // An invalid date, such as a birth time the file system does not record, is shown as unknown
    // instead of as empty text.
    auto date = [&](const QDateTime& d) {
        return d.isValid() ? czech.toString(d, QLocale::LongFormat) : QStringLiteral("neznámé");
    };

    auto* form = new QFormLayout;
    // Each value is a word-wrapping label that can be selected with mouse or keyboard for copying,
    // and it carries an object name so it can be found by that name.
    auto add = [&](const QString& label, const QString& value, const char* name) {
        auto* field = new QLabel(value, this);
        field->setObjectName(QString::fromLatin1(name));
        field->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        field->setWordWrap(true);
        form->addRow(label, field);
    };
    add(QStringLiteral("Název:"), info.fileName(), "lblName");
    add(QStringLiteral("Umístění:"), info.absolutePath(), "lblFolder");
    // For a missing file only the name, folder and state rows are shown, because size, dates,
    // owner and permissions would be meaningless.
    if (!info.exists()) {
        add(QStringLiteral("Stav:"), QStringLiteral("Soubor neexistuje."), "lblState");
    } else {
        add(QStringLiteral("Velikost:"), sizeText(info.size()), "lblSize");
        add(QStringLiteral("Vytvořen:"), date(info.birthTime()), "lblCreated");
        add(QStringLiteral("Změněn:"), date(info.lastModified()), "lblModified");
        add(QStringLiteral("Otevřen:"), date(info.lastRead()), "lblRead");
        add(QStringLiteral("Vlastník:"), QStringLiteral("%1 (skupina %2)").arg(info.owner(), info.group()),
            "lblOwner");
        add(QStringLiteral("Oprávnění:"), permissionText(info.permissions()), "lblPermissions");
    }

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("cmdOK"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // The dialog stays at the size its layout asks for, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

} // namespace velvane

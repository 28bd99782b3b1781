#pragma once

#include "core/dialogs/dialog_model.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace velvane {

// The character map: 225 cells, 15 to a row, for the codes 10 and 32 to 255
// in this order.
namespace specialchars {
inline constexpr int Columns = 15;
QList<int> cellCodes();
// What a cell shows: the code's character in windows-1250; empty for the
// blank cells 10 and 32 and for codes the code page leaves undefined.
QString glyph(int code);
// "pChar(169)" for the cell of code 169.
QString cellControl(int code);
} // namespace specialchars

// "Text ze souboru": its browse icon Image1 asks the Open dialog itself, so
// the comment names the file's full path whatever PastePathStyle says.
class TextFromFileDialog : public DialogModel {
public:
    // The Open dialog: the chosen file's full path, nothing when cancelled.
    using OpenFile = std::function<std::optional<QString>(const QString& filter)>;

    explicit TextFromFileDialog(BuildContext& ctx);
    QString name() const override { return QStringLiteral("frmTextFromFile"); }
    QString caption() const override { return QStringLiteral("Text ze souboru"); }
    bool press(const QString& control) override;
    DialogOutcome ok() override;

    // Without one the context's browseFile answers.
    void setOpenFile(OpenFile openFile) { m_openFile = std::move(openFile); }
    // The file last chosen in this dialog (empty when none).
    QString fileName() const { return m_fileName; }

private:
    OpenFile m_openFile;
    QString m_fileName;
};

} // namespace velvane

#pragma once

#include "core/app/prompts.h"
#include "core/dialogs/dialog_model.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace velvane::gen {

// The answers of --file, in order; the last one answers every later file
// dialog. An empty answer is a cancelled dialog.
class FileAnswers {
public:
    void add(const QString& path) { m_answers << path; }
    std::optional<QString> next();

private:
    QStringList m_answers;
    qsizetype m_next = 0;
};

// The prompts of the tool dialogs: file dialogs answered from --file, the
// input box from the step that asks for it, message boxes as if closed.
class ToolPrompts : public ScriptedPrompts {
public:
    explicit ToolPrompts(FileAnswers& files) : m_files(files) {}
    std::optional<FileAnswer> openFile(const FileDialog& d) override;

private:
    FileAnswers& m_files;
};

// Hands the dialogs that ask for themselves their prompts.
void prepareToolDialog(DialogModel& model, ToolPrompts& prompts);

// The steps of the tool dialogs:
//   rename:lsClass=TEXT              the selected rule's selector edited in place
//   draw:pBack=X1,Y1,X2,Y2           press, move, release on the picture (pixels)
//   drag:imgRect=DX,DY               the area moved by its drag surface
//   drag:handle=right|bottom|corner,DX,DY
//   edit:List1=TEXT                  Upravit, its input box answering TEXT (empty: Cancel)
// handled is false for any other step; error says why a step cannot run.
struct ToolStep {
    bool handled = false;
    QString error;
};
ToolStep runToolStep(DialogModel& model, const QString& step, ToolPrompts& prompts);

// The answer line: the outcome as dialogs write it, and for the image map
// its areas as "list".
QString toolAnswerJson(const DialogModel& model, const DialogOutcome& outcome);

// The usage lines of the steps above.
QString toolStepsUsage();

} // namespace velvane::gen

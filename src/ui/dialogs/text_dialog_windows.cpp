/*
 * Custom windows for the hyperlink, special-character and text-from-file dialogs, registered by
 * dialog name. The hyperlink window only rearranges its fields. The text-from-file window gives
 * its model a file-open prompt and shows the model's Content field in an editable code editor,
 * with sync in both directions. Edits in the editor are written into the model, and modelChanged
 * pushes the model's content into the editor under a flag that keeps that push from being written
 * back.
 */
#include "core/dialogs/dialog_fields.h"
#include "core/dialogs/text_dialogs.h"
#include "ui/app/app_context.h"
#include "ui/app/main_window.h"
#include "ui/dialogs/dialog_windows.h"
#include "ui/dialogs/char_map_window.h"
#include "ui/editor/code_editor.h"

#include <QBoxLayout>
#include <QPushButton>

namespace velvane {

namespace {

// "Hypertextový odkaz": the protocol list stands beside the source.
class HyperlinkWindow : public TagDialog {
public:
    using TagDialog::TagDialog;

protected:
    void buildLayout() override
    {
        using namespace layout;
        setLayout(column({
            // The source field comes with its browse icon.
            form({labelled(frmHyperlink::Source,
                           row({fieldWidget(frmHyperlink::Protocol), {shown(frmHyperlink::Source), 1}})),
                  fieldRow(frmHyperlink::Target), fieldRow(frmHyperlink::AnchorName), fieldRow(frmHyperlink::Title),
                  fieldRow(frmHyperlink::LinkText)}),
            okCancelRow(),
        }));
    }
};

// "Text ze souboru": the chosen file in a code editor the user may edit
// before it is inserted.
class TextFromFileWindow : public TagDialog {
public:
    TextFromFileWindow(MainWindow& main, std::unique_ptr<DialogModel> model) : TagDialog(main, std::move(model))
    {
        // The file prompt is given only when the model is a TextFromFileDialog. A cancelled prompt
        // or an empty path gives nullopt.
        if (auto* m = dynamic_cast<TextFromFileDialog*>(&this->model())) {
            m->setOpenFile([&main](const QString& filter) -> std::optional<QString> {
                Prompts::FileDialog d;
                d.filter = filter;
                const auto answer = main.context().prompts->openFile(d);
                if (!answer || answer->path.isEmpty())
                    return std::nullopt;
                return answer->path;
            });
        }
    }

protected:
    void buildLayout() override
    {
        using namespace layout;
        // The path field is created before labelFor so that the label can take it as its buddy.
        QWidget* path = fieldWidget(frmTextFromFile::FileName);
        setLayout(column({
            row({labelFor(frmTextFromFile::FileName), {path, 1}, browseButton()}),
            {preview(), 1},
            okCancelRow(),
        }));
        // This runs once the preview exists, to show any content the model already has. Before
        // then modelChanged returns at once.
        modelChanged();
    }

    void modelChanged() override
    {
        const QString text = model().field(frmTextFromFile::Content);
        // The preview is null until buildLayout creates it, and text that is already shown is not
        // set again.
        if (!m_preview || m_preview->Text() == text)
            return;
        // The flag makes the textChanged handler ignore this SetText, so loading the preview does
        // not write the same text back into the model.
        m_loadingPreview = true;
        m_preview->SetText(text);
        m_loadingPreview = false;
    }

private:
    QWidget* browseButton()
    {
        // Browse is the model's Button field, so a click still goes through press, showModel and
        // modelChanged; only its look is set here. It is null if the model has no such field.
        auto* browse = qobject_cast<QPushButton*>(fieldWidget(frmTextFromFile::Browse));
        if (!browse)
            return nullptr;
        browse->setIcon(QIcon::fromTheme(QStringLiteral("document-open-folder"),
                                         QIcon::fromTheme(QStringLiteral("document-open"))));
        // The button falls back to text when neither theme icon exists.
        if (browse->icon().isNull())
            browse->setText(QStringLiteral("..."));
        browse->setToolTip(QStringLiteral("Vybrat soubor"));
        return browse;
    }

    QWidget* preview()
    {
        m_preview = new CodeEditor(this);
        m_preview->setObjectName(frmTextFromFile::Content);
        m_preview->setMinimumSize(560, 320);
        // Edits in the preview go straight into the model's Content field, without a showModel
        // refresh.
        connect(m_preview, &QsciScintilla::textChanged, this, [this] {
            if (!m_loadingPreview)
                model().setField(frmTextFromFile::Content, m_preview->Text());
        });
        return m_preview;
    }

    CodeEditor* m_preview = nullptr;
    bool m_loadingPreview = false;
};

} // namespace

void registerTextDialogWindows(const RegisterWindow& add)
{
    add(QStringLiteral("frmHyperlink"), [](MainWindow& main, std::unique_ptr<DialogModel> model) -> TagDialog* {
        return new HyperlinkWindow(main, std::move(model));
    });
    // The special-character window comes from its own header and is registered here with the other
    // text dialogs.
    add(QStringLiteral("frmSpecialChar"), [](MainWindow& main, std::unique_ptr<DialogModel> model) -> TagDialog* {
        return new SpecialCharWindow(main, std::move(model));
    });
    add(QStringLiteral("frmTextFromFile"), [](MainWindow& main, std::unique_ptr<DialogModel> model) -> TagDialog* {
        return new TextFromFileWindow(main, std::move(model));
    });
}

} // namespace velvane
